// The look of the window model as the X11 display paints it: font cells and
// baseline, bevels, the pressed look, ticks, label placement and clipping.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/x11/topaz_font.h"
#include "platform/x11/window_render.h"

namespace {

using platform::Canvas;
using platform::kLabelGap;
using platform::ModelGadget;
using platform::ModelGadgetKind;
using platform::PenColour;
using platform::RenderWindowModel;
using platform::Rgb;
using platform::TopazFont;
using platform::WindowModel;

const Rgb kGrey = PenColour(0), kBlack = PenColour(1), kWhite = PenColour(2), kBlue = PenColour(3);

// Bounding box of the pixels of one colour inside a rectangle; empty when none.
struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive
  bool Empty() const { return x1 < 0; }
};

Box InkBox(const Canvas& c, Rgb ink, int x, int y, int w, int h) {
  Box b;
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx)
      if (c.At(xx, yy) == ink) {
        b.x0 = std::min(b.x0, xx);
        b.y0 = std::min(b.y0, yy);
        b.x1 = std::max(b.x1, xx);
        b.y1 = std::max(b.y1, yy);
      }
  return b;
}

class WindowRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!font_.Load() || font_.Family() != "Amiga") GTEST_SKIP() << "the Amiga face (fonts-amiga) is not installed";
    model_.open = true;
    model_.innerWidth = 200;
    model_.innerHeight = 100;
  }
  ModelGadget& Add(ModelGadgetKind kind, int id, int x, int y, int w, int h, const char* label) {
    ModelGadget g;
    g.kind = kind;
    g.gadgetId = id;
    g.x = x, g.y = y, g.width = w, g.height = h;
    g.label = label;
    model_.gadgets.push_back(g);
    return model_.gadgets.back();
  }
  const Canvas& Render() {
    RenderWindowModel(model_, font_, canvas_);
    return canvas_;
  }
  TopazFont font_;
  WindowModel model_;
  Canvas canvas_;
};

TEST_F(WindowRenderTest, GlyphsAreCrispEightByEightCells) {
  // 'H' of the face: two two-pixel stems and a bar, seven rows over the baseline.
  const uint8_t h[8] = {0x66, 0x66, 0x66, 0x7e, 0x66, 0x66, 0x66, 0x00};
  for (int r = 0; r < 8; ++r) EXPECT_EQ(font_.Row('H', r), h[r]) << "row " << r;
  EXPECT_EQ(font_.Row('_', 7), 0xfe);  // the underline lies in the row below the baseline
  EXPECT_EQ(font_.Row(' ', 3), 0);
}

TEST_F(WindowRenderTest, TextSitsOnItsBaselineInItsPenOverTheBackground) {
  model_.texts.push_back({10, 20, 1, "HH"});
  model_.texts.push_back({10, 40, 2, "H"});
  const Canvas& c = Render();
  EXPECT_EQ(c.At(0, 0), kGrey);
  const Box b = InkBox(c, kBlack, 0, 0, 200, 30);
  // Cells of 8 pixels from x 10; the capitals' lowest row is the baseline row.
  EXPECT_EQ(b.x0, 11);
  EXPECT_EQ(b.x1, 24);
  EXPECT_EQ(b.y0, 14);
  EXPECT_EQ(b.y1, 20);
  const Box white = InkBox(c, kWhite, 0, 30, 200, 20);
  EXPECT_EQ(white.y1, 40);
}

TEST_F(WindowRenderTest, ButtonIsBevelledAndItsLabelCentred) {
  Add(ModelGadgetKind::Button, 1, 20, 10, 60, 20, "HH");
  const Canvas& c = Render();
  EXPECT_EQ(c.At(20, 10), kWhite);   // light top left
  EXPECT_EQ(c.At(21, 27), kWhite);   // the left edge is two pixels wide
  EXPECT_EQ(c.At(79, 29), kBlack);   // dark bottom right
  EXPECT_EQ(c.At(79, 10), kBlack);
  EXPECT_EQ(c.At(78, 11), kBlack);
  EXPECT_EQ(c.At(50, 29), kBlack);
  EXPECT_EQ(c.At(50, 10), kWhite);
  // Label of 16 pixels in 60: cells from x 42, rows 16 to 23 of a 20-pixel box.
  const Box ink = InkBox(c, kBlack, 22, 11, 56, 18);
  EXPECT_EQ(ink.x0, 43);
  EXPECT_EQ(ink.x1, 56);
  EXPECT_EQ(ink.y0, 16);
  EXPECT_EQ(ink.y1, 22);
  EXPECT_EQ(c.At(30, 20), kGrey);
}

