// The cycles of the call graph as the outputs for scripts name them: every
// recursive component (two or more functions calling each other, or one function
// calling itself) gets an id, 0 upward in the table order of its first member, so
// that a path names a cycle once by its id instead of listing its members again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/call_graph.h"

struct ChainCycles {
  std::vector<int32_t> idOfComponent;  // by component: its cycle id, or -1
  std::vector<int32_t> componentOfId;  // by cycle id: its component
};

ChainCycles NumberCycles(const CallChains& chains);

// The cycle id of function f, or -1 when it is not recursive.
int32_t CycleOf(const CallChains& chains, const ChainCycles& cycles, int32_t f);

// One step of a worst path: a function, or a cycle of two or more functions (all
// its members, once; a function that calls only itself is a step of its own).
struct PathStep {
  int32_t function;   // -1 for a cycle
  int32_t cycle;      // -1 for a function
  bool tail = false;  // a function that goes on by a tail call: its frame is not counted
};

// Whether component c, of one function, goes on along its deepest chain by a tail
// call: its chain is the next step's alone, its frame released.
bool GoesOnByTailCall(const CallChains& chains, int32_t c);

// The steps of function f's deepest chain, f's own first: the path whose frames
// (a cycle's members counted once each, a tail-calling function's not at all) sum
// to f's chain stack.
std::vector<PathStep> WorstPath(const CallChains& chains, const ChainCycles& cycles, int32_t f);
