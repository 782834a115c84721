// The analysis's worker pool: an exception of one slice reaches the caller once the
// job has ended, and a job still runs whole when no thread can be started; the
// parallel loops cut their items into slices that cover them once, in order.
#include "support/work_pool.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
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

// Every slice of a ParallelFor, as the body saw it.
std::vector<WorkSlice> SlicesOf(size_t items, const ParallelGrain& grain, int threads) {
  std::mutex mutex;
  std::vector<WorkSlice> seen;
  ParallelFor(
      items, grain,
      [&](const WorkSlice& slice) {
        std::lock_guard<std::mutex> lock(mutex);
        seen.push_back(slice);
      },
      threads);
  std::sort(seen.begin(), seen.end(), [](const WorkSlice& a, const WorkSlice& b) { return a.index < b.index; });
  return seen;
}

TEST(WorkPool, ParallelForCoversTheItemsOnceInOrder) {
  constexpr ParallelGrain kEven{100, 3, 0, 0};
  constexpr ParallelGrain kFixed{100, 0, 32, 0};
  struct Case {
    size_t items;
    ParallelGrain grain;
    int threads;
    size_t forced;  // SetListingRangeBytesForTesting
    size_t slices;
  };
  const Case cases[] = {
      {0, kEven, 4, 0, 1},      {99, kEven, 4, 0, 1},    {100, kEven, 4, 0, 12},  {100, kEven, 1, 0, 1},
      {1000, kEven, 5, 0, 15},  {7, kEven, 16, 0, 1},    {1000, kEven, 1, 9, 64}, {10, kEven, 1, 9, 10},
      {0, kFixed, 4, 0, 1},     {99, kFixed, 4, 0, 1},   {100, kFixed, 4, 0, 4},  {129, kFixed, 1, 0, 5},
      {128, kFixed, 8, 9, 4},   {0, grain::kEach, 4, 0, 0}, {5, grain::kEach, 4, 0, 5},
  };
  for (const Case& c : cases) {
    SetListingRangeBytesForTesting(c.forced);
    const std::string what = std::to_string(c.items) + " items on " + std::to_string(c.threads) + " threads, per " +
                             std::to_string(c.grain.itemsPerSlice) + ", forced " + std::to_string(c.forced);
    EXPECT_EQ(SliceCount(c.items, c.grain, c.threads), c.slices) << what;
    const std::vector<WorkSlice> seen = SlicesOf(c.items, c.grain, c.threads);
    SetListingRangeBytesForTesting(0);
    ASSERT_EQ(seen.size(), c.slices) << what;
    size_t next = 0;
    for (size_t i = 0; i < seen.size(); ++i) {
      EXPECT_EQ(seen[i].index, i) << what;
      EXPECT_EQ(seen[i].begin, next) << what << ", slice " << i;
      EXPECT_GE(seen[i].end, seen[i].begin) << what << ", slice " << i;
      if (c.grain.itemsPerSlice != 0 && i + 1 < seen.size()) {
        EXPECT_EQ(seen[i].end - seen[i].begin, c.grain.itemsPerSlice) << what << ", slice " << i;
      }
      EXPECT_GE(seen[i].thread, 0) << what;
      EXPECT_LT(seen[i].thread, std::max(c.threads, 1)) << what;
      next = seen[i].end;
    }
    EXPECT_EQ(next, c.items) << what;
  }
}

TEST(WorkPool, ParallelForEachRunsEveryRangeWithItsIndex) {
  std::vector<size_t> ranges(37);
  for (size_t i = 0; i < ranges.size(); ++i) ranges[i] = 1000 + i;
  std::vector<std::atomic<int>> ran(ranges.size());
  ParallelForEach(
      ranges,
      [&](size_t& range, const WorkSlice& slice) {
        EXPECT_EQ(range, 1000 + slice.index);
        EXPECT_EQ(slice.end, slice.begin + 1);
        ++ran[slice.index];
        range = slice.index;
      },
      4);
  for (size_t i = 0; i < ranges.size(); ++i) {
    EXPECT_EQ(ran[i].load(), 1) << i;
    EXPECT_EQ(ranges[i], i);
  }
}

// The task beside the loop runs while the other threads do the loop: it waits for
// the whole loop to be done, which only other threads can do.
TEST(WorkPool, TaskBesideTheLoopRunsAlongsideIt) {
  constexpr size_t kItems = 200;
  std::mutex mutex;
  std::condition_variable changed;
  size_t done = 0;
  bool sawLoopEnd = false;
  int besideRuns = 0;
  ParallelForBeside(
      [&] {
        ++besideRuns;
        std::unique_lock<std::mutex> lock(mutex);
        sawLoopEnd = changed.wait_for(lock, std::chrono::seconds(30), [&] { return done == kItems; });
      },
      kItems, ParallelGrain{0, 0, 10, 0},
      [&](const WorkSlice& slice) {
        std::lock_guard<std::mutex> lock(mutex);
        done += slice.end - slice.begin;
        changed.notify_all();
      },
      4);
  EXPECT_EQ(besideRuns, 1);
  EXPECT_TRUE(sawLoopEnd);
  EXPECT_EQ(done, kItems);

  // On one thread, the task first, then the loop in order.
  std::vector<int> order;
  ParallelForBeside([&] { order.push_back(-1); }, 3, grain::kEach,
                    [&](const WorkSlice& slice) { order.push_back(static_cast<int>(slice.index)); }, 1);
  EXPECT_EQ(order, (std::vector<int>{-1, 0, 1, 2}));

  // The task's exception reaches the caller once the loop is done.
  std::atomic<size_t> looped{0};
  EXPECT_THROW(ParallelForBeside([] { throw std::runtime_error("beside"); }, 64, grain::kEach,
                                 [&](const WorkSlice&) { ++looped; }, 4),
               std::runtime_error);
  EXPECT_EQ(looped.load(), 64u);
}

#ifdef NDEBUG
constexpr bool kJobRuleChecked = false;
#else
constexpr bool kJobRuleChecked = true;
#endif

// A job started from inside a slice would wait for itself, and two jobs at once
// would share the pool: debug builds stop at either, on any thread count.
TEST(WorkPoolDeathTest, JobRuleBrokenAbortsInDebugBuilds) {
  if (!kJobRuleChecked) GTEST_SKIP() << "the job rule is checked in debug builds only";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int threads : {1, 4}) {
    EXPECT_DEATH(RunSlices(8, threads, [&](size_t) { RunSlices(2, threads, [](size_t) {}); }),
                 "a job started from inside a slice")
        << threads;
  }
  EXPECT_DEATH(
      {
        std::mutex mutex;
        std::condition_variable started;
        bool running = false;
        std::thread other([&] {
          RunSlices(1, 1, [&](size_t) {
            std::unique_lock<std::mutex> lock(mutex);
            running = true;
            started.notify_all();
            started.wait(lock, [] { return false; });  // holds its job until the process ends
          });
        });
        {
          std::unique_lock<std::mutex> lock(mutex);
          started.wait(lock, [&] { return running; });
        }
        RunSlices(2, 1, [](size_t) {});
        other.join();
      },
      "a job started while another runs");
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
