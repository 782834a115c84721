// The report command as a CI step: its version, usage errors, --option=value, the
// output file written whole or not at all, a listing from standard input, and the
// thread count's warning.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <dirent.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "analysis/outputs/build_diff.h"

#include "tests/support/read_file.h"
#include "tests/support/run_program.h"

namespace {

struct ShellRun {
  int status = -1;
  std::string out;
  std::string err;
};

// A shell command line in the test source folder; $REPORT names the report command.
ShellRun Shell(const std::string& command) {
  ProgramRun program;
  program.workDir = TAMBERLISK_TEST_DIR;
  const std::string errorPath = ::testing::TempDir() + "report_ci_stderr_" + std::to_string(getpid());
  program.errorPath = errorPath;
  ShellRun run;
  run.status = RunProgram({"sh", "-c", "REPORT='" TAMBERLISK_REPORT "'; " + command}, program, run.out);
  run.err = ReadFile(errorPath);
  std::remove(errorPath.c_str());
  return run;
}

size_t Lines(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// A fresh, empty directory for output files.
std::string FreshDirectory(const char* name) {
  const std::string dir = ::testing::TempDir() + name + std::to_string(getpid());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    }
    closedir(d);
  }
  return names;
}

TEST(ReportCommand, VersionNamesTheCommandAndItsObjdump) {
  const ShellRun run = Shell("$REPORT --version");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.rfind("tamberlisk-report ", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("\nobjdump: /"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("GNU objdump"), std::string::npos) << run.out;
}

// Every usage error is one line on standard error that points to --help, status 2.
TEST(ReportCommand, UsageErrorsAreOneLine) {
  for (const char* arguments :
       {"--bogus fixtures/chains.asm", "", "--json=1 fixtures/chains.asm", "--max-stack fixtures/chains.asm",
        "--max-stack=-5 fixtures/chains.asm", "--diff fixtures/chains.asm", "-o", "--format xml fixtures/chains.asm",
        "- -", "--diff - -", "-o fixtures/chains.asm fixtures/chains.asm"}) {
    const ShellRun run = Shell(std::string("$REPORT ") + arguments + " </dev/null");
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_EQ(Lines(run.err), 1u) << arguments << ": " << run.err;
    EXPECT_NE(run.err.find("(try --help)\n"), std::string::npos) << arguments << ": " << run.err;
    EXPECT_EQ(run.out, "") << arguments;
  }
  const ShellRun help = Shell("$REPORT --help");
  EXPECT_EQ(help.status, 0);
  for (const char* option : {"--json", "--csv", "--dot", "--root", "--depth", "--callers", "--demangle", "--max-stack",
                             "--max-chain", "--format", "--max-violations", "--diff", "--sort", "--max-stack-increase",
                             "--max-chain-increase", "--output", "--version", "--68k", "--stackr"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
}

TEST(ReportCommand, OptionValuesWithEqualsOrApart) {
  const ShellRun apart = Shell("$REPORT --max-stack 100 --max-chain 200 fixtures/chains.asm");
  const ShellRun joined = Shell("$REPORT --max-stack=100 --max-chain=200 fixtures/chains.asm");
  EXPECT_EQ(apart.status, 3);
  EXPECT_EQ(joined.status, 3);
  EXPECT_EQ(apart.out, joined.out);
  EXPECT_EQ(apart.err, joined.err);
}

// -o FILE holds exactly what standard output would, with a normal file's mode;
// a run that fails leaves an earlier FILE as it was, and no temporary file stays.
TEST(ReportCommand, OutputFileIsWrittenWholeOrNotAtAll) {
  const std::string dir = FreshDirectory("report_ci_out");
  const mode_t mask = umask(022);
  umask(mask);
  for (const char* option : {"--json", "--csv", "--dot", ""}) {
    const std::string file = dir + "/out";
    const ShellRun direct = Shell(std::string("$REPORT ") + option + " fixtures/chains.asm");
    const ShellRun written = Shell(std::string("$REPORT ") + option + " -o '" + file + "' fixtures/chains.asm");
    EXPECT_EQ(written.status, 0) << option << written.err;
    EXPECT_EQ(written.out, "") << option;
    EXPECT_EQ(ReadFile(file), direct.out) << option;
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask) << option;
  }
  // A limit exceeded still writes the whole output; a failed analysis writes none.
  const std::string gate = dir + "/gate.json";
  EXPECT_EQ(Shell("$REPORT --json --max-chain 10 --output=" + gate + " fixtures/chains.asm").status, 3);
  EXPECT_EQ(ReadFile(gate), Shell("$REPORT --json --max-chain 10 fixtures/chains.asm").out);
  for (const char* failing : {"--json fixtures/none.asm", "--json /dev/null/x", "--diff fixtures/chains.asm nothing"}) {
    const std::string file = dir + "/kept";
    std::FILE* f = std::fopen(file.c_str(), "w");
    std::fputs("earlier\n", f);
    std::fclose(f);
    const ShellRun run = Shell(std::string("$REPORT -o '") + file + "' " + failing);
    EXPECT_EQ(run.status, 1) << failing;
    EXPECT_EQ(ReadFile(file), "earlier\n") << failing;
  }
  const ShellRun noDirectory = Shell("$REPORT --json -o '" + dir + "/none/out.json' fixtures/chains.asm");
  EXPECT_EQ(noDirectory.status, 1);
  EXPECT_NE(noDirectory.err.find("cannot create"), std::string::npos) << noDirectory.err;
  std::vector<std::string> entries = Entries(dir);
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"gate.json", "kept", "out"}));
}

