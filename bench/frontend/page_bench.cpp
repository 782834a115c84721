// Page builds of both views on the headless display, at 100k functions and 1M
// call entries: list pages in file order, after a new choice of key and while
// paging; calls pages of functions with long columns; and the one-time
// preparation of the list orders and the calls index.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>

#include <string>

#include "frontend/finding.h"
#include "frontend/frontend.h"
#include "frontend/view_data.h"
#include "platform/headless/headless_display.h"
#include "platform/testing.h"

namespace {

constexpr int32_t kFuncs = 100000;
constexpr int32_t kCalls = 1000000;
constexpr int32_t kHubs = 64;  // functions that every tenth call goes to

// Analysed-looking tables made directly: names with shared prefixes, spread
// figures, ten call entries per function, a few hubs with long caller columns,
// some branches and merged repeats.
void MakeTables() {
  static bool made = false;
  if (made) return;
  made = true;
  std::mt19937 random(1);
  P.numFuncs = kFuncs;
  P.numCalls = kCalls;
  AllocFuncs();  // prints its "Found:" line
  char text[20];
  for (int32_t i = 0; i < kFuncs; ++i) {
    std::snprintf(text, sizeof text, "%08x", 0x100000 + 16 * i);
    char name[64];
    std::snprintf(name, sizeof name, "%s_%u", i % 3 ? "module_function" : "helper", static_cast<unsigned>(random() % 1000000));
    FuncEntry* f = AddFunc(text, name);
    f->size = static_cast<int32_t>(random() % 4096);
    f->stack = static_cast<int32_t>(random() % 512);
  }
  EndFuncs("00200000");
  for (int32_t c = 0; c < kCalls; ++c) {
    FuncEntry* caller = &P.funcs[c / 10];
    const int32_t t = c % 10 == 0 ? static_cast<int32_t>(random() % kHubs) : static_cast<int32_t>(random() % kFuncs);
    CallEntry* e = AddCall("1000 ", P.funcs[t].name, caller);
    const bool branch = random() % 8 == 0 || &P.funcs[t] == caller;
    e->isBranch = branch ? 1 : 0;
    e->target = branch ? caller : &P.funcs[t];
    e->nbCalls = branch || random() % 5 != 0 ? 1 : 0;
    if (!branch) {
      ++caller->callCount;
      ++P.funcs[t].calledCount;
    } else {
      ++caller->branchCount;
    }
  }
  for (int32_t i = 0; i < kFuncs; ++i) {
    FuncEntry& f = P.funcs[i];
    std::snprintf(f.listLabel, sizeof f.listLabel, "[%ld] %.10s", static_cast<long>(i), f.offsetText);
    const int32_t figures[6] = {f.size, f.callCount, f.calledCount, f.branchCount, f.stack, f.stackR};
    for (int k = 0; k < 6; ++k) std::snprintf(f.colText[k], sizeof f.colText[k], "%ld", static_cast<long>(figures[k]));
  }
}

void OpenWindow() {
  MakeTables();
  platform::ResetState();
  platform::InstallHeadlessDisplay();
  MyOpenWin("Tamberlisk", 800, 600);
  SetInitialViewState();
}

void CloseWindow() {
  MyCloseWin();
  platform::ResetState();
}

void BM_ListPageFileOrder(benchmark::State& state) {
  OpenWindow();
  DoFuncsList();
  for (auto _ : state) {
    TakePageDown();
    P.firstFunc = (P.firstFunc + 27) % (kFuncs - 27);
    DoFuncsList();
  }
  CloseWindow();
}
BENCHMARK(BM_ListPageFileOrder)->Unit(benchmark::kMicrosecond);

// A page after a new choice of key, with the views prepared as a run prepares
// them: the key's order copied into the links.
void BM_ListPageNewSort(benchmark::State& state) {
  const char key = static_cast<char>(state.range(0));
  OpenWindow();
  PrepareViews();
  DoFuncsList();
  for (auto _ : state) {
    TakePageDown();
    P.sortKey = key;
    P.sorted = 0;
    DoFuncsList();
  }
  state.SetLabel(std::string("key ") + key);
  CloseWindow();
}
BENCHMARK(BM_ListPageNewSort)->Arg('S')->Arg('p')->Arg('N')->Unit(benchmark::kMicrosecond);

// Paging a sorted list: no sort.
void BM_ListPageSorted(benchmark::State& state) {
  OpenWindow();
  P.sortKey = 'N';
  DoFuncsList();
  for (auto _ : state) {
    TakePageDown();
    P.firstFunc = (P.firstFunc + 27) % (kFuncs - 27);
    DoFuncsList();
  }
  CloseWindow();
}
BENCHMARK(BM_ListPageSorted)->Unit(benchmark::kMicrosecond);

// Calls pages of hubs (thousands of callers each) and of ordinary functions.
void BM_CallsPage(benchmark::State& state) {
  OpenWindow();
  PrepareViews();
  int32_t n = 0;
  for (auto _ : state) {
    TakePageDown();
    P.curFunc = n % 2 ? (n * 7919) % kFuncs : n % kHubs;
    P.firstCall = n % 3 == 0 ? 100 : 0;
    ++n;
    DoFuncCalls();
  }
  CloseWindow();
}
BENCHMARK(BM_CallsPage)->Unit(benchmark::kMicrosecond);

// The first calls page of a run, with the views prepared: the index is ready.
void BM_CallsPageFirst(benchmark::State& state) {
  OpenWindow();
  PrepareViews();
  P.curFunc = 1;
  for (auto _ : state) {
    if (glist) TakePageDown();
    DoFuncCalls();
  }
  CloseWindow();
}
BENCHMARK(BM_CallsPageFirst)->Unit(benchmark::kMicrosecond);

// The one-time preparation of a run, before its first page: the order of each
// of the seven sorting keys and the calls index. Arg 0 is all of it, 1 the
// list orders alone, 2 the calls index alone.
void BM_PrepareViews(benchmark::State& state) {
  const int64_t which = state.range(0);
  OpenWindow();
  for (auto _ : state) {
    ForgetViews();
    if (which == 0) PrepareViews();
    if (which == 1) {
      for (char key : kSortingKeys) benchmark::DoNotOptimize(ComputeListOrder(key));
    }
    if (which == 2) benchmark::DoNotOptimize(ComputeCallsIndex());
  }
  state.SetLabel(which == 0 ? "all" : which == 1 ? "list orders" : "calls index");
  ForgetViews();
  CloseWindow();
}
BENCHMARK(BM_PrepareViews)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same order by std::stable_sort of the function numbers for every key: the
// plain alternative to ComputeListOrder's radix sort of the numeric keys.
std::vector<int32_t> StableSortOrder(char key) {
  std::vector<int32_t> order(static_cast<std::size_t>(P.numFuncs));
  for (int32_t p = 0; p < P.numFuncs; ++p) order[static_cast<std::size_t>(p)] = p;
  if (key == 'N') {
    // strcmp compares as unsigned bytes, as the list order does.
    std::stable_sort(order.begin(), order.end(),
                     [](int32_t a, int32_t b) { return std::strcmp(P.funcs[a].name, P.funcs[b].name) < 0; });
    return order;
  }
  int32_t FuncEntry::*field = key == 'S'   ? &FuncEntry::size
                              : key == 'c' ? &FuncEntry::callCount
                              : key == 'C' ? &FuncEntry::calledCount
                              : key == 'B' ? &FuncEntry::branchCount
                              : key == 'p' ? &FuncEntry::stack
                                           : &FuncEntry::stackR;
  std::stable_sort(order.begin(), order.end(),
                   [field](int32_t a, int32_t b) { return P.funcs[a].*field < P.funcs[b].*field; });
  return order;
}

// One key's order, or all seven (key 0), by ComputeListOrder (arg 1 = 0: radix
// for the numeric keys, std::stable_sort for the names) or by std::stable_sort
// for every key (arg 1 = 1); the two give the same order.
void BM_ListOrderSort(benchmark::State& state) {
  const char key = static_cast<char>(state.range(0));
  const bool stable = state.range(1) == 1;
  OpenWindow();
  for (char k : kSortingKeys) {
    if (StableSortOrder(k) != ComputeListOrder(k)) state.SkipWithError("the two sorts differ");
  }
  for (auto _ : state) {
    for (char k : kSortingKeys) {
      if (key != 0 && k != key) continue;
      benchmark::DoNotOptimize(stable ? StableSortOrder(k) : ComputeListOrder(k));
    }
  }
  state.SetLabel(std::string(stable ? "std::stable_sort" : "ComputeListOrder") +
                 (key == 0 ? ", all keys" : std::string(", key ") + key));
  CloseWindow();
}
BENCHMARK(BM_ListOrderSort)
    ->ArgsProduct({{0, 'S', 'p', 'N'}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A whole loop pass with a click on a paging button: pause, drain, take down,
// position text, new page.
void BM_LoopPassPaging(benchmark::State& state) {
  OpenWindow();
  auto& display = static_cast<platform::HeadlessDisplay&>(platform::ActiveDisplay());
  DoFuncsList();
  for (auto _ : state) {
    display.QueueClickGadget(P.firstFunc + 27 < kFuncs - 27 ? 2 : 6);
    display.EndBatch();
    EventLoopPass();
  }
  CloseWindow();
}
BENCHMARK(BM_LoopPassPaging)->Unit(benchmark::kMicrosecond);

// The search field's Enter when no name matches: the whole list searched (whole
// names, aliases, demangled names), the field redrawn. The names are made at the
// first search, before the timing.
void BM_FindNoMatch(benchmark::State& state) {
  OpenWindow();
  ResetNav();
  auto& display = static_cast<platform::HeadlessDisplay&>(platform::ActiveDisplay());
  DoFuncsList();
  for (char c : std::string("/no_such_name\r")) display.QueueKeyChar(c);
  display.EndBatch();
  EventLoopPass();
  for (auto _ : state) {
    display.QueueKeyChar('\r');
    display.EndBatch();
    EventLoopPass();
  }
  ResetNav();
  CloseWindow();
}
BENCHMARK(BM_FindNoMatch)->Unit(benchmark::kMillisecond);

// The first search of a run: the names made (demangling included), then the list searched.
void BM_FirstFind(benchmark::State& state) {
  OpenWindow();
  auto& display = static_cast<platform::HeadlessDisplay&>(platform::ActiveDisplay());
  DoFuncsList();
  for (auto _ : state) {
    ResetNav();
    for (char c : std::string("/no_such_name\r")) display.QueueKeyChar(c);
    display.EndBatch();
    EventLoopPass();
  }
  ResetNav();
  CloseWindow();
}
BENCHMARK(BM_FirstFind)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
