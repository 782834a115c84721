// Turns the display's raw input into the window's messages, as the OS does:
// gadget hits, button press and release, check box toggles, clicks and moves
// elsewhere, the close gadget, keys as characters or raw codes, and the mouse
// wheel's notches as raw codes.
#include "platform/input.h"

#include <algorithm>
#include <cstdlib>

#include "platform/gadget_list.h"
#include "platform/gadtools.h"
#include "platform/keyboard.h"
#include "platform/os_state.h"

namespace platform {
namespace {

bool Inside(const Gadget& g, int x, int y) {
  return x >= g.LeftEdge && x < g.LeftEdge + g.Width && y >= g.TopEdge && y < g.TopEdge + g.Height;
}

// The frontmost gadget under the pointer: the first of the list that holds it.
Gadget* GadgetAt(const WindowRecord& record, int x, int y) {
  for (Gadget* g : AttachedGadgets(record)) {
    if ((g->Kind == BUTTON_KIND || g->Kind == CHECKBOX_KIND) && Inside(*g, x, y)) return g;
  }
  return nullptr;
}

// Puts a message into the port when the window asked for its class.
void Deliver(WindowRecord& record, ULONG messageClass, UWORD code, Gadget* gadget) {
  if ((record.window.IDCMPFlags & messageClass) == 0) return;
  auto message = std::make_unique<IntuiMessage>();
  message->Class = messageClass;
  message->Code = code;
  message->Qualifier = 0;
  message->IAddress = gadget;
  message->MouseX = static_cast<WORD>(Os().pointerX);
  message->MouseY = static_cast<WORD>(Os().pointerY);
  message->IDCMPWindow = &record.window;
  record.port.queue.push_back(std::move(message));
}

void ShowPressed(UWORD gadgetId) {
  WindowModel& model = Os().model;
  if (model.pressedGadgetId == gadgetId) return;
  model.pressedGadgetId = gadgetId;
  ModelChanged();
}

void MouseDown(WindowRecord& record) {
  OsState& os = Os();
  Gadget* g = GadgetAt(record, os.pointerX, os.pointerY);
  if (g == nullptr) {
    os.pressedGadget = nullptr;
    Deliver(record, IDCMP_MOUSEBUTTONS, SELECTDOWN, nullptr);
    return;
  }
  // A gadget takes the press; it answers when the button comes up over it.
  os.pressedGadget = g;
  if (g->Kind == BUTTON_KIND) ShowPressed(g->GadgetID);
}

void MouseUp(WindowRecord& record) {
  OsState& os = Os();
  Gadget* g = os.pressedGadget;
  if (g == nullptr) {
    Deliver(record, IDCMP_MOUSEBUTTONS, SELECTUP, nullptr);
    return;
  }
  os.pressedGadget = nullptr;
  ShowPressed(0);
  if (!Inside(*g, os.pointerX, os.pointerY)) return;  // released elsewhere: nothing
  if (g->Kind == CHECKBOX_KIND) {
    g->Checked = g->Checked ? FALSE : TRUE;
    SyncModelGadgets();
    ModelChanged();
    Deliver(record, IDCMP_GADGETUP, static_cast<UWORD>(g->Checked), g);
  } else {
    Deliver(record, IDCMP_GADGETUP, 0, g);
  }
}

void MouseMove(WindowRecord& record) {
  OsState& os = Os();
  // A held button looks pressed only while the pointer is over it.
  if (os.pressedGadget != nullptr && os.pressedGadget->Kind == BUTTON_KIND) {
    ShowPressed(Inside(*os.pressedGadget, os.pointerX, os.pointerY) ? os.pressedGadget->GadgetID : 0);
  }
  if (record.window.Flags & WFLG_REPORTMOUSE) Deliver(record, IDCMP_MOUSEMOVE, 0, nullptr);
}

void KeyDown(WindowRecord& record, const DisplayEvent& event) {
  bool isCharacter = event.character >= 0 && event.character <= 0xFF;
  if (isCharacter && (record.window.IDCMPFlags & IDCMP_VANILLAKEY)) {
    Deliver(record, IDCMP_VANILLAKEY, static_cast<UWORD>(event.character), nullptr);
  } else {
    Deliver(record, IDCMP_RAWKEY, static_cast<UWORD>(event.rawCode & 0x7F), nullptr);
  }
}

// Each notch of the mouse wheel is a raw key press of its own, with no release.
void Wheel(WindowRecord& record, int notches) {
  constexpr int kMaxNotches = 1000;  // far beyond any one turn of a wheel
  const UWORD code = static_cast<UWORD>(notches > 0 ? kRawCodeWheelDown : kRawCodeWheelUp);
  for (int i = std::min(std::abs(notches), kMaxNotches); i > 0; --i) Deliver(record, IDCMP_RAWKEY, code, nullptr);
}

void HandleDisplayEvent(const DisplayEvent& event) {
  OsState& os = Os();
  if (os.window == nullptr) return;  // no window: the input goes nowhere
  WindowRecord& record = *os.window;
  using Type = DisplayEvent::Type;
  if (event.type == Type::MouseDown || event.type == Type::MouseUp || event.type == Type::MouseMove) {
    os.pointerX = event.x;
    os.pointerY = event.y;
  }
  switch (event.type) {
    case Type::MouseDown: MouseDown(record); break;
    case Type::MouseUp: MouseUp(record); break;
    case Type::MouseMove: MouseMove(record); break;
    case Type::KeyDown: KeyDown(record, event); break;
    case Type::KeyUp:
      Deliver(record, IDCMP_RAWKEY, static_cast<UWORD>((event.rawCode & 0x7F) | IECODE_UP_PREFIX), nullptr);
      break;
    case Type::CloseWindow:
      if (record.window.Flags & WFLG_CLOSEGADGET) Deliver(record, IDCMP_CLOSEWINDOW, 0, nullptr);
      break;
    case Type::Wheel: Wheel(record, event.notches); break;
  }
}

}  // namespace

void HandleDisplayEvents(const std::vector<DisplayEvent>& events) {
  for (const DisplayEvent& event : events) HandleDisplayEvent(event);
}

void TakeInputThatArrivedWhileBlocked() {
  if (Os().window == nullptr) return;
  std::vector<DisplayEvent> events;
  ActiveDisplay().TakeArrivedInput(events);
  HandleDisplayEvents(events);
}

}  // namespace platform
