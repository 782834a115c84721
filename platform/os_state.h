// The one state object behind the OS operations: the window and its port, gadget
// and requester bookkeeping, and the input state. Internal to platform/; the front
// end never includes it.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/asl.h"
#include "platform/display.h"
#include "platform/intuition.h"
#include "platform/window_model.h"

struct MsgPort {
  std::deque<std::unique_ptr<IntuiMessage>> queue;  // delivered, not yet taken
};

namespace platform {

// The window with the records its fields point to.
struct WindowRecord {
  Window window{};
  RastPort rastPort{};
  MsgPort port;
};

// A file requester with the texts its fields point to.
struct FileRequesterRecord {
  FileRequester request{};
  std::string file;
  std::string drawer;
};

// Visual information: an opaque token for the front end.
struct VisualInfoRecord {
  Screen* screen;
};

struct OsState {
  OsState();
  ~OsState();  // frees what the program left, so nothing is lost at exit
  OsState(const OsState&) = delete;
  OsState& operator=(const OsState&) = delete;
  int screenLocks = 0;
  std::unordered_set<VisualInfoRecord*> visualInfos;
  std::unique_ptr<WindowRecord> window;      // the one window, null while none is open
  std::unordered_set<Gadget*> gadgets;       // every gadget made and not yet freed
  std::unordered_set<FileRequesterRecord*> aslRequests;
  std::vector<std::unique_ptr<IntuiMessage>> messagesOut;  // taken, not yet replied
  WindowModel model;
  // Input state of the window: the gadget the select button went down on.
  Gadget* pressedGadget = nullptr;
  int pointerX = 0, pointerY = 0;
};

OsState& Os();
// Replaces the state with a fresh one, which frees what the old one held; the
// open window is closed on the display first. The libraries' open counts and
// interface references start again from none.
void ResetOsState();

// The window when `window` is the open one, else null.
WindowRecord* OpenWindowRecord(const Window* window);
// Rebuilds the model's gadget list from the window's attached list.
void SyncModelGadgets();
// Counts a change of the model and shows it.
void ModelChanged();
// Drops what the window's port holds and forgets the input state.
void ForgetWindowInput();

// Library open counts and interface references (exec.cpp).
void ResetLibraries();
void HeldLibraries(std::vector<std::string>& libraries, std::vector<std::string>& interfaces);

}  // namespace platform
