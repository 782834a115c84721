// Strongly connected components of the call graph, the chain stack of every
// function and the recursion and indirect-call marks.
#include "analysis/call_graph.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <utility>

#include "analysis/funcs.h"
#include "analysis/line_facts.h"
#include "support/work_pool.h"

bool IsCallEdge(const CallEntry& c) {
  return c.isBranch == 0 && c.nbCalls > 0 && c.caller != nullptr && c.target != nullptr;
}

namespace {

// Marks the edges whose every line is a tail call: only the callers that have tail
// calls are looked at, their lines by address among the tail calls.
void MarkTailEdges(CallEdges& edges, const std::vector<TailCallLine>& tailCalls) {
  edges.tail.assign(edges.target.size(), 0);
  if (tailCalls.empty()) return;
  const size_t n = edges.start.size() - 1;
  std::vector<uint8_t> hasTail(n, 0);
  for (const TailCallLine& t : tailCalls) hasTail[t.num] = 1;
  // By (caller, target): 1 a tail call was seen, 2 a line that is none.
  std::unordered_map<uint64_t, uint8_t> kinds;
  auto key = [](int64_t caller, int64_t target) { return static_cast<uint64_t>(caller) << 32 | static_cast<uint32_t>(target); };
  const size_t calls = P.numCalls > 0 ? P.numCalls : 0;
  for (size_t i = 0; i < calls; ++i) {
    const CallEntry& c = P.calls[i];
    if (c.isBranch != 0 || c.caller == nullptr || c.target == nullptr) continue;
    const int32_t caller = static_cast<int32_t>(c.caller - P.funcs);
    if (!hasTail[caller]) continue;
    const bool tail = std::binary_search(tailCalls.begin(), tailCalls.end(), TailCallLine{caller, c.offset},
                                         [](const TailCallLine& a, const TailCallLine& b) {
                                           return a.num != b.num ? a.num < b.num : a.offset < b.offset;
                                         });
    kinds[key(caller, c.target - P.funcs)] |= tail ? 1 : 2;
  }
  for (size_t f = 0; f < n; ++f) {
    if (!hasTail[f]) continue;
    for (int32_t e = edges.start[f]; e < edges.start[f + 1]; ++e) {
      const auto found = kinds.find(key(static_cast<int64_t>(f), edges.target[e]));
      edges.tail[e] = found != kinds.end() && found->second == 1 ? 1 : 0;
    }
  }
}

}  // namespace

CallEdges CollectCallEdges(const std::vector<TailCallLine>& tailCalls) {
  const size_t n = P.numFuncs > 0 ? P.numFuncs : 0;
  // One pass over the call table (large records) into compact edges, in slices on
  // the analysis's threads, each slice's edges in call table order; function
  // numbers from the entries' places, so that no function entry is read.
  struct Edge {
    int32_t caller, target, count;
  };
  const size_t calls = P.numCalls > 0 ? P.numCalls : 0;
  const int threads = AnalysisThreads();
  std::vector<std::vector<Edge>> found(SliceCount(calls, grain::kCallEdges, threads));
  ParallelFor(calls, grain::kCallEdges, [&](const WorkSlice& slice) {
    for (size_t i = slice.begin; i < slice.end; ++i) {
      const CallEntry& c = P.calls[i];
      if (IsCallEdge(c)) {
        found[slice.index].push_back(
            Edge{static_cast<int32_t>(c.caller - P.funcs), static_cast<int32_t>(c.target - P.funcs), c.nbCalls});
      }
    }
  }, threads);
  CallEdges edges;
  edges.start.assign(n + 1, 0);
  size_t total = 0;
  for (const std::vector<Edge>& slice : found) {
    total += slice.size();
    for (const Edge& e : slice) ++edges.start[e.caller + 1];
  }
  for (size_t f = 0; f < n; ++f) edges.start[f + 1] += edges.start[f];
  edges.target.resize(total);
  edges.count.resize(total);
  std::vector<int32_t> fill(edges.start.begin(), edges.start.end() - 1);
  for (const std::vector<Edge>& slice : found) {
    for (const Edge& e : slice) {
      edges.target[fill[e.caller]] = e.target;
      edges.count[fill[e.caller]++] = e.count;
    }
  }
  MarkTailEdges(edges, tailCalls);
  return edges;
}

CallChains ComputeCallChains(const ReadingFacts& facts) {
  CallEdges edges = CollectCallEdges(facts.tailCalls);
  CallChains chains = ChainsOfEdges(edges, facts);
  chains.edges = std::move(edges);
  return chains;
}

