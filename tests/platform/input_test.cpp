// Raw input turned into window messages: gadgets, clicks, moves, keys and the
// close gadget, limited to the classes the window asked for.
#include <gtest/gtest.h>

#include "platform_fixture.h"

namespace {

// Turns queued mouse, key and close events into window messages and checks their class, code,
// gadget and order. OpenPage puts a button and a check box into the program's window, and Step
// ends the batch, pauses once and drains the port. Because each Step empties the port, several
// cases can share one window. The window's IDCMP mask and flags decide which messages arrive, and
// some tests open it with others for that reason.
class InputTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    OpenInterfaces();
  }

  // A window with a button (id 1 at 100,100 60x20) and a check box (id 2 at 300,100 20x20).
  void OpenPage(ULONG idcmp = 0x200678) {
    window = OpenProgramWindow(0, 0, idcmp);
    ASSERT_NE(window, nullptr);
    // The context is the head of the list. Each gadget is created with the one before it as its
    // predecessor, so the check box follows the button and is gadgets[1] in the display's model.
    Gadget* gad = gadTools->CreateContext(&glist);
    button = Button(gad, 1, 100, 100, 60, 20, "Button");
    checkBox = CheckBox(button, 2, 300, 100, "Box", 0);
    // Adding the list makes the gadgets part of the window, and the refresh then draws them. The
    // -1 in both calls stands for the whole list.
    intuition->AddGList(window, glist, 0, -1, nullptr);
    intuition->RefreshGList(glist, window, nullptr, -1);
  }

  // Delivers what was queued as one batch and returns the messages it made.
  std::vector<IntuiMessage> Step() {
    // Ending the batch first keeps later input out of this pause. If nothing was queued the call
    // adds no batch.
    display->EndBatch();
    IDOS->Delay(2);
    return Drain(window);
  }

  Window* window = nullptr;
  Gadget* glist = nullptr;
  Gadget* button = nullptr;
  Gadget* checkBox = nullptr;
};

TEST_F(InputTest, ButtonSendsGadgetUpWhenReleasedOverIt) {
  OpenPage();
  display->QueueMouseDown(110, 105);
  // Pressing a button sends no message of its own; only the model shows it, until the release.
  EXPECT_TRUE(Step().empty());
  EXPECT_EQ(display->Model().pressedGadgetId, 1);  // drawn pressed while held
  // The release is on the button's last pixel: 100 + 60 - 1 = 159 and 100 + 20 - 1 = 119. It need
  // not be where the press was.
  display->QueueMouseUp(159, 119);
  auto messages = Step();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].Class, IDCMP_GADGETUP);
  EXPECT_EQ(messages[0].IAddress, button);
  EXPECT_EQ(static_cast<Gadget*>(messages[0].IAddress)->GadgetID, 1);
  EXPECT_EQ(messages[0].MouseX, 159);
  EXPECT_EQ(messages[0].IDCMPWindow, window);
  EXPECT_EQ(display->Model().pressedGadgetId, 0);
}

