// Input that reaches the window while the program is blocked in the file
// requester or in a command becomes messages at once, against the window as it
// is then, and waits in the port; the headless display's scripted batches still
// come one per pause.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform_fixture.h"

namespace {

// A command that runs and ends at once, its output thrown away.
const char* const kCommand = "\"" RECORD_ARGS_PATH "\" x >/dev/null";

// A display whose user acts while the program is blocked: the events given to
// Arrive reach it then, and only TakeArrivedInput hands them over (a pause
// brings nothing of them).
class BusyUserDisplay : public platform::HeadlessDisplay {
 public:
  void Arrive(const platform::DisplayEvent& event) { arrived_.push_back(event); }
  // A click on the window and then its close gadget, while the requester is up.
  void ArriveDuringRequester(bool on) { duringRequester_ = on; }
  int Takes() const { return takes_; }

  void TakeArrivedInput(std::vector<platform::DisplayEvent>& events) override {
    ++takes_;
    events.insert(events.end(), arrived_.begin(), arrived_.end());
    arrived_.clear();
  }
  bool RequestFile(const std::string& title, bool patterns, std::string& path) override {
    if (duringRequester_) ClickThenClose();
    return platform::HeadlessDisplay::RequestFile(title, patterns, path);
  }

  void ClickThenClose() {
    Arrive(platform::MouseEvent(platform::DisplayEvent::Type::MouseDown, kRowX, kRowY));
    Arrive(platform::MouseEvent(platform::DisplayEvent::Type::MouseUp, kRowX, kRowY));
    Arrive(platform::CloseWindowEvent());
  }

  static constexpr int kRowX = 200, kRowY = 62;

 private:
  std::vector<platform::DisplayEvent> arrived_;
  bool duringRequester_ = false;
  int takes_ = 0;
};

class ArrivedInputTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    auto busy = std::make_unique<BusyUserDisplay>();
    user = busy.get();
    display = busy.get();
    platform::InstallDisplay(std::move(busy));
    OpenInterfaces();
  }

  // The first page: a button over the spot the user clicked.
  void AttachFirstPage() {
    Gadget* gad = gadTools->CreateContext(&glist);
    Button(gad, 15, 150, 52, 300, 20, "row");
    intuition->AddGList(window, glist, 0, -1, nullptr);
    intuition->RefreshGList(glist, window, nullptr, -1);
  }

  BOOL RunRequester() {
    auto* fr = static_cast<FileRequester*>(asl->AllocAslRequest(ASL_FileRequest, nullptr));
    BOOL chosen = asl->AslRequestTags(fr, ASLFR_TitleText, "File to dissasemble", TAG_DONE);
    asl->FreeAslRequest(fr);
    return chosen;
  }

  BusyUserDisplay* user = nullptr;
  Window* window = nullptr;
  Gadget* glist = nullptr;
};

TEST_F(ArrivedInputTest, InputDuringABlockingCallMeetsTheEmptyWindowAndWaits) {
  struct Case {
    const char* name;
    std::function<void()> block;
  } cases[] = {
      {"file requester chosen",
       [this] {
         user->ArriveDuringRequester(true);
         display->AnswerFileRequest("/tmp/prog");
         EXPECT_NE(RunRequester(), 0);
       }},
      {"file requester cancelled",
       [this] {
         user->ArriveDuringRequester(true);
         EXPECT_EQ(RunRequester(), 0);
       }},
      {"command",
       [this] {
         user->ClickThenClose();  // given while the command runs
         EXPECT_EQ(IDOS->SystemTags(kCommand, TAG_DONE), 0);
       }},
      {"command that cannot start",
       [this] {
         user->ClickThenClose();
         EXPECT_NE(IDOS->SystemTags("no-such-command-anywhere", TAG_DONE), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window = OpenProgramWindow();
    ASSERT_NE(window, nullptr);
    int takesBefore = user->Takes();
    c.block();
    EXPECT_EQ(user->Takes(), takesBefore + 1);

    // The page comes after the input: the click was on the empty window.
    AttachFirstPage();
    IDOS->Delay(2);
    auto messages = Drain(window);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].Class, IDCMP_MOUSEBUTTONS);
    EXPECT_EQ(messages[0].Code, SELECTDOWN);
    EXPECT_EQ(messages[0].MouseX, BusyUserDisplay::kRowX);
    EXPECT_EQ(messages[1].Class, IDCMP_MOUSEBUTTONS);
    EXPECT_EQ(messages[1].Code, SELECTUP);
    EXPECT_EQ(messages[2].Class, IDCMP_CLOSEWINDOW);

    intuition->RemoveGList(window, glist, -1);
    gadTools->FreeGadgets(glist);
    glist = nullptr;
    intuition->CloseWindow(window);
    window = nullptr;
    user->ArriveDuringRequester(false);
  }
}

TEST_F(ArrivedInputTest, InputWhileBusyBeforeAPageMeetsTheWindowWithoutIt) {
  window = OpenProgramWindow();
  ASSERT_NE(window, nullptr);
  user->ClickThenClose();  // while the program works, with no blocking call
  AttachFirstPage();
  IDOS->Delay(2);
  auto messages = Drain(window);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].Class, IDCMP_MOUSEBUTTONS);
  EXPECT_EQ(messages[1].Class, IDCMP_MOUSEBUTTONS);
  EXPECT_EQ(messages[2].Class, IDCMP_CLOSEWINDOW);
}

