// The thread count from TAMBERLISK_THREADS or the CPUs this process may use.
#include "support/thread_count.h"

#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace platform {

namespace {

constexpr int kDefaultMostThreads = 16;

// The CPUs this process may run on (taskset, a container's cpuset), else the
// online ones; at most 16.
int DefaultThreads() {
  long cpus = 0;
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cpus = CPU_COUNT(&allowed);
  if (cpus < 1) cpus = sysconf(_SC_NPROCESSORS_ONLN);
  if (cpus < 1) return 1;
  return cpus < kDefaultMostThreads ? static_cast<int>(cpus) : kDefaultMostThreads;
}

// One line on standard error for a value that is no count, once per value (the
// count is asked for at every parallel step).
void WarnAboutThreads(const char* text, int threads) {
  static std::mutex lock;
  static std::string warned;
  std::lock_guard<std::mutex> hold(lock);
  if (warned == text) return;
  warned = text;
  std::fprintf(stderr, "tamberlisk: TAMBERLISK_THREADS=%s is not a number from 1 to %d; using %d threads\n", text,
               kMostWorkerThreads, threads);
}

}  // namespace

int WorkerThreads() {
  if (const char* text = std::getenv("TAMBERLISK_THREADS")) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (end != text && *end == '\0' && n >= 1 && n <= kMostWorkerThreads) return static_cast<int>(n);
    const int threads = DefaultThreads();
    WarnAboutThreads(text, threads);
    return threads;
  }
  return DefaultThreads();
}

}  // namespace platform
