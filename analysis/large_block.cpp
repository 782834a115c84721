// Large blocks dropped page-range by page-range in parallel, then freed.
#include "analysis/large_block.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "analysis/work_pool.h"

namespace {
constexpr size_t kParallelFrom = 8 << 20;
constexpr size_t kPiece = 2 << 20;
}  // namespace

void FreeLarge(void* block, size_t bytes, int threads) {
  if (block != nullptr && bytes >= kParallelFrom && threads > 1) {
    // Only whole pages inside the block: the allocator's own words around it stay.
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t start = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(page - 1);
    if (end > start) {
      const size_t span = end - start;
      RunSlices((span + kPiece - 1) / kPiece, threads, [&](size_t i) {
        const uintptr_t from = start + i * kPiece;
        const size_t length = end - from < kPiece ? end - from : kPiece;
        madvise(reinterpret_cast<void*>(from), length, MADV_DONTNEED);
      });
    }
  }
  std::free(block);
}