TEST_F(ArrivedInputTest, WithoutAWindowNothingIsTaken) {
  user->ArriveDuringRequester(true);
  RunRequester();
  EXPECT_EQ(IDOS->SystemTags(kCommand, TAG_DONE), 0);
  EXPECT_EQ(user->Takes(), 0);
}

TEST_F(ArrivedInputTest, InputAfterTheCallMeetsThePageShownThen) {
  window = OpenProgramWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_NE(IDOS->SystemTags(kCommand, TAG_DONE), -1);
  AttachFirstPage();
  user->ClickThenClose();  // on the page, after the command
  IDOS->Delay(2);
  EXPECT_TRUE(Drain(window).empty());  // a pause does not take it
  EXPECT_EQ(IDOS->SystemTags(kCommand, TAG_DONE), 0);
  auto messages = Drain(window);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].Class, IDCMP_GADGETUP);
  EXPECT_EQ(static_cast<Gadget*>(messages[0].IAddress)->GadgetID, 15);
  EXPECT_EQ(messages[1].Class, IDCMP_CLOSEWINDOW);
}

// The headless display's scripted input is not taken early: a batch queued
// before the requester and the command still meets the first page, at the
// first pause.
TEST_F(PlatformTest, HeadlessBatchesWaitForThePauseAcrossBlockingCalls) {
  OpenInterfaces();
  display->QueueClickGadget(15);
  display->QueueCloseWindow();
  display->EndBatch();
  display->QueueKeyChar('q');
  display->EndBatch();
  Window* window = OpenProgramWindow();
  ASSERT_NE(window, nullptr);

  display->AnswerFileRequest("/tmp/prog");
  auto* fr = static_cast<FileRequester*>(asl->AllocAslRequest(ASL_FileRequest, nullptr));
  EXPECT_NE(asl->AslRequestTags(fr, ASLFR_TitleText, "File to dissasemble", TAG_DONE), 0);
  asl->FreeAslRequest(fr);
  EXPECT_EQ(IDOS->SystemTags(kCommand, TAG_DONE), 0);
  EXPECT_EQ(gadTools->GT_GetIMsg(window->UserPort), nullptr);
  EXPECT_EQ(display->Pauses(), 0);

  Gadget* glist = nullptr;
  Button(gadTools->CreateContext(&glist), 15, 150, 52, 300, 20, "row");
  intuition->AddGList(window, glist, 0, -1, nullptr);
  intuition->RefreshGList(glist, window, nullptr, -1);
  IDOS->Delay(2);
  auto first = Drain(window);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].Class, IDCMP_GADGETUP);
  EXPECT_EQ(first[1].Class, IDCMP_CLOSEWINDOW);
  IDOS->Delay(2);
  auto second = Drain(window);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].Class, IDCMP_VANILLAKEY);
  EXPECT_EQ(second[0].Code, 'q');

  intuition->RemoveGList(window, glist, -1);
  gadTools->FreeGadgets(glist);
  intuition->CloseWindow(window);
}

}  // namespace
