// The reader of PowerPC listings in the form GNU objdump -d prints, and its text tests.
#include <cstring>

#include "analysis/funcs.h"
#include "analysis/line_reader.h"
#include "analysis/listing_text.h"
#include "analysis/readers.h"

namespace {

// A function line: its second token begins with '<'.
bool IsFuncLine(const char* line, size_t length) {
  const char* p = line;
  const char* end = line + length;
  const char* token;
  size_t n;
  if (!NextListingToken(p, end, token, n)) return false;
  if (!NextListingToken(p, end, token, n)) return false;
  return token[0] == '<';
}

// A symbol line: the character just before the line end is '>'.
bool IsCallLine(const char* line, size_t length) { return length >= 2 && line[length - 2] == '>'; }

// The token buffers of the second pass; a buffer whose token a line lacks keeps
// what an earlier line left in it. The operand is examined straight from its line:
// a kept operand never counts again, since the stack step has already cut it at
// its comma (or found its comma in first place, which is never examined).
struct ObjdumpTokens {
  char offset[40] = "";
  // The whole token (names are cut later); all zeros at first, and a token's NUL
  // leaves the bytes of longer earlier tokens behind it, as a C buffer would.
  char symbol[LineReader::kLineLimit + 1] = {};
};

// The stack figure of an operand token (kept to 39 characters): the larger of the
// displacements through "(r1)" in its parts before and after its first comma, when
// that comma is not in first place. Returns false when the operand is not examined.
bool OperandStack(const char* operand, size_t length, uint32_t& largest) {
  if (length > 39) length = 39;
  const char* comma = static_cast<const char*>(std::memchr(operand, ',', length));
  if (comma == nullptr || comma == operand) return false;
  auto halfStack = [](const char* half, size_t n) -> uint32_t {
    if (n > 39) n = 39;
    for (size_t i = 0; i + 4 <= n; ++i) {
      if (half[i] == '(' && half[i + 1] == 'r' && half[i + 2] == '1' && half[i + 3] == ')') {
        return static_cast<uint32_t>(GetDisplacement(half, i));
      }
    }
    return 0;
  };
  size_t k = static_cast<size_t>(comma - operand);
  uint32_t a = halfStack(operand, k);
  uint32_t b = halfStack(comma + 1, length - k - 1);
  largest = a > b ? a : b;
  return true;
}

}  // namespace

int32_t ContainChar(const char* text, char ch) {
  if (text == nullptr) return -1;
  for (int32_t i = 0; text[i] != '\0'; ++i) {
    if (text[i] == ch) return i;
  }
  return -1;
}

int32_t IsFuncPPC(const char* line) { return IsFuncLine(line, std::strlen(line)) ? 1 : 0; }

int32_t IsCallPPC(const char* line) { return IsCallLine(line, std::strlen(line)) ? 1 : 0; }

int32_t GetStackPPC(const char* text) { return GetStackThrough(text, "(r1)"); }

int32_t ReadFuncsObjdump(FILE* file) {
  LineReader lines(file);
  const char* line;
  size_t length;

  P.numFuncs = 0;
  P.numCalls = 0;
  bool inFunction = false;
  while (lines.Next(line, length)) {
    if (IsCallLine(line, length) && inFunction) ++P.numCalls;
    if (IsFuncLine(line, length)) {
      ++P.numFuncs;
      inFunction = true;
    }
  }

  if (AllocFuncs() == 0) return 0;

  lines.Rewind();
  ObjdumpTokens t;
  FuncEntry* current = nullptr;
  TokenSpan tokens[8];
  while (lines.Next(line, length)) {
    int count = SplitListingTokens(line, length, tokens, 8);
    bool functionLine = count >= 2 && tokens[1].start[0] == '<';
    // A function line fills the offset and symbol tokens; any other line the
    // offset, four discarded byte tokens, the mnemonic, the operand and the symbol.
    if (count >= 1) CopyToken(t.offset, sizeof t.offset, tokens[0].start, tokens[0].length);
    if (functionLine) {
      CopyToken(t.symbol, sizeof t.symbol, tokens[1].start, tokens[1].length);
    } else if (count >= 8) {
      CopyToken(t.symbol, sizeof t.symbol, tokens[7].start, tokens[7].length);
    }

    if (IsCallLine(line, length)) {
      // "<setup+0x8c>" names setup: every '>' and '+' of the token becomes a NUL and
      // the name starts after the '<'.
      size_t n = std::strlen(t.symbol);
      for (size_t i = 0; i < n; ++i) {
        if (t.symbol[i] == '>' || t.symbol[i] == '+') t.symbol[i] = '\0';
      }
      const char* name = t.symbol + 1;
      char target[256];
      CopyToken(target, sizeof target, name, strnlen(name, sizeof target - 1));
      for (char* c = t.offset; *c != '\0'; ++c) {
        if (*c == ':') *c = ' ';
      }
      if (current != nullptr && P.numCalls < P.capCalls) AddCall(t.offset, target, current);
    }

    if (functionLine) {
      // "<main>:" names main: drop the '<' and the closing ">:".
      size_t n = std::strlen(t.symbol);
      char name[256];
      CopyToken(name, sizeof name, t.symbol + 1, n >= 3 ? n - 3 : 0);
      if (P.numFuncs < P.capFuncs - 1) current = AddFunc(t.offset, name);
    } else if (count >= 7) {
      uint32_t stack;
      if (OperandStack(tokens[6].start, tokens[6].length, stack) && current != nullptr &&
          stack > static_cast<uint32_t>(current->stack)) {
        current->stack = static_cast<int32_t>(stack);
      }
    }
  }

  EndFuncs(t.offset);
  return 1;
}
