// Named fault points: the places where an operation of the layer can be made to
// fail on purpose. Each operation asks at one line, `if (FaultAt(...)) fail`.
// In the program nothing is armed and a check is the test of a null hook; the
// test library (platform/testing.h) installs the hook that arms them.
#pragma once

namespace platform {

enum class FaultPoint {
  OpenLibrary,      // name: the library's name
  GetInterface,     // name: the name of the interface's library
  OpenWindow,
  CreateGadget,
  AllocAslRequest,
  WriteOutput,      // a write of a command's output into its redirection file (fails as on a full disk)
};

// True when the operation at `point` is to fail now.
bool FaultAt(FaultPoint point, const char* name = nullptr);

// Decides for every fault point reached; null (the program's state) arms none.
using FaultHook = bool (*)(FaultPoint point, const char* name);
void SetFaultHook(FaultHook hook);

}  // namespace platform
