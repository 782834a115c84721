// The call graph as a Graphviz digraph.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "analysis/call_graph.h"

// The numbers of the functions named `name`, in table order.
std::vector<int32_t> FunctionsNamed(const char* name);

// Which functions the graph shows: with no roots, all of them; otherwise those
// within `depth` call steps (callee direction) of a root, any number of steps
// when depth is negative, following `edges` (the chains' own, CollectCallEdges).
std::vector<uint8_t> FunctionsWithin(const CallEdges& edges, const std::vector<int32_t>& roots, int64_t depth);

// Writes `digraph calls { ... }`: a node f<num> per shown function, labelled with
// its name, stack and chain stack (recursive functions red, functions with an
// indirect call as dashed boxes), and an edge f<a> -> f<b> labelled with its count
// for every merged call between two shown functions. Names keep valid UTF-8; a
// byte outside it is written as a character entity (&#NNN;), so that
// dot reads every name. Returns false when the file reports a write error.
bool WriteDotGraph(FILE* out, const CallChains& chains, const std::vector<uint8_t>& shown);
