// Resolves volume names in paths; the only volume is "RAM:", a private directory
// on a memory-backed file system.
#include "platform/volume.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace platform {

namespace {

constexpr const char kRamVolume[] = "RAM:";
constexpr const char kRefused[] = " refused: ";

// $XDG_RUNTIME_DIR/tamberlisk-ram when that is a directory of this user, else
// /dev/shm/tamberlisk-ram-UID. A runtime directory of another user (root run
// with the user's environment, sudo -E) is never written into.
std::string RamDirectory() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat st {};
  if (runtime != nullptr && runtime[0] == '/' && stat(runtime, &st) == 0 && S_ISDIR(st.st_mode) &&
      st.st_uid == getuid())
    return std::string(runtime) + "/tamberlisk-ram";
  return "/dev/shm/tamberlisk-ram-" + std::to_string(getuid());
}

std::string Refusal(const std::string& dir, const char* why) { return kRamVolume + (" " + dir) + kRefused + why; }

// Why the directory that `st` describes cannot hold our files, or null when it can.
const char* RefusalReason(const struct stat& st) {
  if (!S_ISDIR(st.st_mode)) return "not a directory";
  if (st.st_uid != getuid()) return "owned by another user";
  if ((st.st_mode & 077) != 0) return "open to other users";
  return nullptr;
}

// Makes the directory if needed, and opens it without following a symbolic link,
// accepting it only when it is a directory of this user closed to everyone else.
// A directory that was ever open to others is refused, not tightened: files
// may have been planted in it meanwhile.
int OpenPrivateDirectory(const std::string& dir, std::string& error) {
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    error = std::string(kRamVolume) + " " + dir + " cannot be made: " + std::strerror(errno);
    return -1;
  }
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    error = Refusal(dir, errno == ENOTDIR || errno == ELOOP ? "not a directory" : std::strerror(errno));
    return -1;
  }
  struct stat st {};
  const char* why = fstat(fd, &st) != 0 ? std::strerror(errno) : RefusalReason(st);
  // Made under a umask that took the owner's own rights away: give them back.
  if (why == nullptr && (st.st_mode & 0700) != 0700 && fchmod(fd, 0700) != 0) why = std::strerror(errno);
  if (why != nullptr) {
    error = Refusal(dir, why);
    close(fd);
    return -1;
  }
  return fd;
}

// The private directories made in place of RAM directories that another user
// owns, by the directory each stands in for; removed with their files when the
// process ends.
std::vector<std::pair<std::string, std::string>> standIns;

void RemoveStandIns() {
  for (const auto& [refused, made] : standIns) {
    const int fd = open(made.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    if (DIR* entries = fdopendir(fd)) {
      while (const dirent* entry = readdir(entries)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
          unlinkat(fd, entry->d_name, 0);
      }
      closedir(entries);
    } else {
      close(fd);
    }
    rmdir(made.c_str());
  }
}

// The user who owns `uid`, by name where there is one: "user 1234 (alice)".
std::string OwnerText(uid_t uid) {
  std::string text = "user " + std::to_string(uid);
  passwd entry {};
  passwd* found = nullptr;
  char buffer[4096];
  if (getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr)
    text += std::string(" (") + found->pw_name + ")";
  return text;
}

// A fresh private directory beside `dir`, which another user owns (who may have
// made it first to lock this user out): the same one for the whole process, told
// once on standard error. Empty, with a message in `error`, when none can be made.
std::string StandInFor(const std::string& dir, uid_t owner, std::string& error) {
  for (const auto& [refused, made] : standIns) {
    if (refused == dir) return made;
  }
  std::string made = dir + ".XXXXXX";
  if (mkdtemp(made.data()) == nullptr) {
    error = Refusal(dir, "owned by another user") + "; no private directory could be made beside it: " +
            std::strerror(errno);
    return "";
  }
  if (standIns.empty()) std::atexit(RemoveStandIns);
  standIns.emplace_back(dir, made);
  std::fprintf(stderr, "%s %s refused: owned by %s; this run uses %s\n", kRamVolume, dir.c_str(),
               OwnerText(owner).c_str(), made.c_str());
  return made;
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

bool IsRamPath(const char* path) { return std::strncmp(path, kRamVolume, sizeof kRamVolume - 1) == 0; }

// The RAM directory, open, for the name `path` names in it; -1 with a message.
int OpenRamDirectory(const char* path, std::string& dir, VolumeError& error) {
  if (LeavesVolume(path + sizeof kRamVolume - 1)) {
    error = {VolumeFailure::BadPath, std::string(path) + " leads out of RAM:"};
    return -1;
  }
  dir = RamDirectory();
  // Whatever fails from here on is the directory itself.
  error.kind = VolumeFailure::Refused;
  // Something another user owns under the name cannot be ours, nor can this user
  // remove it: the run goes on in a private directory of its own.
  struct stat st {};
  if (lstat(dir.c_str(), &st) == 0 && st.st_uid != getuid()) {
    const std::string made = StandInFor(dir, st.st_uid, error.message);
    if (made.empty()) return -1;
    dir = made;
  }
  const int fd = OpenPrivateDirectory(dir, error.message);
  if (fd >= 0) error = VolumeError{};
  return fd;
}

}  // namespace

bool ResolveVolumePath(const char* path, std::string& hostPath, VolumeError& error) {
  if (path == nullptr) {
    error = {VolumeFailure::BadPath, "no path"};
    return false;
  }
  if (!IsRamPath(path)) {
    hostPath = path;
    return true;
  }
  std::string dir;
  const int fd = OpenRamDirectory(path, dir, error);
  if (fd < 0) return false;
  close(fd);
  hostPath = dir + "/" + (path + sizeof kRamVolume - 1);
  return true;
}

int OpenVolumeFile(const char* path, int flags, std::string& hostPath, VolumeError& error) {
  if (path == nullptr) {
    error = {VolumeFailure::BadPath, "no path"};
    return -1;
  }
  if (!IsRamPath(path)) {
    hostPath = path;
    const int fd = open(path, flags | O_CLOEXEC, 0666);
    if (fd < 0) error = {VolumeFailure::File, "cannot open " + hostPath + ": " + std::strerror(errno)};
    return fd;
  }
  std::string dir;
  const int dirFd = OpenRamDirectory(path, dir, error);
  if (dirFd < 0) return -1;
  const char* name = path + sizeof kRamVolume - 1;
  hostPath = dir + "/" + name;
  int fd = -1;
  if ((flags & O_TRUNC) != 0 && (flags & O_CREAT) != 0) {
    // Whatever stands under the name (an old listing, a link, another user's
    // hard link) is taken away, and a file of our own takes its place.
    if (unlinkat(dirFd, name, 0) != 0 && errno != ENOENT) {
      error = {VolumeFailure::File, "cannot replace " + std::string(path) + ": " + std::strerror(errno)};
      close(dirFd);
      return -1;
    }
    fd = openat(dirFd, name, (flags & ~O_TRUNC) | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  } else {
    fd = openat(dirFd, name, flags | O_NOFOLLOW | O_CLOEXEC, 0666);
  }
  if (fd < 0) {
    const int number = errno;
    error = {VolumeFailure::File, "cannot open " + std::string(path) + ": " + std::strerror(number)};
    close(dirFd);
    errno = number;
    return -1;
  }
  close(dirFd);
  return fd;
}

bool IsVolumePath(const char* path) { return path != nullptr && IsRamPath(path); }

}  // namespace platform
