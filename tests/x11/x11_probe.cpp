// Reads a window's pixels and sends it the window manager's close request, for
// the end-to-end test of the X11 display (no window manager runs under Xvfb).
//   x11_probe pixel WIN X Y                      prints the pixel as rrggbb
//   x11_probe hash WIN X Y W H                   prints a hash of the rectangle
//   x11_probe wait-pixel WIN X Y RRGGBB SECONDS  waits until the pixel has that colour
//   x11_probe wait-hash WIN X Y W H HASH SECONDS      waits until the hash is HASH
//   x11_probe wait-hash-not WIN X Y W H HASH SECONDS  waits until the hash differs
//   x11_probe settled WIN X Y W H SECONDS        waits until the rectangle has stayed
//                                                the same for 0.4 s, prints its hash
//   x11_probe close WIN                          sends WM_DELETE_WINDOW
//   x11_probe cover WIN X Y W H                  lays a window over that area of WIN
//                                                for a moment, then takes it away
//   x11_probe cursor WIN X Y                     moves the pointer to (X, Y) of WIN and
//                                                prints a hash of the pointer's image
//   x11_probe resources 0 TEXT                   sets the screen's X resources (as xrdb does)
// Exit status 0 on success, 1 when a wait timed out, 2 on bad use or no server.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

::Display* dpy = nullptr;

int Fail(const char* what) {
  std::fprintf(stderr, "x11_probe: %s\n", what);
  return 2;
}

// Packed 0xrrggbb pixels of the rectangle, or false when it cannot be read.
bool ReadRect(Window w, int x, int y, int width, int height, std::string& out) {
  XImage* img = XGetImage(dpy, w, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!img) return false;
  out.clear();
  for (int yy = 0; yy < height; ++yy)
    for (int xx = 0; xx < width; ++xx) {
      const unsigned long p = XGetPixel(img, xx, yy);
      const auto shift = [](unsigned long mask) {
        int s = 0;
        while (mask && !(mask & 1)) mask >>= 1, ++s;
        return s;
      };
      char buf[8];
      std::snprintf(buf, sizeof buf, "%02lx%02lx%02lx", (p & img->red_mask) >> shift(img->red_mask),
                    (p & img->green_mask) >> shift(img->green_mask), (p & img->blue_mask) >> shift(img->blue_mask));
      out += buf;
    }
  XDestroyImage(img);
  return true;
}

