// Calls to a name that several functions bear resolve by the target address their
// line gives: in PowerPC listings the address objdump writes before the symbol, in
// 68k listings a "$HEX" word after the operand.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "analysis/call_graph.h"
#include "analysis/funcs.h"
#include "analysis/line_facts.h"
#include "analysis/readers.h"
#include "tests/analysis/analysis_fixture.h"

namespace {

std::string Func(unsigned address, const char* name) {
  char text[300];
  std::snprintf(text, sizeof text, "%08x <%s>:\n  %x:\t94 21 ff f0 \tstwu    r1,-16(r1)\n", address, name, address);
  return text;
}
std::string Bl(unsigned line, unsigned target, const char* symbol) {
  char text[300];
  std::snprintf(text, sizeof text, "  %x:\t48 00 00 01 \tbl      %x <%s>\n", line, target, symbol);
  return text;
}

CallChains ChainsOf(const std::string& text, ListingReader reader) {
  StartLineFacts();
  EXPECT_EQ(AnalyseText(text, reader), 1);
  return ComputeCallChains(TakeLineFacts(P.numFuncs));
}

// Per caller, its merged calls as (target, count) in table order.
std::vector<std::vector<std::pair<int, int>>> MergedCalls() {
  std::vector<std::vector<std::pair<int, int>>> calls(static_cast<size_t>(P.numFuncs));
  for (int32_t i = 0; i < P.numCalls; ++i) {
    const CallEntry& c = P.calls[i];
    if (!c.isBranch && c.nbCalls > 0) calls[static_cast<size_t>(c.caller->num)].push_back({c.target->num, c.nbCalls});
  }
  return calls;
}

using Calls = std::vector<std::pair<int, int>>;

TEST(RepeatedNames, PowerPCCallsGoToTheFunctionHoldingTheAddress) {
  // Two static functions "fixed": the first calls itself, the second calls the first.
  const std::string text = Func(0x100000, "main") + Bl(0x100004, 0x100200, "fixed") +
                           Bl(0x100008, 0x100100, "fixed") +
                           Bl(0x10000c, 0x100300, "fixed") +  // held by no "fixed": the first other one
                           Func(0x100100, "fixed") + Bl(0x100104, 0x100100, "fixed") +
                           Bl(0x100108, 0x100150, "fixed+0x50") +  // a jump inside it
                           Func(0x100200, "fixed") + Bl(0x100204, 0x100100, "fixed") +
                           Func(0x100300, "leaf") + "  100304:\t4e 80 00 20 \tblr\n";
  enum { kMain, kFirst, kSecond, kLeaf };
  for (size_t rangeBytes : {0, 64}) {
    AnalysisSplit split(4, rangeBytes);
    const CallChains chains = ChainsOf(text, ReadFuncsObjdump);
    ASSERT_EQ(P.numFuncs, 4);
    EXPECT_EQ(MergedCalls(), (std::vector<Calls>{{{kSecond, 1}, {kFirst, 2}}, {}, {{kFirst, 1}}, {}}));
    EXPECT_EQ(P.funcs[kFirst].branchCount, 2);
    EXPECT_EQ(P.funcs[kFirst].calledCount, 3);
    EXPECT_EQ(P.funcs[kSecond].calledCount, 1);
    EXPECT_EQ(chains.flags[kFirst], kRecursive | kUnbounded) << rangeBytes;
    EXPECT_EQ(chains.flags[kSecond], kUnbounded) << rangeBytes;  // reaches the first; no cycle
    EXPECT_EQ(chains.flags[kLeaf], 0);
  }
  ResetAnalysis();
}

TEST(RepeatedNames, ManyFunctionsOfOneNameInEitherAddressOrder) {
  // Enough functions of one name for the sorted search, each called once by an
  // address inside it. A range runs to the next function of the table, so in a
  // listing in falling address order only the last one's range (closed by the
  // listing's end) holds its call: every other call goes to the first of the name.
  for (bool descending : {false, true}) {
    constexpr int kCount = 40;
    std::string text = Func(0x100000, "main");
    for (int i = 0; i < kCount; ++i) text += Bl(0x100004 + 4 * i, 0x200000 + 0x100 * i + 8, "s+0x8");
    for (int k = 0; k < kCount; ++k) {
      const unsigned i = descending ? kCount - 1 - k : k;
      text += Func(0x200000 + 0x100 * i, "s");
      char pad[64];
      std::snprintf(pad, sizeof pad, "  %x:\t60 00 00 00 \tnop\n", 0x200000 + 0x100 * i + 0xfc);
      text += pad;
    }
    ASSERT_EQ(AnalyseText(text, ReadFuncsObjdump), 1);
    for (int k = 0; k < kCount; ++k) {
      const int expected = !descending ? 1 : k == 0 ? kCount - 1 : k == kCount - 1 ? 1 : 0;
      EXPECT_EQ(P.funcs[1 + k].calledCount, expected) << descending << " " << k;
    }
  }
  ResetAnalysis();
}

TEST(RepeatedNames, M68kCallsGiveTheirTargetAfterTheOperand) {
  const std::string text =
      "_main    LINK    A5,#-$10                        $00001000\n"
      "         JSR     _fix $00001100                  $00001004\n"
      "         JSR     _fix                            $00001008\n"
      "_fix     MOVE.L  D0,-$8(A5)                      $00001040\n"
      "         BSR     _fix $00001100                  $00001044\n"
      "_fix     MOVE.L  D0,-$8(A5)                      $00001100\n"
      "         BSR     _fix $00001100                  $00001104\n"
      "         RTS                                     $00001108\n";
  enum { kMain, kFirst, kSecond };
  const CallChains chains = ChainsOf(text, ReadFuncsAdis);
  ASSERT_EQ(P.numFuncs, 3);
  EXPECT_EQ(MergedCalls(), (std::vector<Calls>{{{kSecond, 1}, {kFirst, 1}}, {{kSecond, 1}}, {}}));
  EXPECT_EQ(P.funcs[kSecond].branchCount, 1);
  EXPECT_EQ(chains.flags[kFirst], kUnbounded);
  EXPECT_EQ(chains.flags[kSecond], kRecursive | kUnbounded);
  ResetAnalysis();
}

}  // namespace
