// The commands when something goes wrong: files that are no regular files, a full
// standard output, a dump path that is one of the run's inputs, bad screen sizes,
// event lines with control bytes, and memory running out. Each case runs the real
// program in a child process, which must end (never hang) with the right status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/read_file.h"
#include "tests/support/sanitized_build.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;

// A sanitizer build cannot limit its address space (tests/support/sanitized_build.h);
// there the sanitizer's allocator refuses large requests instead (malloc then
// returns null, as it does under the limit).
constexpr bool kSanitized = kSanitizedBuild;

// How a child runs: where its standard streams go and what limits it.
struct Child {
  std::string stdoutPath;          // empty: the test's output file
  int stdinFd = -1;                // -1: /dev/null
  rlim_t addressSpace = 0;         // 0: no limit; else bytes of address space (see kSanitized)
  std::string threads;             // TAMBERLISK_THREADS for the child, when not empty
};

constexpr int kHung = -2;

class FailuresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch.dir.empty());
    fs::create_directories(dir / "run");
    scratch.SetEnv("XDG_RUNTIME_DIR", (dir / "run").string());
  }

  // Runs args in a child; returns its exit status, kHung when it had not ended
  // after 20 seconds (it is then killed), or -1 when it died of a signal.
  int Run(const std::vector<std::string>& args, const Child& how = {}) {
    const std::string out = how.stdoutPath.empty() ? (dir / "stdout").string() : how.stdoutPath;
    const std::string err = (dir / "stderr").string();
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
      const int in = how.stdinFd >= 0 ? how.stdinFd : open("/dev/null", O_RDONLY);
      const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (in < 0 || o < 0 || e < 0 || dup2(in, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(120);
      if (!how.threads.empty()) setenv("TAMBERLISK_THREADS", how.threads.c_str(), 1);
      if (how.addressSpace != 0 && kSanitized) {
        const char* options = std::getenv("ASAN_OPTIONS");
        const std::string limited = std::string(options != nullptr ? options : "") +
                                    ":allocator_may_return_null=1:max_allocation_size_mb=" +
                                    std::to_string(how.addressSpace >> 20);
        setenv("ASAN_OPTIONS", limited.c_str(), 1);
      } else if (how.addressSpace != 0) {
        const rlimit limit{how.addressSpace, how.addressSpace};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(121);
      }
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(122);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return kHung;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Stdout() const { return ReadFile(dir / "stdout"); }
  std::string Stderr() const { return ReadFile(dir / "stderr"); }

  Scratch scratch{"tamberlisk-failures"};
  const fs::path dir{scratch.dir};
};

const std::string kListing = std::string(TAMBERLISK_TEST_DIR) + "/analysis/fixtures/calls.asm";

TEST_F(FailuresTest, NoRegularFileIsReadOrWaitedFor) {
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_symlink(dir / "fifo", dir / "link-to-fifo");
  fs::create_directory(dir / "folder");
  // Standard input a pipe whose writer stays open: read, it would never end.
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);

  const std::string paths[] = {(dir / "fifo").string(), (dir / "link-to-fifo").string(), (dir / "folder").string(),
                               "/dev/zero", "/dev/urandom", "/dev/stdin"};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    Child how;
    how.stdinFd = pipeEnds[0];
    EXPECT_EQ(Run({TAMBERLISK_REPORT, path}, how), 1);
    EXPECT_EQ(Stdout(), "<Tamberlisk: " + path + " >\nNot a regular file !!\n");
    // The program's file choice: refused before any disassembler runs.
    EXPECT_EQ(Run({TAMBERLISK_SCRIPT, "--choose", path}, how), 1);
    EXPECT_EQ(Stdout(), "Not a regular file !!\n");
  }
  close(pipeEnds[0]);
  close(pipeEnds[1]);
}

