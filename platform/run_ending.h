// What a run leaves behind when a signal ends it (kill, Ctrl-C, a closed
// terminal): the commands it started are ended with it, and the output file it
// was writing under a temporary name is removed.
#pragma once

#include <sys/types.h>

#include <string>

namespace platform {

// Notes a command process this run started and has not yet waited for; the first
// call installs the handlers for SIGTERM, SIGINT and SIGHUP (where the signal's
// action is still the default). Returns false when no slot is free (the process
// then runs on unwatched).
bool WatchCommand(pid_t pid);
// The process has ended and was waited for.
void ForgetCommand(pid_t pid);

// The file the run is writing under a temporary name, removed should a signal end
// the run before ForgetPartialFile; one at a time.
void NotePartialFile(const std::string& hostPath);
void ForgetPartialFile();

}  // namespace platform
