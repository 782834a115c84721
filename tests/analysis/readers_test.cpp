// The two listing readers and their text tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "analysis/funcs.h"
#include "analysis/line_facts.h"
#include "analysis/line_reader.h"
#include "analysis/readers.h"
#include "analysis/symbol_names.h"
#include "tests/analysis/analysis_fixture.h"

namespace {

TEST(ObjdumpText, LineTests) {
  EXPECT_EQ(IsFuncPPC("00100200 <main>:\n"), 1);
  EXPECT_EQ(IsCallPPC("00100200 <main>:\n"), 0);
  EXPECT_EQ(IsFuncPPC("  100234:\t48 00 01 cd \tbl      100400 <setup>\n"), 0);
  EXPECT_EQ(IsCallPPC("  100234:\t48 00 01 cd \tbl      100400 <setup>\n"), 1);
  EXPECT_EQ(IsCallPPC("x <setup>"), 0);  // judged by its second-to-last character
  EXPECT_EQ(IsCallPPC(">"), 0);
  EXPECT_EQ(IsCallPPC("<a>\r\n"), 0);
  EXPECT_EQ(IsFuncPPC("<main>:\n"), 0);
  EXPECT_EQ(IsFuncPPC("\v1\f<x\r\n"), 1);  // every C white-space character separates
  EXPECT_EQ(IsFuncPPC(""), 0);
  EXPECT_EQ(ContainChar("r1,-64(r1)", ','), 2);
  EXPECT_EQ(ContainChar("", ','), -1);
  EXPECT_EQ(ContainChar(nullptr, ','), -1);
  EXPECT_EQ(ContainChar("abc", ','), -1);
}

// Every cut is a boundary of the pieces a reader of the whole listing sees, and
// one-byte ranges give every boundary, inside long lines and at a missing last
// line end too.
TEST(LineReader, CutsFallOnPieceBoundaries) {
  const std::string texts[] = {
      "ab\n" + std::string(2000, 'x') + "\n\ncd\n" + std::string(600, 'y'),
      std::string(1100, '\n'),
      std::string("a\0b\nc", 5) + std::string(511, 'z') + "\n",
  };
  for (const std::string& text : texts) {
    FILE* file = OpenText(text);
    ASSERT_NE(file, nullptr);
    ListingText listing;
    ASSERT_TRUE(listing.Load(file, 4));
    std::fclose(file);
    ASSERT_EQ(listing.size(), text.size());
    std::vector<size_t> boundaries{0};
    LineCursor lines(listing, 0, listing.size());
    PaddedLine line;
    size_t at = 0;
    while (lines.Next(line)) {
      // the piece's length stops at a NUL; its end is found from the next start
      at = static_cast<size_t>(line.data() - listing.data());
      if (at != boundaries.back()) boundaries.push_back(at);
    }
    boundaries.push_back(listing.size());
    EXPECT_EQ(CutAtPieces(listing, 1), boundaries);
    for (size_t bytes : {7u, 100u, 511u, 1000u}) {
      for (size_t cut : CutAtPieces(listing, bytes)) {
        EXPECT_TRUE(std::binary_search(boundaries.begin(), boundaries.end(), cut)) << cut << " of " << bytes;
      }
    }
  }
}

// objdump's own header line names the file, whatever the path holds; every other
// line whose second token begins with '<' stays a function line.
TEST(ObjdumpText, TheFileFormatHeaderIsNoFunctionLine) {
  const struct {
    const char* line;
    int32_t function;
  } cases[] = {
      {"My <x>/prog:     file format elf32-powerpc\n", 0},
      {"/tmp/a <b> c/prog:     file format elf32-powerpc\r\n", 0},
      {"a <b>:     file format elf32-powerpc", 0},
      {"a <b>:    file format elf32-powerpc\n", 1},       // four blanks: not objdump's header
      {"a <b>:     file format \n", 1},                   // no format name
      {"a <b>:     file format elf32-powerpc x\n", 1},    // more after the name
      {"a <b>     file format elf32-powerpc\n", 1},       // no colon
  };
  for (const auto& c : cases) EXPECT_EQ(IsFuncPPC(c.line), c.function) << c.line;
}

TEST(ObjdumpText, StackDisplacements) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {{"-64(r1)", 64}, {"68(r1)", 68}, {"r1", 0},     {"", 0},
               {"(r1)", 0},     {"8(r10)", 0},  {"0x20(r1)", 32}, {"12(r1)(r1)", 12}};
  for (const auto& c : cases) EXPECT_EQ(GetStackPPC(c.text), c.value) << c.text;
  EXPECT_EQ(GetStackPPC(nullptr), 0);
}

