// Painting of the window model: the bevel boxes, the tick, the labels and texts.
#include "platform/x11/window_render.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace platform {

namespace {

constexpr Rgb kPens[4] = {{0xaa, 0xaa, 0xaa}, {0x00, 0x00, 0x00}, {0xff, 0xff, 0xff}, {0x66, 0x88, 0xbb}};
constexpr int kBackgroundPen = 0, kTextPen = 1, kShinePen = 2, kFillPen = 3, kShadowPen = 1;

void FillRect(Canvas& c, int x, int y, int w, int h, Rgb colour) {
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + w, c.width), y1 = std::min(y + h, c.height);
  for (int yy = y0; yy < y1; ++yy)
    for (int xx = x0; xx < x1; ++xx) c.Set(xx, yy, colour);
}

// A bevel box on the gadget's rectangle: raised has the light edges top and left
// and the dark ones bottom and right, recessed the other way round. The left and
// right edges are two pixels wide, the top and bottom one.
void Bevel(Canvas& c, int x, int y, int w, int h, bool raised) {
  if (w <= 0 || h <= 0) return;
  const Rgb light = PenColour(raised ? kShinePen : kShadowPen);
  const Rgb dark = PenColour(raised ? kShadowPen : kShinePen);
  FillRect(c, x, y, w - 1, 1, light);                       // top
  FillRect(c, x, y, 1, h - 1, light);                       // left, outer
  FillRect(c, x + 1, y, 1, h - 2, light);                   // left, inner
  FillRect(c, x + 1, y + h - 1, w - 1, 1, dark);            // bottom
  FillRect(c, x + w - 1, y, 1, h, dark);                    // right, outer
  FillRect(c, x + w - 2, y + 1, 1, h - 1, dark);            // right, inner
}

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double qx = ax + t * dx - px, qy = ay + t * dy - py;
  return std::sqrt(qx * qx + qy * qy);
}

// The tick of a checked box: a short stroke down to the right and a long one up,
// scaled to the box.
void Tick(Canvas& c, int x, int y, int w, int h) {
  const double ax = 0.25 * w, ay = 0.50 * h;
  const double bx = 0.42 * w, by = 0.74 * h;
  const double cx = 0.77 * w, cy = 0.24 * h;
  const double half = std::max(1.0, w / 14.0);
  const Rgb ink = PenColour(kTextPen);
  for (int yy = kBevelSide; yy < h - 1; ++yy)
    for (int xx = kBevelSide; xx < w - kBevelSide; ++xx) {
      const double px = xx + 0.5, py = yy + 0.5;
      if (SegmentDistance(px, py, ax, ay, bx, by) <= half || SegmentDistance(px, py, bx, by, cx, cy) <= half)
        c.Set(x + xx, y + yy, ink);
    }
}

// A label with its underscore marker taken out: the text to draw and the index
// of the character to underline, or -1.
struct ShownLabel {
  std::string text;
  int underline = -1;
};

ShownLabel ShowLabel(const std::string& label, char marker) {
  ShownLabel shown;
  for (size_t i = 0; i < label.size(); ++i) {
    if (marker && label[i] == marker && shown.underline < 0 && i + 1 < label.size()) {
      shown.underline = static_cast<int>(shown.text.size());
      continue;
    }
    shown.text += label[i];
  }
  return shown;
}

// Baseline of a line of the font centred vertically in a box of height h at y.
int CentredBaseline(int y, int h) { return y + (h - TopazFont::kCellHeight) / 2 + TopazFont::kBaseline; }

void RenderButton(Canvas& c, const TopazFont& font, const ModelGadget& g, bool pressed) {
  FillRect(c, g.x, g.y, g.width, g.height, PenColour(pressed ? kFillPen : kBackgroundPen));
  Bevel(c, g.x, g.y, g.width, g.height, !pressed);
  const ShownLabel shown = ShowLabel(g.label, g.underscore);
  const int n = static_cast<int>(shown.text.size());
  const int textWidth = n * TopazFont::kCellWidth;
  // Centred when it fits inside the bevel; a longer label starts at the left
  // edge so that its beginning shows, and is cut at the right edge.
  const int inner = g.width - 2 * kBevelSide;
  const int tx = textWidth <= inner ? g.x + (g.width - textWidth) / 2 : g.x + kBevelSide;
  RenderText(c, font, tx, CentredBaseline(g.y, g.height), shown.text.data(), n, pressed ? kShinePen : kTextPen,
             g.x + kBevelSide, g.y + 1, g.x + g.width - kBevelSide, g.y + g.height - 1, shown.underline);
}

