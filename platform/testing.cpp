// The test-only API: the faults that arm the fault points, the report of what is
// still held, and the reset.
#include "platform/testing.h"

#include <set>

#include "platform/exec.h"
#include "platform/fault_point.h"
#include "platform/os_state.h"

namespace platform {
namespace {

struct Faults {
  std::set<std::string> libraries;
  std::set<std::string> interfaces;
  bool window = false;
  bool aslRequest = false;
  unsigned long gadgetCalls = 0;           // CreateGadgetA calls since the last reset
  std::set<unsigned long> failingGadgets;  // numbers of the calls that fail
  unsigned long outputWrites = 0;          // writes of command output since the last reset
  std::set<unsigned long> failingWrites;   // numbers of the writes that fail
};

Faults faults;

bool Armed(FaultPoint point, const char* name) {
  switch (point) {
    case FaultPoint::OpenLibrary: return name != nullptr && faults.libraries.count(name) != 0;
    case FaultPoint::GetInterface: return name != nullptr && faults.interfaces.count(name) != 0;
    case FaultPoint::OpenWindow: return faults.window;
    case FaultPoint::CreateGadget: return faults.failingGadgets.erase(++faults.gadgetCalls) != 0;
    case FaultPoint::AllocAslRequest: return faults.aslRequest;
    case FaultPoint::WriteOutput: return faults.failingWrites.erase(++faults.outputWrites) != 0;
  }
  return false;
}

// Every fault starts here, so the hook is in place before the first one counts.
Faults& Arm() {
  SetFaultHook(Armed);
  return faults;
}

}  // namespace

Held HeldResources() {
  Held held;
  HeldLibraries(held.libraries, held.interfaces);
  held.screenLocks = Os().screenLocks;
  held.visualInfos = static_cast<int>(Os().visualInfos.size());
  held.windows = Os().window != nullptr ? 1 : 0;
  held.gadgets = static_cast<int>(Os().gadgets.size());
  held.aslRequests = static_cast<int>(Os().aslRequests.size());
  held.messagesOut = static_cast<int>(Os().messagesOut.size());
  return held;
}

void FailLibrary(const std::string& name) { Arm().libraries.insert(name); }
void FailInterface(const std::string& libName) { Arm().interfaces.insert(libName); }
void FailWindow() { Arm().window = true; }
void FailOutputWrite(int nth) {
  if (nth >= 1) Arm().failingWrites.insert(faults.outputWrites + static_cast<unsigned long>(nth));
}
void FailGadget(int nth) {
  if (nth >= 1) Arm().failingGadgets.insert(faults.gadgetCalls + static_cast<unsigned long>(nth));
}
void FailAslRequest() { Arm().aslRequest = true; }

void ResetFaults() {
  SetFaultHook(nullptr);
  faults = Faults{};
}

void ResetState() {
  ResetOsState();
  ResetFaults();
}

}  // namespace platform
