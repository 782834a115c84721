// The RAM: volume: where its directory lies, the rules it must meet before a
// file is put there, and names that would lead out of it. Other paths pass.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/volume.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;
using platform::VolumeError;
using platform::VolumeFailure;
using platform::OpenVolumeFile;

class VolumeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.empty());
    scratch.SetEnv("XDG_RUNTIME_DIR", dir);
  }

  static bool Resolve(const char* path, std::string& host, VolumeError& error) {
    host.clear();
    error = {};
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
  std::string host;
  VolumeError error;
  // Made 0700 whatever the umask takes away.
  mode_t oldMask = umask(0777);
  bool ok = Resolve("RAM:dump.asm", host, error);
  umask(oldMask);
  ASSERT_TRUE(ok) << error.message;
  EXPECT_EQ(host, ram + "/dump.asm");
  EXPECT_EQ(Mode(ram), 0700u);
  ASSERT_TRUE(Resolve("RAM:sub/x", host, error)) << error.message;
  EXPECT_EQ(host, ram + "/sub/x");
}

TEST_F(VolumeTest, WithoutARuntimeDirectoryRamLiesInSharedMemory) {
  if (!fs::is_directory("/dev/shm")) GTEST_SKIP() << "no /dev/shm here";
  std::string host;
  VolumeError error;
  for (bool relative : {false, true}) {
    SCOPED_TRACE(relative ? "relative XDG_RUNTIME_DIR" : "no XDG_RUNTIME_DIR");
    if (relative) {
      setenv("XDG_RUNTIME_DIR", "run/user", 1);  // not an absolute path: not used
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
    ASSERT_TRUE(Resolve("RAM:dump.asm", host, error)) << error.message;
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
    std::string host;
    VolumeError error;
    EXPECT_FALSE(Resolve("RAM:dump.asm", host, error));
    EXPECT_EQ(error.message, "RAM: " + ram + " refused: " + c.reason);
    EXPECT_EQ(error.kind, VolumeFailure::Refused);
    std::string opened;
    EXPECT_EQ(OpenVolumeFile("RAM:dump.asm", O_WRONLY | O_CREAT | O_TRUNC, opened, error), -1);
    EXPECT_EQ(error.message, "RAM: " + ram + " refused: " + c.reason);
    EXPECT_EQ(Mode(ram), before.st_mode & 07777);  // left as it was
    EXPECT_FALSE(fs::exists(elsewhere + "/dump.asm"));
  }
}

// What another user made under the RAM directory's name (a directory, a file, a
// link) locks nobody out: the run goes on in a private directory of its own
// beside it, told in one line, and leaves the other user's as it was. Needs root
// to give a file to another user.
TEST_F(VolumeTest, AnotherUsersDirectoryGivesThisRunAPrivateOneBesideIt) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to plant a directory of another user";
  const uid_t other = getuid() + 4242;
  const struct {
    const char* what;
    bool (*make)(const std::string& ram);
  } cases[] = {
      {"a directory", [](const std::string& r) { return mkdir(r.c_str(), 0700) == 0; }},
      {"a file", [](const std::string& r) { return bool(std::ofstream(r) << "planted"); }},
      {"a link", [](const std::string& r) { return symlink("/tmp", r.c_str()) == 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch run("tamberlisk-volume-run");  // a runtime directory of its own: a fresh stand-in
    scratch.SetEnv("XDG_RUNTIME_DIR", run.dir);
    const std::string planted = run.dir + "/tamberlisk-ram";
    ASSERT_TRUE(c.make(planted));
    ASSERT_EQ(lchown(planted.c_str(), other, static_cast<gid_t>(-1)), 0);
    std::string host, again;
    VolumeError error;
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(Resolve("RAM:dump.asm", host, error)) << error.message;
    ASSERT_TRUE(Resolve("RAM:dump.lock", again, error)) << error.message;
    const std::string told = ::testing::internal::GetCapturedStderr();
    const std::string standIn = fs::path(host).parent_path();
    EXPECT_EQ(standIn.rfind(planted + ".", 0), 0u) << host;
    EXPECT_EQ(fs::path(again).parent_path(), standIn);  // the same one for the whole run
    EXPECT_EQ(Mode(standIn), 0700u);
    // "user N", and its name where it has one.
    const std::string start = "RAM: " + planted + " refused: owned by user " + std::to_string(other);
    const std::string end = "; this run uses " + standIn + "\n";
    EXPECT_EQ(told.rfind(start, 0), 0u) << told;
    EXPECT_TRUE(told.size() > end.size() && told.compare(told.size() - end.size(), end.size(), end) == 0) << told;
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    struct stat st {};
    ASSERT_EQ(lstat(planted.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, other);
  }
  // A root run with another user's environment (sudo -E) leaves that user's
  // runtime directory alone.
  Scratch users("tamberlisk-volume-user");
  ASSERT_EQ(chown(users.dir.c_str(), other, static_cast<gid_t>(-1)), 0);
  scratch.SetEnv("XDG_RUNTIME_DIR", users.dir);
  std::string host;
  VolumeError error;
  ASSERT_TRUE(Resolve("RAM:dump.asm", host, error)) << error.message;
  EXPECT_EQ(host, "/dev/shm/tamberlisk-ram-" + std::to_string(getuid()) + "/dump.asm");
  EXPECT_TRUE(fs::is_empty(users.dir));
}

TEST_F(VolumeTest, FilesOnRamAreNeverReachedThroughALink) {
  std::string host;
  VolumeError error;
  ASSERT_TRUE(Resolve("RAM:", host, error)) << error.message;
  const std::string target = dir + "/precious";
  std::ofstream(target) << "the user's own file";
  ASSERT_EQ(symlink(target.c_str(), (ram + "/dump.asm").c_str()), 0);
  const int flags[] = {O_RDONLY, O_WRONLY | O_CREAT | O_APPEND};
  for (int f : flags) {
    SCOPED_TRACE(f);
    EXPECT_EQ(OpenVolumeFile("RAM:dump.asm", f, host, error), -1);
    EXPECT_NE(error.message.find("RAM:dump.asm"), std::string::npos) << error.message;
    EXPECT_EQ(error.kind, VolumeFailure::File);
  }
  // Writing anew replaces the link (or a stale listing) with a fresh file of our own.
  const int fd = OpenVolumeFile("RAM:dump.asm", O_WRONLY | O_CREAT | O_TRUNC, host, error);
  ASSERT_GE(fd, 0) << error.message;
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
  std::string host;
  VolumeError error;
  for (const char* path : {"RAM:..", "RAM:../dump.asm", "RAM:sub/../../x", "RAM:sub/.."}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(Resolve(path, host, error));
    EXPECT_NE(error.message.find("leads out of RAM:"), std::string::npos) << error.message;
    EXPECT_EQ(error.kind, VolumeFailure::BadPath);
  }
  for (const char* path : {"RAM:..x", "RAM:a..b/c", "RAM:.hidden"}) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(Resolve(path, host, error)) << error.message;
    EXPECT_EQ(host, ram + "/" + (path + 4));
  }
}

TEST_F(VolumeTest, OtherPathsAreHostPathsUnchanged) {
  std::string host;
  VolumeError error;
  for (const char* path : {"/tmp/a b/../c", "relative/file", "Work:bin/prog", "ram:lower", ""}) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(Resolve(path, host, error)) << error.message;
    EXPECT_EQ(host, path);
  }
  EXPECT_FALSE(fs::exists(ram));  // nothing made for a host path
  EXPECT_FALSE(Resolve(nullptr, host, error));
  EXPECT_FALSE(error.message.empty());
}

}  // namespace