TEST_F(InputTest, AGadgetEndsAtItsLastPixelRowAndColumn) {
  OpenPage();  // the button covers x 100 to 159 and y 100 to 119
  // The right and bottom edges do not belong to the button, so x 160 and y 120 miss, as do x 99
  // and y 99 on the other side.
  const struct {
    int x, y;
    bool hits;
  } cases[] = {{100, 100, true}, {159, 119, true}, {160, 110, false}, {130, 120, false},
               {99, 110, false}, {130, 99, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    display->QueueClickAt(c.x, c.y);
    const auto messages = Step();
    ASSERT_FALSE(messages.empty());
    // A miss gives two messages, one for the press and one for the release, and a hit gives
    // GADGETUP. Looking at the last message covers both.
    EXPECT_EQ(messages.back().Class, c.hits ? IDCMP_GADGETUP : IDCMP_MOUSEBUTTONS);
    EXPECT_EQ(messages.back().IAddress, c.hits ? button : nullptr);
  }
}

TEST_F(InputTest, ButtonReleasedElsewhereSendsNothing) {
  OpenPage();
  display->QueueMouseDown(110, 105);
  display->QueueMouseMove(400, 400);
  display->EndBatch();
  IDOS->Delay(2);
  EXPECT_EQ(display->Model().pressedGadgetId, 0);  // the pointer left it
  display->QueueMouseUp(400, 400);
  // Other classes, such as the move, may still arrive, so the loop rules out just two. The release
  // is not reported as MOUSEBUTTONS either, because the press belonged to the button.
  for (const IntuiMessage& m : Step()) {
    EXPECT_NE(m.Class, IDCMP_GADGETUP);
    EXPECT_NE(m.Class, IDCMP_MOUSEBUTTONS);
  }

  // Leaving and coming back before the release still counts.
  display->QueueMouseDown(110, 105);
  // Both moves are in one batch, so the model is seen only after the pointer is back at 120,110,
  // which is inside the button, and it shows as pressed again.
  display->QueueMouseMove(10, 10);
  display->QueueMouseMove(120, 110);
  display->EndBatch();
  IDOS->Delay(2);
  EXPECT_EQ(display->Model().pressedGadgetId, 1);
  display->QueueMouseUp(120, 110);
  int ups = 0;
  for (const IntuiMessage& m : Step()) ups += m.Class == IDCMP_GADGETUP;
  EXPECT_EQ(ups, 1);
}

TEST_F(InputTest, CheckBoxClickTogglesAndSendsGadgetUp) {
  OpenPage();
  // The box is created unchecked, so the first click gives 1 and the second 0. The message code,
  // the gadget's Checked field and the display's model must agree after each click.
  for (int state : {1, 0}) {
    display->QueueClickGadget(2);
    auto messages = Step();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Class, IDCMP_GADGETUP);
    EXPECT_EQ(messages[0].IAddress, checkBox);
    EXPECT_EQ(messages[0].Code, state);
    EXPECT_EQ(checkBox->Checked, state);
    EXPECT_EQ(display->Model().gadgets[1].checked, state == 1);
    EXPECT_EQ(display->Model().pressedGadgetId, 0);
  }
  // The label left of the box does not belong to it.
  display->QueueClickAt(290, 110);
  for (const IntuiMessage& m : Step()) EXPECT_EQ(m.Class, IDCMP_MOUSEBUTTONS);
}

