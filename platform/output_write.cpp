// Checked writes of command output.
#include "platform/output_write.h"

#include <sys/sendfile.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/command_progress.h"
#include "platform/fault_point.h"
#include "platform/host_command.h"

namespace platform {

namespace {

constexpr std::size_t kCopyBlock = 1 << 16;  // what a pipe holds

bool Failed(int& error, int number) {
  error = number;
  return false;
}

}  // namespace

bool WriteOutput(int fd, const char* data, std::size_t size, int& error) {
  while (size > 0) {
    if (FaultAt(FaultPoint::WriteOutput)) return Failed(error, ENOSPC);
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Failed(error, n < 0 ? errno : ENOSPC);
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool CopyFileOutput(int from, long long offset, std::size_t size, int fd, int& error) {
  off_t at = static_cast<off_t>(offset);
  while (size > 0) {
    if (FaultAt(FaultPoint::WriteOutput)) return Failed(error, ENOSPC);
    const ssize_t n = sendfile(fd, from, &at, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Failed(error, n < 0 ? errno : ENOSPC);
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool CopyPipeOutput(int from, int fd, int& error) {
  std::vector<char> block(kCopyBlock);
  for (;;) {
    WaitForCommandOutput(from);
    const ssize_t n = read(from, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failed(error, errno);
    if (n == 0) return true;
    if (!WriteOutput(fd, block.data(), static_cast<std::size_t>(n), error)) return false;
    AddCommandOutput(static_cast<uint64_t>(n));
    // Output that streams without a pause is told as it comes, too.
    CommandWaiting();
  }
}

bool FinishOutput(int fd, int& error) {
  // fsync reports late write errors of file systems that store asynchronously;
  // where it has nothing to do (a pipe, a terminal) it is not an error.
  bool ok = true;
  if (fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
    error = errno;
    ok = false;
  }
  if (close(fd) != 0 && ok && errno != EINTR) {
    error = errno;
    ok = false;
  }
  return ok;
}

}  // namespace platform
