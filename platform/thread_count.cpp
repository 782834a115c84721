// The thread count from TAMBERLISK_THREADS or the online CPUs.
#include "platform/thread_count.h"

#include <unistd.h>

#include <cstdlib>

namespace platform {

namespace {
constexpr int kDefaultMostThreads = 16;
}  // namespace

int WorkerThreads() {
  if (const char* text = std::getenv("TAMBERLISK_THREADS")) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (end != text && *end == '\0' && n >= 1 && n <= kMostWorkerThreads) return static_cast<int>(n);
  }
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  if (online < 1) return 1;
  return online < kDefaultMostThreads ? static_cast<int>(online) : kDefaultMostThreads;
}

}  // namespace platform
