// The gadget numbers of every page and the header check boxes behind them.
// A gadget's number (its GadgetID) is its index + 1.
#pragma once

#include <cstdint>

// Numbers 1 to 6: the paging buttons, ">|" (1) to "|<" (6).
constexpr int32_t kLastPageId = 1;     // ">|"
constexpr int32_t kPageForwardId = 2;  // ">>"
constexpr int32_t kPageBackId = 5;     // "<<"
constexpr int32_t kFirstPageId = 6;    // "|<"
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
