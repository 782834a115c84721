// The window front end: the window and gadget helpers, the function list view,
// the calls view, the program driver with its event loop, and the disassembler
// launch. Everything acts on the global record P and the globals below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "analysis/funcs.h"
#include "launch/disasm_command.h"
#include "platform/asl.h"
#include "platform/dos.h"
#include "platform/exec.h"
#include "platform/gadtools.h"
#include "platform/graphics.h"
#include "platform/intuition.h"

// ---- Window and gadget helpers --------------------------------------------

// Inner width and height of the window; all layout is computed from them.
extern const ULONG winlarge;   // 800
extern const ULONG winhigh;    // 600

// Gadget arrays: index i is described by ng[i], carries GadgetID i + 1, and
// button2funcnum[i] is the num of the function it stands for. 500 entries each,
// allocated by MyOpenWin and not cleared.
constexpr int kGadgetSlots = 500;

extern Window* window;          // the program's window, null while none is open
extern APTR vi;                 // visual information of the measured screen
extern Gadget* glist;           // head of the current page's gadget list
extern Gadget* gad;             // the last gadget made; the next links after it
extern NewGadget* ng;
extern int32_t* button2funcnum;
extern TextAttr Topaz80;        // "topaz.font" 8: the label font of every gadget

extern Library* IntuitionBase;
extern Library* GfxBase;
extern Library* GadToolsBase;
extern Library* AslBase;
extern IntuitionIFace* IIntuition;
extern GraphicsIFace* IGraphics;
extern GadToolsIFace* IGadTools;
extern AslIFace* IAsl;

// Opens the four libraries, a fresh Exec interface and the four libraries'
// interfaces, and a window of the given inner size centred on the "Workbench"
// screen, then allocates the gadget arrays.
// Returns 1 when the window is open; 0 otherwise, having printed "Cant open window"
// when it was the screen or the window that failed. Whatever was obtained stays
// for MyCloseWin.
int32_t MyOpenWin(CONST_STRPTR title, UWORD width, UWORD height);
// Releases what MyOpenWin and the last page obtained, each only if held; safe
// after every outcome of MyOpenWin, and leaves every global of this group null.
void MyCloseWin();
// A button / check box at a gadget index, described in ng[index] and linked
// after gad; gad becomes the new gadget (null when creation failed). The label
// is kept by reference and must outlive the gadget.
void SetButton(int32_t index, WORD x, WORD y, WORD width, WORD height, CONST_STRPTR text);
void SetButton2(int32_t index, WORD x, WORD y, WORD width, WORD height, CONST_STRPTR text,
                int32_t checked);
// Text in pen 1 with its baseline from (x, y) in the inner area.
void OSDrawText(WORD x, WORD y, CONST_STRPTR text);
// Attaches the page built into glist to the window at position 0 and draws it,
// the whole list each time (AddGList, RefreshGList).
void AttachPage();

// ---- The two views --------------------------------------------------------

// The fourteen fixed gadgets of every page: the eight header check boxes
// (indices 13 down to 6) and the six paging buttons (indices 5 down to 0),
// appended after gad.
void DoFuncsMenus();
// Brings the list order up to date for P.sortKey (a stable ascending sort from
// file order, done only when P.sorted is 0) and builds, attaches and draws one
// page of the function list from P.firstFunc. Sets P.funcsPerPage.
// Expects the window open, the previous page taken down and firstFunc >= 0.
void DoFuncsList();
// Builds, attaches and draws the calls view of funcs[P.curFunc]: the title,
// its callees on the right and its callers on the left, each column skipping
// its first P.firstCall qualifying entries.
void DoFuncCalls();

// ---- Data the views derive from the tables ---------------------------------

// PrepareViews makes the one record of view data (view_data.h): the list order
// of every sorting key and the calls index, computed from the tables once, right
// after the analysis and before the first page, so that choosing a key or opening
// a function costs only the page. Pages are the same with or without it.
// ReleaseTables releases that record and then the tables (FreeFuncs), as one
// step; the tables stay unchanged from PrepareViews to ReleaseTables.
// PrepareViews returns 1, or 0 when the record does not fit in memory: a line on
// standard error then says for what, and no record is kept.
int32_t PrepareViews();
void ReleaseTables();

// ---- Program driver and event loop ----------------------------------------

// The view state of a run before its first page: file order not yet linked,
// the list from its start, view gadgets from index 14, paging steps of 10 (the
// list's first page sets its own), no quit request, the list view.
void SetInitialViewState();
// Takes the shown page down as the event loop does before every new page: the
// gadget list detached and freed (none shown is fine), the window cleared.
void TakePageDown();
// One drain of the window's messages: P.gadgetId becomes the gadget chosen
// (0 for none) and P.quit may be set by the close gadget or a quit key.
void MyWindowManager();
// One pass of the event loop: pause, drain, and rebuild the page when a gadget
// was chosen.
void EventLoopPass();
// One run: window, launch, analysis, list, event loop, closing. Returns 1 after
// a normal run (a cancelled requester included), 0 when the window could not be
// opened or no analysis could be made.
int32_t AmigaGui();
// The program's whole body, shared by the real entry point and the scripted
// runner: runs AmigaGui, releases the tables, and gives the exit status (0 after
// a normal run, 1 after a failure). The one argument that has an effect is
// --stackr: every function's stackR becomes its stack through call chains
// (capped at 2^31 - 1), in the report, the StackR column and its sort order.
int TamberliskMain(int argc, char** argv);
// Set by the program's own entry point (never by the scripted runner): a run
// that fails while standard output is no terminal shows its failure line in a
// message window with one OK button before it ends.
extern int32_t failureWindow;

// ---- Disassembler launch --------------------------------------------------

// Outcome of OSFileRequester.
enum class FileChoice {
  Chosen,   // dst holds the chosen path
  None,     // nothing chosen, or no requester: dst unchanged
  TooLong,  // chosen path longer than dstSize - 1: dst unchanged
};

// The file the requester opens on, already chosen (an absolute path), or null:
// the program's FILE argument.
extern const char* requesterInitialFile;

// Shows the file requester with this title and, when the user confirms, puts
// drawer and file name joined into dst (a '/' between them unless the drawer is
// empty or ends in ':'). Reports one of the outcomes above.
FileChoice OSFileRequester(char* dst, std::size_t dstSize, CONST_STRPTR title);
// The joining step of OSFileRequester: drawer, a '/' unless the drawer is empty,
// ends in ':' or is the root directory "/", then the file name. Chosen, or TooLong (dst unchanged).
FileChoice JoinDrawerFile(char* dst, std::size_t dstSize, const char* drawer, const char* file);

// Outcome of DoDisasm.
enum class DisasmOutcome {
  Done,        // objdump ran and ended well: the listing is in "RAM:dump.asm"
  Cancelled,   // nothing was chosen: no command was run
  Failed,      // the path was refused, or the command failed: one line says so
};

// The executable DoDisasm disassembled last, as a host path; empty when none.
extern std::string disassembledPath;

// Asks for an executable, has objdump disassemble it into "RAM:dump.asm" and
// sets P.fileName to "RAM:dump.asm" in every case.
DisasmOutcome DoDisasm();
