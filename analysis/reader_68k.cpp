// The reader of 68k listings (assembly source with labels, each line's address
// after a '$' at its end), and its text tests. Its buffers carry from line to line
// in both passes, so it reads the listing in order on one thread.
#include <cstring>

#include "analysis/call_addresses.h"
#include "analysis/frame_scan.h"
#include "analysis/funcs.h"
#include "analysis/line_facts.h"
#include "analysis/line_reader.h"
#include "analysis/listing_shape.h"
#include "analysis/listing_text.h"
#include "analysis/readers.h"
#include "analysis/symbol_names.h"
#include "support/text_field.h"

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

// Fills the buffers from the line's tokens (SplitLine68k): the label is emptied
// first, a token the line lacks leaves its buffer as it was. Returns where the
// line's operand token ends, or 0 when the line has none.
size_t ReadTokens(Tokens68k& t, const Line68k& l) {
  t.label[0] = '\0';
  if (l.label.length > 0) CopyBounded(t.label, sizeof t.label, l.label.start, l.label.length);
  if (l.words >= 1) CopyBounded(t.mnemonic, sizeof t.mnemonic, l.mnemonic.start, l.mnemonic.length);
  if (l.words < 2) return 0;
  CopyBounded(t.operand, sizeof t.operand, l.operand.start, l.operand.length);
  return static_cast<size_t>(l.operand.start - l.line.data()) + l.operand.length;
}

// The offset text of a line: from its last '$' up to the line's last character,
// which is cut off; without a '$' the offset text is left as it was.
void GetOffsetText(const char* line, size_t length, char* offsetText) {
  if (length == 0) return;
  size_t last = length - 1;  // the cut-off character
  for (size_t i = last; i-- > 0;) {
    if (line[i] == '$') {
      CopyBounded(offsetText, 40, line + i, last - i);
      return;
    }
  }
}

// The stack step: an operand with a comma after its first character is cut there,
// as later lines see it, and gives the larger figure through "(A5)" of its two halves.
int32_t CutOperand(char* operand, uint32_t& stack) {
  int32_t k = OperandStack(operand, std::strlen(operand), "(A5)", stack);
  if (k > 0) operand[k] = '\0';
  return k;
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

int32_t GetStack68k(const char* text) {
  if (text == nullptr) return 0;
  return GetStackThrough(text, std::strlen(text), "(A5)");
}

int32_t ReadFuncsAdis(FILE* file, FILE* console) {
  listingShape = ListingShape{};
  ListingText text;
  if (!text.Load(file, 1)) {
    return 0;
  }
  PaddedLine line;

  int64_t functions = 0;
  int64_t calls = 0;
  {
    Tokens68k t;
    LineCursor lines(text, 0, text.size());
    while (lines.Next(line)) {
      if (line.size() <= kShortLine) continue;
      ReadTokens(t, SplitLine68k(line));
      if (IsFunc68k(line.data())) {
        ++functions;
        if (debug) std::fprintf(console, "FUNC: %s \n", t.label);
      }
      if (IsCall68k(t.mnemonic, t.operand)) {
        if (functions > 0) ++calls;
        if (debug) std::fprintf(console, "CALL to %s \n", t.operand);
      }
      uint32_t unused;
      CutOperand(t.operand, unused);
    }
  }
  if (SetListingCounts(functions, calls) == 0) return 0;
  if (AllocFuncs(console) == 0) return 0;
  if (!StartCallAddresses(static_cast<size_t>(calls))) return 0;

  Tokens68k t;
  char offsetText[40] = "";
  FuncEntry* current = nullptr;
  FrameScan68k scan;  // of the current function, for the line facts
  LineCursor lines(text, 0, text.size());
  while (lines.Next(line)) {
    if (line.size() <= kShortLine) continue;
    const Line68k split = SplitLine68k(line);
    const size_t afterOperand = ReadTokens(t, split);
    GetOffsetText(line.data(), line.size(), offsetText);
    if (debug) std::fprintf(console, "%s | %s | %s | %s\n", t.label, t.mnemonic, t.operand, offsetText);
    if (IsFunc68k(line.data()) && P.numFuncs < P.capFuncs - 1) {
      current = AddFunc(offsetText, t.label);
      if (longNames != nullptr && std::strlen(t.label) == sizeof t.label - 1) {
        NoteLongToken68k(false, current->num, line.data(), text.data() + text.size());
      }
    }
    int32_t callIndex = -1;
    int64_t address = kNoCallAddress;
    if (IsCall68k(t.mnemonic, t.operand) && current != nullptr && P.numCalls < P.capCalls) {
      callIndex = P.numCalls;
      AddCall(offsetText, t.operand, current);
      if (longNames != nullptr && afterOperand > 0 && std::strlen(t.operand) == sizeof t.operand - 1) {
        const char* token = line.data() + afterOperand;  // back to the operand's first character
        while (token > line.data() && token[-1] != ' ' && token[-1] != '\t') --token;
        NoteLongToken68k(true, callIndex, token, text.data() + text.size());
      }
      if (afterOperand > 0) address = TargetAddress68k(line, afterOperand);
      callAddresses[static_cast<size_t>(callIndex)] = address;
    }
    uint32_t stack;
    if (CutOperand(t.operand, stack) > 0 && current != nullptr && stack > static_cast<uint32_t>(current->stack)) {
      current->stack = static_cast<int32_t>(stack);
    }
    NoteLineFacts68k(lineFacts, scan, current, split, callIndex, address);
  }

  EndFuncs(offsetText, console);
  return 1;
}