TEST(Text68k, LineTests) {
  EXPECT_EQ(IsFunc68k("_main  LINK"), 1);
  EXPECT_EQ(IsFunc68k(" _main"), 0);
  EXPECT_EQ(IsLabel68k("L5"), 1);
  EXPECT_EQ(IsLabel68k("l5"), 0);
  EXPECT_EQ(IsLabel68k(""), 0);
  EXPECT_EQ(StartWithName("TST.L", "TST"), 1);
  EXPECT_EQ(StartWithName("TS", "TST"), 0);
  EXPECT_EQ(StartWithName("x", ""), 1);
  const struct {
    const char* mnemonic;
    const char* operand;
    int32_t call;
  } calls[] = {{"JSR", "_printf", 1}, {"BNE", "L5", 1},    {"PEA", "_buffer", 0}, {"TST.L", "_x", 0},
               {"CLR.W", "_x", 0},    {"DC.L", "_x", 0},   {"LEA", "_x", 0},      {"DCB.W", "_x", 1},
               {"clr.l", "_x", 1},    {"JSR", "_x,D0", 0}, {"RTS", "$00001012", 0}, {"JSR", "", 0},
               {"JSR", "_vector(A4)", 1}};
  for (const auto& c : calls) EXPECT_EQ(IsCall68k(c.mnemonic, c.operand), c.call) << c.mnemonic << " " << c.operand;
  const struct {
    const char* text;
    int32_t value;
  } stacks[] = {{"-$8(A5)", 8}, {"$20(A5)", 32}, {"-16(A5)", 16}, {"(A5)", 0}, {"8(A5", 0}, {"D0.W)", 0}};
  for (const auto& c : stacks) EXPECT_EQ(GetStack68k(c.text), c.value) << c.text;
}

TEST(Text68k, OffsetText) {
  char line[80] = "_main LINK A5,#-$10   $00001000\n";
  char offset[40] = "old";
  GetOffset68k(line, offset);
  EXPECT_STREQ(offset, "$00001000");
  EXPECT_STREQ(line, "_main LINK A5,#-$10   $00001000");
  std::strcpy(line, "no address here\n");
  GetOffset68k(line, offset);
  EXPECT_STREQ(offset, "$00001000");  // kept from the line before
  std::strcpy(line, "last $1234");  // no line end: the last digit goes
  GetOffset68k(line, offset);
  EXPECT_STREQ(offset, "$123");
}

// Reads text with the objdump reader and checks the reader contract.
void ExpectConsistentObjdump(const std::string& text) {
  std::string out;
  ASSERT_EQ(AnalyseText(text, ReadFuncsObjdump, &out), 1);
  EXPECT_EQ(P.numFuncs + 1, P.capFuncs);
  EXPECT_EQ(P.numCalls, P.capCalls);
}

