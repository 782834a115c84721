// The stack limits a CI run can set: functions whose frame or chain stack
// exceeds a given figure, told as text, as GitHub workflow commands or as a
// Markdown table.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/call_graph.h"
#include "analysis/outputs/chain_cycles.h"
#include "analysis/symbol_names.h"

enum class LimitFormat { kText, kGithub, kMarkdown };

struct StackLimits {
  bool checkStack = false;
  uint64_t maxStack = 0;   // a function's frame must not exceed it
  bool checkChain = false;
  uint64_t maxChain = 0;   // a function's chain stack must not exceed it
  LimitFormat format = LimitFormat::kText;
  uint64_t maxViolations = 20;  // functions told per limit; the rest are counted
};

// Text in GitHub's workflow commands ("::error title=PROPERTY::MESSAGE"): '%', CR
// and LF escaped, and in a property also ':' and ','.
std::string GithubEscaped(const std::string& text, bool property);
// Text in a Markdown table cell: Markdown's punctuation escaped with a backslash,
// line breaks as blanks.
std::string MarkdownEscaped(const std::string& text);

// One function beyond one limit.
struct LimitViolation {
  bool chain;        // the chain stack's limit, else the stack's
  int32_t function;
  uint64_t value;    // its frame or chain stack
  uint64_t limit;
};

// Every function of P beyond each limit that is checked: the stack's first, then
// the chain stack's, each largest figure first (ties in table order).
std::vector<LimitViolation> FindViolations(const CallChains& chains, const StackLimits& limits);

// Tells the violations on `out` in the limits' format, at most maxViolations per
// limit followed by "… and K more". Text: "frame above N in K functions:" (or
// "chain stack above N in K functions:") then a line per function with its name
// and frame ("at least N" for a dynamic one); for the chain stack its figure,
// its marks (unbounded, reaches an indirect call, reaches a dynamic frame) and
// the path that makes it, a cycle written as
// "cycle #ID". github: one "::error title=…::…" line per function (GitHub's
// workflow-command syntax, its special characters escaped). markdown: a heading
// and a table per limit, for a job summary. Each cycle that a told path passes
// through is then listed once with its members. Names are the whole names of
// `names` (the table's own where it is null).
void WriteViolations(FILE* out, const CallChains& chains, const ChainCycles& cycles, const SymbolNames* names,
                     const StackLimits& limits, const std::vector<LimitViolation>& violations);
