// The PowerPC C library's listing, made at test time with objdump: read with equal
// "Found" and "Readed" counts, and figures that agree with an independent count.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/readers.h"
#include "tests/analysis/analysis_fixture.h"
#include "tests/analysis/literal_analysis.h"
#include "tests/support/read_file.h"
#include "tests/support/run_program.h"

namespace {

const char kObjdump[] = "powerpc-linux-gnu-objdump";
const char kLibc[] = "/usr/powerpc-linux-gnu/lib/libc.so.6";

// Counts the listing the simple way: std::getline lines, a function line is
// "ADDRESS <name>:", a symbol line ends in '>' and names its target after the last
// " <"; a call resolves when another function of the listing bears the name.
struct IndependentCount {
  long functions = 0;
  long symbolLines = 0;
  long calls = 0;  // symbol lines naming a function other than their own
  long stackMax = 0;
};

IndependentCount CountListing(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::vector<std::string> names;
  std::vector<std::pair<size_t, std::string>> targets;  // function index, target
  std::vector<std::string> lines;
  IndependentCount count;
  while (std::getline(in, line)) {
    size_t open = line.find(" <");
    if (!line.empty() && line[0] != ' ' && open != std::string::npos && line.size() >= 2 &&
        line.compare(line.size() - 2, 2, ">:") == 0) {
      names.push_back(line.substr(open + 2, line.size() - open - 4));
      continue;
    }
    if (names.empty()) continue;
    if (!line.empty() && line.back() == '>') {
      size_t at = line.rfind(" <");
      std::string target = line.substr(at + 2, line.size() - at - 3);
      target = target.substr(0, target.find('+'));
      targets.emplace_back(names.size() - 1, target);
    }
    size_t r1 = line.find("(r1)");
    size_t tab = line.rfind('\t');
    if (r1 != std::string::npos && tab != std::string::npos) {
      // the operand's displacements: decimal numbers in front of "(r1)"
      std::string operand = line.substr(tab + 1);
      operand = operand.substr(operand.find(' ') == std::string::npos ? 0 : operand.find_first_not_of(' ', operand.find(' ')));
      size_t p = 0;
      while ((p = operand.find("(r1)", p)) != std::string::npos) {
        size_t s = p;
        while (s > 0 && (std::isdigit(static_cast<unsigned char>(operand[s - 1])) || operand[s - 1] == '-')) --s;
        if (s < p) count.stackMax = std::max(count.stackMax, std::labs(std::atol(operand.substr(s, p - s).c_str())));
        p += 4;
      }
    }
  }
  std::map<std::string, std::vector<size_t>> byName;
  for (size_t i = 0; i < names.size(); ++i) byName[names[i]].push_back(i);
  count.functions = static_cast<long>(names.size());
  count.symbolLines = static_cast<long>(targets.size());
  for (const auto& [caller, target] : targets) {
    auto it = byName.find(target);
    if (it == byName.end()) continue;
    for (size_t f : it->second) {
      if (f != caller) {
        ++count.calls;
        break;
      }
    }
  }
  return count;
}

TEST(LibcListing, ReadsConsistentlyAndAgreesWithAnIndependentCount) {
  struct stat st {};
  if (stat(kLibc, &st) != 0) GTEST_SKIP() << kLibc << " is missing (package libc6-powerpc-cross)";
  std::string listing = std::string(::testing::TempDir()) + "/libc-listing-" + std::to_string(getpid()) + ".asm";
  ProgramRun run;
  run.outputPath = listing;
  run.quietErrors = true;
  std::string unused;
  if (RunProgram({kObjdump, "-d", kLibc}, run, unused) != 0) {
    std::remove(listing.c_str());
    GTEST_SKIP() << kObjdump << " is missing (binutils-powerpc-linux-gnu)";
  }

  // The parallel run, the single-threaded one and the literal analysis print the
  // same bytes.
  const std::string text = ReadFile(listing);
  std::string single;
  {
    AnalysisSplit split(1, 0);
    ASSERT_EQ(AnalyseText(text, ReadFuncsObjdump, &single), 1);
  }
  std::string out;
  {
    AnalysisSplit split(8, 0);
    ASSERT_EQ(AnalyseText(text, ReadFuncsObjdump, &out), 1);
  }
  EXPECT_TRUE(out == single) << "the parallel and the single-threaded report differ";
  FILE* again = std::fopen(listing.c_str(), "r");
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(out == LiteralAnalysis(again, false)) << "the report differs from the literal analysis";
  std::fclose(again);
  IndependentCount count = CountListing(listing);
  std::remove(listing.c_str());

  char found[128];
  std::snprintf(found, sizeof found, "Found: %ld Functions, %ld Calls\nReaded: %ld Functions, %ld Calls\n",
                count.functions, count.symbolLines, count.functions, count.symbolLines);
  EXPECT_NE(out.find(found), std::string::npos) << out.substr(0, 300);
  EXPECT_GT(count.functions, 1000);

  long callLines = 0, merged = 0, functionLines = 0;
  std::istringstream report(out);
  std::string line;
  while (std::getline(report, line)) {
    if (line.rfind("Call ", 0) == 0) {
      ++callLines;
      merged += std::atol(line.c_str() + line.rfind("(nb calls ") + 10);
    }
    if (line.rfind("Function ", 0) == 0) ++functionLines;
  }
  EXPECT_EQ(functionLines, count.functions);
  EXPECT_EQ(callLines, count.calls);
  EXPECT_EQ(merged, count.calls);
  EXPECT_NE(out.find("<Functions:    " + std::to_string(count.functions) + " >\n"), std::string::npos);
  EXPECT_NE(out.find("<Max    stack: " + std::to_string(count.stackMax) + " >\n"), std::string::npos);
  ResetAnalysis();
}

}  // namespace
