// Ending the commands of a run that a signal ends: each watched process gets
// SIGTERM, the partial output file is removed, and the signal then ends this
// process as it would have without the handler.
#include "platform/run_ending.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace platform {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
// The most command processes at once: every objdump segment and its version query.
constexpr int kSlots = 80;
constexpr std::size_t kPathBytes = 4096;

std::atomic<pid_t> watched[kSlots];
// The partial file's path, valid while partialSet is true.
char partialPath[kPathBytes];
std::atomic<bool> partialSet{false};

// Only async-signal-safe calls: kill, unlink, sigaction, raise.
void EndRun(int signal) {
  for (std::atomic<pid_t>& slot : watched) {
    const pid_t pid = slot.load();
    if (pid > 0) kill(pid, SIGTERM);
  }
  if (partialSet.load()) unlink(partialPath);
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(signal, &byDefault, nullptr);
  raise(signal);
}

void InstallHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int signal : kSignals) {
    struct sigaction current {};
    // A signal the user or a parent chose to ignore or handle stays as it is.
    if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction ending {};
    ending.sa_handler = EndRun;
    sigemptyset(&ending.sa_mask);
    // One handler at a time, whichever of the signals comes.
    for (int other : kSignals) sigaddset(&ending.sa_mask, other);
    ending.sa_flags = SA_RESETHAND;
    sigaction(signal, &ending, nullptr);
  }
}

}  // namespace

bool WatchCommand(pid_t pid) {
  InstallHandlers();
  for (std::atomic<pid_t>& slot : watched) {
    pid_t empty = 0;
    if (slot.compare_exchange_strong(empty, pid)) return true;
  }
  return false;
}

void ForgetCommand(pid_t pid) {
  for (std::atomic<pid_t>& slot : watched) {
    pid_t mine = pid;
    if (slot.compare_exchange_strong(mine, 0)) return;
  }
}

void NotePartialFile(const std::string& hostPath) {
  InstallHandlers();
  partialSet.store(false);
  if (hostPath.size() >= kPathBytes) return;
  std::memcpy(partialPath, hostPath.c_str(), hostPath.size() + 1);
  partialSet.store(true);
}

void ForgetPartialFile() { partialSet.store(false); }

}  // namespace platform
