// The analysed tables as one JSON document, for scripts.
#pragma once

#include <cstdio>
#include <vector>

#include "analysis/call_graph.h"

// Writes {"listing": PATH, "functions": [...], "calls": [...], "stats": {...}}
// and a newline to `out`:
// - each function: num, name, address (the offset as an unsigned number), size,
//   calls, called, branches, stack (unsigned), frame, dynamic, chain_stack, and
//   the booleans recursive, unbounded, indirect, reaches_indirect, reaches_dynamic;
// - each call: caller, target (function numbers) and count (nbCalls), for the
//   merged calls (no branches, nonzero count), in call table order;
// - stats: functions, average_size, max_size, min_size, max_stack (the largest
//   stack, unsigned), max_chain_stack.
// Returns false when the file reports a write error.
bool WriteJsonReport(FILE* out, const char* listing, const CallChains& chains);

// The same for tables whose chains are not computed yet: computes them (as
// ComputeCallChains does, into `chains`) while it formats the calls, which need
// only the edges, and then writes the document.
bool WriteJsonReportComputingChains(FILE* out, const char* listing, const ReadingFacts& facts, CallChains& chains);
