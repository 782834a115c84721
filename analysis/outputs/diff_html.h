// The comparison of two builds as one HTML page: the changed functions first,
// with each figure's old, new and delta and the marks that changed, then the
// added and removed functions with their figures.
#pragma once

#include <cstdio>

#include "analysis/outputs/build_diff.h"

// Writes the page of `diff` to `out`. Its data holds the two inputs' facts (as
// the JSON diff's "old" and "new"), the totals and one row per added, removed or
// changed function: its kind ('+', '-', '~'), whole name, demangled name (null
// unless facts.demangle and it has one), occurrence, and its old and new figures
// (null for the side it is missing from) in the order the data's "columns" name
// them. Returns false when the file reports a write error.
bool WriteDiffHtml(FILE* out, const BuildDiff& diff, const DiffFacts& facts);
