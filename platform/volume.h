// Volume names in paths: "RAM:" is a per-user directory on a memory-backed file
// system. Every other path is a host path and passes unchanged.
#pragma once

#include <string>

namespace platform {

enum class VolumeFailure {
  None,
  Refused,  // the RAM directory itself cannot be used (cannot be made, or refused)
  BadPath,  // no path, or a name that leads out of the volume
  File,     // the file itself cannot be opened or replaced (errno tells why)
};

// Why a volume operation failed: its kind, and one line saying what failed.
struct VolumeError {
  VolumeFailure kind = VolumeFailure::None;
  std::string message;
};

// The host path for `path`: "RAM:name" becomes name inside the RAM directory
// (created on first use, mode 0700): $XDG_RUNTIME_DIR/tamberlisk-ram when that
// runtime directory is this user's, else /dev/shm/tamberlisk-ram-UID. Where
// another user owns what stands under that name (made first, to lock this user
// out), the process uses a fresh private directory beside it (NAME.XXXXXX, made
// once, removed with its files at exit) and says so in one line on standard
// error: "RAM: DIR refused: owned by user N (NAME); this run uses NEWDIR".
// Returns false, with the reason in `error`, when the RAM directory cannot be
// made or is refused (Refused): not a real directory or open to other users
// ("RAM: DIR refused: open to other users"); or when the name has a ".."
// component, which would lead out of the directory (BadPath).
bool ResolveVolumePath(const char* path, std::string& hostPath, VolumeError& error);

// Opens `path` (a volume name resolved) with the open(2) `flags`, close-on-exec,
// creating with mode 0666 less the umask. A file on RAM: is opened through the
// checked directory and never through a symbolic link, and O_TRUNC there gives
// a fresh file in place of whatever stood under the name. Returns the
// descriptor, with the host path in `hostPath`, or -1 with the reason in `error`
// (File: errno tells why the file could not be opened).
int OpenVolumeFile(const char* path, int flags, std::string& hostPath, VolumeError& error);

// True when `path` names a file on a volume ("RAM:name").
bool IsVolumePath(const char* path);

}  // namespace platform
