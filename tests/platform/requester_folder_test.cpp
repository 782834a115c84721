// The requester's last folder, kept in the user's state folder between runs.
#include "platform/requester_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "tests/support/scratch.h"

namespace {

// Keeps the folder of the last chosen path in a small file and reads it back for the next request.
// The tests point XDG_STATE_HOME and HOME at values of their own before the first call, because
// the file's place is worked out from them. What is read back is offered only if it is a single
// absolute path to a folder that still exists; otherwise the result is an empty string.
TEST(RequesterFolder, KeptUnderTheStateFolderAndReadBack) {
  Scratch scratch("requester-folder");
  ASSERT_FALSE(scratch.dir.empty());
  scratch.SetEnv("XDG_STATE_HOME", scratch.dir + "/state");
  EXPECT_EQ(platform::RequesterFolderFile(), scratch.dir + "/state/tamberlisk/last-folder");
  EXPECT_EQ(platform::LastRequesterFolder(), "");  // nothing kept yet

  // The folder has to exist, or reading it back would give an empty string. The file prog is never
  // created, so only its folder matters.
  mkdir((scratch.dir + "/bin").c_str(), 0700);
  platform::KeepRequesterFolder(scratch.dir + "/bin/prog");
  EXPECT_EQ(platform::LastRequesterFolder(), scratch.dir + "/bin");
  struct stat st {};
  ASSERT_EQ(stat((scratch.dir + "/state/tamberlisk").c_str(), &st), 0);
  // The state folder did not exist before, so keeping the path created it, open to its owner
  // alone.
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A relative path says nothing of a folder: the one kept stays.
  platform::KeepRequesterFolder("prog");
  EXPECT_EQ(platform::LastRequesterFolder(), scratch.dir + "/bin");
  // A folder gone since is not offered.
  rmdir((scratch.dir + "/bin").c_str());
  EXPECT_EQ(platform::LastRequesterFolder(), "");
}

TEST(RequesterFolder, AStateFileThatHoldsNoFolderIsIgnored) {
  Scratch scratch("requester-folder");
  ASSERT_FALSE(scratch.dir.empty());
  scratch.SetEnv("XDG_STATE_HOME", scratch.dir);
  mkdir((scratch.dir + "/tamberlisk").c_str(), 0700);
  const std::string file = scratch.dir + "/tamberlisk/last-folder";
  // The second content holds two folders that would each do alone, but more than one line makes
  // the whole file invalid.
  for (const char* content : {"relative/folder\n", "/tmp\n/etc\n", "", "/no/such/folder/here\n"}) {
    std::ofstream(file, std::ios::trunc) << content;
    EXPECT_EQ(platform::LastRequesterFolder(), "") << content;
  }
  std::ofstream(file, std::ios::trunc) << "/tmp\n";
  EXPECT_EQ(platform::LastRequesterFolder(), "/tmp");
  // A FIFO in its place is not waited on.
  unlink(file.c_str());
  // Opening a FIFO for reading normally blocks until a writer comes. None does here, so a plain
  // open would hang the test.
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
  EXPECT_EQ(platform::LastRequesterFolder(), "");
}

TEST(RequesterFolder, WithoutAnAbsoluteStateHomeTheHomesStateFolder) {
  Scratch scratch("requester-folder");
  // A relative value counts as unset, so the path is built from HOME. With neither variable there
  // is no file and no folder.
  scratch.SetEnv("XDG_STATE_HOME", "relative");
  scratch.SetEnv("HOME", "/home/someone");
  EXPECT_EQ(platform::RequesterFolderFile(), "/home/someone/.local/state/tamberlisk/last-folder");
  scratch.UnsetEnv("XDG_STATE_HOME");
  scratch.UnsetEnv("HOME");
  EXPECT_EQ(platform::RequesterFolderFile(), "");
  EXPECT_EQ(platform::LastRequesterFolder(), "");
}

}  // namespace
