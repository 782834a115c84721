// The FLTK window, its input, and the file chooser.
#include "platform/x11/x11_display.h"

#include <FL/Fl.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/fl_ask.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/requester_folder.h"
#include "platform/x11/chooser_console.h"
#include "platform/x11/window_icon.h"
#include "platform/x11/window_scale.h"
#include "platform/x11/xlib_calls.h"
#include "platform/x11/x11_keymap.h"

namespace platform {

// The window: draws nothing of FLTK's own, hands every input to the display.
class X11Window : public Fl_Window {
 public:
  X11Window(X11Display& display, int x, int y, int w, int h)
      : Fl_Window(x, y, w, h), display_(display) {
    box(FL_NO_BOX);
    callback(&X11Window::OnClose, this);
  }

  int handle(int event) override {
    DisplayEvent e;
    switch (event) {
      case FL_PUSH:
      case FL_RELEASE:
        // Only the select (left) button is reported; the others bring up nothing.
        if (Fl::event_button() != FL_LEFT_MOUSE) return 1;
        QueueMouse(event == FL_PUSH ? DisplayEvent::Type::MouseDown : DisplayEvent::Type::MouseUp);
        return 1;
      case FL_MOVE:
      case FL_DRAG:
        QueueMouse(DisplayEvent::Type::MouseMove);
        return 1;
      case FL_MOUSEWHEEL:
        // Up and down only; FLTK counts a notch toward the user as positive.
        if (Fl::event_dy() == 0) return 1;
        display_.Queue(WheelEvent(Fl::event_dy()));
        return 1;
      case FL_ENTER:
      case FL_LEAVE:
      case FL_FOCUS:
      case FL_UNFOCUS:
        return 1;  // taking the focus brings the keys here
      case FL_KEYDOWN:
      case FL_KEYUP: {
        e.type = event == FL_KEYDOWN ? DisplayEvent::Type::KeyDown : DisplayEvent::Type::KeyUp;
        if (event == FL_KEYDOWN) e.character = CharacterOfEventText(Fl::event_text(), Fl::event_length());
        e.rawCode = RawCodeOfFltkKey(Fl::event_key());
        if (e.rawCode < 0) {
          // A key outside the table that types a character is reported, press
          // and release, under a common code; any other is not.
          const int key = Fl::event_key();
          const auto held = std::find(otherKeysDown_.begin(), otherKeysDown_.end(), key);
          if (event == FL_KEYDOWN) {
            if (e.character < 0) return 1;
            if (held == otherKeysDown_.end()) otherKeysDown_.push_back(key);
          } else {
            if (held == otherKeysDown_.end()) return 1;
            otherKeysDown_.erase(held);
          }
          e.rawCode = kRawCodeOtherKey;
        }
        display_.Queue(e);
        return 1;  // taken, so FLTK never turns a key (Escape) into a close request
      }
      case FL_SHORTCUT:
        return 1;
      default:
        return Fl_Window::handle(event);
    }
  }

  void draw() override { display_.Paint(); }

  // While a modal file chooser is up FLTK drops the input of every other
  // window; this window still reports its mouse then, as a window on the
  // desktop does. Its close button is taken too: the close watch of the
  // requester has noted it. True when the event was taken.
  bool HandleBehindChooser(int event) {
    switch (event) {
      case FL_PUSH:
      case FL_RELEASE:
      case FL_MOVE:
      case FL_DRAG:
        handle(event);
        return true;
      case FL_CLOSE:
        return true;
      default:
        return false;
    }
  }

 private:
  // The window manager's close button. FLTK also calls this for an Escape it
  // did not deliver; that is a key, not a close.
  static void OnClose(Fl_Widget*, void* self) {
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
    static_cast<X11Window*>(self)->display_.Queue(CloseWindowEvent());
  }

  // A mouse event at the pointer, in the model's pixels.
  void QueueMouse(DisplayEvent::Type type) {
    display_.Queue(MouseEvent(type, UnscaledCoordinate(Fl::event_x(), display_.Scale()),
                              UnscaledCoordinate(Fl::event_y(), display_.Scale())));
  }

  X11Display& display_;
  std::vector<int> otherKeysDown_;  // FLTK keys held that have no code of their own
};

namespace {

// The window behind the file chooser while it is up. FLTK's dispatch hook
// takes no data of its own, so the window is found here.
X11Window* windowBehindChooser = nullptr;

int DispatchBehindChooser(int event, Fl_Window* window) {
  if (window != nullptr && window == windowBehindChooser && windowBehindChooser->HandleBehindChooser(event)) return 1;
  return Fl::handle_(event, window);
}

// Installs that dispatch for the life of one chooser.
class ChooserDispatch {
 public:
  explicit ChooserDispatch(X11Window* window) : previous_(Fl::event_dispatch()) {
    windowBehindChooser = window;
    Fl::event_dispatch(&DispatchBehindChooser);
  }
  ~ChooserDispatch() {
    Fl::event_dispatch(previous_);
    windowBehindChooser = nullptr;
  }
  ChooserDispatch(const ChooserDispatch&) = delete;
  ChooserDispatch& operator=(const ChooserDispatch&) = delete;

