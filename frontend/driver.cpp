// The program driver: one run from the window's opening to its closing, the
// event loop that turns gadget numbers and keys into view changes, and the
// program body shared by the real entry point and the scripted runner.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "analysis/analysis_run.h"
#include "analysis/call_graph.h"
#include "support/failure_line.h"
#include "analysis/line_facts.h"
#include "analysis/symbol_names.h"
#include "frontend/finding.h"
#include "frontend/frontend.h"
#include "frontend/page_gadgets.h"
#include "frontend/program_options.h"
#include "frontend/progress_lines.h"
#include "frontend/window_keys.h"
#include "platform/message_window.h"
#include "platform/keyboard.h"

namespace {

// Applies a paging button (kPagingButtons) to a scroll index, then clamps it
// within 0 and max(0, count - page). Any other number only clamps.
void PageAndClamp(int32_t n, int32_t& first, int32_t page, int32_t count) {
  if (const PagingButton* button = PagingButtonOf(n)) {
    switch (button->step) {
      case PageStep::ToFirst: first = 0; break;
      case PageStep::PageBack: first -= page; break;
      case PageStep::RowBack: first -= 1; break;
      case PageStep::RowForward: first += 1; break;
      case PageStep::PageForward: first += page; break;
      case PageStep::ToLast: first = count - page; break;
    }
  }
  if (first > count - page) first = count - page;
  if (first < 0) first = 0;
}

// Pages and clamps the view's scroll index, draws the page position text
// (`format` of the index and the count) on the cleared window, then builds the
// page. The search field, a message or an info line takes the text's place.
void ShowPage(int32_t n, int32_t& first, int32_t page, int32_t count, const char* format, void (*build)()) {
  PageAndClamp(n, first, page, count);
  if (!DrawNavBottomText()) {
    char text[256];
    std::snprintf(text, sizeof text, format, static_cast<long>(first), static_cast<long>(count));
    OSDrawText(2, static_cast<WORD>(winhigh - 20), text);
  }
  build();
}

// --demangle: the names are shown demangled from the first page on.
bool startDemangled = false;

// The analysis has read the listing: its stamp is taken, then the lock given up.
void RememberListingThenRelease() {
  RememberListing(kListingPath);
  ReleaseListing();
}

// --stackr: the StackR figures (report, column, sort order) are the stack
// through call chains.
bool startChainStacks = false;

// With --stackr the StackR figures carry their marks: '*' when the chain reaches
// recursion (it has no real bound), else '+' when it reaches an indirect call or a
// dynamic frame (a lower bound).
void MarkChainStacks(const std::vector<uint8_t>& chainFlags) {
  nav.chainMarks.assign(static_cast<std::size_t>(P.numFuncs), ' ');
  for (int32_t f = 0; f < P.numFuncs && static_cast<std::size_t>(f) < chainFlags.size(); ++f) {
    const uint8_t flags = chainFlags[f];
    const char mark = flags & kUnbounded ? '*' : (flags & (kReachesIndirect | kReachesDynamic)) ? '+' : ' ';
    nav.chainMarks[f] = mark;
    char* text = P.funcs[f].colText[5];
    const std::size_t length = strnlen(text, sizeof P.funcs[f].colText[5]);
    if (mark != ' ' && length + 1 < sizeof P.funcs[f].colText[5]) {
      text[length] = mark;
      text[length + 1] = '\0';
    }
  }
}

// The desktop's keys that add to the window's own, as raw keys only (their
// codes read as characters are ordinary letters): Page Down, Page Up, Home and
// End act as a click on ">>", "<<", "|<" and ">|"; each notch of the mouse wheel
// moves the view by three entries, and the notches of one drain add up.
void TakeDesktopKey(UWORD code) {
  constexpr int32_t kWheelStep = 3;
  constexpr int32_t kMaxWheelRows = 1 << 24;  // far beyond any table
  switch (code) {
    case platform::kRawCodePageDown: P.gadgetId = kPageForwardId; break;
    case platform::kRawCodePageUp: P.gadgetId = kPageBackId; break;
    case platform::kRawCodeHome: P.gadgetId = kFirstPageId; break;
    case platform::kRawCodeEnd: P.gadgetId = kLastPageId; break;
    case platform::kRawCodeWheelDown: P.wheelRows = std::min(P.wheelRows + kWheelStep, kMaxWheelRows); break;
    case platform::kRawCodeWheelUp: P.wheelRows = std::max(P.wheelRows - kWheelStep, -kMaxWheelRows); break;
    default: break;
  }
}

}  // namespace

void TakePageDown() {
  IIntuition->RemoveGList(window, glist, -1);
  IGadTools->FreeGadgets(glist);
  glist = nullptr;
  gad = nullptr;
  window->FirstGadget = nullptr;
  IGraphics->SetRast(window->RPort, 0);
}

void SetInitialViewState() {
  P.sorted = 0;
  P.sortKey = 'O';
  P.firstGadget = kFixedGadgetCount;
  P.funcsPerPage = 10;
  P.firstFunc = 0;
  P.callsPerPage = 10;
  P.firstCall = 0;
  P.quit = 0;
  P.mode = 'L';
}

