// The function list view: the fixed gadgets of every page (header check boxes
// and paging buttons), the list order kept in the sort links, and one page of rows.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include <cstdio>

#include "frontend/finding.h"
#include "frontend/frontend.h"
#include "frontend/list_geometry.h"
#include "frontend/page_gadgets.h"
#include "frontend/view_data.h"

namespace {

// A function's numeric sort key, with its list position, as the sort handles
// it: the unsigned value of `key` orders like the signed field.
struct KeyedPosition {
  uint32_t key;
  int32_t pos;
};

// Stable sort of items[0, n) on their keys: LSD radix passes over the four
// bytes, each skipped when all keys agree in that byte; short runs by a plain
// stable sort.
void RadixSort(KeyedPosition* items, std::size_t n, KeyedPosition* scratch) {
  if (n < 2) return;
  if (n < 64) {
    std::stable_sort(items, items + n, [](const KeyedPosition& a, const KeyedPosition& b) { return a.key < b.key; });
    return;
  }
  constexpr int kKeyBytes = 4;
  std::size_t counts[kKeyBytes][256] = {};
  for (std::size_t i = 0; i < n; ++i) {
    for (int b = 0; b < kKeyBytes; ++b) ++counts[b][(items[i].key >> (8 * b)) & 0xff];
  }
  KeyedPosition* from = items;
  KeyedPosition* to = scratch;
  for (int b = 0; b < kKeyBytes; ++b) {
    std::size_t* count = counts[b];
    if (count[(items[0].key >> (8 * b)) & 0xff] == n) continue;
    std::size_t start = 0;
    for (int v = 0; v < 256; ++v) {
      const std::size_t c = count[v];
      count[v] = start;
      start += c;
    }
    for (std::size_t i = 0; i < n; ++i) to[count[(from[i].key >> (8 * b)) & 0xff]++] = from[i];
    std::swap(from, to);
  }
  if (from != items) std::copy(from, from + n, items);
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

}  // namespace

// The stable ascending order of `key` as function numbers: equal keys keep
// file order, as they do under exchanges of strictly out-of-order neighbours
// started from file order.
std::vector<int32_t> ComputeListOrder(char key) {
  const std::size_t count = static_cast<std::size_t>(P.numFuncs);
  std::vector<int32_t> order(count);
  if (key == 'N') {
    // Byte-wise, bytes taken as unsigned values, as strncmp compares them.
    for (std::size_t p = 0; p < count; ++p) order[p] = static_cast<int32_t>(p);
    std::stable_sort(order.begin(), order.end(), [](int32_t a, int32_t b) {
      return std::strncmp(P.funcs[a].name, P.funcs[b].name, sizeof P.funcs[a].name - 1) < 0;
    });
    return order;
  }
  std::vector<KeyedPosition> items(count), scratch(count);
  for (std::size_t p = 0; p < count; ++p) {
    // Flipping the sign bit makes the unsigned order the signed one.
    items[p] = {static_cast<uint32_t>(NumericSortField(P.funcs[p], key)) ^ 0x80000000u, static_cast<int32_t>(p)};
  }
  RadixSort(items.data(), count, scratch.data());
  for (std::size_t p = 0; p < count; ++p) order[p] = items[p].pos;
  return order;
}

namespace {

// The links in the reverse of their order, while the order is reversed.
void ReverseLinksIfAsked() {
  if (!nav.reversed) return;
  for (int32_t a = 0, b = P.numFuncs - 1; a < b; ++a, --b) std::swap(P.funcs[a].sortLink, P.funcs[b].sortLink);
}

}  // namespace

// The list order for P.sortKey: file order while `sorted` is 0 and the key is
// 'O'; for any other key the links take its order once per choice of the key
// and keep it while paging. By name while names are shown demangled, the order
// is that of the demangled names.
void UpdateListOrder() {
  if (P.sorted) return;
  if (P.sortKey != 'O') P.sorted = 1;
  if (P.sortKey != 'O' && P.numFuncs >= 2) {
    const char key = static_cast<char>(P.sortKey);
    const ViewData* views = PreparedViews();
    const bool demangledOrder = key == 'N' && nav.demangle;
    const std::vector<int32_t> computed = views || demangledOrder ? std::vector<int32_t>{} : ComputeListOrder(key);
    const std::vector<int32_t>& order =
        demangledOrder ? nav.demangledOrder : (views ? views->listOrder[SortingKeySlot(key)] : computed);
    for (int32_t p = 0; p < P.numFuncs; ++p) P.funcs[p].sortLink = &P.funcs[order[p]];
    ReverseLinksIfAsked();
    return;
  }
  for (int32_t p = 0; p < P.numFuncs; ++p) P.funcs[p].sortLink = &P.funcs[p];
  ReverseLinksIfAsked();
}

static_assert(std::size(kHeaderBoxes) == kListColumns, "one header check box a column");

void DoFuncsMenus() {
  for (int k = 0; k < kListColumns; ++k) {
    const HeaderBox& box = kHeaderBoxes[k];
    const ListColumn column = ListColumnOf(k);
    const ULONG rightEdge = static_cast<ULONG>(column.x) + column.width;
    SetButton2(box.index, static_cast<WORD>(rightEdge - 20), 0, 20, 20, box.text, P.sortKey == box.key);
  }
  const WORD y = static_cast<WORD>(winhigh - 20);
  for (const PagingButton& button : kPagingButtons) {
    SetButton(button.id - 1, static_cast<WORD>(winlarge - button.fromRight), y, 30, 20, button.text);
  }
}

void DoFuncsList() {
  glist = nullptr;
  gad = IGadTools->CreateContext(&glist);
  UpdateListOrder();
  DoFuncsMenus();
  P.funcsPerPage = ListRowsPerPage();

  int32_t index = P.firstGadget;
  int32_t p = P.firstFunc;
  for (ULONG y = kListTop; y < winhigh - 30; y += kListRowHeight, ++p) {
    if (p < 0 || p >= P.numFuncs) continue;
    FuncEntry& e = *P.funcs[p].sortLink;
    const WORD row = static_cast<WORD>(y);
    for (int cell = 0; cell < kListColumns; ++cell) button2funcnum[index + cell] = e.num;
    for (int c = 0; c < kListColumns; ++c) {
      const char* text = c == 0 ? e.listLabel : c == 1 ? ShownName(e) : e.colText[c - 2];
      if (c == 1 && p == nav.markedPos) {
        // The row found is marked in its name cell.
        std::snprintf(nav.markedLabel, sizeof nav.markedLabel, "> %s", text);
        text = nav.markedLabel;
      }
      const ListColumn column = ListColumnOf(c);
      SetButton(index++, static_cast<WORD>(column.x), row, static_cast<WORD>(column.width), 20, text);
    }
  }
  AttachPage();
}
