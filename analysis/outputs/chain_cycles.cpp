// Cycle ids of the recursive components and the worst paths written with them.
#include "analysis/outputs/chain_cycles.h"

#include <cstddef>

ChainCycles NumberCycles(const CallChains& chains) {
  ChainCycles cycles;
  const size_t components = chains.memberStart.empty() ? 0 : chains.memberStart.size() - 1;
  cycles.idOfComponent.assign(components, -1);
  // Members of a component stand in table order, so walking the functions in
  // table order meets each component first at its first member.
  for (size_t f = 0; f < chains.component.size(); ++f) {
    const int32_t c = chains.component[f];
    if (c < 0 || cycles.idOfComponent[c] >= 0) continue;
    const bool several = chains.memberStart[c + 1] - chains.memberStart[c] >= 2;
    if (!several && !(chains.flags[f] & kRecursive)) continue;
    cycles.idOfComponent[c] = static_cast<int32_t>(cycles.componentOfId.size());
    cycles.componentOfId.push_back(c);
  }
  return cycles;
}

int32_t CycleOf(const CallChains& chains, const ChainCycles& cycles, int32_t f) {
  const int32_t c = chains.component[f];
  return c >= 0 ? cycles.idOfComponent[c] : -1;
}

bool GoesOnByTailCall(const CallChains& chains, int32_t c) {
  // Its chain is its frame plus the next step's, or, through a tail call, the
  // next step's alone.
  const int32_t member = chains.members[chains.memberStart[c]];
  const int32_t next = chains.next[c];
  return next >= 0 && chains.frame[member] > 0 &&
         chains.chainStack[member] == chains.chainStack[chains.members[chains.memberStart[next]]];
}

std::vector<PathStep> WorstPath(const CallChains& chains, const ChainCycles& cycles, int32_t f) {
  std::vector<PathStep> path;
  for (int32_t c : ChainPath(chains, f)) {
    const int32_t id = cycles.idOfComponent[c];
    if (id >= 0 && chains.memberStart[c + 1] - chains.memberStart[c] >= 2) {
      path.push_back({-1, id});
    } else {
      path.push_back({chains.members[chains.memberStart[c]], -1, GoesOnByTailCall(chains, c)});
    }
  }
  return path;
}
