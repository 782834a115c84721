// The two listing readers and their text tests.
//
// Reader contract: a reader takes an open listing file positioned at its start,
// counts function lines and symbol (call) lines in a first pass, calls AllocFuncs,
// adds the entries with AddFunc / AddCall in listing order in a second pass, closes
// the table with EndFuncs and returns 1; it returns 0 at once when AllocFuncs fails.
// Both readers read the file once, whole, into memory (line_reader.h) and run both
// passes over that text, so both passes judge the same bytes alike and "Found" and
// "Readed" always agree; counts the 32-bit tables cannot hold are refused before
// anything is allocated (SetListingCounts). The objdump reader runs its passes over
// ranges of the listing on several threads (work_pool.h); the result is that of
// one pass in listing order, byte for byte.
//
// Lines are the pieces fgets(buffer, 512, file) gives: a line longer than 511
// characters is read as several lines, and a NUL byte ends a line's text. Tokens
// are split at C white space. Lines that name a symbol or address the stack before
// the first function line belong to no function and are dropped in both passes.
// Names (function names, call target names) are taken from the whole token and
// then cut to 255 characters; every other token keeps the first characters that
// fit its buffer (39 for offsets, mnemonics and operands). A PowerPC name is read
// whole, whatever it holds (blanks of a quoted symbol, the blanks, '>' and '+' of a
// C++ name of objdump -dC): on a function line from the second token's '<' to the
// line's final ">:", on a symbol line from the eighth token's '<' to the line's
// final '>', less a final "+0x..." offset. A line that does not end so (a piece of
// a longer line) gives the name of its token, up to its first '>' or '+'.
//
// The text tests below keep the names the system gives them. Those marked
// TEST-ONLY are called by tests alone: the readers apply the same rules to the
// tokens as they split each line, and these wrappers judge one line of
// text the same way, so that a test can ask about a single line.
#pragma once

#include <cstdint>
#include <cstdio>

// Index of the first `ch` in text, or -1 when there is none or the text is
// missing or empty.
int32_t ContainChar(const char* text, char ch);

// --- PowerPC listings as GNU objdump -d prints them -------------------------------

// Reads a PowerPC objdump listing into P's tables.
// "Found:" and "Readed:" go to `console`.
int32_t ReadFuncsObjdump(FILE* file, FILE* console = stdout);

// TEST-ONLY. 1 when the line's second token begins with '<' (a function line such as
// "00100200 <main>:"), else 0. objdump's own header line "PATH:     file format
// NAME" is never a function line, whatever the path holds (a folder "My <x>").
int32_t IsFuncPPC(const char* line);

// TEST-ONLY. 1 when the character just before the line end (the second-to-last character)
// is '>', else 0.
int32_t IsCallPPC(const char* line);

// TEST-ONLY. The displacement in front of the first "(r1)" of text, read as the listing writes
// it (decimal unless marked with '$' or "0x", sign dropped), or 0 without "(r1)".
// So -64(r1) gives 64.
int32_t GetStackPPC(const char* text);

// --- 68k listings: assembly source with labels, the address after '$' at the end ---

// Reads a 68k listing into P's tables. Only lines of 41 characters or more (the
// line end counted) are examined; both passes cut the operand token at its first
// comma, so they judge every line alike. The offset text is empty until a line
// with a '$' has been examined.
int32_t ReadFuncsAdis(FILE* file, FILE* console = stdout);

// 1 when the line's first character is '_', else 0.
int32_t IsFunc68k(const char* line);

// 1 when the text begins with '_' or 'L', else 0.
int16_t IsLabel68k(const char* text);

// 1 when text begins with prefix (an empty prefix always matches), else 0.
int32_t StartWithName(const char* text, const char* prefix);

// 1 when the mnemonic does not begin with CLR, TST, LEA, PEA or DC. and the operand
// holds no ',' and begins with '_' or 'L', else 0.
int32_t IsCall68k(const char* mnemonic, const char* operand);

// TEST-ONLY. Cuts off the line's last character and, when the line holds a '$', copies the
// text from its last '$' to the new end into offsetText (a 40-byte buffer; at most
// 39 characters are kept). Without a '$' offsetText keeps what it held.
void GetOffset68k(char* line, char* offsetText);

// TEST-ONLY. The displacement in front of the first "(A5)" of text, read as GetStackPPC reads
// it (-$8(A5) gives 8, $20(A5) 32, -16(A5) 16), or 0 without "(A5)".
int32_t GetStack68k(const char* text);
