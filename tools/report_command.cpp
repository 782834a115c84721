// Option handling of the report command over the analysis run.
#include "tools/report_command.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/analysis_run.h"
#include "analysis/funcs.h"
#include "analysis/input_file.h"
#include "analysis/readers.h"
#include "frontend/disasm_command.h"
#include "platform/volume.h"
#include "tools/report_outputs.h"

namespace {

const char kUsage[] =
    "usage: tamberlisk-report [--68k] [--stackr] [--json | --csv | --dot [--root NAME] [--depth N]]\n"
    "                         [--max-stack N] [--max-chain N] LISTING|EXECUTABLE\n"
    "       tamberlisk-report [--68k] --diff [--json] [--max-stack N] [--max-chain N] OLD NEW\n"
    "Reads LISTING (a PowerPC listing as objdump -d prints it, or with --68k a 68k\n"
    "assembly listing), analyses it and prints the report to standard output.\n"
    "An EXECUTABLE (an ELF file) is first disassembled by objdump -d into\n"
    "RAM:dump.asm, as the program does, and that listing is read.\n"
    "\n"
    "  --stackr       the report's StackR figures hold the stack through call chains\n"
    "  --json         one JSON document of functions, calls and statistics instead\n"
    "  --csv          the functions as CSV instead\n"
    "  --dot          the call graph for Graphviz instead; --root NAME and --depth N\n"
    "                 keep only the functions within N calls from NAME\n"
    "  --max-stack N  status 3 when a function's stack exceeds N (listed on stderr)\n"
    "  --max-chain N  status 3 when a function's chain stack exceeds N\n"
    "  --diff         compares two listings (or executables): added, removed and\n"
    "                 changed functions; the limits apply to NEW\n";

// 1 when path (a volume name resolved) is a regular file.
int32_t IsRegularHostFile(const char* path) {
  std::string hostPath, error;
  return platform::ResolveVolumePath(path, hostPath, error) && IsRegularFile(hostPath.c_str()) ? 1 : 0;
}

int UsageError(const char* message, const char* detail) {
  std::fprintf(stderr, "tamberlisk-report: %s%s\n%s", message, detail, kUsage);
  return 2;
}

// Analyses one listing or executable into P as the program does, the report
// included unless beforeReport leaves it out. Returns 0 when the tables are
// ready, 1 when the analysis or the disassembly failed, 2 for a usage error.
int AnalyseInput(const char* listing, bool use68k) {
  // An executable is disassembled first, with the program's own launch. Only a
  // regular file is looked into: anything else goes to ReadASM, which refuses it.
  if (IsRegularHostFile(listing) && IsElfFile(listing)) {
    // objdump's listing of an executable is always in the PowerPC form.
    if (use68k) return UsageError("--68k reads 68k listings, not executables: ", listing);
    if (!RunDisasm(listing)) return 1;
    listing = kListingPath;
  }
  const int32_t ok = ReadASMWith(listing, use68k ? ReadFuncsAdis : ReadFuncsObjdump);
  // The listing has been read: another run may make its own now.
  ReleaseListing();
  return ok == 1 ? 0 : 1;
}

}  // namespace

int RunReportCommand(int argc, char** argv) {
  bool use68k = false;
  OutputOptions outputs;
  std::vector<const char*> listings;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (!optionsEnded && std::strcmp(arg, "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (!optionsEnded && std::strcmp(arg, "--68k") == 0) {
      use68k = true;
    } else if (!optionsEnded && std::strcmp(arg, "--") == 0) {
      optionsEnded = true;
    } else if (!optionsEnded && arg[0] == '-' && arg[1] != '\0') {
      std::string error;
      const int taken = TakeOutputOption(argc, argv, i, outputs, error);
      if (taken < 0) return UsageError(error.c_str(), "");
      if (taken == 0) return UsageError("unknown option ", arg);
    } else {
      listings.push_back(arg);
    }
  }
  const size_t wanted = outputs.diff ? 2 : 1;
  if (listings.empty()) return UsageError("no listing given", "");
  if (listings.size() < wanted) return UsageError("--diff needs two listings", "");
  if (listings.size() > wanted) return UsageError("more than one listing: ", listings[wanted]);
  if (const std::string error = CheckOutputOptions(outputs); !error.empty()) return UsageError(error.c_str(), "");

  int status;
  if (outputs.Any()) {
    status = RunOutputs(outputs, listings, [use68k](const char* listing) { return AnalyseInput(listing, use68k); });
  } else {
    status = AnalyseInput(listings[0], use68k);
  }
  std::fflush(stdout);
  FreeFuncs();
  return status;
}
