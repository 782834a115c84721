// The program end to end: tamberlisk-script chooses the sample PowerPC
// executable, the real objdump disassembles it, and the console report and the
// dumped pages must agree with what the report command prints for it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/read_file.h"
#include "tests/support/scratch.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string Fitted(std::string text) {
  text.resize(20, ' ');
  return text;
}

// What the report says: functions in table order with their figures, and the
// shown call entries (nonzero counts) in table order.
struct Report {
  struct Func {
    std::string name;
    std::vector<std::string> columns;  // size, call, called, branch, stack, stackR
  };
  struct Call {
    std::string caller, target, count;
  };
  std::vector<Func> funcs;
  std::vector<Call> calls;
};

Report ParseReport(const std::string& console) {
  Report report;
  std::istringstream in(console);
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> w = Words(line);
    if (w.size() == 16 && w[0] == "Function" && w[6] == "bytes") {
      const std::string stackR = w[15].substr(1, w[15].size() - 2);
      report.funcs.push_back({w[4], {w[5], w[10], w[8], w[12], w[14], stackR}});
    } else if (w.size() == 11 && w[0] == "Call" && w[4] == "Function" && w[10] != "0)") {
      report.calls.push_back({w[5], w[7], w[10].substr(0, w[10].size() - 1)});
    }
  }
  return report;
}

struct DumpGadget {
  int id = 0, x = 0, y = 0, width = 0, height = 0, checked = 0;
  std::string kind, label;
};

struct Page {
  std::vector<DumpGadget> gadgets;
  std::vector<std::string> texts;
  // Labels of the buttons at this x from this GadgetID on, top to bottom.
  std::vector<std::string> Column(int x, int fromId) const {
    std::vector<std::string> labels;
    for (const DumpGadget& g : gadgets) {
      if (g.x == x && g.id >= fromId) labels.push_back(g.label);
    }
    return labels;
  }
  const DumpGadget* WithId(int id) const {
    for (const DumpGadget& g : gadgets) {
      if (g.id == id) return &g;
    }
    return nullptr;
  }
};

// The label between the quotes that end a dump line (the sample's names need
// no escapes).
std::string QuotedTail(const std::string& line) {
  const std::size_t open = line.find('"');
  return line.substr(open + 1, line.size() - open - 2);
}

std::vector<Page> ParseDump(const std::string& dump) {
  std::vector<Page> pages;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "page") {
      pages.emplace_back();
    } else if (kind == "gadget") {
      DumpGadget g;
      int listIndex = 0;
      words >> listIndex >> g.id >> g.kind >> g.x >> g.y >> g.width >> g.height >> g.checked;
      g.label = QuotedTail(line);
      pages.back().gadgets.push_back(g);
    } else if (kind == "text") {
      pages.back().texts.push_back(QuotedTail(line));
    }
  }
  return pages;
}

bool HasPowerPcObjdump() {
  for (const char* dir : {"/usr/bin", "/usr/local/bin"}) {
    if (access((std::string(dir) + "/powerpc-linux-gnu-objdump").c_str(), X_OK) == 0) return true;
  }
  return false;
}

class ScriptEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HasPowerPcObjdump()) GTEST_SKIP() << "powerpc-linux-gnu-objdump is not installed";
    ASSERT_FALSE(scratch.dir.empty());
    fs::create_directories(dir / "run");
    // A RAM disk of this test's own, so that parallel tests do not share a listing.
    scratch.SetEnv("XDG_RUNTIME_DIR", (dir / "run").string());
  }

  // Runs a program with these arguments, its standard output into `out` and its
  // standard error into dir/stderr; returns its exit status.
  int Run(std::vector<std::string> args, const fs::path& out) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, (dir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  int RunScript(const std::string& events, std::string& console, std::vector<Page>& pages) {
    std::ofstream(dir / "events") << events;
    const int status = Run({TAMBERLISK_SCRIPT, "--choose", SAMPLE_EXECUTABLE, "--events", (dir / "events").string(),
                            "--dump", (dir / "dump").string()},
                           dir / "console");
    console = ReadFile(dir / "console");
    pages = ParseDump(ReadFile(dir / "dump"));
    return status;
  }

  Scratch scratch{"tamberlisk-e2e"};
  const fs::path dir{scratch.dir};
};

