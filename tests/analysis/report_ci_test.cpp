// The report command as a CI step: its version, usage errors, --option=value, the
// output file written whole or not at all, a listing from standard input, and the
// thread count's warning.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <dirent.h>
#include <string>
#include <vector>

#include "tests/analysis/run_program.h"
#include "tests/support/read_file.h"

namespace {

struct ShellRun {
  int status = -1;
  std::string out;
  std::string err;
};

// A shell command line in the test source folder; $REPORT names the report command.
ShellRun Shell(const std::string& command) {
  ProgramRun program;
  program.workDir = TAMBERLISK_TEST_DIR;
  const std::string errorPath = ::testing::TempDir() + "report_ci_stderr_" + std::to_string(getpid());
  program.errorPath = errorPath;
  ShellRun run;
  run.status = RunProgram({"sh", "-c", "REPORT='" TAMBERLISK_REPORT "'; " + command}, program, run.out);
  run.err = ReadFile(errorPath);
  std::remove(errorPath.c_str());
  return run;
}

size_t Lines(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// A fresh, empty directory for output files.
std::string FreshDirectory(const char* name) {
  const std::string dir = ::testing::TempDir() + name + std::to_string(getpid());
  std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str());
  return dir;
}

std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    }
    closedir(d);
  }
  return names;
}

TEST(ReportCommand, VersionNamesTheCommandAndItsObjdump) {
  const ShellRun run = Shell("$REPORT --version");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.rfind("tamberlisk-report ", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("\nobjdump: /"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("GNU objdump"), std::string::npos) << run.out;
}

// Every usage error is one line on standard error that points to --help, status 2.
TEST(ReportCommand, UsageErrorsAreOneLine) {
  for (const char* arguments :
       {"--bogus fixtures/chains.asm", "", "--json=1 fixtures/chains.asm", "--max-stack fixtures/chains.asm",
        "--max-stack=-5 fixtures/chains.asm", "--diff fixtures/chains.asm", "-o", "--format xml fixtures/chains.asm",
        "- -", "--diff - -", "-o fixtures/chains.asm fixtures/chains.asm"}) {
    const ShellRun run = Shell(std::string("$REPORT ") + arguments + " </dev/null");
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_EQ(Lines(run.err), 1u) << arguments << ": " << run.err;
    EXPECT_NE(run.err.find("(try --help)\n"), std::string::npos) << arguments << ": " << run.err;
    EXPECT_EQ(run.out, "") << arguments;
  }
  const ShellRun help = Shell("$REPORT --help");
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--json", "--csv", "--dot", "--root", "--depth", "--callers", "--demangle", "--max-stack",
                             "--max-chain", "--format", "--max-violations", "--diff", "--sort", "--max-stack-increase",
                             "--max-chain-increase", "--output", "--version", "--68k", "--stackr"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
}

TEST(ReportCommand, OptionValuesWithEqualsOrApart) {
  const ShellRun apart = Shell("$REPORT --max-stack 100 --max-chain 200 fixtures/chains.asm");
  const ShellRun joined = Shell("$REPORT --max-stack=100 --max-chain=200 fixtures/chains.asm");
  EXPECT_EQ(apart.status, 3);
  EXPECT_EQ(joined.status, 3);
  EXPECT_EQ(apart.out, joined.out);
  EXPECT_EQ(apart.err, joined.err);
}

// -o FILE holds exactly what standard output would, with a normal file's mode;
// a run that fails leaves an earlier FILE as it was, and no temporary file stays.
TEST(ReportCommand, OutputFileIsWrittenWholeOrNotAtAll) {
  const std::string dir = FreshDirectory("report_ci_out");
  const mode_t mask = umask(022);
  umask(mask);
  for (const char* option : {"--json", "--csv", "--dot", ""}) {
    const std::string file = dir + "/out";
    const ShellRun direct = Shell(std::string("$REPORT ") + option + " fixtures/chains.asm");
    const ShellRun written = Shell(std::string("$REPORT ") + option + " -o '" + file + "' fixtures/chains.asm");
    EXPECT_EQ(written.status, 0) << option << written.err;
    EXPECT_EQ(written.out, "") << option;
    EXPECT_EQ(ReadFile(file), direct.out) << option;
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask) << option;
  }
  // A limit exceeded still writes the whole output; a failed analysis writes none.
  const std::string gate = dir + "/gate.json";
  EXPECT_EQ(Shell("$REPORT --json --max-chain 10 --output=" + gate + " fixtures/chains.asm").status, 3);
  EXPECT_EQ(ReadFile(gate), Shell("$REPORT --json --max-chain 10 fixtures/chains.asm").out);
  for (const char* failing : {"--json fixtures/none.asm", "--json /dev/null/x", "--diff fixtures/chains.asm nothing"}) {
    const std::string file = dir + "/kept";
    std::FILE* f = std::fopen(file.c_str(), "w");
    std::fputs("earlier\n", f);
    std::fclose(f);
    const ShellRun run = Shell(std::string("$REPORT -o '") + file + "' " + failing);
    EXPECT_EQ(run.status, 1) << failing;
    EXPECT_EQ(ReadFile(file), "earlier\n") << failing;
  }
  const ShellRun noDirectory = Shell("$REPORT --json -o '" + dir + "/none/out.json' fixtures/chains.asm");
  EXPECT_EQ(noDirectory.status, 1);
  EXPECT_NE(noDirectory.err.find("cannot create"), std::string::npos) << noDirectory.err;
  std::vector<std::string> entries = Entries(dir);
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"gate.json", "kept", "out"}));
}

TEST(ReportCommand, ListingFromStandardInput) {
  for (const char* option : {"--csv", "--dot", "--csv --max-chain 200", "--68k --csv"}) {
    const bool m68k = std::string(option).find("68k") != std::string::npos;
    const std::string listing = m68k ? "golden/chains.68k" : "fixtures/chains.asm";
    const ShellRun file = Shell(std::string("$REPORT ") + option + " " + listing);
    const ShellRun piped = Shell("cat " + listing + " | $REPORT " + option + " -");
    EXPECT_EQ(piped.status, file.status) << option;
    EXPECT_EQ(piped.out, file.out) << option;
    EXPECT_EQ(piped.err, file.err) << option;
  }
  const ShellRun report = Shell("$REPORT - < fixtures/chains.asm");
  EXPECT_EQ(report.status, 0);
  EXPECT_EQ(report.out.rfind("<Tamberlisk: - >\n", 0), 0u);
  const ShellRun executable = Shell("$REPORT - < fixtures/chains");
  EXPECT_EQ(executable.status, 2);
  EXPECT_NE(executable.err.find("executable"), std::string::npos);
}

// A TAMBERLISK_THREADS that is no count from 1 to 64 gives one warning line, and
// the run goes on with the default count: the same output.
TEST(ReportCommand, ThreadCountOutOfRangeWarnsOnce) {
  const ShellRun normal = Shell("$REPORT --json fixtures/chains.asm");
  for (const char* value : {"0", "65", "abc", "8x"}) {
    const ShellRun run = Shell(std::string("TAMBERLISK_THREADS=") + value + " $REPORT --json fixtures/chains.asm");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, normal.out) << value;
    EXPECT_EQ(Lines(run.err), 1u) << value << ": " << run.err;
    EXPECT_NE(run.err.find(std::string("TAMBERLISK_THREADS=") + value + " is not a number from 1 to 64"),
              std::string::npos)
        << run.err;
  }
  EXPECT_EQ(Shell("TAMBERLISK_THREADS=3 $REPORT --json fixtures/chains.asm").err, "");
}

}  // namespace
