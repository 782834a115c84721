// Starting host programs: posix_spawnp with the objdump name mapping.
#include "platform/host_command.h"

#include <poll.h>
#include <sys/wait.h>

#include <cerrno>

#include "platform/display.h"

extern char** environ;

namespace platform {

namespace {

constexpr char kPowerPcObjdump[] = "powerpc-linux-gnu-objdump";

}  // namespace

int SpawnCommand(const std::vector<std::string>& words, const posix_spawn_file_actions_t* actions, pid_t& pid) {
  if (words.empty()) return EINVAL;
  std::vector<char*> argv;
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  // The program keeps the name it was called by (objdump's messages say
  // "objdump:"), whichever file runs it.
  if (words[0] == "objdump") {
    const int err = posix_spawnp(&pid, kPowerPcObjdump, actions, nullptr, argv.data(), environ);
    if (err != ENOENT) return err;
  }
  return posix_spawnp(&pid, words[0].c_str(), actions, nullptr, argv.data(), environ);
}

int WaitCommand(pid_t pid) {
  int status = 0;
  // While the window is open it is kept shown (what was covered repainted) as the
  // command runs; the input that comes meanwhile waits for the input checkpoint.
  constexpr int kServeMilliseconds = 10;
  for (pid_t ended = 0; ended != pid;) {
    ended = waitpid(pid, &status, WNOHANG);
    if (ended < 0 && errno != EINTR) return -1;
    if (ended == 0 && !ActiveDisplay().KeepShownWhileWaiting(kServeMilliseconds, -1)) {
      while ((ended = waitpid(pid, &status, 0)) < 0) {
        if (errno != EINTR) return -1;
      }
    }
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}

void WaitForCommandOutput(int fd) {
  pollfd readable{fd, POLLIN, 0};
  while (poll(&readable, 1, 0) == 0) {
    if (!ActiveDisplay().KeepShownWhileWaiting(100, fd)) return;
  }
}

}  // namespace platform
