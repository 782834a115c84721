// The analysis's worker threads: a small pool whose idle threads sleep on a
// condition variable, and the thread count the analysis runs with.
#pragma once

#include <cstddef>
#include <functional>

// Threads the analysis runs with: platform::WorkerThreads() (TAMBERLISK_THREADS
// when it holds a number from 1 to 64, otherwise the CPUs it may run on, at most 16). 1
// keeps all the work on the calling thread.
int AnalysisThreads();

// Runs slice(i) for every i in [0, slices) on up to `threads` threads, the calling one
// among them, and returns when every slice has finished. Slices are handed out in
// order of i, one at a time, to whichever thread is free. With one thread or one
// slice everything runs on the calling thread, in order, and no thread is started.
// An exception thrown by a slice is passed on to the caller after the others end.
// When no further thread can be started (memory or process limits), the slices run
// on the threads there are, the calling one at least.
void RunSlices(size_t slices, int threads, const std::function<void(size_t)>& slice);

// RunSlices that also tells each slice which of the job's threads runs it (0 to
// threads - 1, the calling thread being 0), so that slices can gather into one
// tally per thread without locks: a thread runs one slice at a time.
void RunSlicesPerThread(size_t slices, int threads, const std::function<void(size_t slice, int thread)>& slice);

// Bytes per listing range for the readers' passes: the whole listing as one range
// when one thread runs or the listing is small (one thread is then faster), else
// about a quarter of each thread's share, so that uneven ranges even out.
size_t ListingRangeBytes(size_t listingBytes, int threads);

// Slices for `items` items of work (call entries, report lines) that pay for
// several threads from `parallelFrom` items on: 1 below that or on one thread,
// else `perThread` slices per thread.
size_t WorkSlices(size_t items, size_t parallelFrom, int threads, size_t perThread);

// TEST-ONLY: listing ranges of `bytes` bytes whatever the listing and the thread
// count, and up to 64 slices of every later step whatever its size (0 restores the
// rules above), so that cuts fall at every kind of line and between most callers.
void SetListingRangeBytesForTesting(size_t bytes);
