// Intuition: the public screen, the window, and the window's gadget list.
#include "platform/intuition.h"

#include <algorithm>
#include <cstring>

#include "platform/fault_point.h"
#include "platform/gadget_list.h"
#include "platform/input.h"
#include "platform/os_state.h"

namespace {

using platform::Os;
using platform::OsState;
using platform::WindowRecord;

// AddGList and RemoveGList return this when they refuse the call; otherwise they return an index
// into the window's list.
constexpr UWORD kNoPosition = 0xFFFF;

// The one public screen, sized by the display each time it is locked.
Screen workbench{0, 0, 0, 0, "Workbench"};

// Tells an absent tag from one set to false: the result says whether the tag is there, and `value`
// is written only then.
bool TagIsTrue(Tag tag, const TagItem* tags, bool& value) {
  const TagItem* item = FindTagItem(tag, tags);
  if (item == nullptr) return false;
  value = item->ti_Data != 0;
  return true;
}

}  // namespace

// A null name stands for the one public screen; any other name must match exactly, including case.
// A successful call adds a lock, which UnlockPubScreen takes off again.
Screen* IntuitionIFace::LockPubScreen(CONST_STRPTR name) {
  if (name != nullptr && std::strcmp(name, "Workbench") != 0) return nullptr;
  int width = 0, height = 0;
  if (!platform::ActiveDisplay().ScreenSize(width, height)) return nullptr;
  // The largest value a signed 16-bit WORD holds. A width of 40000 becomes 32767 here instead of
  // wrapping to a negative number.
  constexpr int kMaxSize = 0x7FFF;
  workbench.Width = static_cast<WORD>(std::clamp(width, 0, kMaxSize));
  workbench.Height = static_cast<WORD>(std::clamp(height, 0, kMaxSize));
  ++Os().screenLocks;
  return &workbench;
}

void IntuitionIFace::UnlockPubScreen(CONST_STRPTR, Screen* screen) {
  if (screen == &workbench && Os().screenLocks > 0) --Os().screenLocks;
}

Window* IntuitionIFace::OpenWindowTagList(const NewWindow*, const TagItem* tags) {
  OsState& os = Os();
  // There is a single window slot in OsState, so a second open fails until CloseWindow has emptied
  // it.
  if (platform::FaultAt(platform::FaultPoint::OpenWindow) || os.window != nullptr) return nullptr;
  int screenWidth = 0, screenHeight = 0;
  if (!platform::ActiveDisplay().ScreenSize(screenWidth, screenHeight)) return nullptr;

  // Built aside from OsState: each early return below frees the record and leaves the shared state
  // as it was.
  auto record = std::make_unique<WindowRecord>();
  Window& w = record->window;
  w.LeftEdge = static_cast<WORD>(GetTagData(WA_Left, 0, tags));
  w.TopEdge = static_cast<WORD>(GetTagData(WA_Top, 0, tags));
  w.Width = static_cast<WORD>(GetTagData(WA_InnerWidth, static_cast<uintptr_t>(screenWidth), tags));
  w.Height = static_cast<WORD>(GetTagData(WA_InnerHeight, static_cast<uintptr_t>(screenHeight), tags));
  // Tested after the narrowing to WORD, so this also catches a size such as 40000, which has
  // become -25536.
  if (w.Width <= 0 || w.Height <= 0) return nullptr;
  w.Title = reinterpret_cast<CONST_STRPTR>(GetTagData(WA_Title, 0, tags));
  w.IDCMPFlags = static_cast<ULONG>(GetTagData(WA_IDCMP, 0, tags));
  w.Flags = static_cast<ULONG>(GetTagData(WA_Flags, 0, tags));
  const struct {
    Tag tag;
    ULONG flag;
  } booleans[] = {{WA_Activate, WFLG_ACTIVATE},         {WA_DragBar, WFLG_DRAGBAR},
                  {WA_CloseGadget, WFLG_CLOSEGADGET},   {WA_GimmeZeroZero, WFLG_GIMMEZEROZERO},
                  {WA_Backdrop, WFLG_BACKDROP},         {WA_Borderless, WFLG_BORDERLESS}};
  // Applied on top of WA_Flags, so this must follow its reading. A boolean tag overrides its bit
  // either way: WA_CloseGadget with 0 clears WFLG_CLOSEGADGET even if WA_Flags set it, while an
  // absent tag leaves the bit alone.
  for (const auto& b : booleans) {
    bool on = false;
    if (TagIsTrue(b.tag, tags, on)) w.Flags = on ? (w.Flags | b.flag) : (w.Flags & ~b.flag);
  }
  // These point into the heap record itself. Moving the unique_ptr into os.window later does not
  // move the record, so they stay valid until CloseWindow resets it.
  w.RPort = &record->rastPort;
  w.UserPort = &record->port;
  w.FirstGadget = nullptr;
  record->rastPort = RastPort{&w, 1, 0, 0};

  platform::WindowModel model;
  model.open = true;
  model.title = w.Title != nullptr ? w.Title : "";
  model.left = w.LeftEdge;
  model.top = w.TopEdge;
  model.innerWidth = w.Width;
  model.innerHeight = w.Height;
  // Both counters continue from the previous window's model instead of restarting. The generation
  // steps on opening and again on closing, so two windows never share a value.
  model.generation = os.model.generation + 1;
  model.refreshCount = os.model.refreshCount;
  // The display is asked before anything is stored, so a refusal leaves no half-open window
  // behind.
  if (!platform::ActiveDisplay().OpenWindow(model)) return nullptr;

  os.model = std::move(model);
  os.window = std::move(record);
  os.pressedGadget = nullptr;
  return &os.window->window;
}

