// The Graphviz form of the call graph.
#include "analysis/outputs/export_dot.h"

#include <cinttypes>
#include <cstring>
#include <string>

#include "analysis/funcs.h"
#include "support/utf8_text.h"

namespace {

// A name inside a quoted DOT string: '"' and '\' escaped, '&' as an entity (so
// that no name is read as one), bytes outside valid UTF-8 as numeric character
// entities. Control bytes are written visibly, as "\\x01" (Graphviz shows
// "\x01"): as entities they would reach an SVG as characters XML forbids.
void WriteDotName(FILE* out, const char* name) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(name);
  while (*s != '\0') {
    const unsigned c = *s;
    if (c == '"' || c == '\\') {
      std::fputc('\\', out);
      std::fputc(static_cast<int>(c), out);
      ++s;
    } else if (c == '&') {
      std::fputs("&amp;", out);
      ++s;
    } else if (c < 0x20 || c == 0x7F) {
      std::fprintf(out, "\\\\x%02x", c);
      ++s;
    } else if (size_t n = Utf8SequenceLength(s)) {
      std::fwrite(s, 1, n, out);
      s += n;
    } else {
      std::fprintf(out, "&#%u;", c);
      ++s;
    }
  }
}

}  // namespace

std::vector<uint8_t> FunctionsWithin(const CallEdges& edges, const std::vector<int32_t>& roots, int64_t depth,
                                     bool callers) {
  const size_t n = P.numFuncs > 0 ? P.numFuncs : 0;
  if (roots.empty()) return std::vector<uint8_t>(n, 1);
  // Toward the callers: the edges turned round, by target.
  std::vector<int32_t> start, from;
  if (callers) {
    start.assign(n + 1, 0);
    for (size_t e = 0; e < edges.target.size(); ++e) ++start[edges.target[e] + 1];
    for (size_t f = 0; f < n; ++f) start[f + 1] += start[f];
    from.resize(edges.target.size());
    std::vector<int32_t> next(start.begin(), start.end() - 1);
    for (size_t f = 0; f < n; ++f) {
      for (int32_t e = edges.start[f]; e < edges.start[f + 1]; ++e) from[next[edges.target[e]]++] = static_cast<int32_t>(f);
    }
  }
  const std::vector<int32_t>& stepStart = callers ? start : edges.start;
  const std::vector<int32_t>& stepTo = callers ? from : edges.target;
  // Breadth first from the roots, one call step per level.
  std::vector<uint8_t> shown(n, 0);
  std::vector<int32_t> level;
  for (int32_t r : roots) {
    if (!shown[r]) level.push_back(r);
    shown[r] = 1;
  }
  for (int64_t step = 0; !level.empty() && (depth < 0 || step < depth); ++step) {
    std::vector<int32_t> nextLevel;
    for (int32_t f : level) {
      for (int32_t e = stepStart[f]; e < stepStart[f + 1]; ++e) {
        const int32_t reached = stepTo[e];
        if (!shown[reached]) {
          shown[reached] = 1;
          nextLevel.push_back(reached);
        }
      }
    }
    level.swap(nextLevel);
  }
  return shown;
}

bool WriteDotGraph(FILE* out, const CallChains& chains, const std::vector<uint8_t>& shown, const DotFacts& facts) {
  std::fputs("digraph calls {\n  graph [fontname=\"Helvetica\"];\n  node [fontname=\"Helvetica\"];\n"
             "  edge [fontname=\"Helvetica\"];\n",
             out);
  const SymbolNames* names = facts.names;
  std::vector<uint8_t> isRoot(shown.size(), 0);
  for (int32_t r : facts.roots) isRoot[r] = 1;
  for (int32_t i = 0; i < P.numFuncs; ++i) {
    if (!shown[i]) continue;
    const FuncEntry& f = P.funcs[i];
    const size_t at = static_cast<size_t>(i);
    const char* name = names != nullptr && at < names->full.size() ? names->full[at].c_str() : f.name;
    const char* demangled =
        names != nullptr && at < names->demangled.size() && !names->demangled[at].empty() ? names->demangled[at].c_str()
                                                                                          : nullptr;
    std::fprintf(out, "  f%" PRId32 " [label=\"", f.num);
    WriteDotName(out, demangled != nullptr ? demangled : name);
    std::fprintf(out, "\\nstack %" PRIu32 "\\nchain %" PRIu64 "\"", static_cast<uint32_t>(f.stack), chains.chainStack[i]);
    if (demangled != nullptr) {
      std::fputs(", tooltip=\"", out);
      WriteDotName(out, name);
      std::fputc('"', out);
    }
    if (chains.flags[i] & kRecursive) std::fputs(", color=red, fontcolor=red", out);
    if (chains.flags[i] & kIndirect) std::fputs(", shape=box, style=dashed", out);
    if (isRoot[at]) std::fputs(", peripheries=2", out);
    std::fputs("];\n", out);
  }
  // The edges by caller are in call table order, since a caller's entries stand
  // together and callers in table order. A function's loop comes before its calls.
  const CallEdges& edges = chains.edges;
  for (int32_t f = 0; f < P.numFuncs; ++f) {
    if (!shown[f]) continue;
    const size_t at = static_cast<size_t>(f);
    if (facts.selfCalls != nullptr && at < facts.selfCalls->size() && (*facts.selfCalls)[at] > 0) {
      std::fprintf(out, "  f%" PRId32 " -> f%" PRId32 " [label=\"%" PRId32 "\"];\n", f, f, (*facts.selfCalls)[at]);
    }
    for (int32_t e = edges.start[f]; e < edges.start[f + 1]; ++e) {
      if (!shown[edges.target[e]]) continue;
      std::fprintf(out, "  f%" PRId32 " -> f%" PRId32 " [label=\"%" PRId32 "\"];\n", f, edges.target[e], edges.count[e]);
    }
  }
  std::fputs("}\n", out);
  return std::fflush(out) == 0 && !std::ferror(out);
}