TEST(ObjdumpReader, ReadsFunctionsCallsAndStack) {
  std::string text =
      "00100200 <main>:\n"
      "  100200:\t94 21 ff c0 \tstwu    r1,-64(r1)\n"
      "  100204:\t90 01 00 44 \tstw     r0,68(r1)\n"
      "  100208:\t38 21 00 40 \taddi    r1,r1,640\n"
      "  100234:\t48 00 01 cd \tbl      100400 <setup+0x8c>\n"
      "  100238:\t4e 80 00 20 \tblr\n";
  ExpectConsistentObjdump(text);
  ASSERT_EQ(P.numFuncs, 1);
  ASSERT_EQ(P.numCalls, 1);
  EXPECT_STREQ(P.funcs[0].name, "main");
  EXPECT_EQ(P.funcs[0].offset, 1049088);
  EXPECT_EQ(P.funcs[0].stack, 68);
  EXPECT_STREQ(P.calls[0].targetName, "setup");
  EXPECT_STREQ(P.calls[0].offsetText, "100234 ");
  EXPECT_EQ(P.calls[0].offset, 1049140);
  EXPECT_EQ(P.funcs[1].offset, 0x100238 + 4);  // the end marker: past the last line
  ResetAnalysis();
}

TEST(ObjdumpReader, NamesWithBlanksAreReadWhole) {
  // Function names and call targets as objdump -dC and quoted symbols write them,
  // with or without blanks: only a final "+0x..." offset is not part of the name.
  const struct {
    const char* function;  // a function line's name part, between '<' and ">:"
    const char* symbol;    // a symbol line's part between '<' and '>'
    const char* name;      // the function's name
    const char* target;    // the call's target name
  } cases[] = {
      {"sp ace", "sp ace", "sp ace", "sp ace"},
      {"poll(Sensor&)", "poll(Sensor&)+0x1c", "poll(Sensor&)", "poll(Sensor&)"},
      {"Sensor::read(int, char const*)", "Sensor::read(int, char const*)+0x10", "Sensor::read(int, char const*)",
       "Sensor::read(int, char const*)"},
      {"std::vector<int, std::allocator<int> >::size() const", "std::vector<int, std::allocator<int> >::size() const",
       "std::vector<int, std::allocator<int> >::size() const", "std::vector<int, std::allocator<int> >::size() const"},
      {"operator+(a, b)", "operator+(a, b)", "operator+(a, b)", "operator+(a, b)"},
      {"a b", "a b+0xz", "a b", "a b+0xz"},  // no offset after the '+': part of the name
      {"operator++()", "operator++()", "operator++()", "operator++()"},
      {"std::__numpunct_cache<wchar_t>::~__numpunct_cache()", "std::__numpunct_cache<wchar_t>::~__numpunct_cache()+0x2c",
       "std::__numpunct_cache<wchar_t>::~__numpunct_cache()", "std::__numpunct_cache<wchar_t>::~__numpunct_cache()"},
      {"x", "a<b>c", "x", "a<b>c"},
      {"x", "f+0x8+0x4", "x", "f+0x8"},  // the final offset alone
  };
  for (const auto& c : cases) {
    const std::string text = std::string("00100200 <") + c.function + ">:\n" +
                             "  100234:\t48 00 01 cd \tbl      100200 <" + c.symbol + ">\n" +
                             "  100238:\t4b ff ff c8 \tb       <x>\n";  // seven tokens: takes over the symbol
    ExpectConsistentObjdump(text);
    ASSERT_EQ(P.numFuncs, 1) << c.function;
    ASSERT_EQ(P.numCalls, 2) << c.function;
    EXPECT_STREQ(P.funcs[0].name, c.name);
    EXPECT_STREQ(P.calls[0].targetName, c.target);
    EXPECT_STREQ(P.calls[1].targetName, c.target) << "the symbol token kept from the line before";
  }
  // The calls of such a name reach it (its caller is counted), a call of its own
  // name is a call of itself, and a symbol line of seven tokens right after the
  // function line names the function whole.
  for (const std::string name : {"poll(Sensor&, int)", "operator++()", "a<b>::c"}) {
    const std::string text = "00100200 <" + name + ">:\n" + "  100200:\t4b ff ff c8 \tb       <x>\n" +
                             "  100204:\t48 00 01 cd \tbl      100200 <" + name + ">\n" +
                             "00100300 <main>:\n  100304:\t48 00 01 cd \tbl      100200 <" + name + ">\n";
    StartLineFacts();
    ASSERT_EQ(AnalyseText(text, ReadFuncsObjdump), 1) << name;
    EXPECT_EQ(TakeLineFacts(P.numFuncs).bits, (std::vector<uint8_t>{kFactSelfCall, 0})) << name;
    ASSERT_EQ(P.numCalls, 3) << name;
    EXPECT_EQ(P.calls[0].targetName, name);
    EXPECT_EQ(P.funcs[0].calledCount, 1) << name;
    EXPECT_EQ(P.funcs[0].branchCount, 2) << name;
    EXPECT_EQ(P.funcs[1].callCount, 1) << name;
    ResetAnalysis();
  }
}

