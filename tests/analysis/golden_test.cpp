// Golden outputs: for each golden/NAME.args, tamberlisk-report runs in
// tests/analysis with the arguments on the file's first line, and its standard
// output (then "--- stderr ---" and its standard error, when it wrote any) must
// equal golden/NAME.expected byte for byte. Later lines of NAME.args: "status N",
// the exit status (0 without one); "ignore stderr", standard output alone is
// compared (the console report's goldens); "crlf FIXTURE", the listing the last
// argument names is made by the test, FIXTURE with CR LF line ends, in a scratch
// folder where the command then runs. A new case is a new pair of files.
// TAMBERLISK_REGENERATE=1 rewrites the expected files instead (review the diff).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/analysis/report_run.h"
#include "tests/support/read_file.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;

const std::string kGoldenDir = std::string(TAMBERLISK_TEST_DIR) + "/golden/";

// The names of the golden cases: every golden/NAME.args, in name order.
std::vector<std::string> GoldenNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kGoldenDir)) {
    if (entry.path().extension() == ".args") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The file at `path` with CR LF line ends.
std::string WithCrlf(const std::string& path) {
  std::string text;
  for (char ch : ReadFile(path)) {
    if (ch == '\n') text += '\r';
    text += ch;
  }
  return text;
}

class Golden : public ::testing::TestWithParam<std::string> {};

TEST_P(Golden, MatchesExpectedFile) {
  const std::string& name = GetParam();
  std::istringstream args(ReadFile(kGoldenDir + name + ".args"));
  std::string arguments, line, crlfOf;
  ASSERT_TRUE(std::getline(args, arguments)) << name << ".args holds no command line";
  int expectedStatus = 0;
  bool compareErrors = true;
  while (std::getline(args, line)) {
    std::istringstream directive(line);
    std::string word, what;
    directive >> word;
    bool read = false;
    if (word == "status") read = static_cast<bool>(directive >> expectedStatus);
    if (word == "crlf") read = static_cast<bool>(directive >> crlfOf);
    if (word == "ignore") read = directive >> what && what == "stderr";
    if (word == "ignore") compareErrors = false;
    ASSERT_TRUE(read) << name << ".args: no such line: " << line;
  }

  std::string workDir;
  Scratch scratch("tamberlisk-golden");
  if (!crlfOf.empty()) {
    ASSERT_FALSE(scratch.dir.empty());
    const std::string listing = arguments.substr(arguments.find_last_of(' ') + 1);
    workDir = scratch.dir;
    fs::create_directories(fs::path(workDir + "/" + listing).parent_path());
    std::ofstream(workDir + "/" + listing, std::ios::binary) << WithCrlf(std::string(TAMBERLISK_TEST_DIR) + "/" + crlfOf);
  }
  const ReportRun run = RunReport(arguments, workDir);
  std::string got = run.out;
  if (compareErrors && !run.err.empty()) got += "--- stderr ---\n" + run.err;
  // The absolute paths of the inputs name this checkout: the files hold @ROOT@ for
  // the project's folder.
  const std::string testDir = TAMBERLISK_TEST_DIR;
  const std::string root = testDir.substr(0, testDir.rfind("/tests/analysis"));
  for (size_t at; (at = got.find(root + "/")) != std::string::npos;) got.replace(at, root.size(), "@ROOT@");

  const std::string expectedPath = kGoldenDir + name + ".expected";
  const char* regenerate = std::getenv("TAMBERLISK_REGENERATE");
  if (regenerate != nullptr && regenerate[0] == '1') {
    std::ofstream(expectedPath, std::ios::binary) << got;
    GTEST_SKIP() << "rewrote " << expectedPath;
  }
  EXPECT_EQ(run.status, expectedStatus) << arguments;
  const std::string expected = ReadFile(expectedPath);
  ASSERT_FALSE(expected.empty()) << "missing " << expectedPath;
  EXPECT_TRUE(got == expected) << arguments << " differs from " << name << ".expected\n--- got ---\n"
                               << got.substr(0, 4000);
}

std::string CaseName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Files, Golden, ::testing::ValuesIn(GoldenNames()), CaseName);

// An expected file without its command line would never be compared.
TEST(GoldenFiles, EveryExpectedFileHasItsArguments) {
  for (const auto& entry : fs::directory_iterator(kGoldenDir)) {
    if (entry.path().extension() != ".expected") continue;
    fs::path args = entry.path();
    args.replace_extension(".args");
    EXPECT_TRUE(fs::exists(args)) << entry.path().filename() << " has no " << args.filename();
  }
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
    const ReportRun run = RunReport(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments;
    EXPECT_EQ(run.out.rfind(c.outputStart, 0), 0u) << c.arguments << ": " << run.out;
  }
}

}  // namespace
