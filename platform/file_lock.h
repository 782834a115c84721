// Exclusive locks on lock files (volume names resolved), so that runs which
// share a file, such as the listing on RAM:, take turns with it.
#pragma once

#include <string>

namespace platform {

enum class LockOutcome {
  Taken,   // the lock is ours
  Busy,    // another process holds it (only when not waiting)
  Failed,  // the lock file cannot be opened or locked: message in `error`
};

struct FileLock {
  int fd = -1;  // the open lock file while the lock is held
};

// Takes the exclusive lock on the file at `path`, made if missing and never
// reached through a symbolic link. With `wait` false it returns Busy at once
// when another process holds the lock; with `wait` true it waits for it.
LockOutcome TakeFileLock(const char* path, bool wait, FileLock& lock, std::string& error);

// Gives the lock up; nothing when it is not held. Process exit does the same.
void ReleaseFileLock(FileLock& lock);

}  // namespace platform
