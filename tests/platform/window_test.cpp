// The public screen, the window, gadget lists and drawing, read back through
// the window model.
#include <gtest/gtest.h>

#include "platform_fixture.h"

namespace {

// The tests act through the intuition, gadTools and graphics interfaces and read the outcome in
// two places: display->Model() shows what a user would see, and HeldResources() counts what has
// been taken and not given back. A test that leaves a count above zero has found a leak.
class WindowTest : public PlatformTest {
 protected:
  void SetUp() override {
    // GoogleTest calls only the most derived SetUp, so the base one has to be called here.
    PlatformTest::SetUp();
    OpenInterfaces();
  }
};

TEST_F(WindowTest, WorkbenchScreenHasTheDisplaySize) {
  Screen* s = intuition->LockPubScreen("Workbench");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Width, 1024);
  EXPECT_EQ(s->Height, 768);
  EXPECT_EQ(platform::HeldResources().screenLocks, 1);
  intuition->UnlockPubScreen(nullptr, s);
  EXPECT_EQ(platform::HeldResources().screenLocks, 0);

  // The new size shows in the next lock taken, which asks for the default screen by passing null
  // instead of a name.
  display->SetScreenSize(640, 480);
  s = intuition->LockPubScreen(nullptr);  // the default public screen is the same
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Width, 640);
  EXPECT_EQ(s->Height, 480);
  intuition->UnlockPubScreen(nullptr, s);

  // An unknown name and a missing screen both give null and take no lock, so there is nothing to
  // unlock and the count stays at zero.
  EXPECT_EQ(intuition->LockPubScreen("Other"), nullptr);
  display->SetNoScreen();
  EXPECT_EQ(intuition->LockPubScreen("Workbench"), nullptr);
  EXPECT_EQ(platform::HeldResources().screenLocks, 0);
}

TEST_F(WindowTest, VisualInfoIsHeldUntilFreed) {
  Screen* s = intuition->LockPubScreen("Workbench");
  APTR vi = gadTools->GetVisualInfo(s, TAG_DONE);
  // The screen is unlocked while the visual info lives on: its own count is still 1 afterwards,
  // and only FreeVisualInfo brings it down.
  intuition->UnlockPubScreen(nullptr, s);
  ASSERT_NE(vi, nullptr);
  EXPECT_EQ(gadTools->GetVisualInfo(nullptr, TAG_DONE), nullptr);
  EXPECT_EQ(platform::HeldResources().visualInfos, 1);
  gadTools->FreeVisualInfo(vi);
  gadTools->FreeVisualInfo(vi);  // a second free changes nothing
  gadTools->FreeVisualInfo(nullptr);
  EXPECT_EQ(platform::HeldResources().visualInfos, 0);
}

TEST_F(WindowTest, WindowOpensAsAskedEvenAtANegativePosition) {
  // A position left of and above the screen must be neither refused nor moved. Centring gives such
  // values when the window is larger than the screen: for 800 by 600 on 640 by 480, (640 - 800) /
  // 2 is -80 and (480 - 600) / 2 is -60.
  Window* w = OpenProgramWindow(-80, -60);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->LeftEdge, -80);
  EXPECT_EQ(w->TopEdge, -60);
  EXPECT_EQ(w->Width, 800);
  EXPECT_EQ(w->Height, 600);
  EXPECT_STREQ(w->Title, "Tamberlisk");
  EXPECT_EQ(w->IDCMPFlags, 0x200678u);
  EXPECT_EQ(w->Flags, 0x11640u | WFLG_DRAGBAR | WFLG_CLOSEGADGET);
  ASSERT_NE(w->RPort, nullptr);
  ASSERT_NE(w->UserPort, nullptr);
  EXPECT_EQ(w->FirstGadget, nullptr);
  EXPECT_EQ(gadTools->GT_GetIMsg(w->UserPort), nullptr);

  const platform::WindowModel& m = display->Model();
  EXPECT_TRUE(m.open);
  EXPECT_EQ(m.title, "Tamberlisk");
  EXPECT_EQ(m.left, -80);
  EXPECT_EQ(m.top, -60);
  EXPECT_EQ(m.innerWidth, 800);
  EXPECT_EQ(m.innerHeight, 600);
  EXPECT_EQ(platform::HeldResources().windows, 1);

  // One window at a time.
  EXPECT_EQ(OpenProgramWindow(), nullptr);
  intuition->CloseWindow(w);
  EXPECT_FALSE(display->Model().open);
  EXPECT_EQ(platform::HeldResources().windows, 0);
  intuition->CloseWindow(w);  // closing again changes nothing
}

