// The raw key codes of this system's keyboard that have a name: what a RAWKEY
// message reports for a key press (a release reports the code plus 128, so every
// code stays below 128). The keys that type a character have codes of their own
// too, row by row of the keyboard; no key has the codes that are not used.
// The mouse wheel reports each notch as a press of a key of its own.
#pragma once

namespace platform {

constexpr int kRawCodeBackspace = 65;
constexpr int kRawCodeTab = 66;
constexpr int kRawCodeKeypadEnter = 67;
constexpr int kRawCodeEnter = 68;
constexpr int kRawCodeEscape = 69;
constexpr int kRawCodeDelete = 70;
constexpr int kRawCodeInsert = 71;
constexpr int kRawCodeHome = 72;
constexpr int kRawCodeEnd = 73;
constexpr int kRawCodePageUp = 74;
constexpr int kRawCodePageDown = 75;
constexpr int kRawCodeCursorUp = 76;
constexpr int kRawCodeCursorDown = 77;
constexpr int kRawCodeCursorRight = 78;
constexpr int kRawCodeCursorLeft = 79;
constexpr int kRawCodeF1 = 80;       // F1 to F10: 80 to 89
constexpr int kRawCodeWheelUp = 90;   // a notch away from the user
constexpr int kRawCodeWheelDown = 91; // a notch toward the user
constexpr int kRawCodeHelp = 95;
constexpr int kRawCodeKeypad0 = 96;  // keypad digits 0 to 9: 96 to 105
// Every key that types a character but has no code of its own in the layout.
constexpr int kRawCodeOtherKey = 62;

}  // namespace platform
