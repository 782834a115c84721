// The stack limits a CI run can set: functions whose frame or chain stack
// exceeds a given figure.
#pragma once

#include <cstdint>
#include <cstdio>

#include "analysis/call_graph.h"

struct StackLimits {
  bool checkStack = false;
  uint64_t maxStack = 0;   // a function's frame must not exceed it
  bool checkChain = false;
  uint64_t maxChain = 0;   // a function's chain stack must not exceed it
};

// Lists on `out` the functions of P beyond each limit that is checked, largest
// figure first (ties in table order): "stack above N in K functions:" then one
// line per function with its name and frame ("at least N" for a dynamic one); for
// the chain stack its figure, its marks (unbounded, reaches an indirect call,
// reaches a dynamic frame) and the path that makes it, as function names from the
// function down, a cycle written as {a, b}. Returns true when a limit was exceeded.
bool ReportStackLimits(FILE* out, const CallChains& chains, const StackLimits& limits);

// The path of function f's deepest chain as text: "f -> g -> {a, b} -> leaf".
void WriteChainPath(FILE* out, const CallChains& chains, int32_t f);