TEST_F(ScriptEndToEnd, ReportListSortAndCallsViewOfTheSample) {
  ASSERT_EQ(Run({TAMBERLISK_REPORT, SAMPLE_EXECUTABLE}, dir / "report"), 0);
  const std::string expected = ReadFile(dir / "report");
  const Report report = ParseReport(expected);
  ASSERT_GT(report.funcs.size(), 27u);

  // Where main stands in file order, and the clicks that bring its row up.
  std::size_t mainPos = 0;
  while (mainPos < report.funcs.size() && report.funcs[mainPos].name != "main") ++mainPos;
  ASSERT_LT(mainPos, report.funcs.size());
  const int total = static_cast<int>(report.funcs.size());
  int first = 0;
  std::string events = "# sort by name, back to file order, then page to main\nclick 13\ndrain\nclick 14\ndrain\n";
  while (static_cast<int>(mainPos) >= first + 27) {
    events += "click 2\ndrain\n";
    first = std::min(first + 27, total - 27);
  }
  const int mainRowId = 15 + 8 * (static_cast<int>(mainPos) - first) + 1;  // its name cell
  events += "click " + std::to_string(mainRowId) + "\ndrain\nclick 16\ndrain\nkey q\n";

  std::string console;
  std::vector<Page> pages;
  ASSERT_EQ(RunScript(events, console, pages), 0) << ReadFile(dir / "stderr");
  // The program prints exactly what the report command prints for the same executable.
  EXPECT_EQ(console, expected);
  EXPECT_EQ(console.rfind("DISASSEMBLING, PLEASE WAIT ...\n<Tamberlisk: RAM:dump.asm >\n", 0), 0u);

  // The pages: first, sorted by name, file order, paged, calls of main, a callee of main.
  ASSERT_GE(pages.size(), 5u);
  const Page& list = pages[0];
  ASSERT_EQ(list.gadgets.size(), 14u + 27 * 8);
  EXPECT_TRUE(list.texts.empty());
  for (int row = 0; row < 27; ++row) {
    const Report::Func& f = report.funcs[row];
    SCOPED_TRACE(f.name);
    const DumpGadget* name = list.WithId(16 + 8 * row);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->label, f.name);
    EXPECT_EQ(name->y, 32 + 20 * row);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(list.WithId(17 + 8 * row + k)->label, f.columns[k]);
  }
  EXPECT_EQ(list.WithId(14)->checked, 1);

  const Page& byName = pages[1];
  std::vector<std::string> names;
  for (const Report::Func& f : report.funcs) names.push_back(f.name);
  std::stable_sort(names.begin(), names.end());
  for (int row = 0; row < 27; ++row) EXPECT_EQ(byName.WithId(16 + 8 * row)->label, names[row]);
  EXPECT_EQ(byName.WithId(13)->checked, 1);
  EXPECT_EQ(byName.texts, std::vector<std::string>{"Function 0/" + std::to_string(total)});
  EXPECT_EQ(pages[2].WithId(16)->label, report.funcs[0].name);
  EXPECT_EQ(pages[pages.size() - 3].texts, std::vector<std::string>{"Function " + std::to_string(first) + "/" +
                                                               std::to_string(total)});

  // main's calls view against the report's call lines.
  const Page& calls = pages[pages.size() - 2];
  std::vector<std::string> callees, callers;
  std::map<std::string, std::string> sizeOf;
  for (const Report::Func& f : report.funcs) sizeOf[f.name] = f.columns[0];
  for (const Report::Call& c : report.calls) {
    if (c.caller == "main" && sizeOf.count(c.target)) callees.push_back(Fitted("-" + c.count + "-> " + c.target));
    if (c.target == "main") callers.push_back(Fitted(c.caller + " -" + c.count + "->"));
  }
  ASSERT_FALSE(callees.empty());
  callees.resize(std::min<std::size_t>(callees.size(), 26));
  const Report::Func& mainFunc = report.funcs[mainPos];
  EXPECT_EQ(calls.WithId(15)->label, "main (" + mainFunc.columns[0] + " bytes)Stack:" + mainFunc.columns[4]);
  EXPECT_EQ(calls.Column(534, 16), callees);
  EXPECT_EQ(calls.Column(2, 16), callers);
  EXPECT_EQ(calls.texts.size(), 1u);

  // Its first callee opened in turn: the title begins with the name the button showed.
  const std::string shownName = Words(callees[0].substr(callees[0].find("> ") + 2))[0];
  const std::string title = pages.back().WithId(15)->label;
  EXPECT_EQ(title.rfind(shownName, 0), 0u) << title;
}

