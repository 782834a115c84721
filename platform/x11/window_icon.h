// The window's icon for the window manager, drawn from the program's pixel design
// (packaging/icons/tamberlisk.design) in the window's four pens.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct IconImage {
  int size = 0;               // width and height in pixels
  std::vector<uint8_t> rgba;  // size * size * 4 bytes, rows top down
};

// The design with every pixel a crisp block of scale x scale (16 x 16 at 1).
IconImage WindowIconImage(int scale);

}  // namespace platform
