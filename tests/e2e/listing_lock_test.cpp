// Two runs at once: each disassembles into RAM:dump.asm under the listing's lock,
// so the second waits, says so, and reports its own executable; a run on a plain
// listing takes no lock. A stand-in objdump that waits makes the overlap certain.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/read_file.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;

constexpr char kWaiting[] = "Waiting for another run to finish with RAM:dump.asm ...\n";
constexpr int kHung = -2;

// A listing of `count` functions.
std::string Listing(int count) {
  std::string text = "\nprog:     file format elf32-powerpc\n\n\nDisassembly of section .text:\n";
  for (int i = 0; i < count; ++i) {
    char line[128];
    std::snprintf(line, sizeof line, "\n%08x <f%d>:\n%8x:\t4e 80 00 20 \tblr\n", 0x10000400 + 16 * i, i,
                  0x10000400 + 16 * i);
    text += line;
  }
  return text;
}

class ListingLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch.dir.empty());
    fs::create_directories(dir / "bin");
    fs::create_directories(dir / "run");
    // The stand-in notes that it started, waits while EXE.slow exists, prints
    // EXE.asm and notes that it ended. While EXE.hang exists it prints only the
    // beginning of EXE.asm, notes its process number in EXE.pid and sleeps.
    const fs::path standIn = dir / "bin" / "powerpc-linux-gnu-objdump";
    std::ofstream(standIn) << "#!/bin/sh\n"
                              "exe=\"$2\"\n"
                              ": > \"$exe.started\"\n"
                              "while [ -e \"$exe.slow\" ]; do sleep 0.05; done\n"
                              "if [ -e \"$exe.hang\" ]; then\n"
                              "  head -c 80 \"$exe.asm\"; echo $$ > \"$exe.pid.new\"; mv \"$exe.pid.new\" \"$exe.pid\"\n"
                              "  exec sleep 60\n"
                              "fi\n"
                              "cat \"$exe.asm\"\n"
                              ": > \"$exe.ended\"\n";
    fs::permissions(standIn, fs::perms::owner_all);
    for (const auto& [name, count] : {std::pair{"a.elf", 2}, std::pair{"b.elf", 3}}) {
      // The beginning of a 32-bit big-endian PowerPC ELF executable.
      std::string head(52, '\0');
      head.replace(0, 7, "\x7f" "ELF\x01\x02\x01");
      head[17] = 2;
      head[19] = 20;
      std::ofstream(dir / name, std::ios::binary) << head;
      std::ofstream(dir / (std::string(name) + ".asm")) << Listing(count);
    }
    std::ofstream(dir / "plain.asm") << Listing(4);
    env = {"PATH=" + (dir / "bin").string() + ":/usr/bin:/bin", "XDG_RUNTIME_DIR=" + (dir / "run").string()};
  }

  // Starts tamberlisk-report [option] on `input`, its console into `input`.out,
  // its standard error into `input`.err.
  pid_t Start(const std::string& input, std::string option = "") {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, (dir / (input + ".out")).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, (dir / (input + ".err")).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string program = TAMBERLISK_REPORT, path = (dir / input).string();
    char* argv[] = {program.data(), option.empty() ? path.data() : option.data(), path.data(), nullptr};
    if (option.empty()) argv[2] = nullptr;
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &files, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&files);
    return pid;
  }
  static int Wait(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Wait, but a run that has not ended after 20 seconds is killed: kHung.
  static int WaitBounded(pid_t pid) {
    for (int i = 0; i < 2000; ++i) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return kHung;
  }
  // Starts tamberlisk-report with `args`, its console into `out` (a descriptor,
  // or the file NAME.out when -1), its standard error into NAME.err.
  pid_t StartReport(const std::string& name, const std::vector<std::string>& args, int out = -1) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (out >= 0) {
      posix_spawn_file_actions_adddup2(&files, out, 1);
    } else {
      posix_spawn_file_actions_addopen(&files, 1, (dir / (name + ".out")).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    posix_spawn_file_actions_addopen(&files, 2, (dir / (name + ".err")).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> words = {TAMBERLISK_REPORT};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&files);
    return pid;
  }
  fs::path Ram() const { return dir / "run" / "tamberlisk-ram"; }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  bool WaitFor(const fs::path& path) const {
    for (int i = 0; i < 400 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    return fs::exists(path);
  }
  std::string Console(const std::string& input) const { return ReadFile((dir / (input + ".out")).string()); }
  std::string Errors(const std::string& input) const { return ReadFile((dir / (input + ".err")).string()); }

  Scratch scratch{"tamberlisk-lock"};
  const fs::path dir{scratch.dir};
  std::vector<std::string> env;
};

TEST_F(ListingLockTest, ASecondRunWaitsAndReportsItsOwnExecutable) {
  std::ofstream(dir / "a.elf.slow");
  const pid_t a = Start("a.elf");
  ASSERT_TRUE(WaitFor(dir / "a.elf.started"));  // a holds the lock from here on

  // A listing is read without the lock, while a is still disassembling.
  EXPECT_EQ(Wait(Start("plain.asm")), 0);
  EXPECT_FALSE(fs::exists(dir / "a.elf.ended"));
  EXPECT_NE(Console("plain.asm").find("Found: 4 Functions"), std::string::npos);
  EXPECT_EQ(Console("plain.asm").find(kWaiting), std::string::npos);

  const pid_t b = Start("b.elf");
  // b waits for the lock before its disassembler starts, and says so once.
  EXPECT_TRUE(WaitFor(dir / "b.elf.out"));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(fs::exists(dir / "b.elf.started"));
  fs::remove(dir / "a.elf.slow");
  EXPECT_EQ(Wait(a), 0);
  EXPECT_EQ(Wait(b), 0);

  EXPECT_EQ(Console("a.elf").rfind("DISASSEMBLING, PLEASE WAIT ...\n", 0), 0u) << Console("a.elf");
  EXPECT_NE(Console("a.elf").find("Found: 2 Functions"), std::string::npos) << Console("a.elf");
  EXPECT_EQ(Console("b.elf").rfind(std::string(kWaiting) + "DISASSEMBLING, PLEASE WAIT ...\n", 0), 0u)
      << Console("b.elf");
  EXPECT_NE(Console("b.elf").find("Found: 3 Functions"), std::string::npos) << Console("b.elf");
}

// With an output for scripts the console is set aside, and standard output is a
// file in any case: the wait is told on standard error, outside the output.
TEST_F(ListingLockTest, AWaitBesideAScriptOutputIsToldOnStandardError) {
  std::ofstream(dir / "a.elf.slow");
  const pid_t a = Start("a.elf");
  ASSERT_TRUE(WaitFor(dir / "a.elf.started"));
  const pid_t b = Start("b.elf", "--json");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  fs::remove(dir / "a.elf.slow");
  EXPECT_EQ(Wait(a), 0);
  EXPECT_EQ(Wait(b), 0);
  EXPECT_EQ(Errors("a.elf"), "");
  EXPECT_EQ(Errors("b.elf"), kWaiting);
  EXPECT_EQ(Console("b.elf").rfind("{\"schema_version\":1,", 0), 0u) << Console("b.elf");
}

// The lock is given up once the listing has been read: a run whose report waits
// for a reader that never reads (a pager left open) keeps no other run waiting.
TEST_F(ListingLockTest, AReportNobodyReadsKeepsNoOtherRunWaiting) {
  std::ofstream(dir / "big.elf", std::ios::binary) << ReadFile(Path("a.elf"));
  std::ofstream(dir / "big.elf.asm") << Listing(4000);  // a report far beyond what a pipe holds
  int pager[2];
  ASSERT_EQ(pipe2(pager, O_CLOEXEC), 0);
  const pid_t stuck = StartReport("big.elf", {Path("big.elf")}, pager[1]);
  close(pager[1]);
  ASSERT_TRUE(WaitFor(dir / "big.elf.ended"));
  EXPECT_EQ(WaitBounded(StartReport("b.elf", {Path("b.elf")})), 0);
  EXPECT_NE(Console("b.elf").find("Found: 3 Functions"), std::string::npos) << Console("b.elf");
  close(pager[0]);  // the pager quits: the report ends on a broken pipe
  EXPECT_NE(WaitBounded(stuck), kHung);
}

// A run ended by a signal while objdump runs ends objdump too, and leaves the
// previous listing whole: the new one is put in place only once it is complete.
TEST_F(ListingLockTest, ARunEndedBySignalEndsObjdumpAndKeepsTheLastListing) {
  EXPECT_EQ(Wait(Start("a.elf")), 0);
  std::ofstream(dir / "b.elf.hang");
  const pid_t run = Start("b.elf");
  ASSERT_TRUE(WaitFor(dir / "b.elf.pid"));
  const pid_t objdump = std::stoi(ReadFile(Path("b.elf.pid")));
  ASSERT_EQ(kill(run, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(waitpid(run, &status, 0), run);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  // objdump has ended (or is a zombie nobody has reaped yet).
  auto running = [objdump] {
    const std::string stat = ReadFile("/proc/" + std::to_string(objdump) + "/stat");
    return !stat.empty() && stat.find(") Z ") == std::string::npos;
  };
  for (int i = 0; i < 1000 && running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(running());
  if (running()) kill(objdump, SIGKILL);
  EXPECT_EQ(ReadFile((Ram() / "dump.asm").string()), Listing(2));
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(Ram())) left.push_back(entry.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"dump.asm", "dump.lock"}));
}

// The listing an executable is disassembled into is never one of the inputs
// named: --diff of an executable and RAM:dump.asm is refused, and the listing is
// left as it was.
TEST_F(ListingLockTest, ADiffThatWouldOverwriteAnInputIsRefused) {
  EXPECT_EQ(Wait(Start("a.elf")), 0);
  fs::create_symlink(Ram() / "dump.asm", dir / "link.asm");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--diff", Path("b.elf"), "RAM:dump.asm"},
        std::vector<std::string>{"--diff", "RAM:dump.asm", Path("b.elf")},
        std::vector<std::string>{"--diff", Path("b.elf"), Path("link.asm")}}) {
    SCOPED_TRACE(args[1] + " " + args[2]);
    EXPECT_EQ(Wait(StartReport("diff", args)), 2);
    EXPECT_NE(Errors("diff").find("would overwrite"), std::string::npos) << Errors("diff");
    EXPECT_FALSE(fs::exists(dir / "b.elf.started"));
    EXPECT_EQ(ReadFile((Ram() / "dump.asm").string()), Listing(2));
  }
  // Two executables take turns with the listing, as they always did.
  EXPECT_EQ(Wait(StartReport("diff", {"--diff", Path("a.elf"), Path("b.elf")})), 0) << Errors("diff");
}