TEST_F(FailuresTest, AFullStandardOutputGivesStatusOneAndAMessage) {
  const std::vector<std::vector<std::string>> commands = {
      {TAMBERLISK_REPORT, kListing},
      {TAMBERLISK_REPORT, "--help"},
      {TAMBERLISK_SCRIPT, "--help"},
  };
  for (const std::vector<std::string>& args : commands) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    Child how;
    how.stdoutPath = "/dev/full";
    EXPECT_EQ(Run(args, how), 1);
    EXPECT_NE(Stderr().find(": cannot write standard output"), std::string::npos) << Stderr();
    EXPECT_EQ(Run(args), 0);  // the same command with room for its output
  }
}

TEST_F(FailuresTest, ADumpPathThatIsAnInputIsRefusedAndLeftUntouched) {
  const fs::path prog = dir / "prog";
  const fs::path events = dir / "events";
  std::ofstream(prog) << "the user's executable\n";
  std::ofstream(events) << "close\n";
  fs::create_hard_link(prog, dir / "hard-link");
  fs::create_symlink(prog, dir / "soft-link");
  const std::vector<std::vector<std::string>> cases = {
      {"--choose", prog.string(), "--dump", prog.string()},
      {"--choose", prog.string(), "--dump", (dir / "hard-link").string()},
      {"--choose", (dir / "soft-link").string(), "--dump", prog.string()},
      {"--cancel", "--events", events.string(), "--dump", events.string()},
  };
  for (std::vector<std::string> args : cases) {
    SCOPED_TRACE(args[1] + " / " + args.back());
    args.insert(args.begin(), TAMBERLISK_SCRIPT);
    EXPECT_EQ(Run(args), 2);
    EXPECT_NE(Stderr().find("--dump would overwrite"), std::string::npos) << Stderr();
    EXPECT_EQ(ReadFile(prog), "the user's executable\n");
    EXPECT_EQ(ReadFile(events), "close\n");
  }
}

