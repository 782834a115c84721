// ASL: the file requester, run by the display backend.
#include "platform/asl.h"

#include <string>

#include "platform/fault_point.h"
#include "platform/input.h"
#include "platform/os_state.h"

using platform::FileRequesterRecord;
using platform::Os;

namespace {

FileRequesterRecord* Record(APTR requester) {
  auto* record = static_cast<FileRequesterRecord*>(requester);
  return Os().aslRequests.count(record) != 0 ? record : nullptr;
}

void SetFields(FileRequesterRecord& record) {
  record.request.fr_File = record.file.data();
  record.request.fr_Drawer = record.drawer.data();
}

}  // namespace

APTR AslIFace::AllocAslRequest(ULONG type, const TagItem*) {
  if (type != ASL_FileRequest || platform::FaultAt(platform::FaultPoint::AllocAslRequest)) return nullptr;
  auto* record = new FileRequesterRecord{};
  SetFields(*record);
  Os().aslRequests.insert(record);
  // The record's first member is the FileRequester, so the pointer serves both.
  return record;
}

BOOL AslIFace::AslRequest(APTR requester, const TagItem* tags) {
  FileRequesterRecord* record = Record(requester);
  if (record == nullptr) return FALSE;
  auto title = reinterpret_cast<CONST_STRPTR>(GetTagData(ASLFR_TitleText, 0, tags));
  bool patterns = GetTagData(ASLFR_DoPatterns, FALSE, tags) != 0;
  auto initial = reinterpret_cast<CONST_STRPTR>(GetTagData(ASLFR_InitialFile, 0, tags));
  std::string path = initial != nullptr ? initial : "";
  bool chosen = platform::ActiveDisplay().RequestFile(title != nullptr ? title : "", patterns, path);
  platform::TakeInputThatArrivedWhileBlocked();
  if (!chosen) return FALSE;
  // The drawer is everything before the last '/', the file name what follows;
  // a file in the root directory keeps "/" as its drawer.
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    record->drawer.clear();
    record->file = path;
  } else {
    record->drawer = path.substr(0, slash == 0 ? 1 : slash);
    record->file = path.substr(slash + 1);
  }
  SetFields(*record);
  return TRUE;
}

void AslIFace::FreeAslRequest(APTR requester) {
  FileRequesterRecord* record = Record(requester);
  if (record == nullptr) return;
  Os().aslRequests.erase(record);
  delete record;
}
