// The report command's outputs beyond the console report (their golden files are
// golden_test.cpp's): the JSON parsed back, the CSV's quoting, the DOT read by
// Graphviz's dot, usage errors and limits.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/call_graph.h"
#include "analysis/outputs/export_json.h"
#include "analysis/funcs.h"
#include "analysis/line_facts.h"
#include "analysis/readers.h"
#include "tests/analysis/analysis_fixture.h"
#include "tests/analysis/report_run.h"
#include "tests/support/read_file.h"

namespace {

// The --json document of a listing, parsed with UTF-8 validation.
rapidjson::Document ParseJson(const std::string& text) {
  rapidjson::Document doc;
  doc.Parse<rapidjson::kParseValidateEncodingFlag>(text.c_str(), text.size());
  EXPECT_FALSE(doc.HasParseError()) << rapidjson::GetParseError_En(doc.GetParseError()) << " at "
                                    << doc.GetErrorOffset();
  return doc;
}

TEST(JsonOutput, ParsesBackToTheAnalysedFigures) {
  for (const char* arguments : {"--json ../../samples/callgraph.asm", "--json fixtures/chains.asm",
                                "--68k --json golden/chains.68k", "--json fixtures/calls"}) {
    const ReportRun run = RunReport(arguments);
    ASSERT_EQ(run.status, 0) << arguments;
    const rapidjson::Document doc = ParseJson(run.out);
    ASSERT_TRUE(doc.IsObject()) << arguments;
    const auto& functions = doc["functions"];
    ASSERT_TRUE(functions.IsArray());
    EXPECT_EQ(functions.Size(), doc["stats"]["functions"].GetUint()) << arguments;
    uint64_t maxChain = 0;
    for (rapidjson::SizeType i = 0; i < functions.Size(); ++i) {
      const auto& f = functions[i];
      EXPECT_EQ(f["num"].GetUint(), i);
      // A function's chain holds at least its own frame; the marks imply each other.
      EXPECT_GE(f["chain_stack"].GetUint64(), f["frame"].GetUint64()) << f["name"].GetString();
      EXPECT_TRUE(!f["recursive"].GetBool() || f["unbounded"].GetBool());
      EXPECT_TRUE(!f["indirect"].GetBool() || f["reaches_indirect"].GetBool());
      EXPECT_TRUE(!f["dynamic"].GetBool() || f["reaches_dynamic"].GetBool());
      maxChain = std::max(maxChain, f["chain_stack"].GetUint64());
    }
    EXPECT_EQ(doc["stats"]["max_chain_stack"].GetUint64(), maxChain);
    for (const auto& call : doc["calls"].GetArray()) {
      EXPECT_LT(call["caller"].GetUint(), functions.Size());
      EXPECT_LT(call["target"].GetUint(), functions.Size());
      EXPECT_GT(call["count"].GetUint(), 0u);
    }
  }
}

// Names with bytes that need care in each format: valid UTF-8, bytes outside it,
// quotes, backslashes, commas, a control byte, an ampersand.
const char kOddNames[] =
    "00100000 <caf\xc3\xa9>:\n"
    "  100000:\t48 00 00 01 \tbl      100010 <bad\xff\xfe>\n"
    "00100010 <bad\xff\xfe>:\n"
    "  100010:\t48 00 00 01 \tbl      100020 <q\"u,o\\te>\n"
    "00100020 <q\"u,o\\te>:\n"
    "  100020:\t48 00 00 01 \tbl      100030 <ctl\x01&amp;>\n"
    "00100030 <ctl\x01&amp;>:\n"
    "  100030:\t4e 80 00 20 \tblr\n";

std::string WriteScratch(const std::string& name, const std::string& text) {
  const std::string path = ::testing::TempDir() + name + "_" + std::to_string(getpid());
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

TEST(JsonOutput, NamesKeepEveryByte) {
  const std::string listing = WriteScratch("odd_names.asm", kOddNames);
  const ReportRun run = RunReport("--json " + listing);
  ASSERT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("\"caf\xc3\xa9\""), std::string::npos) << "valid UTF-8 stays as it is";
  EXPECT_NE(run.out.find("\"bad\\u00FF\\u00FE\""), std::string::npos) << run.out;
  const rapidjson::Document doc = ParseJson(run.out);
  const auto& f = doc["functions"];
  ASSERT_EQ(f.Size(), 4u);
  EXPECT_STREQ(f[0]["name"].GetString(), "caf\xc3\xa9");
  EXPECT_STREQ(f[1]["name"].GetString(), "bad\xc3\xbf\xc3\xbe");  // U+00FF U+00FE
  EXPECT_STREQ(f[2]["name"].GetString(), "q\"u,o\\te");
  EXPECT_STREQ(f[3]["name"].GetString(), "ctl\x01&amp;");
  EXPECT_EQ(doc["calls"].Size(), 3u);
  std::remove(listing.c_str());
}

// The document of the sample, analysed and written in one slice and in many: the
// same bytes.
TEST(JsonOutput, TheSameDocumentWhenWrittenInSlices) {
  const std::string listing = ReadFile(std::string(TAMBERLISK_TEST_DIR) + "/../../samples/callgraph.asm");
  ASSERT_FALSE(listing.empty());
  auto textOf = [](FILE* out) {
    std::rewind(out);
    std::string text;
    char block[4096];
    for (size_t n; (n = std::fread(block, 1, sizeof block, out)) > 0;) text.append(block, n);
    std::fclose(out);
    return text;
  };
  // The document written from chains computed first, and the one that computes
  // them while it formats the calls: the same.
  auto document = [&] {
    StartLineFacts();
    EXPECT_EQ(AnalyseText(listing, ReadFuncsObjdump), 1);
    const ReadingFacts facts = TakeLineFacts(P.numFuncs);
    const InputFacts input = ListingFacts("sample", "sample");
    JsonFacts about;
    about.input = &input;
    FILE* first = std::tmpfile();
    EXPECT_TRUE(WriteJsonReport(first, about, ComputeCallChains(facts)));
    FILE* second = std::tmpfile();
    CallChains chains;
    EXPECT_TRUE(WriteJsonReportComputingChains(second, about, facts, chains));
    const std::string text = textOf(first);
    EXPECT_EQ(textOf(second), text);
    ResetAnalysis();
    return text;
  };
  const std::string whole = document();
  AnalysisSplit split(4, 256);  // many ranges, and many slices of every later step
  EXPECT_EQ(document(), whole);
  EXPECT_NE(whole.find("\"calls\":[{\"caller\":"), std::string::npos);
}

TEST(CsvOutput, QuotesOnlyWhatRfc4180Needs) {
  const std::string listing = WriteScratch("odd_names_csv.asm", kOddNames);
  const ReportRun run = RunReport("--csv " + listing);
  ASSERT_EQ(run.status, 0);
  std::istringstream rows(run.out);
  std::vector<std::string> lines;
  for (std::string line; std::getline(rows, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 5u);
  for (const std::string& line : lines) EXPECT_EQ(line.back(), '\r') << "rows end in CR LF";
  EXPECT_EQ(lines[1].rfind("0,caf\xc3\xa9,1048576,", 0), 0u) << lines[1];
  EXPECT_EQ(lines[3].rfind("2,\"q\"\"u,o\\te\",1048608,", 0), 0u) << lines[3];
  std::remove(listing.c_str());
}

// A name a spreadsheet would take for a formula is written with a leading "'",
// inside the quotes when the name needs them; other names stay as they are.
TEST(CsvOutput, NamesThatLookLikeFormulasBecomeText) {
  const struct {
    const char* name;
    const char* field;
  } cases[] = {
      {"=HYPERLINK(x)", "'=HYPERLINK(x)"}, {"@SUM(a)", "'@SUM(a)"}, {"+1+1", "'+1+1"},
      {"-1+1", "'-1+1"},                   {"=a,b", "\"'=a,b\""},   {"a=b-c", "a=b-c"},
  };
  std::string text;
  for (size_t i = 0; i < std::size(cases); ++i) {
    char lines[256];
    std::snprintf(lines, sizeof lines, "%08zx <%s>:\n%8zx:\t4e 80 00 20 \tblr\n", 0x100000 + 16 * i, cases[i].name,
                  0x100000 + 16 * i);
    text += lines;
  }
  const std::string listing = WriteScratch("formula_names_csv.asm", text);
  const ReportRun run = RunReport("--csv " + listing);
  ASSERT_EQ(run.status, 0);
  std::istringstream rows(run.out);
  std::string line;
  std::getline(rows, line);  // the header
  for (const auto& c : cases) {
    ASSERT_TRUE(std::getline(rows, line));
    const size_t comma = line.find(',');
    EXPECT_EQ(line.substr(comma + 1, std::strlen(c.field) + 1), std::string(c.field) + ",") << c.name;
  }
  std::remove(listing.c_str());
}

// dot reads every graph the command writes, without a warning, and makes an SVG
// that is well-formed XML (control bytes in names included).
TEST(DotOutput, GraphvizReadsEveryGraph) {
  const std::string oddListing = WriteScratch("odd_names_dot.asm", kOddNames);
  for (const std::string& arguments :
       {std::string("--dot ../../samples/callgraph.asm"), std::string("--dot fixtures/chains.asm"),
        std::string("--dot --root top --depth 0 fixtures/chains.asm"), std::string("--68k --dot golden/chains.68k"),
        "--dot " + oddListing}) {
    const ReportRun run = RunReport(arguments);
    ASSERT_EQ(run.status, 0) << arguments;
    const std::string graph = WriteScratch("graph.dot", run.out);
    const std::string errors = ::testing::TempDir() + "dot_errors_" + std::to_string(getpid());
    ProgramRun dot;
    dot.errorPath = errors;
    std::string svg;
    EXPECT_EQ(RunProgram({"dot", "-Tsvg", graph}, dot, svg), 0) << arguments;
    EXPECT_EQ(ReadFile(errors), "") << arguments;
    EXPECT_NE(svg.find("<svg"), std::string::npos) << arguments;
    const std::string svgPath = WriteScratch("graph.svg", svg);
    std::string parsed;
    EXPECT_EQ(RunProgram({"python3", "-c", "import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])", svgPath},
                         ProgramRun{}, parsed),
              0)
        << arguments;
    std::remove(svgPath.c_str());
    std::remove(graph.c_str());
    std::remove(errors.c_str());
  }
  std::remove(oddListing.c_str());
}

TEST(ReportOutputs, UsageErrorsAndLimits) {
  const struct {
    const char* arguments;
    int status;
  } cases[] = {
      {"--json --csv fixtures/chains.asm", 2},
      {"--root top fixtures/chains.asm", 2},            // --root without --dot
      {"--dot --depth 2 fixtures/chains.asm", 2},       // --depth without --root
      {"--max-stack -5 fixtures/chains.asm", 2},
      {"--max-stack 12x fixtures/chains.asm", 2},
      {"--max-chain", 2},
      {"--diff fixtures/chains.asm", 2},
      {"--diff --dot fixtures/chains.asm fixtures/calls.asm", 2},
      {"--json fixtures/chains.asm fixtures/calls.asm", 2},
      {"--json golden/missing.asm", 1},
      {"--diff fixtures/chains.asm golden/missing.asm", 1},
      // At the limit passes; one byte below fails. chains' largest frame is 176, its deepest chain 240.
      {"--max-stack 176 --max-chain 240 fixtures/chains.asm", 0},
      {"--max-stack 175 fixtures/chains.asm", 3},
      {"--csv --max-chain 239 fixtures/chains.asm", 3},
  };
  for (const auto& c : cases) {
    const ReportRun run = RunReport(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.err;
    if (c.status == 2) {
      EXPECT_NE(run.err.find("(try --help)"), std::string::npos) << c.arguments;
    }
  }
  // Two executables, each disassembled in turn: the diff of two builds.
  const ReportRun builds = RunReport("--diff --json fixtures/calls fixtures/chains");
  ASSERT_EQ(builds.status, 0) << builds.err;
  const rapidjson::Document diff = ParseJson(builds.out);
  EXPECT_EQ(diff["totals"]["functions"][0].GetUint(), 9u);  // calls.c
  EXPECT_EQ(diff["totals"]["functions"][1].GetUint(), 8u);  // chains.c
  EXPECT_EQ(diff["removed"].Size() - diff["added"].Size(), 1u);

  // A root that the listing does not hold is named.
  const ReportRun noRoot = RunReport("--dot --root nowhere fixtures/chains.asm");
  EXPECT_EQ(noRoot.status, 2);
  EXPECT_EQ(noRoot.err,
            "tamberlisk-report: no function named nowhere in fixtures/chains.asm; nearest: is_even, leaf, middle\n");
  // A failed analysis says why on standard error and writes no JSON.
  const ReportRun missing = RunReport("--json golden/missing.asm");
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("Cant open file !!"), std::string::npos) << missing.err;
}

}  // namespace
