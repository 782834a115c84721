// What a listing looks like as a whole, for the refusal of files that are no
// objdump -d listing (or no 68k listing) although they read without error: no
// function line at all, or PowerPC instruction lines without their bytes.
#pragma once

#include <cstdint>
#include <string>

// Counted by the PowerPC reader's counting pass (zero for the 68k reader).
struct ListingShape {
  int64_t instructionLines = 0;  // lines whose first token is an address ("100234:")
  int64_t byteLines = 0;         // of those, the ones whose second token is one byte ("48")
};
extern ListingShape listingShape;

// Why the tables just read do not come from a listing of the expected kind, as one
// line naming `path` (empty when they do): no function line ("no functions found in
// PATH: not an objdump -d listing", or "not a 68k listing" with `use68k`), or a
// PowerPC listing whose instruction lines mostly lack their bytes, as objdump
// --no-show-raw-insn writes them (every stack figure would read 0).
std::string ListingRefusal(const char* path, bool use68k);
