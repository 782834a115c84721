// The calls view: one function's title, its callees on the right and its
// callers on the left, found through an index of qualifying call entries.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "analysis/report.h"
#include "frontend/finding.h"
#include "frontend/frontend.h"
#include "frontend/view_data.h"

namespace {

// Function number behind a table reference, or -1 when it points elsewhere.
int32_t FuncNumber(const FuncEntry* f) {
  if (f < P.funcs || f >= P.funcs + P.numFuncs) return -1;
  return static_cast<int32_t>(f - P.funcs);
}

}  // namespace

// Counting sort of the qualifying entries by function, from one pass over the
// call table: each function's run keeps table order.
CallsIndex ComputeCallsIndex() {
  CallsIndex x;
  const int32_t nf = P.numFuncs;
  std::vector<int32_t> entry, callerNum, targetNum;
  for (int32_t i = 0; i < P.numCalls; ++i) {
    const CallEntry& e = P.calls[i];
    if (e.isBranch != 0 || e.nbCalls == 0) continue;
    entry.push_back(i);
    callerNum.push_back(FuncNumber(e.caller));
    targetNum.push_back(FuncNumber(e.target));
  }
  auto fill = [&](const std::vector<int32_t>& num, std::vector<int32_t>& start, std::vector<int32_t>& runs) {
    start.assign(static_cast<std::size_t>(nf) + 1, 0);
    for (int32_t f : num) {
      if (f >= 0) ++start[f + 1];
    }
    for (int32_t f = 0; f < nf; ++f) start[f + 1] += start[f];
    runs.assign(static_cast<std::size_t>(start[nf]), 0);
    std::vector<int32_t> next(start.begin(), start.end() - 1);
    for (std::size_t k = 0; k < num.size(); ++k) {
      if (num[k] >= 0) runs[next[num[k]]++] = entry[k];
    }
  };
  fill(callerNum, x.calleeStart, x.callees);
  fill(targetNum, x.callerStart, x.callers);
  return x;
}

namespace {

// One column: skips the first firstCall entries of the run, then shows the
// next ones while the column has room (y up to winhigh - 40).
void BuildColumn(const int32_t* run, int32_t runLength, bool calleeColumn, WORD x, UWORD width,
                 int32_t& index) {
  ULONG y = 52;
  for (int32_t n = P.firstCall < 0 ? 0 : P.firstCall; n < runLength && y <= winhigh - 40; ++n, y += 20) {
    CallEntry& e = P.calls[run[n]];
    const FuncEntry& other = calleeColumn ? *e.target : *e.caller;
    const char* name = ShownName(other);
    if (calleeColumn) {
      std::snprintf(e.label, sizeof e.label, "-%ld-> %.240s", static_cast<long>(e.nbCalls), name);
    } else {
      std::snprintf(e.label, sizeof e.label, "%.240s -%ld->", name, static_cast<long>(e.nbCalls));
    }
    ResizeName(e.label, 20);
    button2funcnum[index] = other.num;
    SetButton(index, x, static_cast<WORD>(y), static_cast<WORD>(width), 20, e.label);
    ++index;
  }
}

// P.title = "name (size bytes)Stack:stack"; a name too long for the 255
// characters is cut so that the figures still show.
void WriteTitle(const FuncEntry& f) {
  char figures[64];
  const int tail = std::snprintf(figures, sizeof figures, " (%ld bytes)Stack:%ld", static_cast<long>(f.size),
                                 static_cast<long>(f.stack));
  const std::size_t room = sizeof P.title - 1 - static_cast<std::size_t>(tail);
  const char* name = ShownName(f);
  const std::size_t nameLength = std::min(strnlen(name, sizeof P.title), room);
  std::memcpy(P.title, name, nameLength);
  std::memcpy(P.title + nameLength, figures, static_cast<std::size_t>(tail) + 1);
}

}  // namespace

void DoFuncCalls() {
  if (debug) std::printf("DoFuncCalls\n");
  glist = nullptr;
  gad = IGadTools->CreateContext(&glist);
  DoFuncsMenus();

  // A number outside the table names no function: the header alone.
  if (P.curFunc >= 0 && P.curFunc < P.numFuncs) {
    const UWORD T = static_cast<UWORD>(winlarge / 3);
    FuncEntry& f = P.funcs[P.curFunc];
    WriteTitle(f);
    button2funcnum[P.firstGadget] = f.num;
    SetButton(P.firstGadget, static_cast<WORD>(T - 18), 32, static_cast<WORD>(T + 40), 20, P.title);

    int32_t index = P.firstGadget + 1;
    if (P.numCalls != 0) {
      const ViewData* views = PreparedViews();
      const CallsIndex computed = views ? CallsIndex{} : ComputeCallsIndex();
      const CallsIndex& x = views ? views->callsIndex : computed;
      const int32_t c = P.curFunc;
      BuildColumn(x.callees.data() + x.calleeStart[c], x.calleeStart[c + 1] - x.calleeStart[c], true,
                  static_cast<WORD>(2 * T + 2), T, index);
      BuildColumn(x.callers.data() + x.callerStart[c], x.callerStart[c + 1] - x.callerStart[c], false, 2, T,
                  index);
    }
  }

  AttachPage();
}
