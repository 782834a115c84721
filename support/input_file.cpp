// Regular-file opening without blocking, and file stamps.
#include "support/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets known without looking at the file type, so the caller must first have checked that st
// describes a regular file, as StampOf does.
FileStamp StampOfStat(const struct stat& st) {
  FileStamp stamp;
  stamp.known = true;
  stamp.size = static_cast<int64_t>(st.st_size);
  stamp.mtimeSeconds = static_cast<int64_t>(st.st_mtim.tv_sec);
  stamp.mtimeNanoseconds = static_cast<int64_t>(st.st_mtim.tv_nsec);
  return stamp;
}

}  // namespace

int32_t IsRegularFile(const char* hostPath) {
  struct stat st {};
  return stat(hostPath, &st) == 0 && S_ISREG(st.st_mode) ? 1 : 0;
}

// Not the negation of IsRegularFile: when stat fails, both give 0.
int32_t IsNonRegularFile(const char* hostPath) {
  struct stat st {};
  return stat(hostPath, &st) == 0 && !S_ISREG(st.st_mode) ? 1 : 0;
}

// A path that stat cannot reach gives 0, so an output that does not exist yet matches no input.
int32_t IsSameFile(const char* hostA, const char* hostB) {
  struct stat a {}, b {};
  return stat(hostA, &a) == 0 && stat(hostB, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino ? 1 : 0;
}

InputOpen OpenRegularFile(const char* hostPath, FILE*& file) {
  file = nullptr;
  struct stat st {};
  if (stat(hostPath, &st) != 0) return InputOpen::Missing;
  if (!S_ISREG(st.st_mode)) return InputOpen::NotRegular;
  // The path may have been replaced since the look: open without waiting and
  // judge what was actually opened.
  const int fd = open(hostPath, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return InputOpen::Missing;
  // From here st describes the opened descriptor, no longer the path.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return InputOpen::NotRegular;
  }
  // O_NONBLOCK was wanted for the open alone; it is cleared so that reads through the stream wait
  // as usual.
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(fd);
    return InputOpen::Missing;
  }
  file = fdopen(fd, "r");
  // Until fdopen succeeds the descriptor belongs to this function, so each failure path closes it;
  // afterwards closing the stream closes it too.
  if (file == nullptr) {
    close(fd);
    return InputOpen::Missing;
  }
  return InputOpen::Opened;
}

FileStamp StampOf(FILE* file) {
  struct stat st {};
  const int fd = file != nullptr ? fileno(file) : -1;
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return FileStamp{};
  return StampOfStat(st);
}

bool ChangedSince(const FileStamp& before, FILE* file) {
  const FileStamp now = StampOf(file);
  if (!before.known || !now.known) return false;
  // Compared for inequality, not for a later time: a file replaced by an older copy counts as
  // changed.
  return now.size != before.size || now.mtimeSeconds != before.mtimeSeconds ||
         now.mtimeNanoseconds != before.mtimeNanoseconds;
}
