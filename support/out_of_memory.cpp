// The message of a failed allocation.
#include "support/out_of_memory.h"

#include <cinttypes>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace {

// "1 234 567": the count grouped by thousands with blanks.
void GroupThousands(char* out, std::size_t outSize, uint64_t value) {
  // The largest 64-bit value has 20 digits, so this cannot be cut.
  char digits[32];
  int n = std::snprintf(digits, sizeof digits, "%" PRIu64, value);
  std::size_t at = 0;
  for (int i = 0; i < n && at + 1 < outSize; ++i) {
    // n - i digits are still to come, and a blank goes in when they form whole groups of three:
    // 1234567 has n = 7, so blanks precede i = 1 and i = 4. The blank needs room for a digit and
    // the NUL after it.
    if (i > 0 && (n - i) % 3 == 0 && at + 2 < outSize) out[at++] = ' ';
    out[at++] = digits[i];
  }
  if (outSize > 0) out[at < outSize ? at : outSize - 1] = '\0';
}

// "560 bytes", "1.5 KB", "28.0 GB": decimal units, one decimal.
void FormatBytes(char* out, std::size_t outSize, uint64_t bytes) {
  if (bytes < 1000) {
    std::snprintf(out, outSize, "%" PRIu64 " bytes", bytes);
    return;
  }
  static const char* const kUnits[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
  double value = static_cast<double>(bytes) / 1000.0;
  std::size_t unit = 0;
  // 999.96 KB would print as "1000.0 KB": it is 1.0 MB.
  while (value >= 999.95 && unit + 1 < sizeof kUnits / sizeof kUnits[0]) {
    value /= 1000.0;
    ++unit;
  }
  // 28000000000 bytes start as 28000000 KB and two divisions give "28.0 GB". The largest 64-bit
  // value is about 18.4 EB, so the last unit is enough.
  std::snprintf(out, outSize, "%.1f %s", value, kUnits[unit]);
}

}  // namespace

uint64_t BytesFor(uint64_t count, std::size_t elementSize) {
  // Dividing the limit avoids the overflowing product: for 8-byte elements the largest count that
  // passes is 2^61 - 1, and 2^61 saturates. The zero test guards the division.
  if (elementSize != 0 && count > std::numeric_limits<uint64_t>::max() / elementSize) {
    return std::numeric_limits<uint64_t>::max();
  }
  return count * elementSize;
}

void FormatOutOfMemory(char* out, std::size_t outSize, const char* what, uint64_t bytes, uint64_t entries) {
  char size[32];
  // At most 20 digits, 6 blanks and the NUL: 27 characters.
  char count[40];
  FormatBytes(size, sizeof size, bytes);
  GroupThousands(count, sizeof count, entries);
  std::snprintf(out, outSize, "not enough memory for %s: %s for %s %s", what, size, count,
                entries == 1 ? "entry" : "entries");
}

void FormatOutOfMemory(char* out, std::size_t outSize, const char* what, uint64_t bytes) {
  char size[32];
  FormatBytes(size, sizeof size, bytes);
  std::snprintf(out, outSize, "not enough memory for %s: %s", what, size);
}

namespace {

// Flushing first puts the earlier console text ahead of this line when both streams reach the same
// place.
void ReportLine(const char* line) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s\n", line);
}

}  // namespace

void ReportOutOfMemory(const char* what, uint64_t bytes, uint64_t entries) {
  // On the stack, since the heap has just refused a request; a longer message is cut to fit.
  char line[512];
  FormatOutOfMemory(line, sizeof line, what, bytes, entries);
  ReportLine(line);
}

void ReportOutOfMemory(const char* what, uint64_t bytes) {
  char line[512];
  FormatOutOfMemory(line, sizeof line, what, bytes);
  ReportLine(line);
}