TEST_F(InputTest, ClicksMovesKeysAndCloseGadget) {
  OpenPage();
  struct Case {
    const char* what;
    std::function<void(platform::HeadlessDisplay&)> queue;
    // An empty list means that the input makes no message, as for a gadget id that does not exist.
    // A key release carries the key's code plus 128, so 76 becomes 204.
    std::vector<std::pair<ULONG, UWORD>> expect;  // class and code of each message
  } cases[] = {
      {"click elsewhere", [](platform::HeadlessDisplay& d) { d.QueueClickAt(500, 300); },
       {{IDCMP_MOUSEBUTTONS, SELECTDOWN}, {IDCMP_MOUSEBUTTONS, SELECTUP}}},
      {"move", [](platform::HeadlessDisplay& d) { d.QueueMouseMove(5, 6); }, {{IDCMP_MOUSEMOVE, 0}}},
      {"q", [](platform::HeadlessDisplay& d) { d.QueueKeyChar('q'); }, {{IDCMP_VANILLAKEY, 113}}},
      {"Q", [](platform::HeadlessDisplay& d) { d.QueueKeyChar('Q'); }, {{IDCMP_VANILLAKEY, 81}}},
      {"escape", [](platform::HeadlessDisplay& d) { d.QueueKeyChar(27); }, {{IDCMP_VANILLAKEY, 27}}},
      {"cursor up", [](platform::HeadlessDisplay& d) { d.QueueRawKey(76); }, {{IDCMP_RAWKEY, 76}}},
      {"cursor down", [](platform::HeadlessDisplay& d) { d.QueueRawKey(77); }, {{IDCMP_RAWKEY, 77}}},
      {"F1", [](platform::HeadlessDisplay& d) { d.QueueRawKey(80); }, {{IDCMP_RAWKEY, 80}}},
      {"F10", [](platform::HeadlessDisplay& d) { d.QueueRawKey(89); }, {{IDCMP_RAWKEY, 89}}},
      {"release", [](platform::HeadlessDisplay& d) { d.QueueKeyRelease(76); }, {{IDCMP_RAWKEY, 76 + 128}}},
      {"close", [](platform::HeadlessDisplay& d) { d.QueueCloseWindow(); }, {{IDCMP_CLOSEWINDOW, 0}}},
      {"missing gadget", [](platform::HeadlessDisplay& d) { d.QueueClickGadget(99); }, {}},
      {"batch in order",
       [](platform::HeadlessDisplay& d) {
         // Three kinds of input in one batch must keep their order. The click adds one message and
         // not two, since the press on a button is silent.
         d.QueueRawKey(76);
         d.QueueClickGadget(1);
         d.QueueCloseWindow();
       },
       {{IDCMP_RAWKEY, 76}, {IDCMP_GADGETUP, 0}, {IDCMP_CLOSEWINDOW, 0}}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.queue(*display);
    std::vector<std::pair<ULONG, UWORD>> got;
    for (const IntuiMessage& m : Step()) got.emplace_back(m.Class, m.Code);
    EXPECT_EQ(got, c.expect);
  }
}

TEST_F(InputTest, OnlyTheAskedForClassesArrive) {
  // Five inputs are queued and two messages come out. The key has the character q and the raw code
  // 16; without VANILLAKEY in the mask it arrives as RAWKEY with code 16.
  OpenPage(IDCMP_GADGETUP | IDCMP_RAWKEY);
  display->QueueClickAt(500, 300);  // MOUSEBUTTONS: not asked for
  display->QueueMouseMove(1, 1);    // MOUSEMOVE: not asked for
  display->QueueCloseWindow();      // CLOSEWINDOW: not asked for
  display->QueueKeyChar('q', 16);   // no VANILLAKEY: the raw code comes instead
  display->QueueClickGadget(1);
  std::vector<std::pair<ULONG, UWORD>> got;
  for (const IntuiMessage& m : Step()) got.emplace_back(m.Class, m.Code);
  EXPECT_EQ(got, (std::vector<std::pair<ULONG, UWORD>>{{IDCMP_RAWKEY, 16}, {IDCMP_GADGETUP, 0}}));
}

TEST_F(InputTest, MovesNeedReportMouseAndClosingNeedsTheCloseGadget) {
  // The mask is the same as for the program's window, so the missing messages are due to the flags
  // and the absent close gadget. The key shows that the window does receive input.
  window = intuition->OpenWindowTags(nullptr, WA_InnerWidth, 800, WA_InnerHeight, 600, WA_IDCMP, 0x200678,
                                     WA_Flags, 0, TAG_DONE);
  ASSERT_NE(window, nullptr);
  display->QueueMouseMove(5, 5);
  display->QueueCloseWindow();
  display->QueueKeyChar('z');
  std::vector<std::pair<ULONG, UWORD>> got;
  for (const IntuiMessage& m : Step()) got.emplace_back(m.Class, m.Code);
  EXPECT_EQ(got, (std::vector<std::pair<ULONG, UWORD>>{{IDCMP_VANILLAKEY, 'z'}}));
}

TEST_F(InputTest, VanillaKeyAloneDropsKeysWithoutCharacter) {
  OpenPage(IDCMP_VANILLAKEY);
  // A cursor key has no character, and this window did not ask for RAWKEY, so neither the press
  // nor the release has a class to arrive in.
  display->QueueRawKey(76);
  display->QueueKeyRelease(76);
  display->QueueKeyChar('x');
  std::vector<std::pair<ULONG, UWORD>> got;
  for (const IntuiMessage& m : Step()) got.emplace_back(m.Class, m.Code);
  EXPECT_EQ(got, (std::vector<std::pair<ULONG, UWORD>>{{IDCMP_VANILLAKEY, 'x'}}));
}

TEST_F(InputTest, MessagesStayHeldUntilRepliedAndGetNeverBlocks) {
  OpenPage();
  EXPECT_EQ(gadTools->GT_GetIMsg(window->UserPort), nullptr);
  display->QueueKeyChar('a');
  display->QueueKeyChar('b');
  display->EndBatch();
  IDOS->Delay(2);
  // Two messages are taken before either is replied, and the later one is replied first: replies
  // need not follow the order of arrival.
  IntuiMessage* first = gadTools->GT_GetIMsg(window->UserPort);
  IntuiMessage* second = gadTools->GT_GetIMsg(window->UserPort);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->Code, 'a');
  EXPECT_EQ(second->Code, 'b');
  EXPECT_EQ(gadTools->GT_GetIMsg(window->UserPort), nullptr);
  EXPECT_EQ(gadTools->GT_GetIMsg(nullptr), nullptr);
  EXPECT_EQ(platform::HeldResources().messagesOut, 2);
  gadTools->GT_ReplyIMsg(second);
  // The count must stay at 1 after this. If the second reply counted, the message still held in
  // first would be lost from the report.
  gadTools->GT_ReplyIMsg(second);  // twice: ignored
  gadTools->GT_ReplyIMsg(nullptr);
  EXPECT_EQ(platform::HeldResources().messagesOut, 1);
  // A message taken before the window closed can be replied after it.
  intuition->RemoveGList(window, glist, -1);
  intuition->CloseWindow(window);
  // The closed window must not be used again, and the rest of the test needs only the message.
  window = nullptr;
  // The message stays readable after its window has closed, until it is replied.
  EXPECT_EQ(first->Code, 'a');
  gadTools->GT_ReplyIMsg(first);
  EXPECT_EQ(platform::HeldResources().messagesOut, 0);
}

