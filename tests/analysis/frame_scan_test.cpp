// The frame scan of single functions (frame, dynamic, jumps through a pointer, tail
// calls) and the chain over frames that tail calls shorten.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "analysis/call_graph.h"
#include "analysis/frame_scan.h"
#include "analysis/funcs.h"
#include "analysis/line_facts.h"
#include "analysis/listing_text.h"
#include "analysis/readers.h"
#include "tests/analysis/analysis_fixture.h"

namespace {

struct Scanned {
  FrameScanPPC scan;
  std::vector<TailCallLine> tails;
};

// Scans the instruction lines of one function, written "mnemonic operand [<symbol>]"
// one per line; each gets the address 0x100 + 4 * its index.
Scanned ScanBody(const std::string& body) {
  Scanned out;
  StartFrameScanPPC(out.scan, 7);
  std::istringstream lines(body);
  std::string instruction;
  for (int i = 0; std::getline(lines, instruction); ++i) {
    char line[200];
    std::snprintf(line, sizeof line, "  %x:\t60 00 00 00 \t%s\n", 0x100 + 4 * i, instruction.c_str());
    const PaddedText text(line);
    TokenSpan tokens[8];
    const int count = SplitListingTokens(text.line(), tokens, 8);
    ScanFrameLinePPC(out.scan, tokens, count, out.tails);
  }
  return out;
}

TEST(FrameScan, PowerPCFrames) {
  const struct {
    const char* what;
    const char* body;
    uint32_t frame;
    bool dynamic;
  } cases[] = {
      {"stwu", "stwu    r1,-48(r1)\nstw     r0,52(r1)\naddi    r1,r1,48\nblr", 48, false},
      {"no frame", "li      r3,0\nstw     r0,8(r1)\nblr", 0, false},
      {"lis and ori", "mr      r12,r1\nlis     r0,-2\nori     r0,r0,31040\nstwux   r1,r1,r0\nmr      r1,r12", 100032,
       false},
      {"li", "li      r0,-4096\nstwux   r1,r1,r0", 4096, false},
      {"lis and addi", "lis     r11,-1\naddi    r11,r11,-16\nstwux   r1,r1,r11", 65552, false},
      {"a size computed at run time", "neg     r9,r3\nstwux   r1,r1,r9", 0, true},
      {"a constant overwritten", "li      r9,-64\nneg     r9,r3\nstwux   r1,r1,r9", 0, true},
      {"alloca after the frame", "stwu    r1,-48(r1)\nlwz     r10,0(r1)\nneg     r9,r9\nstwux   r10,r1,r9", 48,
       true},
      {"a second stwu", "stwu    r1,-32(r1)\nstwu    r9,-16(r1)", 32, true},
      {"r1 lowered again", "stwu    r1,-32(r1)\naddi    r1,r1,-16", 32, true},
      {"released by the back chain", "stwu    r1,-32(r1)\nlwz     r1,0(r1)\nblr", 32, false},
      {"released from a frame pointer", "stwu    r1,-32(r1)\naddi    r11,r31,32\nmr      r1,r11\nblr", 32,
       false},
  };
  for (const auto& c : cases) {
    const Scanned s = ScanBody(c.body);
    EXPECT_EQ(s.scan.frame, c.frame) << c.what;
    EXPECT_EQ(s.scan.dynamic, c.dynamic) << c.what;
  }
}

TEST(FrameScan, JumpsThroughTheCountRegister) {
  const struct {
    const char* what;
    const char* body;
    bool indirect;
  } cases[] = {
      {"a pointer argument", "mtctr   r3\naddi    r3,r4,1\nbctr", true},
      {"a pointer loaded", "lwz     r9,8(r31)\nmtctr   r9\nbctr", true},
      {"a relative jump table", "lwzx    r10,r9,r10\nadd     r10,r10,r9\nmtctr   r10\nbctr", false},
      {"a table target copied", "add     r10,r10,r9\nmr      r11,r10\nmtctr   r11\nbctr", false},
      {"a sum overwritten", "add     r10,r10,r9\nlwz     r10,0(r3)\nmtctr   r10\nbctr", true},
      {"a call through the register", "mtctr   r3\nbctrl", false},  // bctrl is the call's own fact
  };
  for (const auto& c : cases) EXPECT_EQ(ScanBody(c.body).scan.indirect, c.indirect) << c.what;
}

TEST(FrameScan, TailCalls) {
  const struct {
    const char* what;
    const char* body;
    std::vector<int32_t> tails;  // addresses of the tail calls
  } cases[] = {
      {"no frame", "li      r3,1\nb       200 <g>", {0x104}},
      {"after the release", "stwu    r1,-32(r1)\nbl      300 <h>\naddi    r1,r1,32\nb       200 <g>", {0x10c}},
      {"with the frame held", "stwu    r1,-32(r1)\nb       200 <g>", {}},
      {"into a function's body", "b       208 <g+0x8>", {}},
      {"conditional", "beq     200 <g>", {}},
      // After a return, the next block runs with the frame (reached by a jump from the body).
      {"a block after the return",
       "stwu    r1,-32(r1)\naddi    r1,r1,32\nblr\nb       200 <g>",
       {}},
      // A branch from before the frame leads there: that block holds none.
      {"an early exit after the return", "blt     114 <f+0x14>\nstwu    r1,-32(r1)\naddi    r1,r1,32\nblr\nnop\nb       200 <g>",
       {0x114}},
      {"a block branched to with the frame",
       "stwu    r1,-32(r1)\nbne     110 <f+0x10>\naddi    r1,r1,32\nblr\nb       200 <g>",
       {}},
      {"a release on each path",
       "stwu    r1,-32(r1)\naddi    r1,r1,32\nb       200 <g>\naddi    r1,r1,32\nb       300 <h>",
       {0x108, 0x110}},
  };
  for (const auto& c : cases) {
    const Scanned s = ScanBody(c.body);
    std::vector<int32_t> found;
    for (const TailCallLine& t : s.tails) {
      EXPECT_EQ(t.num, 7);
      found.push_back(t.offset);
    }
    EXPECT_EQ(found, c.tails) << c.what;
  }
}

TEST(FrameScan, M68kLinkFrames) {
  const char* lines[] = {
      "_f       LINK    A5,#-$20               $00002000\n",
      "         MOVE.L  D0,-$40(A5)            $00002004\n",
      "         UNLK    A5                     $00002008\n",
      "         BRA     _g                     $0000200C\n",
      "         link.w  a5,#-$8                $00002010\n",
      "         JMP     _h                     $00002014\n",
  };
  FrameScan68k scan;
  std::vector<TailCallLine> tails;
  for (const char* line : lines) ScanFrameLine68k(scan, 3, SplitLine68k(PaddedText(line).line()), tails);
  EXPECT_EQ(scan.frame, 32u);  // the first LINK; the displacements through A5 are the stack figure's
  ASSERT_EQ(tails.size(), 1u);  // the JMP is taken with a frame: a call
  EXPECT_EQ(tails[0].num, 3);
  EXPECT_EQ(tails[0].offset, 0x200C);
}

std::string Func(const char* address, const char* name, int frame) {
  std::string text = std::string("00") + address + " <" + name + ">:\n";
  if (frame > 0) text += std::string("  ") + address + ":\t94 21 ff c0 \tstwu    r1,-" + std::to_string(frame) + "(r1)\n";
  return text;
}
std::string Line(const char* address, const char* instruction) {
  return std::string("  ") + address + ":\t48 00 00 01 \t" + instruction + "\n";
}

TEST(CallChains, TailCallsCountTheCalleeAlone) {
  // top calls mid; mid releases its frame and jumps to deep; deep calls leaf;
  // both jumps to leaf and calls of it: the call counts.
  const std::string text = Func("100000", "top", 16) + Line("100004", "bl      100100 <mid>") +
                           Func("100100", "mid", 64) + Line("100104", "bl      100300 <leaf>") +
                           Line("100108", "addi    r1,r1,64") + Line("10010c", "b       100200 <deep>") +
                           Func("100200", "deep", 32) + Line("100204", "bl      100300 <leaf>") +
                           Line("100208", "addi    r1,r1,32") + Line("10020c", "b       100300 <leaf>") +
                           Func("100300", "leaf", 8) + Line("100304", "blr") +
                           Func("100400", "lone", 0) + Line("100404", "b       100300 <leaf>") +
                           Func("100500", "big", 500) + Line("100504", "addi    r1,r1,500") +
                           Line("100508", "b       100300 <leaf>");
  StartLineFacts();
  ASSERT_EQ(AnalyseText(text, ReadFuncsObjdump), 1);
  const CallChains chains = ComputeCallChains(TakeLineFacts(P.numFuncs));
  ASSERT_EQ(P.numFuncs, 6);
  enum { kTop, kMid, kDeep, kLeaf, kLone, kBig };
  EXPECT_EQ(chains.chainStack[kLeaf], 8u);
  EXPECT_EQ(chains.chainStack[kDeep], 32u + 8);               // its call of leaf
  EXPECT_EQ(chains.chainStack[kMid], 64u + 8);                // its own call beats deep's 40
  EXPECT_EQ(chains.chainStack[kTop], 16u + 64 + 8);
  EXPECT_EQ(chains.chainStack[kLone], 8u);
  EXPECT_EQ(chains.chainStack[kBig], 500u);                   // its frame alone is deeper
  EXPECT_EQ(ChainPath(chains, kBig).size(), 1u);
  ResetAnalysis();
}

}  // namespace
