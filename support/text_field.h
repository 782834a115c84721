// The one bounded copy into the fixed-size text fields of the tables and the
// readers' token buffers.
#pragma once

#include <cstddef>
#include <cstring>

// Copies `length` characters of text into a buffer of `size` bytes, keeping at most
// size - 1 of them, and NUL-terminates it. Returns the length kept.
inline size_t CopyBounded(char* buffer, size_t size, const char* text, size_t length) {
  if (length > size - 1) length = size - 1;
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
  return length;
}

// The same for a NUL-terminated text into a field of N bytes.
template <size_t N>
size_t CopyBounded(char (&field)[N], const char* text) {
  return CopyBounded(field, N, text, strnlen(text, N - 1));
}
