// Running a command line and pausing.
#pragma once

#include "platform/exec.h"

// Tags (values of this layer's own).
constexpr Tag DOS_TagBase = TAG_USER + 0x54000;
constexpr Tag NP_Name = DOS_TagBase + 1;
constexpr Tag NP_CloseError = DOS_TagBase + 2;
constexpr Tag SYS_Asynch = DOS_TagBase + 3;

struct DOSIFace : Interface {
  // Runs a command line in the shell's syntax (words, double-quoted words with
  // '*' escapes, >file, >>file and <file redirections) and waits for it to end.
  // Returns the command's exit status, or -1 when it could not be started (a
  // short message then goes to standard error). Never runs a shell.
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
