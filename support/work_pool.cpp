// A blocking pool of std::jthread workers, made on first use and kept for the run.
#include "support/work_pool.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "support/thread_count.h"

namespace {

constexpr int kMostThreads = platform::kMostWorkerThreads;

#ifndef NDEBUG
// The job rule, checked: no job while another runs, none from inside a slice.
std::atomic<bool> jobRunning{false};
thread_local bool inSlice = false;

[[noreturn]] void AbortOnBrokenJobRule(const char* what) {
  std::fprintf(stderr, "work pool: %s\n", what);
  std::abort();
}

// Marks the calling thread's job for as long as it lives.
struct JobMark {
  JobMark() {
    if (inSlice) AbortOnBrokenJobRule("a job started from inside a slice");
    if (jobRunning.exchange(true)) AbortOnBrokenJobRule("a job started while another runs");
  }
  ~JobMark() { jobRunning.store(false); }
  JobMark(const JobMark&) = delete;
  JobMark& operator=(const JobMark&) = delete;
};
#endif

void RunSlice(const std::function<void(size_t, int)>& slice, size_t i, int thread) {
#ifndef NDEBUG
  const bool outer = inSlice;
  inSlice = true;
  try {
    slice(i, thread);
  } catch (...) {
    inSlice = outer;
    throw;
  }
  inSlice = outer;
#else
  slice(i, thread);
#endif
}

// One job at a time: the caller publishes it, up to `wanted_` workers join it, and
// every taker draws slice numbers from `next_` until none are left. The caller
// closes the job to late joiners before waiting for the active ones, so no worker
// touches a job after RunSlices has returned. One job at a time: RunSlices is not
// called from inside a slice, nor from two threads at once.
class WorkerPool {
 public:
  ~WorkerPool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    workers_.clear();  // joins
  }

  void Run(size_t slices, int threads, const std::function<void(size_t, int)>& slice) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (static_cast<int>(workers_.size()) < threads - 1) {
      try {
        workers_.emplace_back([this, seen = generation_] { Work(seen); });
      } catch (const std::system_error&) {
        break;  // no room for another thread (memory, process limits): run on those there are
      }
    }
    job_ = &slice;
    slices_ = slices;
    next_.store(0, std::memory_order_relaxed);
    error_ = nullptr;
    // At most threads - 1 helpers, of those the pool could start.
    wanted_ = static_cast<int>(workers_.size()) < threads - 1 ? static_cast<int>(workers_.size()) : threads - 1;
    joined_ = 0;
    ++generation_;
    lock.unlock();
    wake_.notify_all();

    Drain(0);

    lock.lock();
    wanted_ = joined_;  // no late joiners
    done_.wait(lock, [this] { return active_ == 0; });
    job_ = nullptr;
    std::exception_ptr error = error_;
    lock.unlock();
    if (error) std::rethrow_exception(error);
  }

 private:
  // `seen`: the last job generation this worker need not join.
  void Work(uint64_t seen) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || (generation_ != seen && joined_ < wanted_); });
      if (stop_) return;
      seen = generation_;
      const int slot = ++joined_;  // the caller is thread 0
      ++active_;
      lock.unlock();
      Drain(slot);
      lock.lock();
      if (--active_ == 0) done_.notify_all();
    }
  }

  // Takes slices until none are left, as thread `slot` of the job.
  void Drain(int slot) {
    for (;;) {
      size_t i = next_.fetch_add(1, std::memory_order_relaxed);
      if (i >= slices_) return;
      try {
        RunSlice(*job_, i, slot);
      } catch (...) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!error_) error_ = std::current_exception();
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  const std::function<void(size_t, int)>* job_ = nullptr;
  size_t slices_ = 0;  // written under the mutex before the job is published
  std::atomic<size_t> next_{0};
  std::exception_ptr error_;
  int wanted_ = 0;
  int joined_ = 0;
  int active_ = 0;
  uint64_t generation_ = 0;
  bool stop_ = false;
  std::vector<std::jthread> workers_;
};

WorkerPool& Pool() {
  static WorkerPool pool;
  return pool;
}

size_t forcedRangeBytes = 0;

}  // namespace

int AnalysisThreads() { return platform::WorkerThreads(); }

void RunSlicesPerThread(size_t slices, int threads, const std::function<void(size_t, int)>& slice) {
#ifndef NDEBUG
  const JobMark job;
#endif
  if (threads > kMostThreads) threads = kMostThreads;
  if (threads <= 1 || slices <= 1) {
    for (size_t i = 0; i < slices; ++i) RunSlice(slice, i, 0);
    return;
  }
  if (static_cast<size_t>(threads) > slices) threads = static_cast<int>(slices);
  Pool().Run(slices, threads, slice);
}

void RunSlices(size_t slices, int threads, const std::function<void(size_t)>& slice) {
  RunSlicesPerThread(slices, threads, [&slice](size_t i, int) { slice(i); });
}

size_t SliceCount(size_t items, const ParallelGrain& grain, int threads) {
  if (grain.itemsPerSlice != 0) {
    // Fixed slices run in order on one thread too (a read's progress moves by slices).
    if (items < grain.parallelFrom) return 1;
    return (items + grain.itemsPerSlice - 1) / grain.itemsPerSlice;
  }
  if (forcedRangeBytes != 0) return items < 64 ? (items > 0 ? items : 1) : 64;
  if (threads <= 1 || items < grain.parallelFrom) return 1;
  return static_cast<size_t>(threads) * grain.slicesPerThread;
}

void ParallelFor(size_t items, const ParallelGrain& grain, const std::function<void(const WorkSlice&)>& body,
                 int threads) {
  ParallelForBeside(nullptr, items, grain, body, threads);
}

void ParallelForBeside(const std::function<void()>& beside, size_t items, const ParallelGrain& grain,
                       const std::function<void(const WorkSlice&)>& body, int threads) {
  const size_t slices = SliceCount(items, grain, threads);
  const size_t per = grain.itemsPerSlice;
  const size_t first = beside ? 1 : 0;
  RunSlicesPerThread(first + slices, threads, [&](size_t job, int thread) {
    if (job < first) {
      beside();
      return;
    }
    const size_t s = job - first;
    if (per == 0) {
      body(WorkSlice{s, items * s / slices, items * (s + 1) / slices, thread});
    } else {
      body(WorkSlice{s, s * per, s + 1 == slices ? items : (s + 1) * per, thread});
    }
  });
}

size_t ListingRangeBytes(size_t listingBytes, int threads) {
  constexpr ParallelGrain g = grain::kListingRanges;
  if (forcedRangeBytes != 0) return forcedRangeBytes;
  if (threads <= 1 || listingBytes < g.parallelFrom) return listingBytes > 0 ? listingBytes : 1;
  size_t bytes = listingBytes / (g.slicesPerThread * static_cast<size_t>(threads));
  return bytes > g.smallestSlice ? bytes : g.smallestSlice;
}

void SetListingRangeBytesForTesting(size_t bytes) { forcedRangeBytes = bytes; }