TEST_F(WindowRenderTest, PressedButtonIsRecessedAndFilled) {
  Add(ModelGadgetKind::Button, 7, 20, 10, 60, 20, "HH");
  model_.pressedGadgetId = 7;
  const Canvas& c = Render();
  EXPECT_EQ(c.At(20, 10), kBlack);
  EXPECT_EQ(c.At(79, 29), kWhite);
  EXPECT_EQ(c.At(30, 20), kBlue);
  EXPECT_FALSE(InkBox(c, kWhite, 22, 11, 56, 18).Empty());  // the label, light on the fill
}

TEST_F(WindowRenderTest, LongLabelStartsInsideTheButtonAndIsClippedToIt) {
  Add(ModelGadgetKind::Button, 1, 40, 10, 50, 20, "HHHHHHHHHHHH");
  const Canvas& c = Render();
  const Box ink = InkBox(c, kBlack, 0, 0, 200, 100);
  // The frame's dark edges are black too: look at the label rows only.
  const Box label = InkBox(c, kBlack, 0, 16, 200, 7);
  EXPECT_EQ(label.x0, 40 + 2 + 1);  // first cell right inside the left edge
  EXPECT_EQ(label.x1, 89);          // the right edge, black itself
  EXPECT_EQ(ink.y1, 29);
  EXPECT_TRUE(InkBox(c, kBlack, 90, 0, 110, 100).Empty());
  EXPECT_TRUE(InkBox(c, kBlack, 0, 0, 40, 100).Empty());
}

TEST_F(WindowRenderTest, CheckBoxTicksWhenCheckedAndHasItsLabelOnTheLeft) {
  Add(ModelGadgetKind::CheckBox, 1, 100, 0, 20, 20, "HH");
  Add(ModelGadgetKind::CheckBox, 2, 100, 40, 20, 20, "HH").checked = true;
  const Canvas& c = Render();
  EXPECT_EQ(c.At(100, 0), kWhite);
  EXPECT_EQ(c.At(119, 19), kBlack);
  EXPECT_TRUE(InkBox(c, kBlack, 102, 1, 16, 18).Empty());      // empty box
  const Box tick = InkBox(c, kBlack, 102, 41, 16, 18);
  ASSERT_FALSE(tick.Empty());
  EXPECT_GE(tick.x1 - tick.x0, 8);
  EXPECT_GE(tick.y1 - tick.y0, 7);
  // Label cells end kLabelGap pixels left of the box.
  const Box label = InkBox(c, kBlack, 0, 0, 100, 20);
  EXPECT_EQ(label.x0, 100 - kLabelGap - 16 + 1);
  EXPECT_EQ(label.x1, 100 - kLabelGap - 16 + 14);
}

TEST_F(WindowRenderTest, UnderscoreMarksTheNextCharacter) {
  Add(ModelGadgetKind::Button, 1, 0, 0, 60, 20, "_HH").underscore = '_';
  const Canvas& c = Render();
  // Two cells centred from x 22; the first is underlined in the row below the baseline.
  for (int x = 22; x < 30; ++x) EXPECT_EQ(c.At(x, 13), kBlack) << x;
  EXPECT_EQ(c.At(30, 13), kGrey);
  EXPECT_EQ(InkBox(c, kBlack, 2, 1, 56, 18).x1, 36);
}

TEST_F(WindowRenderTest, AMarkerAtTheLabelsEndIsDrawnAndUnderlinesNothing) {
  Add(ModelGadgetKind::Button, 1, 0, 0, 60, 20, "Ab_").underscore = '_';
  const Canvas& c = Render();
  // Three cells centred from x 18 (two would start at 22); the underline row
  // holds nothing below the first two.
  const Box label = InkBox(c, kBlack, 2, 1, 56, 18);
  EXPECT_LT(label.x0, 22);
  EXPECT_GE(label.x1, 34);
  for (int x = 18; x < 34; ++x) EXPECT_EQ(c.At(x, 13), kGrey) << x;
}

TEST_F(WindowRenderTest, NothingIsDrawnOutsideTheInnerArea) {
  Add(ModelGadgetKind::Button, 1, -30, -5, 60, 20, "HHHH");
  Add(ModelGadgetKind::CheckBox, 2, 190, 90, 20, 20, "HHHH");
  model_.texts.push_back({-20, 2, 1, "HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH"});
  const Canvas& c = Render();
  EXPECT_EQ(c.width, 200);
  EXPECT_EQ(c.height, 100);
  EXPECT_EQ(c.rgb.size(), 200u * 100u * 3u);
}

}  // namespace
