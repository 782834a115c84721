// The analysis run: opens a listing, has a listing reader fill P's tables, works
// out sizes, statistics, call targets and counts, and prints the report.
#pragma once

#include <cstdint>
#include <cstdio>

#include "analysis/call_graph.h"
#include "analysis/line_facts.h"
#include "analysis/readers.h"

// A listing reader under the reader contract (readers.h): ReadFuncsObjdump,
// ReadFuncsAdis, or a test's own. Its "Found:" and "Readed:" lines go to the
// console it is given.
using ListingReader = int32_t (*)(FILE* file, FILE* console);

// What one analysis run does besides filling P's tables. The defaults are the
// program's own run: the objdump reader, the report on standard output.
struct AnalysisSteps {
  ListingReader reader = ReadFuncsObjdump;
  bool collectFacts = false;   // gather the line facts (frames, marks, self calls) while reading
  bool keepLongNames = false;  // keep the whole names the tables cut (StartLongNames)
  bool computeChains = false;  // compute the call chains from the facts (needs collectFacts)
  bool chainInStackR = false;  // the chain stacks become the stackR figures (needs computeChains)
  bool printReport = true;     // false: the caller writes an output of its own instead
  FILE* console = stdout;      // the banner, progress lines, failure lines and the report
  // Called once the reader is done with the file (read whole or not), before the
  // analysis goes on: the caller that holds the listing's lock gives it up there.
  void (*listingRead)() = nullptr;
};

// What an analysis run found besides P's tables.
struct AnalysisResult {
  int32_t read = 0;     // 1 when the tables are complete, 0 when the run failed (tables released)
  ReadingFacts facts;   // with collectFacts: the line facts of the tables
  CallChains chains;    // with computeChains: their chains
};

// Prints the banner "<Tamberlisk: path >", opens the file (a volume name such as
// "RAM:" is resolved first) and analyses it (AnalyseFile). A file that cannot be
// opened prints "Cant open file !!" and gives read 0; anything but a regular file
// (after symlinks: a directory, FIFO, device, pipe) prints "Not a regular file !!"
// and gives read 0 without being read or waited for.
AnalysisResult AnalyseListing(const char* path, const AnalysisSteps& steps);

// AnalyseListing(path) with the default steps; returns its read.
int32_t ReadASM(const char* path);

// ReadFuncsWith(file, ReadFuncsObjdump). Kept under the name the system gives it;
// the programs read through ReadASM and AnalyseListing, and only tests call it, on
// a file they opened themselves.
int32_t ReadFuncs(FILE* file);

// AnalyseFile(file) with the default steps but `reader`; returns its read.
int32_t ReadFuncsWith(FILE* file, ListingReader reader);

// Reads the open listing with steps.reader, then completes the tables:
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
// Then gathers what the steps ask for and prints the report unless they leave it
// out. Gives read 1, or 0 (tables released) when reading failed,
// when memory ran out (a line on standard error says for what), or when the
// listing was not read whole: its size or modification time changed during the
// reading, or the second pass did not find what the first counted; that prints
// "Listing changed while it was read !!" and no report.
AnalysisResult AnalyseFile(FILE* file, const AnalysisSteps& steps);

// 1 when both names are equal (same length, same characters), else 0.
int32_t SameName(const char* a, const char* b);
