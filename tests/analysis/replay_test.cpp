// Replays every stored listing (the golden and fixture listings, which are also the
// fuzzers' starting corpus, and the sample's) through the whole run from a file:
// ReadASM opens it, both reading passes, the tables, the analysis and the report.
// The console text must equal the literal analysis's, the tables must be whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/analysis_run.h"
#include "analysis/funcs.h"
#include "analysis/readers.h"
#include "tests/analysis/analysis_fixture.h"
#include "tests/analysis/literal_analysis.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> StoredListings() {
  std::vector<fs::path> found;
  const fs::path tests = TAMBERLISK_TEST_DIR;
  for (const fs::path& folder : {tests / "golden", tests / "fixtures", tests / "../../samples"}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      const std::string extension = entry.path().extension().string();
      if (extension == ".asm" || extension == ".68k") found.push_back(fs::canonical(entry.path()));
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

TEST(Replay, EveryStoredListingRunsWholeFromItsFile) {
  const std::vector<fs::path> listings = StoredListings();
  ASSERT_FALSE(listings.empty());
  for (const fs::path& path : listings) {
    SCOPED_TRACE(path.string());
    const bool is68k = path.extension() == ".68k";
    ResetAnalysis();
    int32_t result = 0;
    AnalysisSteps steps;
    steps.reader = is68k ? ReadFuncsAdis : ReadFuncsObjdump;
    const std::string printed = CaptureStdout([&] { result = AnalyseListing(path.c_str(), steps).read; });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(P.numFuncs + 1, P.capFuncs);
    EXPECT_EQ(P.numCalls, P.capCalls);
    FILE* again = std::fopen(path.c_str(), "r");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(printed, "<Tamberlisk: " + path.string() + " >\n" + LiteralAnalysis(again, is68k));
    std::fclose(again);
  }
  ResetAnalysis();
}

}  // namespace
