// The reader of 68k listings (assembly source with labels, each line's address
// after a '$' at its end), and its text tests.
#include <cstring>

#include "analysis/funcs.h"
#include "analysis/line_reader.h"
#include "analysis/listing_text.h"
#include "analysis/readers.h"

namespace {

// Lines of at most this many characters, the line end counted, are passed over.
constexpr size_t kShortLine = 40;

// The token buffers; both passes start from the same empty buffers and change them
// alike, so both judge every line the same way.
struct Tokens68k {
  char label[256] = "";
  char mnemonic[40] = "";
  char operand[256] = "";  // the call's target name: up to 255 characters
};

void ReadTokens(Tokens68k& t, const char* line, size_t length) {
  const char* p = line;
  const char* end = line + length;
  const char* token;
  size_t n;
  t.label[0] = '\0';
  if (line[0] != ' ' && NextListingToken(p, end, token, n)) CopyToken(t.label, sizeof t.label, token, n);
  if (NextListingToken(p, end, token, n)) CopyToken(t.mnemonic, sizeof t.mnemonic, token, n);
  if (NextListingToken(p, end, token, n)) CopyToken(t.operand, sizeof t.operand, token, n);
}

// The offset text of a line: from its last '$' up to the line's last character,
// which is cut off; without a '$' the offset text is left as it was.
void GetOffsetText(const char* line, size_t length, char* offsetText) {
  if (length == 0) return;
  size_t last = length - 1;  // the cut-off character
  for (size_t i = last; i-- > 0;) {
    if (line[i] == '$') {
      CopyToken(offsetText, 40, line + i, last - i);
      return;
    }
  }
}

}  // namespace

int32_t IsFunc68k(const char* line) { return line[0] == '_' ? 1 : 0; }

int16_t IsLabel68k(const char* text) { return (text[0] == '_' || text[0] == 'L') ? 1 : 0; }

int32_t StartWithName(const char* text, const char* prefix) {
  for (size_t i = 0; prefix[i] != '\0'; ++i) {
    if (text[i] != prefix[i]) return 0;  // a shorter text differs at its NUL
  }
  return 1;
}

int32_t IsCall68k(const char* mnemonic, const char* operand) {
  static const char* const kNoCall[] = {"CLR", "TST", "LEA", "PEA", "DC."};
  for (const char* prefix : kNoCall) {
    if (StartWithName(mnemonic, prefix)) return 0;
  }
  if (ContainChar(operand, ',') >= 0) return 0;
  return IsLabel68k(operand);
}

void GetOffset68k(char* line, char* offsetText) {
  size_t n = std::strlen(line);
  if (n == 0) return;
  GetOffsetText(line, n, offsetText);
  line[n - 1] = '\0';
}

int32_t GetStack68k(const char* text) { return GetStackThrough(text, "(A5)"); }

int32_t ReadFuncsAdis(FILE* file) {
  LineReader lines(file);
  const char* line;
  size_t length;

  P.numFuncs = 0;
  P.numCalls = 0;
  {
    Tokens68k t;
    bool inFunction = false;
    while (lines.Next(line, length)) {
      if (length <= kShortLine) continue;
      ReadTokens(t, line, length);
      if (IsFunc68k(line)) {
        ++P.numFuncs;
        inFunction = true;
        if (debug) std::printf("FUNC: %s \n", t.label);
      }
      if (IsCall68k(t.mnemonic, t.operand)) {
        if (inFunction) ++P.numCalls;
        if (debug) std::printf("CALL to %s \n", t.operand);
      }
      uint32_t unused;
      GetOperandStack(t.operand, GetStack68k, unused);
    }
  }

  if (AllocFuncs() == 0) return 0;

  lines.Rewind();
  Tokens68k t;
  char offsetText[40] = "";
  FuncEntry* current = nullptr;
  while (lines.Next(line, length)) {
    if (length <= kShortLine) continue;
    ReadTokens(t, line, length);
    GetOffsetText(line, length, offsetText);
    if (debug) std::printf("%s | %s | %s | %s\n", t.label, t.mnemonic, t.operand, offsetText);
    if (IsFunc68k(line) && P.numFuncs < P.capFuncs - 1) current = AddFunc(offsetText, t.label);
    if (IsCall68k(t.mnemonic, t.operand) && current != nullptr && P.numCalls < P.capCalls) {
      AddCall(offsetText, t.operand, current);
    }
    uint32_t stack;
    if (GetOperandStack(t.operand, GetStack68k, stack) && current != nullptr &&
        stack > static_cast<uint32_t>(current->stack)) {
      current->stack = static_cast<int32_t>(stack);
    }
  }

  EndFuncs(offsetText);
  return 1;
}
