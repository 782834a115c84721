// The one record of view data: made after the analysis, released with the tables.
#include "frontend/view_data.h"

#include <memory>

#include "frontend/frontend.h"

namespace {

std::unique_ptr<ViewData> views;

}  // namespace

const ViewData* PreparedViews() { return views.get(); }

void PrepareViews() {
  auto made = std::make_unique<ViewData>();
  if (P.numFuncs >= 2) {
    for (int slot = 0; slot < kSortingKeyCount; ++slot) made->listOrder[slot] = ComputeListOrder(kSortingKeys[slot]);
  }
  if (P.numCalls != 0) made->callsIndex = ComputeCallsIndex();
  views = std::move(made);
}

void ForgetViews() { views.reset(); }

void ReleaseTables() {
  ForgetViews();
  FreeFuncs();
}
