// Screens, windows, gadget lists and the messages a window's port delivers.
#pragma once

#include "platform/exec.h"

struct Window;
struct MsgPort;       // a window's message port; read with GT_GetIMsg
struct NewWindow;     // never used: windows open from tags alone
struct Requester;     // never used

struct Screen {
  WORD LeftEdge, TopEdge;
  WORD Width, Height;
  CONST_STRPTR Title;
};

// Drawing state of a window's inner area; graphics.h draws through it.
struct RastPort {
  Window* Owner;
  UBYTE APen;
  WORD PenX, PenY;
};

struct Gadget {
  Gadget* NextGadget;
  WORD LeftEdge, TopEdge;
  WORD Width, Height;
  UWORD GadgetID;
  ULONG Kind;           // the GadTools kind it was made as; 0 for a context gadget
  CONST_STRPTR GadgetText;
  char Underscore;      // marker character of GT_Underscore, 0 when none
  BOOL Checked;         // check boxes only
  APTR UserData;
};

struct IntuiMessage {
  ULONG Class;
  UWORD Code;
  UWORD Qualifier;
  APTR IAddress;        // the gadget for gadget messages
  WORD MouseX, MouseY;  // inner-area coordinates
  Window* IDCMPWindow;
};

struct Window {
  WORD LeftEdge, TopEdge;      // position on the screen, as asked
  WORD Width, Height;          // inner size
  CONST_STRPTR Title;
  ULONG Flags;
  ULONG IDCMPFlags;            // message classes delivered to UserPort
  RastPort* RPort;             // draws in inner-area coordinates
  MsgPort* UserPort;
  Gadget* FirstGadget;         // head of the attached gadget list
};

// Message classes.
constexpr ULONG IDCMP_MOUSEBUTTONS = 0x00000008;
constexpr ULONG IDCMP_MOUSEMOVE = 0x00000010;
constexpr ULONG IDCMP_GADGETDOWN = 0x00000020;
constexpr ULONG IDCMP_GADGETUP = 0x00000040;
constexpr ULONG IDCMP_CLOSEWINDOW = 0x00000200;
constexpr ULONG IDCMP_RAWKEY = 0x00000400;
constexpr ULONG IDCMP_VANILLAKEY = 0x00200000;

// Window flags.
constexpr ULONG WFLG_SIMPLE_REFRESH = 0x00000040;
constexpr ULONG WFLG_REPORTMOUSE = 0x00000200;
constexpr ULONG WFLG_GIMMEZEROZERO = 0x00000400;
constexpr ULONG WFLG_ACTIVATE = 0x00001000;
constexpr ULONG WFLG_RMBTRAP = 0x00010000;
// Set from the boolean window tags (values of this layer's own).
constexpr ULONG WFLG_DRAGBAR = 0x01000000;
constexpr ULONG WFLG_CLOSEGADGET = 0x02000000;
constexpr ULONG WFLG_BACKDROP = 0x04000000;
constexpr ULONG WFLG_BORDERLESS = 0x08000000;

// Code of an IDCMP_MOUSEBUTTONS message (values of this layer's own).
constexpr UWORD SELECTDOWN = 0x0001;
constexpr UWORD SELECTUP = 0x0081;
// A key release arrives as IDCMP_RAWKEY with the key's raw code plus this.
constexpr UWORD IECODE_UP_PREFIX = 0x0080;

// Window tags (values of this layer's own).
constexpr Tag WA_Dummy = TAG_USER + 0x51000;
constexpr Tag WA_Left = WA_Dummy + 1;
constexpr Tag WA_Top = WA_Dummy + 2;
constexpr Tag WA_InnerWidth = WA_Dummy + 3;
constexpr Tag WA_InnerHeight = WA_Dummy + 4;
constexpr Tag WA_Title = WA_Dummy + 5;
constexpr Tag WA_IDCMP = WA_Dummy + 6;
constexpr Tag WA_Flags = WA_Dummy + 7;
constexpr Tag WA_Activate = WA_Dummy + 8;
constexpr Tag WA_DragBar = WA_Dummy + 9;
constexpr Tag WA_CloseGadget = WA_Dummy + 10;
constexpr Tag WA_GimmeZeroZero = WA_Dummy + 11;
constexpr Tag WA_Backdrop = WA_Dummy + 12;
constexpr Tag WA_Borderless = WA_Dummy + 13;

struct IntuitionIFace : Interface {
  // The public screen of that name, locked; null when there is none.
  Screen* LockPubScreen(CONST_STRPTR name);
  void UnlockPubScreen(CONST_STRPTR name, Screen* screen);
  // Opens a window at WA_Left/WA_Top with inner size WA_InnerWidth x WA_InnerHeight
  // (a negative position is taken as it is); null when it cannot be opened.
  Window* OpenWindowTagList(const NewWindow* newWindow, const TagItem* tags);
  template <class... Args>
  Window* OpenWindowTags(const NewWindow* newWindow, Args... tags) {
    auto list = MakeTagList(tags...);
    return OpenWindowTagList(newWindow, list.data());
  }
  void CloseWindow(Window* window);
  // Attaches `count` gadgets of the chain (-1: all) at `position` in the
  // window's list; returns the position used.
  UWORD AddGList(Window* window, Gadget* gadget, UWORD position, WORD count, Requester* requester);
  void RefreshGList(Gadget* gadget, Window* window, Requester* requester, WORD count);
  // Detaches `count` gadgets (-1: all) from `gadget` on; returns their old position.
  UWORD RemoveGList(Window* window, Gadget* gadget, WORD count);
};