TEST_F(WindowTest, BooleanTagsSetAndClearFlags) {
  // WA_Flags sets three bits, then the boolean tags change single ones: FALSE clears WFLG_DRAGBAR
  // and WFLG_ACTIVATE, TRUE adds WFLG_BORDERLESS. WFLG_REPORTMOUSE, which no later tag names,
  // stays.
  Window* w = intuition->OpenWindowTags(nullptr, WA_InnerWidth, 100, WA_InnerHeight, 50, WA_Flags,
                                        WFLG_DRAGBAR | WFLG_ACTIVATE | WFLG_REPORTMOUSE, WA_DragBar, FALSE,
                                        WA_Activate, FALSE, WA_Borderless, TRUE, TAG_DONE);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Flags, WFLG_REPORTMOUSE | WFLG_BORDERLESS);
  EXPECT_EQ(w->LeftEdge, 0);
  // Without a title tag the Window holds null, while the model, which keeps a string, shows an
  // empty one.
  EXPECT_EQ(w->Title, nullptr);
  EXPECT_EQ(display->Model().title, "");
  intuition->CloseWindow(w);
  // An empty inner area is no window.
  EXPECT_EQ(intuition->OpenWindowTags(nullptr, WA_InnerWidth, 0, WA_InnerHeight, 50, TAG_DONE), nullptr);
}

TEST_F(WindowTest, WindowFailsOnFaultOrWithoutScreen) {
  platform::FailWindow();
  EXPECT_EQ(OpenProgramWindow(), nullptr);
  // The fault is cleared first, so that the next failure can come only from the missing screen.
  platform::ResetFaults();
  display->SetNoScreen();
  EXPECT_EQ(OpenProgramWindow(), nullptr);
  EXPECT_EQ(display->WindowsOpened(), 0);
  EXPECT_EQ(platform::HeldResources().windows, 0);
  // Setting a size also brings the screen back after SetNoScreen, so the window opens again and
  // the earlier failures have left nothing in its way.
  display->SetScreenSize(1024, 768);
  Window* w = OpenProgramWindow();
  ASSERT_NE(w, nullptr);
  intuition->CloseWindow(w);
}

TEST_F(WindowTest, GadgetsChainAfterTheContextGadget) {
  Gadget* glist = nullptr;
  // CreateContext returns the head of the list and also stores it through its argument. Code that
  // goes on to overwrite its running pointer still has glist to free the whole chain by.
  Gadget* context = gadTools->CreateContext(&glist);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(glist, context);
  EXPECT_EQ(context->Kind, 0u);
  Gadget* b = Button(context, 1, 770, 580, 30, 20, ">|");
  Gadget* c = CheckBox(b, 14, 100, 0, "Offset", 1);
  ASSERT_TRUE(b && c);
  EXPECT_EQ(context->NextGadget, b);
  EXPECT_EQ(b->NextGadget, c);
  EXPECT_EQ(c->NextGadget, nullptr);
  EXPECT_EQ(b->GadgetID, 1);
  EXPECT_EQ(b->Kind, BUTTON_KIND);
  EXPECT_EQ(c->Kind, CHECKBOX_KIND);
  EXPECT_TRUE(c->Checked);
  EXPECT_EQ(c->Underscore, '_');
  // The context gadget counts too: context, b and c make three.
  EXPECT_EQ(platform::HeldResources().gadgets, 3);

  // A null previous gadget, an unknown kind or a missing description: no gadget.
  NewGadget ng{0, 0, 10, 10, "x", nullptr, 2, 0, nullptr, nullptr};
  EXPECT_EQ(gadTools->CreateGadget(BUTTON_KIND, nullptr, &ng, TAG_DONE), nullptr);
  EXPECT_EQ(gadTools->CreateGadget(0x999, c, &ng, TAG_DONE), nullptr);
  EXPECT_EQ(gadTools->CreateGadget(BUTTON_KIND, c, nullptr, TAG_DONE), nullptr);
  EXPECT_EQ(gadTools->CreateContext(nullptr), nullptr);
  EXPECT_EQ(platform::HeldResources().gadgets, 3);

  // A gadget made after one that already has a successor goes in between.
  Gadget* between = Button(b, 3, 0, 0, 10, 10, "between");
  EXPECT_EQ(b->NextGadget, between);
  EXPECT_EQ(between->NextGadget, c);

  // Freeing from the head follows the chain through all four gadgets, the inserted one included.
  gadTools->FreeGadgets(glist);
  gadTools->FreeGadgets(nullptr);
  EXPECT_EQ(platform::HeldResources().gadgets, 0);
}

