// The analysis run: opens a listing, has a listing reader fill P's tables, works
// out sizes, statistics, call targets and counts, and prints the report.
#pragma once

#include <cstdint>
#include <cstdio>

// A listing reader under the reader contract (readers.h): ReadFuncsObjdump,
// ReadFuncsAdis, or a test's own.
using ListingReader = int32_t (*)(FILE* file);

// When set, ReadFuncs calls it once the tables are complete, just before the
// report: a caller that adds figures of its own (such as the chain stack in
// stackR) sets it. It returns 1 to have the report printed, 0 to leave the report
// out (the caller writes an output of its own instead). Null by default.
extern int32_t (*beforeReport)();

// When set, ReadFuncsWith calls it once the reader is done with the file (read
// whole or not), before the analysis goes on: the caller that holds the
// listing's lock gives it up there. Null by default.
extern void (*listingRead)();

// Prints the banner "<Tamberlisk: path >", opens the file (a volume name such as
// "RAM:" is resolved first) and runs ReadFuncs on it. A file that cannot be opened
// prints "Cant open file !!" and gives 0; anything but a regular file (after
// symlinks: a directory, FIFO, device, pipe) prints "Not a regular file !!" and
// gives 0 without being read or waited for. Returns ReadFuncs' result.
int32_t ReadASM(const char* path);

// ReadASM with another reader than the objdump one (the report command's --68k).
int32_t ReadASMWith(const char* path, ListingReader reader);

// ReadFuncsWith(file, ReadFuncsObjdump). Kept under the name the system gives it;
// the programs read through ReadASM and ReadASMWith, and only tests call it, on a
// file they opened themselves.
int32_t ReadFuncs(FILE* file);

// Reads the open listing with `reader`, then completes the tables:
// - size of each function = next entry's offset - its offset (the end marker
//   closes the last one), with total, minimum, maximum, average (0 without
//   functions) and the largest stack figures;
// - each call entry resolves to the first function in table order, other than
//   its caller, whose name equals its target name (then callCount / calledCount
//   grow), or else is a branch of its caller (target = caller, branchCount grows);
//   of a name several functions bear, to the one whose range holds the target
//   address the line gives, if any (ResolveCalls);
// - repeated calls merge: the first entry of a caller with a given target holds
//   in nbCalls the number of that caller's entries with that target, later ones
//   hold 0, every branch holds 1.
// Resolution and merging take linear time through name and target indexes.
// Then calls beforeReport (when set) and prints the report. Returns 1, or 0 (tables released) when reading failed,
// when memory ran out (a line on standard error says for what), or when the
// listing was not read whole: its size or modification time changed during the
// reading, or the second pass did not find what the first counted; that prints
// "Listing changed while it was read !!" and no report.
int32_t ReadFuncsWith(FILE* file, ListingReader reader);

// 1 when both names are equal (same length, same characters), else 0.
int32_t SameName(const char* a, const char* b);
