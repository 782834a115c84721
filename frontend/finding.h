// What the window's keys for finding one's way add to the view state: the one-line
// field of the bottom text area (a name to find, an address to go to), the row
// found, the info line, demangled names, the reversed order, the calls view's way
// back and the disassembly view. One plain record, `nav`, beside P. Until one of
// these keys is pressed (or --demangle given) it keeps its initial values, and
// every page is exactly as without it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/funcs.h"
#include "analysis/symbol_names.h"
#include "platform/exec.h"

constexpr int32_t kFieldTextSize = 128;
constexpr int32_t kHistorySteps = 256;  // calls pages Backspace can go back over
constexpr int32_t kBottomLines = 2;      // lines of the bottom text area

struct NavState {
  char field = 0;                   // 0 closed, '/' a name to find, 'g' an address to go to
  char fieldText[kFieldTextSize] = "";
  int32_t fieldLength = 0;
  int32_t fieldNoMatch = 0;         // the field says that nothing matched
  char query[kFieldTextSize] = "";  // the last name found, for n
  int32_t markedPos = -1;           // list position of the row found, -1 for none
  int32_t infoFunc = -1;            // num of the function whose info line the next page shows
  int32_t demangle = 0;             // names shown demangled
  int32_t reversed = 0;             // the list in the reverse of its sort order
  int32_t history[kHistorySteps] = {};  // calls pages shown before, the newest last (a ring)
  int32_t historyStart = 0, historyLength = 0;
  int32_t lastCallsFunc = -1;       // the function of the last calls page shown
  char returnMode = 'L';            // the view the disassembly view goes back to
  int32_t disasmFunc = -1;          // the function the disassembly view shows
  int32_t firstLine = 0;            // the disassembly view's scroll index
  int32_t linesPerPage = 1;
  std::vector<std::string> lines;   // its lines, cut to the window's width
  int32_t redraw = 0;               // the drain asks for a new page without a gadget
  std::string message;              // said once, in the bottom text area of the next page
  SymbolNames names;                // the listing's names; demangled ones once made
  std::string executable;           // the executable disassembled (a host path), for its aliases
  int32_t aliasesTried = 0;         // its aliases were read (or could not be)
  std::vector<int32_t> demangledOrder; // the name order of the names shown demangled, once made
  std::string chainMarks;           // with --stackr: '+', '*' or ' ' by function number
  char markedLabel[260] = "";       // the name cell of the row found
  char bottom[kBottomLines][104] = {};  // the bottom text of the page shown
};

extern NavState nav;

// Back to the initial values (a new run).
void ResetNav();

// The name a view shows for function `num`: demangled while that is on and the
// name is a C++ one, else the table's.
const char* ShownName(const FuncEntry& f);

// Turns demangling on or off.
void SetDemangling(int32_t on);
// Makes every function's demangled name and their name order, once.
void MakeDemangledNames();

// One key message of a drain, before the window's own key codes (Escape, q, Q,
// L, M, the cursor keys, F2) see it. Returns 1 when the key was taken here
// (typed into the open field, or one of this record's keys in a view where it
// acts), so that it does not act as a key code too.
// `vanilla` tells a typed character from a raw key; (mouseX, mouseY) is the
// pointer's position when it came.
int32_t TakeNavKey(UWORD code, bool vanilla, WORD mouseX, WORD mouseY);

// A gadget (or the wheel) chose a new page: the field closes, the mark and the
// info line go. The disassembly view answers its own paging and goes back on a
// header check box: returns the gadget number the views still have to act on.
int32_t NavGadgetChosen(int32_t gadgetId);

// Before a calls page of P.curFunc: the function shown before goes on the way back.
void NoteCallsPage();

// The text of the bottom text area for the page about to be built, drawn in
// place of the page position text: the field, a message, or the info line.
// Returns 0 when the position text is drawn as usual.
int32_t DrawNavBottomText();

// Brings the list order (the sort links) up to date for P.sortKey (list_view.cpp).
void UpdateListOrder();

// The function at list position p (the current order).
int32_t FuncAtListPosition(int32_t p);

// The disassembly view (disasm_view.cpp): reads function `num`'s lines from the
// listing into nav.lines; 0 with nav.message set when it cannot.
int32_t LoadDisassembly(int32_t num);
// Builds, attaches and draws the disassembly page from nav.firstLine.
void DoFuncDisasm();
// Remembers the listing just read (its size and time), so that the disassembly
// view reads only that listing and never one that another run wrote since.
void RememberListing(const char* listingPath);
void ForgetListing();
