// Fast line input for the listing readers: reads a listing in large blocks and hands
// out the same pieces that fgets with a 512-byte buffer would give.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

// Splits an open file into lines of at most 511 characters: a piece ends after a
// newline or after 511 characters, whichever comes first, and a last piece may lack
// its newline. A piece that holds a NUL byte is seen up to that byte, as every C
// string function would see the fgets buffer. Read errors end the input.
class LineReader {
 public:
  static constexpr size_t kLineLimit = 511;
  // Bytes after the end of every line that may be read (not used) by block-wise
  // scanners such as SplitListingTokens; they hold no meaning.
  static constexpr size_t kReadSlack = 64;

  explicit LineReader(FILE* file);

  // Next piece: `line` points at its first character (not NUL-terminated; valid
  // until the next call), `length` is its length up to the first NUL.
  // Returns false at the end of the file.
  bool Next(const char*& line, size_t& length);

  // Goes back to the start of the file for another pass.
  void Rewind();

 private:
  void Refill();
  void MarkLineEnds();

  FILE* file_;
  std::unique_ptr<char[]> buffer_;  // left uninitialised: only what was read is used
  size_t capacity_;
  size_t pos_ = 0;
  size_t end_ = 0;
  bool eof_ = false;
  bool hasNul_ = false;  // the unread part of the buffer holds a NUL byte
  // Bit i set when buffer byte i is a newline: finding a line's end is a bit scan
  // rather than a search call per line.
  std::unique_ptr<uint64_t[]> lineEnds_;
};