TEST_F(WindowTest, NthGadgetCreationFailsAndLaterOnesGetNoPrevious) {
  Gadget* glist = nullptr;
  Gadget* gad = gadTools->CreateContext(&glist);
  // The context was made before the fault was set, so the count starts with the buttons: the first
  // succeeds and the second fails.
  platform::FailGadget(2);
  std::vector<Gadget*> made;
  for (int i = 0; i < 4; ++i) {
    // Each result is the next call's previous gadget, so one null carries through to the end. A
    // caller can therefore build a whole list and test only the last pointer.
    gad = Button(gad, static_cast<UWORD>(i + 1), 0, 0, 10, 10, "b");
    made.push_back(gad);
  }
  EXPECT_NE(made[0], nullptr);
  EXPECT_EQ(made[1], nullptr);  // the fault
  EXPECT_EQ(made[2], nullptr);  // no previous gadget
  EXPECT_EQ(made[3], nullptr);
  EXPECT_EQ(platform::HeldResources().gadgets, 2);
  // The running pointer is null by now; glist still reaches the context and the one button that
  // was made.
  gadTools->FreeGadgets(glist);
  EXPECT_EQ(platform::HeldResources().gadgets, 0);
}

TEST_F(WindowTest, AttachedListIsTheModelInListOrder) {
  Window* w = OpenProgramWindow();
  ASSERT_NE(w, nullptr);
  std::vector<platform::WindowModel> pages;
  // The observer copies the model, because the live one changes as soon as the list is removed and
  // the two pages are compared at the end.
  display->SetPageObserver([&](const platform::WindowModel& m) { pages.push_back(m); });

  Gadget* glist = nullptr;
  Gadget* gad = gadTools->CreateContext(&glist);
  gad = CheckBox(gad, 14, 100, 0, "Offset", 1);
  gad = CheckBox(gad, 13, 380, 0, "Function Name", 0);
  gad = Button(gad, 6, 620, 580, 30, 20, "|<");
  NewGadget plain{10, 40, 20, 20, "_Plain", nullptr, 20, 0, nullptr, nullptr};
  gad = gadTools->CreateGadget(CHECKBOX_KIND, gad, &plain, TAG_DONE);  // not scaled: standard box
  ASSERT_NE(gad, nullptr);
  EXPECT_EQ(intuition->AddGList(w, glist, 0, -1, nullptr), 0);
  EXPECT_EQ(w->FirstGadget, glist);
  // AddGList alone reports no page; the refresh does, which is why exactly one has arrived below.
  intuition->RefreshGList(glist, w, nullptr, -1);

  ASSERT_EQ(pages.size(), 1u);
  const platform::WindowModel& m = pages[0];
  EXPECT_EQ(m.refreshCount, 1u);
  // Five gadgets are chained but four are in the model: the context gadget is left out, and
  // listIndex 0 is the first gadget after it.
  ASSERT_EQ(m.gadgets.size(), 4u);
  struct Expect {
    int id;
    platform::ModelGadgetKind kind;
    int x, y;
    const char* label;
    bool checked;
  } expect[] = {{14, platform::ModelGadgetKind::CheckBox, 100, 0, "Offset", true},
                {13, platform::ModelGadgetKind::CheckBox, 380, 0, "Function Name", false},
                {6, platform::ModelGadgetKind::Button, 620, 580, "|<", false},
                {20, platform::ModelGadgetKind::CheckBox, 10, 40, "_Plain", false}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(m.gadgets[i].listIndex, i);
    EXPECT_EQ(m.gadgets[i].gadgetId, expect[i].id);
    EXPECT_EQ(m.gadgets[i].kind, expect[i].kind);
    EXPECT_EQ(m.gadgets[i].x, expect[i].x);
    EXPECT_EQ(m.gadgets[i].y, expect[i].y);
    EXPECT_EQ(m.gadgets[i].label, expect[i].label);
    EXPECT_EQ(m.gadgets[i].checked, expect[i].checked);
  }
  EXPECT_EQ(m.gadgets[0].underscore, '_');
  EXPECT_EQ(m.gadgets[2].underscore, 0);
  EXPECT_EQ(m.gadgets[0].width, 20);
  EXPECT_EQ(m.gadgets[2].width, 30);
  EXPECT_NE(m.gadgets[3].width, 20);  // the toolkit's own box size

  // The return value is the position the removed gadgets began at, here 0 for the head of the
  // list.
  EXPECT_EQ(intuition->RemoveGList(w, glist, -1), 0);
  EXPECT_EQ(w->FirstGadget, nullptr);
  EXPECT_TRUE(display->Model().gadgets.empty());
  gadTools->FreeGadgets(glist);

  // The next page: a new refresh, the old gadgets gone.
  glist = nullptr;
  gad = gadTools->CreateContext(&glist);
  Button(gad, 15, 0, 32, 120, 20, "(0) 0x100");
  intuition->AddGList(w, glist, 0, -1, nullptr);
  intuition->RefreshGList(glist, w, nullptr, -1);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[1].refreshCount, 2u);
  ASSERT_EQ(pages[1].gadgets.size(), 1u);
  EXPECT_EQ(pages[1].gadgets[0].gadgetId, 15);
  EXPECT_GT(pages[1].generation, pages[0].generation);

  intuition->RemoveGList(w, glist, -1);
  gadTools->FreeGadgets(glist);
  intuition->CloseWindow(w);
  EXPECT_EQ(platform::HeldResources().gadgets, 0);
}

