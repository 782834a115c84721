// The 8 x 8 bitmap font that stands for "topaz.font" size 8: glyphs of Latin-1,
// rasterised once from the Amiga TrueType face without anti-aliasing.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace platform {

class TopazFont {
 public:
  static constexpr int kCellWidth = 8;
  static constexpr int kCellHeight = 8;
  // Rows of the cell above the baseline row, which is the lowest row of the
  // capitals; the cell's last row lies below it.
  static constexpr int kBaseline = 6;

  // Finds the face through fontconfig and rasterises every glyph. When the Amiga
  // face is missing, falls back to the system's monospace face; false only when
  // no face can be loaded at all (every glyph is then blank).
  bool Load();
  // Family actually used, empty before a successful Load.
  const std::string& Family() const { return family_; }
  // Row r of character c: bit 7 is the cell's leftmost pixel.
  uint8_t Row(unsigned char c, int r) const { return glyphs_[c][r]; }

 private:
  std::array<std::array<uint8_t, kCellHeight>, 256> glyphs_{};
  std::string family_;
};

}  // namespace platform
