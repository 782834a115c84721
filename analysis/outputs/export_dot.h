// The call graph as a Graphviz digraph.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "analysis/call_graph.h"
#include "analysis/symbol_names.h"

// Which functions the graph shows: with no roots, all of them; otherwise those
// within `depth` call steps of a root (any number of steps when depth is
// negative), following `edges` (the chains' own, CollectCallEdges) toward the
// callees, or with `callers` back toward the callers. Several roots give the
// union of what each reaches.
std::vector<uint8_t> FunctionsWithin(const CallEdges& edges, const std::vector<int32_t>& roots, int64_t depth,
                                     bool callers = false);

// What the graph shows beside the chains.
struct DotFacts {
  const SymbolNames* names = nullptr;               // whole (and demangled) names; null: the table's
  const std::vector<int32_t>* selfCalls = nullptr;  // self-calling lines by function; null: none
  std::vector<int32_t> roots;                       // drawn with a double outline
};

// Writes `digraph calls { ... }`, one font for the graph, its nodes and its edge
// labels: a node f<num> per shown function, labelled with its name (its
// demangled name when there is one, the whole name then as the tooltip), stack
// and chain stack (recursive functions red, functions with an indirect call as
// dashed boxes, roots with a double outline), and an edge f<a> -> f<b> labelled
// with its count for every merged call between two shown functions, and a loop
// f<a> -> f<a> labelled with the number of lines by which a function calls itself.
// Names keep valid UTF-8; a byte outside it is written as a character entity
// (&#NNN;), so that dot reads every name. Returns false when the file reports a
// write error.
bool WriteDotGraph(FILE* out, const CallChains& chains, const std::vector<uint8_t>& shown, const DotFacts& facts = {});
