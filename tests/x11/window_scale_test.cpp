// The window's scale: from the setting or the screen's dpi, the crisp enlargement
// of the painted canvas, and input positions divided back.
#include "platform/x11/window_scale.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// The unset cases fit dpi / 96 rounded to nearest and held between 1 and 4: 143 / 96 is 1.49 and
// gives 1, 144 / 96 is 1.5 and gives 2, 1000 gives 4.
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
    // A null setting must not be streamed as a C string, so a label is printed instead.
    EXPECT_EQ(WindowScale(c.setting, c.dpi), c.scale) << (c.setting ? c.setting : "(unset)") << " at " << c.dpi;
  }
}

// The sizes imply an unscaled window of 800 x 600. At 384 dpi the scale starts at 4, which needs
// 3200 x 2400; an area of 2400 x 1800 lowers it to 3. One missing pixel in either direction is
// enough to lower it, 1 is the floor even on 640 x 480, and a 0 x 0 area sets no limit.
TEST(WindowScale, LoweredUntilTheWindowFitsTheScreen) {
  const struct {
    double dpi;
    int areaWidth, areaHeight;
    int scale;
  } cases[] = {
      {144, 1280, 1024, 1},  // 1600 x 1200 would hide the paging buttons
      {192, 1600, 1200, 2},  {192, 1599, 1200, 1}, {192, 1600, 1199, 1}, {288, 2400, 1800, 3},
      {384, 2400, 1800, 3},  {384, 3200, 2400, 4}, {144, 640, 480, 1},   {144, 0, 0, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WindowScale(nullptr, c.dpi, c.areaWidth, c.areaHeight), c.scale)
        << c.dpi << " dpi on " << c.areaWidth << "x" << c.areaHeight;
  }
  // A scale asked for is kept, fitting or not.
  EXPECT_EQ(WindowScale("3", 96, 1280, 1024), 3);
}

TEST(WindowScale, ASettingOutOfRangeIsSaidOnceAndTheScreenDecides) {
  // Rejected values are not clamped or partly read: "5" does not become 4, nor "10" 1. All give 2,
  // from 192 dpi.
  for (const char* setting : {"5", "0", "2x", "-1", "10"}) {
    std::string warning;
    EXPECT_EQ(WindowScale(setting, 192, 3000, 3000, &warning), 2) << setting;
    EXPECT_EQ(warning, std::string("TAMBERLISK_SCALE=\"") + setting +
                           "\" is not a scale from 1 to 4; the scale follows the screen");
  }
  for (const char* setting : {static_cast<const char*>(nullptr), "", "2"}) {
    std::string warning;
    WindowScale(setting, 96, 0, 0, &warning);
    EXPECT_EQ(warning, "") << (setting ? setting : "(unset)");
  }
  std::string warning;
  // The warning quotes the setting, so a raw escape byte could drive the terminal that shows it.
  WindowScale("\x1b[2J", 96, 0, 0, &warning);
  EXPECT_EQ(warning.find('\x1b'), std::string::npos);
}

TEST(WindowScale, EveryPixelBecomesACrispBlock) {
  Canvas small;
  small.Resize(2, 2);
  small.Set(0, 0, {1, 2, 3});
  small.Set(1, 1, {200, 100, 50});
  Canvas big;
  ScaleCanvas(small, 3, big);
  // Asserted first, because the loop below reads all 6 x 6 pixels.
  ASSERT_EQ(big.width, 6);
  ASSERT_EQ(big.height, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(big.At(x, y), small.At(x / 3, y / 3)) << x << "," << y;
}

// Plain C++ division truncates toward zero, so -1 / 2 would give 0 and a position just outside the
// window would land on its first pixel; rounding down gives -1.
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
