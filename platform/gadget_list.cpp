// The window's gadget list.
#include "platform/gadget_list.h"

namespace platform {

std::vector<Gadget*> AttachedGadgets(const WindowRecord& record) {
  const auto& live = Os().gadgets;
  std::vector<Gadget*> list;
  // No list holds more gadgets than are alive, so a longer walk is a cycle.
  for (Gadget* g = record.window.FirstGadget; g != nullptr && list.size() < live.size(); g = g->NextGadget) {
    if (live.count(g) == 0) break;
    list.push_back(g);
  }
  return list;
}

Gadget* LinkChain(const std::vector<Gadget*>& gadgets) {
  for (std::size_t i = 0; i < gadgets.size(); ++i) {
    gadgets[i]->NextGadget = i + 1 < gadgets.size() ? gadgets[i + 1] : nullptr;
  }
  return gadgets.empty() ? nullptr : gadgets.front();
}

void SetAttachedGadgets(WindowRecord& record, const std::vector<Gadget*>& gadgets) {
  record.window.FirstGadget = LinkChain(gadgets);
}

}  // namespace platform
