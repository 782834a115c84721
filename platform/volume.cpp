// Resolves volume names in paths; the only volume is "RAM:", a private directory
// on a memory-backed file system.
#include "platform/volume.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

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
  if ((st.st_mode & 077) != 0 && chmod(dir.c_str(), 0700) != 0) {
    error = dir + " is open to other users";
    return false;
  }
  return true;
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
  std::string dir = RamDirectory();
  if (!EnsurePrivateDirectory(dir, error)) return false;
  hostPath = dir + "/" + (path + sizeof kRamVolume - 1);
  return true;
}
