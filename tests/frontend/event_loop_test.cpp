// The event loop and the drain: paging and clamping in both views, sort keys,
// opening functions, key codes, and several events in one drain.
#include <memory>

#include "platform/keyboard.h"
#include "platform/os_state.h"
#include "platform/testing.h"
#include "tests/frontend/frontend_fixture.h"

namespace {

class EventLoopTest : public FrontendTest {
 protected:
  void StartList(const std::vector<FuncSpec>& funcs) {
    LoadTables(funcs);
    OpenWindowWithView();
    DoFuncsList();
  }
  // One loop pass over the events queued since the last one.
  void Pass() {
    display->EndBatch();
    EventLoopPass();
  }
  void Click(int gadgetId) {
    display->QueueClickGadget(gadgetId);
    Pass();
  }
  // The texts drawn on the current page.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const platform::ModelText& t : Model().texts) texts.push_back(t.text);
    return texts;
  }
};

// Functions named f0, f1, ...; f0 calls every other function once.
std::vector<FuncSpec> Star(int n) {
  std::vector<FuncSpec> funcs(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) funcs[i] = {"f" + std::to_string(i), 4, {}, 0};
  for (int i = 1; i < n; ++i) funcs[0].calls.push_back("f" + std::to_string(i));
  return funcs;
}

TEST_F(EventLoopTest, ListPagingClampsTheScrollIndex) {
  StartList(FuncsOfSizes(std::vector<int32_t>(120, 4)));
  EXPECT_TRUE(Texts().empty());  // no position text before the first event
  struct Step {
    int32_t before;  // -1: as the last step left it
    int click;
    int32_t after;
  };
  const Step steps[] = {
      {-1, 1, 93}, {-1, 3, 93}, {80, 2, 93}, {-1, 6, 0}, {-1, 4, 0}, {-1, 2, 27},
      {-1, 3, 28}, {-1, 5, 1}, {-1, 5, 0}, {50, 4, 49}, {50, 12, 50},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "click " << s.click << " from " << (s.before < 0 ? P.firstFunc : s.before));
    if (s.before >= 0) P.firstFunc = s.before;
    Click(s.click);
    EXPECT_EQ(P.firstFunc, s.after);
    EXPECT_EQ(P.mode, 'L');
    EXPECT_EQ(Texts(), std::vector<std::string>{"Function " + std::to_string(s.after) + "/120"});
    ASSERT_FALSE(Model().texts.empty());
    EXPECT_EQ(std::vector<int>({Model().texts[0].x, Model().texts[0].y}), std::vector<int>({2, 580}));
    EXPECT_EQ(button2funcnum[14], P.funcs[s.after].sortLink->num);
  }
}

