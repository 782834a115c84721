// The fault points' hook: null unless the test library installed one.
#include "platform/fault_point.h"

namespace platform {
namespace {

FaultHook hook = nullptr;

}  // namespace

bool FaultAt(FaultPoint point, const char* name) { return hook != nullptr && hook(point, name); }

void SetFaultHook(FaultHook newHook) { hook = newHook; }

}  // namespace platform
