// The X connection that FLTK then uses, and the calls of the backend that go to
// Xlib itself.
#include "platform/x11/xlib_calls.h"

#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xlibint.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>

#include <cstdlib>

namespace platform {

namespace {

// The close watch. Xlib turns every event that arrives into its client form
// through a converter per event type; the watch's converter runs the previous
// one and then looks at the result, so it sees each event as it is read.
using WireToEvent = Bool (*)(::Display*, XEvent*, xEvent*);
WireToEvent previousClientMessage = nullptr;
::Window watchedWindow = 0;
Atom wmProtocols = None, wmDeleteWindow = None;
bool closeRequested = false;

Bool WatchClientMessage(::Display* display, XEvent* event, xEvent* wire) {
  const Bool result = previousClientMessage(display, event, wire);
  if (event->type == ClientMessage && event->xclient.window == watchedWindow &&
      event->xclient.message_type == wmProtocols && event->xclient.format == 32 &&
      static_cast<Atom>(event->xclient.data.l[0]) == wmDeleteWindow)
    closeRequested = true;
  return result;
}

}  // namespace

bool X11OpenConnection() {
  ::Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  fl_open_display(d);
  return true;
}

void X11Sync() {
  if (fl_display) XSync(fl_display, False);
}

void X11DrawRgb(const uint8_t* rgb, int x, int y, int width, int height) {
  fl_draw_image(rgb, x, y, width, height, 3);
}

void X11HintProgramPosition(Fl_Window& window, bool hint) {
  const ::Window xid = fl_xid(&window);
  if (!fl_display || !xid) return;
  XSizeHints* hints = XAllocSizeHints();
  if (!hints) return;
  long supplied = 0;
  XGetWMNormalHints(fl_display, xid, hints, &supplied);
  hints->flags &= ~(USPosition | PPosition);
  if (hint) {
    hints->flags |= PPosition;
    hints->x = window.x();
    hints->y = window.y();
  }
  XSetWMNormalHints(fl_display, xid, hints);
  XFree(hints);
}

void X11StartWatchingCloseRequests(Fl_Window& window) {
  if (!fl_display || previousClientMessage) return;
  wmProtocols = XInternAtom(fl_display, "WM_PROTOCOLS", False);
  wmDeleteWindow = XInternAtom(fl_display, "WM_DELETE_WINDOW", False);
  watchedWindow = fl_xid(&window);
  closeRequested = false;
  previousClientMessage = XESetWireToEvent(fl_display, ClientMessage, WatchClientMessage);
}

bool X11StopWatchingCloseRequests() {
  if (!previousClientMessage) return false;
  XESetWireToEvent(fl_display, ClientMessage, previousClientMessage);
  previousClientMessage = nullptr;
  watchedWindow = 0;
  return closeRequested;
}

double X11ResourceDpi() {
  if (!fl_display) return 0;
  const char* resources = XResourceManagerString(fl_display);
  if (!resources) return 0;
  XrmInitialize();
  XrmDatabase db = XrmGetStringDatabase(resources);
  if (!db) return 0;
  char* type = nullptr;
  XrmValue value{};
  double dpi = 0;
  if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) dpi = std::atof(value.addr);
  XrmDestroyDatabase(db);
  return dpi;
}

}  // namespace platform