void MyWindowManager() {
  P.gadgetId = 0;
  P.wheelRows = 0;
  UWORD keyCode = 0;
  while (IntuiMessage* msg = IGadTools->GT_GetIMsg(window->UserPort)) {
    switch (msg->Class) {
      case IDCMP_GADGETUP:
        if (msg->IAddress) P.gadgetId = static_cast<const Gadget*>(msg->IAddress)->GadgetID;
        break;
      case IDCMP_GADGETDOWN:
        P.gadgetId = 0;
        break;
      case IDCMP_CLOSEWINDOW:
        P.quit = 1;
        break;
      case IDCMP_RAWKEY:
      case IDCMP_VANILLAKEY:
        // The keys for finding one's way, and whatever is typed into the open
        // search field, are no key codes of the drain.
        if (TakeNavKey(msg->Code, msg->Class == IDCMP_VANILLAKEY, msg->MouseX, msg->MouseY)) break;
        keyCode = msg->Code;
        if (msg->Class == IDCMP_RAWKEY) TakeDesktopKey(msg->Code);
        break;
      default:
        break;
    }
    // The drain's key code stays and acts again after every later message.
    switch (keyCode) {
      case kKeyEscape: case kKeyUpperQ: case kKeyLowerQ: P.quit = 1; break;
      case kKeyUpperL: P.gadgetId = HeaderBoxId('B'); break;
      case kKeyUpperM: P.gadgetId = HeaderBoxId('p'); break;
      default: break;
    }
    IGadTools->GT_ReplyIMsg(msg);
  }
}

void EventLoopPass() {
  IDOS->Delay(2);
  MyWindowManager();
  const bool navPage = nav.redraw != 0;
  nav.redraw = 0;
  if (P.gadgetId == 0 && P.wheelRows == 0 && !navPage) return;
  TakePageDown();
  const int32_t n = NavGadgetChosen(P.gadgetId);
  // A drain that turned the mouse wheel and chose no gadget moves the shown
  // view's scroll index by the wheel's entries; the clamp below keeps it in range.
  if (n == 0) (P.mode == 'C' ? P.firstCall : P.mode == 'D' ? nav.firstLine : P.firstFunc) += P.wheelRows;

  if (IsHeaderBox(n)) P.mode = 'L';
  if (P.quit == 0 && n >= kFirstViewGadgetId && n <= kGadgetSlots) {
    P.mode = 'C';
    P.curFunc = button2funcnum[n - 1];
  }
  if (IsHeaderBox(n)) {
    P.sorted = 0;
    P.sortKey = SortKeyOfBox(n);
    nav.reversed = 0;
  }

  if (P.mode == 'L') ShowPage(n, P.firstFunc, P.funcsPerPage, P.numFuncs, "Function %ld/%ld", DoFuncsList);
  if (P.mode == 'C') {
    NoteCallsPage();
    ShowPage(n, P.firstCall, P.callsPerPage, P.numCalls, "Call %ld/%ld", DoFuncCalls);
  }
  if (P.mode == 'D') {
    ShowPage(n, nav.firstLine, nav.linesPerPage, static_cast<int32_t>(nav.lines.size()), "Line %ld/%ld",
             DoFuncDisasm);
  }
}

int32_t AmigaGui() {
  if (!MyOpenWin("Tamberlisk", static_cast<UWORD>(winlarge), static_cast<UWORD>(winhigh))) {
    MyCloseWin();
    return 0;
  }
  const DisasmOutcome launch = DoDisasm();
  if (launch != DisasmOutcome::Done) {
    MyCloseWin();
    return launch == DisasmOutcome::Cancelled ? 1 : 0;
  }
  ResetNav();
  AnalysisSteps steps;
  // The whole names the tables cut, kept for the search and the info line.
  steps.keepLongNames = true;
  // --stackr: the frames the chains sum are gathered while the listing is read.
  steps.collectFacts = startChainStacks;
  steps.computeChains = startChainStacks;
  steps.chainInStackR = startChainStacks;
  // The disassembly view reads this listing again, and only while it is
  // unchanged: its size and time are taken while the lock still keeps other runs
  // from it, right before the analysis gives the lock up.
  steps.listingRead = RememberListingThenRelease;
  const AnalysisResult analysed = ReadListingShowingProgress(steps);
  const int32_t read = analysed.read;
  nav.names = MakeSymbolNames();
  nav.executable = disassembledPath;
  if (!read) ForgetListing();
  // The listing has been read: another run may make its own now.
  ReleaseListing();
  if (!read) {
    MyCloseWin();
    return 0;
  }

  if (startChainStacks) MarkChainStacks(analysed.chains.flags);
  SetInitialViewState();
  if (!PrepareViews()) {
    MyCloseWin();
    return 0;
  }
  if (startDemangled) SetDemangling(1);
  EndProgressLines();
  DoFuncsList();

  while (P.quit == 0) EventLoopPass();
  MyCloseWin();
  ForgetListing();
  ResetNav();
  return 1;
}

int32_t failureWindow = 0;

int TamberliskMain(int argc, char** argv) {
  const ProgramOptions options = ReadProgramOptions(argc, argv);
  if (options.help || options.version) {
    std::fputs(options.help ? kProgramUsage : kProgramVersion, stdout);
    return 0;
  }
  startChainStacks = options.stackr;
  requesterInitialFile = options.file.empty() ? nullptr : options.file.c_str();
  startDemangled = options.demangle;
  const int32_t ok = AmigaGui();
  startDemangled = false;
  requesterInitialFile = nullptr;
  startChainStacks = false;
  ReleaseTables();
  std::fflush(stdout);
  // Started without a terminal (from the desktop), the user would never see the
  // line that ended the run: it is shown in a message window too.
  if (!ok && failureWindow && !isatty(STDOUT_FILENO) && LastFailureLine()[0] != '\0')
    platform::ShowMessageWindow("Tamberlisk", LastFailureLine());
  return ok ? 0 : 1;
}
