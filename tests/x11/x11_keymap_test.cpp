// FLTK's keys as the raw codes the program reads: the paging keys and the other
// named keys, the keys that type a character, and those that are not reported.
#include "platform/x11/x11_keymap.h"

#include <FL/Enumerations.H>
#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(X11Keymap, FltkKeysBecomeTheKeyboardsRawCodes) {
  const struct {
    int flKey;
    int rawCode;
  } cases[] = {
      {FL_Page_Down, kRawCodePageDown}, {FL_Page_Up, kRawCodePageUp},   {FL_Home, kRawCodeHome},
      {FL_End, kRawCodeEnd},            {FL_Up, kRawCodeCursorUp},      {FL_Down, kRawCodeCursorDown},
      {FL_Left, kRawCodeCursorLeft},    {FL_Right, kRawCodeCursorRight}, {FL_Escape, kRawCodeEscape},
      {FL_Enter, kRawCodeEnter},        {FL_KP_Enter, kRawCodeKeypadEnter}, {FL_F + 1, kRawCodeF1},
      {FL_F + 2, kRawCodeF1 + 1},       {FL_F + 10, kRawCodeF1 + 9},    {FL_KP + '0', kRawCodeKeypad0},
      {FL_KP + '9', kRawCodeKeypad0 + 9}, {'q', 16},                    {'Q', 16},
      {'l', 40},                        {'m', 55},                      {' ', 64},
      {FL_F + 11, -1},                  {FL_Shift_L, -1},               {FL_Control_R, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(RawCodeOfFltkKey(c.flKey), c.rawCode) << "FLTK key " << c.flKey;
}

}  // namespace
