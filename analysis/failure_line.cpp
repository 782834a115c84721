// The lines that end a run unsuccessfully, on standard output and standard error.
#include "analysis/failure_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>

namespace {

bool consoleSetAside = false;
char lastLine[1024] = "";

// True when the two descriptors write to one file (one terminal, say).
bool SameOutput(int a, int b) {
  struct stat x {}, y {};
  return fstat(a, &x) == 0 && fstat(b, &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

}  // namespace

void PrintFailureLine(const char* format, ...) {
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  std::snprintf(lastLine, sizeof lastLine, "%s", line);
  std::printf("%s\n", line);
  std::fflush(stdout);
  if (!consoleSetAside && !SameOutput(STDOUT_FILENO, STDERR_FILENO)) std::fprintf(stderr, "%s\n", line);
}

const char* LastFailureLine() { return lastLine; }

void SetConsoleSetAside(bool aside) { consoleSetAside = aside; }

bool ConsoleSetAside() { return consoleSetAside; }
