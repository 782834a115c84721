// The function list view: the fixed gadgets, the row cells and their numbering,
// and the list order for every sort key.
#include <cstring>
#include <random>

#include "tests/frontend/frontend_fixture.h"

namespace {

class ListViewTest : public FrontendTest {
 protected:
  // A list page for the given key from file order, as after a click on its box.
  void ShowList(char key, int32_t firstFunc = 0) {
    P.sortKey = key;
    P.sorted = 0;
    P.firstFunc = firstFunc;
    DoFuncsList();
  }
  // The nums of the functions at list positions 0, 1, ...
  std::vector<int32_t> ListOrder() const {
    std::vector<int32_t> order;
    for (int32_t p = 0; p < P.numFuncs; ++p) order.push_back(P.funcs[p].sortLink->num);
    return order;
  }
};

struct GadgetRow {
  int id;
  platform::ModelGadgetKind kind;
  int x, y, width, height;
  const char* label;
};

constexpr auto kBox = platform::ModelGadgetKind::CheckBox;
constexpr auto kButton = platform::ModelGadgetKind::Button;

// Every fixed gadget in list order: the boxes from index 13 down to 6, then the
// paging buttons from index 5 down to 0.
const GadgetRow kFixedGadgets[] = {
    {14, kBox, 100, 0, 20, 20, "Offset"}, {13, kBox, 380, 0, 20, 20, "Function Name"},
    {12, kBox, 446, 0, 20, 20, "Size"},   {11, kBox, 512, 0, 20, 20, "Call"},
    {10, kBox, 578, 0, 20, 20, "Called"}, {9, kBox, 644, 0, 20, 20, "Branch"},
    {8, kBox, 710, 0, 20, 20, "Stack"},   {7, kBox, 776, 0, 20, 20, "StackR"},
    {6, kButton, 620, 580, 30, 20, "|<"}, {5, kButton, 650, 580, 30, 20, "<<"},
    {4, kButton, 680, 580, 30, 20, " <"}, {3, kButton, 710, 580, 30, 20, " >"},
    {2, kButton, 740, 580, 30, 20, ">>"}, {1, kButton, 770, 580, 30, 20, ">|"},
};

void ExpectGadget(const platform::ModelGadget& g, const GadgetRow& row) {
  SCOPED_TRACE(testing::Message() << "GadgetID " << row.id);
  EXPECT_EQ(g.gadgetId, row.id);
  EXPECT_EQ(g.kind, row.kind);
  EXPECT_EQ(std::vector<int>({g.x, g.y, g.width, g.height}), std::vector<int>({row.x, row.y, row.width, row.height}));
  EXPECT_EQ(g.label, row.label);
}

TEST_F(ListViewTest, FixedGadgetsAndTheCheckedBoxOfEachKey) {
  LoadTables(FuncsOfSizes({8}));
  OpenWindowWithView();
  const char keys[] = {'O', 'N', 'S', 'c', 'C', 'B', 'p', 'P'};  // boxes 14 down to 7
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(keys[k]);
    TakePageDown();
    ShowList(keys[k]);
    ASSERT_GE(Model().gadgets.size(), 14u);
    for (int i = 0; i < 14; ++i) {
      ExpectGadget(Model().gadgets[i], kFixedGadgets[i]);
      EXPECT_EQ(Model().gadgets[i].checked, i == k);
    }
  }
}

TEST_F(ListViewTest, RowCellsTheirNumbersAndFunctionNumbers) {
  LoadTables({{"first", 128, {}, 0}, {"second", 8, {}, 0}, {"third", 4, {}, 0}, {"fourth", 4, {}, 0},
              {"fifth", 4, {}, 0}});
  OpenWindowWithView();
  ShowList('O');
  EXPECT_EQ(P.funcsPerPage, 27);
  // 14 fixed gadgets, then 5 rows of 8 cells; the other 22 rows stay empty.
  ASSERT_EQ(Model().gadgets.size(), 54u);
  const FuncEntry& f = P.funcs[0];
  const GadgetRow firstRow[] = {
      {15, kButton, 0, 32, 120, 20, f.listLabel},     {16, kButton, 120, 32, 280, 20, f.name},
      {17, kButton, 400, 32, 66, 20, f.colText[0]},   {18, kButton, 466, 32, 66, 20, f.colText[1]},
      {19, kButton, 532, 32, 66, 20, f.colText[2]},   {20, kButton, 598, 32, 66, 20, f.colText[3]},
      {21, kButton, 664, 32, 66, 20, f.colText[4]},   {22, kButton, 730, 32, 66, 20, f.colText[5]},
  };
  for (int cell = 0; cell < 8; ++cell) {
    ExpectGadget(Model().gadgets[14 + cell], firstRow[cell]);
    EXPECT_EQ(button2funcnum[14 + cell], 0);
  }
  EXPECT_EQ(Model().gadgets[14].label, "[0] 00100000");
  EXPECT_EQ(Model().gadgets[16].label, "128");
  const platform::ModelGadget& lastCell = Model().gadgets[53];
  EXPECT_EQ(lastCell.gadgetId, 54);
  EXPECT_EQ(lastCell.y, 112);
  EXPECT_EQ(lastCell.label, P.funcs[4].colText[5]);
  EXPECT_EQ(button2funcnum[53], 4);
}

