// The display backend for a real X11 desktop, built on FLTK: one top-level window
// whose inner area shows the window model, the user's input reported as display
// events, and the desktop's file chooser as the file requester.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/x11/topaz_font.h"
#include "platform/x11/window_render.h"

namespace platform {

class X11Window;

class X11Display : public Display {
 public:
  X11Display();
  ~X11Display() override;

  // The screen size reported when no X server can be reached.
  static constexpr int kNominalScreenWidth = 1024, kNominalScreenHeight = 768;

  // True when an X server can be reached (the connection is then kept open).
  bool Connect();

  bool ScreenSize(int& width, int& height) override;
  bool OpenWindow(const WindowModel& model) override;
  void CloseWindow() override;
  void ModelChanged(const WindowModel& model) override;
  void Pause(int milliseconds, std::vector<DisplayEvent>& events) override;
  void TakeArrivedInput(std::vector<DisplayEvent>& events) override;
  bool RequestFile(const std::string& title, bool patterns, std::string& path) override;
  bool KeepShownWhileWaiting(int milliseconds, int fd) override;
  bool ShowMessage(const std::string& title, const std::string& text) override;

  // Called by the window: input that came, and painting of the inner area.
  void Queue(const DisplayEvent& event) { pending_.push_back(event); }
  // Window pixels per model pixel (TAMBERLISK_SCALE, else from Xft.dpi).
  int Scale() const { return scale_; }
  void Paint();

 private:
  // Hands over the input the window has reported so far.
  void HandOverPending(std::vector<DisplayEvent>& events);
  // The pointer over the window: the desktop's busy pointer, or the normal one.
  void ShowPointer(bool busy);

  enum class Link { Untried, Connected, Unavailable };
  Link link_ = Link::Untried;
  std::unique_ptr<X11Window> window_;
  WindowModel model_;          // the last model shown
  bool canvasStale_ = true;    // model_ changed since the canvas was painted
  Canvas canvas_;
  int scale_ = 1;
  Canvas scaledCanvas_;        // canvas_ enlarged, when scale_ > 1
  TopazFont font_;
  bool fontLoaded_ = false;
  bool busy_ = false;          // the window has no page yet
  std::vector<DisplayEvent> pending_;
};

}  // namespace platform
