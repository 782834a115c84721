// The X connection that FLTK then uses, and the one drawing call of the backend.
#include "platform/x11/xlib_calls.h"

#include <FL/fl_draw.H>
#include <FL/x.H>

namespace platform {

bool X11OpenConnection() {
  ::Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  fl_open_display(d);
  return true;
}

void X11Sync() {
  if (fl_display) XSync(fl_display, False);
}

void X11DrawRgb(const uint8_t* rgb, int width, int height) { fl_draw_image(rgb, 0, 0, width, height, 3); }

}  // namespace platform
