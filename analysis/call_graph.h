// The call graph of the analysed tables: the stack through call chains and the
// marks that tell where that figure cannot be trusted.
//
// Edges are the merged call entries (isBranch 0, nbCalls > 0), from caller to
// target; an edge whose every line is a tail call (frame_scan.h) is a tail edge.
// The graph is split into strongly connected components (one iterative Tarjan
// pass, linear in functions + call entries, no recursion). A component's weight
// is the sum of its members' frames (unsigned 32-bit values summed in 64 bits).
// The chain of a component of one function f is the larger of frame(f) plus the
// largest chain f calls with a link and the largest chain f reaches by a tail
// call; a cycle's chain is its weight plus the largest chain its edges reach, tail
// edges included (each member counted once). A function's chain stack is the chain
// of its component.
//
// A component's deepest chain goes on to the reached component of the largest
// chain; among several of equal chain, to the one reached first (its members in
// table order, each member's edges in call table order): with two callees of
// equal chain, the path goes through the one called first.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/line_facts.h"

struct CallEntry;

// An edge of the graph: a merged call entry (no branch, nonzero count).
bool IsCallEdge(const CallEntry& c);

// The edges by caller, in call table order: the callees of function f are
// target[start[f]] to target[start[f + 1] - 1].
struct CallEdges {
  std::vector<int32_t> start;
  std::vector<int32_t> target;
  std::vector<int32_t> count;  // the merged count (nbCalls) of each edge
  std::vector<uint8_t> tail;   // 1: every line of the edge is a tail call
};
// `tailCalls` (sorted by function and address, as TakeLineFacts gives them) marks
// the tail edges; without them none is.
CallEdges CollectCallEdges(const std::vector<TailCallLine>& tailCalls = {});

// Flag bits of a function.
constexpr uint8_t kRecursive = 1;        // in a cycle of two or more, or calls itself by name
constexpr uint8_t kUnbounded = 2;        // a recursive function is reachable from it (itself included)
constexpr uint8_t kIndirect = 4;         // calls through a register
constexpr uint8_t kReachesIndirect = 8;  // an indirect function is reachable from it (itself included)
constexpr uint8_t kDynamic = 16;         // its frame is a lower bound (alloca, variable-length arrays)
constexpr uint8_t kReachesDynamic = 32;  // a dynamic function is reachable from it (itself included)

struct CallChains {
  CallEdges edges;                   // the graph itself (ComputeCallChains)
  std::vector<uint64_t> chainStack;  // by function number
  std::vector<uint32_t> frame;       // by function number: the frame it allocates
  std::vector<uint8_t> flags;        // by function number; all 0 without line facts
  std::vector<int32_t> component;    // component of each function
  // By component: the component its deepest chain goes on to (-1: none), and its
  // members in table order (members[memberStart[c]] to members[memberStart[c + 1] - 1]).
  std::vector<int32_t> next;
  std::vector<int32_t> memberStart;
  std::vector<int32_t> members;
};

// Computes the chains of P's tables as the analysis leaves them. `facts` (the line
// facts collection of the reading, or empty) gives the frames, the tail calls and
// the self-call, indirect and dynamic marks; without them every frame is 0, only
// the cycles mark functions recursive (and unbounded) and nothing is marked
// indirect or dynamic.
CallChains ComputeCallChains(const ReadingFacts& facts);

// The same on edges already collected (CollectCallEdges); the result's `edges`
// stay empty. Reads the edges and the facts only, so that other threads may read
// P meanwhile.
CallChains ChainsOfEdges(const CallEdges& edges, const ReadingFacts& facts);

// The components of function f's deepest chain, f's own first.
std::vector<int32_t> ChainPath(const CallChains& chains, int32_t f);

// The chain stack as a stackR figure: capped at 2^31 - 1.
int32_t ChainStackR(uint64_t chainStack);

// Sets every function's stackR to its capped chain stack and P.maxStackR to the
// largest of them, before the report writes its texts.
void SetStackRToChains(const CallChains& chains);

