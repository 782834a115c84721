// The functions beyond the stack limits, with the paths of their chains, in the
// three formats.
#include "analysis/outputs/stack_limits.h"

#include <algorithm>
#include <cinttypes>
#include <string>

#include "analysis/funcs.h"

namespace {

// The functions whose figure exceeds `limit`, largest first, ties in table order.
template <typename Figure>
std::vector<int32_t> Beyond(uint64_t limit, Figure figure) {
  // A figure equal to the limit passes. With limit 100 and figures 100, 300, 120, 300 for
  // functions 0 to 3, the scan keeps 1, 2, 3 and the sort gives 1, 3, 2.
  std::vector<int32_t> found;
  for (int32_t f = 0; f < P.numFuncs; ++f) {
    if (figure(f) > limit) found.push_back(f);
  }
  // The scan collects indices in table order, and a stable sort keeps that order between equal
  // figures.
  std::stable_sort(found.begin(), found.end(), [&](int32_t a, int32_t b) { return figure(a) > figure(b); });
  return found;
}

// The result refers either to the entry in names or to scratch, so a name copied from P.funcs is
// valid only until the next call with the same scratch. Functions past the end of names->full get
// that copy too.
const std::string& NameOf(const SymbolNames* names, int32_t f, std::string& scratch) {
  if (names != nullptr && static_cast<size_t>(f) < names->full.size()) return names->full[f];
  scratch = P.funcs[f].name;
  return scratch;
}

// The text is empty when none of the three flags is set; WriteLimit tests for that to leave out
// the parentheses.
std::string Marks(uint8_t flags) {
  std::string marks;
  auto add = [&](const char* mark) { marks += marks.empty() ? mark : std::string(", ") + mark; };
  if (flags & kUnbounded) add("unbounded");
  if (flags & kReachesIndirect) add("reaches an indirect call");
  if (flags & kReachesDynamic) add("reaches a dynamic frame");
  return marks;
}

// The path of f's deepest chain as plain text.
std::string PathText(const CallChains& chains, const ChainCycles& cycles, const SymbolNames* names, int32_t f,
                     std::vector<int32_t>& seen) {
  std::string text, scratch;
  for (const PathStep& step : WorstPath(chains, cycles, f)) {
    if (!text.empty()) text += " -> ";
    if (step.cycle >= 0) {
      text += "cycle #" + std::to_string(step.cycle);
      // Each cycle id is kept once, in the order the paths first reach it; WriteViolations lists
      // the members from this.
      if (std::find(seen.begin(), seen.end(), step.cycle) == seen.end()) seen.push_back(step.cycle);
    } else {
      text += NameOf(names, step.function, scratch);
    }
  }
  return text;
}

std::string CycleMembers(const CallChains& chains, const ChainCycles& cycles, const SymbolNames* names, int32_t id) {
  // Paths show a cycle's id, while memberStart is indexed by component, so the id is translated
  // first. The component's members are the range from memberStart[c] up to, but not including,
  // memberStart[c + 1].
  const int32_t c = cycles.componentOfId[id];
  std::string text, scratch;
  for (int32_t m = chains.memberStart[c]; m < chains.memberStart[c + 1]; ++m) {
    if (!text.empty()) text += ", ";
    text += NameOf(names, chains.members[m], scratch);
  }
  return text;
}

// Writes one limit's block. The kind of limit and its figure are read from the first entry, so
// found must hold the violations of a single limit.
void WriteLimit(FILE* out, const CallChains& chains, const ChainCycles& cycles, const SymbolNames* names,
                const StackLimits& limits, const std::vector<LimitViolation>& found, std::vector<int32_t>& seen) {
  if (found.empty()) return;
  const bool chain = found.front().chain;
  const char* what = chain ? "chain stack" : "frame";
  const uint64_t limit = found.front().limit;
  const size_t count = found.size();
  // The minimum is taken in 64 bits, so a huge maxViolations is not cut before the comparison.
  // With 25 found and a maximum of 20, 20 are told and 5 counted.
  const size_t told = static_cast<size_t>(std::min<uint64_t>(limits.maxViolations, count));
  std::string heading = std::string(what) + " above " + std::to_string(limit);
  std::string scratch;
  if (limits.format == LimitFormat::kMarkdown) {
    std::fprintf(out, "### %s in %zu function%s\n\n", MarkdownEscaped(heading).c_str(), count, count == 1 ? "" : "s");
    // The frame table has two columns and the chain table four; the rows written below must keep
    // the same number of cells.
    std::fprintf(out, "| Function | %s |%s\n|---|---:|%s\n", chain ? "Chain stack" : "Frame",
                 chain ? " Marks | Path |" : "", chain ? "---|---|" : "");
  } else if (limits.format == LimitFormat::kText) {
    std::fprintf(out, "%s in %zu function%s:\n", heading.c_str(), count, count == 1 ? "" : "s");
  }
  for (size_t i = 0; i < told; ++i) {
    const LimitViolation& v = found[i];
    // name may refer to scratch, which stays untouched for the rest of this round because PathText
    // uses a scratch of its own.
    const std::string& name = NameOf(names, v.function, scratch);
    const std::string marks = chain ? Marks(chains.flags[v.function]) : "";
    // A dynamic frame allocates at least its figure.
    const std::string value =
        (!chain && (chains.flags[v.function] & kDynamic) ? "at least " : "") + std::to_string(v.value);
    // Paths are built only for the functions told, so seen gathers no cycle that the output does
    // not mention.
    const std::string path = chain ? PathText(chains, cycles, names, v.function, seen) : "";
    switch (limits.format) {
      case LimitFormat::kText:
        std::fprintf(out, "  %s %s%s%s%s%s\n", name.c_str(), value.c_str(), marks.empty() ? "" : " (",
                     marks.c_str(), marks.empty() ? "" : ")", chain ? (": " + path).c_str() : "");
        break;
      case LimitFormat::kGithub:
        std::fprintf(out, "::error title=%s::%s\n", GithubEscaped(heading, true).c_str(),
                     GithubEscaped(name + " " + value + (marks.empty() ? "" : " (" + marks + ")") +
                                       (chain ? ": " + path : ""),
                                   false)
                         .c_str());
        break;
      case LimitFormat::kMarkdown:
        std::fprintf(out, "| %s | %s |", MarkdownEscaped(name).c_str(), value.c_str());
        if (chain) std::fprintf(out, " %s | %s |", MarkdownEscaped(marks).c_str(), MarkdownEscaped(path).c_str());
        std::fputc('\n', out);
        break;
    }
  }
  if (told < count) {
    const std::string more = "… and " + std::to_string(count - told) + " more";
    switch (limits.format) {
      case LimitFormat::kText:
        std::fprintf(out, "  %s\n", more.c_str());
        break;
      case LimitFormat::kGithub:
        std::fprintf(out, "::error title=%s::%s\n", GithubEscaped(heading, true).c_str(), more.c_str());
        break;
      case LimitFormat::kMarkdown:
        // The leading blank line ends the table; otherwise Markdown would take this text for
        // another row.
        std::fprintf(out, "\n%s\n", more.c_str());
        break;
    }
  }
  if (limits.format == LimitFormat::kMarkdown) std::fputc('\n', out);
}

}  // namespace

