// The X11 display's input from a real X server (Xvfb, started by the test's
// command): wheel notches with their direction and the paging keys, as display
// events, from events that xdotool sends to the open window.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/x11/x11_display.h"

namespace {

using platform::DisplayEvent;

// What a command prints on standard output, without its line end.
std::string OutputOf(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
    pclose(pipe);
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

struct Seen {
  DisplayEvent::Type type;
  int value;  // the notches of a wheel event, the raw code of a key event
  bool operator==(const Seen& o) const { return type == o.type && value == o.value; }
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << (s.type == DisplayEvent::Type::Wheel ? "wheel " : s.type == DisplayEvent::Type::KeyDown ? "down " : "up ")
             << s.value;
}

TEST(X11Input, WheelNotchesAndPagingKeysArriveAsDisplayEvents) {
  platform::X11Display display;
  if (!display.Connect()) GTEST_SKIP() << "no X server (run under xvfb-run)";
  platform::WindowModel model;
  model.open = true;
  model.title = "input";
  model.innerWidth = 200;
  model.innerHeight = 100;
  ASSERT_TRUE(display.OpenWindow(model));
  const std::string window = OutputOf("xdotool search --sync --limit 1 --class tamberlisk");
  ASSERT_FALSE(window.empty());
  // Button 5 turns the wheel a notch toward the user, button 4 away from them.
  ASSERT_EQ(std::system(("xdotool mousemove --sync --window " + window + " 50 50 click 5 click 5 click 4").c_str()), 0);
  ASSERT_EQ(std::system(("xdotool windowfocus --sync " + window + " key Next Prior Home End").c_str()), 0);

  const std::vector<Seen> expected = {
      {DisplayEvent::Type::Wheel, 1},
      {DisplayEvent::Type::Wheel, 1},
      {DisplayEvent::Type::Wheel, -1},
      {DisplayEvent::Type::KeyDown, platform::kRawCodePageDown},
      {DisplayEvent::Type::KeyUp, platform::kRawCodePageDown},
      {DisplayEvent::Type::KeyDown, platform::kRawCodePageUp},
      {DisplayEvent::Type::KeyUp, platform::kRawCodePageUp},
      {DisplayEvent::Type::KeyDown, platform::kRawCodeHome},
      {DisplayEvent::Type::KeyUp, platform::kRawCodeHome},
      {DisplayEvent::Type::KeyDown, platform::kRawCodeEnd},
      {DisplayEvent::Type::KeyUp, platform::kRawCodeEnd},
  };
  std::vector<Seen> seen;
  // The events are on their way once xdotool has returned; a few pauses collect them.
  for (int pause = 0; pause < 250 && seen.size() < expected.size(); ++pause) {
    std::vector<DisplayEvent> events;
    display.Pause(20, events);
    for (const DisplayEvent& e : events) {
      if (e.type == DisplayEvent::Type::Wheel) seen.push_back({e.type, e.notches});
      if (e.type == DisplayEvent::Type::KeyDown || e.type == DisplayEvent::Type::KeyUp) seen.push_back({e.type, e.rawCode});
    }
  }
  EXPECT_EQ(seen, expected);
  display.CloseWindow();
}

}  // namespace
