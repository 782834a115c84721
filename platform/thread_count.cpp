// The thread count from TAMBERLISK_THREADS or the online CPUs.
#include "platform/thread_count.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace platform {

namespace {

constexpr int kDefaultMostThreads = 16;

int DefaultThreads() {
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  if (online < 1) return 1;
  return online < kDefaultMostThreads ? static_cast<int>(online) : kDefaultMostThreads;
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
