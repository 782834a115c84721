// The report command's outputs beyond the console report, over the analysis run.
#include "tools/report_outputs.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "analysis/analysis_run.h"
#include "analysis/outputs/build_diff.h"
#include "analysis/outputs/diff_html.h"
#include "analysis/call_graph.h"
#include "analysis/outputs/export_csv.h"
#include "analysis/outputs/export_dot.h"
#include "analysis/outputs/export_html.h"
#include "analysis/outputs/export_json.h"
#include "support/failure_line.h"
#include "analysis/funcs.h"
#include "analysis/line_facts.h"
#include "analysis/outputs/stack_limits.h"
#include "analysis/outputs/chain_cycles.h"
#include "analysis/symbol_names.h"

namespace {

// Runs `analyse` with its console lines set aside in memory: they are not
// wanted beside an output of another form. When the analysis fails (or runs out
// of memory) they go to standard error, so that no message is lost.
int WithConsoleSetAside(const AnalyseInputFn& analyse, const char* listing, AnalysisSteps& steps,
                        AnalysisResult& result, InputFacts& facts) {
  char* kept = nullptr;
  size_t keptSize = 0;
  FILE* console = open_memstream(&kept, &keptSize);
  if (console == nullptr) {
    std::fprintf(stderr, "tamberlisk-report: cannot set the console output aside: %s\n", std::strerror(errno));
    return 1;
  }
  steps.console = console;
  auto show = [&] {
    std::fflush(console);
    std::fflush(stdout);
    std::fwrite(kept, 1, keptSize, stderr);
  };
  int status;
  try {
    status = analyse(listing, steps, result, facts);
  } catch (...) {
    show();
    std::fclose(console);
    std::free(kept);
    throw;
  }
  if (status != 0) show();
  std::fclose(console);
  std::free(kept);
  return status;
}

// One analysis into P, with the chains computed before the report unless the
// output computes them itself, and the names of its functions (whole, with
// aliases and demangled names as asked) unless it is the console report. Returns
// the analysis's status (0 when the tables are ready).
struct Analysed {
  InputFacts input;
  AnalysisResult found;
  SymbolNames names;
};

int Analyse(const char* listing, const AnalyseInputFn& analyse, const OutputOptions& options, AnalysisSteps steps,
            Analysed& result) {
  FreeFuncs();
  P = FuncsState{};
  steps.keepLongNames = !steps.printReport;
  const int status = steps.printReport ? analyse(listing, steps, result.found, result.input)
                                       : WithConsoleSetAside(analyse, listing, steps, result.found, result.input);
  result.names = MakeSymbolNames();
  if (status != 0) return status;
  if (result.input.executable) {
    std::string why;
    if (!AddSymbolAliases(result.names, result.input.hostPath.c_str(), why)) {
      std::fprintf(stderr, "tamberlisk-report: no aliases from %s: %s\n", listing, why.c_str());
    }
  }
  if (options.demangle) AddDemangledNames(result.names);
  return 0;
}

// The steps of an output's analysis: the line facts gathered and, unless the
// output computes them itself, the chains.
AnalysisSteps OutputSteps(bool collectFacts, bool printReport, bool chainInStackR, bool chainsLater) {
  AnalysisSteps steps;
  steps.collectFacts = collectFacts;
  steps.computeChains = !chainsLater;
  steps.chainInStackR = chainInStackR && !chainsLater;
  steps.printReport = printReport;
  return steps;
}

// A decimal number without sign, no larger than uint64_t holds.
bool ParseCount(const char* text, uint64_t& value) {
  if (text[0] < '0' || text[0] > '9') return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long long parsed = std::strtoull(text, &end, 10);
  if (errno != 0 || *end != '\0') return false;
  value = parsed;
  return true;
}

// The functions a name lookup finds: by whole name, name without version, alias
// or (with --demangle) demangled name. An unknown name is told with the nearest
// names, and gives false.
bool LookUp(const SymbolNames& names, const char* query, const char* listing, std::vector<int32_t>& found) {
  const std::vector<int32_t> matches = FindFunctions(names, query);
  if (!matches.empty()) {
    found.insert(found.end(), matches.begin(), matches.end());
    return true;
  }
  std::string nearest;
  for (const std::string& name : NearestNames(names, query, 3)) nearest += (nearest.empty() ? "" : ", ") + name;
  std::fprintf(stderr, "tamberlisk-report: no function named %s in %s%s%s\n", query, listing,
               nearest.empty() ? "" : "; nearest: ", nearest.c_str());
  return false;
}

}  // namespace

