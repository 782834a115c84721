// The calls that need Xlib's headers (FLTK's drawing header pulls them in), kept
// apart from the display class because Xlib's own type named Display would clash.
#pragma once

#include <cstdint>

namespace platform {

// Opens the connection for FLTK; false when no X server can be reached (FLTK's
// own opening would end the process instead).
bool X11OpenConnection();
// Waits until the server has handled every request sent so far.
void X11Sync();
// Draws packed RGB pixels at the top left of the window being drawn.
void X11DrawRgb(const uint8_t* rgb, int width, int height);

}  // namespace platform