std::string Hash(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// Polls `probe` every 50 ms for up to `seconds`; true as soon as it holds.
template <class F>
bool WaitFor(double seconds, F probe) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (true) {
    if (probe()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

int ToInt(const char* s) { return static_cast<int>(std::strtol(s, nullptr, 0)); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Fail("usage: x11_probe pixel|pixels|hash|wait-pixel|wait-hash|wait-hash-not|settled|close|cover WIN ...");
  dpy = XOpenDisplay(nullptr);
  if (!dpy) return Fail("no X server");
  const std::string cmd = argv[1];
  const Window w = static_cast<Window>(std::strtoul(argv[2], nullptr, 0));
  std::string px;
  if (cmd == "pixel" && argc == 5) {
    if (!ReadRect(w, ToInt(argv[3]), ToInt(argv[4]), 1, 1, px)) return Fail("cannot read the window");
    std::printf("%s\n", px.c_str());
    return 0;
  }
  if (cmd == "hash" && argc == 7) {
    if (!ReadRect(w, ToInt(argv[3]), ToInt(argv[4]), ToInt(argv[5]), ToInt(argv[6]), px))
      return Fail("cannot read the window");
    std::printf("%s\n", Hash(px).c_str());
    return 0;
  }
  // Every pixel of the rectangle, rrggbb each, row by row (a screenshot).
  if (cmd == "pixels" && argc == 7) {
    if (!ReadRect(w, ToInt(argv[3]), ToInt(argv[4]), ToInt(argv[5]), ToInt(argv[6]), px))
      return Fail("cannot read the window");
    std::printf("%s\n", px.c_str());
    return 0;
  }
  if (cmd == "wait-pixel" && argc == 7) {
    const bool ok = WaitFor(std::atof(argv[6]), [&] {
      return ReadRect(w, ToInt(argv[3]), ToInt(argv[4]), 1, 1, px) && px == argv[5];
    });
    if (!ok) std::fprintf(stderr, "x11_probe: pixel %s,%s is %s, not %s\n", argv[3], argv[4], px.c_str(), argv[5]);
    return ok ? 0 : 1;
  }
  if ((cmd == "wait-hash" || cmd == "wait-hash-not") && argc == 9) {
    const bool same = cmd == "wait-hash";
    const bool ok = WaitFor(std::atof(argv[8]), [&] {
      return ReadRect(w, ToInt(argv[3]), ToInt(argv[4]), ToInt(argv[5]), ToInt(argv[6]), px) &&
             (Hash(px) == argv[7]) == same;
    });
    if (!ok) std::fprintf(stderr, "x11_probe: rectangle %s\n", same ? "not as expected" : "unchanged");
    return ok ? 0 : 1;
  }
  if (cmd == "settled" && argc == 8) {
    // A page is painted in strips, and while it is rebuilt the window may show it
    // cleared for a moment: a rectangle read just after it changed can be neither
    // page. Only what stays the same for a while is the page itself.
    constexpr auto kSteady = std::chrono::milliseconds(400);
    std::string last;
    auto since = std::chrono::steady_clock::now();
    const bool ok = WaitFor(std::atof(argv[7]), [&] {
      if (!ReadRect(w, ToInt(argv[3]), ToInt(argv[4]), ToInt(argv[5]), ToInt(argv[6]), px)) return false;
      const std::string hash = Hash(px);
      const auto now = std::chrono::steady_clock::now();
      if (hash != last) {
        last = hash;
        since = now;
        return false;
      }
      return now - since >= kSteady;
    });
    if (!ok) {
      std::fprintf(stderr, "x11_probe: rectangle never settled\n");
      return 1;
    }
    std::printf("%s\n", last.c_str());
    return 0;
  }
  if (cmd == "close" && argc == 3) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, w, False, NoEventMask, &e);
    XSync(dpy, False);
    return 0;
  }
  if (cmd == "cover" && argc == 7) {
    // Window coordinates to the screen's, for a window of the root.
    int rx = 0, ry = 0;
    Window child = 0;
    XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), ToInt(argv[3]), ToInt(argv[4]), &rx, &ry, &child);
    XSetWindowAttributes attrs{};
    attrs.override_redirect = True;
    attrs.background_pixel = BlackPixel(dpy, DefaultScreen(dpy));
    const Window cover = XCreateWindow(dpy, DefaultRootWindow(dpy), rx, ry, static_cast<unsigned>(ToInt(argv[5])),
                                       static_cast<unsigned>(ToInt(argv[6])), 0, CopyFromParent, InputOutput,
                                       CopyFromParent, CWOverrideRedirect | CWBackPixel, &attrs);
    XMapRaised(dpy, cover);
    XSync(dpy, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    XDestroyWindow(dpy, cover);
    XSync(dpy, False);
    return 0;
  }
  if (cmd == "resources" && argc == 4) {
    XChangeProperty(dpy, DefaultRootWindow(dpy), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(argv[3]), static_cast<int>(std::strlen(argv[3])));
    XSync(dpy, False);
    return 0;
  }
  if (cmd == "cursor" && argc == 5) {
    XWarpPointer(dpy, None, w, 0, 0, 0, 0, ToInt(argv[3]), ToInt(argv[4]));
    XSync(dpy, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    XFixesCursorImage* image = XFixesGetCursorImage(dpy);
    if (!image) return Fail("no cursor image (XFixes)");
    std::string pixels = std::to_string(image->width) + "x" + std::to_string(image->height);
    for (int i = 0; i < image->width * image->height; ++i) pixels += std::to_string(image->pixels[i]) + ",";
    XFree(image);
    std::printf("%s\n", Hash(pixels).c_str());
    return 0;
  }
  return Fail("bad arguments");
}
