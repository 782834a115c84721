// The listing read into memory, its pieces, and its cuts at piece boundaries.
#include "analysis/line_reader.h"

#include "analysis/listing_progress.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "support/out_of_memory.h"
#include "support/large_block.h"
#include "support/work_pool.h"

namespace {

constexpr size_t kReadSlice = grain::kListingRead.itemsPerSlice;  // bytes per read
constexpr size_t kFirstStreamRead = 64 << 10;  // the first read of a stream that is no file

// Bit i set in `newlines` / `nuls` when byte i of the 64 bytes at p is '\n' / NUL.
void LineMasks64(const char* p, uint64_t& newlines, uint64_t& nuls) {
#if defined(__SSE2__)
  const __m128i newline = _mm_set1_epi8('\n');
  const __m128i zero = _mm_setzero_si128();
  newlines = 0;
  nuls = 0;
  for (int k = 0; k < 4; ++k) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    newlines |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, newline)))) << (16 * k);
    nuls |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)))) << (16 * k);
  }
#else
  newlines = 0;
  nuls = 0;
  for (int i = 0; i < 64; ++i) {
    if (p[i] == '\n') newlines |= uint64_t{1} << i;
    if (p[i] == '\0') nuls |= uint64_t{1} << i;
  }
#endif
}

}  // namespace

ListingText::~ListingText() { FreeLarge(data_, capacity_, AnalysisThreads()); }

bool ListingText::Reserve(size_t bytes) {
  size_t want = bytes + PaddedLine::kReadSlack;
  if (want <= capacity_) return true;
  size_t grown = capacity_ * 2 > want ? capacity_ * 2 : want;
  char* more = static_cast<char*>(std::realloc(data_, grown));
  if (more == nullptr) {
    ReportOutOfMemory("the listing", grown);
    return false;
  }
  data_ = more;
  capacity_ = grown;
  return true;
}

ListingProgress listingProgress;

bool ListingText::Load(FILE* file, int threads) {
  size_ = 0;
  int fd = file != nullptr ? fileno(file) : -1;
  struct stat st {};
  bool regular = fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (regular) {
    // Parallel slices straight from the file; each thread's slice of the buffer is
    // faulted in by the thread that reads into it.
    size_t expected = static_cast<size_t>(st.st_size);
    listingProgress.bytesRead.store(0, std::memory_order_relaxed);
    listingProgress.bytesTotal.store(expected, std::memory_order_relaxed);
    if (!Reserve(expected)) return false;
    std::atomic<bool> whole{true};
    ParallelFor(expected, grain::kListingRead, [&](const WorkSlice& slice) {
      const size_t from = slice.begin;
      const size_t want = slice.end - slice.begin;
      size_t got = 0;
      while (got < want) {
        ssize_t n = pread(fd, data_ + from + got, want - got, static_cast<off_t>(from + got));
        if (n <= 0) break;
        got += static_cast<size_t>(n);
      }
      if (got < want) whole.store(false, std::memory_order_relaxed);
      listingProgress.bytesRead.fetch_add(got, std::memory_order_relaxed);
    }, threads);
    if (whole.load()) {
      size_ = expected;
    } else {
      // The file shrank or could not be read whole: read it again in order and
      // keep what can be read.
      size_ = 0;
      for (;;) {
        if (!Reserve(size_ + kReadSlice)) return false;
        ssize_t n = pread(fd, data_ + size_, kReadSlice, static_cast<off_t>(size_));
        if (n <= 0) break;
        size_ += static_cast<size_t>(n);
      }
    }
    // Whatever was added after the size was taken is read too; the buffer grows
    // only when there is something.
    for (;;) {
      char more[65536];
      ssize_t n = pread(fd, more, sizeof more, static_cast<off_t>(size_));
      if (n <= 0) break;
      if (!Reserve(size_ + static_cast<size_t>(n))) return false;
      std::memcpy(data_ + size_, more, static_cast<size_t>(n));
      size_ += static_cast<size_t>(n);
    }
  } else {
    // A pipe or a stream in memory: read into whatever room the buffer has, which
    // starts small and doubles as it fills, so short input takes a short buffer.
    for (;;) {
      if (!Reserve(size_ + kFirstStreamRead)) return false;
      const size_t room = capacity_ - PaddedLine::kReadSlack - size_;
      size_t n = file != nullptr ? std::fread(data_ + size_, 1, room, file) : 0;
      if (n == 0) break;
      size_ += n;
    }
  }
  if (!Reserve(size_)) return false;
  std::memset(data_ + size_, 0, PaddedLine::kReadSlack);
  return true;
}

bool LineCursor::Next(PaddedLine& line) {
  if (pos_ >= end_) return false;
  const char* start = data_ + pos_;
  size_t avail = end_ - pos_;
  size_t span = avail < kLineLimit ? avail : kLineLimit;
  size_t piece = span;
  size_t length = span;
  // Each 64-byte block may reach past `span` into the next piece or the slack;
  // the masks are cut to the piece's bytes.
  for (size_t at = 0; at < span; at += 64) {
    uint64_t newlines;
    uint64_t nuls;
    LineMasks64(start + at, newlines, nuls);
    if (span - at < 64) {
      uint64_t keep = (uint64_t{1} << (span - at)) - 1;
      newlines &= keep;
      nuls &= keep;
    }
    if (nuls != 0 && length == span) length = at + static_cast<size_t>(__builtin_ctzll(nuls));
    if (newlines != 0) {
      piece = at + static_cast<size_t>(__builtin_ctzll(newlines)) + 1;
      break;
    }
  }
  if (length > piece) length = piece;
  pos_ += piece;
  line = PaddedLine(start, length);
  return true;
}

PaddedText::PaddedText(const char* text) {
  size_ = strnlen(text, LineCursor::kLineLimit);
  std::memcpy(buffer_, text, size_);
}

std::vector<size_t> CutAtPieces(const ListingText& text, size_t bytes) {
  std::vector<size_t> cuts{0};
  const size_t size = text.size();
  if (bytes == 0) bytes = 1;
  for (size_t nominal = bytes; nominal < size; nominal += bytes) {
    size_t previous = cuts.back();
    // The last newline before the nominal place, if any after the previous cut,
    // starts a run of pieces of 511 characters until the next newline; the
    // previous cut is itself a boundary and starts such a run when no newline
    // follows it before the nominal place.
    const void* newline = memrchr(text.data() + previous, '\n', nominal - previous);
    size_t base = newline != nullptr ? static_cast<size_t>(static_cast<const char*>(newline) - text.data()) + 1 : previous;
    size_t cut = base + (nominal - base) / LineCursor::kLineLimit * LineCursor::kLineLimit;
    if (cut > previous && cut < size) cuts.push_back(cut);
  }
  cuts.push_back(size);
  return cuts;
}
