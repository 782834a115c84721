// A streaming JSON writer for texts that come from listings: rapidjson's Writer
// into a string buffer that is handed to a FILE* a block at a time. Names are
// bytes, mostly but not always UTF-8; rapidjson does all the quoting and
// escaping. A name that is valid UTF-8 is written unchanged. For a name that is
// not, these two encodings say how its foreign bytes reach the output: each
// byte outside valid UTF-8 is decoded as the code point U+DC00 +
// byte (a lone surrogate, which no valid UTF-8 text can hold), and that code
// point is written as \u00XX with the byte's value.
#pragma once

#include <rapidjson/encodings.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "support/utf8_text.h"

// Source encoding: UTF-8 where the bytes are valid UTF-8, single foreign bytes
// otherwise.
struct ListingBytes {
  using Ch = char;
  enum { supportUnicode = 1 };
  static constexpr unsigned kForeignByte = 0xDC00;  // + the byte (0x80 to 0xFF)

  template <typename InputStream>
  static bool Decode(InputStream& is, unsigned* codepoint) {
    const size_t length = Utf8SequenceLength(reinterpret_cast<const unsigned char*>(is.src_));
    if (length == 0) {
      *codepoint = kForeignByte + static_cast<unsigned char>(is.Take());
      return true;
    }
    static constexpr unsigned kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    unsigned value = static_cast<unsigned char>(is.Take()) & kLeadMask[length];
    for (size_t k = 1; k < length; ++k) value = (value << 6) | (static_cast<unsigned char>(is.Take()) & 0x3F);
    *codepoint = value;
    return true;
  }
};

// Target encoding: UTF-8, and a foreign byte of ListingBytes as \u00XX.
struct JsonOutputText : rapidjson::UTF8<char> {
  template <typename OutputStream>
  static void Encode(OutputStream& os, unsigned codepoint) {
    if (codepoint >= ListingBytes::kForeignByte + 0x80 && codepoint <= ListingBytes::kForeignByte + 0xFF) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      const unsigned byte = codepoint - ListingBytes::kForeignByte;
      for (char c : {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 15]}) os.Put(c);
      return;
    }
    rapidjson::UTF8<char>::Encode(os, codepoint);
  }
  template <typename OutputStream>
  static void EncodeUnsafe(OutputStream& os, unsigned codepoint) {
    Encode(os, codepoint);
  }
};

// rapidjson's allocations, failing as the rest of the program's do, with
// std::bad_alloc (rapidjson's own allocator returns null, which it does not check).
struct JsonAllocator {
  static const bool kNeedFree = true;
  void* Malloc(size_t size) {
    if (size == 0) return nullptr;
    void* p = std::malloc(size);
    if (p == nullptr) throw std::bad_alloc();
    return p;
  }
  void* Realloc(void* original, size_t /*originalSize*/, size_t newSize) {
    if (newSize == 0) {
      std::free(original);
      return nullptr;
    }
    void* p = std::realloc(original, newSize);
    if (p == nullptr) throw std::bad_alloc();
    return p;
  }
  static void Free(void* p) { std::free(p); }
};

using JsonBuffer = rapidjson::GenericStringBuffer<rapidjson::UTF8<>, JsonAllocator>;
using JsonWriter = rapidjson::Writer<JsonBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>, JsonAllocator>;

// True when the NUL-terminated text is valid UTF-8 throughout.
inline bool IsValidUtf8(const char* text) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  while (*s != '\0') {
    const size_t n = Utf8SequenceLength(s);
    if (n == 0) return false;
    s += n;
  }
  return true;
}

// A JSON document written to an open file (or, without one, kept in `buffer`).
struct JsonOutput {
  explicit JsonOutput(FILE* file) : out(file), writer(buffer) {}

  // A string value (or, inside an object, a key) from listing bytes.
  void Text(const char* text) {
    if (IsValidUtf8(text)) {
      writer.String(text);
      return;
    }
    JsonBuffer quoted;
    rapidjson::Writer<JsonBuffer, ListingBytes, JsonOutputText, JsonAllocator> bytes(quoted);
    bytes.String(text);
    writer.RawValue(quoted.GetString(), quoted.GetSize(), rapidjson::kStringType);
  }

  // A key of the document's own: a fixed ASCII name that needs no escape, so it
  // is written as it stands.
  template <size_t N>
  void Key(const char (&name)[N]) {
    char quoted[N + 2];
    quoted[0] = '"';
    std::memcpy(quoted + 1, name, N - 1);
    quoted[N] = '"';
    writer.RawValue(quoted, N + 1, rapidjson::kStringType);
  }

  // Hands the text written so far to the file once it has grown large.
  void Drain() {
    if (out != nullptr && buffer.GetSize() >= kBlock) Flush();
  }

  // Ends the document with a newline and hands everything to the file. Returns
  // false when the file reports a write error.
  bool Finish() {
    buffer.Put('\n');
    Flush();
    return std::fflush(out) == 0 && !std::ferror(out);
  }

  // Hands everything written so far to the file.
  void Flush() {
    std::fwrite(buffer.GetString(), 1, buffer.GetSize(), out);
    buffer.Clear();
  }

  static constexpr size_t kBlock = 1 << 20;
  FILE* out;
  JsonBuffer buffer;
  JsonWriter writer;
};
