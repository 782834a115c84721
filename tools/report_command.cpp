// Option handling of the report command over the analysis run.
#include "tools/report_command.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "analysis/analysis_run.h"
#include "analysis/funcs.h"
#include "analysis/input_file.h"
#include "analysis/readers.h"
#include "frontend/disasm_command.h"
#include "platform/volume.h"

namespace {

const char kUsage[] =
    "usage: tamberlisk-report [--68k] LISTING|EXECUTABLE\n"
    "Reads LISTING (a PowerPC listing as objdump -d prints it, or with --68k a 68k\n"
    "assembly listing), analyses it and prints the report to standard output.\n"
    "An EXECUTABLE (an ELF file) is first disassembled by objdump -d into\n"
    "RAM:dump.asm, as the program does, and that listing is read.\n";

// 1 when path (a volume name resolved) is a regular file.
int32_t IsRegularHostFile(const char* path) {
  std::string hostPath, error;
  return platform::ResolveVolumePath(path, hostPath, error) && IsRegularFile(hostPath.c_str()) ? 1 : 0;
}

int UsageError(const char* message, const char* detail) {
  std::fprintf(stderr, "tamberlisk-report: %s%s\n%s", message, detail, kUsage);
  return 2;
}

}  // namespace

int RunReportCommand(int argc, char** argv) {
  bool use68k = false;
  const char* listing = nullptr;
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
      return UsageError("unknown option ", arg);
    } else if (listing == nullptr) {
      listing = arg;
    } else {
      return UsageError("more than one listing: ", arg);
    }
  }
  if (listing == nullptr) return UsageError("no listing given", "");

  // An executable is disassembled first, with the program's own launch. Only a
  // regular file is looked into: anything else goes to ReadASM, which refuses it.
  if (IsRegularHostFile(listing) && IsElfFile(listing)) {
    // objdump's listing of an executable is always in the PowerPC form.
    if (use68k) return UsageError("--68k reads 68k listings, not executables: ", listing);
    if (!RunDisasm(listing)) {
      std::fflush(stdout);
      return 1;
    }
    listing = kListingPath;
  }
  int32_t ok = ReadASMWith(listing, use68k ? ReadFuncsAdis : ReadFuncsObjdump);
  // The listing has been read: another run may make its own now.
  ReleaseListing();
  std::fflush(stdout);
  FreeFuncs();
  return ok == 1 ? 0 : 1;
}
