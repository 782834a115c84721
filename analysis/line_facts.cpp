// The per-line facts of the listing readers' filling pass: self-calls by name,
// calls through a register and the frames, gathered per range and merged in order.
#include "analysis/line_facts.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

// Notes facts about single listing lines and turns them into arrays indexed by function number.
// The line hooks write into a LineFacts, one per range; MergeLineFacts folds the ranges together,
// and TakeLineFacts settles the self-calls that a line alone could not decide. StartLineFacts has
// to run before the reading, and TakeLineFacts after the calls are resolved, because it reads
// P.funcs and P.calls. The vectors grow on demand, so a missing entry at the end means zero.
LineFacts* lineFacts = nullptr;

namespace {

// Owns the object that lineFacts points to, so the two have to change together.
std::unique_ptr<LineFacts> collection;

bool TokenIs(const TokenSpan& token, const char* text) {
  size_t n = std::strlen(text);
  return token.length == n && std::memcmp(token.start, text, n) == 0;
}

bool EndsWith(const char* text, size_t length, const char* suffix) {
  size_t n = std::strlen(suffix);
  return length >= n && std::memcmp(text + length - n, suffix, n) == 0;
}

// The name a symbol token "<name>" gives when it names a function with no final
// "+0x..." offset, cut to the table's 255 characters as the function's own name is.
bool SymbolName(const TokenSpan& symbol, const char*& name, size_t& length) {
  if (!IsSymbolOfStart(symbol)) return false;
  name = symbol.start + 1;
  // IsSymbolOfStart accepts no token under three characters, so the subtraction cannot wrap:
  // "<main>" is 6 long and gives 4.
  length = std::min<size_t>(symbol.length - 2, sizeof(FuncEntry::name) - 1);
  return true;
}

}  // namespace

void StartLineFacts() {
  collection = std::make_unique<LineFacts>();
  lineFacts = collection.get();
}

ReadingFacts TakeLineFacts(int32_t numFuncs) {
  ReadingFacts facts;
  // A negative count becomes zero here; cast directly to size_t it would ask for a huge table.
  const size_t count = numFuncs > 0 ? static_cast<size_t>(numFuncs) : 0;
  if (collection) {
    facts.bits = std::move(collection->bits);
    facts.frame = std::move(collection->frame);
    facts.tailCalls = std::move(collection->tailCalls);
    facts.selfCalls = std::move(collection->selfCalls);
  }
  // The resizes work both ways: they pad functions that no line noted with zeros and cut entries
  // at or past numFuncs.
  facts.bits.resize(count, 0);
  facts.frame.resize(count, 0);
  facts.selfCalls.resize(count, 0);
  if (collection) {
    for (const PendingSelfCall& call : collection->pending) {
      // The number is tested first because it indexes P.funcs. The pending name was cut to the
      // table's length when noted, so long names still compare equal.
      if (call.num >= numFuncs || call.name != P.funcs[call.num].name) continue;
      const auto start = static_cast<uint32_t>(P.funcs[call.num].offset);
      // The same test as in SelfCallByAddress, made late because the caller's name was unknown
      // when the line was read.
      if (call.address == kNoCallAddress || call.address == start || call.callIndex < 0) {
        facts.bits[call.num] |= kFactSelfCall;
        ++facts.selfCalls[call.num];
      } else {
        // Handed on to the next loop, which is why the pending calls have to be judged before the
        // addressed ones.
        collection->addressed.push_back(AddressedSelfCall{call.num, call.callIndex});
      }
    }
    // Resolved to its caller: a call of itself; to another function of that name: not.
    for (const AddressedSelfCall& call : collection->addressed) {
      if (call.num >= numFuncs) continue;
      // Entries get into this list only with a callIndex of 0 or more, so the upper bound is the
      // one left to test. A call without an entry or a target counts as a self-call: the name
      // matched and nothing contradicts it.
      const CallEntry* entry = call.callIndex < P.numCalls ? &P.calls[call.callIndex] : nullptr;
      if (entry == nullptr || entry->target == nullptr || entry->target == entry->caller) {
        facts.bits[call.num] |= kFactSelfCall;
        ++facts.selfCalls[call.num];
      }
    }
  }
  std::erase_if(facts.tailCalls, [&](const TailCallLine& t) { return t.num < 0 || t.num >= numFuncs; });
  // Makes each function's tail calls one run in address order: (2, 0x10), (1, 0x40), (1, 0x20)
  // becomes (1, 0x20), (1, 0x40), (2, 0x10).
  std::sort(facts.tailCalls.begin(), facts.tailCalls.end(), [](const TailCallLine& a, const TailCallLine& b) {
    return a.num != b.num ? a.num < b.num : a.offset < b.offset;
  });
  // Cleared before the object is freed, so that a later line hook finds null and gathers nothing.
  lineFacts = nullptr;
  collection.reset();
  return facts;
}

