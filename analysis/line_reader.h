// Line input for the listing readers: the whole listing held in memory once, the
// pieces that fgets with a 512-byte buffer would give, and cuts of the listing into
// ranges at piece boundaries, so that ranges can be read on several threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

// A piece of the listing (not NUL-terminated). At least kReadSlack - 1 bytes after
// its end may be read (their values have no meaning), which block-wise scanners
// such as SplitListingTokens rely on; only the line reader makes such views.
class PaddedLine {
 public:
  static constexpr size_t kReadSlack = 64;

  PaddedLine() = default;
  const char* data() const { return data_; }
  size_t size() const { return size_; }
  char operator[](size_t i) const { return data_[i]; }

 private:
  friend class LineCursor;
  friend class PaddedText;
  PaddedLine(const char* data, size_t size) : data_(data), size_(size) {}

  const char* data_ = "";
  size_t size_ = 0;
};

// The whole listing in memory, followed by PaddedLine::kReadSlack zero bytes.
class ListingText {
 public:
  ListingText() = default;
  ListingText(const ListingText&) = delete;
  ListingText& operator=(const ListingText&) = delete;
  ~ListingText();

  // Reads the open file from its start to its end (a regular file in parallel
  // slices on `threads` threads, anything else sequentially). Read errors end the
  // text. Returns false only when the memory for it could not be obtained, after
  // "not enough memory for the listing: SIZE" on standard error.
  bool Load(FILE* file, int threads);

  const char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  bool Reserve(size_t bytes);

  char* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;  // bytes obtained, the slack included
};

// The pieces of text[begin, end), where begin is a piece boundary: a piece ends
// after a newline or after 511 characters, whichever comes first, and the last one
// may lack its newline. A piece holding a NUL byte is seen up to that byte, as
// every C string function would see the fgets buffer.
class LineCursor {
 public:
  static constexpr size_t kLineLimit = 511;

  LineCursor(const ListingText& text, size_t begin, size_t end)
      : data_(text.data()), pos_(begin), end_(end) {}

  // The next piece; false after the last.
  bool Next(PaddedLine& line);

 private:
  const char* data_;
  size_t pos_;
  size_t end_;
};

// A text copied into a padded buffer of its own (cut at 511 characters), for the
// readers' tests of single lines.
class PaddedText {
 public:
  explicit PaddedText(const char* text);
  PaddedLine line() const { return PaddedLine(buffer_, size_); }

 private:
  char buffer_[LineCursor::kLineLimit + PaddedLine::kReadSlack] = {};
  size_t size_ = 0;
};

// Cuts text into ranges of about `bytes` bytes whose ends are piece boundaries of
// the whole text: returns 0, the cuts in ascending order, and text.size(). A cut
// moves back from its nominal place to the nearest boundary, so it may fall inside
// a line longer than 511 characters (between two of its pieces).
std::vector<size_t> CutAtPieces(const ListingText& text, size_t bytes);
