// Running a command line and pausing.
#pragma once

#include <string>

#include "platform/exec.h"

// Tags (values of this layer's own).
constexpr Tag DOS_TagBase = TAG_USER + 0x54000;
constexpr Tag NP_Name = DOS_TagBase + 1;
constexpr Tag NP_CloseError = DOS_TagBase + 2;
constexpr Tag SYS_Asynch = DOS_TagBase + 3;
// Data: a platform::CommandError that SystemTagList fills with why it returned -1
// (failure None after a command that ran).
constexpr Tag SYS_CommandError = DOS_TagBase + 4;

struct DOSIFace : Interface {
  // Runs a command line in the shell's syntax (words, double-quoted words with
  // '*' escapes, >file, >>file and <file redirections) and waits for it to end.
  // Returns the command's exit status, or -1 when it could not be started or
  // its output could not be written whole; the SYS_CommandError record, when
  // given, then says why. Never runs a shell; prints nothing of its own.
  //
  // The command's standard output reaches a >file through this process, every
  // write checked: when it cannot all be written (a full disk) the file is
  // removed. A file on RAM: is never opened through a symbolic link, and >file
  // there is written under a temporary name beside it (NAME.part-PID) and
  // renamed into place only when the command ended well and every write went
  // through: an interrupted or failed run leaves the previous file as it was. A
  // command with a registered handler (command_handlers.h) runs the programs it
  // names, has its operands on a volume given as host paths, and may make its
  // output itself.
  LONG SystemTagList(CONST_STRPTR command, const TagItem* tags);
  template <class... Args>
  LONG SystemTags(CONST_STRPTR command, Args... tags) {
    auto list = MakeTagList(tags...);
    return SystemTagList(command, list.data());
  }
  // Pauses ticks/50 s; meanwhile the display turns user input into messages.
  void Delay(LONG ticks);
};

// Provided by the start-up code before main runs.
extern DOSIFace* IDOS;

namespace platform {

enum class CommandFailure {
  None,              // the command ran (whatever its exit status)
  CannotStart,       // no command, a bad command line, a program that cannot run, a redirection that cannot be opened
  VolumeRefused,     // the RAM directory cannot be used
  OutputNotWritten,  // the output could not be written whole: the file was removed
  OutputNotCreated,  // the output file could not be made (no room for a file, a directory of that name)
};

struct CommandError {
  CommandFailure failure = CommandFailure::None;
  int error = 0;        // the error number, where there is one (ENOSPC: the disk is full)
  std::string message;  // one line saying what failed, without a line end
};

}  // namespace platform
