// The window's gadget list: walking it, and linking gadgets into a chain. Every
// operation that changes the list (AddGList, RemoveGList, FreeGadgets) reads it
// with AttachedGadgets, edits the vector, and writes it back with
// SetAttachedGadgets. Internal to platform/.
#pragma once

#include <vector>

#include "platform/intuition.h"
#include "platform/os_state.h"

namespace platform {

// The window's attached gadgets in list order (a broken or cyclic chain ends
// at the first gadget that is not a live one or that comes round again).
std::vector<Gadget*> AttachedGadgets(const WindowRecord& record);

// Links `gadgets` to each other in this order, the last one ending the chain;
// returns the first, or null when there is none.
Gadget* LinkChain(const std::vector<Gadget*>& gadgets);

// Makes `gadgets`, in this order, the window's whole list.
void SetAttachedGadgets(WindowRecord& record, const std::vector<Gadget*>& gadgets);

}  // namespace platform
