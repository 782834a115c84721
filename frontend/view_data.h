// What the two views derive from the tables: the list order of every sorting key
// and the calls index. One record, made by PrepareViews right after the analysis
// and released with the tables by ReleaseTables (frontend.h); the tables stay
// unchanged in between. While there is no record, each view derives what its page
// needs on the spot and keeps nothing, so pages are the same with or without it.
// Internal to frontend/ (and its tests and benchmarks).
#pragma once

#include <cstdint>
#include <vector>

// The keys that sort; 'O' is file order and needs no stored order.
inline constexpr char kSortingKeys[] = {'N', 'S', 'c', 'C', 'B', 'p', 'P'};
constexpr int kSortingKeyCount = sizeof kSortingKeys;

// The slot of `key` in kSortingKeys; any other key sorts as 'P' does.
constexpr int SortingKeySlot(char key) {
  for (int slot = 0; slot < kSortingKeyCount; ++slot) {
    if (kSortingKeys[slot] == key) return slot;
  }
  return kSortingKeyCount - 1;
}

// For every function, the call entries that qualify for its two columns, in
// call-table order: entries it makes (callees) and entries made to it (callers).
// A qualifying entry is no branch and holds a nonzero merged count.
struct CallsIndex {
  std::vector<int32_t> calleeStart, callerStart;  // numFuncs + 1 offsets each
  std::vector<int32_t> callees, callers;          // call-entry numbers
};

struct ViewData {
  // The stable ascending order of each sorting key, as function numbers; empty
  // with fewer than two functions.
  std::vector<int32_t> listOrder[kSortingKeyCount];
  // Empty without call entries.
  CallsIndex callsIndex;
};

// The record, or null while none is made.
const ViewData* PreparedViews();
// Releases the record and keeps the tables. The program calls it only as part of
// ReleaseTables; called alone, it is TEST-ONLY: for tests and benchmarks that
// change the tables' figures or measure the preparation.
void ForgetViews();

// The fields of the record, computed from the tables as they are now.
std::vector<int32_t> ComputeListOrder(char key);  // list_view.cpp
CallsIndex ComputeCallsIndex();                   // calls_view.cpp
