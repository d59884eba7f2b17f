// What the flat buttons (TFlatButton here, the client's TFlatSpeedButton)
// and the flat check box have in common: the derived ("advanced") colours,
// the colour set of a button face with its fill and frame, the glyph with
// its placement rules, the caption, and the notice to a button group.
#pragma once

#include <string>

#include "platform/draw/Bitmap.h"
#include "platform/draw/Canvas.h"
#include "widgets/FlatUtils.h"
#include "widgets/TFlatButtonLogic.h"

namespace plat {
class TCustomControl;
}

namespace widgets {

// The flat colour scheme.
inline constexpr plat::TColor kFlatFaceColor = 0xE1EAEB;
inline constexpr plat::TColor kFlatDownColor = 0xC5D6D9;
inline constexpr plat::TColor kFlatBorderColor = 0x8396A0;

// The derived colours of a flat control: the percentages (0..100) by which
// the focused, down and border colours follow the base colour, and whether
// they are in use.
struct TFlatAdvColors {
  int Focused = 10;
  int Down = 10;
  int Border = 50;
  bool Use = false;

  // A percentage brought into 0..100.
  static int Clamp(int value);
  // With Use on, derives the three colours from base (CalcAdvColor: the
  // focused one lighter, the others darker); otherwise leaves them.
  void Apply(plat::TColor base, plat::TColor& focused, plat::TColor& down, plat::TColor& border) const;
};

// The colours of a flat button: its face, the face under the mouse and
// pressed, the frame, and the raised/sunken frame's light and dark sides.
struct TFlatButtonColors {
  plat::TColor Face = kFlatFaceColor;
  plat::TColor Focused = kFlatFaceColor;
  plat::TColor Down = kFlatDownColor;
  plat::TColor Border = kFlatBorderColor;
  plat::TColor HighLight = plat::clWhite;
  plat::TColor Shadow = plat::clBlack;
  TFlatAdvColors Adv;

  // Derives Focused, Down and Border from Face when the derived colours are
  // in use.
  void CalcAdvColors() { Adv.Apply(Face, Focused, Down, Border); }
  // What fills the face; clNone: no face, the parent shows.
  plat::TColor FaceFill(TTransparentMode mode, TFlatButtonState state, bool hovered) const;
  // The frame: flat in Border when disabled or idle (idleWidth pixels wide
  // for a button that is up and not under the mouse), sunken when down,
  // raised under the mouse.
  void PaintFrame(plat::TCanvas& canvas, const plat::TRect& client, TFlatButtonState state, bool hovered,
                  int idleWidth) const;
};

// The glyph of a flat button and how it sits beside the caption.
struct TFlatGlyph {
  plat::TBitmap Glyph;
  TButtonLayout Layout = blGlyphTop;
  int Margin = -1;
  int NumGlyphs = 1;
  int Spacing = 4;

  // Copies the glyph; a strip of square images sets NumGlyphs.
  void SetGlyph(const plat::TBitmap& value);
  // These answer whether the value changed (the button then repaints).
  bool SetLayout(TButtonLayout value);
  bool SetMargin(int value);     // -1 or more; other values are ignored
  bool SetNumGlyphs(int value);  // brought into 1..4
  bool SetSpacing(int value);

  // Places the glyph and the caption in client moved by offset.
  void LayOut(plat::TCanvas& canvas, const plat::TRect& client, plat::TPoint offset, const std::string& caption,
              plat::TPoint& glyphPos, plat::TRect& textBounds) const;
  // Draws the strip's image for the state at pos (greyed where the state
  // asks), transparent on the colour of its bottom-left pixel.
  void Paint(plat::TCanvas& canvas, plat::TPoint pos, TFlatButtonState state) const;
};

// Draws a caption in textBounds with the DrawText format (by default on one
// line, centred): engraved when disabled, otherwise in fontColor.
void PaintFlatCaption(plat::TCanvas& canvas, const std::string& caption, const plat::TRect& textBounds, bool disabled,
                      plat::TColor fontColor,
                      unsigned format = plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);

// Sends the button-pressed notice (groupIndex, button) to every control of
// the button's parent; nothing without a parent.
void TellButtonGroup(plat::TCustomControl& button, int groupIndex);

}  // namespace widgets
