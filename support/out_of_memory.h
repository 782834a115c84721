// Reporting an allocation that failed: what could not be allocated and how much.
// The tables, the listing's text, the name and target indexes and the view data
// report their failure through here and then fail as usual, so the run ends with
// status 1 and the user learns why. The outputs for scripts (call chains, line
// facts, JSON, CSV, DOT, limits, diff) do not: their failure reaches the
// command's own "not enough memory" line (command_main.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <vector>

// Writes "not enough memory for WHAT: 28.0 GB for 50 000 000 entries" into out
// (NUL-terminated, cut to outSize): the bytes in decimal units with one decimal
// ("560 bytes" below 1000), the entries grouped by thousands. Allocates nothing.
void FormatOutOfMemory(char* out, std::size_t outSize, const char* what, uint64_t bytes, uint64_t entries);

// The same for a buffer that holds no entries: "not enough memory for WHAT: 1.2 GB".
void FormatOutOfMemory(char* out, std::size_t outSize, const char* what, uint64_t bytes);

// Flushes what standard output holds (the console text printed so far), then
// writes the message above as one line on standard error. Allocates nothing.
void ReportOutOfMemory(const char* what, uint64_t bytes, uint64_t entries);
void ReportOutOfMemory(const char* what, uint64_t bytes);

// Bytes of `count` elements of `elementSize`, saturated at the largest size
// instead of wrapping.
uint64_t BytesFor(uint64_t count, std::size_t elementSize);

// Sizes `array` to `count` copies of `value`. When the memory is not there,
// reports it under `what` and returns false with `array` left empty.
template <class T>
bool AllocateArray(std::vector<T>& array, std::size_t count, const T& value, const char* what) {
  try {
    array.assign(count, value);
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  std::vector<T>().swap(array);
  ReportOutOfMemory(what, BytesFor(count, sizeof(T)), count);
  return false;
}
