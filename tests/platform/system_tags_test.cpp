// Running command lines: arguments arrive unchanged whatever they hold, no
// shell ever runs, redirections land where their paths say (RAM: included),
// and a command that cannot run fails with a message for the caller.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "disasm/objdump_command.h"
#include "platform/command_line.h"
#include "platform/dos.h"
#include "platform/headless/headless_display.h"
#include "platform/testing.h"
#include "platform/volume.h"
#include "tests/support/scratch.h"
#include "tests/support/read_file.h"

namespace {

namespace fs = std::filesystem;

// The command objdump, as the programs register it: the PowerPC objdump, made
// in segments where it can be.
const bool objdumpRegistered = (disasm::RegisterObjdump(), true);

// The command line's quoting of one word.
std::string Quote(const std::string& word) { return platform::QuoteWord(word); }

std::vector<std::string> SplitRecord(const std::string& record) {
  std::vector<std::string> args;
  std::string current;
  for (char c : record) {
    if (c == '\0') {
      args.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  return args;
}

class SystemTagsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.empty());
    fs::create_directory(dir + "/run");
    fs::permissions(dir + "/run", fs::perms::owner_all);
    scratch.SetEnv("XDG_RUNTIME_DIR", dir + "/run");
    scratch.KeepEnv("PATH");
    scratch.UnsetEnv("RECORD_ARGS_EXIT");
    scratch.UnsetEnv("RECORD_ARGS_COPY_INPUT");
  }

  static std::string RamFile(const std::string& name) {
    std::string host;
    platform::VolumeError error;
    EXPECT_TRUE(platform::ResolveVolumePath(("RAM:" + name).c_str(), host, error)) << error.message;
    return host;
  }

  // Runs `line`; why it failed is in `failure`.
  LONG Run(const std::string& line) {
    return IDOS->SystemTags(line.c_str(), NP_Name, "Disassembling:", SYS_Asynch, FALSE, NP_CloseError, TRUE,
                            SYS_CommandError, &failure, TAG_DONE);
  }

  // A shell-script stand-in in `subdir` that prints `text` and its arguments.
  void WriteScript(const std::string& subdir, const std::string& name, const std::string& text) {
    fs::create_directories(dir + "/" + subdir);
    std::string path = dir + "/" + subdir + "/" + name;
    std::ofstream(path) << "#!/bin/sh\necho " << text << " \"$@\"\n";
    fs::permissions(path, fs::perms::owner_all);
  }

  Scratch scratch{"tamberlisk-systemtags"};
  const std::string& dir = scratch.dir;
  platform::CommandError failure;
};

const std::string kRecorder = RECORD_ARGS_PATH;

TEST_F(SystemTagsTest, EveryPathArrivesAsOneUnchangedArgument) {
  std::string pwned = dir + "/PWNED";
  std::vector<std::string> args = {
      "/path with blanks/prog",
      "dq\"uo\"te",
      "star*s**",
      "*N*E not escapes",
      "$(touch " + pwned + ")",
      "`touch " + pwned + "`",
      "a; touch " + pwned,
      "line\nbreak",
      "'single' & | < > >> \\back",
      "",
      "-d",
  };
  std::string line = Quote(kRecorder);
  for (const std::string& a : args) line += " " + Quote(a);
  line += " >RAM:args.out";
  ASSERT_EQ(Run(line), 0);
  EXPECT_EQ(SplitRecord(ReadFile(RamFile("args.out"))), args);
  EXPECT_FALSE(fs::exists(pwned));
}

