// Resolves volume names in paths; the only volume is "RAM:", a private directory
// on a memory-backed file system.
#include "platform/volume.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

constexpr const char kRamVolume[] = "RAM:";

// $XDG_RUNTIME_DIR/tamberlisk-ram when set, else /dev/shm/tamberlisk-ram-UID.
std::string RamDirectory() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') return std::string(runtime) + "/tamberlisk-ram";
  return "/dev/shm/tamberlisk-ram-" + std::to_string(getuid());
}

// Makes the directory if needed and accepts it only when it is a real directory
// (not a symbolic link) owned by this user and closed to everyone else.
bool EnsurePrivateDirectory(const std::string& dir, std::string& error) {
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    error = "cannot create " + dir + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (lstat(dir.c_str(), &st) != 0) {
    error = "cannot examine " + dir + ": " + std::strerror(errno);
    return false;
  }
  if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode)) {
    error = dir + " is not a directory";
    return false;
  }
  if (st.st_uid != getuid()) {
    error = dir + " belongs to another user";
    return false;
  }
  // Exactly 0700: closed to others, and usable by us whatever umask it was made under.
  if ((st.st_mode & 07777) != 0700 && chmod(dir.c_str(), 0700) != 0) {
    error = dir + " is open to other users";
    return false;
  }
  return true;
}

// True when a component of the name is "..", which would lead out of the volume.
bool LeavesVolume(const char* name) {
  for (const char* p = name; *p != '\0';) {
    const char* end = std::strchr(p, '/');
    std::size_t length = end != nullptr ? static_cast<std::size_t>(end - p) : std::strlen(p);
    if (length == 2 && p[0] == '.' && p[1] == '.') return true;
    if (end == nullptr) break;
    p = end + 1;
  }
  return false;
}

}  // namespace

bool ResolveVolumePath(const char* path, std::string& hostPath, std::string& error) {
  if (path == nullptr) {
    error = "no path";
    return false;
  }
  if (std::strncmp(path, kRamVolume, sizeof kRamVolume - 1) != 0) {
    hostPath = path;
    return true;
  }
  const char* name = path + sizeof kRamVolume - 1;
  if (LeavesVolume(name)) {
    error = std::string(path) + " leads out of RAM:";
    return false;
  }
  std::string dir = RamDirectory();
  if (!EnsurePrivateDirectory(dir, error)) return false;
  hostPath = dir + "/" + name;
  return true;
}

}  // namespace platform
