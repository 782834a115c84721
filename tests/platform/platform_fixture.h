// Shared set-up of the platform tests: a fresh headless display and a clean OS
// layer for every test, the window libraries' interfaces, and the program's window.
#pragma once

#include <gtest/gtest.h>

#include "platform/asl.h"
#include "platform/dos.h"
#include "platform/exec.h"
#include "platform/gadtools.h"
#include "platform/graphics.h"
#include "platform/headless/headless_display.h"
#include "platform/intuition.h"
#include "platform/testing.h"

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetState();
    display = &platform::InstallHeadlessDisplay();
  }
  // The reset also closes the window and frees the gadgets a test left.
  void TearDown() override { platform::ResetState(); }

  // The "main" interfaces of the four window libraries; fails the test when one
  // cannot be had. ResetState releases them.
  void OpenInterfaces() {
    intuition = MainInterface<IntuitionIFace>("intuition.library");
    graphics = MainInterface<GraphicsIFace>("graphics.library");
    gadTools = MainInterface<GadToolsIFace>("gadtools.library");
    asl = MainInterface<AslIFace>("asl.library");
    ASSERT_TRUE(intuition && graphics && gadTools && asl);
  }
  template <class IFace>
  static IFace* MainInterface(CONST_STRPTR library) {
    Library* base = IExec->OpenLibrary(library, 0);
    return base ? static_cast<IFace*>(IExec->GetInterface(base, "main", 1, nullptr)) : nullptr;
  }

  // The program's window: inner 800 x 600 with every class it asks for.
  Window* OpenProgramWindow(LONG left = 0, LONG top = 0, ULONG idcmp = 0x200678) {
    return intuition->OpenWindowTags(nullptr, WA_Activate, TRUE, WA_InnerWidth, 800, WA_InnerHeight, 600,
                                     WA_Left, left, WA_Top, top, WA_Title, "Tamberlisk", WA_DragBar, TRUE,
                                     WA_CloseGadget, TRUE, WA_GimmeZeroZero, TRUE, WA_Backdrop, FALSE,
                                     WA_Borderless, FALSE, WA_IDCMP, idcmp, WA_Flags, 0x11640, TAG_DONE);
  }

  Gadget* Button(Gadget* previous, UWORD id, WORD x, WORD y, WORD w, WORD h, CONST_STRPTR text) {
    NewGadget ng{x, y, w, h, text, nullptr, id, 0, nullptr, nullptr};
    return gadTools->CreateGadget(BUTTON_KIND, previous, &ng, TAG_DONE);
  }

  Gadget* CheckBox(Gadget* previous, UWORD id, WORD x, WORD y, CONST_STRPTR text, LONG checked) {
    NewGadget ng{x, y, 20, 20, text, nullptr, id, 0, nullptr, nullptr};
    return gadTools->CreateGadget(CHECKBOX_KIND, previous, &ng, GT_Underscore, '_', GTCB_Scaled, TRUE,
                                  GTCB_Checked, checked, TAG_DONE);
  }

  // Every message waiting in the port, replied at once.
  std::vector<IntuiMessage> Drain(Window* w) {
    std::vector<IntuiMessage> messages;
    while (IntuiMessage* m = gadTools->GT_GetIMsg(w->UserPort)) {
      messages.push_back(*m);
      gadTools->GT_ReplyIMsg(m);
    }
    return messages;
  }

  platform::HeadlessDisplay* display = nullptr;
  IntuitionIFace* intuition = nullptr;
  GraphicsIFace* graphics = nullptr;
  GadToolsIFace* gadTools = nullptr;
  AslIFace* asl = nullptr;
};
