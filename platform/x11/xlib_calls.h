// The calls that need Xlib's headers (FLTK's drawing header pulls them in), kept
// apart from the display class because Xlib's own type named Display would clash.
#pragma once

#include <cstdint>

class Fl_Window;

namespace platform {

// Opens the connection for FLTK; false when no X server can be reached (FLTK's
// own opening would end the process instead).
bool X11OpenConnection();
// Waits until the server has handled every request sent so far.
void X11Sync();
// Draws packed RGB pixels at (x, y) of the window being drawn.
void X11DrawRgb(const uint8_t* rgb, int x, int y, int width, int height);

// Marks the shown window's position in its size hints as the program's own
// choice (PPosition), not the user's; with `hint` false it names no position, so
// that the window manager places the window.
void X11HintProgramPosition(Fl_Window& window, bool hint);

// From now on, notes every close request (WM_DELETE_WINDOW) that reaches the
// window, whoever reads the connection's events meanwhile: the desktop's file
// dialog takes them from the program's event loop and drops them.
void X11StartWatchingCloseRequests(Fl_Window& window);
// Ends the watch; true when a close request came during it.
bool X11StopWatchingCloseRequests();

// The X resource Xft.dpi of the screen, or 0 when it is not set.
double X11ResourceDpi();

}  // namespace platform
