// The lines that end a run unsuccessfully, on standard output and standard error.
#include "analysis/failure_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

bool consoleSetAside = false;
std::string lastLine;

// True when the two descriptors write to one file (one terminal, say).
bool SameOutput(int a, int b) {
  struct stat x {}, y {};
  return fstat(a, &x) == 0 && fstat(b, &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

}  // namespace

void PrintFailureLine(const char* format, ...) {
  // The line whole, however long the path it names.
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string line(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(line.data(), line.size() + 1, format, again);
  va_end(again);
  lastLine = line;
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  if (!consoleSetAside && !SameOutput(STDOUT_FILENO, STDERR_FILENO)) std::fprintf(stderr, "%s\n", line.c_str());
}

const char* LastFailureLine() { return lastLine.c_str(); }

void SetConsoleSetAside(bool aside) { consoleSetAside = aside; }

bool ConsoleSetAside() { return consoleSetAside; }
