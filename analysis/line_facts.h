// Facts about single listing lines that the function and call tables do not keep:
// whether a function calls itself by its own name, whether it calls through a
// register, and the frame it allocates with its tail calls (frame_scan.h). The
// readers hand the tokens of every line of their filling pass to one hook; nothing
// is gathered (and the hook costs one test of a null pointer) unless a caller has
// started a collection with StartLineFacts before the reading.
//
// Each range of a reading gathers into a collection of its own, which only its task
// writes; the reader merges them into the reading's collection in listing order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/call_addresses.h"
#include "analysis/frame_scan.h"
#include "analysis/funcs.h"
#include "analysis/line_reader.h"
#include "analysis/listing_text.h"

// Fact bits of one function.
constexpr uint8_t kFactSelfCall = 1;  // calls itself by its own name
constexpr uint8_t kFactIndirect = 2;  // calls through a register
constexpr uint8_t kFactDynamic = 4;   // moves r1 again, or by a size that is no constant

// A call by name whose caller's name was not yet known when the line was read
// (a line before the first function line of a range that another thread fills):
// judged once the reading is done.
struct PendingSelfCall {
  int32_t num;
  std::string name;
  int32_t callIndex;  // the line's call entry, or -1
  int64_t address;    // the address the line gives, or kNoCallAddress
};

// A call by the caller's own name whose line gives an address other than the
// caller's start: it calls itself only if it resolved to its caller, not to
// another function of the same name whose range holds that address. Judged once
// the calls are resolved.
struct AddressedSelfCall {
  int32_t num;
  int32_t callIndex;
};

// The collection of one reading or of one range of it: fact bits by function number.
struct LineFacts {
  std::vector<uint8_t> bits;  // grows to the highest function number noted
  std::vector<int32_t> selfCalls;  // lines calling their own function, likewise
  std::vector<PendingSelfCall> pending;
  std::vector<AddressedSelfCall> addressed;
  std::vector<uint32_t> frame;           // by function number; grows as bits do
  std::vector<TailCallLine> tailCalls;   // in listing order
};

// What a reading's collection gives: by function number, the fact bits, the
// frames and the number of lines calling the function itself (each line counted
// once); the tail calls sorted by function and address.
struct ReadingFacts {
  std::vector<uint8_t> bits;
  std::vector<uint32_t> frame;
  std::vector<int32_t> selfCalls;
  std::vector<TailCallLine> tailCalls;
};

// The reading's collection in progress, or null (the default: nothing is gathered).
extern LineFacts* lineFacts;

// Starts a collection for the next reading, replacing any earlier one.
void StartLineFacts();
// Ends the collection and gives the facts of functions 0 to numFuncs - 1
// (functions that no line noted have none), the pending self-calls judged against
// the names in P's function table and the addressed ones against the resolved call
// entries (so it is called after the resolution). Without a collection, all zeros.
ReadingFacts TakeLineFacts(int32_t numFuncs);

// Adds a range's collection to `into`, the collection of the ranges before it:
// bits OR'ed, self-call counts added, frames set, lists appended.
void MergeLineFacts(LineFacts& into, LineFacts&& range);

// Records the end of a function's frame scan: its frame, its dynamic and indirect
// facts, and the tail calls it found.
void RecordFrameScan(LineFacts& facts, const FrameScanPPC& scan, const std::vector<TailCallLine>& tails);

// The facts of one PowerPC objdump line other than a function line, split into
// `count` white-space tokens (at most 8 read), inside the function named `name`:
// - kFactSelfCall: the mnemonic (token 6) is bl or bla and the symbol token
//   (token 8) is exactly "<name>", without a "+offset";
// - kFactIndirect: the mnemonic ends in "ctrl" or "lrl", optionally followed by
//   '+' or '-' (bctrl, bcctrl, blrl, beqctrl+, ...).
// `name` null: the caller's name is not known yet; then a bl/bla line whose
// symbol could name it sets `pendingName` (its length in `pendingLength`) instead
// of kFactSelfCall.
uint8_t LineFactsPPC(const char* name, const TokenSpan* tokens, int count, const char** pendingName = nullptr,
                     size_t* pendingLength = nullptr);

// The facts of one examined 68k line (the reader's tokens) inside the function
// named `name`. The mnemonic is compared without regard to case and with any size
// suffix (".S", ".W", ".L") dropped:
// - kFactSelfCall: BSR or JSR whose operand token is exactly the name;
// - kFactIndirect: JSR or JMP whose operand token holds '('.
uint8_t LineFacts68k(const char* name, const Line68k& l);

// Records fact bits for function `num`.
void RecordLineFacts(LineFacts& facts, int32_t num, uint8_t bits);

// A self-call by name of function `num` that starts at `start`, from a line of call
// entry `callIndex` (or -1) that gives `address`: its bit when the address is none or
// the start, else recorded in `facts` to be judged after the resolution (and no bit now).
uint8_t SelfCallByAddress(LineFacts& facts, int32_t num, uint32_t start, int32_t callIndex, int64_t address);

// The objdump hook's work: `nameKnown` false for the lines before a range's first
// function line, whose function another thread may still be writing; its entry
// is then not read, only its place in the table. `callIndex` is the line's call
// entry (or -1) and `address` the target address it gives.
void NoteObjdumpLine(LineFacts& facts, const FuncEntry* current, bool nameKnown, const TokenSpan* tokens, int count, int32_t callIndex,
                     int64_t address);

// The readers' hooks: one call per line of the filling pass (the PowerPC reader's
// function lines excepted), after the line's function entry (if it is a function
// line) has been added, into `facts` (null: nothing gathered); `current` is the
// entry of the function the line belongs to, or null.
inline void NoteLineFactsPPC(LineFacts* facts, const FuncEntry* current, bool nameKnown, const TokenSpan* tokens,
                             int count, int32_t callIndex, int64_t address) {
  if (facts != nullptr && current != nullptr) {
    NoteObjdumpLine(*facts, current, nameKnown, tokens, count, callIndex, address);
  }
}
// The 68k reader's lines come in listing order on one thread: the hook also follows
// each function's frame (LINK, UNLK) and its tail calls (BRA or JMP to a name taken
// without a frame) in the reader's `scan`.
void NoteLine68k(LineFacts& facts, FrameScan68k& scan, const FuncEntry* current, const Line68k& l, int32_t callIndex,
                 int64_t address);
inline void NoteLineFacts68k(LineFacts* facts, FrameScan68k& scan, const FuncEntry* current, const Line68k& l,
                             int32_t callIndex, int64_t address) {
  if (facts != nullptr && current != nullptr) NoteLine68k(*facts, scan, current, l, callIndex, address);
}
