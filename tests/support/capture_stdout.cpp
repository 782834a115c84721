// Standard output captured for tests.
#include "tests/support/capture_stdout.h"

#include <unistd.h>

#include <cstdio>

// Swaps the stdout descriptor for a temporary file around fn; if no temporary file can be made, fn
// still runs, uncaptured, and the result is empty.
std::string CaptureStdout(const std::function<void()>& fn) {
  std::fflush(stdout);
  FILE* sink = std::tmpfile();
  if (sink == nullptr) {
    fn();
    return {};
  }
  int saved = dup(STDOUT_FILENO);
  dup2(fileno(sink), STDOUT_FILENO);
  fn();
  // Moves fn's buffered text into the file before the descriptor points back.
  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  std::string text;
  std::rewind(sink);
  char block[65536];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, sink)) > 0) text.append(block, n);
  std::fclose(sink);
  return text;
}
