// Test hooks of the OS layer: make an operation fail, and see what is still held.
#pragma once

#include <string>
#include <vector>

struct PlatformHeld {
  std::vector<std::string> libraries;   // one name per opening not yet closed
  std::vector<std::string> interfaces;  // library name of each interface not yet dropped
  int screenLocks = 0;
  int visualInfos = 0;
  int windows = 0;
  int gadgets = 0;                      // gadgets made and not yet freed, context gadgets included
  int aslRequests = 0;
  int messagesOut = 0;                  // messages taken and not yet replied
};

PlatformHeld PlatformHeldResources();

// Faults, each lasting until PlatformResetFaults.
void PlatformFailLibrary(const std::string& name);        // OpenLibrary of that name fails
void PlatformFailInterface(const std::string& libName);   // GetInterface on that library fails
void PlatformFailWindow();                                // OpenWindowTagList fails
void PlatformFailGadget(int nth);                         // the nth CreateGadgetA from now (1-based) fails
void PlatformFailAslRequest();                            // AllocAslRequest fails
void PlatformResetFaults();

// Back to the state before the program ran: every window, gadget, visual
// information and requester freed, every opening and interface forgotten, no
// faults. The display stays installed.
void PlatformResetState();
