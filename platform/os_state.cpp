// The layer's state object and the window model it keeps for the display.
#include "platform/os_state.h"

#include <unordered_set>

#include "platform/gadtools.h"

namespace platform {

OsState& Os() {
  static OsState state;
  return state;
}

WindowRecord* OpenWindowRecord(const Window* window) {
  WindowRecord* record = Os().window.get();
  if (record == nullptr || window == nullptr || &record->window != window) return nullptr;
  return record;
}

std::vector<Gadget*> AttachedGadgets(const WindowRecord& record) {
  const auto& live = Os().gadgets;
  std::vector<Gadget*> list;
  std::unordered_set<Gadget*> seen;
  for (Gadget* g = record.window.FirstGadget; g != nullptr; g = g->NextGadget) {
    if (live.count(g) == 0 || !seen.insert(g).second) break;
    list.push_back(g);
  }
  return list;
}

void SyncModelGadgets() {
  OsState& os = Os();
  os.model.gadgets.clear();
  if (os.window == nullptr) return;
  int index = 0;
  for (const Gadget* g : AttachedGadgets(*os.window)) {
    if (g->Kind != BUTTON_KIND && g->Kind != CHECKBOX_KIND) continue;  // context gadgets
    ModelGadget m;
    m.listIndex = index++;
    m.gadgetId = g->GadgetID;
    m.kind = g->Kind == BUTTON_KIND ? ModelGadgetKind::Button : ModelGadgetKind::CheckBox;
    m.x = g->LeftEdge;
    m.y = g->TopEdge;
    m.width = g->Width;
    m.height = g->Height;
    m.label = g->GadgetText != nullptr ? g->GadgetText : "";
    m.underscore = g->Underscore;
    m.checked = g->Checked != 0;
    os.model.gadgets.push_back(std::move(m));
  }
}

void ModelChanged() {
  OsState& os = Os();
  ++os.model.generation;
  if (os.window != nullptr) ActiveDisplay().ModelChanged(os.model);
}

void ForgetWindowInput() {
  OsState& os = Os();
  if (os.window != nullptr) os.window->port.queue.clear();
  os.pressedGadget = nullptr;
  os.model.pressedGadgetId = 0;
}

}  // namespace platform