int TakeOutputOption(int argc, char** argv, int& i, OutputOptions& options, std::string& error) {
  const std::string arg = argv[i];
  const bool takesValue = arg == "--root" || arg == "--depth" || arg == "--max-stack" || arg == "--max-chain" ||
                          arg == "--format" || arg == "--max-violations" || arg == "--sort" ||
                          arg == "--max-stack-increase" || arg == "--max-chain-increase";
  if (takesValue && i + 1 >= argc) {
    error = arg + " needs a value";
    return -1;
  }
  auto format = [&](OutputFormat chosen) {
    if (options.format != OutputFormat::Report && options.format != chosen) {
      error = "choose one of --json, --csv, --dot and --html";
      return -1;
    }
    options.format = chosen;
    return 1;
  };
  auto count = [&](uint64_t& into) {
    if (ParseCount(argv[++i], into)) return 1;
    error = arg + " needs a number, not " + argv[i];
    return -1;
  };
  if (arg == "--stackr") {
    options.stackr = true;
    return 1;
  }
  if (arg == "--diff") {
    options.diff = true;
    return 1;
  }
  if (arg == "--demangle") {
    options.demangle = true;
    return 1;
  }
  if (arg == "--callers") {
    options.callers = true;
    return 1;
  }
  if (arg == "--json") return format(OutputFormat::Json);
  if (arg == "--csv") return format(OutputFormat::Csv);
  if (arg == "--dot") return format(OutputFormat::Dot);
  if (arg == "--html") return format(OutputFormat::Html);
  if (arg == "--root") {
    options.roots.push_back(argv[++i]);
    return 1;
  }
  if (arg == "--depth") {
    uint64_t depth = 0;
    if (count(depth) < 0) return -1;
    options.depth = depth > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(depth);
    return 1;
  }
  if (arg == "--max-stack") {
    options.limitStack = true;
    return count(options.maxStack);
  }
  if (arg == "--max-chain") {
    options.limitChain = true;
    return count(options.maxChain);
  }
  if (arg == "--max-violations") return count(options.maxViolations);
  if (arg == "--format") {
    const std::string value = argv[++i];
    if (value == "text") {
      options.limitFormat = LimitFormat::kText;
    } else if (value == "github") {
      options.limitFormat = LimitFormat::kGithub;
    } else if (value == "markdown") {
      options.limitFormat = LimitFormat::kMarkdown;
    } else {
      error = "--format is text, github or markdown, not " + value;
      return -1;
    }
    return 1;
  }
  if (arg == "--sort") {
    const std::string value = argv[++i];
    if (value == "size") {
      options.sort = DiffSort::kSize;
    } else if (value == "stack") {
      options.sort = DiffSort::kStack;
    } else if (value == "chain") {
      options.sort = DiffSort::kChain;
    } else {
      error = "--sort is size, stack or chain, not " + value;
      return -1;
    }
    options.sortGiven = true;
    return 1;
  }
  if (arg == "--max-stack-increase") {
    options.limitStackIncrease = true;
    return count(options.maxStackIncrease);
  }
  if (arg == "--max-chain-increase") {
    options.limitChainIncrease = true;
    return count(options.maxChainIncrease);
  }
  return 0;
}

std::string CheckOutputOptions(const OutputOptions& options) {
  if ((!options.roots.empty() || options.depth >= 0 || options.callers) && options.format != OutputFormat::Dot) {
    return "--root, --depth and --callers go with --dot";
  }
  if ((options.depth >= 0 || options.callers) && options.roots.empty()) return "--depth and --callers need --root";
  if (options.diff && options.format == OutputFormat::Dot) return "--diff writes a table, JSON, CSV or a page";
  if (options.diff && options.stackr) return "--stackr changes the console report, which --diff does not print";
  if (!options.diff && (options.sortGiven || options.limitStackIncrease || options.limitChainIncrease)) {
    return "--sort, --max-stack-increase and --max-chain-increase go with --diff";
  }
  return "";
}

