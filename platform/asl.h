// The file requester.
#pragma once

#include "platform/exec.h"

struct FileRequester {
  STRPTR fr_File;     // chosen file name, owned by the requester
  STRPTR fr_Drawer;   // chosen drawer, owned by the requester
};

// Requester types and tags (values of this layer's own).
constexpr ULONG ASL_FileRequest = 0;
constexpr Tag ASL_TagBase = TAG_USER + 0x53000;
constexpr Tag ASLFR_TitleText = ASL_TagBase + 1;
constexpr Tag ASLFR_DoPatterns = ASL_TagBase + 2;
// The file (a path) the requester opens on, already chosen; none when null.
constexpr Tag ASLFR_InitialFile = ASL_TagBase + 3;

struct AslIFace : Interface {
  APTR AllocAslRequest(ULONG type, const TagItem* tags);
  // Shows the requester and waits; nonzero when the user chose a file, which
  // then stands in fr_Drawer and fr_File.
  BOOL AslRequest(APTR requester, const TagItem* tags);
  template <class... Args>
  BOOL AslRequestTags(APTR requester, Args... tags) {
    auto list = MakeTagList(tags...);
    return AslRequest(requester, list.data());
  }
  void FreeAslRequest(APTR requester);
};
