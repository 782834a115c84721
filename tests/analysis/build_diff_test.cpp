// The diff of two builds on figures given directly: which pairs count as changed,
// and how figures that read as negative (a function whose successor in the
// listing lies at a lower address has a negative size) are ordered and written.
#include "analysis/outputs/build_diff.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// What a writer puts on a stream.
template <typename Write>
std::string Written(Write write) {
  char* text = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&text, &size);
  EXPECT_NE(out, nullptr);
  EXPECT_TRUE(write(out));
  std::fclose(out);
  std::string result(text, size);
  std::free(text);
  return result;
}

FunctionFigures Figures(const char* name, int32_t size, int32_t calls, int32_t called) {
  FunctionFigures f;
  f.name = name;
  f.size = size;
  f.stack = 16;
  f.chainStack = 16;
  f.calls = calls;
  f.called = called;
  return f;
}

TEST(BuildDiff, EachFigureAloneMakesAChange) {
  const struct {
    const char* what;
    FunctionFigures after;
    const char* key;  // the JSON pair that differs
  } cases[] = {
      {"size", Figures("f", 40, 1, 1), "size"},
      {"calls", Figures("f", 32, 2, 1), "calls"},
      {"called", Figures("f", 32, 1, 3), "called"},
  };
  const std::vector<FunctionFigures> before = {Figures("f", 32, 1, 1), Figures("same", 8, 0, 1)};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<FunctionFigures> after = {c.after, Figures("same", 8, 0, 1)};
    const BuildDiff diff = DiffBuilds(before, after);
    ASSERT_EQ(diff.rows.size(), 1u);
    EXPECT_EQ(diff.rows[0].kind, '~');
    EXPECT_EQ(diff.rows[0].after, &after[0]);
    EXPECT_EQ(diff.changed, 1u);
    rapidjson::Document doc;
    doc.Parse(Written([&](FILE* out) { return WriteDiffJson(out, diff); }).c_str());
    ASSERT_FALSE(doc.HasParseError());
    const auto& changed = doc["changed"];
    ASSERT_EQ(changed.Size(), 1u);
    EXPECT_NE(changed[0][c.key][0].GetInt64(), changed[0][c.key][1].GetInt64());
  }
  // The same figures make no row.
  EXPECT_TRUE(DiffBuilds(before, before).rows.empty());
}

TEST(BuildDiff, NegativeOldSizesAreOrderedAndWrittenAsSigned) {
  // neg shrinks from -64 to -60 bytes (4 bytes of change), big grows by 30, turned
  // from -8 to +16 by 24: rows by the size of the change, whatever the signs.
  const std::vector<FunctionFigures> before = {Figures("neg", -64, 0, 1), Figures("big", 100, 0, 1),
                                               Figures("turned", -8, 0, 1)};
  const std::vector<FunctionFigures> after = {Figures("neg", -60, 0, 1), Figures("big", 130, 0, 1),
                                              Figures("turned", 16, 0, 1)};
  const BuildDiff diff = DiffBuilds(before, after);
  ASSERT_EQ(diff.rows.size(), 3u);
  EXPECT_EQ(diff.rows[0].after, &after[1]);
  EXPECT_EQ(diff.rows[1].after, &after[2]);
  EXPECT_EQ(diff.rows[2].after, &after[0]);
  EXPECT_EQ(diff.totalSize.before, 28);
  EXPECT_EQ(diff.totalSize.after, 86);

  const std::string text = Written([&](FILE* out) { return WriteDiffText(out, "old", "new", diff); });
  const char* rows[] = {
      "~        100       130       +30         16        16         0         16        16         0"
      "          0         0         0          1         1         0  big\n",
      "~         -8        16       +24",
      "~        -64       -60        +4",
      "total size       28 -> 86 (+58)\n",
  };
  for (const char* row : rows) EXPECT_NE(text.find(row), std::string::npos) << row << "\n--- in ---\n" << text;

  rapidjson::Document doc;
  doc.Parse(Written([&](FILE* out) { return WriteDiffJson(out, diff); }).c_str());
  ASSERT_FALSE(doc.HasParseError());
  const auto& neg = doc["changed"][2];
  EXPECT_STREQ(neg["name"].GetString(), "neg");
  EXPECT_EQ(neg["size"][0].GetInt64(), -64);
  EXPECT_EQ(neg["size"][1].GetInt64(), -60);
  EXPECT_EQ(doc["totals"]["total_size"][0].GetInt64(), 28);
}

}  // namespace
