// Starting a program with posix_spawnp and reading its output through a pipe.
#include "tests/support/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

// Queues the child's directory and stream changes as spawn file actions, starts it, drains its
// output and then waits for it. SpawnSetup owns the actions and both pipe ends, so each early
// return releases them. The pipe exists only when no output path is given.
extern char** environ;

namespace {

// Closes the file actions and the pipe ends whatever way RunProgram leaves.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  int pipe[2] = {-1, -1};
  SpawnSetup() { posix_spawn_file_actions_init(&actions); }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    for (int fd : pipe) {
      if (fd >= 0) close(fd);
    }
  }
};

}  // namespace

int RunProgram(const std::vector<std::string>& arguments, const ProgramRun& run, std::string& output) {
  output.clear();
  if (arguments.empty()) return -1;
  SpawnSetup setup;
  // File actions run in the order added, so relative output and error paths resolve inside
  // workDir.
  if (!run.workDir.empty() && posix_spawn_file_actions_addchdir_np(&setup.actions, run.workDir.c_str()) != 0) {
    return -1;
  }
  if (!run.outputPath.empty()) {
    if (posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, run.outputPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644) != 0) {
      return -1;
    }
  } else {
    // Close-on-exec leaves the child only the copy made by dup2.
    if (pipe2(setup.pipe, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_adddup2(&setup.actions, setup.pipe[1], STDOUT_FILENO);
  }
  if (run.quietErrors) {
    posix_spawn_file_actions_addopen(&setup.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  } else if (!run.errorPath.empty()) {
    posix_spawn_file_actions_addopen(&setup.actions, STDERR_FILENO, run.errorPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }

  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &setup.actions, nullptr, argv.data(), environ) != 0) return -1;

  if (setup.pipe[1] >= 0) {
    // While the parent held this end, read would never report end of file; -1 stops the destructor
    // closing it twice.
    close(setup.pipe[1]);
    setup.pipe[1] = -1;
    char block[65536];
    for (;;) {
      ssize_t n = read(setup.pipe[0], block, sizeof block);
      if (n > 0) {
        output.append(block, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        break;
      }
    }
  }
  int status = 0;
  // Waiting comes after draining, since a child blocked on a full pipe would never exit.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // Exit code 3 returns 3; death by a signal returns -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
