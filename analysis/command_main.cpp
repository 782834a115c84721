// The common end of every command's main.
#include "analysis/command_main.h"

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

}  // namespace

int RunCommandMain(const char* name, int (*body)(int, char**), int argc, char** argv) {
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
