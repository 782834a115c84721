// The comparison of two builds: the figures of each function of two analysed
// listings, paired by name.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/call_graph.h"

struct FunctionFigures {
  std::string name;
  int32_t size = 0;
  uint32_t stack = 0;
  uint64_t chainStack = 0;
  int32_t calls = 0;
  int32_t called = 0;
  int32_t occurrence = 1;  // 2 for the second function of its build with this name, ...
  uint8_t flags = 0;       // the marks (kRecursive, ...) of CallChains::flags
};

// The figures of every function of P's tables, in table order.
std::vector<FunctionFigures> TakeFunctionFigures(const CallChains& chains);

struct DiffRow {
  char kind;                     // '+' added, '-' removed, '~' changed
  const FunctionFigures* before; // null for an added function
  const FunctionFigures* after;  // null for a removed function
};

struct DiffTotal {
  int64_t before = 0;
  int64_t after = 0;
};

struct BuildDiff {
  // Added, removed and changed functions (those with a figure that differs),
  // the largest absolute size change first; ties keep NEW's order, removed
  // functions after the others in OLD's order.
  std::vector<DiffRow> rows;
  std::vector<const FunctionFigures*> added;    // in NEW's order
  std::vector<const FunctionFigures*> removed;  // in OLD's order
  size_t changed = 0;
  DiffTotal functions, totalSize, maxStack, maxChainStack;
};

// Pairs the functions of two builds by name; a name borne by several functions
// pairs them by their order of appearance (the first with the first, ...).
// The rows point into `before` and `after`, which must outlive the result.
BuildDiff DiffBuilds(const std::vector<FunctionFigures>& before, const std::vector<FunctionFigures>& after);

// The diff as a text table (size, stack, chain stack, calls, called: old, new,
// delta), then the totals; the second function of a name is shown as "name #2",
// and so on. Returns false on a write error.
bool WriteDiffText(FILE* out, const char* oldPath, const char* newPath, const BuildDiff& diff);

// {"added": [names], "removed": [names], "changed": [{"name": ..., "size": [old,
// new], "stack": ..., "chain_stack": ..., "calls": ..., "called": ...}],
// "totals": {"functions": [old, new], "total_size": ..., "max_stack": ...,
// "max_chain_stack": ..., "added": n, "removed": n, "changed": n}} and a newline.
// Returns false on a write error.
bool WriteDiffJson(FILE* out, const BuildDiff& diff);
