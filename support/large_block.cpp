// Large blocks dropped page-range by page-range in parallel, then freed.
#include "support/large_block.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "support/work_pool.h"

void FreeLarge(void* block, size_t bytes, int threads) {
  if (block != nullptr && bytes >= grain::kPageDrop.parallelFrom && threads > 1) {
    // Only whole pages inside the block: the allocator's own words around it stay.
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t start = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(page - 1);
    if (end > start) {
      ParallelFor(
          end - start, grain::kPageDrop,
          [&](const WorkSlice& piece) {
            madvise(reinterpret_cast<void*>(start + piece.begin), piece.end - piece.begin, MADV_DONTNEED);
          },
          threads);
    }
  }
  std::free(block);
}
