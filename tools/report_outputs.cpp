// The report command's outputs beyond the console report, over the analysis run.
#include "tools/report_outputs.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "analysis/analysis_run.h"
#include "analysis/build_diff.h"
#include "analysis/diff_html.h"
#include "analysis/call_graph.h"
#include "analysis/export_csv.h"
#include "analysis/export_dot.h"
#include "analysis/export_html.h"
#include "analysis/export_json.h"
#include "analysis/failure_line.h"
#include "analysis/funcs.h"
#include "analysis/line_facts.h"
#include "analysis/stack_limits.h"

namespace {

// What the step between the analysis and the report does in this run.
struct CompletionPlan {
  bool chainInStackR = false;  // the report's stackR figures become the chain stacks
  bool printReport = true;     // false: an output of its own follows instead
  bool chainsLater = false;    // the output computes the chains itself (JSON)
  ReadingFacts facts;          // the line facts of the tables just analysed
  CallChains chains;           // their chains
};
CompletionPlan plan;

int32_t CompleteTables() {
  plan.facts = TakeLineFacts(P.numFuncs);
  if (plan.chainsLater) return 0;
  plan.chains = ComputeCallChains(plan.facts);
  if (plan.chainInStackR) SetStackRToChains(plan.chains);
  return plan.printReport ? 1 : 0;
}

// Standard output sent to a memory file for a while, and brought back. It needs
// no writable temporary directory.
class ConsoleAside {
 public:
  ConsoleAside() {
    std::fflush(stdout);
    const int fd = memfd_create("tamberlisk-console", MFD_CLOEXEC);
    file_ = fd >= 0 ? fdopen(fd, "w+") : nullptr;
    if (fd >= 0 && file_ == nullptr) close(fd);
    saved_ = file_ != nullptr ? dup(STDOUT_FILENO) : -1;
    if (saved_ >= 0 && dup2(fileno(file_), STDOUT_FILENO) >= 0) {
      SetConsoleSetAside(true);  // a failure shows the console on standard error
      return;
    }
    if (saved_ >= 0) close(saved_);
    saved_ = -1;
  }
  ConsoleAside(const ConsoleAside&) = delete;
  ConsoleAside& operator=(const ConsoleAside&) = delete;
  ~ConsoleAside() {
    Restore();
    if (file_ != nullptr) std::fclose(file_);
  }

  bool Active() const { return saved_ >= 0; }

  // Brings standard output back and copies what was set aside to standard error.
  void ShowOnStandardError() {
    Restore();
    std::rewind(file_);
    char block[4096];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, file_)) > 0) std::fwrite(block, 1, n, stderr);
  }

 private:
  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stdout);
    SetConsoleSetAside(false);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
    saved_ = -1;
  }

  FILE* file_ = nullptr;
  int saved_ = -1;
};

// Runs `analyse` with its console lines set aside: they are not wanted beside an
// output of another form. When the analysis fails (or runs out of memory) they go
// to standard error, so that no message is lost.
int WithConsoleSetAside(const AnalyseInputFn& analyse, const char* listing, InputFacts& facts) {
  ConsoleAside aside;
  if (!aside.Active()) {
    std::fprintf(stderr, "tamberlisk-report: cannot set the console output aside: %s\n", std::strerror(errno));
    return 1;
  }
  int status;
  try {
    status = analyse(listing, facts);
  } catch (...) {
    aside.ShowOnStandardError();
    throw;
  }
  if (status != 0) aside.ShowOnStandardError();
  return status;
}

// One analysis into P, with the chains computed before the report. Returns the
// analysis's status (0 when the tables are ready).
int Analyse(const char* listing, const AnalyseInputFn& analyse, bool wantFacts, bool report, bool chainInStackR,
            bool chainsLater = false) {
  InputFacts input;
  FreeFuncs();
  P = FuncsState{};
  plan.chainInStackR = chainInStackR;
  plan.printReport = report;
  plan.chainsLater = chainsLater;
  plan.facts = ReadingFacts{};
  plan.chains = CallChains{};
  if (wantFacts) StartLineFacts();
  beforeReport = CompleteTables;
  const int status = report ? analyse(listing, input) : WithConsoleSetAside(analyse, listing, input);
  beforeReport = nullptr;
  TakeLineFacts(0);  // ends a collection that a failed reading left open
  return status;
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

}  // namespace

