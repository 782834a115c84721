// The window's keys for finding one's way: the search field and the go-to field,
// n, the info line, demangling, reverse order, Backspace in the calls view and
// the key that opens the disassembly view.
#include "frontend/finding.h"


#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>

#include "frontend/frontend.h"
#include "frontend/list_geometry.h"
#include "frontend/names_match.h"
#include "frontend/page_gadgets.h"
#include "frontend/window_keys.h"
#include "platform/keyboard.h"

NavState nav;

namespace {

// Bottom text area: left of the paging buttons, 8 pixels a character.
constexpr std::size_t kBottomChars = 77;

void Redraw() { nav.redraw = 1; }

void CloseField() {
  nav.field = 0;
  nav.fieldLength = 0;
  nav.fieldText[0] = '\0';
  nav.fieldNoMatch = 0;
}

void OpenField(char kind) {
  CloseField();
  // The row found last stays marked while the next text is typed.
  nav.field = kind;
  Redraw();
}

// The function of the list row under the pointer; -1 when the pointer is on no row.
int32_t RowUnderPointer(WORD mouseX, WORD mouseY) {
  if (mouseX < 0 || static_cast<ULONG>(mouseX) >= winlarge || mouseY < static_cast<WORD>(kListTop)) return -1;
  const ULONG row = (static_cast<ULONG>(mouseY) - kListTop) / kListRowHeight;
  if (row >= static_cast<ULONG>(ListRowsPerPage())) return -1;
  const int32_t p = P.firstFunc + static_cast<int32_t>(row);
  if (p < 0 || p >= P.numFuncs) return -1;
  return FuncAtListPosition(p);
}

// The function a key for one function stands for: the row under the pointer in
// the list, the shown function in the calls view; -1 for none.
int32_t KeyFunction(WORD mouseX, WORD mouseY) {
  if (P.mode == 'C') return P.curFunc >= 0 && P.curFunc < P.numFuncs ? P.curFunc : -1;
  return RowUnderPointer(mouseX, mouseY);
}

// Moves the list so that position p shows (as high up as the clamp allows) and
// marks its row.
void ShowFound(int32_t p) {
  P.mode = 'L';
  P.firstFunc = p;
  nav.markedPos = p;
  Redraw();
}

// The first list position from `start` on, wrapping at the end, whose function
// answers the query; -1 for none.
int32_t FindFrom(int32_t start, const char* query) {
  const int32_t n = P.numFuncs;
  if (n <= 0) return -1;
  if (start < 0 || start >= n) start = 0;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t p = (start + k) % n;
    if (NameAnswers(FuncAtListPosition(p), query)) return p;
  }
  return -1;
}

void FindNext() {
  if (nav.query[0] == '\0') return;
  UpdateListOrder();
  const int32_t start = nav.markedPos >= 0 ? nav.markedPos + 1 : P.firstFunc;
  const int32_t p = FindFrom(start, nav.query);
  if (p >= 0) {
    ShowFound(p);
  } else {
    nav.message = std::string("/") + nav.query + ": no match";
    Redraw();
  }
}

// The hexadecimal address of the go-to field ("0x" allowed), 0 when it is none.
int32_t ReadAddress(const char* text, uint32_t& address) {
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text += 2;
  const std::size_t length = std::strlen(text);
  if (length == 0 || length > 8) return 0;
  uint32_t value = 0;
  for (const char* c = text; *c; ++c) {
    if (!std::isxdigit(static_cast<unsigned char>(*c))) return 0;
    value = value * 16 + static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(*c)) ? *c - '0'
                                                                                           : std::tolower(*c) - 'a' + 10);
  }
  address = value;
  return 1;
}

// The list position of the function whose range (address to address + size)
// holds `address`; -1 for none.
int32_t PositionOfAddress(uint32_t address) {
  for (int32_t f = 0; f < P.numFuncs; ++f) {
    const uint32_t start = static_cast<uint32_t>(P.funcs[f].offset);
    const uint32_t size = static_cast<uint32_t>(P.funcs[f].size);
    if (address - start < std::max<uint32_t>(size, 1)) {
      UpdateListOrder();
      for (int32_t p = 0; p < P.numFuncs; ++p) {
        if (FuncAtListPosition(p) == f) return p;
      }
    }
  }
  return -1;
}