TEST(ObjdumpReader, LongNamesWithBlanksKeepTheirWholeName) {
  // A C++ name past the table's 255 bytes: cut in the tables, whole beyond them.
  const std::string name = "std::map<int, " + std::string(300, 'x') + ", std::less<int> >::find(int const&)";
  const std::string text = "00100200 <" + name + ">:\n" + "  100234:\t48 00 01 cd \tbl      100200 <" + name +
                           "+0x8>\n";
  StartLongNames();
  ASSERT_EQ(AnalyseText(text, ReadFuncsObjdump), 1);
  const SymbolNames names = MakeSymbolNames();
  EXPECT_EQ(std::string(P.funcs[0].name), name.substr(0, 255));
  EXPECT_EQ(std::string(P.calls[0].targetName), name.substr(0, 255));
  ASSERT_EQ(names.full.size(), 1u);
  ASSERT_EQ(names.targets.size(), 1u);
  EXPECT_EQ(names.full[0], name);
  EXPECT_EQ(names.targets[0], name);
  ResetAnalysis();
}

TEST(ObjdumpReader, FinalSymbolLineWithoutNewlineIsAnInstruction) {
  ExpectConsistentObjdump("00100200 <main>:\n  100234:\t48 00 01 cd \tbl      100400 <setup>");
  EXPECT_EQ(P.numCalls, 0);
  ResetAnalysis();
}

// A line longer than 511 characters is read in pieces of 511, each judged by its
// own second-to-last character; a piece of one token keeps the symbol token that
// the function line left.
TEST(ObjdumpReader, LongLinesAreReadInPiecesOf511) {
  const std::string head = "00100200 <main>:\n";
  ExpectConsistentObjdump(head + std::string(509, 'a') + ">bc\n");
  ASSERT_EQ(P.numCalls, 1);
  EXPECT_STREQ(P.calls[0].targetName, "main");
  EXPECT_EQ(std::string(P.calls[0].offsetText), std::string(19, 'a'));
  EXPECT_STREQ(P.funcs[1].offsetText, "c");  // the second piece's token ends the table
  ExpectConsistentObjdump(head + std::string(510, 'a') + ">\n");
  EXPECT_EQ(P.numCalls, 0);
  ResetAnalysis();
}

// Whatever the bytes, the two passes agree and nothing is read or written out of
// bounds (the sanitizer build checks the latter).
TEST(ObjdumpReader, BadInputHasADefinedResult) {
  std::mt19937 random(7);
  std::string junk;
  for (int i = 0; i < 20000; ++i) junk.push_back(static_cast<char>(random() % 256));
  const std::string longName(5000, 'n');
  const std::string cases[] = {
      "",
      junk,
      std::string("00100200 <ma\0in>:\n  100234:\t48 00 01 cd \tbl      100400 <ma\0in>\n", 63),
      "00100200 <main>:\r\n  100234:\t48 00 01 cd \tbl      100400 <main>\r\n",
      "00100200 <" + longName + ">:\n  100234:\t48 \tbl      100400 <" + longName + ">\n",
      std::string(100000, 'x') + ">\n" + std::string(3000, ' ') + "<a>:\n",
      "<\n< <\n> >\n  a <>\n  b <+>\n<<>>\n",
      std::string(1022, '>') + "\n",
  };
  for (const std::string& text : cases) ExpectConsistentObjdump(text);
  ResetAnalysis();
}

