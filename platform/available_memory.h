// How much memory this process may still take: what the system has available,
// and what the memory limits of its control group leave.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// The smaller of MemAvailable in /proc/meminfo and, for the process's cgroup and
// each cgroup above it, memory.max less memory.current (version 2; version 1:
// memory.limit_in_bytes less memory.usage_in_bytes). 0 when none of them can be
// read (nothing known).
uint64_t AvailableMemory();

// MemAvailable of a /proc/meminfo text, in bytes; 0 when it has none.
uint64_t MemAvailableOf(std::string_view meminfo);

// What a cgroup's memory.max and memory.current texts leave, in bytes: UINT64_MAX
// for "max" (no limit) or a text that is no number.
uint64_t CgroupRoom(std::string_view max, std::string_view current);

}  // namespace platform
