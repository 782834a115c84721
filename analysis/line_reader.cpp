// Block-wise line input with the piece semantics of fgets(buffer, 512, file).
#include "analysis/line_reader.h"

#include <cstring>

namespace {
constexpr size_t kBlockSize = 1 << 20;
}

LineReader::LineReader(FILE* file)
    : file_(file), buffer_(new char[kBlockSize + kLineLimit]), capacity_(kBlockSize + kLineLimit) {}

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
  hasNul_ = std::memchr(buffer_.get(), '\0', end_) != nullptr;
}

bool LineReader::Next(const char*& line, size_t& length) {
  if (end_ - pos_ < kLineLimit && !eof_) Refill();
  size_t avail = end_ - pos_;
  if (avail == 0) return false;
  const char* start = buffer_.get() + pos_;
  size_t span = avail < kLineLimit ? avail : kLineLimit;
  const char* nl = static_cast<const char*>(std::memchr(start, '\n', span));
  size_t piece = nl != nullptr ? static_cast<size_t>(nl - start) + 1 : span;
  pos_ += piece;
  line = start;
  length = piece;
  if (hasNul_) {
    const char* nul = static_cast<const char*>(std::memchr(start, '\0', piece));
    if (nul != nullptr) length = static_cast<size_t>(nul - start);
  }
  return true;
}