void IntuitionIFace::CloseWindow(Window* window) {
  OsState& os = Os();
  if (platform::OpenWindowRecord(window) == nullptr) return;
  platform::ActiveDisplay().CloseWindow();
  platform::ForgetWindowInput();
  // Destroys the port with its queued messages and the Window that the caller's pointer refers to,
  // so `window` must not be used from here on.
  os.window.reset();  // gadgets still attached stay the caller's to free
  os.model.open = false;
  os.model.gadgets.clear();
  os.model.texts.clear();
  ++os.model.generation;
}

UWORD IntuitionIFace::AddGList(Window* window, Gadget* gadget, UWORD position, WORD count, Requester*) {
  OsState& os = Os();
  WindowRecord* record = platform::OpenWindowRecord(window);
  if (record == nullptr || gadget == nullptr || os.gadgets.count(gadget) == 0) return kNoPosition;
  // Must run before the new gadgets are linked in, because presses are matched against the list as
  // it stands at that moment.
  platform::TakeInputThatArrivedWhileBlocked();

  std::vector<Gadget*> attached = platform::AttachedGadgets(*record);
  std::unordered_set<Gadget*> inWindow(attached.begin(), attached.end());
  std::vector<Gadget*> chain;
  // A negative count takes the whole chain; 2 takes at most the first two gadgets, and 0 takes
  // none.
  for (Gadget* g = gadget; g != nullptr && (count < 0 || static_cast<WORD>(chain.size()) < count);
       g = g->NextGadget) {
    // A gadget already in the list (or met twice) would make the list a cycle.
    if (os.gadgets.count(g) == 0 || inWindow.count(g) != 0) break;
    // Noting each gadget as it is taken is what stops a chain that loops back on itself.
    inWindow.insert(g);
    chain.push_back(g);
  }
  // A position past the end means append. With three gadgets attached, position 1 inserts before
  // the second, while 0xFFFF gives 3, and that real index is returned.
  std::size_t at = position < attached.size() ? position : attached.size();
  attached.insert(attached.begin() + static_cast<std::ptrdiff_t>(at), chain.begin(), chain.end());
  platform::SetAttachedGadgets(*record, attached);
  platform::SyncModelGadgets();
  platform::ModelChanged();
  return static_cast<UWORD>(at);
}

void IntuitionIFace::RefreshGList(Gadget*, Window* window, Requester*, WORD) {
  OsState& os = Os();
  if (platform::OpenWindowRecord(window) == nullptr) return;
  platform::SyncModelGadgets();
  // The gadget and count arguments play no part: the whole model is passed on. The count must rise
  // before ModelChanged, as a display can recognise a refresh by comparing it with the last one
  // seen.
  ++os.model.refreshCount;
  platform::ModelChanged();
}

UWORD IntuitionIFace::RemoveGList(Window* window, Gadget* gadget, WORD count) {
  OsState& os = Os();
  WindowRecord* record = platform::OpenWindowRecord(window);
  if (record == nullptr || gadget == nullptr) return kNoPosition;
  std::vector<Gadget*> attached = platform::AttachedGadgets(*record);
  std::size_t at = 0;
  while (at < attached.size() && attached[at] != gadget) ++at;
  if (at == attached.size()) return kNoPosition;
  // Capped at the end of the list: with five attached, starting at 3 with count 4, `end` is 5 and
  // two are removed. A negative count removes everything from `gadget` on.
  std::size_t end = count < 0 ? attached.size() : std::min(attached.size(), at + static_cast<std::size_t>(count));
  for (std::size_t i = at; i < end; ++i) {
    // Forgets a press held on a gadget that is leaving, so the later release cannot toggle it or
    // report IDCMP_GADGETUP for it; MouseUp then treats it as a release outside any gadget. The
    // ModelChanged below passes on the cleared ID.
    if (attached[i] == os.pressedGadget) {
      os.pressedGadget = nullptr;
      os.model.pressedGadgetId = 0;
    }
  }
  // The removed gadgets stay chained to each other; the last one ends the chain.
  std::vector<Gadget*> removed(attached.begin() + static_cast<std::ptrdiff_t>(at),
                               attached.begin() + static_cast<std::ptrdiff_t>(end));
  attached.erase(attached.begin() + static_cast<std::ptrdiff_t>(at), attached.begin() + static_cast<std::ptrdiff_t>(end));
  platform::SetAttachedGadgets(*record, attached);
  platform::LinkChain(removed);
  platform::SyncModelGadgets();
  platform::ModelChanged();
  return static_cast<UWORD>(at);
}
