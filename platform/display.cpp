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

DisplayEvent MouseEvent(DisplayEvent::Type type, int x, int y) { return DisplayEvent{type, x, y, 0, -1}; }

DisplayEvent KeyEvent(DisplayEvent::Type type, int rawCode, int character) {
  return DisplayEvent{type, 0, 0, rawCode, character};
}

DisplayEvent CloseWindowEvent() { return DisplayEvent{DisplayEvent::Type::CloseWindow, 0, 0, 0, -1}; }

DisplayEvent WheelEvent(int notches) { return DisplayEvent{DisplayEvent::Type::Wheel, 0, 0, 0, -1, notches}; }

Display& ActiveDisplay() {
  if (Slot() == nullptr) Slot() = std::make_unique<HeadlessDisplay>();
  return *Slot();
}

void InstallDisplay(std::unique_ptr<Display> display) { Slot() = std::move(display); }

}  // namespace platform
