// The report command's outputs beyond the console report: the chain stack in
// StackR, JSON, CSV, Graphviz and HTML output, the stack limits for CI and the
// comparison of two builds.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/analysis_run.h"
#include "analysis/outputs/build_diff.h"
#include "analysis/outputs/input_facts.h"
#include "analysis/outputs/stack_limits.h"

enum class OutputFormat { Report, Json, Csv, Dot, Html };

struct OutputOptions {
  bool stackr = false;                 // --stackr
  OutputFormat format = OutputFormat::Report;
  std::vector<const char*> roots;      // --root NAME (with --dot), each given
  int64_t depth = -1;                  // --depth N (with --dot and --root); -1: no bound
  bool callers = false;                // --callers (with --root): toward the callers
  bool demangle = false;               // --demangle
  LimitFormat limitFormat = LimitFormat::kText;  // --format
  uint64_t maxViolations = 20;         // --max-violations N
  DiffSort sort = DiffSort::kSize;     // --sort (with --diff)
  bool sortGiven = false;
  bool limitStackIncrease = false;     // --max-stack-increase N (with --diff)
  uint64_t maxStackIncrease = 0;
  bool limitChainIncrease = false;     // --max-chain-increase N (with --diff)
  uint64_t maxChainIncrease = 0;
  bool limitStack = false;             // --max-stack N
  uint64_t maxStack = 0;
  bool limitChain = false;             // --max-chain N
  uint64_t maxChain = 0;
  bool diff = false;                   // --diff OLD NEW

  bool Any() const {
    return stackr || format != OutputFormat::Report || limitStack || limitChain || diff;
  }
};

// Takes argv[i] when it is one of these options, with its value (i then moves
// past it). Returns 1 when taken, 0 when argv[i] is none of them, -1 with `error`
// set for a missing or bad value or a repeated output choice.
int TakeOutputOption(int argc, char** argv, int& i, OutputOptions& options, std::string& error);

// The usage error of a combination of options, or the empty text.
std::string CheckOutputOptions(const OutputOptions& options);

// Analyses one listing or executable into P with the steps given, its lines on
// steps.console, and tells what it found and what the input was; gives 0, or the
// command's status when it failed (1, or 2 for a usage error).
using AnalyseInputFn =
    std::function<int(const char* listing, const AnalysisSteps& steps, AnalysisResult& result, InputFacts& facts)>;

// Runs the command for the options given (Any() holds) on one listing, or on
// OLD and NEW for --diff, and gives its exit status: 0, 1 when an analysis or
// the output failed, 2 for a usage error, 3 when a limit was exceeded. Leaves the
// last listing's tables in P.
int RunOutputs(const OutputOptions& options, const std::vector<const char*>& listings,
               const AnalyseInputFn& analyse);