// Every kind of event line the runner reads, each ending in the page it asks for.
TEST_F(ScriptEndToEnd, ClicksByPositionMovesKeysAndReleases) {
  const std::string events =
      "at 455 10\n"          // inside the "Size" box
      "drain\n"
      "move 5 5\n"
      "raw 77\n"             // cursor down: as the "Stack" box
      "release 77\n"
      "drain\n"
      "key #76\n"            // 'L': as the "Branch" box
      "drain\n"
      "at 130 40\n"          // the name cell of the first row
      "drain\n"
      "at 700 300\n"         // beside every gadget: no page
      "drain\n"
      "at 120 5\n"           // just right of the "Offset" box: no page
      "drain\n"
      "raw 81\n";            // F2 ends the run
  std::string console;
  std::vector<Page> pages;
  ASSERT_EQ(RunScript(events, console, pages), 0) << ReadFile(dir / "stderr");
  ASSERT_EQ(pages.size(), 5u);
  const int checkedBox[] = {14, 12, 8, 9};
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE(p);
    for (int id = 7; id <= 14; ++id) EXPECT_EQ(pages[p].WithId(id)->checked, id == checkedBox[p] ? 1 : 0) << id;
  }
  const DumpGadget* title = pages[4].WithId(15);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->x, 248);
  EXPECT_EQ(title->label.rfind(pages[3].WithId(16)->label + " (", 0), 0u) << title->label;
  ASSERT_EQ(pages[4].texts.size(), 1u);
  EXPECT_EQ(pages[4].texts[0].rfind("Call 0/", 0), 0u);
}

TEST_F(ScriptEndToEnd, WheelAndPageKeys) {
  const std::string events =
      "wheel 2\n"            // two notches down: six rows
      "drain\n"
      "raw 75\n"             // Page Down: as ">>"
      "drain\n"
      "wheel -1\n"
      "wheel -1\n"           // notches of one drain add up
      "drain\n"
      "raw 72\n";            // Home: as "|<"
  std::string console;
  std::vector<Page> pages;
  ASSERT_EQ(RunScript(events, console, pages), 0) << ReadFile(dir / "stderr");
  ASSERT_EQ(pages.size(), 5u);
  const char* positions[] = {"Function 6/", "Function 32/", "Function 26/", "Function 0/"};
  for (int p = 0; p < 4; ++p) {
    ASSERT_EQ(pages[p + 1].texts.size(), 1u);
    EXPECT_EQ(pages[p + 1].texts[0].rfind(positions[p], 0), 0u) << pages[p + 1].texts[0];
  }
  for (const char* bad : {"wheel 0\n", "wheel 101\n", "wheel\n", "wheel 1 2\n"}) {
    std::ofstream(dir / "bad-wheel") << bad;
    EXPECT_EQ(Run({TAMBERLISK_SCRIPT, "--cancel", "--events", (dir / "bad-wheel").string()}, dir / "console"), 2)
        << bad;
  }
}

TEST_F(ScriptEndToEnd, ACancelledRequesterEndsTheRunCleanly) {
  const int status = Run({TAMBERLISK_SCRIPT, "--cancel", "--dump", (dir / "dump").string()}, dir / "console");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadFile(dir / "console"), "");
  EXPECT_EQ(ReadFile(dir / "dump"), "");
}

TEST_F(ScriptEndToEnd, AFileThatIsNoExecutableEndsTheRunWithStatusOne) {
  std::ofstream(dir / "notes.txt") << "plain text, no executable\n";
  const int status = Run({TAMBERLISK_SCRIPT, "--choose", (dir / "notes.txt").string()}, dir / "console");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(ReadFile(dir / "console"), "DISASSEMBLING, PLEASE WAIT ...\nCant disassemble, objdump failed !!\n");
  EXPECT_NE(ReadFile(dir / "stderr"), "");  // objdump's own message
}

}  // namespace

