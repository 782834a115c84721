// The common end of every command's main.
#include "support/command_main.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// The reason of the last write to standard output that failed, kept for the
// message at the end: a write that failed while the run went on leaves no trace
// in errno by then.
int standardOutputError = 0;
bool standardOutputOwn = false;  // stdout is the stream below, over descriptor 1

ssize_t WriteStandardOutput(void*, const char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = write(STDOUT_FILENO, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      standardOutputError = n < 0 ? errno : EIO;
      return done > 0 ? static_cast<ssize_t>(done) : -1;
    }
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(size);
}

// Standard output becomes a stream that writes descriptor 1 as the C library's
// own does (line-buffered to a terminal, in blocks elsewhere) and remembers why a
// write failed. Everything that redirects the console works on descriptor 1, so
// it works on this stream alike.
void KeepStandardOutputErrors() {
  cookie_io_functions_t io{};
  io.write = WriteStandardOutput;
  FILE* own = fopencookie(nullptr, "w", io);
  if (own == nullptr) return;
  std::fflush(stdout);
  setvbuf(own, nullptr, isatty(STDOUT_FILENO) ? _IOLBF : _IOFBF, 1 << 16);
  stdout = own;
  standardOutputOwn = true;
}

// Flushes and closes standard output and returns `status`, or 1 (after the
// message) when a write to it failed and status was 0.
int FinishStandardOutput(const char* name, int status) {
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  const int flushError = standardOutputOwn ? standardOutputError : errno;
  const bool failed = !flushed || std::ferror(stdout) != 0;
  // Closing is the last chance for the system to report a lost write.
  errno = 0;
  bool closed = std::fclose(stdout) == 0;
  int closeError = errno;
  if (standardOutputOwn) {
    errno = 0;
    closed = close(STDOUT_FILENO) == 0 || errno == EINTR;
    closeError = closed ? 0 : errno;
  }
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
  KeepStandardOutputErrors();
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