int TakeOutputOption(int argc, char** argv, int& i, OutputOptions& options, std::string& error) {
  const std::string arg = argv[i];
  const bool takesValue = arg == "--root" || arg == "--depth" || arg == "--max-stack" || arg == "--max-chain";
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
  if (arg == "--json") return format(OutputFormat::Json);
  if (arg == "--csv") return format(OutputFormat::Csv);
  if (arg == "--dot") return format(OutputFormat::Dot);
  if (arg == "--html") return format(OutputFormat::Html);
  if (arg == "--root") {
    options.root = argv[++i];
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
  return 0;
}

std::string CheckOutputOptions(const OutputOptions& options) {
  if ((options.root != nullptr || options.depth >= 0) && options.format != OutputFormat::Dot) {
    return "--root and --depth go with --dot";
  }
  if (options.depth >= 0 && options.root == nullptr) return "--depth needs --root";
  if (options.diff && (options.format == OutputFormat::Csv || options.format == OutputFormat::Dot)) {
    return "--diff writes a table or, with --json or --html, JSON or a page";
  }
  if (options.diff && options.stackr) return "--stackr changes the console report, which --diff does not print";
  return "";
}

int RunOutputs(const OutputOptions& options, const std::vector<const char*>& listings,
               const AnalyseInputFn& analyse) {
  // The frames and marks need the line facts: every output but the console report
  // shows them, the limits compare them and --stackr sums the frames.
  const bool wantFacts =
      options.format != OutputFormat::Report || options.limitChain || options.limitStack || options.stackr;
  bool written = true;
  if (options.diff) {
    // The chains of both builds sum their frames, which the line facts give (and the
    // page shows both builds' marks).
    const bool html = options.format == OutputFormat::Html;
    if (const int status = Analyse(listings[0], analyse, true, false, false)) return status;
    const std::vector<FunctionFigures> before = TakeFunctionFigures(plan.chains);
    if (const int status = Analyse(listings[1], analyse, true, false, false)) return status;
    const std::vector<FunctionFigures> after = TakeFunctionFigures(plan.chains);
    const BuildDiff diff = DiffBuilds(before, after);
    if (options.format == OutputFormat::Json) {
      written = WriteDiffJson(stdout, diff);
    } else if (html) {
      written = WriteDiffHtml(stdout, listings[0], listings[1], diff);
    } else {
      written = WriteDiffText(stdout, listings[0], listings[1], diff);
    }
  } else {
    const bool report = options.format == OutputFormat::Report;
    const bool json = options.format == OutputFormat::Json;
    if (const int status = Analyse(listings[0], analyse, wantFacts, report, options.stackr, json)) return status;
    switch (options.format) {
      case OutputFormat::Report:
        written = std::fflush(stdout) == 0 && !std::ferror(stdout);
        break;
      case OutputFormat::Json:
        written = WriteJsonReportComputingChains(stdout, listings[0], plan.facts, plan.chains);
        break;
      case OutputFormat::Csv:
        written = WriteCsvFunctions(stdout, plan.chains);
        break;
      case OutputFormat::Html:
        written = WriteHtmlReport(stdout, listings[0], plan.chains);
        break;
      case OutputFormat::Dot: {
        std::vector<int32_t> roots;
        if (options.root != nullptr) {
          roots = FunctionsNamed(options.root);
          if (roots.empty()) {
            std::fprintf(stderr, "tamberlisk-report: no function named %s in %s\n", options.root, listings[0]);
            return 2;
          }
        }
        written = WriteDotGraph(stdout, plan.chains, FunctionsWithin(plan.chains.edges, roots, options.depth));
        break;
      }
    }
  }
  // A lost write is reported, with its reason, when the command closes its output.
  if (!written) return 1;
  const StackLimits limits{options.limitStack, options.maxStack, options.limitChain, options.maxChain};
  std::fflush(stdout);
  return ReportStackLimits(stderr, plan.chains, limits) ? 3 : 0;
}
