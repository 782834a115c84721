// The RAM: volume: where its directory lies, the rules it must meet before a
// file is put there, and names that would lead out of it. Other paths pass.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/volume.h"
#include "scratch.h"

namespace {

namespace fs = std::filesystem;
using platform::IsVolumeRefusal;
using platform::OpenVolumeFile;

class VolumeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.empty());
    scratch.SetEnv("XDG_RUNTIME_DIR", dir);
  }

  static bool Resolve(const char* path, std::string& host, std::string& error) {
    host.clear();
    error.clear();
    return platform::ResolveVolumePath(path, host, error);
  }

  static unsigned Mode(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
  }

  Scratch scratch{"tamberlisk-volume"};
  const std::string& dir = scratch.dir;
  const std::string ram = dir + "/tamberlisk-ram";
};

TEST_F(VolumeTest, RamNamesAFileInAPrivateDirectoryMadeOnFirstUse) {
  std::string host, error;
  // Made 0700 whatever the umask takes away.
  mode_t oldMask = umask(0777);
  bool ok = Resolve("RAM:dump.asm", host, error);
  umask(oldMask);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(host, ram + "/dump.asm");
  EXPECT_EQ(Mode(ram), 0700u);
  ASSERT_TRUE(Resolve("RAM:sub/x", host, error)) << error;
  EXPECT_EQ(host, ram + "/sub/x");
}

TEST_F(VolumeTest, WithoutARuntimeDirectoryRamLiesInSharedMemory) {
  if (!fs::is_directory("/dev/shm")) GTEST_SKIP() << "no /dev/shm here";
  std::string host, error;
  for (bool relative : {false, true}) {
    SCOPED_TRACE(relative ? "relative XDG_RUNTIME_DIR" : "no XDG_RUNTIME_DIR");
    if (relative) {
      setenv("XDG_RUNTIME_DIR", "run/user", 1);  // not an absolute path: not used
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
    ASSERT_TRUE(Resolve("RAM:dump.asm", host, error)) << error;
    std::string shm = "/dev/shm/tamberlisk-ram-" + std::to_string(getuid());
    EXPECT_EQ(host, shm + "/dump.asm");
    EXPECT_EQ(Mode(shm), 0700u);
  }
}

TEST_F(VolumeTest, RefusedUnlessARealPrivateDirectoryOfThisUser) {
  std::string elsewhere = dir + "/elsewhere";
  fs::create_directory(elsewhere);
  fs::permissions(elsewhere, fs::perms::owner_all);
  struct Case {
    const char* what;
    bool (*make)(const std::string& ram, const std::string& elsewhere);  // false: cannot be made here
    const char* reason;
  } cases[] = {
      {"a link, even to a good directory",
       [](const std::string& r, const std::string& e) { return symlink(e.c_str(), r.c_str()) == 0; },
       "not a directory"},
      {"a file", [](const std::string& r, const std::string&) { return bool(std::ofstream(r) << "a file"); },
       "not a directory"},
      // Others could have planted files while it was open: refused, not tightened.
      {"open to the group", [](const std::string& r, const std::string&) { return mkdir(r.c_str(), 0770) == 0 && chmod(r.c_str(), 0770) == 0; },
       "open to other users"},
      {"open to everyone", [](const std::string& r, const std::string&) { return mkdir(r.c_str(), 0700) == 0 && chmod(r.c_str(), 0703) == 0; },
       "open to other users"},
      {"another user's", [](const std::string& r, const std::string&) {
         return mkdir(r.c_str(), 0700) == 0 && chown(r.c_str(), getuid() + 1, static_cast<gid_t>(-1)) == 0;
       }, "owned by another user"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ignored;
    fs::remove_all(ram, ignored);
    if (!c.make(ram, elsewhere)) {
      std::cout << "skipped, cannot be made here: " << c.what << "\n";
      continue;
    }
    struct stat before {};
    ASSERT_EQ(lstat(ram.c_str(), &before), 0);
    std::string host, error;
    EXPECT_FALSE(Resolve("RAM:dump.asm", host, error));
    EXPECT_EQ(error, "RAM: " + ram + " refused: " + c.reason);
    EXPECT_TRUE(IsVolumeRefusal(error));
    std::string opened;
    EXPECT_EQ(OpenVolumeFile("RAM:dump.asm", O_WRONLY | O_CREAT | O_TRUNC, opened, error), -1);
    EXPECT_EQ(error, "RAM: " + ram + " refused: " + c.reason);
    EXPECT_EQ(Mode(ram), before.st_mode & 07777);  // left as it was
    EXPECT_FALSE(fs::exists(elsewhere + "/dump.asm"));
  }
}

TEST_F(VolumeTest, FilesOnRamAreNeverReachedThroughALink) {
  std::string host, error;
  ASSERT_TRUE(Resolve("RAM:", host, error)) << error;
  const std::string target = dir + "/precious";
  std::ofstream(target) << "the user's own file";
  ASSERT_EQ(symlink(target.c_str(), (ram + "/dump.asm").c_str()), 0);
  const int flags[] = {O_RDONLY, O_WRONLY | O_CREAT | O_APPEND};
  for (int f : flags) {
    SCOPED_TRACE(f);
    EXPECT_EQ(OpenVolumeFile("RAM:dump.asm", f, host, error), -1);
    EXPECT_NE(error.find("RAM:dump.asm"), std::string::npos) << error;
    EXPECT_FALSE(IsVolumeRefusal(error));
  }
  // Writing anew replaces the link (or a stale listing) with a fresh file of our own.
  const int fd = OpenVolumeFile("RAM:dump.asm", O_WRONLY | O_CREAT | O_TRUNC, host, error);
  ASSERT_GE(fd, 0) << error;
  ASSERT_EQ(write(fd, "new", 3), 3);
  close(fd);
  EXPECT_EQ(host, ram + "/dump.asm");
  EXPECT_FALSE(fs::is_symlink(host));
  std::ifstream in(target);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "the user's own file");
  std::ifstream fresh(host);
  std::getline(fresh, text);
  EXPECT_EQ(text, "new");
}

TEST_F(VolumeTest, NamesLeadingOutOfRamAreRefused) {
  std::string host, error;
  for (const char* path : {"RAM:..", "RAM:../dump.asm", "RAM:sub/../../x", "RAM:sub/.."}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(Resolve(path, host, error));
    EXPECT_NE(error.find("leads out of RAM:"), std::string::npos) << error;
  }
  for (const char* path : {"RAM:..x", "RAM:a..b/c", "RAM:.hidden"}) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(Resolve(path, host, error)) << error;
    EXPECT_EQ(host, ram + "/" + (path + 4));
  }
}

TEST_F(VolumeTest, OtherPathsAreHostPathsUnchanged) {
  std::string host, error;
  for (const char* path : {"/tmp/a b/../c", "relative/file", "Work:bin/prog", "ram:lower", ""}) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(Resolve(path, host, error)) << error;
    EXPECT_EQ(host, path);
  }
  EXPECT_FALSE(fs::exists(ram));  // nothing made for a host path
  EXPECT_FALSE(Resolve(nullptr, host, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
