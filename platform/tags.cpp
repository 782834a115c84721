// Reading tag lists.
#include "platform/os_types.h"

// Searches tag lists linearly up to TAG_DONE, so the first duplicate wins; GetTagData thereby
// tells a stored 0 from a missing tag.
const TagItem* FindTagItem(Tag tag, const TagItem* tagList) {
  if (tagList == nullptr) return nullptr;
  for (const TagItem* item = tagList; item->ti_Tag != TAG_DONE; ++item) {
    if (item->ti_Tag == tag) return item;
  }
  return nullptr;
}

uintptr_t GetTagData(Tag tag, uintptr_t defaultValue, const TagItem* tagList) {
  const TagItem* item = FindTagItem(tag, tagList);
  return item != nullptr ? item->ti_Data : defaultValue;
}