 private:
  Fl_Event_Dispatch previous_;
};

// The window's icons for the window manager and the task bar: the design at
// 16, 32 and 48 pixels.
void SetWindowIcons(Fl_Window& window) {
  static const IconImage images[] = {WindowIconImage(1), WindowIconImage(2), WindowIconImage(3)};
  Fl_RGB_Image icon16(images[0].rgba.data(), images[0].size, images[0].size, 4);
  Fl_RGB_Image icon32(images[1].rgba.data(), images[1].size, images[1].size, 4);
  Fl_RGB_Image icon48(images[2].rgba.data(), images[2].size, images[2].size, 4);
  const Fl_RGB_Image* icons[] = {&icon16, &icon32, &icon48};
  window.icons(icons, 3);  // copies the images
}

}  // namespace

X11Display::X11Display() = default;

X11Display::~X11Display() { CloseWindow(); }

bool X11Display::Connect() {
  if (link_ == Link::Untried) {
    link_ = X11OpenConnection() ? Link::Connected : Link::Unavailable;
    if (link_ == Link::Connected) {
      // The window, scaled, fits the screen's work area (the screen less its panels).
      int x = 0, y = 0, width = 0, height = 0;
      Fl::screen_work_area(x, y, width, height, 0);
      std::string warning;
      scale_ = WindowScale(std::getenv("TAMBERLISK_SCALE"), X11ResourceDpi(), width, height, &warning);
      if (!warning.empty()) std::fprintf(stderr, "tamberlisk: %s\n", warning.c_str());
    }
  }
  return link_ == Link::Connected;
}

bool X11Display::ScreenSize(int& width, int& height) {
  if (!Connect()) {
    // No server: a screen of nominal size all the same, so that the program goes
    // on to open its window; that opening then fails.
    width = kNominalScreenWidth;
    height = kNominalScreenHeight;
    return true;
  }
  // The screen as the program sees it: in the window's own pixels.
  int x = 0, y = 0;
  Fl::screen_xywh(x, y, width, height, 0);
  width /= scale_;
  height /= scale_;
  return width > 0 && height > 0;
}

bool X11Display::OpenWindow(const WindowModel& model) {
  if (window_ || !Connect()) return false;
  if (model.innerWidth <= 0 || model.innerHeight <= 0) return false;
  if (!fontLoaded_) fontLoaded_ = font_.Load();
  model_ = model;
  canvasStale_ = true;
  const int left = model.left * scale_, top = model.top * scale_;
  const int width = model.innerWidth * scale_, height = model.innerHeight * scale_;
  window_ = std::make_unique<X11Window>(*this, left, top, width, height);
  window_->copy_label(model.title.c_str());
  // WM_CLASS "tamberlisk", "Tamberlisk": task bars show and group the window by name.
  window_->xclass("tamberlisk");
  SetWindowIcons(*window_);
  // Fixed size: the window manager offers no resizing.
  window_->size_range(width, height, width, height);
  window_->end();
  window_->show();
  // The asked position is the program's: a hint that the window manager may
  // follow where the whole window fits on the screen, and none where it does
  // not. Sent before the window manager sees the window mapped.
  int sx = 0, sy = 0, sw = 0, sh = 0;
  Fl::screen_xywh(sx, sy, sw, sh, 0);
  X11HintProgramPosition(*window_, left >= sx && top >= sy && left + width <= sx + sw && top + height <= sy + sh);
  // Busy until the first page is attached: the requester, the disassembly and
  // the analysis come first.
  busy_ = true;
  ShowPointer(true);
  window_->wait_for_expose();
  Fl::flush();
  return true;
}

void X11Display::ShowPointer(bool busy) {
  if (!window_) return;
  window_->cursor(busy ? FL_CURSOR_WAIT : FL_CURSOR_DEFAULT);
  Fl::flush();
}

void X11Display::CloseWindow() {
  if (!window_) return;
  window_->hide();
  window_.reset();
  pending_.clear();
  Fl::flush();
  if (link_ == Link::Connected) X11Sync();
}

void X11Display::ModelChanged(const WindowModel& model) {
  model_ = model;
  canvasStale_ = true;
  if (busy_ && !model_.gadgets.empty()) {
    busy_ = false;  // the first page is attached
    ShowPointer(false);
  }
  if (window_) window_->redraw();
}

void X11Display::Paint() {
  if (canvasStale_) {
    RenderWindowModel(model_, font_, canvas_);
    if (scale_ > 1) ScaleCanvas(canvas_, scale_, scaledCanvas_);
    canvasStale_ = false;
  }
  const Canvas& shown = scale_ > 1 ? scaledCanvas_ : canvas_;
  if (shown.width > 0 && shown.height > 0) X11DrawRgb(shown.rgb.data(), 0, 0, shown.width, shown.height);
  // A window manager that ignores the size hints may make the window larger:
  // what lies beyond the model is background.
  if (!window_) return;
  const Rgb background = PenColour(0);
  fl_color(background.r, background.g, background.b);
  if (window_->w() > shown.width) fl_rectf(shown.width, 0, window_->w() - shown.width, window_->h());
  if (window_->h() > shown.height) fl_rectf(0, shown.height, shown.width, window_->h() - shown.height);
}

void X11Display::Pause(int milliseconds, std::vector<DisplayEvent>& events) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::milliseconds(std::max(milliseconds, 0));
  if (link_ != Link::Connected) {
    std::this_thread::sleep_until(end);
  } else {
    // Fl::wait returns after any event; keep handling them until the time is up.
    for (auto now = Clock::now(); now < end; now = Clock::now())
      Fl::wait(std::chrono::duration<double>(end - now).count());
    Fl::flush();
  }
  HandOverPending(events);
}

