// Stack displacement reading and the operand split shared by the listing readers.
#include "analysis/listing_text.h"

#include <cstring>

#include "analysis/readers.h"

int32_t GetDisplacement(const char* text, size_t length) {
  const char* p = text;
  const char* end = text + length;
  if (p < end && *p == '-') ++p;
  bool hex = false;
  if (p < end && *p == '$') {
    hex = true;
    ++p;
  } else if (end - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    hex = true;
    p += 2;
  }
  uint32_t result = 0;
  for (; p < end; ++p) {
    unsigned c = static_cast<unsigned char>(*p);
    if (c >= '0' && c <= '9') {
      result = result * (hex ? 16u : 10u) + (c - '0');
    } else if (hex && c >= 'a' && c <= 'f') {
      result = result * 16u + (c - 'a' + 10);
    } else if (hex && c >= 'A' && c <= 'F') {
      result = result * 16u + (c - 'A' + 10);
    }
  }
  return static_cast<int32_t>(result);
}

bool GetOperandStack(char* operand, int32_t (*getStack)(const char*), uint32_t& largest) {
  int32_t k = ContainChar(operand, ',');
  if (k < 1) return false;
  char left[40];
  char right[40];
  const char* after = operand + k + 1;
  CopyToken(right, sizeof right, after, std::strlen(after));
  operand[k] = '\0';
  CopyToken(left, sizeof left, operand, static_cast<size_t>(k));
  uint32_t a = static_cast<uint32_t>(getStack(left));
  uint32_t b = static_cast<uint32_t>(getStack(right));
  largest = a > b ? a : b;
  return true;
}