namespace {

TEST_F(ScriptEndToEnd, UsageErrorsAndUnreadableEventsGiveStatusTwo) {
  std::ofstream(dir / "bad-events") << "click 15\nwiggle 3 4\n";
  std::ofstream(dir / "bad-key") << "key qq\n";
  const std::vector<std::vector<std::string>> cases = {
      {TAMBERLISK_SCRIPT},
      {TAMBERLISK_SCRIPT, "--choose", "x", "--cancel"},
      {TAMBERLISK_SCRIPT, "--cancel", "--screen", "800"},
      {TAMBERLISK_SCRIPT, "--cancel", "--events", (dir / "bad-events").string()},
      {TAMBERLISK_SCRIPT, "--cancel", "--events", (dir / "bad-key").string()},
      {TAMBERLISK_SCRIPT, "--cancel", "--events", (dir / "missing").string()},
  };
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(args.size() > 2 ? args[args.size() - 1] : "no options");
    EXPECT_EQ(Run(args, dir / "console"), 2);
    EXPECT_EQ(ReadFile(dir / "console"), "");
  }
  Run({TAMBERLISK_SCRIPT, "--cancel", "--events", (dir / "bad-events").string()}, dir / "console");
  EXPECT_NE(ReadFile(dir / "stderr").find("line 2"), std::string::npos);
}

}  // namespace

namespace {

// The StackR marks of the report command's --csv, by function number: '*' for a
// chain that reaches recursion, '+' for one that reaches an indirect call or a
// dynamic frame, "" otherwise.
std::vector<std::string> ChainMarks(const std::string& csv) {
  std::vector<std::string> marks;
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::istringstream fields(line);
    for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
    // The name may hold commas: count the cells from the end.
    const std::size_t n = cells.size();
    if (n < 16) return {};
    const bool unbounded = cells[n - 4] == "1", indirect = cells[n - 2] == "1", dynamic = cells[n - 1] == "1";
    marks.push_back(unbounded ? "*" : indirect || dynamic ? "+" : "");
  }
  return marks;
}

// --stackr: the StackR column holds the chain stack, as the report command's
// --stackr prints it, with its mark, and sorting by it puts the deepest chains on
// the last page; the info line gives the figure with its mark too.
TEST_F(ScriptEndToEnd, StackRShowsTheChainStackAndSortsByIt) {
  ASSERT_EQ(Run({TAMBERLISK_REPORT, "--csv", SAMPLE_EXECUTABLE}, dir / "csv"), 0);
  const std::vector<std::string> marks = ChainMarks(ReadFile(dir / "csv"));
  ASSERT_EQ(Run({TAMBERLISK_REPORT, "--stackr", SAMPLE_EXECUTABLE}, dir / "report"), 0);
  const std::string expected = ReadFile(dir / "report");
  const Report report = ParseReport(expected);
  ASSERT_GT(report.funcs.size(), 27u);
  bool deeperThanFrame = false;
  for (const Report::Func& f : report.funcs) deeperThanFrame = deeperThanFrame || f.columns[5] != f.columns[4];
  EXPECT_TRUE(deeperThanFrame) << "some chain goes deeper than its own frame";
  ASSERT_EQ(marks.size(), report.funcs.size());
  int marked = 0;
  while (marked < 27 && marks[marked].empty()) ++marked;
  ASSERT_LT(marked, 27) << "a marked chain on the first page";

  std::ofstream(dir / "events") << "click 7\ndrain\nclick 1\ndrain\nclick 6\ndrain\nmove 200 " << 32 + 20 * marked + 5
                                << "\nkey i\ndrain\nkey q\n";
  ASSERT_EQ(Run({TAMBERLISK_SCRIPT, "--stackr", "--choose", SAMPLE_EXECUTABLE, "--events", (dir / "events").string(),
                 "--dump", (dir / "dump").string()},
                dir / "console"),
            0)
      << ReadFile(dir / "stderr");
  EXPECT_EQ(ReadFile(dir / "console"), expected);
  const std::vector<Page> pages = ParseDump(ReadFile(dir / "dump"));
  ASSERT_EQ(pages.size(), 5u);
  for (int row = 0; row < 27; ++row)
    EXPECT_EQ(pages[0].WithId(22 + 8 * row)->label, report.funcs[row].columns[5] + marks[row]);

  // The StackR order, stable from file order; its last page.
  std::vector<std::size_t> byChain(report.funcs.size());
  for (std::size_t i = 0; i < byChain.size(); ++i) byChain[i] = i;
  std::stable_sort(byChain.begin(), byChain.end(), [&](std::size_t a, std::size_t b) {
    return std::stol(report.funcs[a].columns[5]) < std::stol(report.funcs[b].columns[5]);
  });
  const std::size_t first = byChain.size() - 27;
  EXPECT_EQ(pages[2].WithId(7)->checked, 1);
  for (int row = 0; row < 27; ++row) {
    const std::size_t f = byChain[first + row];
    EXPECT_EQ(pages[2].WithId(16 + 8 * row)->label, report.funcs[f].name);
    EXPECT_EQ(pages[2].WithId(22 + 8 * row)->label, report.funcs[f].columns[5] + marks[f]);
  }
  // The info line of a marked row, in StackR order from its start.
  const std::size_t f = byChain[marked];
  // One line, or two where it is longer than the bottom area.
  ASSERT_GE(pages[4].texts.size(), 1u);
  ASSERT_LE(pages[4].texts.size(), 2u);
  const std::string info = pages[4].texts[0] + (pages[4].texts.size() == 2 ? pages[4].texts[1] : "");
  const std::string chain = ", chain stack " + report.funcs[f].columns[5] + marks[f];
  EXPECT_EQ(info.rfind(report.funcs[f].name + ": at ", 0), 0u) << info;
  ASSERT_GE(info.size(), chain.size());
  EXPECT_EQ(info.substr(info.size() - chain.size()), chain) << info;
}

}  // namespace

