// The window and gadget helpers: opening and closing the libraries and the one
// window, making buttons and check boxes at gadget indices, drawing text.
#include <cstdio>
#include <cstring>
#include <new>

#include "support/failure_line.h"
#include "support/out_of_memory.h"
#include "frontend/frontend.h"

// The page layouts derive from these two. At 800 by 600 the list columns take 120 + 280 + 6 * 66 =
// 796 pixels, and a page holds 538 / 20 + 1 = 27 rows.
const ULONG winlarge = 800;
const ULONG winhigh = 600;

Window* window = nullptr;
APTR vi = nullptr;
// `glist` heads the gadget chain of the current page and `gad` is its latest gadget, to which the
// next one is linked.
Gadget* glist = nullptr;
Gadget* gad = nullptr;
// `ng` and `button2funcnum` are both indexed by gadget index and have kGadgetSlots entries while
// the window is open.
NewGadget* ng = nullptr;
int32_t* button2funcnum = nullptr;
TextAttr Topaz80 = {"topaz.font", 8, 0, 0};

Library* IntuitionBase = nullptr;
Library* GfxBase = nullptr;
Library* GadToolsBase = nullptr;
Library* AslBase = nullptr;
IntuitionIFace* IIntuition = nullptr;
GraphicsIFace* IGraphics = nullptr;
GadToolsIFace* IGadTools = nullptr;
AslIFace* IAsl = nullptr;

namespace {

constexpr ULONG kWindowIdcmp = IDCMP_MOUSEBUTTONS | IDCMP_MOUSEMOVE | IDCMP_GADGETDOWN | IDCMP_GADGETUP |
                               IDCMP_CLOSEWINDOW | IDCMP_RAWKEY | IDCMP_VANILLAKEY;
constexpr ULONG kWindowFlags =
    WFLG_SIMPLE_REFRESH | WFLG_REPORTMOUSE | WFLG_GIMMEZEROZERO | WFLG_ACTIVATE | WFLG_RMBTRAP;
// Pins the combined values: a change to either flag set has to change its number here too.
static_assert(kWindowIdcmp == 0x200678 && kWindowFlags == 0x11640);

// Fills ng[index] as both gadget makers do.
NewGadget& DescribeGadget(int32_t index, WORD x, WORD y, WORD width, WORD height, CONST_STRPTR text) {
  // The index isn't checked, so callers must keep it below kGadgetSlots and have MyOpenWin succeed
  // first. Only the text's pointer is stored here.
  NewGadget& g = ng[index];
  g.ng_LeftEdge = x;
  g.ng_TopEdge = y;
  g.ng_Width = width;
  g.ng_Height = height;
  g.ng_GadgetText = text;
  g.ng_TextAttr = &Topaz80;
  g.ng_GadgetID = static_cast<UWORD>(index + 1);
  g.ng_Flags = 0;
  g.ng_VisualInfo = vi;
  return g;
}

// Releases an interface or a library when it is held, and forgets it.
template <class IFace>
void DropHeldInterface(IFace*& iface) {
  if (iface) IExec->DropInterface(iface);
  iface = nullptr;
}

void CloseHeldLibrary(Library*& base) {
  if (base) IExec->CloseLibrary(base);
  base = nullptr;
}

}  // namespace

