// The reader of PowerPC listings in the form GNU objdump -d prints, and its text tests.
//
// Both passes run over ranges of the listing cut at piece boundaries, one range per
// task: the counting pass counts each range's function and symbol lines, prefix sums
// give every range its first function and call entry, and the fill pass writes each
// range straight into its place in the tables. What a range cannot know from its own
// lines is settled in order after the fill pass: the stack figures its lines before
// its first function line give the function before it, the symbol token that its
// early symbol lines take over from earlier lines, and the last offset token.
#include <cstring>
#include <utility>
#include <vector>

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
#include "support/work_pool.h"

namespace {

// objdump's own header line "PATH:     file format NAME" (whatever PATH holds).
bool IsFileFormatLine(PaddedLine line) {
  static constexpr char kFormat[] = ":     file format ";
  constexpr size_t kFormatLength = sizeof kFormat - 1;
  size_t end = line.size();
  while (end > 0 && (line[end - 1] == '\n' || line[end - 1] == '\r')) --end;
  size_t name = end;
  while (name > 0 && !IsListingSpace(static_cast<unsigned char>(line[name - 1]))) --name;
  return name < end && name >= kFormatLength && std::memcmp(line.data() + name - kFormatLength, kFormat, kFormatLength) == 0;
}

// One line as both passes judge it: the first `most` tokens (8 give every token the
// fill pass reads), whether it is a function line (its second token begins with
// '<', objdump's header line excepted) and whether it is a symbol line (the
// character just before its end is '>').
struct ObjdumpLine {
  TokenSpan tokens[8];
  int count;
  bool functionLine;
  bool symbolLine;
};

ObjdumpLine ReadObjdumpLine(PaddedLine line, int most) {
  ObjdumpLine l;
  l.count = SplitListingTokens(line, l.tokens, most);
  l.functionLine = l.count >= 2 && l.tokens[1].start[0] == '<' && !IsFileFormatLine(line);
  l.symbolLine = line.size() >= 2 && line[line.size() - 2] == '>';
  return l;
}

// The symbol token buffer: the whole token (names are cut later), and a token's NUL
// leaves the bytes of longer earlier tokens behind it, as a C buffer would.
using SymbolToken = char[LineCursor::kLineLimit + 1];

// What the symbol token buffer holds: a token as the line has it, a call's name
// read whole ('<' and the name) or a function line's name read whole ("<name>:").
enum class SymbolKind : uint8_t { kToken, kWholeCall, kWholeFunction };

// A symbol line's target name, cut to 255 characters. A name read whole (below) is
// taken as it is: "<setup" names setup, and so does a function line's "<setup>:".
// A token that could not be read whole names what lies after its first character
// up to its first '>' or '+': each of them becomes a NUL (in the buffer, for later
// lines too).
void TakeTargetName(SymbolToken& symbol, SymbolKind kind, char (&target)[256]) {
  if (kind == SymbolKind::kWholeFunction) {
    const size_t n = std::strlen(symbol);
    CopyBounded(target, sizeof target, symbol + 1, n >= 3 ? n - 3 : 0);
    return;
  }
  if (kind == SymbolKind::kToken) {
    size_t n = std::strlen(symbol);
    for (size_t i = 0; i < n; ++i) {
      if (symbol[i] == '>' || symbol[i] == '+') symbol[i] = '\0';
    }
  }
  CopyBounded(target, symbol + 1);
}

// The end of a line's text, its trailing white space (the line end) left out.
size_t TextEnd(PaddedLine line) {
  size_t end = line.size();
  while (end > 0 && IsListingSpace(static_cast<unsigned char>(line[end - 1]))) --end;
  return end;
}

// A symbol line's whole symbol: the text from its eighth token's '<' to the line's
// final '>', blanks, '>' and '+' within included ("<poll(Sensor&, int)+0x1c>",
// "<operator++()>"). {nullptr, 0} when the line is no symbol line, its eighth token
// does not begin with '<' or its text does not end in '>' (a piece of a longer line).
TokenSpan WholeSymbol(PaddedLine line, const ObjdumpLine& l) {
  if (!l.symbolLine || l.count < 8 || l.tokens[7].start[0] != '<') return TokenSpan{nullptr, 0};
  const size_t end = TextEnd(line);
  const size_t open = static_cast<size_t>(l.tokens[7].start - line.data());
  if (end <= open + 1 || line[end - 1] != '>') return TokenSpan{nullptr, 0};
  return TokenSpan{line.data() + open, end - open};
}

// A name read whole, whatever it holds (blanks of a quoted symbol or a demangled
// C++ name, the '>' and '+' of a template or an operator): on a function line the
// text from its second token's '<' to the line's final ">:"; on a symbol line its
// whole symbol (above) without the '<', the final '>' and a final "+0x..." offset.
// {nullptr, 0} when the line's text does not end so, and the name is then read
// from its token (TakeTargetName).
TokenSpan WholeName(PaddedLine line, const ObjdumpLine& l) {
  const char* text = line.data();
  if (l.functionLine) {
    const size_t end = TextEnd(line);
    const size_t open = static_cast<size_t>(l.tokens[1].start - text);
    if (end >= open + 3 && text[end - 2] == '>' && text[end - 1] == ':') {
      return TokenSpan{text + open + 1, end - 2 - (open + 1)};
    }
    return TokenSpan{nullptr, 0};
  }
  const TokenSpan symbol = WholeSymbol(line, l);
  if (symbol.start == nullptr) return symbol;
  return TokenSpan{symbol.start + 1, OffsetSuffixAt(symbol.start, 1, symbol.length - 1) - 1};
}

// An instruction line's address and its colon ("100234:"). The digits are not
// looked at: the shape only weighs instruction lines with and without bytes, and
// the few other lines whose first word ends in a colon (objdump's header line)
// do not tip it.
bool IsAddressToken(const TokenSpan& token) { return token.length >= 2 && token.start[token.length - 1] == ':'; }

// One instruction byte as objdump writes it ("48").
bool IsByteToken(const TokenSpan& token) {
  return token.length == 2 && IsHexDigit(token.start[0]) && IsHexDigit(token.start[1]);
}

// The counting pass's result for one range.
struct RangeCount {
  int64_t instructionLines = 0;  // for the listing's shape (listing_shape.h)
  int64_t byteLines = 0;
  int64_t functions = 0;
  int64_t leadingCalls = 0;  // symbol lines before the range's first function line
  int64_t calls = 0;         // symbol lines after it
};

// The fill pass's result for one range, beyond the entries it wrote.
struct RangeFill {
  int64_t firstFunc = 0;  // the range's first function entry
  int64_t firstCall = 0;  // the range's first call entry
  int64_t endCall = 0;    // one past its last call entry
  bool leadingStackSeen = false;
  uint32_t leadingStack = 0;          // of the function before the range
  std::vector<int32_t> staleSymbol;   // entries whose line took over an earlier symbol token
  bool symbolSet = false;             // a line of the range filled the symbol token,
  SymbolToken symbol = {};            // which then stands as here after its last line
  SymbolKind symbolKind = SymbolKind::kToken;
  bool offsetSet = false;
  char offset[40] = "";
  LineFacts facts;  // with a collection in progress: the line facts of the range's lines
};

RangeCount CountRange(const ListingText& text, size_t begin, size_t end) {
  RangeCount count;
  LineCursor lines(text, begin, end);
  PaddedLine line;
  while (lines.Next(line)) {
    ObjdumpLine l = ReadObjdumpLine(line, 2);
    if (l.symbolLine) ++(count.functions > 0 ? count.calls : count.leadingCalls);
    if (l.functionLine) ++count.functions;
    if (l.count >= 2 && !l.functionLine && IsAddressToken(l.tokens[0])) {
      ++count.instructionLines;
      if (IsByteToken(l.tokens[1])) ++count.byteLines;
    }
  }
  return count;
}

// The second pass over one range; `first` tells that no line comes before it, so
// that the token buffers start empty as known values.
void FillRange(const ListingText& text, size_t begin, size_t end, bool first, RangeFill& fill) {
  char offset[40] = "";
  SymbolToken symbol = {};
  SymbolKind symbolKind = SymbolKind::kToken;
  bool symbolKnown = first;
  bool offsetKnown = first;
  int64_t nextFunc = fill.firstFunc;
  int64_t nextCall = fill.firstCall;
  FuncEntry* current = fill.firstFunc > 0 ? &P.funcs[fill.firstFunc - 1] : nullptr;
  bool leading = true;  // before the range's first function line

  LineCursor lines(text, begin, end);
  PaddedLine line;
  while (lines.Next(line)) {
    // Tokens: a function line fills the offset and symbol tokens; any other line
    // the offset, four discarded byte tokens, the mnemonic, the operand and the
    // symbol. The operand is examined straight from its line: a kept operand never
    // counts again, since the stack step has already cut it at its comma (or found
    // its comma in first place, which is never examined).
    ObjdumpLine l = ReadObjdumpLine(line, 8);
    if (l.count >= 1) {
      CopyBounded(offset, sizeof offset, l.tokens[0].start, l.tokens[0].length);
      offsetKnown = true;
    }
    TokenSpan whole{nullptr, 0};  // this line's name, read whole
    if (l.functionLine || l.count >= 8) {
      const TokenSpan& token = l.tokens[l.functionLine ? 1 : 7];
      whole = WholeName(line, l);
      if (whole.start != nullptr) {
        // "<name>:" on a function line, "<name" on a symbol line.
        symbol[0] = '<';
        size_t n = CopyBounded(symbol + 1, sizeof symbol - 3, whole.start, whole.length);
        if (l.functionLine) {
          std::memcpy(symbol + 1 + n, ">:", 3);
          // A function line that is a symbol line too (the listing's last line,
          // without its line end) cuts its own name as a token.
          symbolKind = l.symbolLine ? SymbolKind::kToken : SymbolKind::kWholeFunction;
        } else {
          symbolKind = SymbolKind::kWholeCall;
          // The line facts see the whole symbol as the symbol token.
          l.tokens[7] = WholeSymbol(line, l);
        }
      } else {
        CopyBounded(symbol, sizeof symbol, token.start, token.length);
        symbolKind = SymbolKind::kToken;
      }
      symbolKnown = true;
    }

    int32_t callIndex = -1;
    int64_t address = kNoCallAddress;
    if (l.symbolLine) {
      char target[256] = "";
      if (symbolKnown) {
        TakeTargetName(symbol, symbolKind, target);
      } else if (current != nullptr) {
        fill.staleSymbol.push_back(static_cast<int32_t>(nextCall));  // named after the join
      }
      for (char* c = offset; *c != '\0'; ++c) {
        if (*c == ':') *c = ' ';
      }
      if (current != nullptr && nextCall < fill.endCall) {
        callIndex = static_cast<int32_t>(nextCall++);
        if (longNames != nullptr && std::strlen(target) == sizeof target - 1) {
          if (whole.start != nullptr && !l.functionLine) {
            NoteLongWholeTargetName(callIndex, whole.start, whole.length);
          } else {
            NoteLongTargetName(callIndex, text.data(), line.data(), text.data() + text.size());
          }
        }
        PutCall(callIndex, offset, target, current);
        address = TargetAddressPPC(l.tokens, l.count);
        callAddresses[static_cast<size_t>(callIndex)] = address;
      }
    }

    if (l.functionLine) {
      // "<main>:" names main: drop the '<' and the closing ">:".
      size_t n = std::strlen(symbol);
      char name[256];
      CopyBounded(name, sizeof name, symbol + 1, n >= 3 ? n - 3 : 0);
      if (longNames != nullptr && n >= 3 && n - 3 >= sizeof name - 1) {
        NoteLongFuncName(static_cast<int32_t>(nextFunc), l.tokens[1].start + 1, text.data() + text.size());
      }
      current = PutFunc(static_cast<int32_t>(nextFunc++), offset, name);
      leading = false;
    } else if (l.count >= 7 && current != nullptr) {
      uint32_t stack;
      size_t length = l.tokens[6].length < 39 ? l.tokens[6].length : 39;  // the operand buffer's 39
      if (OperandStack(l.tokens[6].start, length, "(r1)", stack) >= 0) {
        if (leading) {
          fill.leadingStackSeen = true;
          if (stack > fill.leadingStack) fill.leadingStack = stack;
        } else if (stack > static_cast<uint32_t>(current->stack)) {
          current->stack = static_cast<int32_t>(stack);
        }
      }
    }
    // With a collection in progress, the range gathers into its own.
    if (lineFacts != nullptr && !l.functionLine) {
      NoteLineFactsPPC(&fill.facts, current, !leading, l.tokens, l.count, callIndex, address);
    }
  }
  fill.symbolSet = symbolKnown;
  fill.symbolKind = symbolKind;
  if (symbolKnown) std::memcpy(fill.symbol, symbol, sizeof symbol);
  fill.offsetSet = offsetKnown;
  if (offsetKnown) std::memcpy(fill.offset, offset, sizeof offset);
}

// The frame scan of the functions whose function lines lie in [begin, end): from
// the first of them on, past `end` up to the next function line, so that every
// function is scanned whole by one range. Function numbers count from `firstFunc`,
// as the fill pass gave them; the frames go into the range's `facts`.
void ScanFramesOfRange(const ListingText& text, size_t begin, size_t end, int64_t firstFunc, LineFacts& facts) {
  LineCursor lines(text, begin, text.size());
  PaddedLine line;
  FrameScanPPC scan;
  std::vector<TailCallLine> tails;
  int64_t next = firstFunc;
  bool open = false;
  while (lines.Next(line)) {
    const size_t at = static_cast<size_t>(line.data() - text.data());
    if (!open && at >= end) return;
    ObjdumpLine l = ReadObjdumpLine(line, 8);
    if (l.functionLine) {
      if (open) RecordFrameScan(facts, scan, tails);
      tails.clear();
      open = at < end;
      if (!open) return;
      StartFrameScanPPC(scan, static_cast<int32_t>(next++));
    } else if (open) {
      // A tail call's target is the whole symbol, as the fill pass reads it.
      const TokenSpan symbol = WholeSymbol(line, l);
      if (symbol.start != nullptr) l.tokens[7] = symbol;
      ScanFrameLinePPC(scan, l.tokens, l.count, tails);
    }
  }
  if (open) RecordFrameScan(facts, scan, tails);
}

}  // namespace

