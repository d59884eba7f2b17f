// Drawing helpers of the flat controls: 3D frames, the parent's background
// under a control, greyed glyphs, the derived ("advanced") colours, the
// layout of glyph and caption on a button face, and font line heights.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/draw/Bitmap.h"
#include "platform/draw/Canvas.h"
#include "platform/draw/Graphics.h"

class QWidget;

namespace widgets {

enum TButtonLayout : uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// width nested one-pixel frames: top and left in topColor, bottom and right
// in bottomColor, from the outside in (right and bottom exclusive).
// rect is the area framed; width 0 draws nothing.
void DrawFrame3D(plat::TCanvas& canvas, plat::TRect rect, plat::TColor topColor, plat::TColor bottomColor, int width);

// Paints what the parent shows under the control into the canvas (nothing
// without a parent): the canvas state is saved, the origin moved by minus
// the control's left and top, the canvas clipped to the parent's client
// area, the parent's background and painting drawn, the state restored.
void PaintParentBackground(QWidget* control, plat::TCanvas& canvas);

// A new bitmap of the glyph's size filled with back, with the glyph's shape
// (every pixel not of the mask colour) painted in highlightColor at (1, 1)
// when highlight, then in shadowColor at (0, 0).
std::unique_ptr<plat::TBitmap> MakeGrayedGlyph(const plat::TBitmap& glyph, plat::TColor maskColor, plat::TColor back,
                                               bool highlight, plat::TColor shadowColor, plat::TColor highlightColor);

// The derived colour: fallback when pct is 0; else the base colour (system
// colours resolved) with its luminance on the 240 scale raised by 10, then
// lowered by pct (at least 0) when darker or raised by pct (at most 100)
// when lighter.
plat::TColor CalcAdvColor(plat::TColor base, plat::TColor fallback, int pct, bool darker);

// Places the glyph (numGlyphs images side by side; null or empty for none)
// and the caption (measured on the canvas in its font, one line) in the
// client rectangle moved by offset. margin and spacing of -1 mean
// "automatic". Writes the glyph's top-left and the caption's rectangle.
void LayoutGlyphAndCaption(plat::TCanvas& canvas, const plat::TRect& client, plat::TPoint offset,
                           const std::string& caption, int numGlyphs, const plat::TBitmap* glyph, int margin,
                           int spacing, TButtonLayout layout, plat::TPoint& glyphPos, plat::TRect& textBounds);

// The smaller of two 16-bit unsigned values.
uint16_t FlatMinWord(uint16_t a, uint16_t b);

// The line height of a font: its text height h from the screen's text
// metrics, then round(h + h / 8) (halves to even).
int CalcFontLineHeight(const plat::TFont& font);

// True when the rectangles overlap (share at least one pixel).
bool RectsIntersect(const plat::TRect& a, const plat::TRect& b);

}  // namespace widgets
