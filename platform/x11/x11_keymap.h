// Raw key codes of this layer's keyboard, from FLTK's key numbers. Codes stay
// below 128, since a release is reported as the code plus 128.
#pragma once

#include "platform/keyboard.h"

namespace platform {

// The raw code of FLTK key `flKey` (Fl::event_key()), or -1 for a key that is not
// reported (modifiers alone, keys this keyboard does not have).
int RawCodeOfFltkKey(int flKey);

// The character a key press maps to, from FLTK's event text (UTF-8), or -1 when
// it gives none or one outside Latin-1.
int CharacterOfEventText(const char* text, int length);

}  // namespace platform
