// The common end of every command's main.
#include "analysis/command_main.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Flushes and closes standard output and returns `status`, or 1 (after the
// message) when a write to it failed and status was 0.
int FinishStandardOutput(const char* name, int status) {
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  const int flushError = errno;
  const bool failed = !flushed || std::ferror(stdout) != 0;
  // Closing is the last chance for the system to report a lost write.
  errno = 0;
  const bool closed = std::fclose(stdout) == 0;
  const int closeError = errno;
  if (!failed && closed) return status;
  const int reason = flushError != 0 ? flushError : closeError;
  if (reason != 0) {
    std::fprintf(stderr, "%s: cannot write standard output: %s\n", name, std::strerror(reason));
  } else {
    std::fprintf(stderr, "%s: cannot write standard output\n", name);
  }
  return status == 0 ? 1 : status;
}

// Opens /dev/null on each of the standard descriptors that the process was started
// without: the next file opened would otherwise take that number, and output
// meant for the console (or input read from it) would go to that file.
void OpenClosedStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lower descriptors are open, so this one is the lowest free number.
    const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

}  // namespace

int RunCommandMain(const char* name, int (*body)(int, char**), int argc, char** argv) {
  OpenClosedStandardStreams();
  int status;
  try {
    status = body(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: not enough memory\n", name);
    status = 1;
  }
  return FinishStandardOutput(name, status);
}
