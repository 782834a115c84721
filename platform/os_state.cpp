// The layer's state object and the window model it keeps for the display.
#include "platform/os_state.h"

#include "platform/gadget_list.h"
#include "platform/gadtools.h"

namespace platform {

// Keeps the layer's single state object and mirrors the open window's attached gadgets into the
// model the display draws from. SyncModelGadgets only rebuilds that list; ModelChanged then counts
// the change and hands the model to the display. The gadget, visual information and requester sets
// own raw pointers, which the destructor frees.
OsState::OsState() { gadgets.reserve(1024); }

OsState::~OsState() {
  for (Gadget* g : gadgets) delete g;
  for (VisualInfoRecord* info : visualInfos) delete info;
  for (FileRequesterRecord* r : aslRequests) delete r;
}

namespace {

std::unique_ptr<OsState>& State() {
  static auto state = std::make_unique<OsState>();
  return state;
}

}  // namespace

OsState& Os() { return *State(); }

void ResetOsState() {
  // The display closes its window while the old state still exists; the assignment below then
  // destroys that state.
  if (State()->window != nullptr) ActiveDisplay().CloseWindow();
  State() = std::make_unique<OsState>();
  ResetLibraries();
}

WindowRecord* OpenWindowRecord(const Window* window) {
  WindowRecord* record = Os().window.get();
  if (record == nullptr || window == nullptr || &record->window != window) return nullptr;
  return record;
}

void SyncModelGadgets() {
  OsState& os = Os();
  std::vector<ModelGadget>& gadgets = os.model.gadgets;
  std::size_t count = 0;
  if (os.window != nullptr) {
    for (const Gadget* g : AttachedGadgets(*os.window)) {
      if (g->Kind != BUTTON_KIND && g->Kind != CHECKBOX_KIND) continue;  // context gadgets
      // Entries are overwritten in place, so their label buffers are reused.
      if (count == gadgets.size()) gadgets.emplace_back();
      ModelGadget& m = gadgets[count];
      // Skipped gadgets take no index: after a context gadget, a button and a check box get 0 and
      // 1.
      m.listIndex = static_cast<int>(count++);
      m.gadgetId = g->GadgetID;
      m.kind = g->Kind == BUTTON_KIND ? ModelGadgetKind::Button : ModelGadgetKind::CheckBox;
      m.x = g->LeftEdge;
      m.y = g->TopEdge;
      m.width = g->Width;
      m.height = g->Height;
      m.label.assign(g->GadgetText != nullptr ? g->GadgetText : "");
      m.underscore = g->Underscore;
      m.checked = g->Checked != 0;
    }
  }
  // Drops leftovers of a longer list: five entries before and three now leaves three.
  gadgets.resize(count);
}

void ModelChanged() {
  OsState& os = Os();
  ++os.model.generation;
  if (os.window != nullptr) ActiveDisplay().ModelChanged(os.model);
}

void ForgetWindowInput() {
  OsState& os = Os();
  // Messages already taken sit in messagesOut and are not touched.
  if (os.window != nullptr) os.window->port.queue.clear();
  os.pressedGadget = nullptr;
  os.model.pressedGadgetId = 0;
}

}  // namespace platform
