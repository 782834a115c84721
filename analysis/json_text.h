// A streaming JSON writer (rapidjson's Writer on a FILE*) for texts that come
// from listings: names are bytes, mostly but not always UTF-8. rapidjson does
// all the quoting and escaping; these two encodings only say how bytes that are
// not part of valid UTF-8 reach the output: each such byte is decoded as the
// code point U+DC80 + (byte - 0x80), a lone surrogate that no valid UTF-8 text
// can hold, and that code point is written as \u00XX with the byte's value.
// Valid UTF-8 is written unchanged.
#pragma once

#include <rapidjson/encodings.h>
#include <rapidjson/filewritestream.h>
#include <rapidjson/writer.h>

#include <cstdio>

#include "analysis/utf8_text.h"

// Source encoding: UTF-8 where the bytes are valid UTF-8 (RFC 3629: shortest
// forms, no surrogates, at most U+10FFFF), single foreign bytes otherwise.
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

using JsonWriter = rapidjson::Writer<rapidjson::FileWriteStream, ListingBytes, JsonOutputText>;

// A JSON writer on an open file, with its buffer.
struct JsonOutput {
  explicit JsonOutput(FILE* file) : stream(file, buffer, sizeof buffer), writer(stream) {}
  // Ends the document with a newline and hands everything to the file.
  void Finish() {
    stream.Put('\n');
    stream.Flush();
  }

  char buffer[1 << 16];
  rapidjson::FileWriteStream stream;
  JsonWriter writer;
};
