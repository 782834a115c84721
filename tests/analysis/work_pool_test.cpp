// The analysis's worker pool: an exception of one slice reaches the caller once the
// job has ended, and a job still runs whole when no thread can be started.
#include "analysis/work_pool.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "tests/support/sanitized_build.h"

namespace {

TEST(WorkPool, SliceExceptionReachesTheCallerAfterTheJob) {
  constexpr size_t kSlices = 64;
  std::vector<std::atomic<int>> ran(kSlices);
  std::atomic<int> running{0};
  try {
    RunSlices(kSlices, 4, [&](size_t i) {
      ++running;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // others are still at work when one throws
      ++ran[i];
      --running;
      if (i == 17 || i == 40) throw std::runtime_error("slice " + std::to_string(i));
    });
    ADD_FAILURE() << "no exception reached the caller";
  } catch (const std::runtime_error& e) {
    const std::string what = e.what();
    EXPECT_TRUE(what == "slice 17" || what == "slice 40") << what;
    EXPECT_EQ(running.load(), 0);  // no slice still at work when the caller hears of it
    for (size_t i = 0; i < kSlices; ++i) EXPECT_EQ(ran[i].load(), 1) << i;
  }

  // The pool is ready for the next job, and each slice is told a thread of its job.
  std::vector<int> thread(kSlices, -1);
  RunSlicesPerThread(kSlices, 4, [&](size_t i, int t) { thread[i] = t; });
  for (size_t i = 0; i < kSlices; ++i) {
    EXPECT_GE(thread[i], 0) << i;
    EXPECT_LT(thread[i], 4) << i;
  }
}

// Address space for what this process has mapped now and little more: too little
// for a thread's stack.
bool LimitAddressSpaceToWhatIsMapped() {
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return false;
  unsigned long pages = 0;
  const bool read = std::fscanf(statm, "%lu", &pages) == 1;
  std::fclose(statm);
  if (!read) return false;
  const rlim_t bytes = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (1 << 20);
  const rlimit limit{bytes, bytes};
  return setrlimit(RLIMIT_AS, &limit) == 0;
}

// In a fresh process (the pool has no thread yet): every slice runs, on the calling
// thread, and a thread started afterwards fails too, so the limit did hold.
[[noreturn]] void RunWithoutRoomForThreads() {
  if (!LimitAddressSpaceToWhatIsMapped()) std::_Exit(2);
  constexpr size_t kSlices = 32;
  int ran[kSlices] = {};
  bool elsewhere = false;
  const std::thread::id caller = std::this_thread::get_id();
  RunSlicesPerThread(kSlices, 8, [&](size_t i, int t) {
    ++ran[i];
    if (t != 0 || std::this_thread::get_id() != caller) elsewhere = true;
  });
  for (int n : ran) {
    if (n != 1) std::_Exit(3);
  }
  if (elsewhere) std::_Exit(4);
  try {
    std::thread probe([] {});
    probe.join();
    std::_Exit(5);
  } catch (const std::system_error&) {
  }
  std::_Exit(0);
}

TEST(WorkPoolDeathTest, RunsOnTheCallingThreadWhenNoThreadCanStart) {
#if defined(__SANITIZE_THREAD__)
  constexpr bool kThreadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
  constexpr bool kThreadSanitizer = true;
#else
  constexpr bool kThreadSanitizer = false;
#endif
#else
  constexpr bool kThreadSanitizer = false;
#endif
  if (kSanitizedBuild || kThreadSanitizer) GTEST_SKIP() << "a sanitizer's reserved address space defeats RLIMIT_AS";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunWithoutRoomForThreads(), testing::ExitedWithCode(0), "");
}

}  // namespace
