/*
 * Implements the button parts. TFlatAdvColors derives colours through CalcAdvColor.
 * TFlatButtonColors picks the face fill and the frame for a state. TFlatGlyph stores the glyph
 * strip and its placement settings. Its setters answer whether anything changed, so the owning
 * control decides when to repaint. LayOut computes the glyph position and text rectangle that
 * Paint and PaintFlatCaption then draw at. TellButtonGroup passes a press on to the button's
 * siblings.
 */
#include "widgets/FlatButtonParts.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/gui/Controls.h"

namespace widgets {

using plat::TColor;

// --- TFlatAdvColors -------------------------------------------------------------

int TFlatAdvColors::Clamp(int value) { return std::clamp(value, 0, 100); }

void TFlatAdvColors::Apply(TColor base, TColor& focused, TColor& down, TColor& border) const {
  if (!Use) return;
  // Focused is made lighter, Down and Border darker; a percentage of 0 keeps that colour as it is.
  focused = CalcAdvColor(base, focused, Focused, false);
  down = CalcAdvColor(base, down, Down, true);
  border = CalcAdvColor(base, border, Border, true);
}

// --- TFlatButtonColors ----------------------------------------------------------

TColor TFlatButtonColors::FaceFill(TTransparentMode mode, TFlatButtonState state, bool hovered) const {
  // Transparent modes are decided first; tmNone falls through to the plain state table.
  switch (mode) {
    case tmAlways:
      return plat::clNone;
    case tmNotFocused:
      // With tmNotFocused there is no face until hovered; hovered, the fill is Face when disabled,
      // Down when down, and Focused when up or exclusive.
      if (!hovered) return plat::clNone;
      if (state == bsDisabled) return Face;
      if (state == bsDown) return Down;
      return Focused;
    case tmNone:
      break;
  }
  switch (state) {
    case bsUp:
      return hovered ? Focused : Face;
    case bsDisabled:
      return Face;
    case bsDown:
      return Down;
    case bsExclusive:
      // Exclusive acts like a held button, showing Down unless the mouse is over it.
      return hovered ? Focused : Down;
  }
  // This is reached only for a state outside the four enumerators.
  return Face;
}

void TFlatButtonColors::PaintFrame(plat::TCanvas& canvas, const plat::TRect& client, TFlatButtonState state,
                                   bool hovered, int idleWidth) const {
  switch (state) {
    case bsDisabled:
      DrawFrame3D(canvas, client, Border, Border, 1);
      break;
    case bsDown:
    case bsExclusive:
      // The frame is sunken, dark on top-left and light on bottom-right; the hovered raised frame
      // swaps the two.
      DrawFrame3D(canvas, client, Shadow, HighLight, 1);
      break;
    case bsUp:
      if (hovered)
        DrawFrame3D(canvas, client, HighLight, Shadow, 1);
      else
        DrawFrame3D(canvas, client, Border, Border, idleWidth);
      break;
  }
}

// --- TFlatGlyph -----------------------------------------------------------------

void TFlatGlyph::SetGlyph(const plat::TBitmap& value) {
  // Self-assignment is skipped; NumGlyphs is worked out again only for a non-empty glyph.
  if (&value != &Glyph) Glyph.Assign(value);
  if (!Glyph.Empty()) NumGlyphs = NumGlyphsForGlyph(Glyph.Width(), Glyph.Height(), NumGlyphs);
}

bool TFlatGlyph::SetLayout(TButtonLayout value) {
  if (value == Layout) return false;
  Layout = value;
  return true;
}

bool TFlatGlyph::SetMargin(int value) {
  // Values below -1 are ignored rather than clamped; -1 asks for an automatic margin.
  if (value < -1 || value == Margin) return false;
  Margin = value;
  return true;
}

bool TFlatGlyph::SetNumGlyphs(int value) {
  // The value is clamped, so 0 becomes 1 and 7 becomes 4 before comparing.
  value = std::clamp(value, 1, 4);
  if (value == NumGlyphs) return false;
  NumGlyphs = value;
  return true;
}

bool TFlatGlyph::SetSpacing(int value) {
  if (value == Spacing) return false;
  Spacing = value;
  return true;
}

void TFlatGlyph::LayOut(plat::TCanvas& canvas, const plat::TRect& client, plat::TPoint offset,
                        const std::string& caption, plat::TPoint& glyphPos, plat::TRect& textBounds) const {
  // An empty glyph is passed as null, so the layout gives it no size.
  LayoutGlyphAndCaption(canvas, client, offset, caption, NumGlyphs, Glyph.Empty() ? nullptr : &Glyph, Margin, Spacing,
                        Layout, glyphPos, textBounds);
}

void TFlatGlyph::Paint(plat::TCanvas& canvas, plat::TPoint pos, TFlatButtonState state) const {
  if (Glyph.Empty()) return;
  // NumGlyphs is a public field, so it is clamped again here.
  const int n = std::clamp(NumGlyphs, 1, 4);
  const int w = Glyph.Width() / n;
  const int h = Glyph.Height();
  // A strip narrower than its image count, such as width 3 with 4 images, gives w 0, and nothing
  // is drawn.
  if (w <= 0) return;
  // The bottom-left pixel of the whole strip names the transparent colour.
  TColor transparent = Glyph.Pixel(0, h - 1);
  const TGlyphChoice choice = ChooseGlyphImage(n, state);
  plat::TBitmap image(w, h);
  // Copies image choice.Index out of the strip: index 2 with w 16 takes columns 32 to 47.
  image.Canvas().CopyRect(plat::Rect(0, 0, w, h), Glyph, plat::Rect(choice.Index * w, 0, (choice.Index + 1) * w, h));
  if (choice.Grayed) {
    std::unique_ptr<plat::TBitmap> grayed =
        MakeGrayedGlyph(image, plat::clBlack, plat::ColorToRGB(plat::clBtnFace), true,
                        plat::ColorToRGB(plat::clBtnShadow), plat::ColorToRGB(plat::clBtnHighlight));
    // The greyed copy has its own background, so its bottom-left pixel replaces the transparent
    // colour.
    transparent = grayed->Pixel(0, grayed->Height() - 1);
    canvas.DrawTransparent(pos.X, pos.Y, *grayed, transparent);
  } else {
    canvas.DrawTransparent(pos.X, pos.Y, image, transparent);
  }
}

// --- Caption and group ----------------------------------------------------------

void PaintFlatCaption(plat::TCanvas& canvas, const std::string& caption, const plat::TRect& textBounds, bool disabled,
                      TColor fontColor, unsigned format) {
  if (caption.empty()) return;
  canvas.Brush().SetStyle(plat::bsClear);
  plat::TRect r = textBounds;
  // The engraved look draws a highlight copy one pixel down-right, then the shadow copy at the
  // true place over it.
  if (disabled) {
    r.Offset(1, 1);
    canvas.Font().SetColor(plat::clBtnHighlight);
    canvas.DrawText(caption, r, format);
    r = textBounds;
    canvas.Font().SetColor(plat::clBtnShadow);
    canvas.DrawText(caption, r, format);
  } else {
    canvas.Font().SetColor(fontColor);
    canvas.DrawText(caption, r, format);
  }
}

void TellButtonGroup(plat::TCustomControl& button, int groupIndex) {
  QWidget* parent = button.parentWidget();
  if (!parent) return;
  plat::TMessage m;
  m.Msg = plat::CM_BUTTONPRESSED;
  m.WParam = groupIndex;
  // The sender's address travels in LParam next to the group index, so each receiver can identify
  // the button pressed.
  m.LParam = reinterpret_cast<intptr_t>(&button);
  // The button is itself a child of this parent, so it receives the notice too.
  plat::BroadcastToChildren(parent, m);
}

}  // namespace widgets
