// Text rules shared by the two listing readers: white-space tokens and the reading
// of stack displacements from operands.
#pragma once

#include <cstddef>
#include <cstdint>

#include "analysis/line_reader.h"

// White space as C's %s conversion sees it: blank, tab, newline, vertical tab,
// form feed, carriage return.
inline bool IsListingSpace(unsigned char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// A hexadecimal digit of either case.
inline bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

struct TokenSpan {
  const char* start;
  size_t length;
};

// Splits a line at white space into at most `most` tokens; returns how many it
// found. It reads the line in 64-byte blocks, which the padded line allows.
int SplitListingTokens(PaddedLine line, TokenSpan* spans, int most);

// A 68k line's tokens: column 1 decides them, a blank giving mnemonic and operand,
// anything else label, mnemonic and operand. `words` counts the mnemonic and the
// operand found (0 to 2); a token not found is {"", 0}. The reader splits each line
// once and hands these tokens to the line facts and the frame scan.
struct Line68k {
  PaddedLine line;
  int words = 0;
  TokenSpan label{"", 0};
  TokenSpan mnemonic{"", 0};
  TokenSpan operand{"", 0};
};
Line68k SplitLine68k(PaddedLine line);

// The index of a final "+0x..." offset (a '+', "0x" and one or more hexadecimal
// digits running to the end) within text[from, length), or `length` when the text
// does not end in one. "setup+0x8c" gives 5; "operator++()" gives its length.
size_t OffsetSuffixAt(const char* text, size_t from, size_t length);

// Whether a symbol token "<name>" (or "<name+0x...>") names the start of a function:
// '<' first, '>' last, and no final offset before the '>'. The name between them
// may hold any character, '+' and '>' included ("<operator++()>").
bool IsSymbolOfStart(const TokenSpan& symbol);

// Whether a 68k mnemonic token is `base` (given in lower case): without regard to
// case it reads `base` alone or followed by a size suffix ('.' and anything), so
// "LINK", "link.w" and "Link.L" are all "link".
bool MnemonicIs68k(const TokenSpan& mnemonic, const char* base);

// The number a stack displacement text stands for, as the listing writes it:
// a leading '-' is dropped; a '$' or "0x" then marks hexadecimal digits, otherwise
// the digits are decimal; every other character is passed over; 32-bit wrapping.
// So -64 gives 64, -$8 gives 8, $20 gives 32 and 0x10 gives 16.
int32_t GetDisplacement(const char* text, size_t length);

// GetDisplacement of the text in front of the first `reg` (such as "(r1)") within
// text[0, length); 0 for an empty text or one without `reg`.
int32_t GetStackThrough(const char* text, size_t length, const char* reg);

// The stack rule of both dialects. An operand is examined when it holds a comma
// after its first character: its halves before and after that first comma, each
// kept to 39 characters, give their displacements through `reg`, and `largest`
// receives the larger. Returns the comma's index, or -1 when the operand is not
// examined.
int32_t OperandStack(const char* operand, size_t length, const char* reg, uint32_t& largest);
