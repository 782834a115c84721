// The PowerPC C++ library's listing made with objdump -dC, whose names are C++
// names as the demangler writes them (blanks, '<', '>' and '+' within): its
// functions and its call graph are those of the plain objdump -d listing, every
// name being what c++filt makes of the plain one.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/funcs.h"
#include "analysis/readers.h"
#include "tests/analysis/analysis_fixture.h"
#include "tests/support/read_file.h"
#include "tests/support/run_program.h"

namespace {

const char kObjdump[] = "powerpc-linux-gnu-objdump";
const char kLibrary[] = "/usr/powerpc-linux-gnu/lib/libstdc++.so.6";

// A reading's function names and its call entries: caller, the function the entry
// resolves to (-1 for none) and whether it is a branch.
struct CallGraph {
  std::vector<std::string> names;
  std::vector<std::array<int32_t, 3>> calls;
};

CallGraph ReadCallGraph(const std::string& text) {
  CallGraph graph;
  EXPECT_EQ(AnalyseText(text, ReadFuncsObjdump), 1);
  for (int32_t i = 0; i < P.numFuncs; ++i) graph.names.emplace_back(P.funcs[i].name);
  for (int32_t i = 0; i < P.numCalls; ++i) {
    const CallEntry& c = P.calls[i];
    graph.calls.push_back({c.caller != nullptr ? c.caller->num : -1, c.target != nullptr ? c.target->num : -1,
                           c.isBranch});
  }
  ResetAnalysis();
  return graph;
}

// Both listings without the functions whose lines in `demangled` are too long to
// be read as one line (511 characters: the reader takes such a line in pieces,
// which then give pieces of names and symbol lines of their own). Objdump writes
// the two listings line for line alike, names apart.
void DropLongLinedFunctions(std::string& plain, std::string& demangled) {
  std::istringstream p(plain), d(demangled);
  std::string plainKept, demangledKept, plainBlock, demangledBlock, pl, dl;
  bool tooLong = false;
  auto flush = [&] {
    if (!tooLong) {
      plainKept += plainBlock;
      demangledKept += demangledBlock;
    }
    plainBlock.clear();
    demangledBlock.clear();
    tooLong = false;
  };
  while (std::getline(p, pl) && std::getline(d, dl)) {
    const bool functionLine = !dl.empty() && dl[0] != ' ' && dl.size() >= 2 && dl.compare(dl.size() - 2, 2, ">:") == 0;
    if (functionLine) flush();
    plainBlock += pl + '\n';
    demangledBlock += dl + '\n';
    if (dl.size() >= 511) tooLong = true;
  }
  flush();
  plain = plainKept;
  demangled = demangledKept;
}

// The output of a program run into a temporary file; false when it failed.
bool Output(const std::vector<std::string>& arguments, const std::string& path, std::string& text) {
  ProgramRun run;
  run.outputPath = path;
  run.quietErrors = true;
  std::string unused;
  const bool ran = RunProgram(arguments, run, unused) == 0;
  if (ran) text = ReadFile(path);
  std::remove(path.c_str());
  return ran;
}

TEST(DemangledListing, HasThePlainListingsCallGraph) {
  struct stat st {};
  if (stat(kLibrary, &st) != 0) GTEST_SKIP() << kLibrary << " is missing (package libstdc++6-powerpc-cross)";
  const std::string base = std::string(::testing::TempDir()) + "/demangled-" + std::to_string(getpid());
  std::string plainText, demangledText;
  if (!Output({kObjdump, "-d", kLibrary}, base + ".asm", plainText) ||
      !Output({kObjdump, "-dC", kLibrary}, base + "-C.asm", demangledText)) {
    GTEST_SKIP() << kObjdump << " is missing (binutils-powerpc-linux-gnu)";
  }
  DropLongLinedFunctions(plainText, demangledText);
  const CallGraph plain = ReadCallGraph(plainText);
  const CallGraph demangled = ReadCallGraph(demangledText);
  ASSERT_EQ(demangled.names.size(), plain.names.size());
  ASSERT_EQ(demangled.calls.size(), plain.calls.size());

  // Names as c++filt demangles the plain ones, without the details objdump leaves out
  // (-i: std::string for std::basic_string<char, ...>); names the tables cut are
  // passed over.
  {
    std::ofstream names(base + ".names");
    for (const std::string& name : plain.names) names << name << '\n';
  }
  std::string filtered;
  ASSERT_TRUE(Output({"sh", "-c", "c++filt -i < \"$0\"", base + ".names"}, base + ".filtered", filtered));
  std::remove((base + ".names").c_str());
  std::istringstream lines(filtered);
  std::string line;
  size_t compared = 0;
  for (size_t i = 0; i < plain.names.size() && std::getline(lines, line); ++i) {
    if (plain.names[i].size() >= sizeof(FuncEntry::name) - 1 || line.size() >= sizeof(FuncEntry::name) - 1) continue;
    EXPECT_EQ(demangled.names[i], line) << "function " << i;
    ++compared;
  }
  EXPECT_GT(compared, plain.names.size() * 9 / 10);

  size_t differing = 0, resolved = 0;
  for (size_t i = 0; i < plain.calls.size(); ++i) {
    const auto& p = plain.calls[i];
    if (p[1] >= 0 && p[1] != p[0]) ++resolved;
    const auto& d = demangled.calls[i];
    if (d == p) continue;
    // Demangling can give two functions one name (a constructor's complete and base
    // object forms): a call resolved to either of them then resolves alike.
    if (d[0] == p[0] && d[2] == p[2] && d[1] >= 0 && p[1] >= 0 &&
        demangled.names[static_cast<size_t>(d[1])] == demangled.names[static_cast<size_t>(p[1])]) {
      continue;
    }
    if (++differing <= 5) {
      ADD_FAILURE() << "call entry " << i << " of " << plain.names[static_cast<size_t>(p[0])] << ": to "
                    << demangled.calls[i][1] << " (branch " << demangled.calls[i][2] << "), plain listing to " << p[1]
                    << " (branch " << p[2] << ")";
    }
  }
  EXPECT_EQ(differing, 0u);
  EXPECT_GT(resolved, 10000u) << "calls of the plain listing that reach another function";
}

}  // namespace
