// The tables, the number readers and the display-width helper.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "analysis/funcs.h"
#include "analysis/listing_text.h"
#include "analysis/report.h"
#include "tests/analysis/analysis_fixture.h"

namespace {

// Checks the number readers on literal texts, then takes the tables in the global P through their
// cycle. Counts go in first, AllocFuncs turns them into capacities and sets them back to zero,
// AddFunc and AddCall fill entries in order, EndFuncs writes the marker behind the last function
// and FreeFuncs releases the tables. P is shared by the tests, so those that use it start from
// ResetAnalysis. ResizeName works on a plain buffer and needs none of this.
TEST(Hex2Dec, ReadsHexadecimalAndPassesOverEverythingElse) {
  // Signs, "$" and letters that are not hex digits are skipped, not treated as an end: "-64" gives
  // 0x64 = 100, and the "0" before the "x" in "0x10" adds nothing, giving 16.
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"100234 ", 1049140}, {"-$1A", 26},      {"-64", 100},       {"0x10", 16},
      {"", 0},              {"$", 0},          {"100fb4:", 0x100fb4}, {"$00001000", 4096},
      {"ffffffff", -1},     {"123456789", 0x23456789},  // wraps at 32 bits
      {"$-1", 1},           {"--1", 1},        {"zZ#(r1)", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(hex2dec(c.text), c.value) << '"' << c.text << '"';
}

TEST(Displacement, ReadsDecimalUnlessMarkedHexadecimal) {
  // The sign is dropped here too, but digits count as decimal without a leading "$" or "0x": "-64"
  // gives 64, "-$8" gives 8. 4294967297 is 2^32 + 1, which leaves 1.
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"-64", 64}, {"68", 68}, {"-$8", 8}, {"$20", 32}, {"-16", 16}, {"0x10", 16}, {"-0x1f", 31},
      {"", 0},     {"-", 0},   {"$", 0},   {"#-$10", 10},  // the mark counts only in front
      {"4294967297", 1},  // wraps at 32 bits
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetDisplacement(c.text, std::strlen(c.text)), c.value) << '"' << c.text << '"';
  }
}

TEST(Tables, AllocAddAndEndFollowTheReaderContract) {
  ResetAnalysis();
  std::string printed = CaptureStdout([] {
    P.numFuncs = 10;
    P.numCalls = 2;
    ASSERT_EQ(AllocFuncs(), 1);
    // Ten functions plus one entry for the end marker; calls have no marker, so their capacity
    // stays 2.
    EXPECT_EQ(P.capFuncs, 11);
    EXPECT_EQ(P.capCalls, 2);
    EXPECT_EQ(P.numFuncs, 0);
    EXPECT_EQ(P.numCalls, 0);
    FuncEntry* first = AddFunc("00100200", "main");
    for (int i = 1; i < 9; ++i) AddFunc("0", "f");
    // The tenth name is longer than an entry holds: 300 characters are cut to 255.
    FuncEntry* tenth = AddFunc("00100280", std::string(300, 'n').c_str());
    CallEntry* call = AddCall("100234 ", "setup", first);
    EXPECT_EQ(first->num, 0);
    EXPECT_EQ(first->offset, 0x100200);
    EXPECT_STREQ(first->name, "main");
    EXPECT_EQ(tenth->num, 9);
    EXPECT_EQ(std::strlen(tenth->name), 255u);
    EXPECT_EQ(call->offset, 1049140);
    EXPECT_STREQ(call->offsetText, "100234 ");
    EXPECT_EQ(call->caller, first);
    EXPECT_EQ(call->nbCalls, 0);
    AddCall("0123456789abcdef0123456789", "x", first);
    // The offset text keeps 19 of the 26 characters.
    EXPECT_STREQ(P.calls[1].offsetText, "0123456789abcdef012");
    EndFuncs("100fb4:");
    // The marker lies 4 bytes past the last address read: 0x100fb4 + 4 = 0x100fb8. It sits at
    // index 10 and is not counted in numFuncs.
    EXPECT_EQ(P.funcs[10].offset, 0x100fb8);
    EXPECT_STREQ(P.funcs[10].name, "code end");
    EXPECT_EQ(P.numFuncs, 10);
  });
  EXPECT_EQ(printed, "Found: 10 Functions, 2 Calls\nReaded: 10 Functions, 2 Calls\n");
  FreeFuncs();
  EXPECT_EQ(P.funcs, nullptr);
  EXPECT_EQ(P.calls, nullptr);
  FreeFuncs();  // nothing left to release
}

TEST(Tables, EmptyListingGivesOnlyTheEndMarker) {
  ResetAnalysis();
  CaptureStdout([] {
    ASSERT_EQ(AllocFuncs(), 1);
    EndFuncs("");
  });
  EXPECT_EQ(P.capFuncs, 1);
  EXPECT_EQ(P.numFuncs, 0);
  // An empty text reads as 0, and the marker's 4 bytes are still added.
  EXPECT_EQ(P.funcs[0].offset, 4);
  ResetAnalysis();
}

// Counts beyond what the 32-bit tables hold are refused before anything is
// allocated, with a message on standard error; the largest that fit are taken.
TEST(Tables, CountsBeyondThirtyTwoBitsAreRefused) {
  const struct {
    int64_t functions;
    int64_t calls;
    int32_t fits;
  } cases[] = {
      {INT32_MAX - 1, INT32_MAX, 1},
      {INT32_MAX, 0, 0},  // the end marker would need entry 2^31 - 1
      {0, int64_t{INT32_MAX} + 1, 0},
      {int64_t{1} << 40, 5, 0},
  };
  for (const auto& c : cases) {
    // Accepted counts stay in P, so each case needs a fresh start.
    ResetAnalysis();
    testing::internal::CaptureStderr();
    EXPECT_EQ(SetListingCounts(c.functions, c.calls), c.fits) << c.functions << " " << c.calls;
    std::string message = testing::internal::GetCapturedStderr();
    if (c.fits) {
      EXPECT_EQ(P.numFuncs, c.functions);
      EXPECT_EQ(P.numCalls, c.calls);
      EXPECT_EQ(message, "");
    } else {
      EXPECT_NE(message.find("too large to analyse: " + std::to_string(c.functions) + " function lines"),
                std::string::npos)
          << message;
      EXPECT_EQ(P.funcs, nullptr);
    }
  }
  ResetAnalysis();
}

TEST(ResizeName, PadsOrCutsToTheWidth) {
  // ResizeName is given no buffer size, so the caller must leave room for the width and the
  // terminator.
  char text[64];
  std::strcpy(text, "printf_");
  ResizeName(text, 20);
  EXPECT_EQ(std::string(text), "printf_" + std::string(13, ' '));
  std::strcpy(text, "abcdefghijklmnopqrstuvwxy");
  ResizeName(text, 20);
  EXPECT_STREQ(text, "abcdefghijklmnopqrst");
  std::strcpy(text, "abc");
  ResizeName(text, 0);
  EXPECT_STREQ(text, "");
  std::strcpy(text, "abc");
  // A negative width leaves the text alone, while zero empties it.
  ResizeName(text, -1);
  EXPECT_STREQ(text, "abc");
}

}  // namespace