TEST(ReportCommand, ListingFromStandardInput) {
  for (const char* option : {"--csv", "--dot", "--csv --max-chain 200", "--68k --csv"}) {
    const bool m68k = std::string(option).find("68k") != std::string::npos;
    const std::string listing = m68k ? "golden/chains.68k" : "fixtures/chains.asm";
    const ShellRun file = Shell(std::string("$REPORT ") + option + " " + listing);
    const ShellRun piped = Shell("cat " + listing + " | $REPORT " + option + " -");
    EXPECT_EQ(piped.status, file.status) << option;
    EXPECT_EQ(piped.out, file.out) << option;
    EXPECT_EQ(piped.err, file.err) << option;
  }
  const ShellRun report = Shell("$REPORT - < fixtures/chains.asm");
  EXPECT_EQ(report.status, 0);
  EXPECT_EQ(report.out.rfind("<Tamberlisk: - >\n", 0), 0u);
  const ShellRun executable = Shell("$REPORT - < fixtures/chains");
  EXPECT_EQ(executable.status, 2);
  EXPECT_NE(executable.err.find("executable"), std::string::npos);
}

// A TAMBERLISK_THREADS that is no count from 1 to 64 gives one warning line, and
// the run goes on with the default count: the same output.
TEST(ReportCommand, ThreadCountOutOfRangeWarnsOnce) {
  const ShellRun normal = Shell("$REPORT --json fixtures/chains.asm");
  for (const char* value : {"0", "65", "abc", "8x"}) {
    const ShellRun run = Shell(std::string("TAMBERLISK_THREADS=") + value + " $REPORT --json fixtures/chains.asm");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, normal.out) << value;
    EXPECT_EQ(Lines(run.err), 1u) << value << ": " << run.err;
    EXPECT_NE(run.err.find(std::string("TAMBERLISK_THREADS=") + value + " is not a number from 1 to 64"),
              std::string::npos)
        << run.err;
  }
  EXPECT_EQ(Shell("TAMBERLISK_THREADS=3 $REPORT --json fixtures/chains.asm").err, "");
}

}  // namespace

