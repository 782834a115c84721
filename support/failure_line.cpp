// The lines that end a run unsuccessfully, on the console and standard error.
#include "support/failure_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <string>

namespace {

std::string lastLine;

// True when the two descriptors write to one file (one terminal, say).
bool SameOutput(int a, int b) {
  struct stat x {}, y {};
  return fstat(a, &x) == 0 && fstat(b, &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

void PrintLine(FILE* console, const char* format, va_list args) {
  // The line whole, however long the path it names.
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  std::string line(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(line.data(), line.size() + 1, format, again);
  va_end(again);
  lastLine = line;
  std::fprintf(console, "%s\n", line.c_str());
  std::fflush(console);
  const int fd = ConsoleDescriptor(console);
  if (fd >= 0 && !SameOutput(fd, STDERR_FILENO)) std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace

void PrintFailureLineOn(FILE* console, const char* format, ...) {
  va_list args;
  va_start(args, format);
  PrintLine(console, format, args);
  va_end(args);
}

void PrintFailureLine(const char* format, ...) {
  va_list args;
  va_start(args, format);
  PrintLine(stdout, format, args);
  va_end(args);
}

int ConsoleDescriptor(FILE* console) { return console == stdout ? STDOUT_FILENO : fileno(console); }

const char* LastFailureLine() { return lastLine.c_str(); }
