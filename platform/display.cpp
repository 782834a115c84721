// The display backend in use: the one installed, else a headless one.
#include "platform/display.h"

#include "platform/headless/headless_display.h"

namespace platform {

namespace {

// A function-local slot, so a backend installed from another file's start-up
// code finds it ready whatever the order of initialisation.
std::unique_ptr<Display>& Slot() {
  static std::unique_ptr<Display> display;
  return display;
}

}  // namespace

Display& ActiveDisplay() {
  if (Slot() == nullptr) Slot() = std::make_unique<HeadlessDisplay>();
  return *Slot();
}

void InstallDisplay(std::unique_ptr<Display> display) { Slot() = std::move(display); }

}  // namespace platform
