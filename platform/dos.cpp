// DOS: running a command line as a process of its own (never through a
// shell), and pausing while the display turns input into messages.
#include "platform/dos.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/volume.h"

extern char** environ;

namespace {

constexpr int kMillisecondsPerTick = 20;

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The directories searched for a command: PATH, or without it the system's
// default path, which is also where posix_spawnp looks then.
std::string SearchPath() {
  if (const char* path = std::getenv("PATH")) return path;
  std::string dirs(confstr(_CS_PATH, nullptr, 0), '\0');
  if (!dirs.empty()) confstr(_CS_PATH, dirs.data(), dirs.size());
  if (!dirs.empty()) dirs.pop_back();  // the terminating NUL
  return dirs;
}

// The first executable of this name in a directory of the search path, or empty.
std::string FindOnPath(const std::string& name) {
  std::string dirs = SearchPath();
  if (dirs.empty()) return {};
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
    if (IsExecutableFile(candidate)) return candidate;
    start = end + 1;
  }
  return {};
}

// The host program for a command name: objdump is the PowerPC-capable one
// where it is installed; every other name is looked up on PATH as it is.
std::string HostProgram(const std::string& command) {
  if (command == "objdump") {
    std::string powerpc = FindOnPath("powerpc-linux-gnu-objdump");
    if (!powerpc.empty()) return powerpc;
  }
  return command;
}

// Opens a redirection file; -1 after a message when it cannot be opened.
int OpenRedirection(const std::string& name, int flags) {
  std::string hostPath, error;
  if (!platform::ResolveVolumePath(name.c_str(), hostPath, error)) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
    return -1;
  }
  int fd = open(hostPath.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) std::fprintf(stderr, "cannot open %s: %s\n", name.c_str(), std::strerror(errno));
  return fd;
}

// Runs the parsed command and waits for it; -1 when it cannot be started.
LONG Run(const platform::CommandLine& line) {
  int inFd = -1, outFd = -1;
  if (!line.input.empty() && (inFd = OpenRedirection(line.input, O_RDONLY)) < 0) return -1;
  if (!line.output.empty()) {
    outFd = OpenRedirection(line.output, O_WRONLY | O_CREAT | (line.append ? O_APPEND : O_TRUNC));
    if (outFd < 0) {
      if (inFd >= 0) close(inFd);
      return -1;
    }
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (inFd >= 0) posix_spawn_file_actions_adddup2(&actions, inFd, STDIN_FILENO);
  if (outFd >= 0) posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
  // The command gets the three standard streams and nothing else of this
  // process: no descriptor opened without close-on-exec (by us or by a library)
  // leaks into it.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

  std::string program = HostProgram(line.words[0]);
  std::vector<char*> argv;
  for (const std::string& w : line.words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);

  // What this program printed so far comes before the command's output.
  std::cout.flush();
  std::fflush(nullptr);
  pid_t pid = 0;
  int err = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (inFd >= 0) close(inFd);
  if (outFd >= 0) close(outFd);
  if (err != 0) {
    if (err == ENOENT) {
      std::fprintf(stderr, "%s: unknown command\n", line.words[0].c_str());
    } else {
      std::fprintf(stderr, "%s: cannot run: %s\n", line.words[0].c_str(), std::strerror(err));
    }
    return -1;
  }

  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);  // ended by a signal
}

}  // namespace

LONG DOSIFace::SystemTagList(CONST_STRPTR command, const TagItem*) {
  // NP_Name, NP_CloseError and SYS_Asynch change nothing here: the command
  // always runs synchronously in a process of its own.
  if (command == nullptr) {
    std::fprintf(stderr, "no command line\n");
    return -1;
  }
  platform::CommandLine line;
  std::string error;
  if (!platform::ParseCommandLine(command, line, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return -1;
  }
  if (line.words.empty()) {
    std::fprintf(stderr, "no command in command line\n");
    return -1;
  }
  LONG result = Run(line);
  platform::TakeInputThatArrivedWhileBlocked();
  return result;
}

void DOSIFace::Delay(LONG ticks) {
  std::vector<platform::DisplayEvent> events;
  constexpr LONG kMaxTicks = 24 * 60 * 60 * 50;  // a day
  LONG clamped = ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks);
  platform::ActiveDisplay().Pause(static_cast<int>(clamped) * kMillisecondsPerTick, events);
  platform::HandleDisplayEvents(events);
}