void X11Display::TakeArrivedInput(std::vector<DisplayEvent>& events) {
  // Handles the events the server has sent so far, without waiting for more.
  if (link_ == Link::Connected) Fl::check();
  HandOverPending(events);
}

bool X11Display::KeepShownWhileWaiting(int milliseconds, int fd) {
  if (link_ != Link::Connected || !window_) return false;
  // Handles what the server sends (painting, and input that stays pending)
  // until the time is up or the descriptor can be read.
  if (fd >= 0) Fl::add_fd(fd, FL_READ, [](FL_SOCKET, void*) {});
  Fl::wait(std::max(milliseconds, 0) / 1000.0);
  if (fd >= 0) Fl::remove_fd(fd, FL_READ);
  Fl::flush();
  return true;
}

bool X11Display::ShowMessage(const std::string& title, const std::string& text) {
  if (!Connect()) return false;
  ShowPointer(false);
  fl_message_title(title.c_str());
  // One button, the dialog's Return button; Escape and the close gadget answer
  // it too.
  fl_choice("%s", nullptr, "OK", nullptr, text.c_str());
  Fl::flush();
  return true;
}

void X11Display::HandOverPending(std::vector<DisplayEvent>& events) {
  events.insert(events.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

namespace {

// The requester's initial file: the program's own (`asked`, empty for none), else
// the one the environment names; empty for none.
std::string InitialFile(const std::string& asked) {
  if (!asked.empty()) return asked;
  const char* initial = std::getenv("TAMBERLISK_INITIAL_FILE");
  return initial != nullptr ? initial : "";
}

// Where the chooser opens: on the initial file, chosen already so that Return
// takes it; else in the folder last chosen from, else in the current folder.
void AimChooser(Fl_Native_File_Chooser& chooser, const std::string& initial) {
  std::string folder;
  if (!initial.empty()) {
    const std::size_t slash = initial.rfind('/');
    folder = slash == std::string::npos ? "." : initial.substr(0, slash == 0 ? 1 : slash);
    chooser.preset_file(initial.c_str());
  } else {
    folder = LastRequesterFolder();
    char cwd[4096];
    if (folder.empty() && getcwd(cwd, sizeof cwd)) folder = cwd;
  }
  if (!folder.empty()) chooser.directory(folder.c_str());
}

}  // namespace

bool X11Display::RequestFile(const std::string& title, bool patterns, std::string& path) {
  if (!Connect()) return false;
  int result = 0;  // 0 chosen, 1 cancelled, -1 failed
  bool closeRequested = false;
  std::string chosen;
  const std::string initial = InitialFile(path);
  ShowPointer(false);
  {
    // From the chooser's making (where FLTK looks for GTK) to its end.
    ChooserConsole console;
    // The desktop's (GTK) dialog, as FLTK drives it, can name a file only to save
    // it, never choose one to open: it opens on the folder with its first entry
    // selected, and Return takes that. With an initial file the chooser is FLTK's
    // own, which shows the file chosen. FLTK settles which one it uses when it
    // makes the first chooser.
    const bool usesGtk = Fl::option(Fl::OPTION_FNFC_USES_GTK);
    if (!initial.empty()) Fl::option(Fl::OPTION_FNFC_USES_GTK, false);
    Fl_Native_File_Chooser chooser(Fl_Native_File_Chooser::BROWSE_FILE);
    Fl::option(Fl::OPTION_FNFC_USES_GTK, usesGtk);
    chooser.title(title.c_str());
    // A filter gives the chooser its pattern choice, where the user can type one.
    if (patterns) chooser.filter("All Files\t*");
    AimChooser(chooser, initial);
    ChooserDispatch dispatch(window_.get());
    // The desktop's (GTK) dialog reads the window's events itself and drops
    // them; the watch keeps its close requests, taken when the requester returns.
    if (window_) X11StartWatchingCloseRequests(*window_);
    result = chooser.show();
    closeRequested = X11StopWatchingCloseRequests();
    if (result == 0 && chooser.filename() != nullptr) chosen = chooser.filename();
  }
  if (closeRequested) Queue(CloseWindowEvent());
  ShowPointer(busy_);
  // The dialog may have covered the window: show it whole again.
  if (window_) window_->redraw();
  Fl::flush();
  if (result != 0 || chosen.empty()) return false;
  KeepRequesterFolder(chosen);
  path = chosen;
  return true;
}

}  // namespace platform
