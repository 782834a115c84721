// The start-up code that picks the display backend of the real program: the X11
// display. Linked into the program only; tests and the scripted runner keep the
// headless backend. The X11 backend connects to the server on first use, and
// without one it reports a screen of nominal size and fails to open the window.
#include "platform/display.h"
#include "platform/x11/x11_display.h"

namespace {

// Runs before main, as the start-up code of the program.
[[maybe_unused]] const bool installed = [] {
  platform::InstallDisplay(std::make_unique<platform::X11Display>());
  return true;
}();

}  // namespace
