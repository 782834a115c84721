// What the window shows: its attached gadgets and the texts drawn since the last
// clear. The OS operations keep it; display backends render it and tests read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class ModelGadgetKind { Button, CheckBox };

struct ModelGadget {
  int listIndex = 0;        // position among the attached visible gadgets
  int gadgetId = 0;
  ModelGadgetKind kind = ModelGadgetKind::Button;
  int x = 0, y = 0, width = 0, height = 0;   // inner-area pixels
  std::string label;        // as given; with `underscore` marking the next character
  char underscore = 0;      // GT_Underscore marker, 0 when none
  bool checked = false;     // check boxes
};

struct ModelText {
  int x = 0, y = 0;         // baseline start, inner-area pixels
  int pen = 1;
  std::string text;
};

struct WindowModel {
  bool open = false;
  std::string title;
  int left = 0, top = 0;    // asked position on the screen (may be negative)
  int innerWidth = 0, innerHeight = 0;
  std::vector<ModelGadget> gadgets;   // attached, in list order
  std::vector<ModelText> texts;       // drawn since the last clear, in order
  int pressedGadgetId = 0;  // a button held down by the select button, 0 for none
  uint64_t generation = 0;  // grows with every change
  uint64_t refreshCount = 0;  // grows with every RefreshGList: a page attached and drawn
};

}  // namespace platform
