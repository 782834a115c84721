// GadTools: visual information, buttons and check boxes chained after a context
// gadget, and reading the window's messages.
#include "platform/gadtools.h"

#include <algorithm>

#include "platform/fault_point.h"
#include "platform/gadget_list.h"
#include "platform/os_state.h"

namespace {

using platform::Os;
using platform::OsState;

// Size of a check box that is not scaled to its gadget (this layer's own).
constexpr WORD kStandardBoxWidth = 24;
constexpr WORD kStandardBoxHeight = 16;

}  // namespace

APTR GadToolsIFace::GetVisualInfoA(Screen* screen, const TagItem*) {
  if (screen == nullptr) return nullptr;
  auto* info = new platform::VisualInfoRecord{screen};
  Os().visualInfos.insert(info);
  return info;
}

void GadToolsIFace::FreeVisualInfo(APTR visualInfo) {
  auto* info = static_cast<platform::VisualInfoRecord*>(visualInfo);
  if (Os().visualInfos.erase(info) != 0) delete info;
}

Gadget* GadToolsIFace::CreateContext(Gadget** glistPtr) {
  if (glistPtr == nullptr) return nullptr;
  auto* context = new Gadget{};
  Os().gadgets.insert(context);
  *glistPtr = context;
  return context;
}

Gadget* GadToolsIFace::CreateGadgetA(ULONG kind, Gadget* previous, const NewGadget* ng, const TagItem* tags) {
  if (platform::FaultAt(platform::FaultPoint::CreateGadget)) return nullptr;
  OsState& os = Os();
  if (previous == nullptr || os.gadgets.count(previous) == 0 || ng == nullptr) return nullptr;
  if (kind != BUTTON_KIND && kind != CHECKBOX_KIND) return nullptr;

  auto* g = new Gadget{};
  g->LeftEdge = ng->ng_LeftEdge;
  g->TopEdge = ng->ng_TopEdge;
  g->Width = ng->ng_Width;
  g->Height = ng->ng_Height;
  g->GadgetID = ng->ng_GadgetID;
  g->Kind = kind;
  g->GadgetText = ng->ng_GadgetText;
  g->Underscore = static_cast<char>(GetTagData(GT_Underscore, 0, tags));
  g->UserData = ng->ng_UserData;
  if (kind == CHECKBOX_KIND) {
    g->Checked = GetTagData(GTCB_Checked, FALSE, tags) != 0 ? TRUE : FALSE;
    if (GetTagData(GTCB_Scaled, FALSE, tags) == 0) {
      g->Width = kStandardBoxWidth;
      g->Height = kStandardBoxHeight;
    }
  }
  // Linked after `previous`; whatever followed it follows the new gadget, so no
  // gadget drops out of the chain that FreeGadgets walks.
  g->NextGadget = previous->NextGadget;
  previous->NextGadget = g;
  os.gadgets.insert(g);
  return g;
}

void GadToolsIFace::FreeGadgets(Gadget* glist) {
  OsState& os = Os();
  // The window's list as it is before anything is freed.
  std::vector<Gadget*> attached;
  if (os.window != nullptr) attached = platform::AttachedGadgets(*os.window);
  std::vector<Gadget*> chain;
  // Taken out of the live set first, so a chain that comes round ends here.
  for (Gadget* g = glist; g != nullptr && os.gadgets.erase(g) != 0; g = g->NextGadget) chain.push_back(g);
  if (chain.empty()) return;
  // A freed gadget leaves the window's list at once, so nothing points at it.
  std::vector<Gadget*> kept;
  for (Gadget* g : attached) {
    if (os.gadgets.count(g) != 0) kept.push_back(g);
  }
  if (kept.size() != attached.size()) {
    platform::SetAttachedGadgets(*os.window, kept);
    platform::SyncModelGadgets();
    platform::ModelChanged();
  }
  if (std::find(chain.begin(), chain.end(), os.pressedGadget) != chain.end()) {
    os.pressedGadget = nullptr;
    os.model.pressedGadgetId = 0;
  }
  for (Gadget* g : chain) delete g;
}

IntuiMessage* GadToolsIFace::GT_GetIMsg(MsgPort* port) {
  OsState& os = Os();
  if (os.window == nullptr || port != &os.window->port || port->queue.empty()) return nullptr;
  os.messagesOut.push_back(std::move(port->queue.front()));
  port->queue.pop_front();
  return os.messagesOut.back().get();
}

void GadToolsIFace::GT_ReplyIMsg(IntuiMessage* message) {
  auto& out = Os().messagesOut;
  for (auto it = out.begin(); it != out.end(); ++it) {
    if (it->get() == message) {
      out.erase(it);
      return;
    }
  }
}
