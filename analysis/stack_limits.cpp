// The functions beyond the stack limits, with the paths of their chains.
#include "analysis/stack_limits.h"

#include <algorithm>
#include <cinttypes>
#include <vector>

#include "analysis/funcs.h"

namespace {

// The functions whose figure exceeds `limit`, largest first, ties in table order.
template <typename Figure>
std::vector<int32_t> Beyond(uint64_t limit, Figure figure) {
  std::vector<int32_t> found;
  for (int32_t f = 0; f < P.numFuncs; ++f) {
    // The comparison is strict, so a figure equal to the limit passes: with limit 512, 512 is left
    // out and 513 is kept.
    if (figure(f) > limit) found.push_back(f);
  }
  // The functions were gathered in ascending table order, so a stable sort is enough to keep ties
  // in that order. The figure is asked for again at each comparison, so it must return the same
  // value every time.
  std::stable_sort(found.begin(), found.end(), [&](int32_t a, int32_t b) { return figure(a) > figure(b); });
  return found;
}

void WriteHeading(FILE* out, const char* what, uint64_t limit, size_t count) {
  std::fprintf(out, "%s above %" PRIu64 " in %zu function%s:\n", what, limit, count, count == 1 ? "" : "s");
}

}  // namespace

void WriteChainPath(FILE* out, const CallChains& chains, int32_t f) {
  bool first = true;
  for (int32_t c : ChainPath(chains, f)) {
    if (!first) std::fputs(" -> ", out);
    first = false;
    // Each step of the path is a group number, and memberStart brackets that group's slice of
    // members, so it needs one entry past the last group. With begin 4 and end 6, the functions
    // members[4] and members[5] are written as {a, b}; a slice of one is written as a bare name.
    const int32_t begin = chains.memberStart[c];
    const int32_t end = chains.memberStart[c + 1];
    if (end - begin == 1) {
      std::fputs(P.funcs[chains.members[begin]].name, out);
      continue;
    }
    std::fputc('{', out);
    for (int32_t m = begin; m < end; ++m) {
      if (m > begin) std::fputs(", ", out);
      std::fputs(P.funcs[chains.members[m]].name, out);
    }
    std::fputc('}', out);
  }
}

// The two checks are independent: one function can be listed under both, and a check that finds
// nothing writes no heading.
bool ReportStackLimits(FILE* out, const CallChains& chains, const StackLimits& limits) {
  bool exceeded = false;
  if (limits.checkStack) {
    // The frame each function allocates; a dynamic one allocates at least that.
    auto frame = [&](int32_t f) -> uint64_t { return chains.frame[f]; };
    const std::vector<int32_t> found = Beyond(limits.maxStack, frame);
    if (!found.empty()) {
      exceeded = true;
      WriteHeading(out, "stack", limits.maxStack, found.size());
      for (int32_t f : found) {
        // The lambda's explicit uint64_t return type is what makes this argument fit PRIu64, since
        // variadic arguments are not converted to the format's type.
        std::fprintf(out, "  %s %s%" PRIu64 "\n", P.funcs[f].name, (chains.flags[f] & kDynamic) ? "at least " : "",
                     frame(f));
      }
    }
  }
  if (limits.checkChain) {
    auto chain = [&](int32_t f) { return chains.chainStack[f]; };
    const std::vector<int32_t> found = Beyond(limits.maxChain, chain);
    if (!found.empty()) {
      exceeded = true;
      WriteHeading(out, "chain stack", limits.maxChain, found.size());
      for (int32_t f : found) {
        std::fprintf(out, "  %s %" PRIu64, P.funcs[f].name, chain(f));
        const uint8_t flags = chains.flags[f];
        // One slot for each of the three flag tests below; another mark needs a larger array.
        const char* marks[3];
        int count = 0;
        if (flags & kUnbounded) marks[count++] = "unbounded";
        if (flags & kReachesIndirect) marks[count++] = "reaches an indirect call";
        if (flags & kReachesDynamic) marks[count++] = "reaches a dynamic frame";
        // The first mark opens the parenthesis and later ones follow a comma, as in " (unbounded,
        // reaches a dynamic frame)". Without marks neither parenthesis is written.
        for (int m = 0; m < count; ++m) std::fprintf(out, "%s%s", m == 0 ? " (" : ", ", marks[m]);
        if (count > 0) std::fputc(')', out);
        std::fputs(": ", out);
        WriteChainPath(out, chains, f);
        std::fputc('\n', out);
      }
    }
  }
  return exceeded;
}