namespace {

// The events that type `text` into the window, one key each.
std::string Typed(const std::string& text) {
  std::string events;
  for (char c : text) events += std::string("key ") + c + "\n";
  return events;
}

// One function's lines of the listing as the disassembly view shows them: from
// its label line to the blank line after it, tabs to multiples of 8, cut to the
// 99 characters of the window's width.
std::vector<std::string> ListingLinesOf(const std::string& listing, const std::string& name) {
  std::vector<std::string> lines;
  std::istringstream in(listing);
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (!inside && line.size() > name.size() + 3 && line.compare(line.size() - name.size() - 3, std::string::npos,
                                                                  "<" + name + ">:") == 0)
      inside = true;
    if (!inside) continue;
    if (line.empty()) break;
    std::string shown;
    for (char c : line) {
      if (c == '\t') {
        do shown += ' '; while (shown.size() % 8 != 0);
      } else {
        shown += c;
      }
    }
    lines.push_back(shown.substr(0, 99));
  }
  return lines;
}

// Finding one's way in the sample: a name found on a later page, that function's
// disassembly paged to its end and back (held against objdump's own listing),
// Escape back to the list, reverse and restore, an address, the calls view and
// Backspace.
TEST_F(ScriptEndToEnd, FindingYourWayInTheSample) {
  ASSERT_EQ(Run({"/usr/bin/powerpc-linux-gnu-objdump", "-d", SAMPLE_EXECUTABLE}, dir / "listing"), 0);
  const std::vector<std::string> lines = ListingLinesOf(ReadFile(dir / "listing"), "simulate_day");
  ASSERT_GT(lines.size(), 54u);
  ASSERT_EQ(Run({TAMBERLISK_REPORT, SAMPLE_EXECUTABLE}, dir / "report"), 0);
  const Report report = ParseReport(ReadFile(dir / "report"));
  const int total = static_cast<int>(report.funcs.size());
  int found = 0;
  while (found < total && report.funcs[found].name != "simulate_day") ++found;
  ASSERT_LT(found, total);
  ASSERT_GE(found, 27) << "on a later page";
  const int first = std::min(found, total - 27);
  const int rowY = 32 + 20 * (found - first) + 5;

  const std::string events = "key /\n" + Typed("SIMULATE_D") + "key #13\ndrain\n" +  // found
                             "move 200 " + std::to_string(rowY) + "\nkey x\ndrain\n" +     // its lines
                             "click 1\ndrain\nclick 6\ndrain\nkey #27\ndrain\n" +           // end, start, back
                             "key r\ndrain\nkey r\ndrain\n" +                               // reversed, restored
                             "key g\n" + Typed("0x6b4") + "key #13\ndrain\n" +              // function 0
                             "move 700 590\nkey x\ndrain\n" +                               // x on no row: nothing
                             "click 16\ndrain\nclick 16\ndrain\nkey #8\ndrain\nkey x\ndrain\nclick 8\ndrain\n";
  std::string console;
  std::vector<Page> pages;
  ASSERT_EQ(RunScript(events, console, pages), 0) << ReadFile(dir / "stderr");
  ASSERT_EQ(pages.size(), 14u);
  const std::string position = "Function " + std::to_string(first) + "/" + std::to_string(total);

  // The name found, marked on its page.
  EXPECT_EQ(pages[1].texts, std::vector<std::string>{position});
  EXPECT_EQ(pages[1].WithId(15 + 8 * (found - first) + 1)->label, "> simulate_day");

  // The disassembly view: the fixed gadgets, the position, 54 lines; its end; back.
  const int count = static_cast<int>(lines.size());
  const struct {
    int page, from;
  } views[] = {{2, 0}, {3, count - 54}, {4, 0}};
  for (const auto& v : views) {
    SCOPED_TRACE(v.page);
    const Page& page = pages[v.page];
    EXPECT_EQ(page.gadgets.size(), 14u);
    ASSERT_EQ(page.texts.size(), 55u);
    EXPECT_EQ(page.texts[0], "Line " + std::to_string(v.from) + "/" + std::to_string(count));
    for (int k = 0; k < 54; ++k) EXPECT_EQ(page.texts[1 + k], lines[v.from + k]) << k;
  }
  // Escape goes back to the list, at its place.
  EXPECT_EQ(pages[5].texts, std::vector<std::string>{position});
  EXPECT_EQ(pages[5].WithId(16 + 8 * (found - first))->label, "simulate_day");
  // Reversed: the last function first; restored.
  EXPECT_EQ(pages[6].WithId(16 + 8 * 0)->label, report.funcs[total - 1 - first].name);
  EXPECT_EQ(pages[7].WithId(16 + 8 * 0)->label, report.funcs[first].name);
  // The address of function 0: the list from its start, its row marked.
  EXPECT_EQ(pages[8].WithId(16)->label, "> " + report.funcs[0].name);
  // x with the pointer on no row shows nothing: the next page is the calls view
  // of function 0.
  EXPECT_EQ(pages[9].WithId(15)->label.rfind(report.funcs[0].name + " (", 0), 0u);
  // Its first callee, then Backspace back to function 0, its disassembly, and a
  // header check box back to the calls view.
  EXPECT_NE(pages[10].WithId(15)->label, pages[9].WithId(15)->label);
  EXPECT_EQ(pages[11].WithId(15)->label, pages[9].WithId(15)->label);
  EXPECT_EQ(pages[12].texts.at(1), ListingLinesOf(ReadFile(dir / "listing"), report.funcs[0].name).at(0));
  EXPECT_EQ(pages[13].WithId(15)->label, pages[9].WithId(15)->label);
}

}  // namespace