void EnterField() {
  int32_t p = -1;
  if (nav.field == '/') {
    UpdateListOrder();
    p = FindFrom(P.firstFunc, nav.fieldText);
    if (p >= 0) std::snprintf(nav.query, sizeof nav.query, "%s", nav.fieldText);
  } else {
    uint32_t address = 0;
    if (ReadAddress(nav.fieldText, address)) p = PositionOfAddress(address);
  }
  if (p < 0) {
    nav.fieldNoMatch = 1;
    Redraw();
    return;
  }
  CloseField();
  ShowFound(p);
}

void TypeIntoField(UWORD code) {
  if (code == kKeyEscape) {
    CloseField();
  } else if (code == kKeyEnter) {
    EnterField();
    return;
  } else if (code == kKeyBackspace || code == kKeyDelete) {
    if (nav.fieldLength > 0) nav.fieldText[--nav.fieldLength] = '\0';
  } else if (code >= 0x20 && code <= 0xff && nav.fieldLength < kFieldTextSize - 1) {
    nav.fieldText[nav.fieldLength++] = static_cast<char>(code);
    nav.fieldText[nav.fieldLength] = '\0';
  } else {
    return;
  }
  nav.fieldNoMatch = 0;
  Redraw();
}

void GoBack() {
  if (nav.historyLength == 0) return;
  --nav.historyLength;
  P.curFunc = nav.history[(nav.historyStart + nav.historyLength) % kHistorySteps];
  nav.lastCallsFunc = P.curFunc;
  Redraw();
}

void OpenDisassembly(int32_t num) {
  if (num < 0) return;
  Redraw();
  if (!LoadDisassembly(num)) return;
  if (P.mode != 'D') nav.returnMode = P.mode;
  P.mode = 'D';
  nav.disasmFunc = num;
  nav.firstLine = 0;
}

// The figures of the info line.
std::string InfoFigures(const FuncEntry& f) {
  char text[256];
  std::snprintf(text, sizeof text, "at %08lx, %ld bytes, %ld calls, %ld callers, %ld branches, stack %ld",
                static_cast<unsigned long>(static_cast<uint32_t>(f.offset)), static_cast<long>(f.size),
                static_cast<long>(f.callCount), static_cast<long>(f.calledCount), static_cast<long>(f.branchCount),
                static_cast<long>(f.stack));
  std::string figures = text;
  if (!nav.chainMarks.empty()) figures += std::string(", chain stack ") + StackRText(f.num);
  return figures;
}

// Puts `text` into the bottom lines, each cut to the area's width.
void SetBottom(const std::string& first, const std::string& second) {
  std::snprintf(nav.bottom[0], sizeof nav.bottom[0], "%.*s", static_cast<int>(kBottomChars), first.c_str());
  std::snprintf(nav.bottom[1], sizeof nav.bottom[1], "%.*s", static_cast<int>(kBottomChars), second.c_str());
}

}  // namespace

void ResetNav() { nav = NavState{}; }

int32_t FuncAtListPosition(int32_t p) {
  if (p < 0 || p >= P.numFuncs) return -1;
  return P.funcs[p].sortLink != nullptr ? P.funcs[p].sortLink->num : p;
}

const char* ShownName(const FuncEntry& f) {
  if (!nav.demangle || &f < P.funcs || &f >= P.funcs + nav.names.demangled.size()) return f.name;
  const std::string& demangled = nav.names.demangled[static_cast<std::size_t>(&f - P.funcs)];
  return demangled.empty() ? f.name : demangled.c_str();
}

void SetDemangling(int32_t on) {
  nav.demangle = on;
  if (on) MakeDemangledNames();
}

void MakeDemangledNames() {
  if (nav.names.demangle && nav.demangledOrder.size() == static_cast<std::size_t>(P.numFuncs)) return;
  // Tables made without a reading of their own (tests) have their names made here.
  if (nav.names.full.size() != static_cast<std::size_t>(P.numFuncs)) nav.names = MakeSymbolNames();
  AddDemangledNames(nav.names);
  // The name order of what is shown: byte-wise, equal names in file order.
  nav.demangledOrder.resize(static_cast<std::size_t>(P.numFuncs));
  std::iota(nav.demangledOrder.begin(), nav.demangledOrder.end(), 0);
  auto shown = [](int32_t f) {
    const std::string& d = nav.names.demangled[f];
    return d.empty() ? static_cast<const char*>(P.funcs[f].name) : d.c_str();
  };
  std::stable_sort(nav.demangledOrder.begin(), nav.demangledOrder.end(),
                   [&](int32_t a, int32_t b) { return std::strcmp(shown(a), shown(b)) < 0; });
}

