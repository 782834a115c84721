// Volume names in paths: "RAM:" is a per-user directory on a memory-backed file
// system. Every other path is a host path and passes unchanged.
#pragma once

#include <string>

namespace platform {

// The host path for `path`: "RAM:name" becomes name inside the RAM directory
// (created on first use, mode 0700). Returns false, with a message in `error`, when
// the RAM directory cannot be made or is not a private directory of this user, or
// when the name has a ".." component, which would lead out of the directory.
bool ResolveVolumePath(const char* path, std::string& hostPath, std::string& error);

}  // namespace platform
