// The key codes the window acts on, as the characters they type. The event loop
// compares its codes whatever the message's class, so they act when read as raw
// key codes too: 76 and 77 are then the cursor-up and cursor-down keys, 81 is F2.
#pragma once

#include "platform/os_types.h"

constexpr UWORD kKeyBackspace = 8;
constexpr UWORD kKeyEnter = 13;
constexpr UWORD kKeyEscape = 27;
constexpr UWORD kKeyDelete = 127;
constexpr UWORD kKeyUpperL = 'L';  // as a click on the "Branch" check box
constexpr UWORD kKeyUpperM = 'M';  // as a click on the "Stack" check box
constexpr UWORD kKeyUpperQ = 'Q';
constexpr UWORD kKeyLowerQ = 'q';