TEST_F(WindowTest, CountsAndPositionsOfGadgetListOperations) {
  Window* w = OpenProgramWindow();
  Gadget* a = nullptr;
  Gadget* ctxA = gadTools->CreateContext(&a);
  Gadget* a1 = Button(ctxA, 1, 0, 0, 10, 10, "a1");
  Button(a1, 2, 20, 0, 10, 10, "a2");
  Gadget* b = nullptr;
  Gadget* ctxB = gadTools->CreateContext(&b);
  Button(ctxB, 3, 40, 0, 10, 10, "b1");

  EXPECT_EQ(intuition->AddGList(w, a, 0, -1, nullptr), 0);
  // Position 0xFFFF appends. The result is 3 because ctxA, a1 and a2 hold positions 0 to 2:
  // context gadgets take a position although the model does not show them.
  EXPECT_EQ(intuition->AddGList(w, b, 0xFFFF, -1, nullptr), 3);  // at the end
  intuition->RefreshGList(a, w, nullptr, -1);
  std::vector<int> ids;
  for (const platform::ModelGadget& g : display->Model().gadgets) ids.push_back(g.gadgetId);
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
  // Adding what is already in the list changes nothing.
  intuition->AddGList(w, a1, 0, -1, nullptr);
  EXPECT_EQ(display->Model().gadgets.size(), 3u);

  // Two gadgets from a1 on: a1 and a2 leave, still chained to each other, and
  // the rest closes up.
  EXPECT_EQ(intuition->RemoveGList(w, a1, 2), 1);
  EXPECT_EQ(a1->NextGadget->NextGadget, nullptr);
  ids.clear();
  for (const platform::ModelGadget& g : display->Model().gadgets) ids.push_back(g.gadgetId);
  EXPECT_EQ(ids, (std::vector<int>{3}));
  EXPECT_EQ(intuition->RemoveGList(w, a1, -1), 0xFFFF);  // not attached any more
  EXPECT_EQ(intuition->RemoveGList(w, nullptr, -1), 0xFFFF);

  // Freeing attached gadgets takes them out of the window's list.
  gadTools->FreeGadgets(b);
  EXPECT_TRUE(display->Model().gadgets.empty());
  // Only ctxA is still attached at this point, which is why the model was already empty while
  // FirstGadget was not yet null.
  intuition->RemoveGList(w, a, -1);
  EXPECT_EQ(w->FirstGadget, nullptr);
  gadTools->FreeGadgets(a);
  // The removal above cut a1 and a2 off from ctxA, so freeing a does not reach them and they need
  // a call of their own.
  gadTools->FreeGadgets(a1);
  EXPECT_EQ(platform::HeldResources().gadgets, 0);
  intuition->CloseWindow(w);
}

