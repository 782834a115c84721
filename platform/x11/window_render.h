// Paints the window model into a pixel buffer the way the desktop draws it:
// pen 0 background, bevelled buttons and check boxes, labels and texts in the
// 8 x 8 font. Pure: it needs no display, so tests can check the pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/window_model.h"
#include "platform/x11/topaz_font.h"

namespace platform {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// The screen's four pens: 0 background grey, 1 black (text, shadows),
// 2 white (shine), 3 blue (fill). Higher pens wrap, as on a two-plane screen.
Rgb PenColour(int pen);

struct Canvas {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3 bytes, rows top down

  void Resize(int w, int h);
  Rgb At(int x, int y) const;
  void Set(int x, int y, Rgb c);  // ignores points outside
};

// Layout constants of the look, shared with tests.
constexpr int kLabelGap = 4;        // between a check box's label and its box
constexpr int kBevelSide = 2;       // width of a bevel's left and right edges

// Repaints the whole canvas, sized to the model's inner area, from the model:
// clear to pen 0, the texts drawn since the last clear, then the gadgets.
void RenderWindowModel(const WindowModel& model, const TopazFont& font, Canvas& canvas);

// Draws `count` characters with the cell's baseline row at y, from x, in `pen`
// over a pen 0 cell background, inside the clip rectangle [cx0, cx1) x [cy0, cy1).
void RenderText(Canvas& canvas, const TopazFont& font, int x, int y, const char* text, int count,
                int pen, int cx0, int cy0, int cx1, int cy1, int underlineIndex = -1);

}  // namespace platform