TEST_F(SystemTagsTest, OutputToRamLandsInTheRamDirectoryAndOverwrites) {
  std::string listing = dir + "/run/tamberlisk-ram/dump.asm";
  ASSERT_EQ(Run(kRecorder + " a-long-first-argument >RAM:dump.asm"), 0);
  EXPECT_EQ(ReadFile(listing), std::string("a-long-first-argument") + '\0');
  struct stat st {};
  ASSERT_EQ(stat((dir + "/run/tamberlisk-ram").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  ASSERT_EQ(Run(kRecorder + " short >RAM:dump.asm"), 0);
  EXPECT_EQ(ReadFile(listing), std::string("short") + '\0');

  ASSERT_EQ(Run(kRecorder + " more >>RAM:dump.asm"), 0);
  EXPECT_EQ(ReadFile(listing), std::string("short") + '\0' + "more" + '\0');
}

TEST_F(SystemTagsTest, HostPathsAndInputRedirection) {
  std::string in = dir + "/in file.txt";
  std::ofstream(in) << "from input";
  setenv("RECORD_ARGS_COPY_INPUT", "1", 1);
  std::string out = dir + "/out file";
  ASSERT_EQ(Run(kRecorder + " x <" + Quote(in) + " > " + Quote(out)), 0);
  EXPECT_EQ(ReadFile(out), std::string("x") + '\0' + "from input");
}

TEST_F(SystemTagsTest, ReturnsTheCommandsExitStatus) {
  setenv("RECORD_ARGS_EXIT", "3", 1);
  EXPECT_EQ(Run(kRecorder + " >" + Quote(dir + "/o")), 3);
  setenv("RECORD_ARGS_EXIT", "0", 1);
  EXPECT_EQ(Run(kRecorder + " >" + Quote(dir + "/o")), 0);
}

// A display with a window to keep shown: it waits as asked, and counts how often.
class ServingDisplay : public platform::HeadlessDisplay {
 public:
  bool KeepShownWhileWaiting(int milliseconds, int fd) override {
    ++calls;
    if (fd >= 0) fdCalls++;
    pollfd readable{fd, POLLIN, 0};
    poll(fd >= 0 ? &readable : nullptr, fd >= 0 ? 1 : 0, milliseconds);
    return true;
  }
  int calls = 0, fdCalls = 0;
};

TEST_F(SystemTagsTest, TheWindowIsKeptShownWhileACommandRunsAndNothingOfItsOutputIsLost) {
  auto owned = std::make_unique<ServingDisplay>();
  ServingDisplay& display = *owned;
  platform::InstallDisplay(std::move(owned));
  const std::string script = dir + "/slow";
  std::ofstream(script) << "#!/bin/sh\necho first\nsleep 0.2\necho second\nexec >&-\nsleep 0.2\nexit 0\n";
  fs::permissions(script, fs::perms::owner_all);
  EXPECT_EQ(Run(Quote(script) + " >RAM:slow.out"), 0);
  EXPECT_EQ(ReadFile(RamFile("slow.out")), "first\nsecond\n");
  EXPECT_GT(display.fdCalls, 0);  // while its output was awaited
  EXPECT_GT(display.calls, display.fdCalls);  // while its end was awaited
  platform::InstallHeadlessDisplay();
}

// A partial file that a run ended by SIGKILL left beside the output is removed
// by the next run that writes it; one of a process still running is kept.
TEST_F(SystemTagsTest, PartialFilesOfEndedRunsAreRemoved) {
  const pid_t ended = fork();
  ASSERT_GE(ended, 0);
  if (ended == 0) _exit(0);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  const std::string abandoned = RamFile("dump.asm.part-" + std::to_string(ended));
  const std::string running = RamFile("dump.asm.part-" + std::to_string(getppid()));
  std::ofstream(abandoned) << "cut short";
  std::ofstream(running) << "still being written";
  ASSERT_EQ(Run(kRecorder + " x >RAM:dump.asm"), 0);
  EXPECT_FALSE(fs::exists(abandoned));
  EXPECT_TRUE(fs::exists(running));
  EXPECT_TRUE(fs::exists(RamFile("dump.asm")));
}

TEST_F(SystemTagsTest, OutputNotWrittenWholeIsRemovedAndReported) {
  const std::string big = dir + "/big input";
  std::ofstream(big) << std::string(300000, 'x');  // several blocks of output
  setenv("RECORD_ARGS_COPY_INPUT", "1", 1);
  const std::string libc = "/usr/powerpc-linux-gnu/lib/libc.so.6";
  struct Case {
    const char* what;
    std::string line;
    std::string file;  // where the output went
    int failingWrite;
  } cases[] = {
      {"the first write", kRecorder + " x <" + Quote(big) + " >RAM:dump.asm", "", 1},
      {"a later write", kRecorder + " x <" + Quote(big) + " >RAM:dump.asm", "", 3},
      {"a host file", kRecorder + " x <" + Quote(big) + " >" + Quote(dir + "/out"), dir + "/out", 2},
      {"a listing made in segments", "objdump -d " + Quote(libc) + " >RAM:dump.asm", "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.line.rfind("objdump", 0) == 0 && !fs::exists(libc)) continue;
    const std::string file = c.file.empty() ? RamFile("dump.asm") : c.file;
    std::ofstream(file) << "an earlier listing";
    platform::FailOutputWrite(c.failingWrite);
    EXPECT_EQ(Run(c.line), -1);
    platform::ResetFaults();
    const platform::CommandError& e = failure;
    EXPECT_EQ(e.failure, platform::CommandFailure::OutputNotWritten);
    EXPECT_EQ(e.error, ENOSPC);
    EXPECT_NE(e.message.find(c.file.empty() ? "RAM:dump.asm" : c.file), std::string::npos) << e.message;
    if (c.file.empty()) {
      // On RAM: the listing is written under a name of its own beside it: the
      // earlier one stays, and nothing of the partial one.
      EXPECT_EQ(ReadFile(file), "an earlier listing");
      for (const auto& entry : fs::directory_iterator(fs::path(file).parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
    } else {
      EXPECT_FALSE(fs::exists(file));  // never a partial file, nor the earlier one
    }
  }
  // Without the fault the same output is written whole.
  ASSERT_EQ(Run(kRecorder + " x <" + Quote(big) + " >RAM:dump.asm"), 0);
  EXPECT_EQ(ReadFile(RamFile("dump.asm")).size(), 2 + 300000u);
}

// The file size limit one byte below the output's size, in a child that ignores
// SIGXFSZ: the last write is cut short by one byte, and the next one fails. The
// output is refused all the same, for output copied from a pipe and for a
// listing made in segments.
TEST_F(SystemTagsTest, AShortLastWriteLeavesNoListing) {
  const std::string big = dir + "/big input";
  std::ofstream(big) << std::string(300000, 'x');
  setenv("RECORD_ARGS_COPY_INPUT", "1", 1);
  const std::string libc = "/usr/powerpc-linux-gnu/lib/libc.so.6";
  struct Case {
    const char* what;
    std::string line;
  } cases[] = {
      {"output copied from a pipe", kRecorder + " x <" + Quote(big) + " >RAM:dump.asm"},
      {"a listing made in segments", "objdump -d " + Quote(libc) + " >RAM:dump.asm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.line.rfind("objdump", 0) == 0 && !fs::exists(libc)) continue;
    ASSERT_EQ(Run(c.line), 0);
    const auto whole = static_cast<rlim_t>(fs::file_size(RamFile("dump.asm")));
    fs::remove(RamFile("dump.asm"));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{whole - 1, whole - 1};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
      const LONG result = Run(c.line);
      const platform::CommandError& e = failure;
      const bool removed = !fs::exists(RamFile("dump.asm"));
      if (result != -1 || e.failure != platform::CommandFailure::OutputNotWritten || e.error != EFBIG || !removed) {
        std::fprintf(stderr, "result %d, error %d, message '%s', listing %s\n", static_cast<int>(result), e.error,
                     e.message.c_str(), removed ? "removed" : "left");
        _exit(1);
      }
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

// On a real full file system: a tmpfs of 64 KB, mounted in a mount namespace of
// a child process (and a user namespace where the test does not run as root).
TEST_F(SystemTagsTest, ARamDiskThatFillsUpLeavesNoListing) {
  const std::string small = dir + "/small";
  fs::create_directory(small);
  constexpr int kCannotMount = 77;
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (geteuid() != 0) {
      if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(kCannotMount);
      std::ofstream("/proc/self/setgroups") << "deny";
      std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
      std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    } else if (unshare(CLONE_NEWNS) != 0) {
      _exit(kCannotMount);
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tamberlisk-test", small.c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0)
      _exit(kCannotMount);
    setenv("XDG_RUNTIME_DIR", small.c_str(), 1);
    const LONG result = Run("head -c 1000000 /dev/zero >RAM:dump.asm");
    const platform::CommandError& e = failure;
    const bool removed = !fs::exists(small + "/tamberlisk-ram/dump.asm") &&
                         fs::is_empty(small + "/tamberlisk-ram");
    if (result != -1 || e.failure != platform::CommandFailure::OutputNotWritten || e.error != ENOSPC || !removed) {
      std::fprintf(stderr, "result %d, message '%s', listing %s\n", static_cast<int>(result), e.message.c_str(),
                   removed ? "removed" : "left");
      _exit(1);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kCannotMount)
    GTEST_SKIP() << "cannot mount a small tmpfs here (needs root or unprivileged user namespaces)";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(SystemTagsTest, CommandsThatCannotRunFailWithAMessage) {
  std::string notExecutable = dir + "/plain.txt";
  std::ofstream(notExecutable) << "text";
  using platform::CommandFailure;
  struct Case {
    std::string line;
    std::string message;  // a piece of the message handed to the caller
    CommandFailure failure = CommandFailure::CannotStart;
  } cases[] = {
      {"tamberlisk-no-such-command arg", "tamberlisk-no-such-command"},
      {Quote(dir + "/missing/prog") + " arg", "missing/prog"},
      {Quote(notExecutable), "plain.txt"},
      {kRecorder + " >" + Quote(dir + "/no dir/out"), "cannot create " + dir + "/no dir/out: No such file or directory",
       CommandFailure::OutputNotCreated},
      {kRecorder + " >RAM:", "cannot create RAM:: ", CommandFailure::OutputNotCreated},
      {kRecorder + " <" + Quote(dir + "/no input"), "no input"},
      {kRecorder + " \"unterminated", "quote"},
      {kRecorder + " >", ">"},
      {"   ", "command"},
      {"tamberlisk-no-such-command <" + Quote(notExecutable) + " >RAM:out", "tamberlisk-no-such-command"},
  };
  // What this process has open: every failure closes what its command opened.
  const auto openDescriptors = [] {
    return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{});
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto before = openDescriptors();
    ::testing::internal::CaptureStderr();
    LONG result = Run(c.line);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");  // the caller decides what to print
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_EQ(result, -1);
    const platform::CommandError& e = failure;
    EXPECT_EQ(e.failure, c.failure);
    EXPECT_NE(e.message.find(c.message), std::string::npos) << e.message;
    EXPECT_LT(e.message.size(), 200u);
  }
  const auto noLine = MakeTagList(SYS_CommandError, &failure, TAG_DONE);
  EXPECT_EQ(IDOS->SystemTagList(nullptr, noLine.data()), -1);
  EXPECT_FALSE(failure.message.empty());
  EXPECT_EQ(IDOS->SystemTagList(nullptr, nullptr), -1);  // without a record to fill
  // A command that runs clears the last failure.
  ASSERT_EQ(Run(kRecorder + " >" + Quote(dir + "/o")), 0);
  EXPECT_EQ(failure.failure, platform::CommandFailure::None);
}

TEST_F(SystemTagsTest, ScriptWithoutInterpreterLineIsNotHandedToAShell) {
  std::string pwned = dir + "/PWNED";
  std::string script = dir + "/no-interpreter";
  std::ofstream(script) << "touch " << pwned << "\n";
  fs::permissions(script, fs::perms::owner_all);
  EXPECT_EQ(Run(Quote(script)), -1);
  EXPECT_NE(failure.message.find("no-interpreter"), std::string::npos);
  EXPECT_FALSE(fs::exists(pwned));
}

TEST_F(SystemTagsTest, CommandGetsNoDescriptorBeyondTheStandardStreams) {
  // A descriptor this process opened without close-on-exec, as a library might.
  constexpr int kStray = 57;
  int fd = open("/dev/null", O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(dup2(fd, kStray), kStray);
  close(fd);
  std::string probe = "/proc/self/fd/" + std::to_string(kStray);
  ASSERT_TRUE(fs::exists(probe));
  // test(1) looks at its own descriptor table; status 1 when the stray one is not there.
  LONG status = Run("test -e " + probe + " >" + Quote(dir + "/out"));
  close(kStray);
  EXPECT_EQ(status, 1);
}

TEST_F(SystemTagsTest, ObjdumpIsThePowerPcOneAlsoWithoutPath) {
  if (!fs::exists("/usr/bin/powerpc-linux-gnu-objdump") || !fs::exists("/usr/bin/objdump"))
    GTEST_SKIP() << "needs /usr/bin/objdump and /usr/bin/powerpc-linux-gnu-objdump";
  // Without PATH the default search path holds /usr/bin; the formats listed
  // tell the PowerPC objdump from the host's own.
  unsetenv("PATH");
  std::string out = dir + "/formats";
  ASSERT_EQ(Run("objdump -i >" + Quote(out)), 0);
  EXPECT_NE(ReadFile(out).find("elf32-powerpc"), std::string::npos);
}

TEST_F(SystemTagsTest, ObjdumpIsThePowerPcOneWhereInstalled) {
  WriteScript("plain", "objdump", "plain");
  WriteScript("ppc", "powerpc-linux-gnu-objdump", "ppc");
  WriteScript("plain", "other", "other");
  std::string out = dir + "/out";
  // The PowerPC objdump wins even after a plain one on PATH.
  setenv("PATH", (dir + "/plain:" + dir + "/ppc:/usr/bin:/bin").c_str(), 1);
  ASSERT_EQ(Run("objdump -d " + Quote("/a b") + " >" + Quote(out)), 0);
  EXPECT_EQ(ReadFile(out), "ppc -d /a b\n");
  // Only objdump is mapped; other names are looked up as they are.
  ASSERT_EQ(Run("other x >" + Quote(out)), 0);
  EXPECT_EQ(ReadFile(out), "other x\n");

  setenv("PATH", (dir + "/plain").c_str(), 1);
  ASSERT_EQ(Run("objdump -d f >" + Quote(out)), 0);
  EXPECT_EQ(ReadFile(out), "plain -d f\n");
}

}  // namespace
