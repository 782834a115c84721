// Generators of random PowerPC and 68k listings.
#include "tests/analysis/random_listing.h"

#include <cstdio>

namespace {

// Builds listing text line by line for two dialects. Each generator keeps a running address, draws
// a line shape, fills it from fixed operand tables and the shared name and junk helpers, and
// appends a line end. Every random choice draws from the caller's engine and advances it, so
// adding or reordering a draw changes all later output for a given seed. The bounds passed here
// must be positive and match the table sizes.
int Pick(std::mt19937& random, int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }

std::string Hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", value);
  return text;
}

// A small pool, so that names repeat, plus some long and odd names.
std::string Name(std::mt19937& random) {
  static const char* const pool[] = {"main", "setup", "leaf", "dup", "puts@plt", "f", "g", "_start", "L1", "x",
                                     "sp ace", "poll(Sensor&, int)", "a<b, c>::f() const", "n+0x8 m",
                                     "operator++()", "v<int>::~v()"};
  switch (Pick(random, 12)) {
    case 0: return std::string(250 + Pick(random, 20), 'n');  // around the 255-character cut
    case 1: return "w" + std::to_string(Pick(random, 40));
    default: return pool[Pick(random, 16)];
  }
}

std::string Junk(std::mt19937& random) {
  // The explicit NUL and the literal's terminator both count in sizeof, so NUL bytes turn up twice
  // as often as any other entry.
  static const char alphabet[] = " \t\r\v\f<>:+,()r1$-0x9aF_L\n\0";
  std::string text;
  // One time in three the junk is 400 to 1199 characters, enough to pass the 511-character piece
  // size; otherwise it is 0 to 59, possibly empty.
  int n = Pick(random, 3) == 0 ? 400 + Pick(random, 800) : Pick(random, 60);
  for (int i = 0; i < n; ++i) {
    if (Pick(random, 8) == 0) text.push_back(static_cast<char>(random()));
    else text.push_back(alphabet[Pick(random, sizeof alphabet)]);
  }
  return text;
}

}  // namespace

std::string RandomObjdumpListing(std::mt19937& random, int lines) {
  // 4294967300 is 2^32 + 4, a displacement that does not fit in 32 bits.
  static const char* const operands[] = {"r1,-64(r1)", "r0,68(r1)", "r1,r1,64", "r31,0x20(r1)", "r9,-$10(r1)",
                                         ",8(r1)",     "r3,r4",     "(r1),12(r1)", "r30,4294967300(r1)"};
  std::string text;
  unsigned address = 0x100000 + Pick(random, 0x1000) * 4;
  for (int i = 0; i < lines; ++i) {
    // Adding -0x400u wraps modulo 2^32 and so steps back: 0x100800 becomes 0x100400. Later lines
    // can then repeat addresses already used.
    address += Pick(random, 50) == 0 ? -0x400u : 4u;
    std::string a = Hex(address);
    std::string end = Pick(random, 30) == 0 ? "\r\n" : "\n";
    // Values 12 to 19 reach the default, so eight lines in twenty are stores with an operand.
    switch (Pick(random, 20)) {
      case 0:
      case 1: text += "0" + a + " <" + Name(random) + ">:" + end; break;
      case 2:
      case 3:
      case 4:
        // The target is always 64 past the line, whatever function the symbol names, so address
        // and name often disagree.
        text += "  " + a + ":\t48 00 00 01 \tbl      " + Hex(address + 64) + " <" + Name(random) +
                (Pick(random, 3) == 0 ? "+0x" + Hex(Pick(random, 256)) : "") + ">" + end;
        break;
      case 5: text += "  " + a + ":\t4e 80 00 20 \tblr" + end; break;                // six tokens
      case 6: text += "  " + a + ":\t48 00 00 00 \tb       <" + Name(random) + ">" + end; break;  // seven
      case 7: text += end; break;
      case 8: text += "\t..." + end; break;
      case 9: text += Junk(random) + end; break;
      case 10: text += "Disassembly of section .text:" + end; break;
      case 11: {  // objdump's header line, and lines that only look like it
        // The first two are real headers; four blanks or a missing format name make the last two
        // function lines.
        static const char* const headers[] = {"My <x>/prog:     file format elf32-powerpc",
                                              "a <b>:     file format elf32-powerpc",
                                              "a <b>:    file format elf32-powerpc", "a <b>:     file format "};
        text += headers[Pick(random, 4)] + end;
        break;
      }
      default:
        text += "  " + a + ":\t94 21 ff c0 \tstw     " + operands[Pick(random, 9)] + end;
        break;
    }
  }
  // Without a line end the second-to-last character is no longer '>', so this is not read as a
  // call.
  if (Pick(random, 4) == 0) text += "  " + Hex(address) + ":\t48 00 00 01 \tbl      0 <main>";  // no line end
  return text;
}

std::string Random68kListing(std::mt19937& random, int lines) {
  static const char* const mnemonics[] = {"JSR", "BSR", "BNE", "TST.L", "CLR.W", "LEA", "PEA", "DC.L", "DCB.W",
                                          "clr.l", "MOVE.L", "RTS", "LINK"};
  static const char* const operands[] = {"_printf", "L5", "D0,-$8(A5)", "-$20(A5),D1", "D0,-16(A5)", "(A5),D0",
                                         "8(A5,D0.W)", "_x,D0", "_vector(A4)", "#-$10", "A5,#-$10", ",_x",
                                         ",-$28(A5)"};
  std::string text;
  unsigned address = 0x1000;
  for (int i = 0; i < lines; ++i) {
    address += 2 + 2 * Pick(random, 3);
    std::string label;
    switch (Pick(random, 6)) {
      case 0: label = "_" + Name(random); break;
      case 1: label = "L" + std::to_string(Pick(random, 9)); break;
      case 2: label = "\t"; break;
      default: label = ""; break;
    }
    // An unlabelled line starts with a blank, keeping its mnemonic out of the label column.
    std::string line = label.empty() ? " " : label;
    line += std::string(1 + Pick(random, 8), ' ');
    if (Pick(random, 10) != 0) line += mnemonics[Pick(random, 13)];
    line += "  ";
    if (Pick(random, 6) != 0) line += Pick(random, 8) == 0 ? "_" + Name(random) : operands[Pick(random, 13)];
    // Junk replaces the whole line built so far, but padding and address still follow.
    if (Pick(random, 12) == 0) line = Junk(random);
    // Padding to 44 puts the line past the 40 characters a reader requires; the smaller pads, 0 to
    // 39, let short lines fall under it.
    int pad = Pick(random, 8) == 0 ? Pick(random, 40) : 44;
    while (static_cast<int>(line.size()) < pad) line.push_back(' ');
    if (Pick(random, 10) != 0) line += "$" + Hex(address) + (Pick(random, 5) == 0 ? "  " : "");
    text += line + (Pick(random, 30) == 0 ? "\r\n" : "\n");
  }
  return text;
}
