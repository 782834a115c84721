// Option handling of the report command over the analysis run.
#include "tools/report_command.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis_run.h"
#include "analysis/funcs.h"
#include "analysis/outputs/input_facts.h"
#include "support/failure_line.h"
#include "support/input_file.h"
#include "analysis/listing_shape.h"
#include "analysis/readers.h"
#include "launch/disasm_command.h"
#include "platform/volume.h"
#include "tools/output_file.h"
#include "tools/report_outputs.h"
#include "tools/report_version.h"
#include "tools/standard_input_listing.h"

namespace {

const char kUsage[] =
    "usage: tamberlisk-report [OPTIONS] LISTING|EXECUTABLE|-\n"
    "       tamberlisk-report [OPTIONS] --diff OLD NEW\n"
    "Reads LISTING (a PowerPC listing as objdump -d prints it, or with --68k a 68k\n"
    "assembly listing; - reads it from standard input), analyses it and prints the\n"
    "report to standard output. An EXECUTABLE (an ELF file) is first disassembled by\n"
    "objdump -d into RAM:dump.asm, as the program does, and that listing is read.\n"
    "Options take their value as --option VALUE or --option=VALUE.\n"
    "\n"
    "  --68k            reads a 68k listing\n"
    "  --stackr         the report's StackR figures hold the stack through call chains\n"
    "  --json           one JSON document of the functions, calls and cycles instead\n"
    "  --csv            the functions as CSV instead\n"
    "  --html           one self-contained HTML page to open in a browser instead\n"
    "  --dot            the call graph for Graphviz instead\n"
    "  --root NAME      (with --dot, repeatable) only the functions reached from NAME\n"
    "  --depth N        (with --root) within N calls\n"
    "  --callers        (with --root) the functions that reach NAME instead\n"
    "  --demangle       adds the demangled C++ names to the outputs\n"
    "  --max-stack N    status 3 when a function's stack exceeds N\n"
    "  --max-chain N    status 3 when a function's chain stack exceeds N\n"
    "  --format F       how the limits are told on standard error: text (default),\n"
    "                   github (::error lines) or markdown (a table)\n"
    "  --max-violations N  at most N functions told per limit (default 20)\n"
    "  --diff           compares two listings (or executables): added, removed and\n"
    "                   changed functions; the limits apply to NEW\n"
    "  --sort KEY       (with --diff) rows by the change of size (default), stack or chain\n"
    "  --max-stack-increase N  (with --diff) status 3 when a stack grew by more than N\n"
    "  --max-chain-increase N  (with --diff) status 3 when a chain stack grew by more than N\n"
    "  -o, --output FILE  writes the output to FILE, whole or not at all\n"
    "  --version        the version and the objdump that disassembles executables\n"
    "  --help           this text\n";

int UsageError(const std::string& message) {
  std::fprintf(stderr, "tamberlisk-report: %s (try --help)\n", message.c_str());
  return 2;
}

// Options whose value may follow as "--option=VALUE".
bool TakesValue(const std::string& option) {
  for (const char* name : {"--root", "--depth", "--max-stack", "--max-chain", "--output", "--format",
                           "--max-violations", "--sort", "--max-stack-increase", "--max-chain-increase"}) {
    if (option == name) return true;
  }
  return false;
}

// A standard input listing, read at most once per run.
struct StandardInput {
  FILE* file = nullptr;
  ~StandardInput() {
    if (file != nullptr) std::fclose(file);
  }
};

// 0 for tables read from a listing of the expected kind; else 1, having said why
// on standard error (the report has been printed as for any listing).
int RefuseListing(const char* path, bool use68k, FILE* console) {
  const std::string why = ListingRefusal(path, use68k);
  if (why.empty()) return 0;
  // A console set aside comes to standard error whole when the run fails: the
  // line then follows it there, in order.
  std::fflush(console);
  std::fprintf(console == stdout ? stderr : console, "tamberlisk-report: %s\n", why.c_str());
  return 1;
}

// Analyses one listing or executable into P as the program does, with `steps`
// (the report included unless they leave it out), and notes what the input was.
// Returns 0 when the tables are ready, 1 when the analysis or the disassembly
// failed, 2 for a usage error.
int AnalyseInput(const char* listing, bool use68k, StandardInput& standardInput, AnalysisSteps steps,
                 AnalysisResult& result, InputFacts& facts) {
  steps.reader = use68k ? ReadFuncsAdis : ReadFuncsObjdump;
  if (std::strcmp(listing, "-") == 0) {
    facts = ListingFacts("-", "");
    std::string error;
    standardInput.file = ReadStandardInputListing(error);
    if (standardInput.file == nullptr) {
      std::fprintf(stderr, "tamberlisk-report: %s\n", error.c_str());
      return 1;
    }
    if (BeginsLikeElf(standardInput.file)) {
      return UsageError("standard input holds an executable: name its file instead of -");
    }
    std::fprintf(steps.console, "<Tamberlisk: - >\n");
    result = AnalyseFile(standardInput.file, steps);
    return result.read == 1 ? RefuseListing("-", use68k, steps.console) : 1;
  }
  std::string hostPath;
  platform::VolumeError error;
  const bool resolved = platform::ResolveVolumePath(listing, hostPath, error);
  facts = ListingFacts(listing, resolved ? hostPath : listing);
  // An executable is disassembled first, with the program's own launch. Only a
  // regular file is looked into: anything else goes to ReadASM, which refuses it.
  const bool regular = resolved && IsRegularFile(hostPath.c_str());
  const bool executable = regular && IsElfFile(listing);
  // An archive is the launch's to refuse, as the program does.
  if (executable || (regular && IsArchiveFile(listing))) {
    // objdump's listing of an executable is always in the PowerPC form.
    if (use68k && executable) return UsageError(std::string("--68k reads 68k listings, not executables: ") + listing);
    std::string why;
    facts = ExecutableFacts(listing, hostPath, why);
    if (!RunDisasm(listing, steps.console)) return 1;
    listing = kListingPath;
    // The lock is given up as soon as the listing has been read.
    steps.listingRead = ReleaseListing;
  }
  result = AnalyseListing(listing, steps);
  const int32_t ok = result.read;
  // The listing has been read: another run may make its own now.
  ReleaseListing();
  // objdump's own listing of an executable is never refused.
  if (ok == 1 && !executable) return RefuseListing(listing, use68k, steps.console);
  return ok == 1 ? 0 : 1;
}

// An executable among the inputs is disassembled into the listing file: when
// that file is itself one of the inputs (the --diff of OLD.elf and RAM:dump.asm),
// it would be overwritten before or after it is read. The refusal, or "".
std::string ListingOverwritesAnInput(const std::vector<const char*>& listings) {
  platform::VolumeError error;
  auto isExecutable = [&error](const char* input) {
    std::string hostPath;
    return platform::ResolveVolumePath(input, hostPath, error) && IsRegularFile(hostPath.c_str()) && IsElfFile(input);
  };
  for (const char* executable : listings) {
    if (!isExecutable(executable)) continue;
    std::string listingHost;
    if (!platform::ResolveVolumePath(kListingPath, listingHost, error)) return "";
    for (const char* named : listings) {
      std::string hostPath;
      if (named != executable && platform::ResolveVolumePath(named, hostPath, error) &&
          IsSameFile(hostPath.c_str(), listingHost.c_str())) {
        return std::string("disassembling ") + executable + " would overwrite " + named +
               ", which is an input: copy it elsewhere first";
      }
    }
  }
  return "";
}

}  // namespace

