// Rasterises the Amiga face into 8 x 8 cells. The face draws each glyph on a grid
// of half-width dots, 512 units wide and 1024 high, so it is scaled to 16 pixels
// across and 8 down: one dot becomes one pixel, sampled at the pixel centres by
// FreeType's monochrome renderer.
#include "platform/x11/topaz_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace platform {

namespace {

// Path of the best match for `pattern`, and its family; false when fontconfig
// finds nothing or the match is not of the wanted family (when one is given).
bool FindFontFile(const char* pattern, const char* wantFamily, std::string& file, std::string& family) {
  if (!FcInit()) return false;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (!pat) return false;
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (!match) return false;
  FcChar8* path = nullptr;
  FcChar8* fam = nullptr;
  bool ok = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
            FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch;
  if (ok) {
    file = reinterpret_cast<const char*>(path);
    family = reinterpret_cast<const char*>(fam);
    if (wantFamily && family != wantFamily) ok = false;
  }
  FcPatternDestroy(match);
  return ok;
}

}  // namespace

bool TopazFont::Load() {
  std::string file, family;
  bool amiga = FindFontFile("Amiga:style=Regular", "Amiga", file, family);
  if (!amiga && !FindFontFile("monospace", nullptr, file, family)) return false;

  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib)) return false;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, file.c_str(), 0, &face)) {
    FT_Done_FreeType(lib);
    return false;
  }
  // The Amiga face needs the double width; an ordinary face is drawn at 8 pixels.
  FT_Set_Pixel_Sizes(face, amiga ? 2 * kCellWidth : kCellHeight, kCellHeight);
  for (int c = 0; c < 256; ++c) {
    auto& cell = glyphs_[c];
    cell.fill(0);
    if (c < 0x20 || (c >= 0x7f && c < 0xa0)) continue;  // control codes draw nothing
    if (FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME))
      continue;
    const FT_GlyphSlot g = face->glyph;
    if (g->bitmap.pixel_mode != FT_PIXEL_MODE_MONO) continue;
    // The FreeType baseline lies one row below the cell's baseline row.
    const int top = kBaseline + 1 - g->bitmap_top;
    for (unsigned r = 0; r < g->bitmap.rows; ++r) {
      const int row = top + static_cast<int>(r);
      if (row < 0 || row >= kCellHeight) continue;
      const unsigned char* src = g->bitmap.buffer + static_cast<long>(r) * g->bitmap.pitch;
      for (unsigned col = 0; col < g->bitmap.width; ++col) {
        const int x = g->bitmap_left + static_cast<int>(col);
        if (x < 0 || x >= kCellWidth) continue;
        if (src[col / 8] & (0x80 >> (col % 8))) cell[row] |= static_cast<uint8_t>(0x80 >> x);
      }
    }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  family_ = family;
  return true;
}

}  // namespace platform
