// Drawing into a window's inner area: text in a pen, and clearing.
#pragma once

#include "platform/intuition.h"

struct GraphicsIFace : Interface {
  void SetAPen(RastPort* rp, ULONG pen);
  void Move(RastPort* rp, WORD x, WORD y);
  // Draws `count` characters with their baseline at the pen position, then
  // moves the pen past them.
  LONG Text(RastPort* rp, CONST_STRPTR text, ULONG count);
  // Clears the whole inner area to `pen`, taking away every text drawn.
  void SetRast(RastPort* rp, ULONG pen);
};
