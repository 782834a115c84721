// The one record of view data: made after the analysis, released with the tables.
#include "frontend/view_data.h"

#include <memory>
#include <new>

#include "support/out_of_memory.h"
#include "frontend/frontend.h"

namespace {

// Sole owner of the record; PreparedViews lends out a plain pointer, which dangles once the record
// is released or replaced.
std::unique_ptr<ViewData> views;

}  // namespace

const ViewData* PreparedViews() { return views.get(); }

int32_t PrepareViews() {
  const uint64_t functions = static_cast<uint64_t>(P.numFuncs);
  const uint64_t calls = static_cast<uint64_t>(P.numCalls);
  std::unique_ptr<ViewData> made;
  try {
    // Built aside and moved into `views` only when complete, so a failure returns 0 and leaves
    // `views` as it was.
    made = std::make_unique<ViewData>();
    if (P.numFuncs >= 2) {
      for (int slot = 0; slot < kSortingKeyCount; ++slot) made->listOrder[slot] = ComputeListOrder(kSortingKeys[slot]);
    }
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory("the list orders", BytesFor(functions * kSortingKeyCount, sizeof(int32_t)), functions);
    return 0;
  }
  try {
    if (P.numCalls != 0) made->callsIndex = ComputeCallsIndex();
  } catch (const std::bad_alloc&) {
    // Gives the list orders back before reporting. The size reported is an upper bound: 10
    // functions and 30 calls count 2 * 11 + 2 * 30 = 82 numbers.
    made.reset();
    ReportOutOfMemory("the calls index", BytesFor(2 * (functions + 1) + 2 * calls, sizeof(int32_t)), calls);
    return 0;
  }
  views = std::move(made);
  return 1;
}

void ForgetViews() { views.reset(); }

void ReleaseTables() {
  ForgetViews();
  FreeFuncs();
}
