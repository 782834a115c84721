// The per-line facts of the readers and the call chains built from the tables:
// chain stacks through paths and cycles, and the recursion and indirect marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/call_graph.h"
#include "analysis/funcs.h"
#include "analysis/line_facts.h"
#include "analysis/listing_text.h"
#include "analysis/readers.h"
#include "tests/analysis/analysis_fixture.h"
#include "tests/support/read_file.h"

namespace {

uint8_t FactsOfPPCLine(const char* name, const char* line) {
  const PaddedText text(line);
  TokenSpan tokens[8];
  const int count = SplitListingTokens(text.line(), tokens, 8);
  return LineFactsPPC(name, tokens, count);
}

TEST(LineFacts, PowerPCLines) {
  const struct {
    const char* line;
    uint8_t bits;
  } cases[] = {
      {"  100168:\t4b ff ff d9 \tbl      100140 <fact>\n", kFactSelfCall},
      {"  100168:\t4b ff ff db \tbla     100140 <fact>\n", kFactSelfCall},
      {"  100168:\t4b ff ff d9 \tbl      100140 <fact+0x10>\n", 0},  // into itself, not a call of itself
      {"  100168:\t4b ff ff d9 \tbl      100140 <factorial>\n", 0},
      {"  100168:\t48 00 00 00 \tb       100140 <fact>\n", 0},       // a jump, not a call
      {"  1001d8:\t4e 80 04 21 \tbctrl\n", kFactIndirect},
      {"  1001d8:\t4c 82 04 21 \tbnectrl+\n", kFactIndirect},
      {"  1001d8:\t4d 82 00 21 \tbeqlrl-\n", kFactIndirect},
      {"  1001d8:\t4e 80 00 21 \tblrl\n", kFactIndirect},
      {"  1001d8:\t4e 80 04 20 \tbctr\n", 0},  // a jump through the count register
      {"  1001d8:\t4e 80 00 20 \tblr\n", 0},
      {"00100140 <fact>:\n", 0},
      {"Disassembly of section .text:\n", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(FactsOfPPCLine("fact", c.line), c.bits) << c.line;
}

TEST(LineFacts, M68kLines) {
  const struct {
    const char* line;
    uint8_t bits;
  } cases[] = {
      {"         BSR     _fact                  $00001004", kFactSelfCall},
      {"         bsr.s   _fact                  $00001004", kFactSelfCall},
      {"         JSR.L   _fact                  $00001004", kFactSelfCall},
      {"L3       JSR     _fact                  $00001004", kFactSelfCall},
      {"_fact    BSR.W   _fact                  $00001004", kFactSelfCall},
      {"         BSR     _facts                 $00001004", 0},
      {"         BRA     _fact                  $00001004", 0},
      {"         BSRX    _fact                  $00001004", 0},
      {"         JSR     (A0)                   $00001004", kFactIndirect},
      {"         JSR     _vector(A4)            $00001004", kFactIndirect},
      {"         jmp     4(A0,D0.W)             $00001004", kFactIndirect},
      {"         BSR     (A0)                   $00001004", 0},
      {"         MOVE.L  (A0),D0                $00001004", 0},
      {"         RTS                                     ", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(LineFacts68k("_fact", SplitLine68k(PaddedText(c.line).line())), c.bits) << c.line;
}

std::string Func(const char* address, const char* name, int frame) {
  return std::string("00") + address + " <" + name + ">:\n" + "  " + address + ":\t94 21 ff c0 \tstwu    r1,-" +
         std::to_string(frame) + "(r1)\n";
}
std::string Call(const char* address, const char* target) {
  return std::string("  ") + address + ":\t48 00 00 01 \tbl      100000 <" + target + ">\n";
}
std::string Indirect(const char* address) { return std::string("  ") + address + ":\t4e 80 04 21 \tbctrl\n"; }

// Analyses text with the line facts gathered and gives the chains.
CallChains ChainsOf(const std::string& text, ListingReader reader = ReadFuncsObjdump) {
  StartLineFacts();
  EXPECT_EQ(AnalyseText(text, reader), 1);
  return ComputeCallChains(TakeLineFacts(P.numFuncs));
}

TEST(CallChains, PathsCyclesAndMarks) {
  // main -> a -> b -> leaf, main -> c (indirect), main -> {ping, pong} -> leaf,
  // fact calls itself; a diamond a -> b, a -> leaf.
  const std::string text = Func("100000", "main", 16) + Call("100004", "a") + Call("100008", "c") +
                           Call("10000c", "ping") + Call("100010", "fact") +
                           Func("100100", "a", 32) + Call("100104", "b") + Call("100108", "leaf") +
                           Func("100200", "b", 64) + Call("100204", "leaf") + Call("100208", "leaf") +
                           Func("100300", "leaf", 8) +
                           Func("100400", "c", 4) + Indirect("100404") +
                           Func("100500", "ping", 100) + Call("100504", "pong") +
                           Func("100600", "pong", 200) + Call("100604", "ping") + Call("100608", "leaf") +
                           Func("100700", "fact", 48) + Call("100704", "fact") +
                           "  100710:\t4e 80 00 20 \tblr\n";
  const CallChains chains = ChainsOf(text);
  ASSERT_EQ(P.numFuncs, 8);
  enum { kMain, kA, kB, kLeaf, kC, kPing, kPong, kFact };
  const struct {
    int f;
    uint64_t chain;
    uint8_t flags;
  } expected[] = {
      {kMain, 16 + 100 + 200 + 8, kUnbounded | kReachesIndirect},
      {kA, 32 + 64 + 8, 0},
      {kB, 64 + 8, 0},
      {kLeaf, 8, 0},
      {kC, 4, kIndirect | kReachesIndirect},
      {kPing, 100 + 200 + 8, kRecursive | kUnbounded},
      {kPong, 100 + 200 + 8, kRecursive | kUnbounded},
      {kFact, 48, kRecursive | kUnbounded},
  };
  for (const auto& e : expected) {
    EXPECT_EQ(chains.chainStack[e.f], e.chain) << P.funcs[e.f].name;
    EXPECT_EQ(chains.flags[e.f], e.flags) << P.funcs[e.f].name;
  }
  // main's deepest chain goes through the cycle, counted once, to leaf.
  const std::vector<int32_t> path = ChainPath(chains, kMain);
  ASSERT_EQ(path.size(), 3u);
  EXPECT_EQ(chains.component[kPing], path[1]);
  EXPECT_EQ(chains.component[kPong], path[1]);
  EXPECT_EQ(chains.component[kLeaf], path[2]);

  // Without the facts, only cycles are marked, and no frame is known.
  const CallChains plain = ComputeCallChains({});
  EXPECT_EQ(plain.flags[kFact], 0);
  EXPECT_EQ(plain.flags[kC], 0);
  EXPECT_EQ(plain.flags[kPing], kRecursive | kUnbounded);
  EXPECT_EQ(plain.chainStack, std::vector<uint64_t>(8, 0));
  ResetAnalysis();
}

TEST(CallChains, ThreeCycleEnteredFromOutside) {
  // main -> a -> b -> c -> a, and c -> leaf: the cycle closes two calls below where it
  // was entered, so a, b and c are one component only when b learns from c.
  const std::string text = Func("100000", "main", 16) + Call("100004", "a") +
                           Func("100100", "a", 32) + Call("100104", "b") +
                           Func("100200", "b", 64) + Call("100204", "c") +
                           Func("100300", "c", 128) + Call("100304", "a") + Call("100308", "leaf") +
                           Func("100400", "leaf", 8);
  const CallChains chains = ChainsOf(text);
  ASSERT_EQ(P.numFuncs, 5);
  enum { kMain, kA, kB, kC, kLeaf };
  EXPECT_EQ(chains.component[kA], chains.component[kB]);
  EXPECT_EQ(chains.component[kA], chains.component[kC]);
  EXPECT_NE(chains.component[kA], chains.component[kMain]);
  for (int f : {kA, kB, kC}) {
    EXPECT_EQ(chains.chainStack[f], 32u + 64 + 128 + 8) << P.funcs[f].name;
    EXPECT_EQ(chains.flags[f], kRecursive | kUnbounded) << P.funcs[f].name;
  }
  EXPECT_EQ(chains.chainStack[kMain], 16u + 32 + 64 + 128 + 8);
  EXPECT_EQ(chains.flags[kMain], kUnbounded);
  EXPECT_EQ(ChainPath(chains, kMain).size(), 3u);
  ResetAnalysis();
}

TEST(CallChains, DeepestCalleeTieGoesToTheOneCalledFirst) {
  // p and q have equal chains; main's path goes through whichever main calls first,
  // whatever their order in the table.
  const struct {
    const char* first;
    const char* second;
  } cases[] = {{"p", "q"}, {"q", "p"}};
  for (const auto& c : cases) {
    const std::string text = Func("100000", "main", 16) + Call("100004", c.first) + Call("100008", c.second) +
                             Func("100100", "p", 40) + Func("100200", "q", 40);
    const CallChains chains = ChainsOf(text);
    ASSERT_EQ(P.numFuncs, 3);
    const std::vector<int32_t> path = ChainPath(chains, 0);
    ASSERT_EQ(path.size(), 2u) << c.first;
    const int32_t expected = std::string(c.first) == "p" ? 1 : 2;
    EXPECT_EQ(path[1], chains.component[expected]) << c.first;
    EXPECT_EQ(chains.chainStack[0], 16u + 40);
  }
  ResetAnalysis();
}

TEST(CallChains, FramesSumIn64BitsAndStackRIsCapped) {
  // Three frames of 0x7FFF0000 bytes (lis r0,-32767 and stwux): together more than 32 bits.
  auto huge = [](const char* address, const char* name) {
    return std::string("00") + address + " <" + name + ">:\n  " + address + ":\t3c 00 80 01 \tlis     r0,-32767\n  " +
           address + ":\t7c 21 01 6e \tstwux   r1,r1,r0\n";
  };
  const std::string text = huge("100000", "top") + Call("100008", "mid") + huge("100100", "mid") +
                           Call("100108", "low") + huge("100200", "low");
  const CallChains chains = ChainsOf(text);
  ASSERT_EQ(P.numFuncs, 3);
  EXPECT_EQ(chains.frame[0], 0x7FFF0000u);
  EXPECT_EQ(chains.chainStack[0], 3 * uint64_t{0x7FFF0000});
  SetStackRToChains(chains);
  EXPECT_EQ(P.funcs[0].stackR, INT32_MAX);
  EXPECT_EQ(P.maxStackR, INT32_MAX);
  EXPECT_EQ(ChainStackR(1234), 1234);
  ResetAnalysis();
}

TEST(CallChains, DeepChainNeedsNoRecursion) {
  // 300 000 functions, each calling the next: a deep walk on the machine stack would overflow.
  constexpr int kDepth = 300000;
  std::string text;
  char line[128];
  for (int i = 0; i < kDepth; ++i) {
    std::snprintf(line, sizeof line, "%08x <f%d>:\n  %x:\t94 21 ff f8 \tstwu    r1,-8(r1)\n", 0x100000 + 16 * i, i,
                  0x100000 + 16 * i);
    text += line;
    if (i + 1 < kDepth) text += Call("100004", ("f" + std::to_string(i + 1)).c_str());
  }
  const CallChains chains = ChainsOf(text);
  ASSERT_EQ(P.numFuncs, kDepth);
  EXPECT_EQ(chains.chainStack[0], uint64_t{8} * kDepth);
  EXPECT_EQ(chains.chainStack[kDepth - 1], 8u);
  EXPECT_EQ(ChainPath(chains, 0).size(), static_cast<size_t>(kDepth));
  ResetAnalysis();
}

TEST(CallChains, SameMarksWhenTheListingIsReadInManyRanges) {
  // Small ranges put many lines before a range's first function line, where the
  // function's name is judged only after the reading; each range gathers its own
  // facts, and the merged ones equal those of the listing read whole, the tail
  // calls in the same order.
  for (const char* fixture : {"chains", "frames", "dynamic"}) {
    const std::string text = ReadFile(std::string(TAMBERLISK_TEST_DIR) + "/fixtures/" + fixture + ".asm");
    ASSERT_FALSE(text.empty()) << fixture;
    StartLineFacts();
    ASSERT_EQ(AnalyseText(text, ReadFuncsObjdump), 1) << fixture;
    const ReadingFacts wholeFacts = TakeLineFacts(P.numFuncs);
    for (size_t rangeBytes : {1, 64, 200, 1000}) {
      AnalysisSplit split(4, rangeBytes);
      StartLineFacts();
      ASSERT_EQ(AnalyseText(text, ReadFuncsObjdump), 1) << fixture;
      const ReadingFacts facts = TakeLineFacts(P.numFuncs);
      EXPECT_EQ(facts.bits, wholeFacts.bits) << fixture << ", " << rangeBytes;
      EXPECT_EQ(facts.frame, wholeFacts.frame) << fixture << ", " << rangeBytes;
      EXPECT_EQ(facts.selfCalls, wholeFacts.selfCalls) << fixture << ", " << rangeBytes;
      ASSERT_EQ(facts.tailCalls.size(), wholeFacts.tailCalls.size()) << fixture << ", " << rangeBytes;
      for (size_t i = 0; i < facts.tailCalls.size(); ++i) {
        EXPECT_EQ(facts.tailCalls[i].num, wholeFacts.tailCalls[i].num) << fixture << ", " << rangeBytes;
        EXPECT_EQ(facts.tailCalls[i].offset, wholeFacts.tailCalls[i].offset) << fixture << ", " << rangeBytes;
      }
    }
  }
  const std::string text = ReadFile(std::string(TAMBERLISK_TEST_DIR) + "/fixtures/chains.asm");
  const CallChains whole = ChainsOf(text);
  for (size_t rangeBytes : {64, 200, 1000}) {
    AnalysisSplit split(4, rangeBytes);
    const CallChains ranged = ChainsOf(text);
    EXPECT_EQ(ranged.flags, whole.flags) << rangeBytes;
    EXPECT_EQ(ranged.chainStack, whole.chainStack) << rangeBytes;
  }
  const uint8_t selfCalling = whole.flags[2];  // factorial
  EXPECT_EQ(selfCalling, kRecursive | kUnbounded);
  ResetAnalysis();
}

TEST(CallChains, M68kSelfCallsAndIndirectJumps) {
  const std::string text =
      "_count   MOVE.L  D0,-$8(A5)             $00002020\n"
      "         BSR.S   _count                 $00002024\n"
      "_jump    MOVE.L  D0,-$4(A5)             $00002030\n"
      "         JMP     4(A0,D0.W)             $00002034\n"
      "         RTS                            $00002038\n";
  const CallChains chains = ChainsOf(text, ReadFuncsAdis);
  ASSERT_EQ(P.numFuncs, 2);
  EXPECT_EQ(chains.flags[0], kRecursive | kUnbounded);
  EXPECT_EQ(chains.flags[1], kIndirect | kReachesIndirect);
  ResetAnalysis();
}

}  // namespace