// Page Down, Page Up, Home and End act as ">>", "<<", "|<" and ">|"; a wheel
// notch moves three entries, the notches of one drain add up, and a gadget of the
// same drain decides instead. Their codes typed as characters are plain letters.
TEST_F(EventLoopTest, DesktopKeysAndTheMouseWheelPageTheList) {
  StartList(FuncsOfSizes(std::vector<int32_t>(120, 4)));
  using platform::HeadlessDisplay;
  struct Step {
    const char* what;
    int32_t before;
    void (*queue)(HeadlessDisplay&);
    int32_t after;
  };
  const Step steps[] = {
      {"Page Down", 10, [](HeadlessDisplay& d) { d.QueueRawKey(platform::kRawCodePageDown); }, 37},
      {"Page Up", 10, [](HeadlessDisplay& d) { d.QueueRawKey(platform::kRawCodePageUp); }, 0},
      {"End", 10, [](HeadlessDisplay& d) { d.QueueRawKey(platform::kRawCodeEnd); }, 93},
      {"Home", 50, [](HeadlessDisplay& d) { d.QueueRawKey(platform::kRawCodeHome); }, 0},
      {"a notch down", 10, [](HeadlessDisplay& d) { d.QueueWheel(1); }, 13},
      {"two notches up", 10, [](HeadlessDisplay& d) { d.QueueWheel(-2); }, 4},
      {"notches of one drain add up",
       10, [](HeadlessDisplay& d) { d.QueueWheel(1), d.QueueWheel(1), d.QueueWheel(-3), d.QueueWheel(2); }, 13},
      {"clamped at the end", 92, [](HeadlessDisplay& d) { d.QueueWheel(5); }, 93},
      {"clamped at the start", 2, [](HeadlessDisplay& d) { d.QueueWheel(-1); }, 0},
      {"a gadget in the drain decides", 10, [](HeadlessDisplay& d) { d.QueueWheel(4), d.QueueClickGadget(3); }, 11},
      {"Page Down then a gadget", 10,
       [](HeadlessDisplay& d) { d.QueueRawKey(platform::kRawCodePageDown), d.QueueClickGadget(4); }, 9},
      {"K typed is no Page Down", 10, [](HeadlessDisplay& d) { d.QueueKeyChar('K', 39); }, 10},
      {"Z typed is no wheel", 10, [](HeadlessDisplay& d) { d.QueueKeyChar('Z', 49); }, 10},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    P.firstFunc = s.before;
    s.queue(*display);
    Pass();
    EXPECT_EQ(P.firstFunc, s.after);
    EXPECT_EQ(P.mode, 'L');
  }
  // After the pass that moved, the page shows the new position.
  P.firstFunc = 10;
  display->QueueWheel(1);
  Pass();
  EXPECT_EQ(Texts(), std::vector<std::string>{"Function 13/120"});
  EXPECT_EQ(button2funcnum[14], P.funcs[13].sortLink->num);
}

TEST_F(EventLoopTest, TheWheelMovesBothCallsColumns) {
  StartList(Star(40));  // 39 call entries
  Click(15);
  ASSERT_EQ(P.mode, 'C');
  display->QueueWheel(2);
  Pass();
  EXPECT_EQ(P.firstCall, 6);
  EXPECT_EQ(P.mode, 'C');
  display->QueueRawKey(platform::kRawCodeEnd);
  Pass();
  EXPECT_EQ(P.firstCall, 29);
}

TEST_F(EventLoopTest, AListShorterThanAPageAlwaysShowsFromItsStart) {
  StartList(FuncsOfSizes({4, 8, 12, 16, 20}));
  for (int click = 1; click <= 14; ++click) {
    SCOPED_TRACE(click);
    Click(click);
    EXPECT_EQ(P.firstFunc, 0);
    EXPECT_EQ(Texts(), std::vector<std::string>{"Function 0/5"});
  }
}

TEST_F(EventLoopTest, HeaderBoxesChooseTheSortKey) {
  StartList(FuncsOfSizes({8, 4, 8, 2}));
  const char keys[] = {'P', 'p', 'B', 'C', 'c', 'S', 'N', 'O'};
  for (int box = 7; box <= 14; ++box) {
    Click(box);
    EXPECT_EQ(P.sortKey, keys[box - 7]);
    EXPECT_EQ(GadgetWithId(box).checked, true);
  }
  Click(12);
  EXPECT_EQ(button2funcnum[14], 3);  // the smallest first
  EXPECT_EQ(P.sorted, 1);
}