TEST_F(InputTest, RemovedGadgetNoLongerAnswers) {
  OpenPage();
  display->QueueMouseDown(110, 105);
  display->EndBatch();
  IDOS->Delay(2);
  // Removing the list also ends the press, so the release below does not send GADGETUP for a
  // gadget that has left the window.
  intuition->RemoveGList(window, glist, -1);  // the page goes while the button is held
  EXPECT_EQ(display->Model().pressedGadgetId, 0);
  display->QueueMouseUp(110, 105);
  for (const IntuiMessage& m : Step()) EXPECT_EQ(m.Class, IDCMP_MOUSEBUTTONS);
}

// A display that reports the same key press at every pause, window or not.
class KeyEveryPause : public platform::HeadlessDisplay {
 public:
  // The override takes nothing from the queue and ignores the length of the pause, so each pause
  // adds exactly one key event.
  void Pause(int, std::vector<platform::DisplayEvent>& events) override {
    events.push_back(platform::KeyEvent(platform::DisplayEvent::Type::KeyDown, 0, 'k'));
  }
};

TEST_F(InputTest, InputWithoutAWindowIsDropped) {
  // The fixture's display is replaced here, so this test does not touch its pointer again.
  platform::InstallDisplay(std::make_unique<KeyEveryPause>());
  // An event that the display reports during a pause is lost when no window is open. Input queued
  // on the plain headless display is different: it waits for the window.
  IDOS->Delay(2);  // no window: the key goes nowhere
  window = OpenProgramWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(gadTools->GT_GetIMsg(window->UserPort), nullptr);
  IDOS->Delay(2);
  EXPECT_EQ(Drain(window).size(), 1u);
  // A pause of zero or negative length still asks the display for events once, so these two calls
  // give two messages.
  IDOS->Delay(0);
  IDOS->Delay(-5);
  EXPECT_EQ(Drain(window).size(), 2u);
}

}  // namespace