void RenderCheckBox(Canvas& c, const TopazFont& font, const ModelGadget& g) {
  FillRect(c, g.x, g.y, g.width, g.height, PenColour(kBackgroundPen));
  Bevel(c, g.x, g.y, g.width, g.height, true);
  if (g.checked) Tick(c, g.x, g.y, g.width, g.height);
  const ShownLabel shown = ShowLabel(g.label, g.underscore);
  const int n = static_cast<int>(shown.text.size());
  const int tx = g.x - kLabelGap - n * TopazFont::kCellWidth;
  RenderText(c, font, tx, CentredBaseline(g.y, g.height), shown.text.data(), n, kTextPen, 0, 0, c.width,
             c.height, shown.underline);
}

}  // namespace

Rgb PenColour(int pen) { return kPens[static_cast<unsigned>(pen) & 3u]; }

void Canvas::Resize(int w, int h) {
  width = std::max(w, 0);
  height = std::max(h, 0);
  rgb.assign(static_cast<size_t>(width) * height * 3, 0);
}

Rgb Canvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
  return {p[0], p[1], p[2]};
}

void Canvas::Set(int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
}

void RenderText(Canvas& canvas, const TopazFont& font, int x, int y, const char* text, int count, int pen,
                int cx0, int cy0, int cx1, int cy1, int underlineIndex) {
  cx0 = std::max(cx0, 0);
  cy0 = std::max(cy0, 0);
  cx1 = std::min(cx1, canvas.width);
  cy1 = std::min(cy1, canvas.height);
  const Rgb ink = PenColour(pen);
  const int top = y - TopazFont::kBaseline;
  for (int i = 0; i < count; ++i) {
    const int left = x + i * TopazFont::kCellWidth;
    if (left >= cx1) break;
    if (left + TopazFont::kCellWidth <= cx0) continue;
    const unsigned char ch = static_cast<unsigned char>(text[i]);
    for (int r = 0; r < TopazFont::kCellHeight; ++r) {
      const int py = top + r;
      if (py < cy0 || py >= cy1) continue;
      uint8_t bits = font.Row(ch, r);
      if (i == underlineIndex && r == TopazFont::kBaseline + 1) bits = 0xff;
      for (int col = 0; col < TopazFont::kCellWidth; ++col) {
        const int px = left + col;
        if (px < cx0 || px >= cx1) continue;
        if (bits & (0x80 >> col)) canvas.Set(px, py, ink);
      }
    }
  }
}

void RenderWindowModel(const WindowModel& model, const TopazFont& font, Canvas& canvas) {
  canvas.Resize(model.innerWidth, model.innerHeight);
  FillRect(canvas, 0, 0, canvas.width, canvas.height, PenColour(kBackgroundPen));
  // Window text is drawn with the default rendering of a window: the cell's
  // background in pen 0 behind the glyphs in the text's pen.
  for (const ModelText& t : model.texts) {
    const int n = static_cast<int>(t.text.size());
    FillRect(canvas, t.x, t.y - TopazFont::kBaseline, n * TopazFont::kCellWidth, TopazFont::kCellHeight,
             PenColour(kBackgroundPen));
    RenderText(canvas, font, t.x, t.y, t.text.data(), n, t.pen, 0, 0, canvas.width, canvas.height);
  }
  for (const ModelGadget& g : model.gadgets) {
    if (g.kind == ModelGadgetKind::CheckBox)
      RenderCheckBox(canvas, font, g);
    else
      RenderButton(canvas, font, g, model.pressedGadgetId != 0 && g.gadgetId == model.pressedGadgetId);
  }
}

}  // namespace platform
