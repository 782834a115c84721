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
// what an earlier line left in it.
struct ObjdumpTokens {
  char offset[40] = "";
  // The whole token (names are cut later); all zeros at first, and a token's NUL
  // leaves the bytes of longer earlier tokens behind it, as a C buffer would.
  char symbol[LineReader::kLineLimit + 1] = {};
  char mnemonic[40] = "";
  char operand[40] = "";
};

void ReadTokens(ObjdumpTokens& t, const char* line, size_t length, bool functionLine) {
  const char* p = line;
  const char* end = line + length;
  const char* token;
  size_t n;
  if (functionLine) {
    if (NextListingToken(p, end, token, n)) CopyToken(t.offset, sizeof t.offset, token, n);
    if (NextListingToken(p, end, token, n)) CopyToken(t.symbol, sizeof t.symbol, token, n);
    t.operand[0] = '\0';
    t.mnemonic[0] = '\0';
    return;
  }
  for (int index = 1; index <= 8 && NextListingToken(p, end, token, n); ++index) {
    switch (index) {
      case 1: CopyToken(t.offset, sizeof t.offset, token, n); break;
      case 6: CopyToken(t.mnemonic, sizeof t.mnemonic, token, n); break;
      case 7: CopyToken(t.operand, sizeof t.operand, token, n); break;
      case 8: CopyToken(t.symbol, sizeof t.symbol, token, n); break;
      default: break;  // the four instruction bytes
    }
  }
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

int32_t GetStackPPC(const char* text) {
  if (text == nullptr || text[0] == '\0') return 0;
  const char* at = std::strstr(text, "(r1)");
  if (at == nullptr) return 0;
  return GetDisplacement(text, static_cast<size_t>(at - text));
}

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
  while (lines.Next(line, length)) {
    bool functionLine = IsFuncLine(line, length);
    ReadTokens(t, line, length, functionLine);

    if (IsCallLine(line, length)) {
      // "<setup+0x8c>" names setup: every '>' and '+' of the token becomes a NUL and
      // the name starts after the '<'. The buffer keeps what older, longer tokens left
      // behind their NUL, so the text after the first character is always defined.
      size_t n = std::strlen(t.symbol);
      for (size_t i = 0; i < n; ++i) {
        if (t.symbol[i] == '>' || t.symbol[i] == '+') t.symbol[i] = '\0';
      }
      const char* name = t.symbol + 1;
      char target[256];
      CopyToken(target, sizeof target, name, std::strlen(name));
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
    }

    uint32_t stack;
    if (GetOperandStack(t.operand, GetStackPPC, stack) && current != nullptr &&
        stack > static_cast<uint32_t>(current->stack)) {
      current->stack = static_cast<int32_t>(stack);
    }
  }

  EndFuncs(t.offset);
  return 1;
}
