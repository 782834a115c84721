// flock(2) on a lock file.
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/volume.h"

namespace platform {

LockOutcome TakeFileLock(const char* path, bool wait, FileLock& lock, std::string& error) {
  // A lock still held through `lock` would conflict with the new descriptor, even within one
  // process, and a waiting call would then block on itself.
  ReleaseFileLock(lock);
  std::string hostPath;
  VolumeError volumeError;
  const int fd = OpenVolumeFile(path, O_RDWR | O_CREAT, hostPath, volumeError);
  if (fd < 0) {
    error = volumeError.message;
    return LockOutcome::Failed;
  }
  int result;
  do {
    // A signal can interrupt the wait, so EINTR tries again.
    result = flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    // Saved first, because close may change errno.
    const int err = errno;
    close(fd);
    if (err == EWOULDBLOCK) return LockOutcome::Busy;
    error = std::string("cannot lock ") + path + ": " + std::strerror(err);
    return LockOutcome::Failed;
  }
  lock.fd = fd;
  return LockOutcome::Taken;
}

void ReleaseFileLock(FileLock& lock) {
  if (lock.fd < 0) return;
  close(lock.fd);  // closing the only descriptor of the open file releases its lock
  // Makes a second release do nothing, rather than close a descriptor number since reused.
  lock.fd = -1;
}

}  // namespace platform
