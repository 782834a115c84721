// Text helpers shared by the two listing readers: white-space tokens, bounded copies
// and the reading of stack displacements.
#pragma once

#include <cstddef>
#include <cstdint>

// White space as C's %s conversion sees it: blank, tab, newline, vertical tab,
// form feed, carriage return.
inline bool IsListingSpace(unsigned char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// Finds the next token in [p, end): on success `token` and `length` give it and p
// stands just after it; returns false when only white space is left.
inline bool NextListingToken(const char*& p, const char* end, const char*& token, size_t& length) {
  while (p < end && IsListingSpace(static_cast<unsigned char>(*p))) ++p;
  if (p == end) return false;
  token = p;
  while (p < end && !IsListingSpace(static_cast<unsigned char>(*p))) ++p;
  length = static_cast<size_t>(p - token);
  return true;
}

struct TokenSpan {
  const char* start;
  size_t length;
};

// Splits a line into at most `most` tokens, like repeated NextListingToken calls;
// returns how many it found. It reads the line in 64-byte blocks, so up to 63
// bytes after the line's end must be readable (LineReader guarantees this).
int SplitListingTokens(const char* line, size_t length, TokenSpan* spans, int most);

// Copies `length` characters into a buffer of `size` bytes, keeping at most
// size - 1 of them, and NUL-terminates it. Returns the length kept.
inline size_t CopyToken(char* buffer, size_t size, const char* text, size_t length) {
  if (length > size - 1) length = size - 1;
  for (size_t i = 0; i < length; ++i) buffer[i] = text[i];
  buffer[length] = '\0';
  return length;
}

// The number a stack displacement text stands for, as the listing writes it:
// a leading '-' is dropped; a '$' or "0x" then marks hexadecimal digits, otherwise
// the digits are decimal; every other character is passed over; 32-bit wrapping.
// So -64 gives 64, -$8 gives 8, $20 gives 32 and 0x10 gives 16.
int32_t GetDisplacement(const char* text, size_t length);

// GetDisplacement of the text in front of the first `reg` (such as "(r1)") in text;
// 0 for a missing or empty text or one without `reg`.
int32_t GetStackThrough(const char* text, const char* reg);

// Splits an operand at its first comma (when the comma is not in first place),
// cutting the operand buffer there as the readers' later lines see it, and gives
// the largest figure `getStack` finds in the two parts, each kept to 39 characters.
// Returns false when the operand was not examined.
bool GetOperandStack(char* operand, int32_t (*getStack)(const char*), uint32_t& largest);
