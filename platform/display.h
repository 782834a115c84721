// The seam between the OS operations and a display backend. A backend shows the
// window model, reports raw user input, and runs the file requester; turning input
// into window messages is the OS layer's job, common to every backend.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/window_model.h"

namespace platform {

struct DisplayEvent {
  enum class Type { MouseDown, MouseUp, MouseMove, KeyDown, KeyUp, CloseWindow, Wheel };
  Type type = Type::MouseMove;
  int x = 0, y = 0;         // inner-area pixels (mouse events)
  int rawCode = 0;          // keyboard raw code (key events)
  int character = -1;       // the character a KeyDown maps to, or -1
  int notches = 0;          // mouse wheel: notches turned, toward the user when positive
};

// The events as backends and tests make them.
DisplayEvent MouseEvent(DisplayEvent::Type type, int x, int y);
DisplayEvent KeyEvent(DisplayEvent::Type type, int rawCode, int character = -1);
DisplayEvent CloseWindowEvent();
DisplayEvent WheelEvent(int notches);

class Display {
 public:
  virtual ~Display() = default;
  // Size of the screen windows open on; false when there is no screen.
  virtual bool ScreenSize(int& width, int& height) = 0;
  // Opens the one window as the model describes; false when it cannot.
  virtual bool OpenWindow(const WindowModel& model) = 0;
  virtual void CloseWindow() = 0;
  // The model changed: show it.
  virtual void ModelChanged(const WindowModel& model) = 0;
  // Lets `milliseconds` pass (a backend without real time may return at once)
  // and appends the user input that came meanwhile.
  virtual void Pause(int milliseconds, std::vector<DisplayEvent>& events) = 0;
  // Appends the user input that has already arrived, without waiting. Called
  // after the program was blocked (file requester, a command), so that this
  // input meets the window as it was then, not the next page.
  virtual void TakeArrivedInput(std::vector<DisplayEvent>& events) = 0;
  // Runs a file requester; true with the chosen file's full path. On entry `path`
  // is the file to open the requester on, already chosen, or empty for none.
  virtual bool RequestFile(const std::string& title, bool patterns, std::string& path) = 0;
  // Keeps the window shown while the program waits for a command, for at most
  // `milliseconds`, or until `fd` (when not -1) can be read: repaints what needs
  // it, and keeps the input that comes for the next input checkpoint. False when
  // there is nothing to keep shown (the caller may then simply block).
  virtual bool KeepShownWhileWaiting(int /*milliseconds*/, int /*fd*/) { return false; }
  // Shows a message window with one OK button and waits for its answer; false
  // when this display shows none.
  virtual bool ShowMessage(const std::string& /*title*/, const std::string& /*text*/) { return false; }
};

// The backend in use. The start-up picks one (display_select.cpp); a test or the
// scripted runner installs its own before the program runs.
Display& ActiveDisplay();
void InstallDisplay(std::unique_ptr<Display> display);

}  // namespace platform
