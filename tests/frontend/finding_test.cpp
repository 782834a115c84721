// The window's keys for finding one's way, through the event loop on the headless
// display: the search and go-to fields, n, the info line, demangled names, the
// reversed order and Backspace in the calls view.
#include <cstdio>
#include <memory>

#include "frontend/finding.h"
#include "platform/keyboard.h"
#include "tests/frontend/frontend_fixture.h"

namespace {

// c++filt's reading of a name: the oracle of the demangled names.
std::string CxxFilt(const std::string& name) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("c++filt '" + name + "'").c_str(), "r"), pclose);
  if (!pipe) return "";
  std::string out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) out += buffer;
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

const char kMangled[] = "_ZN10tamberlisk6window12RedrawBottomEPKcij";
const char kLongMangled[] =
    "_ZNSt6vectorINSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEESaIS5_EE17_M_realloc_insertIJRKS5_EEEvN9__"
    "gnu_cxx17__normal_iteratorIPS5_S7_EEDpOT_";

class FindingTest : public FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    ResetNav();
  }
  void TearDown() override {
    ResetNav();
    FrontendTest::TearDown();
  }
  // 60 functions f0 to f59, each 16 bytes from 0x100000, some with names of
  // another kind; f0 calls f1 to f3.
  void StartList() {
    std::vector<FuncSpec> funcs;
    for (int i = 0; i < 60; ++i) funcs.push_back({"f" + std::to_string(i), 16, {}, 8});
    funcs[40].name = "__libc_malloc@@GLIBC_2.0";
    funcs[45].name = kMangled;
    funcs[50].name = "Malloc_helper";
    funcs[55].name = kLongMangled;
    funcs[0].calls = {"f1", "f2", "f3"};
    funcs[2].calls = {kMangled};
    LoadTables(funcs);
    OpenWindowWithView();
    DoFuncsList();
  }
  void Type(const std::string& keys) {
    for (char c : keys) display->QueueKeyChar(c);
  }
  void Pass() {
    display->EndBatch();
    EventLoopPass();
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const platform::ModelText& t : Model().texts) texts.push_back(t.text);
    return texts;
  }
  // The name cell of list row r of the page shown.
  std::string NameCell(int row) const { return GadgetWithId(15 + 8 * row + 1).label; }
};