void MergeLineFacts(LineFacts& into, LineFacts&& range) {
  // A function can have lines in two ranges, so its bits are combined rather than replaced.
  // Growing first keeps the index valid in both vectors.
  if (into.bits.size() < range.bits.size()) into.bits.resize(range.bits.size(), 0);
  for (size_t i = 0; i < range.bits.size(); ++i) into.bits[i] |= range.bits[i];
  if (into.selfCalls.size() < range.selfCalls.size()) into.selfCalls.resize(range.selfCalls.size(), 0);
  // Counts add up across ranges: 2 self-calls in one and 1 in the next give 3.
  for (size_t i = 0; i < range.selfCalls.size(); ++i) into.selfCalls[i] += range.selfCalls[i];
  // Each function's frame scan runs in one range: a frame is set there or nowhere.
  if (into.frame.size() < range.frame.size()) into.frame.resize(range.frame.size(), 0);
  for (size_t i = 0; i < range.frame.size(); ++i) {
    // A zero may only mean that the range's vector grew past this function, so it must not erase a
    // frame set earlier.
    if (range.frame[i] != 0) into.frame[i] = range.frame[i];
  }
  into.pending.insert(into.pending.end(), std::make_move_iterator(range.pending.begin()),
                      std::make_move_iterator(range.pending.end()));
  into.addressed.insert(into.addressed.end(), range.addressed.begin(), range.addressed.end());
  into.tailCalls.insert(into.tailCalls.end(), range.tailCalls.begin(), range.tailCalls.end());
}

void RecordFrameScan(LineFacts& facts, const FrameScanPPC& scan, const std::vector<TailCallLine>& tails) {
  // A negative number belongs to no function and would become a huge index in the cast below.
  if (scan.num < 0) return;
  const uint8_t bits = (scan.dynamic ? kFactDynamic : 0) | (scan.indirect ? kFactIndirect : 0);
  const size_t at = static_cast<size_t>(scan.num);
  if (facts.bits.size() <= at) facts.bits.resize(at + 1, 0);
  if (facts.frame.size() <= at) facts.frame.resize(at + 1, 0);
  facts.bits[at] |= bits;
  // Assigned, not combined: if the same function is recorded again, the later frame stands.
  facts.frame[at] = scan.frame;
  facts.tailCalls.insert(facts.tailCalls.end(), tails.begin(), tails.end());
}

void NoteLine68k(LineFacts& facts, FrameScan68k& scan, const FuncEntry* current, const Line68k& l, int32_t callIndex,
                 int64_t address) {
  uint8_t bits = LineFacts68k(current->name, l);
  if (bits & kFactSelfCall) {
    // A matching name is only provisional. The bit is taken out and comes back only if the address
    // does not speak against it; otherwise the call waits in facts.addressed.
    bits = static_cast<uint8_t>((bits & ~kFactSelfCall) | SelfCallByAddress(facts, current->num,
                                                                             static_cast<uint32_t>(current->offset),
                                                                             callIndex, address));
  }
  if (bits != 0) RecordLineFacts(facts, current->num, bits);
  // Runs for lines without fact bits too, since the scan carries its state from line to line.
  ScanFrameLine68k(scan, current->num, l, facts.tailCalls);
  // Stored again on each line while the frame is allocated; once the scan drops it, the last
  // stored value remains.
  if (scan.allocated) {
    const size_t at = static_cast<size_t>(current->num);
    if (facts.frame.size() <= at) facts.frame.resize(at + 1, 0);
    facts.frame[at] = scan.frame;
  }
}