TEST_F(ListViewTest, AFullPageHas27RowsAndAPageFromAnyPositionFillsWhatIsLeft) {
  LoadTables(FuncsOfSizes(std::vector<int32_t>(40, 4)));
  OpenWindowWithView();
  ShowList('O');
  ASSERT_EQ(Model().gadgets.size(), 14u + 27 * 8);
  EXPECT_EQ(Model().gadgets.back().gadgetId, 230);
  EXPECT_EQ(Model().gadgets.back().y, 552);
  EXPECT_EQ(button2funcnum[229], 26);

  TakePageDown();
  P.firstFunc = 35;
  DoFuncsList();
  ASSERT_EQ(Model().gadgets.size(), 14u + 5 * 8);
  EXPECT_EQ(button2funcnum[14], 35);
}

TEST_F(ListViewTest, NoFunctionsGiveTheFixedGadgetsAlone) {
  LoadTables({});
  OpenWindowWithView();
  ShowList('S');
  EXPECT_EQ(Model().gadgets.size(), 14u);
}

// A field of a fixture function set after the analysis, for the sort keys that
// no fixture value reaches directly.
void SetField(FuncEntry& e, char key, int32_t value) {
  switch (key) {
    case 'S': e.size = value; break;
    case 'c': e.callCount = value; break;
    case 'C': e.calledCount = value; break;
    case 'B': e.branchCount = value; break;
    case 'p': e.stack = value; break;
    default: e.stackR = value; break;
  }
}

