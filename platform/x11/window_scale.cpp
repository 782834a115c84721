/*
 * Chooses a whole-number window scale, enlarges a rendered canvas by it and maps pointer positions
 * back to model pixels. The functions share no state: the caller keeps WindowScale's result, at
 * least 1, and passes the same value to the other two, or clicks would miss what is drawn.
 */
#include "platform/x11/window_scale.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

int WindowScale(const char* setting, double dpi, int areaWidth, int areaHeight, std::string* warning) {
  // A valid setting returns here, before the fit to the screen area; "04" or "2x" fails the length
  // test.
  if (setting != nullptr && std::strlen(setting) == 1 && setting[0] >= '1' && setting[0] <= '0' + kMaxWindowScale)
    return setting[0] - '0';
  if (setting != nullptr && setting[0] != '\0' && warning != nullptr) {
    // The setting is shown only up to a length that keeps the line one line.
    *warning = "TAMBERLISK_SCALE=\"" + std::string(setting).substr(0, 16) + "\" is not a scale from 1 to " +
               std::to_string(kMaxWindowScale) + "; the scale follows the screen";
    for (char& c : *warning) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
  }
  // 144 dpi gives 1.5, rounded to 2; a 1500-pixel-wide area then lowers it to 1, as 1600 does not
  // fit.
  int scale = dpi > 0 ? std::clamp(static_cast<int>(std::lround(dpi / 96.0)), 1, kMaxWindowScale) : 1;
  if (areaWidth > 0 && areaHeight > 0) {
    while (scale > 1 && (kFittedWindowWidth * scale > areaWidth || kFittedWindowHeight * scale > areaHeight)) --scale;
  }
  return scale;
}

void ScaleCanvas(const Canvas& from, int scale, Canvas& to) {
  to.Resize(from.width * scale, from.height * scale);
  const size_t rowBytes = static_cast<size_t>(to.width) * 3;
  for (int y = 0; y < from.height; ++y) {
    const uint8_t* source = &from.rgb[static_cast<size_t>(y) * from.width * 3];
    uint8_t* row = &to.rgb[static_cast<size_t>(y) * scale * rowBytes];
    for (int x = 0; x < from.width; ++x)
      for (int i = 0; i < scale; ++i) std::memcpy(row + (static_cast<size_t>(x) * scale + i) * 3, source + x * 3, 3);
    for (int i = 1; i < scale; ++i) std::memcpy(row + i * rowBytes, row, rowBytes);
  }
}

int UnscaledCoordinate(int windowCoordinate, int scale) {
  // Integer division truncates toward zero, so negatives need their own formula: -3 at scale 2
  // gives -((3 + 1) / 2) = -2.
  return windowCoordinate >= 0 ? windowCoordinate / scale : -((-windowCoordinate + scale - 1) / scale);
}

}  // namespace platform