int32_t TakeNavKey(UWORD code, bool vanilla, WORD mouseX, WORD mouseY) {
  // Raw Backspace and Enter act as the characters they type.
  if (!vanilla && code == platform::kRawCodeBackspace) code = kKeyBackspace, vanilla = true;
  else if (!vanilla && (code == platform::kRawCodeEnter || code == platform::kRawCodeKeypadEnter))
    code = kKeyEnter, vanilla = true;
  if (!vanilla) return 0;
  if (nav.field != 0) {
    TypeIntoField(code);
    return 1;
  }
  if (P.mode == 'D') {
    if (code != kKeyEscape) return 0;
    P.mode = nav.returnMode;
    Redraw();
    return 1;
  }
  switch (code) {
    case '/': OpenField('/'); return 1;
    case 'g': OpenField('g'); return 1;
    case 'n': FindNext(); return 1;
    case 'i': {
      const int32_t f = KeyFunction(mouseX, mouseY);
      if (f >= 0) {
        nav.infoFunc = f;
        Redraw();
      }
      return 1;
    }
    case 'x': OpenDisassembly(KeyFunction(mouseX, mouseY)); return 1;
    case 'r':
      nav.reversed = !nav.reversed;
      nav.markedPos = -1;
      P.sorted = 0;
      P.mode = 'L';
      Redraw();
      return 1;
    case 'C':
      SetDemangling(!nav.demangle);
      if (P.sortKey == 'N') P.sorted = 0;
      Redraw();
      return 1;
    case kKeyBackspace:
      if (P.mode == 'C') GoBack();
      return 1;
    default: return 0;
  }
}

int32_t NavGadgetChosen(int32_t gadgetId) {
  if (gadgetId == 0 && P.wheelRows == 0) return 0;
  CloseField();
  nav.markedPos = -1;
  nav.infoFunc = -1;
  nav.message.clear();
  if (P.mode == 'D' && IsHeaderBox(gadgetId)) {
    P.mode = nav.returnMode;
    return 0;
  }
  return gadgetId;
}

void NoteCallsPage() {
  const int32_t before = nav.lastCallsFunc;
  nav.lastCallsFunc = P.curFunc;
  if (before < 0 || before == P.curFunc) return;
  if (nav.historyLength == kHistorySteps) {
    nav.historyStart = (nav.historyStart + 1) % kHistorySteps;  // the oldest step goes
    --nav.historyLength;
  }
  nav.history[(nav.historyStart + nav.historyLength) % kHistorySteps] = before;
  ++nav.historyLength;
}

int32_t DrawNavBottomText() {
  if (nav.field != 0) {
    const std::string prompt = nav.field == '/' ? "/" : "Go to address: ";
    std::string text = nav.fieldText;
    const std::string tail = nav.fieldNoMatch ? (nav.field == '/' ? "  (no match)" : "  (no function there)") : "_";
    const std::size_t room = kBottomChars - prompt.size() - tail.size();
    // The end of a long text, where the typing is.
    if (text.size() > room) text = text.substr(text.size() - room);
    SetBottom(prompt + text + tail, "");
  } else if (!nav.message.empty()) {
    SetBottom(nav.message, "");
    nav.message.clear();
  } else if (nav.infoFunc >= 0 && nav.infoFunc < P.numFuncs) {
    const FuncEntry& f = P.funcs[nav.infoFunc];
    std::string name = FullShownName(nav.infoFunc);
    const std::string figures = InfoFigures(f);
    if (name.size() + 2 + figures.size() <= kBottomChars) {
      SetBottom(name + ": " + figures, "");
    } else {
      // The name, then the figures, over both lines; a name too long for that
      // keeps its start and its end.
      const std::size_t room = 2 * kBottomChars - 2 - figures.size();
      if (name.size() > room) name = name.substr(0, room / 2 - 1) + "..." + name.substr(name.size() - (room - room / 2 - 2));
      const std::string text = name + ": " + figures;
      SetBottom(text.substr(0, kBottomChars), text.size() > kBottomChars ? text.substr(kBottomChars) : "");
    }
    nav.infoFunc = -1;
  } else {
    return 0;
  }
  OSDrawText(2, static_cast<WORD>(winhigh - 20), nav.bottom[0]);
  if (nav.bottom[1][0] != '\0') OSDrawText(2, static_cast<WORD>(winhigh - 10), nav.bottom[1]);
  return 1;
}
