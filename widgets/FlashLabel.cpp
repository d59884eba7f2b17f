/*
 * Implements a caption control that sizes itself to its text and repaints whenever a colour, the
 * hover flag or the pressed flag changes. HoverEnter and HoverLeave change the hover flag and fire
 * OnMouseEnter or OnMouseExit only on a real change. Besides Qt's enter and leave, MouseMove and
 * MouseUp also test the pointer against the client rectangle. The pressed flag, set by MouseDown
 * and cleared by MouseUp, moves the drawn text 2 pixels. While constructing_ is true, TextChanged
 * and FontChanged skip the resize, so the constructor's 45 by 18 bounds stand until it is cleared.
 */
#include "widgets/FlashLabel.h"

namespace widgets {

TFlashLabel::TFlashLabel(QWidget* parent) : plat::TCustomControl(parent) {
  SetOpaque(true);  // Paint fills the whole client area
  SetCaption("Caption");
  // AdjustToText measures with the canvas font, so it is kept in step with the control font.
  Canvas().Font().Assign(Font());
  SetBounds(Left(), Top(), 45, 18);
  // From here on, caption and font changes resize the label to its text.
  constructing_ = false;
}

TFlashLabel::~TFlashLabel() = default;

void TFlashLabel::AdjustToText() {
  plat::TCanvas& canvas = Canvas();
  const int w = canvas.TextWidth(Caption());
  const int h = canvas.TextHeight(Caption());
  // This leaves 3 pixels of room on each side: text 40 by 13 gives a label 46 by 19.
  SetBounds(Left(), Top(), w + 6, h + 6);
}

void TFlashLabel::TextChanged() {
  if (!constructing_) AdjustToText();
  Invalidate();
}

void TFlashLabel::FontChanged() {
  // The canvas font is reassigned before measuring, because AdjustToText reads the canvas font,
  // not the control's.
  Canvas().Font().Assign(Font());
  if (!constructing_) AdjustToText();
  Invalidate();
}

void TFlashLabel::SetNormalColor(plat::TColor value) {
  // An equal value returns early, so no repaint is queued.
  if (value == normalColor_) return;
  normalColor_ = value;
  Invalidate();
}

void TFlashLabel::SetHighlightColor(plat::TColor value) {
  if (value == highlightColor_) return;
  highlightColor_ = value;
  Invalidate();
}

void TFlashLabel::SetBackGroundColor(plat::TColor value) {
  if (value == backGroundColor_) return;
  backGroundColor_ = value;
  Invalidate();
}

void TFlashLabel::SetHover(bool value) {
  if (value == hover_) return;
  hover_ = value;
  Invalidate();
}

void TFlashLabel::SetMouseIsDown(bool value) {
  if (value == mouseIsDown_) return;
  mouseIsDown_ = value;
  Invalidate();
}

void TFlashLabel::Paint() {
  plat::TCanvas& canvas = Canvas();
  canvas.Font().Assign(Font());
  canvas.Brush().SetStyle(plat::bsSolid);
  canvas.Brush().SetColor(backGroundColor_);
  canvas.FillRect(ClientRect());
  canvas.Brush().SetStyle(plat::bsClear);
  const int shift = mouseIsDown_ ? 2 : 0;
  // Under the mouse, the caption is drawn twice in the highlight colour, one pixel up-left and one
  // down-right of its normal place; the normal text drawn last sits on this glow.
  if (hover_) {
    canvas.Font().SetColor(highlightColor_);
    canvas.TextOut(1 + shift, 1 + shift, Caption());
    canvas.TextOut(3 + shift, 3 + shift, Caption());
  }
  canvas.Font().SetColor(normalColor_);
  canvas.TextOut(2 + shift, 2 + shift, Caption());
}

// Hover follows the pointer: Qt's enter and leave where it gives them, and
// the pointer position of every move and release, since Qt holds back the
// leave while a button is held.

void TFlashLabel::HoverEnter() {
  // MouseMove calls this on every move, so the guard keeps the event to one per real change.
  if (hover_) return;
  SetHover(true);
  if (OnMouseEnter) OnMouseEnter(this);
}

void TFlashLabel::HoverLeave() {
  if (!hover_) return;
  SetHover(false);
  if (OnMouseExit) OnMouseExit(this);
}

void TFlashLabel::CMMouseEnter() { HoverEnter(); }
void TFlashLabel::CMMouseLeave() { HoverLeave(); }

void TFlashLabel::MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  SetMouseIsDown(true);
  plat::TCustomControl::MouseDown(button, shift, x, y);
}

void TFlashLabel::MouseMove(plat::TShiftState shift, int x, int y) {
  if (ClientRect().Contains(x, y))
    HoverEnter();
  else
    HoverLeave();
  plat::TCustomControl::MouseMove(shift, x, y);
}

void TFlashLabel::MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  SetMouseIsDown(false);
  // A release outside the label clears hover first, so the test below rejects the click even when
  // Qt has held back the leave.
  if (!ClientRect().Contains(x, y)) HoverLeave();
  if (hover_ && OnClick) OnClick(this);
  plat::TCustomControl::MouseUp(button, shift, x, y);
}

}  // namespace widgets
