// Libraries and their interfaces: opened by name and lowest version, an
// interface obtained from a library by name and version, each released once.
#pragma once

#include "platform/os_types.h"

struct Library {
  CONST_STRPTR lib_Name;
  UWORD lib_Version;
  UWORD lib_Revision;
  LONG lib_OpenCnt;
};

// Every library interface begins with this; interfaces of the libraries below
// derive from it, so an Interface* from GetInterface converts with static_cast.
struct Interface {
  Library* Data_LibBase;
  CONST_STRPTR Data_Name;
  ULONG Data_Version;
  LONG Data_RefCount;
};

struct ExecBase : Library {};

struct ExecIFace : Interface {
  // Base of the library with this name when its version is at least `version`;
  // null when there is no such library (or a test made it fail).
  Library* OpenLibrary(CONST_STRPTR name, ULONG version);
  // Releases one opening; a null base is ignored.
  void CloseLibrary(Library* base);
  // The named interface of an open library; null when it has none of that
  // name and version. Each success must be matched by one DropInterface.
  Interface* GetInterface(Library* base, CONST_STRPTR name, ULONG version, const TagItem* tags);
  void DropInterface(Interface* iface);
};

// Provided by the start-up code before main runs.
extern ExecBase* SysBase;
extern ExecIFace* IExec;
