// Basic types of the desktop OS services, and tag lists: (tag, value) pairs
// ending in TAG_DONE, built from argument lists by MakeTagList.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

typedef int8_t BYTE;
typedef uint8_t UBYTE;
typedef int16_t WORD;
typedef uint16_t UWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int16_t BOOL;
typedef void* APTR;
typedef char* STRPTR;
typedef const char* CONST_STRPTR;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

typedef ULONG Tag;

// The value of a tag: an integer or a pointer, wide enough for either.
struct TagItem {
  Tag ti_Tag;
  uintptr_t ti_Data;
};

constexpr Tag TAG_DONE = 0;
constexpr Tag TAG_END = 0;
constexpr Tag TAG_USER = 0x80000000u;

namespace tagdetail {
template <class T>
constexpr uintptr_t ToTagData(T value) {
  if constexpr (std::is_null_pointer_v<T>) {
    return 0;
  } else if constexpr (std::is_pointer_v<T>) {
    return reinterpret_cast<uintptr_t>(value);
  } else {
    // Negative integers keep their two's complement bits; readers narrow back.
    return static_cast<uintptr_t>(static_cast<intptr_t>(value));
  }
}
}  // namespace tagdetail

// Turns "tag, value, tag, value, ..., TAG_DONE" into a TagItem array that always
// ends in a TAG_DONE item, even when the caller forgot it.
template <class... Args>
auto MakeTagList(Args... args) {
  constexpr std::size_t n = sizeof...(Args);
  std::array<uintptr_t, n + 2> raw{tagdetail::ToTagData(args)..., 0, 0};
  std::array<TagItem, n / 2 + 1> items{};
  for (std::size_t i = 0; i + 1 < n + 1 && i / 2 < items.size(); i += 2) {
    items[i / 2] = TagItem{static_cast<Tag>(raw[i]), raw[i + 1]};
  }
  items[items.size() - 1] = TagItem{TAG_DONE, 0};
  return items;
}

// Value of the first item with this tag before TAG_DONE, or defaultValue.
uintptr_t GetTagData(Tag tag, uintptr_t defaultValue, const TagItem* tagList);
// First item with this tag before TAG_DONE, or null.
const TagItem* FindTagItem(Tag tag, const TagItem* tagList);