TEST_F(FindingTest, SlashFindsByNameInTheCurrentOrder) {
  const struct {
    const char* what;
    const char* keys;  // typed in one drain; \r is Enter, \b Backspace, \x1b Escape
    int32_t firstFunc;
    int32_t marked;    // list position marked, -1 for none
    std::vector<std::string> texts;
  } cases[] = {
      {"a name on a later page", "/malloc\r", 33, 40, {"Function 33/60"}},
      {"ignoring case, from the position shown", "/MALLOC_H\r", 33, 50, {"Function 33/60"}},
      {"without its version", "/__libc_malloc\r", 33, 40, {"Function 33/60"}},
      {"by the demangled name", "/window::redraw\r", 33, 45, {"Function 33/60"}},
      {"Backspace edits the text", "/f2x\b2\r", 22, 22, {"Function 22/60"}},
      {"nothing matches: the field says so and stays", "/nothing\r", 0, -1, {"/nothing  (no match)"}},
      {"q and L go into the field", "/qL", 0, -1, {"/qL_"}},
      {"Escape leaves the field, not the program", "/f1\x1b", 0, -1, {"Function 0/60"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetNav();
    StartList();
    Type(c.keys);
    Pass();
    EXPECT_EQ(P.quit, 0);
    EXPECT_EQ(P.sortKey, 'O');
    EXPECT_EQ(P.firstFunc, c.firstFunc);
    EXPECT_EQ(nav.markedPos, c.marked);
    EXPECT_EQ(Texts(), c.texts);
    if (c.marked >= 0) {
      const int row = c.marked - c.firstFunc;
      EXPECT_EQ(NameCell(row), std::string("> ") + P.funcs[c.marked].name);
      EXPECT_EQ(NameCell(row == 0 ? 1 : 0).rfind("> ", 0), std::string::npos);  // one row marked
    }
    MyCloseWin();
    ReleaseTables();
  }
}

TEST_F(FindingTest, NFindsTheNextOneAndWraps) {
  StartList();
  Type("/malloc\r");
  Pass();
  const int32_t expected[] = {50, 40, 50};
  for (int32_t marked : expected) {
    Type("n");
    Pass();
    EXPECT_EQ(nav.markedPos, marked);
    EXPECT_EQ(P.firstFunc, 33);
  }
  // From the position shown once a page has moved on.
  display->QueueClickGadget(6);  // |<
  Pass();
  EXPECT_EQ(nav.markedPos, -1);
  Type("n");
  Pass();
  EXPECT_EQ(nav.markedPos, 40);
  // In the order shown: sorted by name, "Malloc_helper" comes before "__libc_malloc".
  display->QueueClickGadget(13);
  Pass();
  display->QueueClickGadget(6);
  Pass();
  Type("n");
  Pass();
  EXPECT_EQ(P.funcs[nav.markedPos].sortLink->name, std::string("Malloc_helper"));
}

TEST_F(FindingTest, GGoesToTheFunctionHoldingAnAddress) {
  const struct {
    const char* keys;
    int32_t marked;
    std::vector<std::string> texts;
  } cases[] = {
      {"g100020\r", 2, {"Function 2/60"}},    // f2's first byte
      {"g0x10002f\r", 2, {"Function 2/60"}},  // its last
      {"g1003B4\r", 59, {"Function 33/60"}},
      {"g0ff000\r", -1, {"Go to address: 0ff000  (no function there)"}},
      {"gzz\r", -1, {"Go to address: zz  (no function there)"}},
      {"g\r", -1, {"Go to address:   (no function there)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    ResetNav();
    StartList();
    Type(c.keys);
    Pass();
    EXPECT_EQ(nav.markedPos, c.marked);
    EXPECT_EQ(Texts(), c.texts);
    MyCloseWin();
    ReleaseTables();
  }
}

TEST_F(FindingTest, IShowsTheWholeNameAndFiguresUntilTheNextPage) {
  StartList();
  // The row under the pointer: the third row, f2.
  display->QueueMouseMove(200, 32 + 2 * 20 + 5);
  Type("i");
  Pass();
  EXPECT_EQ(Texts(), std::vector<std::string>{
                         "f2: at 00100020, 16 bytes, 1 calls, 1 callers, 0 branches, stack 8"});
  EXPECT_EQ(Model().texts[0].y, 580);
  // A long name, demangled: over both lines of the bottom area.
  P.firstFunc = 55;
  display->QueueMouseMove(200, 40);
  Type("Ci");
  Pass();
  const std::string name = CxxFilt(kLongMangled);
  ASSERT_GT(name.size(), 100u);
  const std::vector<std::string> texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  // Too long for both lines: its start and its end, then the figures.
  const std::string figures = ": at 00100370, 16 bytes, 0 calls, 0 callers, 0 branches, stack 8";
  const std::string shown = texts[0] + texts[1];
  EXPECT_EQ(texts[0].size(), 77u);
  EXPECT_EQ(shown.size(), 154u);
  const std::size_t dots = shown.find("...");
  ASSERT_NE(dots, std::string::npos);
  EXPECT_EQ(shown.substr(0, dots), name.substr(0, dots));
  const std::size_t tail = shown.size() - figures.size() - dots - 3;
  EXPECT_EQ(shown.substr(dots + 3, tail), name.substr(name.size() - tail));
  EXPECT_EQ(shown.substr(shown.size() - figures.size()), figures);
  EXPECT_EQ(Model().texts[1].y, 590);
  // The next page shows the position again; the pointer on no row shows nothing.
  display->QueueMouseMove(700, 590);
  Type("i");
  Pass();
  display->QueueClickGadget(3);
  Pass();
  EXPECT_EQ(Texts(), std::vector<std::string>{"Function 33/60"});
  // In the calls view: the shown function.
  display->QueueClickGadget(6);
  Pass();
  display->QueueClickGadget(15);
  Pass();
  Type("i");
  Pass();
  EXPECT_EQ(Texts(), std::vector<std::string>{
                         "f0: at 00100000, 16 bytes, 3 calls, 0 callers, 0 branches, stack 8"});
}

TEST_F(FindingTest, CShowsTheNamesDemangledAndSortsWhatIsShown) {
  StartList();
  P.firstFunc = 33;
  Type("C");
  Pass();
  EXPECT_EQ(NameCell(45 - 33), CxxFilt(kMangled));
  EXPECT_EQ(NameCell(40 - 33), "__libc_malloc@@GLIBC_2.0");  // no C++ name
  // Sorted by name, the demangled names sort as shown: "tamberlisk::..." and
  // "void std::..." after every "f...", where their mangled names ("_Z...") would
  // come first.
  display->QueueClickGadget(13);
  Pass();
  display->QueueClickGadget(1);
  Pass();
  EXPECT_EQ(NameCell(25), CxxFilt(kMangled));
  EXPECT_EQ(NameCell(26), CxxFilt(kLongMangled));
  // The calls view shows them too.
  display->QueueClickGadget(14);
  Pass();
  display->QueueClickGadget(6);
  Pass();
  display->QueueClickGadget(15 + 8 * 2 + 1);  // f2
  Pass();
  ASSERT_EQ(P.mode, 'C');
  ASSERT_EQ(P.curFunc, 2);
  EXPECT_EQ(GadgetWithId(16).label, ("-1-> " + CxxFilt(kMangled)).substr(0, 20));
  // C again: the table's names, in their own order.
  Type("C");
  Pass();
  EXPECT_EQ(P.mode, 'C');
  EXPECT_EQ(GadgetWithId(16).label, std::string("-1-> ") + std::string(kMangled).substr(0, 15));
  display->QueueClickGadget(13);
  Pass();
  display->QueueClickGadget(6);
  Pass();
  EXPECT_EQ(NameCell(1), kMangled);
  EXPECT_EQ(NameCell(2), kLongMangled);
}

TEST_F(FindingTest, ROnceReversesTheOrderAndTwiceRestoresIt) {
  StartList();
  display->QueueClickGadget(12);  // by size: all equal, so file order
  Pass();
  const struct {
    int32_t firstRow;
  } steps[] = {{59}, {0}, {59}};
  for (const auto& s : steps) {
    Type("r");
    Pass();
    EXPECT_EQ(button2funcnum[14], s.firstRow);
    EXPECT_EQ(P.sortKey, 'S');
  }
  // A sort key chosen anew is ascending again.
  display->QueueClickGadget(14);
  Pass();
  EXPECT_EQ(button2funcnum[14], 0);
}

TEST_F(FindingTest, BackspaceWalksBackMoreThan64CallsPages) {
  // c0 calls c1, which calls c2, and so on: the first callee each time.
  std::vector<FuncSpec> chain;
  for (int i = 0; i < 80; ++i) chain.push_back({"c" + std::to_string(i), 4, {}, 0});
  for (int i = 0; i + 1 < 80; ++i) chain[i].calls = {"c" + std::to_string(i + 1)};
  LoadTables(chain);
  OpenWindowWithView();
  DoFuncsList();
  display->QueueClickGadget(15);
  Pass();
  for (int i = 1; i < 80; ++i) {
    display->QueueClickGadget(16);
    Pass();
    ASSERT_EQ(P.curFunc, i);
  }
  // Clicking the title shows the same function: no step.
  display->QueueClickGadget(15);
  Pass();
  for (int i = 78; i >= 0; --i) {
    Type("\b");
    Pass();
    ASSERT_EQ(P.curFunc, i);
    ASSERT_EQ(P.mode, 'C');
  }
  // Nothing left to go back to; the raw Backspace key reads the same.
  display->QueueRawKey(platform::kRawCodeBackspace);
  Pass();
  EXPECT_EQ(P.curFunc, 0);
  // In the list Backspace does nothing.
  display->QueueClickGadget(14);
  Pass();
  Type("\b");
  Pass();
  EXPECT_EQ(P.mode, 'L');
}

// The keys of the window's own codes still act as they did, and the new keys
// leave every page as it was until they are pressed.
TEST_F(FindingTest, TheKeysOfTheWindowsOwnCodesAreUnchanged) {
  StartList();
  Type("L");
  Pass();
  EXPECT_EQ(P.sortKey, 'B');
  Type("M");
  Pass();
  EXPECT_EQ(P.sortKey, 'p');
  Type("q");
  Pass();
  EXPECT_EQ(P.quit, 1);
}

}  // namespace
