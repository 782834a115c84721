// The analysis run: sizes, statistics, call resolution, merging, the report's
// display texts and the opening of the listing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "analysis/analysis_run.h"
#include "analysis/call_graph.h"
#include "analysis/funcs.h"
#include "analysis/readers.h"
#include "platform/volume.h"
#include "tests/analysis/analysis_fixture.h"

namespace {

std::string Func(const char* address, const char* name) {
  return std::string("00") + address + " <" + name + ">:\n";
}
std::string Call(const char* address, const char* target) {
  return std::string("  ") + address + ":\t48 00 00 01 \tbl      100000 <" + target + ">\n";
}
std::string Op(const char* address, const char* operand) {
  return std::string("  ") + address + ":\t94 21 ff c0 \tstw     " + operand + "\n";
}

// Cheap invariants of every finished analysis.
void ExpectInvariants() {
  long called = 0, calls = 0;
  for (int32_t i = 0; i < P.numFuncs; ++i) {
    called += P.funcs[i].calledCount;
    calls += P.funcs[i].callCount;
    long merged = 0;
    for (int32_t k = 0; k < P.numCalls; ++k) {
      if (P.calls[k].caller == &P.funcs[i] && !P.calls[k].isBranch) merged += P.calls[k].nbCalls;
    }
    EXPECT_EQ(merged, P.funcs[i].callCount) << P.funcs[i].name;
  }
  EXPECT_EQ(called, calls);
}

TEST(AnalysisRun, SizesResolutionAndMerging) {
  std::string text = Func("100200", "first") + Call("100204", "leaf") + Call("100208", "other") +
                     Call("10020c", "leaf") + Call("100210", "leaf") + Call("100214", "first+0x8") +
                     Call("100218", "puts@plt") + Op("10021c", "r0,20(r1)") +
                     Func("100280", "leaf") + Op("100284", "r1,-48(r1)") +
                     Func("100290", "other") + Call("100294", "other") + Call("100298", "leaf") +
                     Func("1002a0", "other") + Call("1002a4", "other") +
                     "  1002fc:\t4e 80 00 20 \tblr\n";
  std::string out;
  ASSERT_EQ(AnalyseText(text, ReadFuncsObjdump, &out), 1);
  ASSERT_EQ(P.numFuncs, 4);
  ASSERT_EQ(P.numCalls, 9);
  const FuncEntry* f = P.funcs;
  EXPECT_EQ(f[0].size, 128);
  EXPECT_EQ(f[1].size, 16);
  EXPECT_EQ(f[3].size, 0x1002fc + 4 - 0x1002a0);
  // first: leaf three times around one call of other, an internal jump, an import
  EXPECT_EQ(f[0].callCount, 4);
  EXPECT_EQ(f[0].branchCount, 2);
  EXPECT_EQ(f[1].calledCount, 4);
  EXPECT_EQ(P.calls[0].nbCalls, 3);
  EXPECT_EQ(P.calls[2].nbCalls, 0);
  EXPECT_EQ(P.calls[3].nbCalls, 0);
  EXPECT_EQ(P.calls[1].nbCalls, 1);
  EXPECT_EQ(P.calls[4].target, &f[0]);  // its own name: a branch
  EXPECT_EQ(P.calls[4].isBranch, 1);
  EXPECT_EQ(P.calls[4].nbCalls, 1);
  // two functions named other: each resolves its own name to the other one, and
  // a call from elsewhere to the first of them
  EXPECT_EQ(P.calls[6].target, &f[3]);
  EXPECT_EQ(P.calls[8].target, &f[2]);
  EXPECT_EQ(P.calls[1].target, &f[2]);
  EXPECT_EQ(f[0].stack, 20);
  EXPECT_EQ(f[1].stack, 48);
  EXPECT_EQ(P.maxStack, 48);
  EXPECT_EQ(P.maxSize, 128);
  EXPECT_EQ(P.minSize, 16);
  EXPECT_EQ(P.totalSize, 128 + 16 + 16 + 96);
  EXPECT_EQ(P.avgSize, (128 + 16 + 16 + 96) / 4);
  ExpectInvariants();
  // the report's display texts
  EXPECT_STREQ(f[0].listLabel, "[0] 00100200");
  EXPECT_STREQ(f[0].colText[0], "128");
  EXPECT_STREQ(f[0].colText[1], "4");
  EXPECT_STREQ(f[1].colText[2], "4");
  EXPECT_STREQ(f[0].colText[3], "2");
  EXPECT_STREQ(f[0].colText[4], "20");
  EXPECT_STREQ(f[0].colText[5], "0");
  EXPECT_NE(out.find("Call 0 100204  1049092 Function first to leaf (nb calls 3)\n"), std::string::npos);
  EXPECT_NE(out.find("Call 2 10020c  1049100 Function first to leaf (nb calls 0)\n"), std::string::npos);
  EXPECT_EQ(out.find("Call 4 "), std::string::npos);  // branches are not listed
  EXPECT_NE(out.find("Function 1 00100280 1049216 leaf 16 bytes called 4 call 0 branch 0 stack 48 (0)\n"),
            std::string::npos);
  ResetAnalysis();
}

// A last function of only zero fill, after a gap (objdump prints "..." and no
// address for it), ends where it begins; a zero-fill function before another keeps
// its size up to the next one.
TEST(AnalysisRun, ALastFunctionOfZeroFillIsNeverNegative) {
  const std::string text = Func("100200", "code") + Op("100204", "r0,8(r1)") + Func("100300", "fill") +
                           "\t...\n" + Func("100400", "tail") + "\t...\n";
  ASSERT_EQ(AnalyseText(text, ReadFuncsObjdump), 1);
  ASSERT_EQ(P.numFuncs, 3);
  EXPECT_EQ(P.funcs[0].size, 0x100);
  EXPECT_EQ(P.funcs[1].size, 0x100);
  EXPECT_EQ(P.funcs[2].size, 0);
  EXPECT_EQ(P.minSize, 0);
  EXPECT_EQ(P.totalSize, 0x200);
  ResetAnalysis();
}

// showBranches is never set by the program; when it is, each branch gets its own
// line among the calls, in table order.
TEST(AnalysisRun, BranchLinesOnlyWithShowBranches) {
  std::string text = Func("100200", "main") + Call("100204", "main+0x4") + Call("100208", "leaf") +
                     Func("100280", "leaf") + Op("100284", "r3,r4");
  const std::string calls = "\n<==========CALLS & BRANCHS============>\n";
  const std::string branch = "Branch 0 100204  1049092 Function main\n";
  const std::string call = "Call 1 100208  1049096 Function main to leaf (nb calls 1)\n";
  const std::string funcs = "\n<==========FUNCS============>\n";
  std::string out;
  ASSERT_EQ(AnalyseText(text, ReadFuncsObjdump, &out), 1);
  EXPECT_NE(out.find(calls + call + funcs), std::string::npos) << out;

  ResetAnalysis();
  P.showBranches = 1;
  FILE* file = OpenText(text);
  out = CaptureStdout([&] { ReadFuncs(file); });
  std::fclose(file);
  EXPECT_NE(out.find(calls + branch + call + funcs), std::string::npos) << out;
  ResetAnalysis();
}

TEST(AnalysisRun, LongOffsetTextsAreCutInTheLabel) {
  std::string text = "0123456789abcdef0123456789 <f>:\n";
  ASSERT_EQ(AnalyseText(text, ReadFuncsObjdump), 1);
  EXPECT_STREQ(P.funcs[0].listLabel, "[0] 0123456789abcde");
  ResetAnalysis();
}

TEST(AnalysisRun, ReadASMReportsAFileItCannotOpen) {
  ResetAnalysis();
  int32_t result = 1;
  std::string out = CaptureStdout([&] { result = ReadASM("/nonexistent/dump.asm"); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(out, "<Tamberlisk: /nonexistent/dump.asm >\nCant open file !!\n");
}

TEST(AnalysisRun, ReadASMOpensRamVolumePaths) {
  std::string host;
  platform::VolumeError error;
  ASSERT_TRUE(platform::ResolveVolumePath("RAM:analysis-test.asm", host, error)) << error.message;
  FILE* file = std::fopen(host.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("00100200 <main>:\n  100204:\t4e 80 00 20 \tblr\n", file);
  std::fclose(file);
  ResetAnalysis();
  int32_t result = 0;
  std::string out = CaptureStdout([&] { result = ReadASM("RAM:analysis-test.asm"); });
  std::remove(host.c_str());
  EXPECT_EQ(result, 1);
  EXPECT_EQ(out.rfind("<Tamberlisk: RAM:analysis-test.asm >\nANALYZING ASSEMBLY CODE, PLEASE WAIT ...\n"
                      "Found: 1 Functions, 0 Calls\n",
                      0),
            0u);
  EXPECT_EQ(P.funcs[0].size, 8);
  ResetAnalysis();
}

TEST(AnalysisRun, ReadFuncsWithReadsWithTheGivenReader) {
  ResetAnalysis();
  FILE* file = OpenText("_main    JSR     _main" + std::string(30, ' ') + "$00001000\n");
  std::string out = CaptureStdout([&] { ReadFuncsWith(file, ReadFuncsAdis); });
  std::fclose(file);
  EXPECT_NE(out.find("Function 0 $00001000 4096 _main 4 bytes called 0 call 0 branch 1 stack 0 (0)\n"),
            std::string::npos);
  ResetAnalysis();
}

// What an analysis with `steps` writes on its console, which is a memory stream,
// and on standard output (`printed`).
std::string ConsoleOf(const char* path, AnalysisSteps steps, AnalysisResult& result, std::string& printed) {
  char* kept = nullptr;
  size_t size = 0;
  steps.console = open_memstream(&kept, &size);
  printed = CaptureStdout([&] { result = AnalyseListing(path, steps); });
  std::fclose(steps.console);
  std::string text(kept, size);
  std::free(kept);
  return text;
}

int listingReadCalls = 0;

TEST(AnalysisRun, TheStepsGiveTheConsoleTheHookAndTheChains) {
  const std::string listing = Func("100200", "main") + "  100204:\t94 21 ff c0 \tstwu    r1,-64(r1)\n" +
                              Call("100208", "leaf") + Func("100280", "leaf") +
                              "  100284:\t94 21 ff e0 \tstwu    r1,-32(r1)\n" +
                              "  100288:\t4e 80 00 20 \tblr\n";
  std::string host;
  platform::VolumeError error;
  ASSERT_TRUE(platform::ResolveVolumePath("RAM:steps-test.asm", host, error)) << error.message;
  FILE* file = std::fopen(host.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs(listing.c_str(), file);
  std::fclose(file);

  // The default run prints on standard output what a console of its own receives.
  ResetAnalysis();
  const std::string onStdout = CaptureStdout([] { EXPECT_EQ(ReadASM("RAM:steps-test.asm"), 1); });
  ResetAnalysis();
  AnalysisResult result;
  std::string printed;
  EXPECT_EQ(ConsoleOf("RAM:steps-test.asm", AnalysisSteps{}, result, printed), onStdout);
  EXPECT_EQ(result.read, 1);
  EXPECT_EQ(printed, "");

  // Without the report, with the chains in stackR and the hook called once.
  ResetAnalysis();
  listingReadCalls = 0;
  const AnalysisSteps steps{.collectFacts = true,
                            .computeChains = true,
                            .chainInStackR = true,
                            .printReport = false,
                            .listingRead = [] { ++listingReadCalls; }};
  const std::string console = ConsoleOf("RAM:steps-test.asm", steps, result, printed);
  EXPECT_EQ(printed, "");
  EXPECT_EQ(console.find("<=========="), std::string::npos);
  EXPECT_NE(console.find("Readed: 2 Functions, 1 Calls\n"), std::string::npos);
  EXPECT_EQ(listingReadCalls, 1);
  ASSERT_EQ(result.read, 1);
  ASSERT_EQ(result.chains.chainStack.size(), 2u);
  EXPECT_EQ(result.chains.chainStack[0], 96u);  // main's frame and leaf's
  EXPECT_EQ(P.funcs[0].stackR, ChainStackR(result.chains.chainStack[0]));
  EXPECT_EQ(P.maxStackR, P.funcs[0].stackR);

  // A failure line stays on the console it was given.
  ResetAnalysis();
  std::remove(host.c_str());
  EXPECT_EQ(ConsoleOf("RAM:steps-test.asm", AnalysisSteps{}, result, printed),
            "<Tamberlisk: RAM:steps-test.asm >\nCant open file !!\n");
  EXPECT_EQ(result.read, 0);
  EXPECT_EQ(printed, "");
}

}  // namespace
