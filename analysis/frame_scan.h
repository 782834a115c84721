// The frame a function allocates, read from its instructions in listing order: the
// size it takes from r1 (A5's LINK in 68k listings), whether it moves the stack
// pointer again (alloca, variable-length arrays), its tail calls (jumps to another
// function taken without a frame of its own) and its jumps through the count
// register that are no jump-table dispatch.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "analysis/line_reader.h"
#include "analysis/listing_text.h"

// A tail call: the line at `offset` (its address, as the call entry's offset holds
// it) of function `num` jumps to the start of the function it names.
struct TailCallLine {
  int32_t num;
  int32_t offset;
};

// What the scan knows of one general-purpose register at a line.
struct RegisterValue {
  bool known = false;   // value holds a constant built by li/lis/ori/addi/...
  bool sum = false;     // last set by an add of two registers (a jump table's target)
  int32_t value = 0;
};

// The scan of one PowerPC function, fed its instruction lines in listing order.
struct FrameScanPPC {
  int32_t num = -1;          // the function's number
  uint32_t frame = 0;        // the size of its first allocation
  bool allocated = false;    // r1 has been lowered once
  bool live = false;         // the frame is allocated at the current line
  bool dynamic = false;      // r1 moved again, or by a size that is no constant
  bool indirect = false;     // a jump through the count register that no table gives
  bool transferred = false;  // the line before ended its path (b, blr, bctr)
  bool ctrFromSum = false;   // the count register was last loaded from a sum
  RegisterValue regs[32];
  // The addresses the function's branches so far lead to, and whether any of them
  // was taken with the frame held: a line after the end of a path runs as they do.
  std::unordered_map<uint32_t, bool> branchedLive;
};

// Starts the scan of function `num`.
void StartFrameScanPPC(FrameScanPPC& scan, int32_t num);

// One line of the function (not its function line), split as the reader splits
// it: address, four byte tokens, mnemonic, operand, symbol; `count` tokens. A tail
// call is appended to `tails`.
void ScanFrameLinePPC(FrameScanPPC& scan, const TokenSpan* tokens, int count, std::vector<TailCallLine>& tails);

// The scan of one 68k function: its frame is N of its first "LINK A5,#-N"
// (mnemonics compared without regard to case, a size suffix allowed), released by
// UNLK; a BRA or JMP to a name while no frame is allocated is a tail call.
struct FrameScan68k {
  int32_t num = -1;
  uint32_t frame = 0;
  bool allocated = false;
  bool live = false;
  bool transferred = false;  // the line before was RTS, BRA or JMP
};

// One line of function `num` with the tokens the 68k reader split it into; a new
// `num` starts a new scan. A tail call is appended to `tails`, its offset read as
// the reader reads a line's address.
void ScanFrameLine68k(FrameScan68k& scan, int32_t num, const Line68k& l, std::vector<TailCallLine>& tails);
