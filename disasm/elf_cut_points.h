// Where objdump's listing of a PowerPC executable can be cut into segments that
// objdump can make separately (--start-address/--stop-address) and that join
// into exactly the listing of one run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace disasm {

// An address at which a function symbol begins, strictly inside a section
// that objdump disassembles, and which no other symbol shares: there one
// objdump run ends a symbol's block and begins the next with this symbol's
// label, so a segment that starts here begins with exactly that label.
struct CutPoint {
  uint64_t address = 0;
  std::string section;      // the section's name, as objdump's "Disassembly of section" line shows it
  std::string symbol;       // the symbol's name (objdump may add a version after '@')
  uint64_t codeBefore = 0;  // bytes of disassembled sections before the address
};

struct CutPoints {
  std::vector<CutPoint> points;  // ascending by address
  uint64_t codeBytes = 0;        // bytes of all sections objdump disassembles
  std::string firstSection;      // the first of them
};

// Reads the ELF file open on `fd` with libelf (through reads, never a shared
// mapping: a file cut short meanwhile gives false, not a bus error; `fd` stays
// open and is not moved). Returns false, with
// the reason in `why`, unless it is a 32-bit PowerPC executable or shared
// object whose disassembled sections lie in ascending, disjoint address ranges
// in their header order and which has a symbol table (.symtab, or .dynsym when
// that is missing or empty: the table objdump labels its listing from).
bool FindCutPoints(int fd, CutPoints& result, std::string& why);

}  // namespace disasm
