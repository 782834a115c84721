// The memory available to this process, from /proc/meminfo and the cgroup's limits.
#include "platform/available_memory.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace platform {

namespace {

// Stands for no known limit. As the largest value it drops out of every std::min, and
// AvailableMemory turns it into 0 if nothing smaller was found.
constexpr uint64_t kUnbounded = std::numeric_limits<uint64_t>::max();
constexpr char kCgroupRoot[] = "/sys/fs/cgroup";

// A file that cannot be opened gives the empty text, which the number parsers take as no number.
std::string FileText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return in ? text.str() : std::string();
}

// The decimal number at the start of `text` (after blanks); false when there is none.
bool LeadingNumber(std::string_view text, uint64_t& value) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return false;
  const char* first = text.data() + start;
  const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
  return error == std::errc() && end != first;
}

}  // namespace

uint64_t MemAvailableOf(std::string_view meminfo) {
  constexpr std::string_view kKey = "MemAvailable:";
  const std::size_t at = meminfo.find(kKey);
  uint64_t kib = 0;
  // The key counts only at the start of a line, and only its first occurrence is looked at.
  if (at == std::string_view::npos || (at != 0 && meminfo[at - 1] != '\n')) return 0;
  if (!LeadingNumber(meminfo.substr(at + kKey.size()), kib)) return 0;
  // The figure is in KiB; one too large to hold in bytes is capped instead of wrapping.
  return kib > kUnbounded / 1024 ? kUnbounded : kib * 1024;
}

uint64_t CgroupRoom(std::string_view max, std::string_view current) {
  uint64_t limit = 0, used = 0;
  if (!LeadingNumber(max, limit)) return kUnbounded;
  // With a limit but no readable usage, the whole limit counts as room.
  if (!LeadingNumber(current, used)) used = 0;
  // Usage can exceed the limit, where the unsigned difference would wrap to a huge number.
  return limit > used ? limit - used : 0;
}

uint64_t AvailableMemory() {
  uint64_t available = MemAvailableOf(FileText("/proc/meminfo"));
  // Here 0 means no figure was found; left as it is, it would win every std::min below.
  if (available == 0) available = kUnbounded;
  // "0::/path" names the process's cgroup in the unified (version 2) hierarchy,
  // "N:memory:/path" in the memory hierarchy of version 1.
  std::istringstream groups(FileText("/proc/self/cgroup"));
  for (std::string line; std::getline(groups, line);) {
    const bool unified = line.rfind("0::", 0) == 0;
    const std::size_t v1 = line.find(":memory:");
    if (!unified && v1 == std::string::npos) continue;
    // "0::/a/b" gives "/a/b", and "4:memory:/a" gives "/a": 8 is the length of ":memory:".
    std::string group = unified ? line.substr(3) : line.substr(v1 + 8);
    const std::string root = unified ? kCgroupRoot : std::string(kCgroupRoot) + "/memory";
    const char* maxFile = unified ? "/memory.max" : "/memory.limit_in_bytes";
    const char* currentFile = unified ? "/memory.current" : "/memory.usage_in_bytes";
    // Goes up one level a turn, as a limit on a parent group binds its children too: "/a/b", then
    // "/a", then the empty name, which is the root directory itself and ends the loop.
    for (;;) {
      const std::string dir = root + group;
      available = std::min(available, CgroupRoom(FileText(dir + maxFile), FileText(dir + currentFile)));
      const std::size_t slash = group.find_last_of('/');
      if (group.empty() || group == "/" || slash == std::string::npos) break;
      group.erase(slash == 0 ? 1 : slash);
      if (group == "/") group.clear();
    }
  }
  return available == kUnbounded ? 0 : available;
}

}  // namespace platform
