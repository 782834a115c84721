// Input that is not what it seems is refused with status 1 and one line on
// standard error, and every line that ends a run unsuccessfully reaches standard
// error when standard output goes elsewhere. Each case runs the report command
// in a child with its standard streams in files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/read_file.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;

class RefusalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch.dir.empty());
    fs::create_directories(dir / "run");
    scratch.SetEnv("XDG_RUNTIME_DIR", (dir / "run").string());
  }

  // Runs the report command with `args`; standard output to `out` (the test's
  // file when empty), standard error to the test's file, or to the same file as
  // standard output. Returns the exit status, -1 when it did not exit.
  int Report(const std::vector<std::string>& args, const std::string& out = "", bool errorsWithOutput = false) {
    const std::string outPath = out.empty() ? (dir / "stdout").string() : out;
    const pid_t pid = fork();
    if (pid == 0) {
      const int o = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int e = errorsWithOutput ? o : open((dir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(120);
      std::vector<char*> argv = {const_cast<char*>(TAMBERLISK_REPORT)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(122);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Stdout() const { return ReadFile(dir / "stdout"); }
  std::string Stderr() const { return ReadFile(dir / "stderr"); }

  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  }

  Scratch scratch{"tamberlisk-refusals"};
  const fs::path dir{scratch.dir};
};

// A 52-byte 32-bit big-endian ELF header of the given type and machine.
std::string ElfHeader(unsigned type, unsigned machine) {
  std::string h(52, '\0');
  h.replace(0, 4, "\x7f" "ELF");
  h[4] = 1;  // 32-bit
  h[5] = 2;  // big-endian
  h[6] = 1;
  h[16] = static_cast<char>(type >> 8);
  h[17] = static_cast<char>(type);
  h[18] = static_cast<char>(machine >> 8);
  h[19] = static_cast<char>(machine);
  return h;
}

// The host's PowerPC binutils make the listings and the stripped executable.
bool HaveTool(const char* tool) {
  ProgramRun quiet;
  quiet.outputPath = "/dev/null";
  quiet.quietErrors = true;
  std::string unused;
  return RunProgram({tool, "--version"}, quiet, unused) == 0;
}

// Runs a program with its standard output into the file `path`; its exit status.
int RunInto(const std::string& path, const std::vector<std::string>& arguments) {
  ProgramRun run;
  run.outputPath = path;
  std::string unused;
  return RunProgram(arguments, run, unused);
}

TEST_F(RefusalsTest, ExecutablesOfTheWrongKindAreRefusedBeforeDisassembly) {
  const struct {
    const char* name;
    std::string bytes;
    const char* line;
  } cases[] = {
      {"prog.o", ElfHeader(1, 20), "Not an executable but a relocatable object: link it first !!"},
      {"core", ElfHeader(4, 20), "Not an executable or a shared object !!"},
      {"x86", ElfHeader(2, 3), "Not a PowerPC executable !!"},
      {"libm.a", "!<arch>\n/               0           0     0     0       4         `\nxxxx", 
       "Not an executable but an ar archive of objects: link them first !!"},
      {"thin.a", "!<thin>\n", "Not an executable but an ar archive of objects: link them first !!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write(c.name, c.bytes);
    EXPECT_EQ(Report({path}), 1);
    EXPECT_EQ(Stdout(), std::string(c.line) + "\n");  // the console line, as ever
    EXPECT_EQ(Stderr(), std::string(c.line) + "\n");  // and, standard output being a file, there
    EXPECT_FALSE(fs::exists(dir / "run" / "tamberlisk-ram" / "dump.asm"));
  }
}

// The cross toolchain's own files, where it is installed: an object file, a
// static library and the linker script that stands as libc.so.
TEST_F(RefusalsTest, TheToolchainsObjectsArchivesAndScriptsAreRefused) {
  const std::string lib = "/usr/powerpc-linux-gnu/lib/";
  if (!fs::exists(lib + "crt1.o") || !fs::exists(lib + "libc.a") || !fs::exists(lib + "libc.so")) {
    GTEST_SKIP() << "no PowerPC C library for development in " << lib;
  }
  EXPECT_EQ(Report({lib + "crt1.o"}), 1);
  EXPECT_EQ(Stderr(), "Not an executable but a relocatable object: link it first !!\n");
  EXPECT_EQ(Report({lib + "libc.a"}), 1);
  EXPECT_EQ(Stderr(), "Not an executable but an ar archive of objects: link them first !!\n");
  EXPECT_EQ(Report({lib + "libc.so"}), 1);
  EXPECT_EQ(Stderr(), "tamberlisk-report: no functions found in " + lib + "libc.so: not an objdump -d listing\n");
}

TEST_F(RefusalsTest, FilesThatAreNoListingGiveTheReportAndStatusOne) {
  const std::string text = Write("libc.so", "/* GNU ld script */\nGROUP ( /lib/libc.so.6 AS_NEEDED ( ld.so.1 ) )\n");
  const std::string empty = Write("empty.asm", "");
  const std::string lfs = Write("big.asm", "version https://git-lfs.github.com/spec/v1\noid sha256:4d7a\nsize 12\n");
  const std::string ppc = std::string(TAMBERLISK_TEST_DIR) + "/analysis/fixtures/calls.asm";
  const struct {
    std::vector<std::string> args;
    std::string line;
  } cases[] = {
      {{text}, "no functions found in " + text + ": not an objdump -d listing"},
      {{empty}, "no functions found in " + empty + ": not an objdump -d listing"},
      {{lfs}, "no functions found in " + lfs + ": not an objdump -d listing"},
      {{"--68k", ppc}, "no functions found in " + ppc + ": not a 68k listing"},
      {{"--json", empty}, "no functions found in " + empty + ": not an objdump -d listing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    EXPECT_EQ(Report(c.args), 1);
    const std::string err = Stderr();
    ASSERT_GE(err.size(), c.line.size() + 1);
    EXPECT_EQ(err.substr(err.size() - c.line.size() - 1), c.line + "\n") << err;
    if (c.args.size() == 1) {
      EXPECT_EQ(err, "tamberlisk-report: " + c.line + "\n");
      EXPECT_EQ(Stdout().rfind("<Tamberlisk: " + c.args[0] + " >\n", 0), 0u);  // the report as ever
    }
  }
}

TEST_F(RefusalsTest, AListingWithoutInstructionBytesIsRefused) {
  if (!HaveTool("powerpc-linux-gnu-objdump")) GTEST_SKIP() << "no powerpc-linux-gnu-objdump";
  const std::string listing = (dir / "bare.asm").string();
  ASSERT_EQ(RunInto(listing, {"powerpc-linux-gnu-objdump", "-d", "--no-show-raw-insn", SAMPLE_EXECUTABLE}), 0);
  EXPECT_EQ(Report({listing}), 1);
  EXPECT_EQ(Stderr(), "tamberlisk-report: " + listing +
                          ": the instruction lines have no instruction bytes (objdump --no-show-raw-insn): make the "
                          "listing with objdump -d alone\n");
  // The same executable's listing with its bytes reads as ever.
  ASSERT_EQ(RunInto(listing, {"powerpc-linux-gnu-objdump", "-d", SAMPLE_EXECUTABLE}), 0);
  EXPECT_EQ(Report({listing}), 0);
  EXPECT_EQ(Stderr(), "");
}

TEST_F(RefusalsTest, AStrippedExecutableIsAnalysedWithOneWarning) {
  if (!HaveTool("powerpc-linux-gnu-strip")) GTEST_SKIP() << "no powerpc-linux-gnu-strip";
  const std::string stripped = (dir / "stripped").string();
  std::string unused;
  ASSERT_EQ(RunProgram({"powerpc-linux-gnu-strip", "-o", stripped, SAMPLE_EXECUTABLE}, {}, unused), 0);
  EXPECT_EQ(Report({stripped}), 0);
  EXPECT_EQ(Stderr(), "Warning: " + stripped +
                          " has no symbol table (stripped): objdump names the code after the exported symbols only, "
                          "so each of them takes the size, stack, calls and callers of the internal code up to the "
                          "next\n");
  EXPECT_NE(Stdout().find("<==========STATS============>"), std::string::npos);
  // The executable with its symbol table: no warning.
  EXPECT_EQ(Report({SAMPLE_EXECUTABLE}), 0);
  EXPECT_EQ(Stderr(), "");
}

TEST_F(RefusalsTest, FailuresReachStandardErrorOnceWhereStandardOutputGoesElsewhere) {
  const std::string x86 = Write("x86", ElfHeader(2, 3));
  const std::string missing = (dir / "missing").string();
  const struct {
    std::vector<std::string> args;
    std::string out;        // where standard output goes; empty: a file
    bool errorsWithOutput;  // standard error into the same file
    std::string error;      // standard error, exactly
  } cases[] = {
      {{"--max-chain", "4096", missing}, "/dev/null", false, "Cant open file !!\n"},
      {{missing}, "", false, "Cant open file !!\n"},
      {{x86}, "", false, "Not a PowerPC executable !!\n"},
      // set aside beside JSON: the console once, on standard error
      {{"--json", missing}, "", false, "<Tamberlisk: " + missing + " >\nCant open file !!\n"},
      {{std::string(TAMBERLISK_TEST_DIR) + "/analysis/fixtures/calls.asm"}, "/dev/full", false,
       "tamberlisk-report: cannot write standard output: No space left on device\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back() + " > " + c.out);
    EXPECT_EQ(Report(c.args, c.out, c.errorsWithOutput), 1);
    EXPECT_EQ(Stderr(), c.error);
  }
  // Both streams into one file: the line once.
  EXPECT_EQ(Report({missing}, "", true), 1);
  EXPECT_EQ(Stdout(), "<Tamberlisk: " + missing + " >\nCant open file !!\n");
}

}  // namespace
