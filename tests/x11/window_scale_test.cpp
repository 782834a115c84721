// The window's scale: from the setting or the screen's dpi, the crisp enlargement
// of the painted canvas, and input positions divided back.
#include "platform/x11/window_scale.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(WindowScale, FromTheSettingElseFromTheScreensDpi) {
  const struct {
    const char* setting;
    double dpi;
    int scale;
  } cases[] = {
      {nullptr, 0, 1},    {nullptr, 96, 1},  {nullptr, 143, 1}, {nullptr, 144, 2}, {nullptr, 192, 2},
      {nullptr, 288, 3},  {nullptr, 1000, 4}, {nullptr, 40, 1}, {"1", 192, 1},     {"3", 0, 3},
      {"4", 96, 4},       {"0", 192, 2},     {"5", 96, 1},      {"2x", 96, 1},     {"", 192, 2},
      {" 2", 96, 1},      {"-1", 96, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WindowScale(c.setting, c.dpi), c.scale) << (c.setting ? c.setting : "(unset)") << " at " << c.dpi;
  }
}

TEST(WindowScale, EveryPixelBecomesACrispBlock) {
  Canvas small;
  small.Resize(2, 2);
  small.Set(0, 0, {1, 2, 3});
  small.Set(1, 1, {200, 100, 50});
  Canvas big;
  ScaleCanvas(small, 3, big);
  ASSERT_EQ(big.width, 6);
  ASSERT_EQ(big.height, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(big.At(x, y), small.At(x / 3, y / 3)) << x << "," << y;
}

TEST(WindowScale, InputPositionsAreDividedRoundingDown) {
  EXPECT_EQ(UnscaledCoordinate(0, 2), 0);
  EXPECT_EQ(UnscaledCoordinate(1, 2), 0);
  EXPECT_EQ(UnscaledCoordinate(125, 2), 62);
  EXPECT_EQ(UnscaledCoordinate(1599, 2), 799);
  EXPECT_EQ(UnscaledCoordinate(-1, 2), -1);
  EXPECT_EQ(UnscaledCoordinate(-4, 3), -2);
  EXPECT_EQ(UnscaledCoordinate(7, 1), 7);
}

}  // namespace
}  // namespace platform