namespace {

// A scratch file under the test's temporary folder.
std::string Scratch(const std::string& name, const std::string& text) {
  const std::string path = ::testing::TempDir() + "report_ci_" + std::to_string(getpid()) + "_" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  return path;
}

std::string Function(uint32_t address, const std::string& name) {
  char line[64];
  std::snprintf(line, sizeof line, "%08x <", address);
  return line + name + ">:\n";
}

std::string Line(uint32_t address, const std::string& code) {
  char line[32];
  std::snprintf(line, sizeof line, "  %x:\t", address);
  return line + code + "\n";
}

std::string Call(uint32_t address, uint32_t target, const std::string& name) {
  char text[64];
  std::snprintf(text, sizeof text, "48 00 00 01 \tbl      %x <", target);
  return Line(address, text + name + ">");
}

// A chain of functions f0 -> f1 -> ... -> f(n-1), each with a 16-byte frame; with
// `cycle`, the last one calls the first back.
std::string ChainListing(int n, bool cycle) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    const uint32_t at = 0x100000 + 16 * i;
    text += Function(at, "f" + std::to_string(i));
    text += Line(at, "94 21 ff f0 \tstwu    r1,-16(r1)");
    if (i + 1 < n) text += Call(at + 4, at + 16, "f" + std::to_string(i + 1));
    if (i + 1 == n && cycle) text += Call(at + 4, 0x100000, "f0");
  }
  return text;
}

// The limits in the three formats: GitHub's workflow commands, one per function
// and capped with a count of the rest; a Markdown table; and a cycle told once,
// by its id, however many paths pass through it.
TEST(ReportGates, LimitFormatsCapsAndCycles) {
  const ShellRun github = Shell("$REPORT --max-chain 200 --format github --max-violations 2 fixtures/chains.asm");
  EXPECT_EQ(github.status, 3);
  EXPECT_EQ(github.err,
            "::error title=chain stack above 200::entry 240 (unbounded, reaches an indirect call): entry -> top -> "
            "middle -> leaf\n"
            "::error title=chain stack above 200::top 224 (reaches an indirect call): top -> middle -> leaf\n"
            "::error title=chain stack above 200::… and 1 more\n")
      << github.err;
  const ShellRun markdown = Shell("$REPORT --max-stack 100 --format=markdown fixtures/chains.asm");
  EXPECT_EQ(markdown.status, 3);
  EXPECT_EQ(markdown.err, "### frame above 100 in 1 function\n\n| Function | Frame |\n|---|---:|\n| middle | 176 |\n\n")
      << markdown.err;
  const ShellRun none = Shell("$REPORT --max-chain 200 --max-violations 0 fixtures/chains.asm");
  EXPECT_EQ(none.err, "chain stack above 200 in 3 functions:\n  … and 3 more\n");

  // 300 callers of one 300-function cycle: each path names the cycle, and its
  // members are listed once.
  std::string text = ChainListing(300, true);
  for (int i = 0; i < 300; ++i) {
    const uint32_t at = 0x200000 + 16 * i;
    text += Function(at, "caller" + std::to_string(i)) + Call(at, 0x100000, "f0");
  }
  const std::string listing = Scratch("cycle.asm", text);
  for (const char* format : {"text", "github", "markdown"}) {
    const ShellRun run =
        Shell(std::string("$REPORT --max-chain 0 --max-violations 1000 --format ") + format + " '" + listing + "'");
    EXPECT_EQ(run.status, 3);
    size_t members = 0;  // the cycle's members, listed together
    for (size_t at = run.err.find("f149, f150"); at != std::string::npos; at = run.err.find("f149, f150", at + 1)) {
      ++members;
    }
    EXPECT_EQ(members, 1u) << format;
    EXPECT_NE(run.err.find("caller7"), std::string::npos) << format;
    EXPECT_NE(run.err.find("cycle #0"), std::string::npos) << format;
    EXPECT_LT(run.err.size(), 2 * text.size()) << format;
  }
}

