// The Graphviz form of the call graph.
#include "analysis/export_dot.h"

#include <cinttypes>
#include <cstring>

#include "analysis/funcs.h"
#include "analysis/utf8_text.h"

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

std::vector<int32_t> FunctionsNamed(const char* name) {
  std::vector<int32_t> found;
  for (int32_t i = 0; i < P.numFuncs; ++i) {
    if (std::strcmp(P.funcs[i].name, name) == 0) found.push_back(i);
  }
  return found;
}

std::vector<uint8_t> FunctionsWithin(const CallEdges& edges, const std::vector<int32_t>& roots, int64_t depth) {
  const size_t n = P.numFuncs > 0 ? P.numFuncs : 0;
  if (roots.empty()) return std::vector<uint8_t>(n, 1);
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
      for (int32_t e = edges.start[f]; e < edges.start[f + 1]; ++e) {
        const int32_t callee = edges.target[e];
        if (!shown[callee]) {
          shown[callee] = 1;
          nextLevel.push_back(callee);
        }
      }
    }
    level.swap(nextLevel);
  }
  return shown;
}

bool WriteDotGraph(FILE* out, const CallChains& chains, const std::vector<uint8_t>& shown) {
  std::fputs("digraph calls {\n  node [fontname=\"Helvetica\"];\n", out);
  for (int32_t i = 0; i < P.numFuncs; ++i) {
    if (!shown[i]) continue;
    const FuncEntry& f = P.funcs[i];
    std::fprintf(out, "  f%" PRId32 " [label=\"", f.num);
    WriteDotName(out, f.name);
    std::fprintf(out, "\\nstack %" PRIu32 "\\nchain %" PRIu64 "\"", static_cast<uint32_t>(f.stack), chains.chainStack[i]);
    if (chains.flags[i] & kRecursive) std::fputs(", color=red, fontcolor=red", out);
    if (chains.flags[i] & kIndirect) std::fputs(", shape=box, style=dashed", out);
    std::fputs("];\n", out);
  }
  // The edges by caller are in call table order, since a caller's entries stand
  // together and callers in table order.
  const CallEdges& edges = chains.edges;
  for (int32_t f = 0; f < P.numFuncs; ++f) {
    if (!shown[f]) continue;
    for (int32_t e = edges.start[f]; e < edges.start[f + 1]; ++e) {
      if (!shown[edges.target[e]]) continue;
      std::fprintf(out, "  f%" PRId32 " -> f%" PRId32 " [label=\"%" PRId32 "\"];\n", f, edges.target[e], edges.count[e]);
    }
  }
  std::fputs("}\n", out);
  return std::fflush(out) == 0 && !std::ferror(out);
}