int RunOutputs(const OutputOptions& options, const std::vector<const char*>& listings,
               const AnalyseInputFn& analyse) {
  // The frames and marks need the line facts: every output but the console report
  // shows them, the limits compare them and --stackr sums the frames.
  const bool wantFacts =
      options.format != OutputFormat::Report || options.limitChain || options.limitStack || options.stackr;
  const StackLimits limits{options.limitStack, options.maxStack, options.limitChain, options.maxChain,
                           options.limitFormat, options.maxViolations};
  bool written = true;
  bool exceeded = false;
  if (options.diff) {
    // The chains of both builds sum their frames, which the line facts give.
    Analysed before, after;
    const AnalysisSteps steps = OutputSteps(true, false, false, false);
    if (const int status = Analyse(listings[0], analyse, options, steps, before)) return status;
    const std::vector<FunctionFigures> old =
        TakeFunctionFigures(before.found.chains, before.names, before.found.facts.selfCalls);
    if (const int status = Analyse(listings[1], analyse, options, steps, after)) return status;
    const std::vector<FunctionFigures> now =
        TakeFunctionFigures(after.found.chains, after.names, after.found.facts.selfCalls);
    const DiffOptions diffOptions{options.sort, options.limitStackIncrease, options.maxStackIncrease,
                                  options.limitChainIncrease, options.maxChainIncrease};
    const BuildDiff diff = DiffBuilds(old, now, diffOptions);
    const DiffFacts facts{&before.input, &after.input, options.demangle, TAMBERLISK_VERSION};
    switch (options.format) {
      case OutputFormat::Json:
        written = WriteDiffJson(stdout, diff, facts);
        break;
      case OutputFormat::Csv:
        written = WriteDiffCsv(stdout, diff, facts);
        break;
      case OutputFormat::Html:
        written = WriteDiffHtml(stdout, diff, facts);
        break;
      default:
        written = WriteDiffText(stdout, listings[0], listings[1], diff, facts);
        break;
    }
    if (!written) return 1;
    std::fflush(stdout);
    // The limits apply to NEW, whose tables and chains are the last analysed.
    if (limits.checkStack || limits.checkChain) {
      const CallChains& chains = after.found.chains;
      const std::vector<LimitViolation> violations = FindViolations(chains, limits);
      WriteViolations(stderr, chains, NumberCycles(chains), &after.names, limits, violations);
      exceeded = !violations.empty();
    }
    exceeded |= WriteIncreaseViolations(stderr, diff, diffOptions, options.limitFormat, options.maxViolations);
  } else {
    const bool report = options.format == OutputFormat::Report;
    const bool json = options.format == OutputFormat::Json;
    Analysed analysed;
    if (const int status =
            Analyse(listings[0], analyse, options, OutputSteps(wantFacts, report, options.stackr, json), analysed)) {
      return status;
    }
    ReadingFacts& readingFacts = analysed.found.facts;
    CallChains& chains = analysed.found.chains;
    switch (options.format) {
      case OutputFormat::Report:
        written = std::fflush(stdout) == 0 && !std::ferror(stdout);
        break;
      case OutputFormat::Json: {
        // The chains are computed while the document is formatted; the
        // violations need them, so they follow from the same chains.
        JsonFacts facts;
        facts.toolVersion = TAMBERLISK_VERSION;
        facts.input = &analysed.input;
        facts.names = &analysed.names;
        facts.selfCalls = &readingFacts.selfCalls;
        std::vector<LimitViolation> violations;
        if (limits.checkStack || limits.checkChain) {
          chains = ComputeCallChains(readingFacts);
          violations = FindViolations(chains, limits);
          facts.violations = &violations;
          written = WriteJsonReport(stdout, facts, chains);
        } else {
          written = WriteJsonReportComputingChains(stdout, facts, readingFacts, chains);
        }
        break;
      }
      case OutputFormat::Csv:
        written = WriteCsvFunctions(stdout, chains, &analysed.names);
        break;
      case OutputFormat::Html:
        written = WriteHtmlReport(stdout, listings[0], chains, &analysed.names, &analysed.input);
        break;
      case OutputFormat::Dot: {
        DotFacts facts;
        facts.names = &analysed.names;
        facts.selfCalls = &readingFacts.selfCalls;
        for (const char* root : options.roots) {
          if (!LookUp(analysed.names, root, listings[0], facts.roots)) return 2;
        }
        written = WriteDotGraph(stdout, chains,
                                FunctionsWithin(chains.edges, facts.roots, options.depth, options.callers), facts);
        break;
      }
    }
    if (!written) return 1;
    if (limits.checkStack || limits.checkChain) {
      std::fflush(stdout);
      const std::vector<LimitViolation> violations = FindViolations(chains, limits);
      WriteViolations(stderr, chains, NumberCycles(chains), report ? nullptr : &analysed.names, limits,
                      violations);
      exceeded = !violations.empty();
    }
  }
  // A lost write is reported, with its reason, when the command closes its output.
  return exceeded ? 3 : 0;
}
