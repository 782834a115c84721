// The libraries of the layer, their "main" interfaces, and the Exec and DOS
// interfaces that the start-up provides before main runs.
#include "platform/exec.h"

#include <cstring>

#include "platform/asl.h"
#include "platform/dos.h"
#include "platform/gadtools.h"
#include "platform/graphics.h"
#include "platform/intuition.h"
#include "platform/fault_point.h"
#include "platform/os_state.h"

namespace {

constexpr UWORD kVersion = 50;  // every library of the layer
constexpr UWORD kRevision = 1;
// GetInterface wants exactly this number, whereas kVersion is an upper bound in OpenLibrary:
// asking for version 50 or lower succeeds, 51 gives null.
constexpr ULONG kInterfaceVersion = 1;

// Open counts and references are those of OpenLibrary and GetInterface calls;
// the start-up's own opening of Exec and DOS is not counted.
ExecBase execBase{{"exec.library", kVersion, kRevision, 0}};
Library dosBase{"dos.library", kVersion, kRevision, 0};
Library intuitionBase{"intuition.library", kVersion, kRevision, 0};
Library graphicsBase{"graphics.library", kVersion, kRevision, 0};
Library gadToolsBase{"gadtools.library", kVersion, kRevision, 0};
Library aslBase{"asl.library", kVersion, kRevision, 0};

ExecIFace execIFace{{&execBase, "main", kInterfaceVersion, 0}};
DOSIFace dosIFace{{&dosBase, "main", kInterfaceVersion, 0}};
IntuitionIFace intuitionIFace{{&intuitionBase, "main", kInterfaceVersion, 0}};
GraphicsIFace graphicsIFace{{&graphicsBase, "main", kInterfaceVersion, 0}};
GadToolsIFace gadToolsIFace{{&gadToolsBase, "main", kInterfaceVersion, 0}};
AslIFace aslIFace{{&aslBase, "main", kInterfaceVersion, 0}};

struct LibraryEntry {
  Library* base;
  Interface* iface;
  bool alwaysOpen;  // opened by the start-up: interfaces need no OpenLibrary
};

// Each row pairs a base with its one interface, and every lookup, reset and count below walks this
// table, so a library without a row can be neither opened nor reported as held.
LibraryEntry libraries[] = {
    {&execBase, &execIFace, true},           {&dosBase, &dosIFace, true},
    {&intuitionBase, &intuitionIFace, false}, {&graphicsBase, &graphicsIFace, false},
    {&gadToolsBase, &gadToolsIFace, false},   {&aslBase, &aslIFace, false},
};

// Compares addresses only and never reads through `base`, so a null or foreign pointer simply
// finds no row.
LibraryEntry* EntryOfBase(const Library* base) {
  for (LibraryEntry& entry : libraries) {
    if (entry.base == base) return &entry;
  }
  return nullptr;
}

LibraryEntry* EntryOfInterface(const Interface* iface) {
  for (LibraryEntry& entry : libraries) {
    if (entry.iface == iface) return &entry;
  }
  return nullptr;
}

}  // namespace

// Addresses of static objects are constants, so these three are set before any file's start-up
// code runs.
ExecBase* SysBase = &execBase;
ExecIFace* IExec = &execIFace;
DOSIFace* IDOS = &dosIFace;

Library* ExecIFace::OpenLibrary(CONST_STRPTR name, ULONG version) {
  if (name == nullptr) return nullptr;
  for (LibraryEntry& entry : libraries) {
    if (std::strcmp(entry.base->lib_Name, name) != 0) continue;
    if (version > entry.base->lib_Version) return nullptr;
    // Asked after the name and version checks, so the hook sees only openings that would otherwise
    // succeed; the count is raised last, so a failed opening leaves nothing to close.
    if (platform::FaultAt(platform::FaultPoint::OpenLibrary, name)) return nullptr;
    ++entry.base->lib_OpenCnt;
    return entry.base;
  }
  return nullptr;
}

void ExecIFace::CloseLibrary(Library* base) {
  LibraryEntry* entry = EntryOfBase(base);
  // An unmatched close stops at zero instead of going negative, which would make a later opening
  // still count as closed. Interface references are left as they are.
  if (entry != nullptr && entry->base->lib_OpenCnt > 0) --entry->base->lib_OpenCnt;
}

Interface* ExecIFace::GetInterface(Library* base, CONST_STRPTR name, ULONG version, const TagItem*) {
  LibraryEntry* entry = EntryOfBase(base);
  if (entry == nullptr || name == nullptr) return nullptr;
  // Exec and DOS pass with a count of 0, because the start-up's opening of them is not counted.
  if (!entry->alwaysOpen && entry->base->lib_OpenCnt == 0) return nullptr;
  if (std::strcmp(name, "main") != 0 || version != kInterfaceVersion) return nullptr;
  if (platform::FaultAt(platform::FaultPoint::GetInterface, entry->base->lib_Name)) return nullptr;
  // Callers all share one static interface object; only the count tells how many references are
  // out.
  ++entry->iface->Data_RefCount;
  return entry->iface;
}

void ExecIFace::DropInterface(Interface* iface) {
  LibraryEntry* entry = EntryOfInterface(iface);
  if (entry != nullptr && entry->iface->Data_RefCount > 0) --entry->iface->Data_RefCount;
}

namespace platform {

// Also restores the global pointers, in case a caller changed them. Pointers handed out earlier
// still point to live objects, but are no longer counted.
void ResetLibraries() {
  for (LibraryEntry& entry : libraries) {
    entry.base->lib_OpenCnt = 0;
    entry.iface->Data_RefCount = 0;
  }
  SysBase = &execBase;
  IExec = &execIFace;
  IDOS = &dosIFace;
}

void HeldLibraries(std::vector<std::string>& names, std::vector<std::string>& interfaces) {
  for (const LibraryEntry& entry : libraries) {
    // One entry per opening not yet closed: a library opened twice and closed once is listed once.
    // The vectors are appended to, not cleared.
    for (LONG i = 0; i < entry.base->lib_OpenCnt; ++i) names.emplace_back(entry.base->lib_Name);
    // Listed under the library's name, since every interface is called "main".
    for (LONG i = 0; i < entry.iface->Data_RefCount; ++i) interfaces.emplace_back(entry.base->lib_Name);
  }
}

}  // namespace platform