TEST_F(EventLoopTest, ARowCellOpensItsFunctionAndCallsViewPagingUsesTheWholeCallTable) {
  StartList(Star(40));  // 39 call entries, all made by f0
  Click(15 + 8 * 3 + 5);  // a cell of the fourth row: f3
  EXPECT_EQ(P.mode, 'C');
  EXPECT_EQ(P.curFunc, 3);
  EXPECT_EQ(GadgetWithId(15).label, "f3 (4 bytes)Stack:0");
  EXPECT_EQ(Texts(), std::vector<std::string>{"Call 0/39"});

  Click(15);  // the title: the same function again
  EXPECT_EQ(P.curFunc, 3);
  Click(16);  // its only caller, f0
  EXPECT_EQ(P.curFunc, 0);
  EXPECT_EQ(ViewGadgets().size(), 1u + 26);

  Click(1);  // to the last page of the whole call table
  EXPECT_EQ(P.firstCall, 29);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Call 29/39"});
  EXPECT_EQ(ViewGadgets().size(), 1u + 10);
  Click(2);
  EXPECT_EQ(P.firstCall, 29);
  Click(5);
  EXPECT_EQ(P.firstCall, 19);
  Click(4);
  EXPECT_EQ(P.firstCall, 18);

  // Opening another function keeps the skip count; its single caller is skipped.
  Click(16);  // f19... the first callee shown
  EXPECT_EQ(P.firstCall, 18);
  EXPECT_EQ(P.mode, 'C');
  EXPECT_EQ(ViewGadgets().size(), 1u);
  Click(6);
  EXPECT_EQ(P.firstCall, 0);
  EXPECT_EQ(ViewGadgets().size(), 2u);
}

TEST_F(EventLoopTest, FewCallEntriesKeepTheCallsViewAtItsStart) {
  StartList(Star(4));  // 3 call entries
  Click(15);
  for (int click : {1, 2, 3}) {
    Click(click);
    EXPECT_EQ(P.firstCall, 0);
  }
}

TEST_F(EventLoopTest, ASortKeyFromTheCallsViewReturnsToTheListWhereItWas) {
  StartList(Star(60));
  Click(2);
  ASSERT_EQ(P.firstFunc, 27);
  Click(15);
  ASSERT_EQ(P.mode, 'C');
  Click(12);
  EXPECT_EQ(P.mode, 'L');
  EXPECT_EQ(P.sortKey, 'S');
  EXPECT_EQ(P.firstFunc, 27);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Function 27/60"});
}

