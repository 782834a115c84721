// Token splitting and stack displacement reading shared by the listing readers.
#include "analysis/listing_text.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Token buffers of the operand halves hold this many characters.
constexpr size_t kOperandHalfLimit = 39;

// Bit i set when byte i of the 64 bytes at p is white space.
uint64_t SpaceMask64(const char* p) {
#if defined(__SSE2__)
  uint64_t mask = 0;
  const __m128i blank = _mm_set1_epi8(' ');
  const __m128i tab = _mm_set1_epi8('\t');
  const __m128i four = _mm_set1_epi8(4);
  for (int k = 0; k < 4; ++k) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    // The subtraction wraps for bytes below tab, so they become large and fail the range test
    // below.
    __m128i control = _mm_sub_epi8(v, tab);  // '\t'..'\r' become 0..4
    // SSE2 has no unsigned byte comparison, so "at most 4" is tested as min(x, 4) == x. Newline
    // gives 1 and passes; the letter 'A' gives 56, whose minimum is 4, and fails.
    __m128i space = _mm_or_si128(_mm_cmpeq_epi8(v, blank), _mm_cmpeq_epi8(_mm_min_epu8(control, four), control));
    mask |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(space))) << (16 * k);
  }
  return mask;
#else
  uint64_t mask = 0;
  for (int i = 0; i < 64; ++i) {
    if (IsListingSpace(static_cast<unsigned char>(p[i]))) mask |= uint64_t{1} << i;
  }
  return mask;
#endif
}

}  // namespace

// Finds token edges with bit masks, 64 bytes at a time. For "bl x" the blanks are bit 2 and bits 4
// up, so the starts are bits 0 and 3, the ends bits 2 and 4, and the lengths 2 and 1. `most` has
// to be at least 1 and `spans` must have room for that many, as the limit is tested after each
// store.
int SplitListingTokens(PaddedLine line, TokenSpan* spans, int most) {
  const char* text = line.data();
  const size_t length = line.size();
  int count = 0;
  bool inToken = false;  // the byte before the current block belongs to a token
  size_t start = 0;
  for (size_t base = 0; base < length; base += 64) {
    // May read past the line's end, which the slack behind a PaddedLine allows.
    uint64_t space = SpaceMask64(text + base);
    // Guarded because a shift by 64 would be undefined; a full block needs no padding.
    if (length - base < 64) space |= ~uint64_t{0} << (length - base);  // past the end: blank
    uint64_t before = (space << 1) | (inToken ? 0 : 1);  // bit i: byte i - 1 is white space
    uint64_t starts = ~space & before;
    uint64_t ends = space & ~before;
    // Pair each token start with the first end after it; a token open at the
    // block's end is finished in a later block.
    if (inToken && ends != 0) {
      int bit = __builtin_ctzll(ends);
      // Removing this end keeps the remaining starts and ends paired in order for the loop below.
      ends &= ends - 1;
      // A token begun at 60 that ends at bit 6 of the block at 64 has length 64 + 6 - 60 = 10.
      spans[count++] = TokenSpan{text + start, base + static_cast<size_t>(bit) - start};
      inToken = false;
      if (count == most) return count;
    }
    while (starts != 0) {
      int from = __builtin_ctzll(starts);
      starts &= starts - 1;
      start = base + static_cast<size_t>(from);
      if (ends == 0) {
        inToken = true;
        break;
      }
      int to = __builtin_ctzll(ends);
      ends &= ends - 1;
      spans[count++] = TokenSpan{text + start, static_cast<size_t>(to - from)};
      if (count == most) return count;
    }
  }
  // Reached with an open token only if the line fills its last block exactly; in a shorter block
  // the blank padding has already closed it.
  if (inToken) spans[count++] = TokenSpan{text + start, length - start};
  return count;
}

size_t OffsetSuffixAt(const char* text, size_t from, size_t length) {
  // The last '+' decides: an offset runs from it to the end.
  for (size_t plus = length; plus-- > from;) {
    if (text[plus] != '+') continue;
    // "+0x" and at least one digit need four characters; testing the length first also keeps the
    // next two reads inside the text.
    if (length - plus < 4 || text[plus + 1] != '0' || text[plus + 2] != 'x') return length;
    for (size_t i = plus + 3; i < length; ++i) {
      if (!IsHexDigit(text[i])) return length;
    }
    // "main+0x1c" gives 4, the place of the '+'; a name such as "operator+" gives its full length,
    // meaning no offset.
    return plus;
  }
  return length;
}

