// What a running command has written so far, told to the program while it waits:
// the layer calls the program's hook from its waits for the command (at least
// every 100 ms while the window is kept shown meanwhile), so that the program can
// show its progress in the window it keeps on one thread.
#pragma once

#include <cstdint>

namespace platform {

// Called with the bytes of output the command has written so far.
using CommandWaitHook = void (*)(uint64_t bytesWritten);

// Sets the hook (null for none, the default).
void SetCommandWaitHook(CommandWaitHook hook);

// Keeps the open window shown for `milliseconds` (repainting what needs it; the
// input that comes waits for the next input checkpoint). False when there is no
// window shown live (no window, or a display without real time), and nothing
// was waited for.
bool KeepWindowShown(int milliseconds);

// For the layer itself: a command starts with nothing written; its output copied
// so far; the memory files its parts write into, whose sizes count as written;
// and the call of the hook from a wait.
void StartCommandProgress();
void AddCommandOutput(uint64_t bytes);
void WatchCommandOutputFile(int fd);
void ForgetCommandOutputFile(int fd);  // before it is closed
void ForgetCommandOutputFiles();
void CommandWaiting();

}  // namespace platform
