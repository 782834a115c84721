// A straightforward implementation of the whole analysis, for the differential
// test only: fgets line reading, whole-table name search for every call entry,
// the walk back over a caller's entries for merging, printf-style report text.
// It keeps its own tables and returns the console text the program prints.
#pragma once

#include <cstdio>
#include <string>

// The console text of ReadFuncs on an open listing (from "ANALYZING ASSEMBLY
// CODE" to the last statistics line), read with the objdump reader or, when
// `use68k` is set, the 68k reader.
std::string LiteralAnalysis(FILE* file, bool use68k);
