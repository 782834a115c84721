// The disassembler launch: the file requester, then objdump on the chosen
// executable into the listing file that the analysis reads.
#include <cstdio>
#include <string>

#include "support/failure_line.h"
#include "support/input_file.h"
#include "frontend/frontend.h"
#include "frontend/progress_lines.h"
#include "platform/command_progress.h"
#include "platform/volume.h"

FileChoice JoinDrawerFile(char* dst, std::size_t dstSize, const char* drawer, const char* file) {
  std::string path = drawer ? drawer : "";
  // The host's root directory "/" already ends in its separator, as a volume
  // name ends in ':'.
  if (!path.empty() && path.back() != ':' && path != "/") path += '/';
  path += file ? file : "";
  if (path.size() >= dstSize) return FileChoice::TooLong;
  path.copy(dst, path.size());
  dst[path.size()] = '\0';
  return FileChoice::Chosen;
}

const char* requesterInitialFile = nullptr;

FileChoice OSFileRequester(char* dst, std::size_t dstSize, CONST_STRPTR title) {
  APTR request = IAsl->AllocAslRequest(ASL_FileRequest, nullptr);
  if (!request) return FileChoice::None;
  FileChoice outcome = FileChoice::None;
  const BOOL chosen =
      requesterInitialFile != nullptr
          ? IAsl->AslRequestTags(request, ASLFR_TitleText, title, ASLFR_DoPatterns, TRUE, ASLFR_InitialFile,
                                 requesterInitialFile, TAG_DONE)
          : IAsl->AslRequestTags(request, ASLFR_TitleText, title, ASLFR_DoPatterns, TRUE, TAG_DONE);
  if (chosen) {
    const auto* fr = static_cast<const FileRequester*>(request);
    outcome = JoinDrawerFile(dst, dstSize, fr->fr_Drawer, fr->fr_File);
  }
  IAsl->FreeAslRequest(request);
  return outcome;
}

namespace {

// 0 when the chosen path (a volume name resolved) names a directory, FIFO, device
// or socket. A path that names nothing is left to the disassembler to report.
int32_t IsRegularChoice(const char* path) {
  std::string hostPath;
  platform::VolumeError error;
  if (!platform::ResolveVolumePath(path, hostPath, error)) return 1;
  return IsNonRegularFile(hostPath.c_str()) ? 0 : 1;
}

}  // namespace

std::string disassembledPath;

DisasmOutcome DoDisasm() {
  disassembledPath.clear();
  char path[kPathSize] = "";
  const FileChoice chosen = OSFileRequester(path, sizeof path, "File to dissasemble");
  DisasmOutcome outcome = DisasmOutcome::Cancelled;
  if (chosen == FileChoice::TooLong) {
    PrintFailureLine("Path too long !!");
    outcome = DisasmOutcome::Failed;
  } else if (chosen == FileChoice::Chosen && !IsRegularChoice(path)) {
    // A FIFO or a device would hang the disassembler, a directory mislead it.
    PrintFailureLine("Not a regular file !!");
    outcome = DisasmOutcome::Failed;
  } else if (chosen == FileChoice::Chosen) {
    // While objdump runs, and while another run holds the listing, the window
    // shows how far it has come.
    SetProgressName(path);
    ShowDisassemblyProgress(0);
    platform::SetCommandWaitHook(ShowDisassemblyProgress);
    listingWaitHook = ShowListingWait;
    outcome = RunDisasm(path) ? DisasmOutcome::Done : DisasmOutcome::Failed;
    platform::VolumeError error;
    if (outcome == DisasmOutcome::Done) platform::ResolveVolumePath(path, disassembledPath, error);
    listingWaitHook = nullptr;
    platform::SetCommandWaitHook(nullptr);
  }
  std::snprintf(P.fileName, sizeof P.fileName, "%s", kListingPath);
  return outcome;
}
