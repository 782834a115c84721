/*
 * Points the standard error descriptor at a memory file while a ChooserConsole lives, then
 * restores it and writes back the captured lines that IsFileDialogNote does not match.
 */
#include "platform/x11/chooser_console.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace platform {

namespace {

void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n <= 0) return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

}  // namespace

bool IsFileDialogNote(std::string_view line) {
  if (line.find("recently-used.xbel") != std::string_view::npos) return true;
  // FLTK looks for the GTK 2 names first and reports what the GTK 3 library lacks.
  return line.find("libgtk") != std::string_view::npos && line.find("undefined symbol") != std::string_view::npos;
}

ChooserConsole::ChooserConsole() {
  // Text buffered earlier goes to the real standard error before the switch.
  std::fflush(stderr);
  held_ = memfd_create("tamberlisk-chooser-console", MFD_CLOEXEC);
  if (held_ < 0) return;
  savedError_ = dup(STDERR_FILENO);
  if (savedError_ < 0 || dup2(held_, STDERR_FILENO) < 0) {
    if (savedError_ >= 0) close(savedError_);
    close(held_);
    // With held_ back at -1, the destructor knows that nothing was redirected.
    savedError_ = held_ = -1;
  }
}

ChooserConsole::~ChooserConsole() {
  if (held_ < 0) return;
  // Descriptor 2 is still the memory file here, so buffered text gets filtered too.
  std::fflush(stderr);
  dup2(savedError_, STDERR_FILENO);
  close(savedError_);
  std::string text;
  char buffer[4096];
  // Writes through the duplicate moved the shared offset to the end.
  if (lseek(held_, 0, SEEK_SET) == 0) {
    for (ssize_t n; (n = read(held_, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  }
  close(held_);
  std::string kept;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    // The newline stays with its line; a last line without one runs to the end of the text.
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string_view line(text.data() + start, end - start);
    if (!IsFileDialogNote(line)) kept.append(line);
    start = end;
  }
  WriteAll(STDERR_FILENO, kept.data(), kept.size());
}

}  // namespace platform
