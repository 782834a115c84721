// FLTK's keys translated into the raw codes of this system's keyboard
// (platform/keyboard.h): the named keys, then the keys that type a character,
// row by row of a PC keyboard.
#include "platform/x11/x11_keymap.h"

#include <FL/Enumerations.H>

#include <cctype>
#include <cstring>

#include "platform/keyboard.h"

namespace platform {

namespace {

struct CharKey {
  char key;
  int code;
};

// Keys that type a character, by their unshifted character (FLTK reports
// letters in lower case).
constexpr CharKey kCharKeys[] = {
    {'`', 0},  {'1', 1},  {'2', 2},  {'3', 3},  {'4', 4},  {'5', 5},  {'6', 6},  {'7', 7},  {'8', 8},
    {'9', 9},  {'0', 10}, {'-', 11}, {'=', 12}, {'\\', 13},
    {'q', 16}, {'w', 17}, {'e', 18}, {'r', 19}, {'t', 20}, {'y', 21}, {'u', 22}, {'i', 23}, {'o', 24},
    {'p', 25}, {'[', 26}, {']', 28},
    {'a', 32}, {'s', 33}, {'d', 34}, {'f', 35}, {'g', 36}, {'h', 37}, {'j', 38}, {'k', 39}, {'l', 40},
    {';', 41}, {'\'', 42},
    {'z', 49}, {'x', 50}, {'c', 51}, {'v', 52}, {'b', 53}, {'n', 54}, {'m', 55}, {',', 56}, {'.', 57},
    {'/', 58}, {' ', 64},
};

}  // namespace

int RawCodeOfFltkKey(int flKey) {
  switch (flKey) {
    case FL_BackSpace: return kRawCodeBackspace;
    case FL_Tab: return kRawCodeTab;
    case FL_KP_Enter: return kRawCodeKeypadEnter;
    case FL_Enter: return kRawCodeEnter;
    case FL_Escape: return kRawCodeEscape;
    case FL_Delete: return kRawCodeDelete;
    case FL_Insert: return kRawCodeInsert;
    case FL_Home: return kRawCodeHome;
    case FL_End: return kRawCodeEnd;
    case FL_Page_Up: return kRawCodePageUp;
    case FL_Page_Down: return kRawCodePageDown;
    case FL_Up: return kRawCodeCursorUp;
    case FL_Down: return kRawCodeCursorDown;
    case FL_Right: return kRawCodeCursorRight;
    case FL_Left: return kRawCodeCursorLeft;
    case FL_Help: return kRawCodeHelp;
    default: break;
  }
  if (flKey >= FL_F + 1 && flKey <= FL_F + 10) return kRawCodeF1 + (flKey - (FL_F + 1));
  if (flKey >= FL_KP + '0' && flKey <= FL_KP + '9') return kRawCodeKeypad0 + (flKey - (FL_KP + '0'));
  if (flKey > 0 && flKey < 0x80) {
    const char k = static_cast<char>(std::tolower(flKey));
    for (const CharKey& ck : kCharKeys)
      if (ck.key == k) return ck.code;
  }
  return -1;
}

int CharacterOfEventText(const char* text, int length) {
  if (!text || length <= 0) return -1;
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  if (length == 1) return s[0] < 0x80 ? s[0] : -1;
  // Two-byte UTF-8 sequences reach up to U+07FF; Latin-1 ends at U+00FF.
  if (length == 2 && (s[0] & 0xe0) == 0xc0 && (s[1] & 0xc0) == 0x80) {
    const int cp = ((s[0] & 0x1f) << 6) | (s[1] & 0x3f);
    return cp < 0x100 ? cp : -1;
  }
  return -1;
}

}  // namespace platform