void RecordLineFacts(LineFacts& facts, int32_t num, uint8_t bits) {
  if (num < 0) return;
  size_t at = static_cast<size_t>(num);
  if (facts.bits.size() <= at) facts.bits.resize(at + 1, 0);
  facts.bits[at] |= bits;
  if (bits & kFactSelfCall) {
    // Grows only when a self-call is noted, so selfCalls can be shorter than bits.
    if (facts.selfCalls.size() <= at) facts.selfCalls.resize(at + 1, 0);
    ++facts.selfCalls[at];
  }
}

uint8_t SelfCallByAddress(LineFacts& facts, int32_t num, uint32_t start, int32_t callIndex, int64_t address) {
  // Without a call entry there is nothing to look up after the resolution, so the name alone
  // decides. For a function at 0x100, an address of 0x100 gives the bit at once, while 0x400 with
  // entry 7 is queued.
  if (address == kNoCallAddress || address == start || callIndex < 0) return kFactSelfCall;
  if (num >= 0) facts.addressed.push_back(AddressedSelfCall{num, callIndex});
  return 0;
}

void NoteObjdumpLine(LineFacts& facts, const FuncEntry* current, bool nameKnown, const TokenSpan* tokens, int count,
                     int32_t callIndex, int64_t address) {
  // The entry's place, not its num field: another thread may still be writing it.
  const int32_t num = static_cast<int32_t>(current - P.funcs);
  const char* pending = nullptr;
  size_t pendingLength = 0;
  uint8_t bits = LineFactsPPC(nameKnown ? current->name : nullptr, tokens, count, &pending, &pendingLength);
  if (bits & kFactSelfCall) {
    // Reading current->offset is allowed here: LineFactsPPC sets the self-call bit only when it
    // was given a name, that is, when nameKnown is true.
    bits = static_cast<uint8_t>((bits & ~kFactSelfCall) | SelfCallByAddress(facts, num,
                                                                             static_cast<uint32_t>(current->offset),
                                                                             callIndex, address));
  }
  if (bits != 0) RecordLineFacts(facts, num, bits);
  if (pending != nullptr) {
    // The name is copied into a string, so the record does not depend on the listing text that the
    // token points into.
    facts.pending.push_back(PendingSelfCall{num, std::string(pending, pendingLength), callIndex, address});
  }
}

uint8_t LineFactsPPC(const char* name, const TokenSpan* tokens, int count, const char** pendingName,
                     size_t* pendingLength) {
  // address, four instruction bytes, mnemonic.
  if (count < 6) return 0;
  // In "100234: 48 00 01 05 bl 100338 <main>" the tokens count from 0, so "bl" is tokens[5] and
  // "<main>" is tokens[7].
  const TokenSpan& mnemonic = tokens[5];
  uint8_t bits = 0;
  const char* called;
  size_t calledLength;
  if (count >= 8 && (TokenIs(mnemonic, "bl") || TokenIs(mnemonic, "bla")) &&
      SymbolName(tokens[7], called, calledLength)) {
    if (name != nullptr) {
      if (std::strlen(name) == calledLength && std::memcmp(name, called, calledLength) == 0) bits |= kFactSelfCall;
    } else if (pendingName != nullptr) {
      *pendingName = called;
      *pendingLength = calledLength;
    }
  }
  size_t n = mnemonic.length;
  // Drops a branch prediction hint so that the suffix test sees the bare mnemonic: "beqctrl+" is
  // compared as "beqctrl".
  if (n > 0 && (mnemonic.start[n - 1] == '+' || mnemonic.start[n - 1] == '-')) --n;
  // The final "l" is the link form, which makes it a call; plain bctr and blr match neither
  // suffix.
  if (EndsWith(mnemonic.start, n, "ctrl") || EndsWith(mnemonic.start, n, "lrl")) bits |= kFactIndirect;
  return bits;
}

uint8_t LineFacts68k(const char* name, const Line68k& l) {
  // With fewer than two words SplitLine68k leaves the operand unset, so it must not be examined.
  if (l.words < 2) return 0;
  const TokenSpan& mnemonic = l.mnemonic;
  const TokenSpan& operand = l.operand;
  uint8_t bits = 0;
  const bool jsr = MnemonicIs68k(mnemonic, "jsr");
  if ((jsr || MnemonicIs68k(mnemonic, "bsr")) && TokenIs(operand, name)) bits |= kFactSelfCall;
  if ((jsr || MnemonicIs68k(mnemonic, "jmp")) && std::memchr(operand.start, '(', operand.length) != nullptr) {
    bits |= kFactIndirect;
  }
  return bits;
}
