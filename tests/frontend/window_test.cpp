// The window and gadget helpers: where the window opens and with what, what
// each failure leaves and what MyCloseWin then releases, and the gadget makers.
#include <algorithm>

#include "platform/testing.h"
#include "tests/frontend/frontend_fixture.h"
#include "tests/support/capture_stdout.h"

namespace {

using Names = std::vector<std::string>;

// Works on its own copy, so held names compare equal whatever order they were acquired in. The
// expected lists must therefore be written alphabetically.
Names Sorted(Names names) {
  std::sort(names.begin(), names.end());
  return names;
}

class WindowTest : public FrontendTest {};

// Each offset is half of the screen size minus the window size, with the fraction dropped. A 719
// pixel wide screen gives (719 - 800) / 2 = -81 / 2 = -40, where rounding down would give -41. A
// screen smaller than the window gives negative offsets, which are kept rather than clamped to 0.
TEST_F(WindowTest, CentresOnTheScreenRoundingTowardZero) {
  struct Case {
    int screenWidth, screenHeight, left, top;
  };
  const Case cases[] = {
      {1024, 768, 112, 84}, {1280, 1024, 240, 212}, {640, 480, -80, -60},
      {1025, 768, 112, 84},  // 225 / 2
      {719, 600, -40, 0},    // -81 / 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screenWidth << "x" << c.screenHeight);
    display->SetScreenSize(c.screenWidth, c.screenHeight);
    ASSERT_EQ(MyOpenWin("Tamberlisk", 800, 600), 1);
    EXPECT_EQ(Model().left, c.left);
    EXPECT_EQ(Model().top, c.top);
    // Closing here makes the next case open a new window, placed by that case's screen size.
    MyCloseWin();
  }
}

TEST_F(WindowTest, OpensTheWindowAsAsked) {
  ASSERT_EQ(MyOpenWin("Tamberlisk", 800, 600), 1);
  EXPECT_TRUE(Model().open);
  EXPECT_EQ(Model().title, "Tamberlisk");
  EXPECT_EQ(Model().innerWidth, 800);
  EXPECT_EQ(Model().innerHeight, 600);
  EXPECT_EQ(window->IDCMPFlags, 0x200678u);
  const ULONG wanted = 0x11640 | WFLG_DRAGBAR | WFLG_CLOSEGADGET;
  // Masking first requires every wanted bit while letting other flags be set; the next check does
  // the opposite and requires both of its bits to be clear.
  EXPECT_EQ(window->Flags & wanted, wanted);
  EXPECT_EQ(window->Flags & (WFLG_BACKDROP | WFLG_BORDERLESS), 0u);
  EXPECT_NE(vi, nullptr);
  EXPECT_NE(ng, nullptr);
  EXPECT_NE(button2funcnum, nullptr);
  // The screen is needed only while opening, so no lock on it may outlast a successful MyOpenWin.
  EXPECT_EQ(platform::HeldResources().screenLocks, 0);
}

// Each failure of MyOpenWin: its result, its console output, what it leaves
// held; and that MyCloseWin then releases all of it. The Exec interface that
// MyOpenWin obtains replaces the start-up's and is kept to the end.
TEST_F(WindowTest, FailurePathsLeaveExactlyWhatMyCloseWinReleases) {
  const Names all = {"asl.library", "gadtools.library", "graphics.library", "intuition.library"};
  struct Case {
    const char* what;
    void (*fault)(platform::HeadlessDisplay&);
    int32_t result;
    const char* console;
    Names libraries, interfaces;
    int visualInfos;
  };
  // The expected lists grow with the point of failure, because MyOpenWin returns at once and
  // releases nothing itself. Interfaces are obtained only after all four libraries are open, so a
  // library failure leaves no interface. The visual info comes after the screen and before the
  // window: a missing screen leaves 0 of them, a refused window leaves 1.
  const Case cases[] = {
      {"intuition.library", [](platform::HeadlessDisplay&) { platform::FailLibrary("intuition.library"); }, 0, "", {}, {}, 0},
      {"gadtools.library", [](platform::HeadlessDisplay&) { platform::FailLibrary("gadtools.library"); }, 0, "",
       {"graphics.library", "intuition.library"}, {}, 0},
      {"asl.library", [](platform::HeadlessDisplay&) { platform::FailLibrary("asl.library"); }, 0, "",
       {"gadtools.library", "graphics.library", "intuition.library"}, {}, 0},
      // The interfaces come in the order Exec, Graphics, Intuition, GadTools, ASL.
      {"exec interface", [](platform::HeadlessDisplay&) { platform::FailInterface("exec.library"); }, 0, "", all, {}, 0},
      {"graphics interface", [](platform::HeadlessDisplay&) { platform::FailInterface("graphics.library"); }, 0, "", all,
       {"exec.library"}, 0},
      {"intuition interface", [](platform::HeadlessDisplay&) { platform::FailInterface("intuition.library"); }, 0, "", all,
       {"exec.library", "graphics.library"}, 0},
      {"gadtools interface", [](platform::HeadlessDisplay&) { platform::FailInterface("gadtools.library"); }, 0, "", all,
       {"exec.library", "graphics.library", "intuition.library"}, 0},
      {"asl interface", [](platform::HeadlessDisplay&) { platform::FailInterface("asl.library"); }, 0, "", all,
       {"exec.library", "gadtools.library", "graphics.library", "intuition.library"}, 0},
      {"no screen", [](platform::HeadlessDisplay& d) { d.SetNoScreen(); }, 0, "Cant open window\n", all,
       {"asl.library", "exec.library", "gadtools.library", "graphics.library", "intuition.library"}, 0},
      {"window", [](platform::HeadlessDisplay&) { platform::FailWindow(); }, 0, "Cant open window\n", all,
       {"asl.library", "exec.library", "gadtools.library", "graphics.library", "intuition.library"}, 1},
      {"nothing", [](platform::HeadlessDisplay&) {}, 1, "", all,
       {"asl.library", "exec.library", "gadtools.library", "graphics.library", "intuition.library"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::ResetState();
    // The display is installed anew for each case, so the fixture's pointer has to be renewed
    // before the fault is applied through it.
    display = &platform::InstallHeadlessDisplay();
    c.fault(*display);
    // Neither of the two results MyOpenWin is expected to give, so a result that was never
    // assigned cannot pass.
    int32_t result = -1;
    EXPECT_EQ(CaptureStdout([&] { result = MyOpenWin("Tamberlisk", 800, 600); }), c.console);
    EXPECT_EQ(result, c.result);
    platform::Held held = platform::HeldResources();
    EXPECT_EQ(Sorted(held.libraries), c.libraries);
    EXPECT_EQ(Sorted(held.interfaces), c.interfaces);
    EXPECT_EQ(held.visualInfos, c.visualInfos);
    // The result doubles as the window count: success is 1 with one window open, and failure is 0
    // with none.
    EXPECT_EQ(held.windows, c.result);
    EXPECT_EQ(held.screenLocks, 0);

    MyCloseWin();
    held = platform::HeldResources();
    EXPECT_TRUE(held.libraries.empty());
    // Whether Exec's interface survives the close depends on how far the opening got. In the
    // "graphics interface" case it was already obtained and stays as the only entry; in the "exec
    // interface" case nothing may be left.
    const bool execKept = std::count(c.interfaces.begin(), c.interfaces.end(), "exec.library") != 0;
    EXPECT_EQ(held.interfaces, execKept ? Names{"exec.library"} : Names{});
    EXPECT_EQ(held.visualInfos, 0);
    EXPECT_EQ(held.windows, 0);
    EXPECT_EQ(held.gadgets, 0);
    // The globals must be cleared as well as released, so that later code testing them does not
    // find a stale pointer.
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(IIntuition, nullptr);
    EXPECT_EQ(AslBase, nullptr);
  }
}

TEST_F(WindowTest, CloseAfterAPageFreesItsGadgets) {
  LoadTables(FuncsOfSizes({8, 4}));
  OpenWindowWithView();
  DoFuncsList();
  // Shows that the page really made gadgets; without this the zero after closing would prove
  // nothing.
  EXPECT_GT(platform::HeldResources().gadgets, 0);
  MyCloseWin();
  EXPECT_EQ(platform::HeldResources().gadgets, 0);
  EXPECT_EQ(platform::HeldResources().windows, 0);
}

// The index picks the slot in ng, and the gadget's number is that index plus one: index 0 gives 1
// and index 14 gives 15.
TEST_F(WindowTest, GadgetMakersFillTheDescriptionAndNumberFromTheIndex) {
  ASSERT_EQ(MyOpenWin("Tamberlisk", 800, 600), 1);
  static const char kLabel[] = "label";
  // GadTools needs the list pointer to be null before CreateContext, and the context must exist
  // before any gadget is made. The makers take no list argument, so this state is set up through
  // the globals first.
  glist = nullptr;
  gad = IGadTools->CreateContext(&glist);
  SetButton(0, 10, 20, 30, 40, kLabel);
  SetButton(14, 0, 60, 30, 20, kLabel);
  SetButton2(20, 100, 0, 20, 20, "On", 1);
  SetButton2(21, 200, 0, 20, 20, "Off", 0);
  // The gadgets reach the window's model only once the finished list is attached; the count of -1
  // takes the whole list.
  IIntuition->AddGList(window, glist, 0, -1, nullptr);
  IIntuition->RefreshGList(glist, window, nullptr, -1);

  // The slot still holds the description after the gadget is made, so its fields can be read back
  // here.
  const NewGadget& d = ng[14];
  EXPECT_EQ(d.ng_GadgetID, 15);
  EXPECT_EQ(d.ng_GadgetText, kLabel);  // by reference, never copied
  EXPECT_EQ(d.ng_TextAttr, &Topaz80);
  EXPECT_EQ(d.ng_VisualInfo, vi);
  EXPECT_EQ(d.ng_Flags, 0u);
  EXPECT_STREQ(Topaz80.ta_Name, "topaz.font");
  EXPECT_EQ(Topaz80.ta_YSize, 8);

  // One entry for each maker call, in the order of the calls; the context itself does not appear
  // as a gadget. The count is asserted because the lines below index into the list.
  ASSERT_EQ(Model().gadgets.size(), 4u);
  const platform::ModelGadget& first = Model().gadgets[0];
  EXPECT_EQ(first.gadgetId, 1);
  EXPECT_EQ(first.kind, platform::ModelGadgetKind::Button);
  EXPECT_EQ(std::vector<int>({first.x, first.y, first.width, first.height}), std::vector<int>({10, 20, 30, 40}));
  EXPECT_EQ(Model().gadgets[1].gadgetId, 15);
  EXPECT_EQ(Model().gadgets[2].kind, platform::ModelGadgetKind::CheckBox);
  // The last argument of SetButton2 is the initial state of the check box: 1 for this one, 0 for
  // the next.
  EXPECT_TRUE(Model().gadgets[2].checked);
  EXPECT_EQ(Model().gadgets[2].underscore, '_');
  EXPECT_FALSE(Model().gadgets[3].checked);
}

// The coordinates must arrive unchanged: y is the baseline of the text, not its top edge, so 580
// stays 580 with no font height added.
TEST_F(WindowTest, DrawsTextInPenOneAtItsBaseline) {
  ASSERT_EQ(MyOpenWin("Tamberlisk", 800, 600), 1);
  OSDrawText(2, 580, "Function 0/5");
  OSDrawText(40, 40, "");
  std::vector<platform::ModelText> shown;
  for (const platform::ModelText& t : Model().texts) {
    // Empty strings are filtered out, so the test holds whether or not drawing "" leaves an entry
    // in the model; it must only add no visible text.
    if (!t.text.empty()) shown.push_back(t);
  }
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Function 0/5");
  EXPECT_EQ(shown[0].x, 2);
  EXPECT_EQ(shown[0].y, 580);
  EXPECT_EQ(shown[0].pen, 1);
}

}  // namespace