// A long chain: every function of it is beyond the limit, but only 20 are told by
// default, so what is told stays within a few times the listing (it once grew with
// the square of the chain's length).
TEST(ReportGates, LimitsOfALongChainStayLinear) {
  const std::string text = ChainListing(20000, false);
  const std::string listing = Scratch("long_chain.asm", text);
  const ShellRun run = Shell("$REPORT --max-chain 0 '" + listing + "'");
  EXPECT_EQ(run.status, 3);
  EXPECT_NE(run.err.find("chain stack above 0 in 20000 functions:\n  f0 320000: f0 -> f1 -> "), std::string::npos);
  EXPECT_NE(run.err.find("\n  … and 19980 more\n"), std::string::npos);
  EXPECT_LT(run.err.size(), 3 * text.size());
}

// The diff sees every figure and mark: each pair it gives equals the figures the
// two builds' own JSON documents hold; it sorts by the chosen figure and gates on
// growth with status 3, in the same formats as the limits.
TEST(ReportGates, DiffOfEveryMarkSortsAndGates) {
  const std::string old = Scratch("old.asm", Function(0x100000, "main") + Line(0x100000, "94 21 ff f0 \tstwu    r1,-16(r1)") +
                                                 Call(0x100004, 0x100020, "work") + Function(0x100020, "work") +
                                                 Line(0x100020, "94 21 ff e0 \tstwu    r1,-32(r1)") +
                                                 Line(0x100024, "4e 80 00 20 \tblr"));
  // work now calls itself, calls through a register and moves r1 again.
  const std::string now = Scratch("new.asm", Function(0x100000, "main") + Line(0x100000, "94 21 ff f0 \tstwu    r1,-16(r1)") +
                                                 Call(0x100004, 0x100020, "work") + Function(0x100020, "work") +
                                                 Line(0x100020, "94 21 ff c0 \tstwu    r1,-64(r1)") +
                                                 Line(0x100024, "7c 21 49 6e \tstwux   r1,r1,r9") +
                                                 Line(0x100028, "4e 80 04 21 \tbctrl") + Call(0x10002c, 0x100020, "work") +
                                                 Line(0x100030, "4e 80 00 20 \tblr"));
  const ShellRun diff = Shell("$REPORT --diff --json '" + old + "' '" + now + "'");
  ASSERT_EQ(diff.status, 0) << diff.err;
  rapidjson::Document d, before, after;
  d.Parse(diff.out.c_str());
  before.Parse(Shell("$REPORT --json '" + old + "'").out.c_str());
  after.Parse(Shell("$REPORT --json '" + now + "'").out.c_str());
  ASSERT_TRUE(d.IsObject() && before.IsObject() && after.IsObject());
  ASSERT_EQ(d["changed"].Size(), 2u);
  size_t marksChanged = 0;
  for (const auto& row : d["changed"].GetArray()) {
    const auto& o = before["functions"][row["num"][0].GetUint()];
    const auto& n = after["functions"][row["num"][1].GetUint()];
    for (const char* key : {"size", "stack", "frame", "chain_stack", "calls", "called", "self_calls", "recursive",
                            "unbounded", "indirect", "reaches_indirect", "dynamic", "reaches_dynamic"}) {
      EXPECT_TRUE(row[key][0] == o[key] && row[key][1] == n[key]) << row["name"].GetString() << " " << key;
      if (row[key][0].IsBool() && row[key][0] != row[key][1]) ++marksChanged;
    }
  }
  EXPECT_EQ(marksChanged, 9u);  // work gains all six marks, main the three it reaches
  EXPECT_EQ(d["old"]["path"].GetString(), old);
  EXPECT_EQ(d["new"]["kind"].GetString(), std::string("listing"));
  const ShellRun table = Shell("$REPORT --diff '" + old + "' '" + now + "'");
  EXPECT_NE(table.out.find(" work +recursive +unbounded +indirect +reaches_indirect +dynamic +reaches_dynamic"),
            std::string::npos)
      << table.out;
  EXPECT_NE(table.out.find(" main +unbounded +reaches_indirect +reaches_dynamic\n"), std::string::npos) << table.out;

  // --sort: the rows by the absolute change of the chosen figure.
  const ShellRun bySize = Shell("$REPORT --diff --csv golden/diff_old.asm golden/diff_new.asm");
  const ShellRun byChain = Shell("$REPORT --diff --csv --sort chain golden/diff_old.asm golden/diff_new.asm");
  ASSERT_EQ(byChain.status, 0) << byChain.err;
  auto firstRow = [](const std::string& csv) { return csv.substr(csv.find('\n') + 1, csv.find(',', csv.find('\n')) - csv.find('\n') + 30); };
  EXPECT_NE(firstRow(byChain.out).find("added,fresh,1,"), std::string::npos) << byChain.out;
  EXPECT_NE(firstRow(bySize.out).find("changed,dup,2,"), std::string::npos) << bySize.out;  // the second "dup"

  // Gates on growth: just above the growth passes, one byte below fails.
  const std::string pair = " '" + old + "' '" + now + "'";
  EXPECT_EQ(Shell("$REPORT --diff --max-chain-increase 32 --max-stack-increase 32" + pair).status, 0);
  const ShellRun gate = Shell("$REPORT --diff --max-chain-increase 31 --format github" + pair);
  EXPECT_EQ(gate.status, 3);
  EXPECT_EQ(gate.err,
            "::error title=chain stack increase above 31::work 32 -> 64 (+32)\n"
            "::error title=chain stack increase above 31::main 48 -> 80 (+32)\n");
  const ShellRun stack = Shell("$REPORT --diff --max-stack-increase 31" + pair);
  EXPECT_EQ(stack.status, 3);
  EXPECT_NE(stack.err.find("stack increase above 31 in 1 function:\n  work 32 -> 64 (+32)\n"), std::string::npos)
      << stack.err;
  EXPECT_EQ(Shell("$REPORT --sort chain fixtures/chains.asm").status, 2);  // only with --diff
}