TEST_F(ListViewTest, SortOrdersAreStableAndAscending) {
  struct Case {
    const char* what;
    char key;
    std::vector<int32_t> values;   // per function, in file order
    std::vector<int32_t> order;    // nums at list positions 0, 1, ...
  };
  const Case cases[] = {
      {"equal sizes keep file order", 'S', {8, 4, 8, 2}, {3, 1, 0, 2}},
      {"a top bit set sorts first", 'p', {0, static_cast<int32_t>(0x80000000u), 5, -1}, {1, 3, 0, 2}},
      {"all equal: file order", 'P', {0, 0, 0}, {0, 1, 2}},
      {"calls", 'c', {3, 1, 2}, {1, 2, 0}},
      {"callers", 'C', {1, 1, 0}, {2, 0, 1}},
      {"branches", 'B', {2, 9, -7}, {2, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int32_t> sizes(c.values.size(), 4);
    LoadTables(FuncsOfSizes(sizes));
    for (std::size_t i = 0; i < c.values.size(); ++i) SetField(P.funcs[i], c.key, c.values[i]);
    OpenWindowWithView();
    ShowList(c.key);
    EXPECT_EQ(ListOrder(), c.order);
    EXPECT_EQ(P.sorted, 1);
    MyCloseWin();
    ReleaseTables();
  }
}

TEST_F(ListViewTest, NamesSortByteWise) {
  std::vector<FuncSpec> funcs;
  for (const char* name : {"b", "_a", "B", "a", "_", "abcdefgh_long_two", "abcdefgh_long_one", "abcdefgh"}) {
    funcs.push_back({name, 4, {}, 0});
  }
  LoadTables(funcs);
  OpenWindowWithView();
  ShowList('N');
  // Upper case before '_' before lower case; a name that begins another is smaller.
  EXPECT_EQ(ListOrder(), std::vector<int32_t>({2, 4, 1, 3, 7, 6, 5, 0}));
  // The Offset column keeps each function's own number.
  EXPECT_EQ(Model().gadgets[14].label, "[2] " + std::string(P.funcs[2].offsetText));
}

TEST_F(ListViewTest, FileOrderKeyNeverSortsAndPagingKeepsTheLastSort) {
  LoadTables(FuncsOfSizes({8, 4, 8, 2}));
  OpenWindowWithView();
  ShowList('O');
  EXPECT_EQ(ListOrder(), std::vector<int32_t>({0, 1, 2, 3}));
  EXPECT_EQ(P.sorted, 0);

  TakePageDown();
  ShowList('S');
  ASSERT_EQ(ListOrder(), std::vector<int32_t>({3, 1, 0, 2}));
  // Another key, which puts function 2 before 0, and then Size again: the sort
  // restarts from file order, so the two of size 8 are back in file order.
  P.funcs[0].stack = 5;
  P.funcs[2].stack = 1;
  TakePageDown();
  ShowList('p');
  ASSERT_EQ(ListOrder(), std::vector<int32_t>({1, 3, 2, 0}));
  TakePageDown();
  ShowList('S');
  EXPECT_EQ(ListOrder(), std::vector<int32_t>({3, 1, 0, 2}));
  // Paging (sorted stays 1) reuses the links, even if the field changed.
  P.funcs[3].size = 100;
  TakePageDown();
  DoFuncsList();
  EXPECT_EQ(ListOrder(), std::vector<int32_t>({3, 1, 0, 2}));
  // Once the views forget what they derived from the changed table, choosing
  // the key sorts the new figures.
  ForgetViews();
  TakePageDown();
  ShowList('S');
  EXPECT_EQ(ListOrder(), std::vector<int32_t>({1, 0, 2, 3}));
}

// The order defined by exchange passes over neighbours from file order, written
// out literally; the view's sort must give exactly this order.
std::vector<int32_t> ExchangeSortOrder(char key) {
  std::vector<FuncEntry*> links;
  for (int32_t p = 0; p < P.numFuncs; ++p) links.push_back(&P.funcs[p]);
  auto field = [key](const FuncEntry* e) -> int32_t {
    switch (key) {
      case 'S': return e->size;
      case 'c': return e->callCount;
      case 'C': return e->calledCount;
      case 'B': return e->branchCount;
      case 'p': return e->stack;
      default: return e->stackR;
    }
  };
  auto after = [&](const FuncEntry* a, const FuncEntry* b) {
    if (key == 'N') return std::strcmp(a->name, b->name) > 0;
    return field(a) > field(b);
  };
  for (bool sorted = false; !sorted;) {
    sorted = true;
    for (std::size_t p = 1; p < links.size(); ++p) {
      if (after(links[p - 1], links[p])) {
        std::swap(links[p - 1], links[p]);
        sorted = false;
      }
    }
  }
  std::vector<int32_t> order;
  for (const FuncEntry* e : links) order.push_back(e->num);
  return order;
}

TEST_F(ListViewTest, EveryKeyGivesTheExchangeSortOrderOnRandomTables) {
  std::mt19937 random(7);
  const char* prefixes[] = {"", "_", "A", "abcdefgh", "abcdefg", "\xc3\xa9t"};
  for (int round = 0; round < 30; ++round) {
    std::vector<FuncSpec> funcs;
    const int n = 1 + static_cast<int>(random() % 120);
    for (int i = 0; i < n; ++i) {
      std::string name = prefixes[random() % 6];
      for (int c = static_cast<int>(random() % 4); c > 0; --c) name += static_cast<char>('a' + random() % 3);
      funcs.push_back({name, static_cast<int32_t>(random() % 5) * 4, {}, 0});
    }
    LoadTables(funcs);
    for (int32_t p = 0; p < P.numFuncs; ++p) {
      const int32_t small = static_cast<int32_t>(random() % 7) - 3;
      const int32_t wide = static_cast<int32_t>(random());
      P.funcs[p].callCount = small;
      P.funcs[p].calledCount = wide;
      P.funcs[p].branchCount = small * 1000;
      P.funcs[p].stack = random() % 2 ? wide : small;
      P.funcs[p].stackR = small;
    }
    OpenWindowWithView();
    // Orders derived for each page, then all of them prepared before the first page.
    for (bool prepared : {false, true}) {
      ForgetViews();
      if (prepared) PrepareViews();
      for (char key : {'N', 'S', 'c', 'C', 'B', 'p', 'P'}) {
        SCOPED_TRACE(testing::Message() << "round " << round << " key " << key << " prepared " << prepared);
        TakePageDown();
        ShowList(key);
        EXPECT_EQ(ListOrder(), ExchangeSortOrder(key));
      }
    }
    MyCloseWin();
    ReleaseTables();
  }
}

}  // namespace
