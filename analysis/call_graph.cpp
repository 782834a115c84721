// Strongly connected components of the call graph, the chain stack of every
// function and the recursion and indirect-call marks.
#include "analysis/call_graph.h"

#include <algorithm>
#include <limits>

#include "analysis/funcs.h"
#include "analysis/line_facts.h"

bool IsCallEdge(const CallEntry& c) {
  return c.isBranch == 0 && c.nbCalls > 0 && c.caller != nullptr && c.target != nullptr;
}

CallEdges CollectCallEdges() {
  const size_t n = P.numFuncs > 0 ? P.numFuncs : 0;
  CallEdges edges;
  edges.start.assign(n + 1, 0);
  for (int32_t i = 0; i < P.numCalls; ++i) {
    if (IsCallEdge(P.calls[i])) ++edges.start[P.calls[i].caller->num + 1];
  }
  for (size_t f = 0; f < n; ++f) edges.start[f + 1] += edges.start[f];
  edges.target.resize(edges.start[n]);
  std::vector<int32_t> fill(edges.start.begin(), edges.start.end() - 1);
  for (int32_t i = 0; i < P.numCalls; ++i) {
    const CallEntry& c = P.calls[i];
    if (IsCallEdge(c)) edges.target[fill[c.caller->num]++] = c.target->num;
  }
  return edges;
}

CallChains ComputeCallChains(const std::vector<uint8_t>& facts) {
  const int32_t n = P.numFuncs;
  const size_t count = n > 0 ? n : 0;
  const CallEdges edges = CollectCallEdges();
  auto factsOf = [&](size_t f) -> uint8_t { return f < facts.size() ? facts[f] : 0; };

  CallChains out;
  out.component.assign(count, -1);
  out.flags.assign(count, 0);
  out.chainStack.assign(count, 0);
  out.members.reserve(count);

  // By component: its chain and its flags (recursive, unbounded, reaches indirect).
  std::vector<uint64_t> chain;
  std::vector<uint8_t> componentFlags;

  // Iterative Tarjan: an explicit stack of frames (function, next edge to follow).
  std::vector<int32_t> index(count, -1);
  std::vector<int32_t> low(count, 0);
  std::vector<uint8_t> onStack(count, 0);
  std::vector<int32_t> open;  // functions of components not yet complete
  struct Frame {
    int32_t function;
    int32_t edge;
  };
  std::vector<Frame> frames;
  int32_t visited = 0;

  auto enter = [&](int32_t f) {
    index[f] = low[f] = visited++;
    open.push_back(f);
    onStack[f] = 1;
    frames.push_back(Frame{f, edges.start[f]});
  };

  // A component is complete when its root is left: every component its edges
  // reach is complete before it, so its chain can be summed at once.
  auto completeComponent = [&](int32_t root) {
    const int32_t c = static_cast<int32_t>(chain.size());
    const size_t first = out.members.size();
    out.memberStart.push_back(static_cast<int32_t>(first));
    int32_t f;
    do {
      f = open.back();
      open.pop_back();
      onStack[f] = 0;
      out.component[f] = c;
      out.members.push_back(f);
    } while (f != root);
    std::sort(out.members.begin() + static_cast<std::ptrdiff_t>(first), out.members.end());

    uint64_t weight = 0;
    uint8_t flags = out.members.size() - first >= 2 ? kRecursive : 0;
    uint64_t deepest = 0;
    int32_t next = -1;
    uint8_t reached = 0;
    for (size_t m = first; m < out.members.size(); ++m) {
      const int32_t member = out.members[m];
      weight += static_cast<uint32_t>(P.funcs[member].stack);
      if (factsOf(member) & kFactSelfCall) flags |= kRecursive;
      if (factsOf(member) & kFactIndirect) flags |= kReachesIndirect;
      for (int32_t e = edges.start[member]; e < edges.start[member + 1]; ++e) {
        const int32_t t = out.component[edges.target[e]];
        if (t == c) continue;
        reached |= componentFlags[t];
        if (next < 0 || chain[t] > deepest) {
          deepest = chain[t];
          next = t;
        }
      }
    }
    if (flags & kRecursive) flags |= kUnbounded;
    flags |= reached & (kUnbounded | kReachesIndirect);
    chain.push_back(weight + deepest);
    componentFlags.push_back(flags);
    out.next.push_back(next);
  };

  for (int32_t root = 0; root < n; ++root) {
    if (index[root] >= 0) continue;
    enter(root);
    while (!frames.empty()) {
      const int32_t f = frames.back().function;
      if (frames.back().edge < edges.start[f + 1]) {
        const int32_t w = edges.target[frames.back().edge++];
        if (index[w] < 0) {
          enter(w);
        } else if (onStack[w]) {
          low[f] = std::min(low[f], index[w]);
        }
        continue;
      }
      frames.pop_back();
      if (low[f] == index[f]) completeComponent(f);
      if (!frames.empty()) {
        const size_t parent = frames.back().function;
        low[parent] = std::min(low[parent], low[f]);
      }
    }
  }
  out.memberStart.push_back(static_cast<int32_t>(out.members.size()));

  for (size_t f = 0; f < count; ++f) {
    const size_t c = out.component[f];
    out.chainStack[f] = chain[c];
    out.flags[f] = componentFlags[c];
    if (factsOf(f) & kFactIndirect) out.flags[f] |= kIndirect;
  }
  return out;
}

std::vector<int32_t> ChainPath(const CallChains& chains, int32_t f) {
  std::vector<int32_t> path;
  for (int32_t c = chains.component[f]; c >= 0; c = chains.next[c]) {
    path.push_back(c);
  }
  return path;
}

int32_t ChainStackR(uint64_t chainStack) {
  constexpr uint64_t kCap = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(std::min(chainStack, kCap));
}

void SetStackRToChains(const CallChains& chains) {
  P.maxStackR = 0;
  for (int32_t f = 0; f < P.numFuncs; ++f) {
    FuncEntry& entry = P.funcs[f];
    entry.stackR = ChainStackR(chains.chainStack[f]);
    if (entry.stackR > P.maxStackR) P.maxStackR = entry.stackR;
  }
}

int32_t ChainStackIntoStackR() {
  SetStackRToChains(ComputeCallChains({}));
  return 1;
}