int RunReportCommand(int argc, char** argv) {
  // "--option=VALUE" becomes "--option" "VALUE", for the options that take one.
  std::vector<std::string> words;
  bool ended = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const size_t equals = arg.find('=');
    if (!ended && arg.compare(0, 2, "--") == 0 && equals != std::string::npos) {
      const std::string option = arg.substr(0, equals);
      if (!TakesValue(option)) return UsageError(option + " takes no value");
      words.push_back(option);
      words.push_back(arg.substr(equals + 1));
      continue;
    }
    if (arg == "--") ended = true;
    words.push_back(arg);
  }
  std::vector<char*> args = {argv[0]};
  for (std::string& w : words) args.push_back(w.data());
  args.push_back(nullptr);
  const int count = static_cast<int>(args.size()) - 1;

  bool use68k = false;
  OutputOptions outputs;
  const char* outputPath = nullptr;
  std::vector<const char*> listings;
  bool optionsEnded = false;
  for (int i = 1; i < count; ++i) {
    const char* arg = args[i];
    if (!optionsEnded && std::strcmp(arg, "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (!optionsEnded && std::strcmp(arg, "--version") == 0) {
      std::fputs(ReportVersionText(TAMBERLISK_VERSION).c_str(), stdout);
      return 0;
    }
    if (!optionsEnded && std::strcmp(arg, "--68k") == 0) {
      use68k = true;
    } else if (!optionsEnded && std::strcmp(arg, "--") == 0) {
      optionsEnded = true;
    } else if (!optionsEnded && (std::strcmp(arg, "-o") == 0 || std::strcmp(arg, "--output") == 0)) {
      if (i + 1 >= count) return UsageError(std::string(arg) + " needs a file name");
      if (outputPath != nullptr) return UsageError("one output file only");
      outputPath = args[++i];
    } else if (!optionsEnded && arg[0] == '-' && arg[1] != '\0') {
      std::string error;
      const int taken = TakeOutputOption(count, args.data(), i, outputs, error);
      if (taken < 0) return UsageError(error);
      if (taken == 0) return UsageError(std::string("unknown option ") + arg);
    } else {
      listings.push_back(arg);
    }
  }
  const size_t wanted = outputs.diff ? 2 : 1;
  if (listings.empty()) return UsageError("no listing given");
  if (listings.size() < wanted) return UsageError("--diff needs two listings");
  if (listings.size() > wanted) return UsageError(std::string("more than one listing: ") + listings[wanted]);
  if (const std::string error = CheckOutputOptions(outputs); !error.empty()) return UsageError(error);
  if (listings.size() == 2 && std::strcmp(listings[0], "-") == 0 && std::strcmp(listings[1], "-") == 0) {
    return UsageError("standard input can be read only once");
  }
  if (outputPath != nullptr) {
    for (const char* listing : listings) {
      std::string hostPath;
      platform::VolumeError error;
      if (platform::ResolveVolumePath(listing, hostPath, error) && IsSameFile(hostPath.c_str(), outputPath)) {
        return UsageError(std::string("the output file is an input: ") + outputPath);
      }
    }
  }

  if (const std::string error = ListingOverwritesAnInput(listings); !error.empty()) return UsageError(error);

  OutputFile outputFile;
  if (outputPath != nullptr) {
    std::string error;
    if (!outputFile.Begin(outputPath, error)) {
      std::fprintf(stderr, "tamberlisk-report: %s\n", error.c_str());
      return 1;
    }
  }
  StandardInput standardInput;
  auto analyse = [&](const char* listing, const AnalysisSteps& steps, AnalysisResult& result, InputFacts& facts) {
    return AnalyseInput(listing, use68k, standardInput, steps, result, facts);
  };
  int status;
  if (outputs.Any()) {
    status = RunOutputs(outputs, listings, analyse);
  } else {
    InputFacts facts;
    AnalysisResult result;
    status = analyse(listings[0], AnalysisSteps{}, result, facts);
  }
  std::fflush(stdout);
  FreeFuncs();
  // The output is whole when the run ended well or with a limit exceeded.
  if (outputPath != nullptr && (status == 0 || status == 3)) {
    std::string error;
    if (!outputFile.Commit(error)) {
      std::fprintf(stderr, "tamberlisk-report: %s\n", error.c_str());
      return 1;
    }
  }
  return status;
}
