// The window's scale on screens of high resolution: every pixel of the model is
// drawn as an N x N block, and input positions are divided by N, so that the
// program still sees its 800 x 600 window.
#pragma once

#include <string>

#include "platform/x11/window_render.h"

namespace platform {

constexpr int kMaxWindowScale = 4;

// The window the program opens, in its own pixels.
constexpr int kFittedWindowWidth = 800;
constexpr int kFittedWindowHeight = 600;

// N from the setting TAMBERLISK_SCALE (a whole number from 1 to 4; null when not
// set), else from the screen's Xft.dpi resource (dpi / 96 rounded, at least 1, at
// most 4; 1 when `dpi` is 0, not set), lowered until the window, N times as large,
// fits the screen's area of `areaWidth` x `areaHeight` pixels (0 x 0: not known).
// A setting that is no such number counts as not set, and `warning` (when not
// null) then becomes one line saying so; it is left as it was otherwise.
int WindowScale(const char* setting, double dpi, int areaWidth = 0, int areaHeight = 0,
                std::string* warning = nullptr);

// `to` becomes `from` enlarged `scale` times, each pixel a crisp block.
void ScaleCanvas(const Canvas& from, int scale, Canvas& to);

// A window coordinate divided by the scale, rounded down (also left of or
// above the window, where it is negative).
int UnscaledCoordinate(int windowCoordinate, int scale);

}  // namespace platform
