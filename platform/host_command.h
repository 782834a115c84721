// Starting host programs for command lines: a registered command name stands for
// the programs its handler names where one is installed, else for itself on PATH.
#pragma once

#include <spawn.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace platform {

// Starts `words` (the command name, then its arguments, each passed unchanged;
// never through a shell) with posix_spawnp and the given file actions. A
// command with a handler (command_handlers.h) runs the first of its programs that
// is found, else the program of its own name. Returns 0 with `pid` set, or the
// error number.
int SpawnCommand(const std::vector<std::string>& words, const posix_spawn_file_actions_t* actions, pid_t& pid);

// Waits for a started command: its exit status, 128 + the signal number when a
// signal ended it, or -1 when it cannot be waited for.
// While the window is open, it is kept shown meanwhile (KeepShownWhileWaiting).
int WaitCommand(pid_t pid);

// Returns when a command's output `fd` can be read (or has ended), keeping the
// window shown meanwhile.
void WaitForCommandOutput(int fd);

}  // namespace platform
