// Graphics: text in a pen and clearing, recorded in the window model.
#include "platform/graphics.h"

#include "platform/os_state.h"

namespace {

constexpr WORD kCharWidth = 8;  // the window's font: 8 pixels a character

// The open window's model when `rp` draws into it, else null.
platform::WindowModel* ModelOf(const RastPort* rp) {
  if (rp == nullptr || platform::OpenWindowRecord(rp->Owner) == nullptr) return nullptr;
  return &platform::Os().model;
}

}  // namespace

void GraphicsIFace::SetAPen(RastPort* rp, ULONG pen) {
  if (rp != nullptr) rp->APen = static_cast<UBYTE>(pen);
}

void GraphicsIFace::Move(RastPort* rp, WORD x, WORD y) {
  if (rp == nullptr) return;
  rp->PenX = x;
  rp->PenY = y;
}

LONG GraphicsIFace::Text(RastPort* rp, CONST_STRPTR text, ULONG count) {
  platform::WindowModel* model = ModelOf(rp);
  if (model == nullptr || text == nullptr || count == 0) return 0;
  model->texts.push_back(platform::ModelText{rp->PenX, rp->PenY, rp->APen, std::string(text, count)});
  rp->PenX = static_cast<WORD>(rp->PenX + static_cast<WORD>(count) * kCharWidth);
  platform::ModelChanged();
  return 0;
}

void GraphicsIFace::SetRast(RastPort* rp, ULONG) {
  platform::WindowModel* model = ModelOf(rp);
  if (model == nullptr) return;
  model->texts.clear();
  platform::ModelChanged();
}
