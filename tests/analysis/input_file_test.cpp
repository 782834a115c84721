// What the analysis run refuses to read: files that are no regular files (they
// would hang it or give a second pass of nothing), and a listing that changes
// while it is read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "analysis/analysis_run.h"
#include "analysis/funcs.h"
#include "analysis/readers.h"
#include "tests/analysis/analysis_fixture.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;

const char kListing[] =
    "00100200 <main>:\n"
    "  100204:\t48 00 00 01 \tbl      100300 <helper>\n"
    "00100300 <helper>:\n"
    "  100304:\t4e 80 00 20 \tblr\n";

class InputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch.dir.empty());
    // A file that is opened and waited on must fail the test, not hang it.
    alarm(20);
  }
  void TearDown() override {
    alarm(0);
    ResetAnalysis();
  }
  Scratch scratch{"tamberlisk-input"};
  const fs::path dir{scratch.dir};
};

TEST_F(InputFileTest, AnythingButARegularFileIsRefusedUnread) {
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_symlink(dir / "fifo", dir / "link-to-fifo");
  fs::create_directory(dir / "folder");
  // A pipe whose writer stays open: reading it would wait for ever.
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const std::string pipePath = "/proc/self/fd/" + std::to_string(pipeEnds[0]);

  const std::string paths[] = {(dir / "fifo").string(), (dir / "link-to-fifo").string(),
                               (dir / "folder").string(), "/dev/zero", "/dev/urandom", pipePath};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    ResetAnalysis();
    int32_t result = 1;
    const std::string out = CaptureStdout([&] { result = ReadASM(path.c_str()); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(out, "<Tamberlisk: " + path + " >\nNot a regular file !!\n");
    EXPECT_EQ(P.funcs, nullptr);
  }
  close(pipeEnds[0]);
  close(pipeEnds[1]);

  // A symlink to a regular listing is read like the listing.
  std::ofstream(dir / "listing.asm") << kListing;
  fs::create_symlink(dir / "listing.asm", dir / "link.asm");
  ResetAnalysis();
  int32_t result = 0;
  CaptureStdout([&] { result = ReadASM((dir / "link.asm").c_str()); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(P.numFuncs, 2);
}

// What happens to the listing file while the reader reads it.
void (*changeDuringRead)(const char* path) = nullptr;
std::string changedPath;

int32_t ReaderWhileFileChanges(FILE* file, FILE* console) {
  changeDuringRead(changedPath.c_str());
  return ReadFuncsObjdump(file, console);
}

TEST_F(InputFileTest, AListingThatChangesWhileItIsReadIsNotAnalysed) {
  struct Case {
    const char* name;
    void (*change)(const char* path);
  };
  const Case cases[] = {
      {"grows", [](const char* path) { std::ofstream(path, std::ios::app) << "00100400 <late>:\n"; }},
      {"shrinks", [](const char* path) { ASSERT_EQ(truncate(path, 20), 0); }},
      {"same size, new time",
       [](const char* path) {
         const struct timespec times[2] = {{0, UTIME_OMIT}, {1234567890, 0}};
         ASSERT_EQ(utimensat(AT_FDCWD, path, times, 0), 0);
       }},
      {"same size, one nanosecond later in the same second",
       [](const char* path) {
         struct stat st {};
         ASSERT_EQ(stat(path, &st), 0);
         struct timespec later = st.st_mtim;
         later.tv_nsec = later.tv_nsec < 999999999 ? later.tv_nsec + 1 : later.tv_nsec - 1;
         const struct timespec times[2] = {{0, UTIME_OMIT}, later};
         ASSERT_EQ(utimensat(AT_FDCWD, path, times, 0), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    changedPath = (dir / "listing.asm").string();
    std::ofstream(changedPath) << kListing;
    ResetAnalysis();
    changeDuringRead = c.change;
    int32_t result = 1;
    AnalysisSteps steps;
    steps.reader = ReaderWhileFileChanges;
    const std::string out = CaptureStdout([&] { result = AnalyseListing(changedPath.c_str(), steps).read; });
    EXPECT_EQ(result, 0);
    EXPECT_NE(out.find("ANALYZING CODE STRUCTURE, PLEASE WAIT ...\nListing changed while it was read !!\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("Function "), std::string::npos) << "no report of a listing not read whole";
    EXPECT_EQ(P.funcs, nullptr);
  }
}

}  // namespace
