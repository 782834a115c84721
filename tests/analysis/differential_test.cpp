// The indexed, parallel analysis against the literal one on random listings: the
// whole console text must be the same, however the listing is cut into ranges and
// on however many threads they run.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "analysis/analysis_run.h"
#include "analysis/readers.h"
#include "tests/analysis/analysis_fixture.h"
#include "tests/analysis/literal_analysis.h"
#include "tests/analysis/random_listing.h"

namespace {

std::string Literal(const std::string& text, bool use68k) {
  FILE* file = OpenText(text);
  if (file == nullptr) return "no temporary file";
  std::string expected = LiteralAnalysis(file, use68k);
  std::fclose(file);
  return expected;
}

void ExpectSame(const std::string& got, const std::string& expected, const std::string& what) {
  if (got == expected) return;
  size_t at = 0;
  while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
  size_t from = at > 200 ? at - 200 : 0;
  ADD_FAILURE() << what << ": output differs at byte " << at << "\n--- ours ---\n"
                << got.substr(from, 400) << "\n--- literal ---\n"
                << expected.substr(from, 400);
}

// The analysis of text on `threads` threads with ranges of `rangeBytes` bytes
// (0: the analysis's own choice).
std::string Analyse(const std::string& text, bool use68k, int threads, size_t rangeBytes) {
  AnalysisSplit split(threads, rangeBytes);
  std::string got;
  EXPECT_EQ(AnalyseText(text, use68k ? ReadFuncsAdis : ReadFuncsObjdump, &got), 1);
  ResetAnalysis();
  return got;
}

// The analysis of text read from a stream in memory, which is no regular file:
// the listing is then read in growing slices, not by its size.
std::string AnalyseStream(const std::string& text) {
  ResetAnalysis();
  std::string copy = text;
  FILE* file = fmemopen(copy.data(), copy.size(), "r");
  if (file == nullptr) return "no stream";
  int32_t result = 0;
  std::string got = CaptureStdout([&] { result = ReadFuncsWith(file, ReadFuncsObjdump); });
  std::fclose(file);
  EXPECT_EQ(result, 1);
  ResetAnalysis();
  return got;
}

// Cuts at every piece boundary (ranges of one byte move back to the boundary
// before them), at random places, and the analysis's own choice, on one thread
// and on several.
TEST(Differential, ObjdumpListingsMatchTheLiteralAnalysisHoweverTheyAreCut) {
  for (unsigned seed = 1; seed <= 400; ++seed) {
    std::mt19937 random(seed);
    const std::string text = RandomObjdumpListing(random, 1 + static_cast<int>(random() % 400));
    const std::string expected = Literal(text, false);
    const std::string what = "seed " + std::to_string(seed);
    ExpectSame(Analyse(text, false, 4, 0), expected, what + ", default");
    ExpectSame(Analyse(text, false, 1, 1), expected, what + ", a cut at every piece, one thread");
    ExpectSame(Analyse(text, false, 4, 1 + random() % 700), expected, what + ", random cuts, four threads");
    if (HasFailure()) return;
  }
}

TEST(Differential, Listings68kMatchTheLiteralAnalysis) {
  for (unsigned seed = 1; seed <= 400; ++seed) {
    std::mt19937 random(seed);
    const std::string text = Random68kListing(random, 1 + static_cast<int>(random() % 400));
    ExpectSame(Analyse(text, true, 4, 0), Literal(text, true), "seed " + std::to_string(seed));
    if (HasFailure()) return;
  }
}

// Listings of several megabytes: above the size from which the analysis runs on
// several threads by itself, so its own cuts and the single-threaded path are
// compared with the literal analysis too.
TEST(Differential, LargeListingsMatchTheLiteralAnalysisOnOneThreadAndOnMany) {
  for (unsigned seed = 1000; seed < 1003; ++seed) {
    std::mt19937 random(seed);
    const std::string what = "seed " + std::to_string(seed);
    const std::string text = RandomObjdumpListing(random, 60000);
    const std::string expected = Literal(text, false);
    ExpectSame(Analyse(text, false, 1, 0), expected, what + ", one thread");
    ExpectSame(Analyse(text, false, 8, 0), expected, what + ", eight threads");
    ExpectSame(Analyse(text, false, 16, 4096 + random() % 4096), expected, what + ", small ranges");
    ExpectSame(AnalyseStream(text), expected, what + ", from a stream");
    const std::string text68k = Random68kListing(random, 40000);
    ExpectSame(Analyse(text68k, true, 8, 0), Literal(text68k, true), what + ", 68k");
  }
}

}  // namespace
