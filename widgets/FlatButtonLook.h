// TFlatButtonLook<TControlBase>: the look that the flat button (a
// focusable plat::TCustomControl) and the client's flat speed button (a
// plat::TGraphicControl) share: the transparent mode, the face and frame
// colours with the derived ("advanced") colours, the glyph, the modal
// result a click sets, and the painting of face, frame, glyph and caption.
// Each button keeps its own state rules and input handling.
#pragma once

#include "platform/draw/Bitmap.h"
#include "platform/gui/Controls.h"
#include "widgets/FlatButtonParts.h"
#include "widgets/FlatUtils.h"
#include "widgets/TFlatButtonLogic.h"

namespace widgets {

template <class TControlBase>
class TFlatButtonLook : public TControlBase {
 public:
  using TControlBase::TControlBase;

  TTransparentMode TransparentMode() const { return transparentMode_; }
  void SetTransparentMode(TTransparentMode value);

  // The face colour. It is the button's own (the inherited control colour
  // keeps following the parent while ParentColor is on).
  plat::TColor Color() const { return colors_.Face; }
  void SetColor(plat::TColor value) { SetColorOf(colors_.Face, value); }
  plat::TColor ColorFocused() const { return colors_.Focused; }
  void SetColorFocused(plat::TColor value) { SetColorOf(colors_.Focused, value); }
  plat::TColor ColorDown() const { return colors_.Down; }
  void SetColorDown(plat::TColor value) { SetColorOf(colors_.Down, value); }
  plat::TColor ColorBorder() const { return colors_.Border; }
  void SetColorBorder(plat::TColor value) { SetColorOf(colors_.Border, value); }
  plat::TColor ColorHighLight() const { return colors_.HighLight; }
  void SetColorHighLight(plat::TColor value) { SetColorOf(colors_.HighLight, value); }
  plat::TColor ColorShadow() const { return colors_.Shadow; }
  void SetColorShadow(plat::TColor value) { SetColorOf(colors_.Shadow, value); }

  // Percentages 0..100 (other values are brought into the range).
  int AdvColorFocused() const { return colors_.Adv.Focused; }
  void SetAdvColorFocused(int value) { SetAdvColorOf(colors_.Adv.Focused, value); }
  int AdvColorDown() const { return colors_.Adv.Down; }
  void SetAdvColorDown(int value) { SetAdvColorOf(colors_.Adv.Down, value); }
  int AdvColorBorder() const { return colors_.Adv.Border; }
  void SetAdvColorBorder(int value) { SetAdvColorOf(colors_.Adv.Border, value); }
  bool UseAdvColors() const { return colors_.Adv.Use; }
  void SetUseAdvColors(bool value);

  // The glyph (copied). A strip of square images sets NumGlyphs.
  const plat::TBitmap& Glyph() const { return glyph_.Glyph; }
  void SetGlyph(const plat::TBitmap& value);
  TButtonLayout Layout() const { return glyph_.Layout; }
  void SetLayout(TButtonLayout value) { RepaintIf(glyph_.SetLayout(value)); }
  int Margin() const { return glyph_.Margin; }
  void SetMargin(int value) { RepaintIf(glyph_.SetMargin(value)); }  // -1 or more; other values are ignored
  int NumGlyphs() const { return glyph_.NumGlyphs; }
  void SetNumGlyphs(int value) { RepaintIf(glyph_.SetNumGlyphs(value)); }  // 1..4
  int Spacing() const { return glyph_.Spacing; }
  void SetSpacing(int value) { RepaintIf(glyph_.SetSpacing(value)); }

  int ModalResult() const { return modalResult_; }
  void SetModalResult(int value) { modalResult_ = value; }
  // Sets the window's modal result (when the button has a parent), then
  // fires OnClick.
  void Click() override;

 protected:
  // With the derived colours in use, the button takes its parent's colour
  // again and derives from it.
  void ParentColorChanged() override;
  void SysColorChange() override;

  // Paints the button in a state: the face (where it has no colour the
  // parent shows, painted first when paintParent is set, else left as it
  // is), the frame (idleFrameWidth wide while up and not hovered), the
  // glyph and the caption, both moved by a pixel while down.
  void PaintButton(TFlatButtonState state, bool hovered, int idleFrameWidth, bool paintParent);

  TTransparentMode transparentMode_ = tmNone;
  TFlatButtonColors colors_;
  TFlatGlyph glyph_;
  int modalResult_ = 0;

 private:
  void SetColorOf(plat::TColor& field, plat::TColor value);
  void SetAdvColorOf(int& field, int value);
  void RepaintIf(bool changed) {
    if (changed) this->Invalidate();
  }
};

extern template class TFlatButtonLook<plat::TCustomControl>;
extern template class TFlatButtonLook<plat::TGraphicControl>;

}  // namespace widgets
