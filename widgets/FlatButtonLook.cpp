/*
 * Implements the look shared by both control bases. Each setter stores its value and invalidates;
 * the derived-colour setters also clamp the value and derive Focused, Down and Border from Face
 * again. PaintButton lays out the glyph and caption first, then paints the face fill, the frame,
 * the glyph and the caption, in that order, from colors_ and glyph_. The two explicit
 * instantiations at the end give the code for the bases declared extern in the header.
 */
#include "widgets/FlatButtonLook.h"

namespace widgets {

template <class TControlBase>
void TFlatButtonLook<TControlBase>::SetTransparentMode(TTransparentMode value) {
  transparentMode_ = value;
  this->Invalidate();
}

template <class TControlBase>
void TFlatButtonLook<TControlBase>::SetColorOf(plat::TColor& field, plat::TColor value) {
  field = value;
  this->Invalidate();
}

template <class TControlBase>
void TFlatButtonLook<TControlBase>::SetAdvColorOf(int& field, int value) {
  // The value is clamped before deriving, so 150 is stored as 100.
  field = TFlatAdvColors::Clamp(value);
  colors_.CalcAdvColors();
  this->Invalidate();
}

template <class TControlBase>
void TFlatButtonLook<TControlBase>::SetUseAdvColors(bool value) {
  // An unchanged value returns, so ParentColor is left alone.
  if (value == colors_.Adv.Use) return;
  colors_.Adv.Use = value;
  // Turning derived colours on makes the button follow its parent's colour; turning them off
  // clears ParentColor.
  this->SetParentColor(value);
  // Apply does nothing while Use is off, so turning it off keeps the colours last derived.
  colors_.CalcAdvColors();
  this->Invalidate();
}

template <class TControlBase>
void TFlatButtonLook<TControlBase>::SetGlyph(const plat::TBitmap& value) {
  glyph_.SetGlyph(value);
  this->Invalidate();
}

template <class TControlBase>
void TFlatButtonLook<TControlBase>::Click() {
  // The modal result is set before the base Click, so it is already on the window when OnClick
  // runs.
  if (this->parentWidget()) plat::SetParentModalResult(this, modalResult_);
  TControlBase::Click();
}

template <class TControlBase>
void TFlatButtonLook<TControlBase>::ParentColorChanged() {
  if (colors_.Adv.Use) {
    this->SetParentColor(true);
    colors_.CalcAdvColors();
  }
  TControlBase::ParentColorChanged();
  this->Invalidate();
}

template <class TControlBase>
void TFlatButtonLook<TControlBase>::SysColorChange() {
  // Derives again from the face, since ColorToRGB may now resolve system colours differently.
  if (colors_.Adv.Use) {
    this->SetParentColor(true);
    colors_.CalcAdvColors();
  }
  this->Invalidate();
}

template <class TControlBase>
void TFlatButtonLook<TControlBase>::PaintButton(TFlatButtonState state, bool hovered, int idleFrameWidth,
                                                bool paintParent) {
  plat::TCanvas& canvas = this->Canvas();
  // The layout measures the caption with the canvas font, so the font is assigned first.
  canvas.Font().Assign(this->Font());
  const plat::TRect client = this->ClientRect();

  // Down and exclusive states move the glyph and caption one pixel right and down.
  const plat::TPoint offset = (state == bsDown || state == bsExclusive) ? plat::Point(1, 1) : plat::Point(0, 0);
  plat::TPoint glyphPos;
  plat::TRect textBounds;
  glyph_.LayOut(canvas, client, offset, this->Caption(), glyphPos, textBounds);

  const plat::TColor fill = colors_.FaceFill(transparentMode_, state, hovered);
  if (fill != plat::clNone) {
    canvas.Brush().SetStyle(plat::bsSolid);
    canvas.Brush().SetColor(fill);
    canvas.FillRect(client);
  } else if (paintParent) {
    PaintParentBackground(this, canvas);
  }

  colors_.PaintFrame(canvas, client, state, hovered, idleFrameWidth);
  glyph_.Paint(canvas, glyphPos, state);
  // The caption is drawn last, over the face, frame and glyph.
  PaintFlatCaption(canvas, this->Caption(), textBounds, state == bsDisabled, this->Font().Color());
}

template class TFlatButtonLook<plat::TCustomControl>;
template class TFlatButtonLook<plat::TGraphicControl>;

}  // namespace widgets