// A listing that cannot be created is told as such, with the reason.
TEST_F(ListingLockTest, AListingThatCannotBeCreatedIsToldWithTheReason) {
  fs::create_directories(Ram() / "dump.asm");
  fs::permissions(Ram(), fs::perms::owner_all);
  EXPECT_EQ(Wait(Start("a.elf")), 1);
  EXPECT_EQ(Console("a.elf"), "DISASSEMBLING, PLEASE WAIT ...\nCant create RAM:dump.asm (Is a directory) !!\n");
  EXPECT_TRUE(fs::is_directory(Ram() / "dump.asm"));
}

// Started with its standard descriptors closed, a run opens /dev/null on them:
// neither the listing's lock file nor the page dump receives the console text.
TEST_F(ListingLockTest, ClosedStandardStreamsReceiveNothingOfTheRun) {
  const std::string dump = (dir / "pages.txt").string(), exe = (dir / "a.elf").string();
  std::vector<std::vector<std::string>> commands = {{TAMBERLISK_REPORT, exe},
                                                    {TAMBERLISK_SCRIPT, "--choose", exe, "--dump", dump}};
  for (std::vector<std::string>& args : commands) {
    SCOPED_TRACE(args[0]);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    for (int fd : {0, 1, 2}) posix_spawn_file_actions_addclose(&files, fd);
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&files);
    EXPECT_EQ(Wait(pid), 0);
    EXPECT_EQ(ReadFile((dir / "run" / "tamberlisk-ram" / "dump.lock").string()), "");
    EXPECT_EQ(ReadFile((dir / "run" / "tamberlisk-ram" / "dump.asm").string()), Listing(2));
  }
  const std::string pages = ReadFile(dump);
  EXPECT_EQ(pages.rfind("page 1\n", 0), 0u) << pages.substr(0, 200);
  EXPECT_EQ(pages.find("DISASSEMBLING"), std::string::npos);
}

}  // namespace
