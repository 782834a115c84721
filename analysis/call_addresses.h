// The target address that each call entry's line gives, kept beside the call table
// (whose records hold only the target's name). The readers fill it during their
// filling pass, each entry by its own index, so a reading on several threads fills
// it exactly as one in listing order; the call resolution reads it to tell apart
// functions that bear the same name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/listing_text.h"

// No address: the line gives none that can be read.
constexpr int64_t kNoCallAddress = -1;

// One value per call entry of the tables just read: the address (0 to 2^32 - 1,
// wrapped to 32 bits as the table's offsets are), or kNoCallAddress. Empty unless
// the reader of the current tables filled it.
extern std::vector<int64_t> callAddresses;

// Sizes the addresses for `calls` entries, none known. Returns false, having said
// so on standard error, when they do not fit in memory.
bool StartCallAddresses(size_t calls);
// Releases them: the tables that follow have no addresses until a reader starts them.
void ClearCallAddresses();

// The address of call entry `index`, or kNoCallAddress (also for tables whose
// reader kept no addresses).
inline int64_t CallAddressOf(int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < callAddresses.size() ? callAddresses[static_cast<size_t>(index)]
                                                                           : kNoCallAddress;
}

// A hexadecimal address of 1 to 16 digits and nothing else, wrapped to 32 bits;
// kNoCallAddress for anything else.
int64_t ReadHexAddress(const char* text, size_t length);

// The target address of a PowerPC objdump symbol line: the operand's last
// comma-separated part ("100c5d20" of "bl 100c5d20 <check_match>", of
// "beq cr7,100c5d20 <f+0x10>"). Only a line whose symbol part follows the operand
// (token 8 begins with '<') gives one.
int64_t TargetAddressPPC(const TokenSpan* tokens, int count);

// The target address a 68k call line gives: a word "$HEX" right after the operand
// token that is not the line's own address (a later '$' still follows it), as in
// "JSR _fixed $00002050 $00002008". `afterOperand` is where the operand token ends.
int64_t TargetAddress68k(PaddedLine line, size_t afterOperand);

// Whether function `num`'s range (its address up to the next entry's, the end
// marker closing the last) holds `address`.
bool FunctionHolds(int32_t num, int64_t address);