int32_t ContainChar(const char* text, char ch) {
  if (text == nullptr) return -1;
  for (int32_t i = 0; text[i] != '\0'; ++i) {
    if (text[i] == ch) return i;
  }
  return -1;
}

int32_t IsFuncPPC(const char* line) { return ReadObjdumpLine(PaddedText(line).line(), 2).functionLine ? 1 : 0; }

int32_t IsCallPPC(const char* line) { return ReadObjdumpLine(PaddedText(line).line(), 2).symbolLine ? 1 : 0; }

int32_t GetStackPPC(const char* text) {
  if (text == nullptr) return 0;
  return GetStackThrough(text, std::strlen(text), "(r1)");
}

int32_t ReadFuncsObjdump(FILE* file, FILE* console) {
  listingShape = ListingShape{};
  const int threads = AnalysisThreads();
  ListingText text;
  if (!text.Load(file, threads)) {
    return 0;
  }
  const std::vector<size_t> cuts = CutAtPieces(text, ListingRangeBytes(text.size(), threads));
  const size_t ranges = cuts.size() - 1;

  std::vector<RangeCount> counts(ranges);
  ParallelForEach(
      counts, [&](RangeCount& count, const WorkSlice& r) { count = CountRange(text, cuts[r.index], cuts[r.index + 1]); },
      threads);

  // Symbol lines before the listing's first function line belong to no function
  // and are dropped in both passes.
  std::vector<RangeFill> fills(ranges);
  for (const RangeCount& count : counts) {
    listingShape.instructionLines += count.instructionLines;
    listingShape.byteLines += count.byteLines;
  }
  int64_t functions = 0;
  int64_t calls = 0;
  for (size_t r = 0; r < ranges; ++r) {
    fills[r].firstFunc = functions;
    fills[r].firstCall = calls;
    calls += counts[r].calls + (functions > 0 ? counts[r].leadingCalls : 0);
    functions += counts[r].functions;
    fills[r].endCall = calls;
  }
  if (SetListingCounts(functions, calls) == 0) return 0;
  if (AllocFuncs(console) == 0) return 0;
  if (!StartCallAddresses(static_cast<size_t>(calls))) return 0;

  ParallelForEach(
      fills,
      [&](RangeFill& fill, const WorkSlice& r) {
        FillRange(text, cuts[r.index], cuts[r.index + 1], r.index == 0, fill);
      },
      threads);
  if (lineFacts != nullptr) {
    ParallelForEach(
        fills,
        [&](RangeFill& fill, const WorkSlice& r) {
          ScanFramesOfRange(text, cuts[r.index], cuts[r.index + 1], fill.firstFunc, fill.facts);
        },
        threads);
  }

  // In listing order: what each range took over from the ranges before it.
  SymbolToken carried = {};
  SymbolKind carriedKind = SymbolKind::kToken;
  char offset[40] = "";
  for (size_t r = 0; r < ranges; ++r) {
    RangeFill& fill = fills[r];
    if (fill.leadingStackSeen && fill.firstFunc > 0) {
      FuncEntry& f = P.funcs[fill.firstFunc - 1];
      if (fill.leadingStack > static_cast<uint32_t>(f.stack)) f.stack = static_cast<int32_t>(fill.leadingStack);
    }
    if (!fill.staleSymbol.empty()) {
      char target[256];
      TakeTargetName(carried, carriedKind, target);
      for (int32_t c : fill.staleSymbol) CopyBounded(P.calls[c].targetName, target);
    }
    if (fill.symbolSet) {
      std::memcpy(carried, fill.symbol, sizeof carried);
      carriedKind = fill.symbolKind;
    }
    if (fill.offsetSet) std::memcpy(offset, fill.offset, sizeof offset);
    if (lineFacts != nullptr) MergeLineFacts(*lineFacts, std::move(fill.facts));
  }
  P.numFuncs = static_cast<int32_t>(functions);
  P.numCalls = static_cast<int32_t>(calls);
  EndFuncs(offset, console);
  return 1;
}
