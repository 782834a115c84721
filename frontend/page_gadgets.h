// The gadget numbers of every page and the header check boxes behind them.
// A gadget's number (its GadgetID) is its index + 1.
#pragma once

#include <cstdint>

// What a paging button does to a view's scroll index.
enum class PageStep { ToFirst, PageBack, RowBack, RowForward, PageForward, ToLast };

// A paging button: its number, its text, its place at x = winlarge - fromRight on
// the bottom line, and its step.
struct PagingButton {
  int32_t id;
  const char* text;
  uint32_t fromRight;
  PageStep step;
};

// Numbers 1 to 6: the paging buttons, ">|" (1) to "|<" (6), in the order they
// are made.
inline constexpr PagingButton kPagingButtons[] = {
    {6, "|<", 180, PageStep::ToFirst},    {5, "<<", 150, PageStep::PageBack},
    {4, " <", 120, PageStep::RowBack},    {3, " >", 90, PageStep::RowForward},
    {2, ">>", 60, PageStep::PageForward}, {1, ">|", 30, PageStep::ToLast},
};

// The paging button of number `gadgetId`, or null when it is none.
constexpr const PagingButton* PagingButtonOf(int32_t gadgetId) {
  for (const PagingButton& button : kPagingButtons) {
    if (button.id == gadgetId) return &button;
  }
  return nullptr;
}

// The number of the paging button with `step`.
constexpr int32_t PagingButtonId(PageStep step) {
  for (const PagingButton& button : kPagingButtons) {
    if (button.step == step) return button.id;
  }
  return 0;
}

constexpr int32_t kLastPageId = PagingButtonId(PageStep::ToLast);
constexpr int32_t kPageForwardId = PagingButtonId(PageStep::PageForward);
constexpr int32_t kPageBackId = PagingButtonId(PageStep::PageBack);
constexpr int32_t kFirstPageId = PagingButtonId(PageStep::ToFirst);
// Numbers 7 to 14: the header check boxes, "StackR" (7) to "Offset" (14).
constexpr int32_t kFirstHeaderBoxId = 7;
constexpr int32_t kLastHeaderBoxId = 14;
// Numbers from 15 on: the view's own gadgets, from index P.firstGadget = 14.
constexpr int32_t kFirstViewGadgetId = 15;
constexpr int32_t kFixedGadgetCount = kFirstViewGadgetId - 1;

// A header check box: its gadget index, its text, and the sort key it chooses.
struct HeaderBox {
  int32_t index;
  const char* text;
  char key;
};

// Left to right; the boxes are made from index 13 down to 6.
inline constexpr HeaderBox kHeaderBoxes[] = {
    {13, "Offset", 'O'}, {12, "Function Name", 'N'}, {11, "Size", 'S'}, {10, "Call", 'c'},
    {9, "Called", 'C'},  {8, "Branch", 'B'},         {7, "Stack", 'p'}, {6, "StackR", 'P'},
};

constexpr bool IsHeaderBox(int32_t gadgetId) {
  return gadgetId >= kFirstHeaderBoxId && gadgetId <= kLastHeaderBoxId;
}

// The sort key of header check box number `gadgetId` (IsHeaderBox).
constexpr char SortKeyOfBox(int32_t gadgetId) {
  for (const HeaderBox& box : kHeaderBoxes) {
    if (box.index + 1 == gadgetId) return box.key;
  }
  return 'O';
}

// The number of the header check box with sort key `key`.
constexpr int32_t HeaderBoxId(char key) {
  for (const HeaderBox& box : kHeaderBoxes) {
    if (box.key == key) return box.index + 1;
  }
  return 0;
}