// GitHub's workflow commands: '%', CR and LF escaped in the message, and also ':'
// and ',' in a property such as the title.
std::string GithubEscaped(const std::string& text, bool property) {
  // Each input character is looked at once, so the '%' of an escape is not escaped again. The text
  // a:b% becomes a%3Ab%25 as a property and a:b%25 as a message.
  std::string escaped;
  for (char c : text) {
    if (c == '%') {
      escaped += "%25";
    } else if (c == '\r') {
      escaped += "%0D";
    } else if (c == '\n') {
      escaped += "%0A";
    } else if (property && c == ':') {
      escaped += "%3A";
    } else if (property && c == ',') {
      escaped += "%2C";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// Markdown text in a table cell: every ASCII punctuation character that Markdown
// gives a meaning is escaped with a backslash, a line break becomes a blank.
std::string MarkdownEscaped(const std::string& text) {
  // The backslash is in the set itself, so one already in the text is doubled and stays literal.
  static const std::string kSpecial = "\\`*_[]<>|~&";
  std::string escaped;
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      escaped += ' ';
      continue;
    }
    if (kSpecial.find(c) != std::string::npos) escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// A function beyond both limits gets two entries, one for each.
std::vector<LimitViolation> FindViolations(const CallChains& chains, const StackLimits& limits) {
  std::vector<LimitViolation> found;
  if (limits.checkStack) {
    // The frame each function allocates; a dynamic one allocates at least that.
    auto frame = [&](int32_t f) -> uint64_t { return chains.frame[f]; };
    for (int32_t f : Beyond(limits.maxStack, frame)) found.push_back({false, f, frame(f), limits.maxStack});
  }
  if (limits.checkChain) {
    auto chain = [&](int32_t f) { return chains.chainStack[f]; };
    for (int32_t f : Beyond(limits.maxChain, chain)) found.push_back({true, f, chain(f), limits.maxChain});
  }
  return found;
}

void WriteViolations(FILE* out, const CallChains& chains, const ChainCycles& cycles, const SymbolNames* names,
                     const StackLimits& limits, const std::vector<LimitViolation>& violations) {
  std::vector<LimitViolation> stack, chain;
  for (const LimitViolation& v : violations) (v.chain ? chain : stack).push_back(v);
  // Shared by both calls, so a cycle is listed once for the whole output; only chain violations
  // have paths, so only they fill it.
  std::vector<int32_t> seen;
  WriteLimit(out, chains, cycles, names, limits, stack, seen);
  WriteLimit(out, chains, cycles, names, limits, chain, seen);
  if (seen.empty()) return;
  if (limits.format == LimitFormat::kText) std::fputs("cycles:\n", out);
  // The blank line that WriteLimit ends its Markdown with keeps this table apart from the one
  // before.
  if (limits.format == LimitFormat::kMarkdown) std::fputs("| Cycle | Members |\n|---|---|\n", out);
  for (int32_t id : seen) {
    const std::string members = CycleMembers(chains, cycles, names, id);
    switch (limits.format) {
      case LimitFormat::kText:
        std::fprintf(out, "  cycle #%" PRId32 ": %s\n", id, members.c_str());
        break;
      case LimitFormat::kGithub:
        std::fprintf(out, "::notice title=cycle #%" PRId32 "::%s\n", id, GithubEscaped(members, false).c_str());
        break;
      case LimitFormat::kMarkdown:
        std::fprintf(out, "| cycle \\#%" PRId32 " | %s |\n", id, MarkdownEscaped(members).c_str());
        break;
    }
  }
}
