// Block-wise line input with the piece semantics of fgets(buffer, 512, file).
#include "analysis/line_reader.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
constexpr size_t kBlockSize = 1 << 20;
}

LineReader::LineReader(FILE* file)
    : file_(file),
      buffer_(new char[kBlockSize + kLineLimit + kReadSlack]),
      capacity_(kBlockSize + kLineLimit),
      lineEnds_(new uint64_t[(kBlockSize + kLineLimit + kReadSlack) / 64 + 1]) {}

void LineReader::Rewind() {
  if (file_ != nullptr) {
    std::clearerr(file_);
    std::rewind(file_);
  }
  pos_ = 0;
  end_ = 0;
  eof_ = false;
  hasNul_ = false;
}

// Keeps the unread tail, tops the buffer up, and notes whether a NUL byte is in it
// so that the common NUL-free block needs no per-line NUL search.
void LineReader::Refill() {
  size_t rest = end_ - pos_;
  if (rest > 0 && pos_ > 0) std::memmove(buffer_.get(), buffer_.get() + pos_, rest);
  pos_ = 0;
  end_ = rest;
  while (!eof_ && end_ < capacity_) {
    size_t got = file_ == nullptr ? 0 : std::fread(buffer_.get() + end_, 1, capacity_ - end_, file_);
    end_ += got;
    if (got == 0) eof_ = true;
  }
  std::memset(buffer_.get() + end_, 0, kReadSlack);
  MarkLineEnds();
}

// Fills the newline bitmap for buffer bytes [0, end_) (later bits stay 0) and notes
// whether the buffer holds a NUL byte.
void LineReader::MarkLineEnds() {
  const char* data = buffer_.get();
  size_t words = (end_ + 63) / 64;
  bool nul = false;
  for (size_t w = 0; w < words; ++w) {
    const char* p = data + 64 * w;
    uint64_t newlines = 0;
    uint64_t nuls = 0;
#if defined(__SSE2__)
    const __m128i newline = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    for (int k = 0; k < 4; ++k) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
      newlines |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, newline)))) << (16 * k);
      nuls |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)))) << (16 * k);
    }
#else
    for (int i = 0; i < 64; ++i) {
      if (p[i] == '\n') newlines |= uint64_t{1} << i;
      if (p[i] == '\0') nuls |= uint64_t{1} << i;
    }
#endif
    size_t valid = end_ - 64 * w;
    if (valid < 64) {
      uint64_t keep = (uint64_t{1} << valid) - 1;
      newlines &= keep;
      nuls &= keep;
    }
    lineEnds_[w] = newlines;
    nul = nul || nuls != 0;
  }
  lineEnds_[words] = 0;
  hasNul_ = nul;
}

bool LineReader::Next(const char*& line, size_t& length) {
  if (end_ - pos_ < kLineLimit && !eof_) Refill();
  size_t avail = end_ - pos_;
  if (avail == 0) return false;
  const char* start = buffer_.get() + pos_;
  size_t span = avail < kLineLimit ? avail : kLineLimit;
  size_t piece = span;
  for (size_t at = pos_; at < pos_ + span; at = (at | 63) + 1) {
    uint64_t bits = lineEnds_[at / 64] >> (at % 64);
    if (bits != 0) {
      size_t newline = at + static_cast<size_t>(__builtin_ctzll(bits));
      if (newline < pos_ + span) piece = newline - pos_ + 1;
      break;
    }
  }
  pos_ += piece;
  line = start;
  length = piece;
  if (hasNul_) {
    const char* nul = static_cast<const char*>(std::memchr(start, '\0', piece));
    if (nul != nullptr) length = static_cast<size_t>(nul - start);
  }
  return true;
}
