// The indexed analysis against the literal one on random listings: the whole
// console text must be the same.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "analysis/readers.h"
#include "tests/analysis/capture_stdout.h"
#include "tests/analysis/literal_analysis.h"
#include "tests/analysis/random_listing.h"

namespace {

void ExpectSameAsLiteral(const std::string& text, bool use68k, unsigned seed) {
  FILE* file = OpenText(text);
  ASSERT_NE(file, nullptr);
  std::string expected = LiteralAnalysis(file, use68k);
  std::fclose(file);
  std::string got;
  ASSERT_EQ(AnalyseText(text, use68k ? ReadFuncsAdis : ReadFuncsObjdump, &got), 1);
  ResetAnalysis();
  if (got != expected) {
    size_t at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
    size_t from = at > 200 ? at - 200 : 0;
    FAIL() << "seed " << seed << ": output differs at byte " << at << "\n--- indexed ---\n"
           << got.substr(from, 400) << "\n--- literal ---\n"
           << expected.substr(from, 400);
  }
}

TEST(Differential, ObjdumpListingsMatchTheLiteralAnalysis) {
  for (unsigned seed = 1; seed <= 400; ++seed) {
    std::mt19937 random(seed);
    ExpectSameAsLiteral(RandomObjdumpListing(random, 1 + static_cast<int>(random() % 400)), false, seed);
  }
}

TEST(Differential, Listings68kMatchTheLiteralAnalysis) {
  for (unsigned seed = 1; seed <= 400; ++seed) {
    std::mt19937 random(seed);
    ExpectSameAsLiteral(Random68kListing(random, 1 + static_cast<int>(random() % 400)), true, seed);
  }
}

// Listings of several megabytes cross the reader's block boundaries many times.
TEST(Differential, LargeListingsMatchTheLiteralAnalysis) {
  for (unsigned seed = 1000; seed < 1003; ++seed) {
    std::mt19937 random(seed);
    ExpectSameAsLiteral(RandomObjdumpListing(random, 60000), false, seed);
    ExpectSameAsLiteral(Random68kListing(random, 40000), true, seed);
  }
}

}  // namespace
