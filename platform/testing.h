// TEST-ONLY API of the OS layer, in its own library (tamberlisk_platform_testing)
// that only the tests and the benchmarks link; the programs never do. It arms the fault points (platform/fault_point.h), reports what is
// still held, and puts the layer back to its state before the program ran.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct Held {
  std::vector<std::string> libraries;   // one name per opening not yet closed
  std::vector<std::string> interfaces;  // library name of each interface not yet dropped
  int screenLocks = 0;
  int visualInfos = 0;
  int windows = 0;
  int gadgets = 0;                      // gadgets made and not yet freed, context gadgets included
  int aslRequests = 0;
  int messagesOut = 0;                  // messages taken and not yet replied
};

Held HeldResources();

// Faults, each lasting until ResetFaults.
void FailLibrary(const std::string& name);        // OpenLibrary of that name fails
void FailInterface(const std::string& libName);   // GetInterface on that library fails
void FailWindow();                                // OpenWindowTagList fails
void FailGadget(int nth);                         // the nth CreateGadgetA from now (1-based) fails
void FailAslRequest();                            // AllocAslRequest fails
void FailOutputWrite(int nth);                    // the nth write of command output from now (1-based) fails: disk full
void ResetFaults();

// Back to the state before the program ran: every window, gadget, visual
// information and requester freed, every opening and interface forgotten, no
// faults. The display stays installed.
void ResetState();

}  // namespace platform