// Names whole in every output, looked up by any of their forms; an unknown one is
// answered with the nearest names.
TEST(ReportGates, WholeNamesAndTheirLookups) {
  const std::string longName = std::string(300, 'n') + "@@LONG_1.0";
  const std::string listing =
      Scratch("names.asm", Function(0x100000, "main") + Call(0x100000, 0x100010, longName) +
                               Call(0x100004, 0x100020, "_Z3addii") + Function(0x100010, longName) +
                               Line(0x100010, "4e 80 00 20 \tblr") + Function(0x100020, "_Z3addii") +
                               Line(0x100020, "4e 80 00 20 \tblr"));
  const ShellRun json = Shell("$REPORT --json --demangle '" + listing + "'");
  ASSERT_EQ(json.status, 0) << json.err;
  rapidjson::Document d;
  d.Parse(json.out.c_str());
  EXPECT_EQ(d["functions"][1]["name"].GetString(), longName);
  std::string filtered;
  RunProgram({"sh", "-c", "echo _Z3addii | c++filt"}, {}, filtered);
  EXPECT_EQ(d["functions"][2]["demangled"].GetString() + std::string("\n"), filtered);
  EXPECT_TRUE(d["functions"][0]["demangled"].IsNull());
  EXPECT_NE(Shell("$REPORT --csv '" + listing + "'").out.find("," + longName + ","), std::string::npos);

  const struct {
    std::string root;
    int status;
    const char* shown;  // a label the graph holds
  } lookups[] = {
      {longName, 0, "nnnn"},                                   // the whole name
      {std::string(300, 'n'), 0, "nnnn"},                      // without its version
      {"'add(int, int)' --demangle", 0, "add(int, int)"},      // demangled
      {"main --callers", 0, "main"},
  };
  for (const auto& c : lookups) {
    const ShellRun run = Shell("$REPORT --dot --root " + c.root + " '" + listing + "'");
    EXPECT_EQ(run.status, c.status) << c.root.substr(0, 40) << run.err;
    EXPECT_NE(run.out.find(c.shown), std::string::npos) << c.root.substr(0, 40);
  }
  const ShellRun unknown = Shell("$REPORT --dot --root mian '" + listing + "'");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("no function named mian in"), std::string::npos) << unknown.err;
  EXPECT_NE(unknown.err.find("; nearest: main"), std::string::npos) << unknown.err;

  // An alias from the executable's symbol table finds its function.
  const ShellRun alias = Shell("$REPORT --dot --root impl_alias fixtures/aliases");
  EXPECT_EQ(alias.status, 0) << alias.err;
  EXPECT_NE(alias.out.find("label=\"impl\\n"), std::string::npos) << alias.out;
}

