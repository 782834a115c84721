// The progress of a running command, told to the program's hook from the waits.
#include "platform/command_progress.h"

#include <sys/stat.h>

#include <vector>

#include "platform/display.h"
#include "platform/os_state.h"

namespace platform {
namespace {

CommandWaitHook hook = nullptr;
uint64_t copied = 0;
std::vector<int> outputFiles;

}  // namespace

void SetCommandWaitHook(CommandWaitHook h) { hook = h; }

bool KeepWindowShown(int milliseconds) {
  // The window is tested first, so without one the display is not asked to wait and the result is
  // false at once.
  return Os().window != nullptr && ActiveDisplay().KeepShownWhileWaiting(milliseconds, -1);
}

void StartCommandProgress() {
  copied = 0;
  outputFiles.clear();
}

void AddCommandOutput(uint64_t bytes) { copied += bytes; }

void WatchCommandOutputFile(int fd) { outputFiles.push_back(fd); }

// Descriptors are listed by number: one closed and reused while still listed would add another
// file's size to the total.
void ForgetCommandOutputFile(int fd) { std::erase(outputFiles, fd); }

void ForgetCommandOutputFiles() { outputFiles.clear(); }

void CommandWaiting() {
  if (hook == nullptr) return;
  // Summed afresh on each call, so a growing file is not counted twice: 100 bytes copied and files
  // of 50 and 30 give 180.
  uint64_t written = copied;
  for (int fd : outputFiles) {
    struct stat st {};
    if (fstat(fd, &st) == 0 && st.st_size > 0) written += static_cast<uint64_t>(st.st_size);
  }
  hook(written);
}

}  // namespace platform
