// The program's command line.
#include "frontend/program_options.h"

#include <unistd.h>

#include <cstring>

const char kProgramUsage[] =
    "usage: tamberlisk [--stackr] [--demangle] [FILE]\n"
    "Shows the functions and the call graph of a PowerPC executable. The file\n"
    "requester opens on FILE, already chosen, or in the folder last used.\n"
    "  --stackr     the StackR column holds the stack through call chains\n"
    "  --demangle   C++ names shown demangled (the key C switches)\n"
    "  --help       print this and end\n"
    "  --version    print the version and end\n"
    "In the window: / find by name, n next, g go to an address, i the row's whole\n"
    "name and figures, x its disassembly, r reverse the order, C demangle, Backspace\n"
    "back in the calls view; Escape, q or Q ends the run.\n";

const char kProgramVersion[] = "tamberlisk " TAMBERLISK_VERSION "\n";

namespace {

// The path is joined as it stands, so "./" and ".." stay in it: in "/work", "a.elf" becomes
// "/work/a.elf". When the current folder can't be had, or doesn't fit the buffer, the relative
// path is returned unchanged.
std::string Absolute(const char* path) {
  if (path[0] == '/') return path;
  char cwd[4096];
  if (getcwd(cwd, sizeof cwd) == nullptr) return path;
  return std::string(cwd) + "/" + path;
}

}  // namespace

ProgramOptions ReadProgramOptions(int argc, char** argv) {
  ProgramOptions options;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg == nullptr) continue;
    // Until "--" is seen, whatever starts with '-' is consumed here, an unknown option or a lone
    // "-" included. After it such arguments fall through to the file: "-- -x" names the file "-x".
    if (!optionsEnded && arg[0] == '-') {
      if (std::strcmp(arg, "--") == 0) optionsEnded = true;
      // The "or" keeps a flag set once it was seen, since later arguments would otherwise clear
      // it.
      options.stackr = options.stackr || std::strcmp(arg, "--stackr") == 0;
      options.demangle = options.demangle || std::strcmp(arg, "--demangle") == 0;
      options.help = options.help || std::strcmp(arg, "--help") == 0;
      options.version = options.version || std::strcmp(arg, "--version") == 0;
      continue;
    }
    // The first file wins and later ones are ignored. An empty argument is passed over, or
    // Absolute would turn it into the current folder with a slash.
    if (options.file.empty() && arg[0] != '\0') options.file = Absolute(arg);
  }
  return options;
}
