// Golden reports: tamberlisk-report runs on each fixture listing and its whole
// output and exit status must equal the reviewed expected file byte for byte.
// TAMBERLISK_REGENERATE=1 rewrites the expected files instead (review the diff).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/analysis/run_program.h"
#include "tests/support/read_file.h"

namespace {

struct GoldenCase {
  const char* listing;   // relative to tests/analysis, as the banner prints it
  bool use68k;             // read with the 68k reader
  const char* expected;  // relative to tests/analysis
  int exitStatus;
  // When set, the listing is made by the test: this fixture with every line
  // ending in CR LF, at the listing's path in a scratch folder.
  const char* crlfOf = nullptr;
};

const GoldenCase kCases[] = {
    {"fixtures/calls.asm", false, "golden/calls.expected", 0},
    {"fixtures/frames.asm", false, "golden/frames.expected", 0},
    {"../../samples/callgraph.asm", false, "golden/callgraph.expected", 0},
    {"golden/objdump_edges.asm", false, "golden/objdump_edges.expected", 0},
    {"golden/long_names.asm", false, "golden/long_names.expected", 0},
    {"golden/crlf.asm", false, "golden/crlf.expected", 0, "fixtures/calls.asm"},
    // No function line: the report as ever, and the status of a refused listing.
    {"golden/empty.asm", false, "golden/empty.expected", 1},
    {"golden/no_function.asm", false, "golden/no_function.expected", 1},
    {"golden/missing.asm", false, "golden/missing.expected", 1},
    {"golden/basic.68k", true, "golden/basic_68k.expected", 0},
    {"golden/early.68k", true, "golden/early_68k.expected", 0},
};

// The fixture at `path` with CR LF line ends.
std::string WithCrlf(const std::string& path) {
  std::string text;
  for (char ch : ReadFile(path)) {
    if (ch == '\n') text += '\r';
    text += ch;
  }
  return text;
}

// Runs the report command in the test source folder, or for a made listing in a
// scratch folder; returns its output.
std::string RunReport(const GoldenCase& c, int& status) {
  std::vector<std::string> arguments = {TAMBERLISK_REPORT};
  if (c.use68k) arguments.push_back("--68k");
  arguments.push_back(c.listing);
  ProgramRun run;
  run.workDir = TAMBERLISK_TEST_DIR;
  std::filesystem::path scratch;
  if (c.crlfOf != nullptr) {
    scratch = std::filesystem::temp_directory_path() / ("tamberlisk-golden-" + std::to_string(getpid()));
    std::filesystem::create_directories((scratch / c.listing).parent_path());
    std::ofstream(scratch / c.listing, std::ios::binary) << WithCrlf(std::string(TAMBERLISK_TEST_DIR) + "/" + c.crlfOf);
    run.workDir = scratch.string();
  }
  std::string output;
  status = RunProgram(arguments, run, output);
  if (!scratch.empty()) std::filesystem::remove_all(scratch);
  return output;
}

class GoldenReport : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenReport, MatchesExpectedFile) {
  const GoldenCase& c = GetParam();
  int status = -1;
  std::string output = RunReport(c, status);
  std::string expectedPath = std::string(TAMBERLISK_TEST_DIR) + "/" + c.expected;
  const char* regenerate = std::getenv("TAMBERLISK_REGENERATE");
  if (regenerate != nullptr && regenerate[0] == '1') {
    std::ofstream(expectedPath, std::ios::binary) << output;
    GTEST_SKIP() << "rewrote " << expectedPath;
  }
  EXPECT_EQ(status, c.exitStatus);
  std::string expected = ReadFile(expectedPath);
  ASSERT_FALSE(expected.empty()) << "missing " << expectedPath;
  EXPECT_TRUE(output == expected) << "report of " << c.listing << " differs from " << c.expected
                                  << "\n--- got ---\n"
                                  << output.substr(0, 4000);
}

std::string CaseName(const ::testing::TestParamInfo<GoldenCase>& info) {
  std::string name = info.param.expected;
  name = name.substr(name.find('/') + 1);
  name = name.substr(0, name.find('.'));
  return name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GoldenReport, ::testing::ValuesIn(kCases), CaseName);

// Runs the report command with blank-separated arguments; gives its exit status,
// stdout in `out`.
int RunCommand(const std::string& arguments, std::string& out) {
  std::vector<std::string> argv = {TAMBERLISK_REPORT};
  std::istringstream words(arguments);
  for (std::string word; words >> word;) argv.push_back(word);
  ProgramRun run;
  run.workDir = TAMBERLISK_TEST_DIR;
  run.quietErrors = true;
  return RunProgram(argv, run, out);
}

TEST(ReportCommand, OptionsAndExitStatus) {
  const struct {
    const char* arguments;
    int status;
    const char* outputStart;
  } cases[] = {
      {"--help", 0, "usage: tamberlisk-report [OPTIONS] "},
      {"--help golden/empty.asm", 0, "usage: "},
      {"", 2, ""},
      {"--bogus golden/empty.asm", 2, ""},
      {"golden/empty.asm golden/empty.asm", 2, ""},
      {"golden/empty.asm", 1, "<Tamberlisk: golden/empty.asm >\n"},
      {"--68k golden/empty.asm", 1, "<Tamberlisk: golden/empty.asm >\n"},
      {"--68k fixtures/calls", 2, ""},
      {"-- golden/missing.asm", 1, "<Tamberlisk: golden/missing.asm >\nCant open file !!\n"},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(RunCommand(c.arguments, out), c.status) << c.arguments;
    EXPECT_EQ(out.rfind(c.outputStart, 0), 0u) << c.arguments << ": " << out;
  }
}

}  // namespace