bool IsSymbolOfStart(const TokenSpan& symbol) {
  if (symbol.length < 3 || symbol.start[0] != '<' || symbol.start[symbol.length - 1] != '>') return false;
  // The closing '>' is left out of the search. "<main+0x8>" yields 5 instead of 9 and is refused.
  return OffsetSuffixAt(symbol.start, 1, symbol.length - 1) == symbol.length - 1;
}

Line68k SplitLine68k(PaddedLine line) {
  Line68k l;
  l.line = line;
  TokenSpan tokens[3];
  // Text in the first column is a label and shifts the other tokens by one. At most labels + 2 = 3
  // tokens are asked for, the size of the array.
  const int labels = line.size() > 0 && line[0] != ' ' ? 1 : 0;
  const int count = SplitListingTokens(line, tokens, labels + 2);
  if (labels == 1 && count >= 1) l.label = tokens[0];
  // Clamped because a line of only a newline counts as labelled yet has no token, which would give
  // -1.
  l.words = count - labels > 0 ? count - labels : 0;
  if (l.words >= 1) l.mnemonic = tokens[labels];
  if (l.words >= 2) l.operand = tokens[labels + 1];
  return l;
}

// Only the mnemonic is lowered, so `base` must be given in lower case. "JSR.L" matches "jsr", but
// "jsrx" does not, as neither its end nor a '.' follows.
bool MnemonicIs68k(const TokenSpan& mnemonic, const char* base) {
  const size_t n = std::strlen(base);
  if (mnemonic.length < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = mnemonic.start[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != base[i]) return false;
  }
  return mnemonic.length == n || mnemonic.start[n] == '.';
}

int32_t GetDisplacement(const char* text, size_t length) {
  const char* p = text;
  const char* end = text + length;
  // The sign is skipped and not applied, so the result is a magnitude: "-$1C" gives 1 * 16 + 12 =
  // 28.
  if (p < end && *p == '-') ++p;
  bool hex = false;
  if (p < end && *p == '$') {
    hex = true;
    ++p;
  } else if (end - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    hex = true;
    p += 2;
  }
  uint32_t result = 0;
  // Characters that are no digits are passed over, not taken as the end.
  for (; p < end; ++p) {
    unsigned c = static_cast<unsigned char>(*p);
    if (c >= '0' && c <= '9') {
      result = result * (hex ? 16u : 10u) + (c - '0');
    } else if (hex && c >= 'a' && c <= 'f') {
      result = result * 16u + (c - 'a' + 10);
    } else if (hex && c >= 'A' && c <= 'F') {
      result = result * 16u + (c - 'A' + 10);
    }
  }
  return static_cast<int32_t>(result);
}

int32_t GetStackThrough(const char* text, size_t length, const char* reg) {
  const size_t n = std::strlen(reg);
  for (size_t i = 0; i + n <= length; ++i) {
    // Only the text before the first occurrence of `reg` is read as a number: with "(r1)",
    // "-32(r1)" gives 32.
    if (std::memcmp(text + i, reg, n) == 0) return GetDisplacement(text, i);
  }
  return 0;
}

int32_t OperandStack(const char* operand, size_t length, const char* reg, uint32_t& largest) {
  const char* comma = static_cast<const char*>(std::memchr(operand, ',', length));
  // On this return `largest` is left untouched, so a caller has to test for -1 before using it.
  if (comma == nullptr || comma == operand) return -1;
  size_t k = static_cast<size_t>(comma - operand);
  size_t rest = length - k - 1;
  // A register that begins or runs past the 39-character cut is not found, and that half counts as
  // 0.
  uint32_t a = static_cast<uint32_t>(GetStackThrough(operand, k < kOperandHalfLimit ? k : kOperandHalfLimit, reg));
  uint32_t b = static_cast<uint32_t>(GetStackThrough(comma + 1, rest < kOperandHalfLimit ? rest : kOperandHalfLimit, reg));
  // With "(r1)", "-8(r1),24(r1)" gives 8 and 24, so `largest` becomes 24 and the comma's place, 6,
  // is returned.
  largest = a > b ? a : b;
  return static_cast<int32_t>(k);
}