namespace {

// A name the listing does not label, found by the executable's symbol tables: the
// alias at the function's address; and names found without their version.
TEST_F(ScriptEndToEnd, FoundByAnAliasOfTheSymbolTables) {
  const struct {
    const char* query;
    const char* marked;  // the name cell marked, or the field's text when nothing matches
  } cases[] = {
      {"impl_alias", "> impl"},
      {"ENTRY", "> entry"},
      {"no_such_name", "/no_such_name  (no match)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    std::ofstream(dir / "events") << "key /\n" << Typed(c.query) << "key #13\ndrain\nkey #27\ndrain\n";
    ASSERT_EQ(Run({TAMBERLISK_SCRIPT, "--choose", ALIASES_EXECUTABLE, "--events", (dir / "events").string(), "--dump",
                   (dir / "dump").string()},
                  dir / "console"),
              0)
        << ReadFile(dir / "stderr");
    const std::vector<Page> pages = ParseDump(ReadFile(dir / "dump"));
    ASSERT_GE(pages.size(), 2u);
    bool shown = false;
    for (const DumpGadget& g : pages[1].gadgets) shown = shown || g.label == c.marked;
    for (const std::string& t : pages[1].texts) shown = shown || t == c.marked;
    EXPECT_TRUE(shown);
  }
}

}  // namespace
