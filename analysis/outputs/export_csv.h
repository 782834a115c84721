// The analysed functions as CSV (RFC 4180), for spreadsheets and scripts.
#pragma once

#include <cstdio>

#include "analysis/call_graph.h"
#include "analysis/symbol_names.h"

// Writes the header row num,name,address,size,calls,called,branches,stack,frame,
// dynamic,chain_stack,recursive,unbounded,indirect,reaches_indirect,reaches_dynamic
// and one row per function, each ended by CR LF. A name holding a comma, a double
// quote, CR or LF is enclosed in double quotes with its quotes doubled; address,
// stack and frame are unsigned, the marks 0 or 1. Names are the whole names of
// `names` (the table's own where it is null); when they were demangled, a column
// "demangled" follows "name" (empty where a name is no C++ name). Returns false when
// the file reports a write error.
bool WriteCsvFunctions(FILE* out, const CallChains& chains, const SymbolNames* names = nullptr);

// One text field, quoted only where RFC 4180 needs it, and with a leading "'" when
// it begins like a spreadsheet formula ('=', '+', '-', '@', tab or CR).
void WriteCsvField(FILE* out, const char* text);
