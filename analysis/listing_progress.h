// How far the reading of a listing has come, for a progress line that another
// thread shows while the analysis runs: written by the line reader, read at any
// time.
#pragma once

#include <atomic>
#include <cstdint>

struct ListingProgress {
  std::atomic<uint64_t> bytesTotal{0};  // the listing's size, once known (0 before)
  std::atomic<uint64_t> bytesRead{0};   // read so far
  std::atomic<int32_t> reading{0};      // 1 while the listing is being read
};

extern ListingProgress listingProgress;
