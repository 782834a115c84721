// UTF-8 validity of bytes taken from listings.
#pragma once

#include <cstddef>

// Length of the valid UTF-8 sequence (RFC 3629: shortest form, no surrogates, at
// most U+10FFFF) that begins at s, 1 for an ASCII byte, or 0 when s[0] begins no
// valid sequence. s is NUL-terminated: a NUL is never a continuation byte, so
// nothing past the text is read.
inline size_t Utf8SequenceLength(const unsigned char* s) {
  const unsigned lead = s[0];
  if (lead < 0x80) return 1;
  size_t length = 0;
  unsigned lowest = 0x80, highest = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) lowest = 0xA0;
    if (lead == 0xED) highest = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) lowest = 0x90;
    if (lead == 0xF4) highest = 0x8F;
  } else {
    return 0;
  }
  for (size_t k = 1; k < length; ++k) {
    const unsigned c = s[k];
    if (k == 1 ? (c < lowest || c > highest) : (c < 0x80 || c > 0xBF)) return 0;
  }
  return length;
}
