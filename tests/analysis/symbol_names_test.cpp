// Names beyond the tables: whole names past the tables' fields, names without
// their versions, aliases from the symbol tables, demangling as c++filt does it,
// and the one name match.
#include "analysis/symbol_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/readers.h"
#include "tests/analysis/analysis_fixture.h"
#include "tests/support/run_program.h"

namespace {

SymbolNames ReadNames(const std::string& listing) {
  StartLongNames();
  AnalyseText(listing, ReadFuncsObjdump);
  return MakeSymbolNames();
}

// Names longer than the table's field: one within a 511-byte piece, one spread
// over several pieces, and two that differ only past byte 255.
TEST(SymbolNames, WholeNamesPastTheTablesField) {
  const std::string twin = std::string(260, 't');
  const std::string longName = std::string(300, 'a') + "_end";
  const std::string veryLong = std::string(900, 'v') + "@@V_1";
  for (int threads : {1, 4}) {
    AnalysisSplit split(threads, threads == 1 ? 0 : 64);
    const std::string listing = "00100000 <" + longName + ">:\n"
                                "  100000:\t48 00 00 11 \tbl      100010 <" + twin + "1>\n"
                                "  100004:\t48 00 00 11 \tbl      100014 <" + twin + "2+0x4>\n"
                                "00100010 <" + twin + "1>:\n"
                                "  100010:\t4e 80 00 20 \tblr\n"
                                "00100014 <" + twin + "2>:\n"
                                "  100014:\t4e 80 00 20 \tblr\n"
                                "00100018 <" + veryLong + ">:\r\n"
                                "  100018:\t4e 80 00 20 \tblr\n"
                                "0010001c <main>:\n"
                                "  10001c:\t4e 80 00 20 \tblr\n";
    const SymbolNames names = ReadNames(listing);
    ASSERT_EQ(names.full.size(), 5u) << threads;
    EXPECT_EQ(names.full[0], longName);
    EXPECT_EQ(names.full[1], twin + "1");
    EXPECT_EQ(names.full[2], twin + "2");
    EXPECT_EQ(names.full[3].substr(0, 255), veryLong.substr(0, 255));  // the table's cut begins it
    EXPECT_EQ(names.full[4], "main");
    EXPECT_EQ(std::string(P.funcs[0].name), longName.substr(0, 255));  // the table keeps its cut
    ASSERT_EQ(names.targets.size(), 2u);
    EXPECT_EQ(names.targets[0], twin + "1");
    EXPECT_EQ(names.targets[1], twin + "2");
    EXPECT_EQ(FindFunctions(names, twin + "2"), std::vector<int32_t>{2});
  }
  // Without a collection the names are the table's.
  AnalyseText("00100000 <" + longName + ">:\n", ReadFuncsObjdump);
  EXPECT_EQ(MakeSymbolNames().full[0], longName.substr(0, 255));
  ResetAnalysis();
}

// A 68k label and the call that names it, both past the field.
TEST(SymbolNames, WholeNamesOf68kLabels) {
  std::string name(301, 'q');
  name[0] = '_';
  const std::string text = name + "  RTS" + std::string(40, ' ') + "$00000100\n" + "_g    JSR     " + name +
                           std::string(40, ' ') + "$00000200\n";
  StartLongNames();
  ASSERT_EQ(AnalyseText(text, ReadFuncsAdis), 1);
  const SymbolNames names = MakeSymbolNames();
  ASSERT_EQ(names.full.size(), 2u);
  EXPECT_EQ(names.full[0], name);
  EXPECT_EQ(names.full[1], "_g");
  ASSERT_EQ(names.targets.size(), 1u);
  EXPECT_EQ(names.targets[0], name);
  ResetAnalysis();
}

TEST(SymbolNames, NameWithoutVersion) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"_IO_printf@@GLIBC_2.4", "_IO_printf"}, {"memcpy@GLIBC_2.0", "memcpy"}, {"main", "main"},
      {"@odd", "@odd"}, {"", ""}};
  for (const auto& [name, bare] : cases) EXPECT_EQ(NameWithoutVersion(name), bare) << name;
}

