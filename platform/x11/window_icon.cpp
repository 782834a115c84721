/*
 * Scales a 16 x 16 letter design up to opaque RGBA pixels, with colours from the window renderer's
 * PenColour.
 */
#include "platform/x11/window_icon.h"

#include <string_view>

#include "platform/x11/window_render.h"

namespace platform {

namespace {

// One letter a pixel, generated from the design file at configure time.
constexpr std::string_view kDesign[] = {
#include "window_icon_design.inc"
};
constexpr int kDesignSize = 16;
static_assert(std::size(kDesign) == kDesignSize);

Rgb PenOfLetter(char letter) {
  switch (letter) {
    case 'k': return PenColour(1);
    case 'w': return PenColour(2);
    case 'b': return PenColour(3);
    default: return PenColour(0);
  }
}

}  // namespace

IconImage WindowIconImage(int scale) {
  IconImage image;
  image.size = kDesignSize * scale;
  image.rgba.reserve(static_cast<size_t>(image.size) * image.size * 4);
  for (int y = 0; y < image.size; ++y) {
    for (int x = 0; x < image.size; ++x) {
      // Integer division repeats design pixels: at scale 3, x from 3 to 5 reads column 1.
      const std::string_view row = kDesign[y / scale];
      // Letters missing from a short row count as 'g', which PenOfLetter's default turns into pen
      // 0.
      const Rgb c = PenOfLetter(static_cast<size_t>(x / scale) < row.size() ? row[x / scale] : 'g');
      image.rgba.insert(image.rgba.end(), {c.r, c.g, c.b, 0xff});
    }
  }
  return image;
}

}  // namespace platform
