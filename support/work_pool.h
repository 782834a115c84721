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
// One job at a time: a slice never starts another job (that would wait on itself),
// nor do two threads run jobs at once; debug builds abort when either happens.
// When no further thread can be started (memory or process limits), the slices run
// on the threads there are, the calling one at least.
void RunSlices(size_t slices, int threads, const std::function<void(size_t)>& slice);

// RunSlices that also tells each slice which of the job's threads runs it (0 to
// threads - 1, the calling thread being 0), so that slices can gather into one
// tally per thread without locks: a thread runs one slice at a time.
void RunSlicesPerThread(size_t slices, int threads, const std::function<void(size_t slice, int thread)>& slice);

// How a parallel loop cuts its items into slices. Below `parallelFrom` items, or on
// one thread, the items are one slice on the calling thread. From there on the
// items are cut into slices of `itemsPerSlice` items when that is nonzero, else into
// `slicesPerThread` even slices per thread (several per thread, so that a thread
// held up elsewhere delays little). `smallestSlice` bounds from below the listing
// ranges, which are cut by bytes (ListingRangeBytes).
struct ParallelGrain {
  size_t parallelFrom;
  size_t slicesPerThread;
  size_t itemsPerSlice;
  size_t smallestSlice;
};

// Every parallel loop of the analysis and its grain, in one place.
namespace grain {
// One item per slice: work already cut into pieces (ranges, shards, blocks of lines).
inline constexpr ParallelGrain kEach{0, 0, 1, 0};
// Listing bytes per range of the readers' passes (the listing is then cut at lines).
inline constexpr ParallelGrain kListingRanges{size_t{2} << 20, 4, 0, size_t{256} << 10};
// Listing bytes per read of the file into memory.
inline constexpr ParallelGrain kListingRead{0, 0, size_t{1} << 20, 0};
// Functions per block when their names are hashed for the name index.
inline constexpr ParallelGrain kNameHashes{0, 0, 4096, 0};
// Functions per shard of the name index (the shards split the names by hash).
inline constexpr ParallelGrain kNameShards{4096, 4, 0, 0};
// Call entries per range of the resolution (the table is then cut where the caller changes).
inline constexpr ParallelGrain kCallRanges{16384, 4, 0, 0};
// Functions per block when the threads' call counts are summed.
inline constexpr ParallelGrain kCallCountSums{0, 0, 4096, 0};
// Report lines per slice; a slice formats at most one block of lines at a time.
inline constexpr ParallelGrain kReportLines{4096, 2, 0, 0};
// Call entries per slice when the merged calls become edges.
inline constexpr ParallelGrain kCallEdges{size_t{1} << 16, 4, 0, 0};
// Functions per slice of the JSON document's long arrays.
inline constexpr ParallelGrain kJsonArrays{size_t{1} << 12, 4, 0, 0};
// Names per slice of the demangling.
inline constexpr ParallelGrain kDemangling{4096, 4, 0, 0};
// Bytes per piece when a large block's pages are dropped before it is freed.
inline constexpr ParallelGrain kPageDrop{size_t{8} << 20, 0, size_t{2} << 20, 0};
}  // namespace grain

// One slice of a parallel loop: its number (0 to slices - 1, in the order of the
// items), its items [begin, end), and which of the job's threads runs it (0 to
// threads - 1, the calling thread being 0), so that slices can gather into one
// tally per thread without locks: a thread runs one slice at a time.
struct WorkSlice {
  size_t index;
  size_t begin;
  size_t end;
  int thread;
};

// The number of slices ParallelFor cuts `items` items into on `threads` threads.
size_t SliceCount(size_t items, const ParallelGrain& grain, int threads);

// Runs body on every slice of [0, items) cut by `grain` (see SliceCount), on up to
// `threads` threads, as RunSlices does. The slices cover the items once, in order.
void ParallelFor(size_t items, const ParallelGrain& grain, const std::function<void(const WorkSlice&)>& body,
                 int threads = AnalysisThreads());

// ParallelFor with one task more in the same job: `beside` runs as the first slice
// handed out, so that one long task goes on while the other threads do the loop.
void ParallelForBeside(const std::function<void()>& beside, size_t items, const ParallelGrain& grain,
                       const std::function<void(const WorkSlice&)>& body, int threads = AnalysisThreads());

// Runs body(ranges[i], slice) for every element of `ranges`, each its own slice
// (begin i, end i + 1), on up to `threads` threads, as RunSlices does: for work
// already cut into ranges (listing ranges, call ranges, index shards).
template <class Ranges, class Body>
void ParallelForEach(Ranges& ranges, const Body& body, int threads = AnalysisThreads()) {
  ParallelFor(
      ranges.size(), grain::kEach, [&](const WorkSlice& slice) { body(ranges[slice.index], slice); }, threads);
}

// Bytes per listing range for the readers' passes (grain::kListingRanges): the
// whole listing as one range when one thread runs or the listing is small (one
// thread is then faster), else about a quarter of each thread's share, so that
// uneven ranges even out.
size_t ListingRangeBytes(size_t listingBytes, int threads);

// TEST-ONLY: listing ranges of `bytes` bytes whatever the listing and the thread
// count, and up to 64 slices of every later step whatever its size (0 restores the
// rules above), so that cuts fall at every kind of line and between most callers.
// Grains of fixed-size slices keep their sizes.
void SetListingRangeBytesForTesting(size_t bytes);