TEST_F(FailuresTest, ScreenSizesAreTwoNumbersFromOneTo65535) {
  struct Case {
    const char* size;
    int status;
  };
  const Case cases[] = {
      {"800x600", 0}, {"1x1", 0}, {"65535x65535", 0}, {"800X600", 0},
      {"800", 2}, {"800x600junk", 2}, {"800x", 2}, {"x600", 2}, {" 800x600", 2}, {"+800x600", 2},
      {"0x600", 2}, {"800x0", 2}, {"65536x600", 2}, {"2147483648x1", 2}, {"99999999999x1", 2},
      {"1x99999999999999999999", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    EXPECT_EQ(Run({TAMBERLISK_SCRIPT, "--cancel", "--screen", c.size}), c.status);
  }
}

TEST_F(FailuresTest, AnUnreadableEventLineIsEchoedWithItsControlBytesEscaped) {
  std::ofstream(dir / "events") << "click 15\nwiggle \x1b[2J\x07\r\n";
  EXPECT_EQ(Run({TAMBERLISK_SCRIPT, "--cancel", "--events", (dir / "events").string()}), 2);
  const std::string error = Stderr();
  EXPECT_NE(error.find("line 2: cannot read event: wiggle \\x1b[2J\\x07\\x0d\n"), std::string::npos) << error;
  for (char c : error) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << static_cast<int>(c);
}

// An events file is read as far as its end, one bounded line at a time, every
// read checked: what cannot be read ends the run with status 2 and says why. A
// pipe is read like a file.
TEST_F(FailuresTest, AnEventsFileThatCannotBeReadIsAUsageError) {
  fs::create_directory(dir / "folder");
  const struct {
    std::string path;
    const char* message;
  } cases[] = {
      {"/dev/zero", ": line 1: longer than 4096 bytes\n"},
      {(dir / "folder").string(), ": line 1: cannot read: Is a directory\n"},
      {(dir / "missing").string(), ": No such file or directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(Run({TAMBERLISK_SCRIPT, "--cancel", "--events", c.path}), 2);
    EXPECT_NE(Stderr().find(c.path + c.message), std::string::npos) << Stderr();
  }
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  ASSERT_EQ(write(pipeEnds[1], "# from a pipe\nclose\n", 20), 20);
  close(pipeEnds[1]);
  Child how;
  how.stdinFd = pipeEnds[0];
  EXPECT_EQ(Run({TAMBERLISK_SCRIPT, "--cancel", "--events", "/dev/stdin"}, how), 0) << Stderr();
  close(pipeEnds[0]);
}

// The outputs for scripts set the console lines aside in memory: a read-only /tmp
// (in a mount namespace of the child's own) changes nothing.
TEST_F(FailuresTest, OutputsForScriptsNeedNoWritableTemporaryDirectory) {
  // /tmp is bound onto itself read-only rather than covered, so a build or source
  // tree that lies under /tmp stays in sight.
  const std::string script =
      "mount --bind /tmp /tmp && mount -o remount,bind,ro /tmp || exit 77; exec \"$0\" --json \"$1\"";
  const int status = Run({"/usr/bin/unshare", "--mount", "/bin/sh", "-c", script, TAMBERLISK_REPORT, kListing});
  if (status == 77 || status == 122) GTEST_SKIP() << "no mount namespace here: " << Stderr();
  EXPECT_EQ(status, 0) << Stderr();
  EXPECT_EQ(Stdout().rfind("{\"schema_version\":1,", 0), 0u) << Stdout().substr(0, 200);
}

TEST_F(FailuresTest, MemoryRunningOutIsReportedAfterTheConsoleTextSoFar) {
  // Listings whose tables outgrow a 160 MB address space: many one-function or
  // one-symbol lines (a call entry is 560 bytes, a function entry 456).
  struct Case {
    const char* name;
    std::string firstLine, line;
    int count;
    const char* found;
    const char* message;
  };
  const Case cases[] = {
      {"calls", "00000000 <f>:\n", "x>\n", 600000, "Found: 1 Functions, 600000 Calls\n",
       "not enough memory for the call table: 336.0 MB for 600 000 entries\n"},
      {"functions", "", "0 <f>:\n", 400000, "Found: 400000 Functions, 0 Calls\n",
       "not enough memory for the function table: 182.4 MB for 400 001 entries\n"},
  };
  Child limited;
  limited.addressSpace = 160u << 20;
  // A small listing runs well within the limit.
  ASSERT_EQ(Run({TAMBERLISK_REPORT, kListing}, limited), 0) << Stderr();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path listing = dir / (std::string(c.name) + ".asm");
    {
      std::ofstream out(listing);
      out << c.firstLine;
      for (int i = 0; i < c.count; ++i) out << c.line;
    }
    EXPECT_EQ(Run({TAMBERLISK_REPORT, listing.string()}, limited), 1);
    // The sanitizer's allocator adds a warning line of its own before ours.
    const std::string error = Stderr();
    EXPECT_TRUE(kSanitized ? error.ends_with(c.message) : error == c.message) << error;
    EXPECT_EQ(Stdout(), "<Tamberlisk: " + listing.string() + " >\nANALYZING ASSEMBLY CODE, PLEASE WAIT ...\n" +
                            c.found + "ANALYZING CODE STRUCTURE, PLEASE WAIT ...\n");
  }

  // Worker threads that find no room for their stacks: the run goes on without
  // them, and ends as the memory allows, never by an abort.
  const fs::path parallel = dir / "parallel.asm";
  {
    std::ofstream out(parallel);
    for (int i = 0; i < 50000; ++i) {
      out << "0010" << i << " <f" << i << ">:\n  0010" << i << "4:\t48 00 00 01 \tbl      100300 <f" << (i + 1) % 50000
          << ">\n";
    }
  }
  limited.addressSpace = 64u << 20;
  limited.threads = "64";
  const int status = Run({TAMBERLISK_REPORT, parallel.string()}, limited);
  EXPECT_TRUE(status == 0 || (status == 1 && Stderr().find("not enough memory for ") != std::string::npos))
      << status << ": " << Stderr();
}

}  // namespace
