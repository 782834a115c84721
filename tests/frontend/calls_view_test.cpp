// The calls view: the title, the two columns with their texts, numbering and
// positions, the skip count, and the entries shown for random call graphs.
#include <random>

#include "tests/frontend/frontend_fixture.h"

namespace {

class CallsViewTest : public FrontendTest {
 protected:
  // A linear search over the loaded function table, so LoadTables must have run. An unknown name
  // records a failure without stopping the test and yields 0, which lets the caller go on.
  int32_t NumOf(const std::string& name) const {
    for (int32_t i = 0; i < P.numFuncs; ++i) {
      if (name == P.funcs[i].name) return i;
    }
    ADD_FAILURE() << "no function " << name;
    return 0;
  }
  // The old page is taken down first, then the function and the skip count are set, since
  // DoFuncCalls gets no arguments and finds both in P. Leaving out firstCall resets the count to
  // 0, so an earlier skip never carries over.
  void ShowCalls(const std::string& name, int32_t firstCall = 0) {
    TakePageDown();
    P.curFunc = NumOf(name);
    P.firstCall = firstCall;
    DoFuncCalls();
  }
  // The labels of the buttons after the title at this x, top to bottom.
  std::vector<std::string> Column(int x) const {
    std::vector<std::string> labels;
    for (const platform::ModelGadget& g : ViewGadgets()) {
      // The title has id 15, so the test on the id keeps it out whichever x is asked for.
      if (g.gadgetId > 15 && g.x == x) labels.push_back(g.label);
    }
    return labels;
  }
};

// The x of the right column, which holds the callees; the callers stand in the left one.
constexpr int kRight = 534;
constexpr int kLeft = 2;

// Fits a text to the 20 characters of an entry: "-1-> callee5" has 12 and gains 8 blanks. A longer
// text would be cut.
std::string Padded(std::string text) {
  text.resize(20, ' ');
  return text;
}

// n functions called calleeN and callerN: `hub` calls every callee once and is
// called once by every caller.
std::vector<FuncSpec> Hub(int callees, int callers) {
  std::vector<FuncSpec> funcs;
  FuncSpec hub{"hub", 96, {}, 48};
  for (int i = 0; i < callees; ++i) {
    hub.calls.push_back("callee" + std::to_string(i));
    funcs.push_back({"callee" + std::to_string(i), 4, {}, 0});
  }
  // The hub goes in after its callees, so its own number equals their count: 2 in Hub(2, 3), with
  // the callers at 3 to 5.
  funcs.push_back(hub);
  for (int i = 0; i < callers; ++i) funcs.push_back({"caller" + std::to_string(i), 4, {"hub"}, 0});
  return funcs;
}

TEST_F(CallsViewTest, TitleAndOneCalleeAndOneCaller) {
  // The three calls of setup must come out as one entry with the count 3, not as three entries.
  LoadTables({{"main", 96, {"helper"}, 48}, {"helper", 24, {"setup", "setup", "setup"}, 16}, {"setup", 8, {}, 0}});
  OpenWindowWithView();
  ShowCalls("helper");
  const std::vector<platform::ModelGadget> view = ViewGadgets();
  ASSERT_EQ(view.size(), 3u);
  EXPECT_EQ(Model().gadgets.size(), 17u);  // the fixed 14 on this page too

  const platform::ModelGadget& title = view[0];
  EXPECT_EQ(title.gadgetId, 15);
  EXPECT_EQ(std::vector<int>({title.x, title.y, title.width, title.height}), std::vector<int>({248, 32, 306, 20}));
  EXPECT_EQ(title.label, "helper (24 bytes)Stack:16");
  // The function number of a button is stored at its gadget id minus one, so title 15 is found at
  // index 14.
  EXPECT_EQ(button2funcnum[14], NumOf("helper"));

  const platform::ModelGadget& callee = view[1];
  EXPECT_EQ(callee.gadgetId, 16);
  EXPECT_EQ(std::vector<int>({callee.x, callee.y, callee.width, callee.height}),
            std::vector<int>({534, 52, 266, 20}));
  // The text has 10 characters, so 10 blanks fill it to 20; the caller's text below has 9 and
  // needs 11.
  EXPECT_EQ(callee.label, "-3-> setup" + std::string(10, ' '));
  EXPECT_EQ(button2funcnum[15], NumOf("setup"));

  const platform::ModelGadget& caller = view[2];
  EXPECT_EQ(caller.gadgetId, 17);
  EXPECT_EQ(std::vector<int>({caller.x, caller.y, caller.width, caller.height}), std::vector<int>({2, 52, 266, 20}));
  EXPECT_EQ(caller.label, "main -1->" + std::string(11, ' '));
  EXPECT_EQ(button2funcnum[16], NumOf("main"));

  ShowCalls("main");
  EXPECT_EQ(ViewGadgets()[0].label, "main (96 bytes)Stack:48");
}

TEST_F(CallsViewTest, CalleesAreNumberedBeforeCallers) {
  LoadTables(Hub(2, 3));
  OpenWindowWithView();
  ShowCalls("hub");
  std::vector<std::pair<int, int>> idAndX;
  for (const platform::ModelGadget& g : ViewGadgets()) idAndX.push_back({g.gadgetId, g.x});
  EXPECT_EQ(idAndX, (std::vector<std::pair<int, int>>{
                        {15, 248}, {16, kRight}, {17, kRight}, {18, kLeft}, {19, kLeft}, {20, kLeft}}));
}

TEST_F(CallsViewTest, ColumnsHold26AndSkipFirstCallEntriesEach) {
  LoadTables(Hub(30, 3));
  OpenWindowWithView();
  struct Case {
    int32_t firstCall;
    // The first numbers matter only where the count beside them is not 0.
    int firstCallee, callees, firstCaller, callers;
  };
  // With 2 skipped, 28 of the 30 callees remain and 26 fit, from callee2 on, while of the 3
  // callers only caller2 is left. With 40 skipped both columns are empty.
  const Case cases[] = {{0, 0, 26, 0, 3}, {10, 10, 20, 0, 0}, {2, 2, 26, 2, 1}, {29, 29, 1, 0, 0}, {40, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "firstCall " << c.firstCall);
    ShowCalls("hub", c.firstCall);
    std::vector<std::string> right, left;
    for (int i = 0; i < c.callees; ++i) right.push_back(Padded("-1-> callee" + std::to_string(c.firstCallee + i)));
    for (int i = 0; i < c.callers; ++i) left.push_back(Padded("caller" + std::to_string(c.firstCaller + i) + " -1->"));
    EXPECT_EQ(Column(kRight), right);
    EXPECT_EQ(Column(kLeft), left);
    if (c.callees == 26) {
      int y = 52;
      for (const platform::ModelGadget& g : ViewGadgets()) {
        if (g.x != kRight) continue;
        EXPECT_EQ(g.y, y);
        y += 20;
      }
      // Holds only if all 26 rows were met: 52 + 26 * 20 = 572.
      EXPECT_EQ(y, 572);  // the last at 552
    }
  }
}

// The skip count applies to each column by itself, not to the 11 entries together: 5 exceeds the 3
// callers, but leaves 3 of the 8 callees.
TEST_F(CallsViewTest, FiveSkippedOfThreeCallersAndEightCallees) {
  LoadTables(Hub(8, 3));
  OpenWindowWithView();
  ShowCalls("hub", 5);
  EXPECT_EQ(Column(kLeft), std::vector<std::string>{});
  EXPECT_EQ(Column(kRight), (std::vector<std::string>{Padded("-1-> callee5"), Padded("-1-> callee6"),
                                                       Padded("-1-> callee7")}));
}

TEST_F(CallsViewTest, TextsAreFittedToTwentyCharacters) {
  const std::string name16 = "sixteen_chars_ab";
  const std::string name18 = "eighteen_chars_abc";
  const std::string name15 = "fifteen_chars_a";
  // The count and arrow add 5 characters. A caller name of 16 makes 21 and loses the ">", one of
  // 18 keeps only " -". A callee name of 15 just fits, so the two callees end up with the same
  // text but stay separate entries.
  LoadTables({{name16, 4, {"target"}, 0},
              {name18, 4, {"target"}, 0},
              {"target", 4, {name15, name15 + "_and_more"}, 0},
              {name15, 4, {}, 0},
              {name15 + "_and_more", 4, {}, 0}});
  OpenWindowWithView();
  ShowCalls("target");
  EXPECT_EQ(Column(kLeft), (std::vector<std::string>{name16 + " -1-", name18 + " -"}));
  EXPECT_EQ(Column(kRight), (std::vector<std::string>{"-1-> " + name15, "-1-> " + name15}));
}

TEST_F(CallsViewTest, InternalJumpsAndUnknownSymbolsAreNotShown) {
  // The calls of loop to itself and to printf, which is not in the table, give no entry, so only
  // the title is left.
  LoadTables({{"loop", 16, {"loop", "loop", "printf"}, 0}, {"other", 4, {}, 0}});
  OpenWindowWithView();
  ShowCalls("loop");
  ASSERT_EQ(ViewGadgets().size(), 1u);
  EXPECT_EQ(ViewGadgets()[0].gadgetId, 15);
}

TEST_F(CallsViewTest, RepeatedCallsAcrossOtherTargetsShowOnceWithTheirCount) {
  // The call of b between the two of a must neither split a's entry nor move it behind b.
  LoadTables({{"main", 16, {"a", "b", "a"}, 0}, {"a", 4, {}, 0}, {"b", 4, {}, 0}});
  OpenWindowWithView();
  ShowCalls("main");
  EXPECT_EQ(Column(kRight), (std::vector<std::string>{Padded("-2-> a"), Padded("-1-> b")}));
  ShowCalls("a");
  EXPECT_EQ(Column(kLeft), std::vector<std::string>{Padded("main -2->")});
}

// The two walks over the whole call table, written out literally: what each
// page must show, as (GadgetID, x, y, label, function number).
struct Shown {
  int id, x, y;
  std::string label;
  int32_t num;
  bool operator==(const Shown&) const = default;
};

// Reads P.curFunc and P.firstCall, so it must run while they still describe the page to compare.
std::vector<Shown> LiteralCallsPage() {
  std::vector<Shown> out;
  FuncEntry* f = &P.funcs[P.curFunc];
  // Runs on across both columns, so the callers are numbered after the last callee; y and n start
  // afresh in each.
  int index = 15;
  for (int column = 0; column < 2; ++column) {
    int y = 52, n = 0;
    for (int32_t i = 0; i < P.numCalls; ++i) {
      const CallEntry& e = P.calls[i];
      const bool callee = column == 0;
      if ((callee ? e.caller : e.target) != f || e.isBranch != 0 || e.nbCalls == 0) continue;
      // Rows lie at 52, 72 and so on to 552, the 26th; the next y, 572, ends the column.
      if (y > 560) continue;
      // Skipped entries raise n but not y, so the first one shown still lands at 52.
      if (n >= P.firstCall) {
        const FuncEntry* other = callee ? e.target : e.caller;
        std::string text = callee ? "-" + std::to_string(e.nbCalls) + "-> " + other->name
                                  : std::string(other->name) + " -" + std::to_string(e.nbCalls) + "->";
        text.resize(20, ' ');
        out.push_back({index + 1, callee ? kRight : kLeft, y, text, other->num});
        ++index;
        y += 20;
      }
      ++n;
    }
  }
  return out;
}

TEST_F(CallsViewTest, PagesMatchTheLiteralWalkOnRandomCallGraphs) {
  // The fixed seed gives the same graphs on every run, so a failing round can be repeated.
  std::mt19937 random(11);
  for (int round = 0; round < 20; ++round) {
    const int n = 2 + static_cast<int>(random() % 40);
    std::vector<FuncSpec> funcs;
    for (int i = 0; i < n; ++i) funcs.push_back({"f" + std::to_string(i), 8, {}, 0});
    // Skewed targets, so that a few functions get long columns.
    for (FuncSpec& f : funcs) {
      for (int c = static_cast<int>(random() % 60); c > 0; --c) {
        // About three in four calls go to f0, f1 or f2. With n = 2 there is no f2, and that name
        // is then as unknown as "imported".
        const int t = static_cast<int>(random() % 4 == 0 ? random() % n : random() % 3);
        f.calls.push_back(random() % 10 == 0 ? "imported" : "f" + std::to_string(t));
      }
    }
    LoadTables(funcs);
    OpenWindowWithView();
    // The index derived for each page, then prepared once before the first page.
    for (bool prepared : {false, true}) {
      // Done before both variants, so that the prepared one does not start from what the pages of
      // the first left behind.
      ForgetViews();
      if (prepared) PrepareViews();
      for (int32_t cur = 0; cur < P.numFuncs; ++cur) {
        // No skip, a short one, and one longer than the 26 rows of a column.
        for (int32_t firstCall : {0, 3, 30}) {
          SCOPED_TRACE(testing::Message() << "round " << round << " function " << cur << " firstCall " << firstCall
                                          << " prepared " << prepared);
          ShowCalls("f" + std::to_string(cur), firstCall);
          std::vector<Shown> page;
          for (const platform::ModelGadget& g : ViewGadgets()) {
            if (g.gadgetId > 15) page.push_back({g.gadgetId, g.x, g.y, g.label, button2funcnum[g.gadgetId - 1]});
          }
          EXPECT_EQ(page, LiteralCallsPage());
        }
      }
    }
    // Each round loads its own tables and opens its own window, so both go before the next, in the
    // reverse order.
    MyCloseWin();
    ReleaseTables();
  }
}

}  // namespace