TEST_F(EventLoopTest, KeyCodes) {
  struct Case {
    const char* what;
    void (*queue)(platform::HeadlessDisplay&);
    int quit;
    int16_t sortKey;  // 0: the list stays as it was
  };
  const Case cases[] = {
      {"Escape", [](platform::HeadlessDisplay& d) { d.QueueKeyChar(27); }, 1, 0},
      {"Q", [](platform::HeadlessDisplay& d) { d.QueueKeyChar('Q'); }, 1, 0},
      {"q", [](platform::HeadlessDisplay& d) { d.QueueKeyChar('q'); }, 1, 0},
      {"F2", [](platform::HeadlessDisplay& d) { d.QueueRawKey(81); }, 1, 0},
      {"cursor up", [](platform::HeadlessDisplay& d) { d.QueueRawKey(76); }, 0, 'B'},
      {"cursor down", [](platform::HeadlessDisplay& d) { d.QueueRawKey(77); }, 0, 'p'},
      {"L", [](platform::HeadlessDisplay& d) { d.QueueKeyChar('L'); }, 0, 'B'},
      {"M", [](platform::HeadlessDisplay& d) { d.QueueKeyChar('M'); }, 0, 'p'},
      {"x", [](platform::HeadlessDisplay& d) { d.QueueKeyChar('x'); }, 0, 0},
      {"close gadget", [](platform::HeadlessDisplay& d) { d.QueueCloseWindow(); }, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    StartList(Star(5));
    Click(15);  // from the calls view
    c.queue(*display);
    Pass();
    EXPECT_EQ(P.quit, c.quit);
    if (c.sortKey != 0) {
      EXPECT_EQ(P.mode, 'L');
      EXPECT_EQ(P.sortKey, c.sortKey);
    } else {
      EXPECT_EQ(P.mode, 'C');
    }
  }
}

TEST_F(EventLoopTest, SeveralEventsInOneDrain) {
  StartList(Star(100));
  // Only the last gadget of a drain counts.
  display->QueueClickGadget(2);
  display->QueueClickGadget(3);
  Pass();
  EXPECT_EQ(P.firstFunc, 1);

  // A key code of 76 decides the drain, before or after a row click.
  for (bool keyFirst : {true, false}) {
    SCOPED_TRACE(keyFirst ? "key first" : "click first");
    if (keyFirst) display->QueueRawKey(76);
    display->QueueClickGadget(15);
    if (!keyFirst) display->QueueRawKey(76);
    Pass();
    EXPECT_EQ(P.gadgetId, 9);
    EXPECT_EQ(P.mode, 'L');
    EXPECT_EQ(P.sortKey, 'B');
  }

  // Mouse moves and clicks beside every gadget change nothing.
  display->QueueMouseMove(300, 590);
  display->QueueClickAt(300, 590);
  const uint64_t refreshes = Model().refreshCount;
  Pass();
  EXPECT_EQ(P.gadgetId, 0);
  EXPECT_EQ(Model().refreshCount, refreshes);
}

// One drain over messages put straight into the window's port, so that classes
// no input of the display makes (a gadget going down) are covered too.
TEST_F(EventLoopTest, TheDrainReducesItsMessagesToAGadgetAndAQuitRequest) {
  StartList(Star(5));
  Gadget* row = nullptr;
  for (Gadget* g = window->FirstGadget; g != nullptr; g = g->NextGadget) {
    if (g->GadgetID == 20) row = g;
  }
  ASSERT_NE(row, nullptr);
  struct Message {
    ULONG messageClass;
    UWORD code;
  };
  constexpr ULONG kUp = IDCMP_GADGETUP, kDown = IDCMP_GADGETDOWN, kRaw = IDCMP_RAWKEY, kChar = IDCMP_VANILLAKEY;
  struct Case {
    const char* what;
    std::vector<Message> messages;
    int32_t gadgetId;
    int quit;
  };
  const Case cases[] = {
      {"none", {}, 0, 0},
      {"a gadget", {{kUp, 0}}, 20, 0},
      {"a gadget, then one going down", {{kUp, 0}, {kDown, 0}}, 0, 0},
      {"a gadget going down, then up", {{kDown, 0}, {kUp, 0}}, 20, 0},
      {"76 acts again after a gadget going down", {{kRaw, 76}, {kDown, 0}}, 9, 0},
      {"77 acts again after a gadget and a move", {{kChar, 77}, {kUp, 0}, {IDCMP_MOUSEMOVE, 0}}, 8, 0},
      {"the last of 76 and 77 decides", {{kRaw, 76}, {kChar, 77}}, 8, 0},
      {"a quit key keeps the gadget", {{kChar, 'q'}, {kUp, 0}}, 20, 1},
      {"Escape", {{kChar, 27}}, 0, 1},
      {"F2", {{kRaw, 81}}, 0, 1},
      {"the close gadget", {{IDCMP_CLOSEWINDOW, 0}, {kUp, 0}}, 20, 1},
      {"the code of a mouse message is no key", {{IDCMP_MOUSEBUTTONS, 27}, {IDCMP_MOUSEBUTTONS, 76}}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    P.quit = 0;
    P.gadgetId = 99;
    for (const Message& m : c.messages) {
      auto message = std::make_unique<IntuiMessage>();
      message->Class = m.messageClass;
      message->Code = m.code;
      message->IAddress = m.messageClass == kUp || m.messageClass == kDown ? row : nullptr;
      message->IDCMPWindow = window;
      window->UserPort->queue.push_back(std::move(message));
    }
    MyWindowManager();
    EXPECT_EQ(P.gadgetId, c.gadgetId);
    EXPECT_EQ(P.quit, c.quit);
    EXPECT_TRUE(window->UserPort->queue.empty());
    EXPECT_EQ(platform::HeldResources().messagesOut, 0);  // every message replied
  }
}

TEST_F(EventLoopTest, CloseWithARowClickInOneDrainRebuildsTheListOnceAndEnds) {
  StartList(Star(5));
  display->QueueClickGadget(15);
  display->QueueCloseWindow();
  const uint64_t refreshes = Model().refreshCount;
  Pass();
  EXPECT_EQ(P.quit, 1);
  EXPECT_EQ(P.mode, 'L');
  EXPECT_EQ(Model().refreshCount, refreshes + 1);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Function 0/5"});
}

}  // namespace
