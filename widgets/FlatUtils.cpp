/*
 * Implements the flat drawing helpers on the platform canvas. DrawFrame3D and MakeGrayedGlyph draw
 * directly. PaintParentBackground paints the parent under the control's area. CalcAdvColor works
 * through the HSL conversions of HSLUtils. LayoutGlyphAndCaption does the arithmetic that places a
 * glyph strip and a one-line caption. No function keeps state between calls; each works only on
 * the canvas or bitmap it is given.
 */
#include "widgets/FlatUtils.h"

#include <QWidget>
#include <algorithm>

#include "platform/core/MathUtil.h"
#include "platform/gui/Controls.h"
#include "platform/draw/QPainterCanvas.h"
#include "widgets/HSLUtils.h"

namespace widgets {

using namespace plat;

void DrawFrame3D(TCanvas& canvas, TRect rect, TColor topColor, TColor bottomColor, int width) {
  canvas.Pen().SetWidth(1);
  // Right and bottom are made inclusive, so a rect of 0,0,10,10 is framed along pixels 0 to 9.
  --rect.Bottom;
  --rect.Right;
  // Each pass draws one ring and shrinks it by a pixel on each side: width 2 on 10 by 10 frames
  // 0..9, then 1..8.
  while (width > 0) {
    --width;
    const TPoint topRight(rect.Right, rect.Top);
    TPoint bottomLeft(rect.Left, rect.Bottom);
    canvas.Pen().SetColor(topColor);
    const TPoint top[] = {bottomLeft, rect.TopLeft(), topRight};
    canvas.Polyline(top);
    canvas.Pen().SetColor(bottomColor);
    // The bottom stroke ends one pixel past the bottom-left corner.
    --bottomLeft.X;
    const TPoint bottom[] = {topRight, rect.BottomRight(), bottomLeft};
    canvas.Polyline(bottom);
    rect.Inflate(-1, -1);
  }
}

void PaintParentBackground(QWidget* control, TCanvas& canvas) {
  if (!control) return;
  QWidget* parent = control->parentWidget();
  if (!parent) return;
  // The parent paints with the canvas's pen, brush and font; they are the
  // control's again afterwards, like the rest of the device state.
  const TPen pen(canvas.Pen());
  const TBrush brush(canvas.Brush());
  const TFont font(canvas.Font());
  const int saved = canvas.SaveDC();
  // Moves the origin so the parent's coordinates land on the control: for a control at (20, 30),
  // the parent's point (20, 30) falls on the control's (0, 0).
  canvas.MoveWindowOrg(-control->x(), -control->y());
  // The clip is given in parent coordinates, since the origin has already moved.
  canvas.IntersectClipRect(0, 0, parent->width(), parent->height());
  PaintWidgetInto(parent, canvas);
  canvas.RestoreDC(saved);
  canvas.Pen().Assign(pen);
  canvas.Brush().Assign(brush);
  canvas.Font().Assign(font);
}

std::unique_ptr<TBitmap> MakeGrayedGlyph(const TBitmap& glyph, TColor maskColor, TColor back, bool highlight,
                                         TColor shadowColor, TColor highlightColor) {
  const int w = glyph.Width(), h = glyph.Height();
  auto result = std::make_unique<TBitmap>(w, h);
  // A zero-sized glyph still yields a non-null bitmap of that size.
  if (w == 0 || h == 0) return result;
  const TColor mask = ColorToRGB(maskColor);
  // The shape: every pixel that is not of the mask colour.
  std::vector<bool> shape(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) shape[static_cast<size_t>(y) * w + x] = glyph.Pixel(x, y) != mask;
  QImage& img = result->MutableImage();
  auto rgb = [](TColor c) {
    TColor v = ColorToRGB(c);
    return qRgb(GetRValue(v), GetGValue(v), GetBValue(v));
  };
  img.fill(rgb(back));
  if (highlight) {
    const QRgb hl = rgb(highlightColor);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (shape[static_cast<size_t>(y) * w + x] && x + 1 < w && y + 1 < h) img.setPixel(x + 1, y + 1, hl);
  }
  const QRgb shadow = rgb(shadowColor);
  // The shadow pass comes second, so it covers the highlight wherever they overlap.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (shape[static_cast<size_t>(y) * w + x]) img.setPixel(x, y, shadow);
  result->Changed();
  return result;
}

TColor CalcAdvColor(TColor base, TColor fallback, int pct, bool darker) {
  // A percentage of 0 means no derivation, so the stored colour stays.
  if (pct == 0) return fallback;
  int h, s, l;
  RGBToHSLScaled(ColorToRGB(base), h, s, l);
  // Lightness is raised by 10 before the percentage: lightness 50 with pct 10 gives 50 when darker
  // and 70 when lighter.
  l += 10;
  if (darker)
    l = std::max(0, l - pct);
  else
    l = std::min(100, l + pct);
  return HSLScaledToRGB(h, s, l);
}

void LayoutGlyphAndCaption(TCanvas& canvas, const TRect& client, TPoint offset, const std::string& caption,
                           int numGlyphs, const TBitmap* glyph, int margin, int spacing, TButtonLayout layout,
                           TPoint& glyphPos, TRect& textBounds) {
  const TSize clientSize(client.Width(), client.Height());
  TSize glyphSize;
  // This is one image's size: a 64 by 16 strip with 4 glyphs gives 16 by 16.
  if (glyph && !glyph->Empty()) glyphSize = TSize(glyph->Width() / std::max(1, numGlyphs), glyph->Height());
  TSize textSize;
  if (!caption.empty()) {
    textBounds = TRect(0, 0, clientSize.cx, 0);
    // DT_CALCRECT only measures, leaving textBounds as the caption's size at the origin; it is
    // moved into place at the end.
    canvas.DrawText(caption, textBounds, DT_CALCRECT | DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    textSize = TSize(textBounds.Width(), textBounds.Height());
  } else {
    textBounds = TRect();
  }
  TPoint textPos;
  if (layout == blGlyphLeft || layout == blGlyphRight) {
    // The cross axis is centred: client height 24 and glyph 16 give y = (24 - 16 + 1) / 2 = 4.
    glyphPos.Y = (clientSize.cy - glyphSize.cy + 1) / 2;
    textPos.Y = (clientSize.cy + 1 - textSize.cy) / 2;
  } else {
    glyphPos.X = (clientSize.cx - glyphSize.cx + 1) / 2;
    textPos.X = (clientSize.cx + 1 - textSize.cx) / 2;
  }
  // Without both a glyph and text, there is nothing to separate.
  if (textSize.cx == 0 || glyphSize.cx == 0) spacing = 0;

  const bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;
  const int clientAxis = horizontal ? clientSize.cx : clientSize.cy;
  const int glyphAxis = horizontal ? glyphSize.cx : glyphSize.cy;
  const int textAxis = horizontal ? textSize.cx : textSize.cy;
  if (margin == -1) {
    if (spacing == -1) {
      const int total = glyphAxis + textAxis;
      // With both automatic, the free space is cut into three equal gaps: axis 100, glyph 16 and
      // text 44 give margin and spacing 13.
      margin = (clientAxis - total) / 3;
      spacing = margin;
    } else {
      const int total = glyphAxis + spacing + textAxis;
      // The margin centres the group: axis 100, glyph 16, spacing 4 and text 40 give (100 - 60 +
      // 1) / 2 = 20.
      margin = (clientAxis - total + 1) / 2;
    }
  } else if (spacing == -1) {
    const int total = clientAxis - (margin + glyphAxis);
    // With a fixed margin, the text is centred in the room after the glyph: axis 100, margin 4,
    // glyph 16 and text 40 give spacing 20.
    spacing = (total - textAxis) / 2;
  }

  switch (layout) {
    case blGlyphLeft:
      glyphPos.X = margin;
      textPos.X = glyphPos.X + glyphSize.cx + spacing;
      break;
    case blGlyphRight:
      // Right and bottom layouts measure the margin from the far edge and put the text before the
      // glyph.
      glyphPos.X = clientSize.cx - margin - glyphSize.cx;
      textPos.X = glyphPos.X - spacing - textSize.cx;
      break;
    case blGlyphTop:
      glyphPos.Y = margin;
      textPos.Y = glyphPos.Y + glyphSize.cy + spacing;
      break;
    case blGlyphBottom:
      glyphPos.Y = clientSize.cy - margin - glyphSize.cy;
      textPos.Y = glyphPos.Y - spacing - textSize.cy;
      break;
  }
  // Positions so far are client-relative; the client origin and the press offset are added last.
  glyphPos.X += client.Left + offset.X;
  glyphPos.Y += client.Top + offset.Y;
  textBounds.Offset(textPos.X + client.Left + offset.X, textPos.Y + client.Top + offset.Y);
}

uint16_t FlatMinWord(uint16_t a, uint16_t b) { return a < b ? a : b; }

int CalcFontLineHeight(const TFont& font) {
  // A fresh screen canvas measures the font, apart from any control's canvas.
  QPainterCanvas screen;
  screen.Font().Assign(font);
  const int h = screen.GetTextMetrics().tmHeight;
  // h 16 gives 18; h 13 gives round(14.625) = 15.
  return RoundToInt(h + h / 8.0);
}

bool RectsIntersect(const TRect& a, const TRect& b) {
  TRect r;
  // r receives the overlap and is not used.
  return IntersectRect(r, a, b);
}

}  // namespace widgets
