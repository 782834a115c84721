// The analysed tables as one HTML page to look at: the figures of the JSON
// output in a sortable, searchable table, and each function's callers, callees,
// deepest chain and call neighbourhood.
#pragma once

#include <cstdio>

#include "analysis/call_graph.h"
#include "analysis/outputs/input_facts.h"
#include "analysis/symbol_names.h"

// Writes the page of P's tables and their chains (ComputeCallChains) to `out`.
// Its data holds, by function number, the columns name, address, size, calls,
// called, branches, stack, frame, chain_stack and the marks (0 or 1) recursive,
// unbounded, indirect, reaches_indirect, dynamic and reaches_dynamic; the merged
// calls by caller
// (edges.start, edges.target, edges.count, as CallEdges); each function's
// component and each component's next one (chains.component, chains.next), from
// which the page follows the deepest chain, with the cycle id of each recursive
// component (chains.cycle, by component) and the components of one function that
// go on by a tail call (chains.tail); and the statistics. With `names`,
// the names are the whole ones, and the functions that have aliases or a
// demangled name have them in "aliases" and "demangled" (objects by function
// number); without, the tables' names. With `input`, its facts as the JSON
// document's "input". Returns false when the file reports a write error.
bool WriteHtmlReport(FILE* out, const char* listing, const CallChains& chains, const SymbolNames* names = nullptr,
                     const InputFacts* input = nullptr);
