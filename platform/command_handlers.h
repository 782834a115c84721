// Commands that a module above this layer handles itself: a command name may stand
// for other host programs, take its operands as files, and make its output itself
// where it knows a better way than running the program once.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/command_line.h"

namespace platform {

enum class HandledOutput {
  Written,      // the whole output is in the file
  NotHandled,   // nothing written: the program runs as the command line says
  WriteFailed,  // the output could not be written whole (the error number is given)
};

struct CommandHandler {
  // Host programs tried in this order (posix_spawnp, through PATH) before the
  // command's own name; the program keeps the name it was called by.
  std::vector<std::string> programs;
  // Every operand that is no option (does not begin with '-') names a file,
  // which the program reads itself: a volume name (RAM:prog) is given as its
  // host path.
  bool operandsAreFiles = false;
  // When set, is offered every command line of this name that has an output
  // file (`outFd`, open for writing) before the program runs; it writes the
  // output whole (Written), writes nothing (NotHandled), or fails a write
  // (WriteFailed, the error number in `writeError`).
  std::function<HandledOutput(const CommandLine& line, int outFd, int& writeError)> makeOutput;
};

// Makes `handler` the handler of the command `name`, in place of any earlier one.
// Called while no command runs (at start-up, before the first command).
void RegisterCommand(const std::string& name, CommandHandler handler);

// The handler of the command `name`; nullptr when none is registered.
const CommandHandler* FindCommandHandler(const std::string& name);

}  // namespace platform