// Returns 1 on success and 0 at the first step that fails. What was obtained until then stays in
// the globals, so MyCloseWin is what releases it after a failure too. The libraries come first
// because each interface is asked for from its library's base.
int32_t MyOpenWin(CONST_STRPTR title, UWORD width, UWORD height) {
  if (!(IntuitionBase = IExec->OpenLibrary("intuition.library", 0))) return 0;
  if (!(GfxBase = IExec->OpenLibrary("graphics.library", 0))) return 0;
  if (!(GadToolsBase = IExec->OpenLibrary("gadtools.library", 37))) return 0;
  if (!(AslBase = IExec->OpenLibrary("asl.library", 37))) return 0;

  // The start-up's Exec interface stays in use when no fresh one can be had, so
  // that MyCloseWin can still close the libraries.
  auto* exec = static_cast<ExecIFace*>(IExec->GetInterface(SysBase, "main", 1, nullptr));
  if (!exec) return 0;
  IExec = exec;
  if (!(IGraphics = static_cast<GraphicsIFace*>(IExec->GetInterface(GfxBase, "main", 1, nullptr)))) return 0;
  if (!(IIntuition = static_cast<IntuitionIFace*>(IExec->GetInterface(IntuitionBase, "main", 1, nullptr))))
    return 0;
  if (!(IGadTools = static_cast<GadToolsIFace*>(IExec->GetInterface(GadToolsBase, "main", 1, nullptr))))
    return 0;
  if (!(IAsl = static_cast<AslIFace*>(IExec->GetInterface(AslBase, "main", 1, nullptr)))) return 0;

  // The screen is locked only while its size and visual info are read; the size is copied out
  // because the screen isn't used after the unlock.
  Screen* screen = IIntuition->LockPubScreen("Workbench");
  if (!screen) {
    PrintFailureLine("Cant open window");
    return 0;
  }
  const LONG screenWidth = screen->Width;
  const LONG screenHeight = screen->Height;
  vi = IGadTools->GetVisualInfo(screen, TAG_DONE);
  IIntuition->UnlockPubScreen(nullptr, screen);
  if (!vi) {
    PrintFailureLine("Cant open window");
    return 0;
  }

  // Signed, rounding toward zero: negative on a screen smaller than the window.
  const LONG left = (screenWidth - static_cast<LONG>(width)) / 2;
  // For an 800 by 600 window, a 1024 by 768 screen gives left 112 and top 84, and a 640 by 480
  // screen gives -80 and -60. The sizes are those inside the borders, so the frame isn't counted
  // in the centring.
  const LONG top = (screenHeight - static_cast<LONG>(height)) / 2;

  window = IIntuition->OpenWindowTags(nullptr,
                                      WA_Activate, TRUE,
                                      WA_InnerWidth, width,
                                      WA_InnerHeight, height,
                                      WA_Left, left,
                                      WA_Top, top,
                                      WA_Title, title,
                                      WA_DragBar, TRUE,
                                      WA_CloseGadget, TRUE,
                                      WA_GimmeZeroZero, TRUE,
                                      WA_Backdrop, FALSE,
                                      WA_Borderless, FALSE,
                                      WA_IDCMP, kWindowIdcmp,
                                      WA_Flags, kWindowFlags,
                                      TAG_DONE);
  if (!window) {
    PrintFailureLine("Cant open window");
    return 0;
  }

  // The nothrow form turns a failure into a null pointer, which is reported below. The entries
  // aren't initialised, so a slot means nothing until a page has filled it.
  ng = new (std::nothrow) NewGadget[kGadgetSlots];
  button2funcnum = new (std::nothrow) int32_t[kGadgetSlots];
  if (!ng || !button2funcnum) {
    ReportOutOfMemory("the gadget arrays", kGadgetSlots * (sizeof(NewGadget) + sizeof(int32_t)), kGadgetSlots);
    return 0;
  }
  return 1;
}

// Undoes MyOpenWin in dependency order: gadgets, visual info, window, arrays, interfaces,
// libraries. Each system resource is tested before its release and the pointers are nulled, so
// this works after a partly failed opening and does no harm when called twice.
void MyCloseWin() {
  // The gadgets leave the window before they are freed, or the window would still refer to freed
  // memory. The count -1 takes the whole list.
  if (window && glist) IIntuition->RemoveGList(window, glist, -1);
  if (glist) IGadTools->FreeGadgets(glist);
  glist = nullptr;
  gad = nullptr;
  if (window) window->FirstGadget = nullptr;
  if (vi) IGadTools->FreeVisualInfo(vi);
  vi = nullptr;
  if (window) IIntuition->CloseWindow(window);
  window = nullptr;

  delete[] ng;
  ng = nullptr;
  delete[] button2funcnum;
  button2funcnum = nullptr;

  // The Exec interface stays: it is the one every release goes through.
  DropHeldInterface(IGraphics);
  DropHeldInterface(IIntuition);
  DropHeldInterface(IGadTools);
  DropHeldInterface(IAsl);

  // The libraries close only after the interfaces obtained from them have been dropped.
  CloseHeldLibrary(IntuitionBase);
  CloseHeldLibrary(GfxBase);
  CloseHeldLibrary(GadToolsBase);
  CloseHeldLibrary(AslBase);
}

void SetButton(int32_t index, WORD x, WORD y, WORD width, WORD height, CONST_STRPTR text) {
  const NewGadget& g = DescribeGadget(index, x, y, width, height, text);
  // `gad` goes in as the previous gadget and comes back as the new one, so the order of calls is
  // the order of the chain. The page must have started it with CreateContext. After a failure
  // `gad` is null, and GadTools then lets the later calls fail too, so no call is checked here.
  gad = IGadTools->CreateGadget(BUTTON_KIND, gad, &g, TAG_DONE);
}

void SetButton2(int32_t index, WORD x, WORD y, WORD width, WORD height, CONST_STRPTR text,
                int32_t checked) {
  const NewGadget& g = DescribeGadget(index, x, y, width, height, text);
  // Without GTCB_Scaled the check box would ignore the width and height given and take GadTools'
  // standard size. An underscore in the text marks the next character as the shortcut key.
  gad = IGadTools->CreateGadget(CHECKBOX_KIND, gad, &g,
                                GT_Underscore, '_',
                                GTCB_Scaled, TRUE,
                                GTCB_Checked, checked,
                                TAG_DONE);
}

void AttachPage() {
  // Adding the list draws nothing, so the refresh has to follow. In both calls -1 stands for all
  // gadgets from `glist` on.
  IIntuition->AddGList(window, glist, 0, -1, nullptr);
  IIntuition->RefreshGList(glist, window, nullptr, -1);
}

void OSDrawText(WORD x, WORD y, CONST_STRPTR text) {
  // The window must be open, as it isn't tested here. `y` is the baseline of the text, not its top
  // edge.
  RastPort* rp = window->RPort;
  IGraphics->SetAPen(rp, 1);
  IGraphics->Move(rp, x, y);
  IGraphics->Text(rp, text, static_cast<ULONG>(std::strlen(text)));
}
