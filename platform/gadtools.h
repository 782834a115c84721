// Gadget toolkit: buttons and check boxes made from NewGadget records and chained
// after a context gadget, and reading a window's messages.
#pragma once

#include "platform/intuition.h"

struct TextAttr {
  CONST_STRPTR ta_Name;
  UWORD ta_YSize;
  UBYTE ta_Style;
  UBYTE ta_Flags;
};

struct NewGadget {
  WORD ng_LeftEdge, ng_TopEdge;
  WORD ng_Width, ng_Height;
  CONST_STRPTR ng_GadgetText;   // by reference: must outlive the gadget
  TextAttr* ng_TextAttr;
  UWORD ng_GadgetID;
  ULONG ng_Flags;               // 0: label inside a button, left of a check box
  APTR ng_VisualInfo;
  APTR ng_UserData;
};

// Gadget kinds (values of this layer's own).
constexpr ULONG BUTTON_KIND = 0x101;
constexpr ULONG CHECKBOX_KIND = 0x102;

// Gadget tags (values of this layer's own).
constexpr Tag GT_TagBase = TAG_USER + 0x52000;
constexpr Tag GT_Underscore = GT_TagBase + 1;
constexpr Tag GTCB_Checked = GT_TagBase + 2;
constexpr Tag GTCB_Scaled = GT_TagBase + 3;

struct GadToolsIFace : Interface {
  APTR GetVisualInfoA(Screen* screen, const TagItem* tags);
  template <class... Args>
  APTR GetVisualInfo(Screen* screen, Args... tags) {
    auto list = MakeTagList(tags...);
    return GetVisualInfoA(screen, list.data());
  }
  void FreeVisualInfo(APTR visualInfo);
  // Makes the invisible context gadget, stores it in *glistPtr and returns it.
  Gadget* CreateContext(Gadget** glistPtr);
  // Makes a gadget and links it after `previous`; null on failure, and always
  // null when `previous` is null.
  Gadget* CreateGadgetA(ULONG kind, Gadget* previous, const NewGadget* newGadget, const TagItem* tags);
  template <class... Args>
  Gadget* CreateGadget(ULONG kind, Gadget* previous, const NewGadget* newGadget, Args... tags) {
    auto list = MakeTagList(tags...);
    return CreateGadgetA(kind, previous, newGadget, list.data());
  }
  // Frees the whole chain from this gadget on; null is ignored.
  void FreeGadgets(Gadget* glist);
  // The next message of the port, or null at once when none is waiting.
  IntuiMessage* GT_GetIMsg(MsgPort* port);
  void GT_ReplyIMsg(IntuiMessage* message);
};