TEST(Reader68k, BadInputHasADefinedResult) {
  std::mt19937 random(9);
  std::string junk;
  const char alphabet[] = "_L $,(A5) \t\nJSRxD0";
  for (int i = 0; i < 20000; ++i) junk.push_back(alphabet[random() % (sizeof alphabet - 1)]);
  const std::string cases[] = {
      "",
      junk,
      // an operand cut at its comma is then seen by the next line in both passes
      std::string(40, ' ') + "\n_f  MOVE _x,D0" + std::string(40, ' ') + "$1\nL9" + std::string(40, ' ') + "$2\n",
      "_" + std::string(5000, 'a') + " JSR _" + std::string(5000, 'b') + "\n",
      std::string(45, ' ') + "\n" + std::string(45, '$') + "\n",
  };
  for (const std::string& text : cases) {
    ASSERT_EQ(AnalyseText(text, ReadFuncsAdis), 1);
    EXPECT_EQ(P.numFuncs + 1, P.capFuncs);
    EXPECT_EQ(P.numCalls, P.capCalls);
  }
  ResetAnalysis();
}

// A function's stack figure from its operands: the halves around the first comma;
// an operand whose comma comes first is not examined.
TEST(Reader68k, StackFiguresOfOperands) {
  const struct {
    const char* operand;
    int32_t stack;
  } cases[] = {{"D0,-$8(A5)", 8}, {"-$20(A5),D1", 32}, {",-$28(A5)", 0}, {"8(A5,D0.W)", 0}, {"A5,#-$10", 0}};
  for (const auto& c : cases) {
    std::string line = "_f      MOVE.L  " + std::string(c.operand);
    line += std::string(44 - line.size(), ' ') + "$00001000\n";
    ASSERT_EQ(AnalyseText(line, ReadFuncsAdis), 1);
    ASSERT_EQ(P.numFuncs, 1);
    EXPECT_EQ(P.funcs[0].stack, c.stack) << c.operand;
  }
  ResetAnalysis();
}

// Lines of 40 characters or fewer, the line end counted, are passed over.
TEST(Reader68k, OnlyLinesOfMoreThanFortyCharactersAreExamined) {
  const struct {
    std::string line;
    int32_t functions;
  } cases[] = {
      {"_f" + std::string(37, ' ') + "\n", 0},
      {"_f" + std::string(38, ' ') + "\n", 1},
      {"_f" + std::string(38, ' '), 0},  // no line end: 40 characters in all
      {"_f" + std::string(39, ' '), 1},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(AnalyseText(c.line, ReadFuncsAdis), 1);
    EXPECT_EQ(P.numFuncs, c.functions) << c.line.size() << " characters";
  }
  ResetAnalysis();
}

TEST(Reader68k, LongLabelsAndTheirCallsAreCutAlike) {
  std::string name = "_" + std::string(300, 'q');
  std::string text = name + "  RTS" + std::string(40, ' ') + "$00000100\n" + "_g    JSR     " + name +
                     std::string(40, ' ') + "$00000200\n";
  ASSERT_EQ(AnalyseText(text, ReadFuncsAdis), 1);
  ASSERT_EQ(P.numCalls, 1);
  EXPECT_EQ(std::strlen(P.funcs[0].name), 255u);
  EXPECT_EQ(P.calls[0].target, &P.funcs[0]);
  EXPECT_EQ(P.calls[0].isBranch, 0);
  ResetAnalysis();
}

}  // namespace