namespace {

// The strongly connected components of the edges (iterative Tarjan): fills
// component, members and memberStart. A component is numbered when its root is
// left, after every component its edges reach, so callees come before callers.
void FindComponents(const CallEdges& edges, CallChains& out) {
  const int32_t n = P.numFuncs;
  const size_t count = n > 0 ? n : 0;
  out.component.assign(count, -1);
  out.members.reserve(count);

  // An explicit stack of frames (function, next edge to follow). Per function,
  // together so that a visit touches one place: its visit order (-1 before), the
  // lowest visit order it reaches, whether it is open.
  struct Visit {
    int32_t index = -1;
    int32_t low = 0;
    bool open = false;
  };
  std::vector<Visit> visit(count);
  std::vector<int32_t> open;  // functions of components not yet complete
  struct Frame {
    int32_t function;
    int32_t edge;
  };
  std::vector<Frame> frames;
  int32_t visited = 0;
  int32_t components = 0;

  auto enter = [&](int32_t f) {
    visit[f].index = visit[f].low = visited++;
    open.push_back(f);
    visit[f].open = true;
    frames.push_back(Frame{f, edges.start[f]});
  };
  auto completeComponent = [&](int32_t root) {
    const size_t first = out.members.size();
    out.memberStart.push_back(static_cast<int32_t>(first));
    int32_t f;
    do {
      f = open.back();
      open.pop_back();
      visit[f].open = false;
      out.component[f] = components;
      out.members.push_back(f);
    } while (f != root);
    std::sort(out.members.begin() + static_cast<std::ptrdiff_t>(first), out.members.end());
    ++components;
  };

  for (int32_t root = 0; root < n; ++root) {
    if (visit[root].index >= 0) continue;
    enter(root);
    while (!frames.empty()) {
      const int32_t f = frames.back().function;
      if (frames.back().edge < edges.start[f + 1]) {
        const int32_t w = edges.target[frames.back().edge++];
        if (visit[w].index < 0) {
          enter(w);
        } else if (visit[w].open) {
          visit[f].low = std::min(visit[f].low, visit[w].index);
        }
        continue;
      }
      frames.pop_back();
      if (visit[f].low == visit[f].index) completeComponent(f);
      if (!frames.empty()) {
        const size_t parent = frames.back().function;
        visit[parent].low = std::min(visit[parent].low, visit[f].low);
      }
    }
  }
  out.memberStart.push_back(static_cast<int32_t>(out.members.size()));
}

// The chains of the components found, in their order (callees first, so that
// every chain a component goes on to is summed before it): fills next, and per
// function chainStack and flags.
void ChainComponents(const CallEdges& edges, const ReadingFacts& facts, CallChains& out) {
  const size_t count = out.component.size();
  const size_t components = out.memberStart.size() - 1;
  auto factsOf = [&](size_t f) -> uint8_t { return f < facts.bits.size() ? facts.bits[f] : 0; };
  auto isTail = [&](int32_t e) { return static_cast<size_t>(e) < edges.tail.size() && edges.tail[e] != 0; };

  // By component: its chain and its flags (recursive, unbounded, reaches indirect).
  std::vector<uint64_t> chain;
  std::vector<uint8_t> componentFlags;
  chain.reserve(components);
  componentFlags.reserve(components);
  out.next.reserve(components);

  for (size_t ci = 0; ci < components; ++ci) {
    const int32_t c = static_cast<int32_t>(ci);
    const size_t first = out.memberStart[ci];
    const size_t last = out.memberStart[ci + 1];
    const bool single = last - first == 1;
    uint64_t weight = 0;
    uint8_t flags = single ? 0 : kRecursive;
    for (size_t m = first; m < last; ++m) {
      const int32_t member = out.members[m];
      weight += out.frame[member];
      if (factsOf(member) & kFactSelfCall) flags |= kRecursive;
      if (factsOf(member) & kFactIndirect) flags |= kReachesIndirect;
      if (factsOf(member) & kFactDynamic) flags |= kReachesDynamic;
    }
    // The deepest way on: through a call, the component's frames and the callee's
    // chain; through a tail call of a function alone, the callee's chain only.
    uint64_t deepest = weight;
    int32_t next = -1;
    uint8_t reached = 0;
    for (size_t m = first; m < last; ++m) {
      const int32_t member = out.members[m];
      for (int32_t e = edges.start[member]; e < edges.start[member + 1]; ++e) {
        const int32_t t = out.component[edges.target[e]];
        if (t == c) continue;
        reached |= componentFlags[t];
        const uint64_t through = single && isTail(e) ? chain[t] : weight + chain[t];
        if (next < 0 ? through >= deepest : through > deepest) {
          deepest = through;
          next = t;
        }
      }
    }
    if (flags & kRecursive) flags |= kUnbounded;
    flags |= reached & (kUnbounded | kReachesIndirect | kReachesDynamic);
    chain.push_back(deepest);
    componentFlags.push_back(flags);
    out.next.push_back(next);
  }

  out.chainStack.assign(count, 0);
  out.flags.assign(count, 0);
  for (size_t f = 0; f < count; ++f) {
    const size_t c = out.component[f];
    out.chainStack[f] = chain[c];
    out.flags[f] = componentFlags[c];
    if (factsOf(f) & kFactIndirect) out.flags[f] |= kIndirect;
    if (factsOf(f) & kFactDynamic) out.flags[f] |= kDynamic;
  }
}

}  // namespace

CallChains ChainsOfEdges(const CallEdges& edges, const ReadingFacts& facts) {
  const size_t count = P.numFuncs > 0 ? P.numFuncs : 0;
  CallChains out;
  out.frame.assign(count, 0);
  for (size_t f = 0; f < count && f < facts.frame.size(); ++f) out.frame[f] = facts.frame[f];
  FindComponents(edges, out);
  ChainComponents(edges, facts, out);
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
