// Where the function list page puts its cells: the columns, left to right, and
// the rows below the header line.
#pragma once

#include "frontend/frontend.h"

// The list's columns: 0 the offset, 1 the name, 2 to 7 the number columns
// ("Size" to "StackR"). Every header check box ends where its column ends.
constexpr int kListColumns = 8;

struct ListColumn {
  UWORD x;
  UWORD width;
};

// The offset takes 120 pixels, the name half the window less those, and each
// number column a twelfth of the window.
inline ListColumn ListColumnOf(int column) {
  const UWORD nameWidth = static_cast<UWORD>(winlarge / 2 - 120);
  const UWORD numberWidth = static_cast<UWORD>(winlarge / 12);
  if (column == 0) return {0, 120};
  if (column == 1) return {120, nameWidth};
  return {static_cast<UWORD>(nameWidth + 120 + (column - 2) * numberWidth), numberWidth};
}

// The rows of a list page: 20 pixels each from y = 32 on.
constexpr ULONG kListTop = 32;
constexpr ULONG kListRowHeight = 20;
inline int32_t ListRowsPerPage() { return static_cast<int32_t>((winhigh - 62) / kListRowHeight + 1); }
