// The headless display: batches of input, input that waits for the window,
// closing when idle, the page observer, and requester answers.
#include <gtest/gtest.h>

#include "platform_fixture.h"

namespace {

// Drives the headless display through the same calls a program makes. A test queues input on the
// display, IDOS->Delay hands one batch to the open window, and Drain collects and replies the
// messages. Queuing alone delivers nothing, so the order is queue, Delay, Drain. The display also
// keeps a model of the window, which is checked after the window has closed.
class HeadlessTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    OpenInterfaces();
  }
};

TEST_F(HeadlessTest, EachPauseDeliversOneBatch) {
  Window* w = OpenProgramWindow();
  ASSERT_NE(w, nullptr);
  display->QueueKeyChar('a');
  display->QueueKeyChar('b');
  display->EndBatch();
  display->QueueKeyChar('c');
  display->EndBatch();
  // This call must not use up a pause. If it did, the third drain would be empty and "d" would
  // arrive in the fourth.
  display->EndBatch();  // an empty batch is no batch
  display->QueueKeyChar('d');  // no EndBatch: a batch of its own
  std::vector<std::string> drains;
  for (int i = 0; i < 4; ++i) {
    IDOS->Delay(2);
    std::string codes;
    for (const IntuiMessage& m : Drain(w)) codes += static_cast<char>(m.Code);
    drains.push_back(codes);
  }
  EXPECT_EQ(drains, (std::vector<std::string>{"ab", "c", "d", ""}));
  EXPECT_FALSE(display->HasQueuedInput());
  intuition->CloseWindow(w);
}

TEST_F(HeadlessTest, InputQueuedBeforeTheWindowWaitsForIt) {
  display->QueueCloseWindow();
  display->EndBatch();
  IDOS->Delay(2);  // no window yet: the batch stays queued
  EXPECT_TRUE(display->HasQueuedInput());
  Window* w = OpenProgramWindow();
  ASSERT_NE(w, nullptr);
  // Opening the window does not deliver the waiting batch; that takes the next Delay.
  EXPECT_EQ(gadTools->GT_GetIMsg(w->UserPort), nullptr);
  IDOS->Delay(2);
  auto messages = Drain(w);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].Class, IDCMP_CLOSEWINDOW);
  intuition->CloseWindow(w);
}

TEST_F(HeadlessTest, CloseWhenIdleEndsEveryRun) {
  Window* w = OpenProgramWindow();
  display->SetCloseWhenIdle(true);
  display->QueueKeyChar('x');
  // Queued input goes first: this pause delivers the key, and the next one finds the queue empty
  // and sends the close message.
  IDOS->Delay(2);
  EXPECT_EQ(Drain(w).at(0).Class, IDCMP_VANILLAKEY);
  IDOS->Delay(2);
  auto messages = Drain(w);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].Class, IDCMP_CLOSEWINDOW);
  EXPECT_EQ(display->Pauses(), 2);
  intuition->CloseWindow(w);
}

TEST_F(HeadlessTest, GadgetClickIsResolvedWhenDelivered) {
  Window* w = OpenProgramWindow();
  // The click is stored by gadget id and looked up during Delay, so a gadget added after this line
  // is still found. It lands in the middle of the gadget: 200 + 40/2 = 220 and 300 + 20/2 = 310.
  display->QueueClickGadget(7);  // no such gadget yet
  display->EndBatch();
  Gadget* glist = nullptr;
  NewGadget ng{200, 300, 40, 20, "Late", nullptr, 7, 0, nullptr, nullptr};
  Gadget* g = gadTools->CreateGadget(BUTTON_KIND, gadTools->CreateContext(&glist), &ng, TAG_DONE);
  intuition->AddGList(w, glist, 0, -1, nullptr);
  intuition->RefreshGList(glist, w, nullptr, -1);
  IDOS->Delay(2);
  auto messages = Drain(w);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].IAddress, g);
  EXPECT_EQ(messages[0].MouseX, 220);
  EXPECT_EQ(messages[0].MouseY, 310);
  // The list is taken out of the window before its gadgets are freed, so the window does not keep
  // pointers to freed gadgets.
  intuition->RemoveGList(w, glist, -1);
  gadTools->FreeGadgets(glist);
  intuition->CloseWindow(w);
}

TEST_F(HeadlessTest, ModelOutlivesTheWindow) {
  Window* w = OpenProgramWindow();
  graphics->Move(w->RPort, 1, 2);
  graphics->Text(w->RPort, "kept", 4);
  intuition->CloseWindow(w);
  // Closing clears the open flag but keeps the title and the drawn texts, so a test can look at
  // the last page afterwards.
  EXPECT_FALSE(display->Model().open);
  EXPECT_EQ(display->Model().title, "Tamberlisk");
  ASSERT_EQ(display->Model().texts.size(), 1u);
  EXPECT_EQ(display->WindowsOpened(), 1);
}

TEST_F(HeadlessTest, HeadlessIsTheDefaultDisplay) {
  // This replaces the display the fixture installed, so the rest of the test asks ActiveDisplay
  // and leaves the fixture's pointer alone.
  platform::InstallDisplay(nullptr);
  int width = 0, height = 0;
  EXPECT_TRUE(platform::ActiveDisplay().ScreenSize(width, height));
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, 768);
  EXPECT_NE(dynamic_cast<platform::HeadlessDisplay*>(&platform::ActiveDisplay()), nullptr);
}

}  // namespace