// Several roots give the union of what each reaches, toward callees or callers;
// roots are outlined twice, a self-call is a loop.
TEST(ReportGates, DotRootsCallersAndLoops) {
  const ShellRun down = Shell("$REPORT --dot --root middle --root factorial fixtures/chains.asm");
  ASSERT_EQ(down.status, 0) << down.err;
  for (const char* node : {"f2 [", "f3 [", "f4 ["}) EXPECT_NE(down.out.find(node), std::string::npos) << node;
  EXPECT_EQ(down.out.find("f7 ["), std::string::npos);
  EXPECT_NE(down.out.find("f2 -> f2 [label=\"1\"]"), std::string::npos) << down.out;  // factorial calls itself
  EXPECT_NE(down.out.find("f2 [label=\"factorial\\nstack 20\\nchain 16\", color=red, fontcolor=red, peripheries=2];"),
            std::string::npos)
      << down.out;
  const ShellRun up = Shell("$REPORT --dot --callers --root leaf --depth 2 fixtures/chains.asm");
  ASSERT_EQ(up.status, 0) << up.err;
  for (const char* node : {"f3 [", "f4 [", "f6 ["}) EXPECT_NE(up.out.find(node), std::string::npos) << node;
  for (const char* node : {"f7 [", "f0 [", "f5 ["}) EXPECT_EQ(up.out.find(node), std::string::npos) << node;
}

}  // namespace

namespace {

FunctionFigures Figures(const std::string& name, int32_t size, std::vector<std::string> aliases = {}) {
  FunctionFigures f;
  f.name = name;
  f.size = size;
  f.aliases = std::move(aliases);
  return f;
}

// Pairs by whole name first (several of a name in order), then what is left by the
// name without its version, then by alias; a pair under another name is changed.
TEST(ReportGates, DiffPairsByNameThenVersionThenAlias) {
  std::vector<FunctionFigures> before = {Figures("dup", 1), Figures("read@@V_1", 2), Figures("dup", 3),
                                         Figures("_IO_puts", 4, {"puts"}), Figures("gone", 5), Figures("same", 6)};
  std::vector<FunctionFigures> after = {Figures("puts", 4), Figures("dup", 1), Figures("read@@V_2", 2),
                                        Figures("dup", 30), Figures("fresh", 7), Figures("same", 6)};
  before[2].occurrence = 2;  // the second "dup" of each build
  after[3].occurrence = 2;
  const BuildDiff diff = DiffBuilds(before, after);
  std::vector<std::string> rows;
  for (const DiffRow& row : diff.rows) {
    rows.push_back(std::string(1, row.kind) + (row.before ? row.before->name : "") + ">" +
                   (row.after ? row.after->name : ""));
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"~dup>dup", "+>fresh", "-gone>", "~_IO_puts>puts", "~read@@V_1>read@@V_2"}));
  EXPECT_EQ(diff.changed, 3u);
  ASSERT_EQ(diff.added.size(), 1u);
  ASSERT_EQ(diff.removed.size(), 1u);
}

}  // namespace
