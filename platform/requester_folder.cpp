// The requester's last folder in the user's state folder.
#include "platform/requester_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {
namespace {

constexpr std::size_t kMaxFolderBytes = 4096;

std::string StateFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return state;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state";
  return "";
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes `path` and the folders above it that are missing, private to the user.
bool MakeFolders(const std::string& path) {
  if (path.empty() || IsDirectory(path)) return !path.empty();
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash))) return false;
  return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string RequesterFolderFile() {
  const std::string folder = StateFolder();
  return folder.empty() ? "" : folder + "/tamberlisk/last-folder";
}

std::string LastRequesterFolder() {
  const std::string file = RequesterFolderFile();
  if (file.empty()) return "";
  // Never blocks on a FIFO or follows a link planted in place of the file.
  const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return "";
  struct stat st {};
  std::string folder;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
      static_cast<std::size_t>(st.st_size) <= kMaxFolderBytes) {
    char buffer[kMaxFolderBytes];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) folder.assign(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  if (!folder.empty() && folder.back() == '\n') folder.pop_back();
  if (folder.empty() || folder[0] != '/' || folder.find('\n') != std::string::npos ||
      folder.find('\0') != std::string::npos || !IsDirectory(folder))
    return "";
  return folder;
}

void KeepRequesterFolder(const std::string& chosenPath) {
  const std::size_t slash = chosenPath.rfind('/');
  if (chosenPath.empty() || chosenPath[0] != '/' || slash == std::string::npos) return;
  const std::string folder = slash == 0 ? "/" : chosenPath.substr(0, slash);
  if (folder.size() >= kMaxFolderBytes || folder.find('\n') != std::string::npos) return;
  const std::string file = RequesterFolderFile();
  if (file.empty() || !MakeFolders(file.substr(0, file.rfind('/')))) return;
  // Written beside it and renamed over it, so that a reader finds the old
  // folder or the new one, never a half-written one.
  const std::string temporary = file + ".part";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const bool written = WriteAll(fd, folder + "\n");
  if (close(fd) != 0 || !written || rename(temporary.c_str(), file.c_str()) != 0) unlink(temporary.c_str());
}

}  // namespace platform
