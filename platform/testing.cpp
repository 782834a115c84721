// Test hooks: faults, the report of what is still held, and a reset.
#include "platform/testing.h"

#include <new>

#include "platform/exec.h"
#include "platform/intuition.h"
#include "platform/os_state.h"

using platform::Os;

PlatformHeld PlatformHeldResources() {
  PlatformHeld held;
  platform::HeldLibraries(held.libraries, held.interfaces);
  held.screenLocks = Os().screenLocks;
  held.visualInfos = static_cast<int>(Os().visualInfos.size());
  held.windows = Os().window != nullptr ? 1 : 0;
  held.gadgets = static_cast<int>(Os().gadgets.size());
  held.aslRequests = static_cast<int>(Os().aslRequests.size());
  held.messagesOut = static_cast<int>(Os().messagesOut.size());
  return held;
}

void PlatformFailLibrary(const std::string& name) { Os().faults.libraries.insert(name); }
void PlatformFailInterface(const std::string& libName) { Os().faults.interfaces.insert(libName); }
void PlatformFailWindow() { Os().faults.window = true; }
void PlatformFailGadget(int nth) {
  if (nth >= 1) Os().faults.gadgetCalls.insert(Os().gadgetCalls + static_cast<unsigned long>(nth));
}
void PlatformFailAslRequest() { Os().faults.aslRequest = true; }
void PlatformResetFaults() { Os().faults = platform::Faults{}; }

void PlatformResetState() {
  platform::OsState& os = Os();
  if (os.window != nullptr) ActiveDisplay().CloseWindow();
  // A fresh state in the same place, freeing what the old one held.
  os.~OsState();
  new (&os) platform::OsState();
  platform::ResetLibraries();
}
