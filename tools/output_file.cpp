// Standard output into a temporary file that is renamed into place whole.
#include "tools/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdio_ext.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The mode of a file the user creates: 0666 less the umask. The umask can only be
// read by setting it, so it is set back at once.
mode_t NormalFileMode() {
  const mode_t mask = umask(022);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool OutputFile::Begin(const std::string& path, std::string& error) {
  const size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty() || base == "." || base == "..") {
    error = "not a file name: " + path;
    return false;
  }
  std::string name = directory + "." + base + ".XXXXXX";
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  const int fd = mkostemp(buffer.data(), O_CLOEXEC);
  if (fd < 0) {
    error = "cannot create " + path + ": " + std::strerror(errno);
    return false;
  }
  temporary_ = buffer.data();
  fd_ = fd;
  path_ = path;
  std::fflush(stdout);
  saved_ = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (saved_ < 0 || dup2(fd_, STDOUT_FILENO) < 0) {
    error = std::string("cannot send the output to ") + path + ": " + std::strerror(errno);
    Abandon();
    return false;
  }
  return true;
}

void OutputFile::Restore() {
  if (saved_ < 0) return;
  std::fflush(stdout);
  dup2(saved_, STDOUT_FILENO);
  close(saved_);
  saved_ = -1;
}

bool OutputFile::Commit(std::string& error) {
  if (fd_ < 0) return true;
  const bool flushed = std::fflush(stdout) == 0 && !std::ferror(stdout);
  const int flushError = errno;
  if (!flushed) {
    // What could not be written belonged to this file: none of it may reach the
    // real standard output, and the error was not standard output's.
    __fpurge(stdout);
    std::clearerr(stdout);
  }
  Restore();
  if (!flushed) {
    error = "cannot write " + path_ + ": " + std::strerror(flushError);
    Abandon();
    return false;
  }
  if (fchmod(fd_, NormalFileMode()) != 0 || fsync(fd_) != 0 || close(fd_) != 0) {
    error = "cannot write " + path_ + ": " + std::strerror(errno);
    fd_ = -1;
    Abandon();
    return false;
  }
  fd_ = -1;
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    error = "cannot write " + path_ + ": " + std::strerror(errno);
    Abandon();
    return false;
  }
  temporary_.clear();
  return true;
}

void OutputFile::Abandon() {
  Restore();
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}
