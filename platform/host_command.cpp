// Starting host programs: posix_spawnp, trying first the programs that a
// registered command name stands for.
#include "platform/host_command.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>

#include <cerrno>

#include "platform/command_handlers.h"
#include "platform/command_progress.h"
#include "platform/display.h"
#include "platform/run_ending.h"

extern char** environ;

namespace platform {

namespace {

int Spawn(const std::vector<std::string>& words, const posix_spawn_file_actions_t* actions,
          const posix_spawnattr_t* attributes, pid_t& pid) {
  std::vector<char*> argv;
  for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  // The program keeps the name it was called by (its messages name it so),
  // whichever file runs it.
  if (const CommandHandler* handler = FindCommandHandler(words[0])) {
    for (const std::string& program : handler->programs) {
      const int err = posix_spawnp(&pid, program.c_str(), actions, attributes, argv.data(), environ);
      if (err != ENOENT) return err;
    }
  }
  return posix_spawnp(&pid, words[0].c_str(), actions, attributes, argv.data(), environ);
}

}  // namespace

int SpawnCommand(const std::vector<std::string>& words, const posix_spawn_file_actions_t* actions, pid_t& pid) {
  if (words.empty()) return EINVAL;
  // The signals that end a run wait until the new process is watched, so that
  // it never outlives a run that a signal ends; the process itself starts with
  // the mask this one had.
  sigset_t ending, before;
  sigemptyset(&ending);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&ending, signal);
  pthread_sigmask(SIG_BLOCK, &ending, &before);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setsigmask(&attributes, &before);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  const int err = Spawn(words, actions, &attributes, pid);
  posix_spawnattr_destroy(&attributes);
  if (err == 0) WatchCommand(pid);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return err;
}

int WaitCommand(pid_t pid) {
  int status = 0;
  // While the window is open it is kept shown (what was covered repainted) as the
  // command runs; the input that comes meanwhile waits for the input checkpoint.
  constexpr int kServeMilliseconds = 10;
  auto unwaitable = [pid] {
    const int error = errno;
    ForgetCommand(pid);
    errno = error;
    return -1;
  };
  for (pid_t ended = 0; ended != pid;) {
    ended = waitpid(pid, &status, WNOHANG);
    if (ended < 0 && errno != EINTR) return unwaitable();
    if (ended == 0) CommandWaiting();
    if (ended == 0 && !ActiveDisplay().KeepShownWhileWaiting(kServeMilliseconds, -1)) {
      while ((ended = waitpid(pid, &status, 0)) < 0) {
        if (errno != EINTR) return unwaitable();
      }
    }
  }
  ForgetCommand(pid);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}

void WaitForCommandOutput(int fd) {
  pollfd readable{fd, POLLIN, 0};
  while (poll(&readable, 1, 0) == 0) {
    CommandWaiting();
    if (!ActiveDisplay().KeepShownWhileWaiting(100, fd)) return;
  }
}

}  // namespace platform