// Demangled names as c++filt gives them for a listing piped through it (where a
// version suffix ends the mangled word), asked of c++filt itself.
TEST(SymbolNames, DemangledAsCxxFiltShowsThem) {
  const std::vector<std::string> mangled = {"_ZN3foo3barEv", "_Z3addii@@GLIBCXX_3.4", "_ZNSt6vectorIiSaIiEE9push_backERKi",
                                            "_Z3foov.cold", "_ZN9__gnu_cxx13new_allocatorIcED2Ev@GLIBCXX_3.4",
                                            "_ZTV7Example"};
  for (const std::string& name : mangled) {
    std::string filtered;
    ASSERT_EQ(RunProgram({"sh", "-c", "echo '" + name + "' | c++filt"}, {}, filtered), 0) << "c++filt could not run";
    while (!filtered.empty() && filtered.back() == '\n') filtered.pop_back();
    EXPECT_EQ(DemangledName(name), filtered) << name;
  }
  for (const char* plain : {"main", "_Zbad", "printf@@GLIBC_2.4", "_Z"}) EXPECT_EQ(DemangledName(plain), "") << plain;
}

TEST(SymbolNames, MatchesEveryFormOfAName) {
  SymbolNames names;
  names.full = {"_IO_printf@@GLIBC_2.4", "_ZN3foo3barEv", "main"};
  names.aliases = {{"printf"}, {}, {}};
  AddDemangledNames(names);
  EXPECT_EQ(names.demangled[1], "foo::bar()");
  struct Case {
    const char* query;
    NameMatch how;
    std::vector<int32_t> found;
  };
  const std::vector<Case> cases = {
      {"_IO_printf@@GLIBC_2.4", NameMatch::kExact, {0}}, {"_IO_printf", NameMatch::kExact, {0}},
      {"printf", NameMatch::kExact, {0}},                {"PRINTF", NameMatch::kExact, {}},
      {"PRINTF", NameMatch::kContains, {0}},             {"glibc", NameMatch::kContains, {0}},
      {"foo::bar()", NameMatch::kExact, {1}},            {"FOO::", NameMatch::kContains, {1}},
      {"a", NameMatch::kContains, {1, 2}},               {"", NameMatch::kContains, {0, 1, 2}},
      {"mai", NameMatch::kExact, {}}};
  for (const Case& c : cases) {
    std::vector<int32_t> found;
    for (int32_t i = 0; i < 3; ++i) {
      if (FunctionMatches(names, i, c.query, c.how)) found.push_back(i);
    }
    EXPECT_EQ(found, c.found) << c.query;
  }
  EXPECT_FALSE(FunctionMatches(names, 3, "", NameMatch::kContains));  // no such function
  EXPECT_EQ(NearestNames(names, "prinf", 2), (std::vector<std::string>{"_IO_printf@@GLIBC_2.4", "main"}));
}

// Enough names to be demangled on several threads: the same names as on one.
TEST(SymbolNames, DemangledOnSeveralThreadsAsOnOne) {
  SymbolNames names;
  for (int i = 0; i < 9000; ++i) names.full.push_back("_Z" + std::to_string(1 + i % 7) + std::string(1 + i % 7, 'f') + "i");
  std::vector<std::string> byThreads[2];
  for (int threads : {1, 4}) {
    AnalysisSplit split(threads, 0);
    AddDemangledNames(names);
    byThreads[threads == 4] = names.demangled;
  }
  EXPECT_EQ(byThreads[0], byThreads[1]);
  EXPECT_EQ(byThreads[1][2], "fff(int)");
}

// Aliases come from the executable's symbol table: the fixture defines impl_alias
// as a second name of impl, which the listing labels only as impl.
TEST(SymbolNames, AliasesFromTheSymbolTable) {
  ASSERT_EQ(AnalyseText("100000b8 <impl>:\n100000c0 <entry>:\n", ReadFuncsObjdump), 1);
  SymbolNames names = MakeSymbolNames();
  std::string why;
  ASSERT_EQ(AddSymbolAliases(names, TAMBERLISK_TEST_DIR "/fixtures/aliases", why), 1) << why;
  EXPECT_EQ(names.aliases[0], std::vector<std::string>{"impl_alias"});
  EXPECT_TRUE(names.aliases[1].empty());
  EXPECT_EQ(FindFunctions(names, "impl_alias"), std::vector<int32_t>{0});
  EXPECT_EQ(AddSymbolAliases(names, TAMBERLISK_TEST_DIR "/fixtures/aliases.c", why), 0);
  EXPECT_EQ(AddSymbolAliases(names, TAMBERLISK_TEST_DIR "/fixtures/none", why), 0);
  ResetAnalysis();
}

}  // namespace