TEST_F(WindowTest, AddGListWithACountAttachesThatManyOfTheChain) {
  Window* w = OpenProgramWindow();
  Gadget* glist = nullptr;
  Gadget* first = Button(gadTools->CreateContext(&glist), 1, 0, 0, 10, 10, "1");
  Gadget* second = Button(first, 2, 20, 0, 10, 10, "2");
  Gadget* third = Button(second, 3, 40, 0, 10, 10, "3");
  // The chain is attached from first, past the context, and a count of 2 cuts it after second.
  // That leaves third on its own, to be freed separately below.
  EXPECT_EQ(intuition->AddGList(w, first, 0, 2, nullptr), 0);
  std::vector<int> ids;
  for (const platform::ModelGadget& g : display->Model().gadgets) ids.push_back(g.gadgetId);
  EXPECT_EQ(ids, (std::vector<int>{1, 2}));
  EXPECT_EQ(w->FirstGadget, first);
  EXPECT_EQ(second->NextGadget, nullptr);
  intuition->RemoveGList(w, first, -1);
  gadTools->FreeGadgets(glist);
  gadTools->FreeGadgets(third);  // no longer chained after the second
  EXPECT_EQ(platform::HeldResources().gadgets, 0);
  intuition->CloseWindow(w);
}

TEST_F(WindowTest, TextDrawsAtItsBaselineAndSetRastClears) {
  Window* w = OpenProgramWindow();
  ASSERT_NE(w, nullptr);
  RastPort* rp = w->RPort;
  graphics->SetAPen(rp, 1);
  graphics->Move(rp, 2, 580);
  graphics->Text(rp, "Function 0/5", 12);
  graphics->Text(rp, "!", 1);  // goes on after the first text
  graphics->Move(rp, 5, 5);
  graphics->Text(rp, "", 0);   // nothing
  graphics->Text(rp, "abcdef", 3);
  const auto& texts = display->Model().texts;
  // Four Text calls leave three entries, since the empty one records nothing. The length argument
  // decides how much is drawn: 3 of "abcdef" gives "abc".
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].x, 2);
  EXPECT_EQ(texts[0].y, 580);
  EXPECT_EQ(texts[0].pen, 1);
  EXPECT_EQ(texts[0].text, "Function 0/5");
  // Drawing moves the pen on by 8 pixels a character: 12 characters from x = 2 put the next text
  // at 98.
  EXPECT_EQ(texts[1].x, 2 + 12 * 8);
  EXPECT_EQ(texts[1].y, 580);
  EXPECT_EQ(texts[2].text, "abc");

  graphics->SetRast(rp, 0);
  EXPECT_TRUE(display->Model().texts.empty());
  // Null RastPorts must be tolerated; the calls pass by returning.
  graphics->Text(nullptr, "x", 1);
  graphics->SetRast(nullptr, 0);
  intuition->CloseWindow(w);
}

}  // namespace
