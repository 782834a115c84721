// The FLTK window, its input, and the file chooser.
#include "platform/x11/x11_display.h"

#include <FL/Fl.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/Fl_Window.H>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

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
        e.type = event == FL_PUSH ? DisplayEvent::Type::MouseDown : DisplayEvent::Type::MouseUp;
        e.x = Fl::event_x();
        e.y = Fl::event_y();
        display_.Queue(e);
        return 1;
      case FL_MOVE:
      case FL_DRAG:
        e.type = DisplayEvent::Type::MouseMove;
        e.x = Fl::event_x();
        e.y = Fl::event_y();
        display_.Queue(e);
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
  // window; this window still reports its mouse and its close button then, as
  // a window on the desktop does. True when the event was taken.
  bool HandleBehindChooser(int event) {
    switch (event) {
      case FL_PUSH:
      case FL_RELEASE:
      case FL_MOVE:
      case FL_DRAG:
        handle(event);
        return true;
      case FL_CLOSE: {
        DisplayEvent e;
        e.type = DisplayEvent::Type::CloseWindow;
        display_.Queue(e);
        return true;
      }
      default:
        return false;
    }
  }

 private:
  // The window manager's close button. FLTK also calls this for an Escape it
  // did not deliver; that is a key, not a close.
  static void OnClose(Fl_Widget*, void* self) {
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
    DisplayEvent e;
    e.type = DisplayEvent::Type::CloseWindow;
    static_cast<X11Window*>(self)->display_.Queue(e);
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

}  // namespace

X11Display::X11Display() = default;

X11Display::~X11Display() { CloseWindow(); }

bool X11Display::Connect() {
  if (link_ == Link::Untried) {
    link_ = X11OpenConnection() ? Link::Connected : Link::Unavailable;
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
  int x = 0, y = 0;
  Fl::screen_xywh(x, y, width, height, 0);
  return width > 0 && height > 0;
}

bool X11Display::OpenWindow(const WindowModel& model) {
  if (window_ || !Connect()) return false;
  if (model.innerWidth <= 0 || model.innerHeight <= 0) return false;
  if (!fontLoaded_) fontLoaded_ = font_.Load();
  model_ = model;
  canvasStale_ = true;
  window_ = std::make_unique<X11Window>(*this, model.left, model.top, model.innerWidth, model.innerHeight);
  window_->copy_label(model.title.c_str());
  // Fixed size: the window manager offers no resizing.
  window_->size_range(model.innerWidth, model.innerHeight, model.innerWidth, model.innerHeight);
  window_->end();
  window_->show();
  window_->wait_for_expose();
  Fl::flush();
  return true;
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
  if (window_) window_->redraw();
}

void X11Display::Paint() {
  if (canvasStale_) {
    RenderWindowModel(model_, font_, canvas_);
    canvasStale_ = false;
  }
  if (canvas_.width > 0 && canvas_.height > 0)
    X11DrawRgb(canvas_.rgb.data(), canvas_.width, canvas_.height);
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

void X11Display::HandOverPending(std::vector<DisplayEvent>& events) {
  events.insert(events.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

bool X11Display::RequestFile(const std::string& title, bool patterns, std::string& path) {
  if (!Connect()) return false;
  Fl_Native_File_Chooser chooser(Fl_Native_File_Chooser::BROWSE_FILE);
  chooser.title(title.c_str());
  // A filter gives the chooser its pattern choice, where the user can type one.
  if (patterns) chooser.filter("All Files\t*");
  // The requester opens in the current folder, or on the file that the
  // environment names as its initial file, chosen already so that Return takes it.
  const char* initial = std::getenv("TAMBERLISK_INITIAL_FILE");
  std::string folder;
  if (initial != nullptr && *initial != '\0') {
    const std::string file = initial;
    const std::size_t slash = file.rfind('/');
    folder = slash == std::string::npos ? "." : file.substr(0, slash == 0 ? 1 : slash);
    chooser.preset_file(initial);
  } else {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) folder = cwd;
  }
  if (!folder.empty()) chooser.directory(folder.c_str());
  int result = 0;  // 0 chosen, 1 cancelled, -1 failed
  {
    ChooserDispatch dispatch(window_.get());
    result = chooser.show();
  }
  // The dialog may have covered the window: show it whole again.
  if (window_) window_->redraw();
  Fl::flush();
  if (result != 0 || !chooser.filename() || !*chooser.filename()) return false;
  path = chooser.filename();
  return true;
}

}  // namespace platform
