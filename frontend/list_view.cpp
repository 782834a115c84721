// The function list view: the fixed gadgets of every page (header check boxes
// and paging buttons), the list order kept in the sort links, and one page of rows.
#include <algorithm>
#include <cstring>
#include <vector>

#include "frontend/frontend.h"

namespace {

struct HeaderBox {
  int32_t index;
  const char* text;
  char key;
};

// Left to right; the boxes are made from index 13 down to 6.
constexpr HeaderBox kHeaderBoxes[] = {
    {13, "Offset", 'O'}, {12, "Function Name", 'N'}, {11, "Size", 'S'}, {10, "Call", 'c'},
    {9, "Called", 'C'},  {8, "Branch", 'B'},         {7, "Stack", 'p'}, {6, "StackR", 'P'},
};

struct PagingButton {
  int32_t index;
  const char* text;
  ULONG fromRight;  // x = winlarge - fromRight
};

constexpr PagingButton kPagingButtons[] = {
    {5, "|<", 180}, {4, "<<", 150}, {3, " <", 120}, {2, " >", 90}, {1, ">>", 60}, {0, ">|", 30},
};

// A function's sort key, with its list position, as the sort handles it: the
// unsigned value of `key` orders like the key itself.
struct KeyedPosition {
  uint64_t key;
  int32_t pos;
};

// Stable LSD radix sort on the low `keyBytes` bytes of the keys; skips every
// byte in which all keys agree.
void RadixSort(std::vector<KeyedPosition>& items, int keyBytes) {
  const std::size_t n = items.size();
  std::vector<std::size_t> counts(static_cast<std::size_t>(keyBytes) * 256, 0);
  for (const KeyedPosition& item : items) {
    for (int b = 0; b < keyBytes; ++b) ++counts[b * 256 + ((item.key >> (8 * b)) & 0xff)];
  }
  std::vector<KeyedPosition> scratch(n);
  for (int b = 0; b < keyBytes; ++b) {
    std::size_t* count = &counts[b * 256];
    if (count[(items[0].key >> (8 * b)) & 0xff] == n) continue;
    std::size_t start = 0;
    for (int v = 0; v < 256; ++v) {
      const std::size_t c = count[v];
      count[v] = start;
      start += c;
    }
    for (const KeyedPosition& item : items) scratch[count[(item.key >> (8 * b)) & 0xff]++] = item;
    items.swap(scratch);
  }
}

int32_t NumericSortField(const FuncEntry& e, char key) {
  switch (key) {
    case 'S': return e.size;
    case 'c': return e.callCount;
    case 'C': return e.calledCount;
    case 'B': return e.branchCount;
    case 'p': return e.stack;
    default: return e.stackR;  // 'P'
  }
}

// The first eight bytes of a name, big-endian and zero-padded after its end, so
// that comparing two prefixes as numbers compares the names byte-wise.
uint64_t NamePrefix(const char* name) {
  uint64_t prefix = 0;
  int i = 0;
  for (; i < 8 && name[i] != '\0'; ++i) prefix = (prefix << 8) | static_cast<unsigned char>(name[i]);
  return prefix << (8 * (8 - i));
}

// Puts the links into ascending order of `key`; equal keys keep file order, as
// they would under exchanges of strictly out-of-order neighbours started from
// file order.
void SortLinks(char key) {
  const int32_t count = P.numFuncs;
  std::vector<KeyedPosition> items(static_cast<std::size_t>(count));
  if (key == 'N') {
    for (int32_t p = 0; p < count; ++p) items[p] = {NamePrefix(P.funcs[p].name), p};
    RadixSort(items, 8);
    // Names that agree in eight non-NUL bytes are told apart by their rest.
    auto rest = [](const KeyedPosition& a, const KeyedPosition& b) {
      return std::strcmp(P.funcs[a.pos].name + 8, P.funcs[b.pos].name + 8) < 0;
    };
    for (std::size_t i = 0; i < items.size();) {
      std::size_t j = i + 1;
      while (j < items.size() && items[j].key == items[i].key) ++j;
      if (j - i > 1 && (items[i].key & 0xff) != 0) std::stable_sort(items.begin() + i, items.begin() + j, rest);
      i = j;
    }
  } else {
    for (int32_t p = 0; p < count; ++p) {
      // Flipping the sign bit makes the unsigned order the signed one.
      items[p] = {static_cast<uint32_t>(NumericSortField(P.funcs[p], key)) ^ 0x80000000u, p};
    }
    RadixSort(items, 4);
  }
  for (int32_t p = 0; p < count; ++p) P.funcs[p].sortLink = &P.funcs[items[p].pos];
}

// The list order for P.sortKey: file order while `sorted` is 0, sorted once per
// choice of key and kept while paging.
void UpdateListOrder() {
  if (P.sorted) return;
  for (int32_t p = 0; p < P.numFuncs; ++p) P.funcs[p].sortLink = &P.funcs[p];
  if (P.sortKey == 'O') return;
  P.sorted = 1;
  if (P.numFuncs >= 2) SortLinks(static_cast<char>(P.sortKey));
}

// Attaches the page built into glist to the window and draws it.
void AttachPage() {
  IIntuition->AddGList(window, glist, 0, -1, nullptr);
  IIntuition->RefreshGList(glist, window, nullptr, -1);
}

}  // namespace

void DoFuncsMenus() {
  const UWORD W = static_cast<UWORD>(winlarge / 2 - 120);
  const UWORD N = static_cast<UWORD>(winlarge / 12);
  for (int k = 0; k < 8; ++k) {
    const HeaderBox& box = kHeaderBoxes[k];
    // Offset ends at 120, the name column at W + 120, number column k at W + 120 + k·N.
    const ULONG rightEdge = k == 0 ? 120u : W + 120u + static_cast<ULONG>(k - 1) * N;
    SetButton2(box.index, static_cast<WORD>(rightEdge - 20), 0, 20, 20, box.text, P.sortKey == box.key);
  }
  const WORD y = static_cast<WORD>(winhigh - 20);
  for (const PagingButton& button : kPagingButtons) {
    SetButton(button.index, static_cast<WORD>(winlarge - button.fromRight), y, 30, 20, button.text);
  }
}

void DoFuncsList() {
  glist = nullptr;
  gad = IGadTools->CreateContext(&glist);
  UpdateListOrder();
  DoFuncsMenus();
  P.funcsPerPage = static_cast<int32_t>((winhigh - 62) / 20 + 1);

  const UWORD W = static_cast<UWORD>(winlarge / 2 - 120);
  const UWORD N = static_cast<UWORD>(winlarge / 12);
  int32_t index = P.firstGadget;
  int32_t p = P.firstFunc;
  for (ULONG y = 32; y < winhigh - 30; y += 20, ++p) {
    if (p < 0 || p >= P.numFuncs) continue;
    FuncEntry& e = *P.funcs[p].sortLink;
    const WORD row = static_cast<WORD>(y);
    for (int cell = 0; cell < 8; ++cell) button2funcnum[index + cell] = e.num;
    SetButton(index++, 0, row, 120, 20, e.listLabel);
    SetButton(index++, 120, row, static_cast<WORD>(W), 20, e.name);
    for (int k = 0; k < 6; ++k) {
      SetButton(index++, static_cast<WORD>(W + 120 + k * N), row, static_cast<WORD>(N), 20, e.colText[k]);
    }
  }
  AttachPage();
}
