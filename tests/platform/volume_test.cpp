// The RAM: volume: where its directory lies, the rules it must meet before a
// file is put there, and names that would lead out of it. Other paths pass.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/volume.h"
#include "scratch.h"

namespace {

namespace fs = std::filesystem;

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

  // A directory left open to others is closed again.
  ASSERT_EQ(chmod(ram.c_str(), 0755), 0);
  ASSERT_TRUE(Resolve("RAM:sub/x", host, error)) << error;
  EXPECT_EQ(host, ram + "/sub/x");
  EXPECT_EQ(Mode(ram), 0700u);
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

TEST_F(VolumeTest, RefusedUnlessARealDirectoryOfThisUser) {
  std::string host, error;
  std::string elsewhere = dir + "/elsewhere";
  fs::create_directory(elsewhere);
  fs::permissions(elsewhere, fs::perms::owner_all);

  fs::create_directory_symlink(elsewhere, ram);  // a link, even to a good directory
  EXPECT_FALSE(Resolve("RAM:dump.asm", host, error));
  EXPECT_NE(error.find("not a directory"), std::string::npos) << error;
  fs::remove(ram);

  std::ofstream(ram) << "a file";
  EXPECT_FALSE(Resolve("RAM:dump.asm", host, error));
  EXPECT_NE(error.find("not a directory"), std::string::npos) << error;
  fs::remove(ram);

  fs::create_directory(ram);
  fs::permissions(ram, fs::perms::owner_all);
  if (chown(ram.c_str(), getuid() + 1, static_cast<gid_t>(-1)) != 0) {
    GTEST_SKIP() << "cannot give a directory to another user here";
  }
  EXPECT_FALSE(Resolve("RAM:dump.asm", host, error));
  EXPECT_NE(error.find("another user"), std::string::npos) << error;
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
