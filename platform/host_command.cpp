// Starting host programs: posix_spawnp with the objdump name mapping.
#include "platform/host_command.h"

#include <sys/wait.h>

#include <cerrno>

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
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}

}  // namespace platform
