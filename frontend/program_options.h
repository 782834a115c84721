// The program's command line: the options that have an effect and the one file
// it may name. Everything else on the command line is accepted and has no effect.
#pragma once

#include <string>

struct ProgramOptions {
  bool stackr = false;    // --stackr: the StackR figures are the chain stack
  bool demangle = false;  // --demangle: C++ names shown demangled from the start
  bool help = false;      // --help: print the usage and end
  bool version = false;   // --version: print the version and end
  std::string file;       // the requester opens on it, chosen already; empty for none
};

// The first argument that is no option (or the one after "--") is the file, made
// absolute against the current folder.
ProgramOptions ReadProgramOptions(int argc, char** argv);

// What --help and --version print.
extern const char kProgramUsage[];
extern const char kProgramVersion[];
