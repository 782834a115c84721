// Standard input held in a memory file.
#include "tools/standard_input_listing.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// Copies block by block until read reports the end, then wraps the descriptor in a stream. On
// success the stream owns the descriptor, so the caller's fclose also frees the memory file.
FILE* ReadStandardInputListing(std::string& error) {
  const int fd = memfd_create("tamberlisk-standard-input", MFD_CLOEXEC);
  if (fd < 0) {
    error = std::string("cannot hold standard input: ") + std::strerror(errno);
    return nullptr;
  }
  char block[1 << 16];
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, block, sizeof block);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::string("cannot read standard input: ") + std::strerror(errno);
      close(fd);
      return nullptr;
    }
    // A write may take less than asked: if 40000 of 65536 bytes go, the next pass writes the other
    // 25536.
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = write(fd, block + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        error = std::string("cannot hold standard input: ") + std::strerror(errno);
        close(fd);
        return nullptr;
      }
      done += w;
    }
  }
  // The writes left the offset at the end, so it must go back first.
  FILE* file = lseek(fd, 0, SEEK_SET) == 0 ? fdopen(fd, "rb") : nullptr;
  if (file == nullptr) {
    error = std::string("cannot hold standard input: ") + std::strerror(errno);
    close(fd);
  }
  return file;
}

bool BeginsLikeElf(FILE* file) {
  char magic[4] = {};
  const size_t n = std::fread(magic, 1, sizeof magic, file);
  std::rewind(file);
  // The literal is split because "E" would otherwise be read as another hex digit.
  return n == sizeof magic && std::memcmp(magic, "\x7f" "ELF", 4) == 0;
}
