// Screen painting and direct printing of the non-text items, and the
// palette copy of pictures.
#include <algorithm>
#include <exception>

#include "platform/core/MathUtil.h"
#include "richdoc/core/items/RDBreakItem.h"
#include "richdoc/core/items/RDBulletItem.h"
#include "richdoc/core/items/RDControlItem.h"
#include "richdoc/core/items/RDGraphicItem.h"
#include "richdoc/core/style/RDStyle.h"

namespace richdoc {

using plat::TCanvas;
using plat::TRect;

namespace {

// The rules run this far inside their line, and this far below its top.
constexpr int kRuleInset = 5;

// A one-pixel solid outline with a clear brush.
void FrameRectangle(TCanvas& canvas, const TRect& r, TColor color) {
  canvas.Pen().SetColor(color);
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetStyle(plat::psSolid);
  canvas.Brush().SetStyle(plat::bsClear);
  canvas.Rectangle(r);
}

// Draws graphic into dest, stretched when stretch, else at its own size at
// dest's top-left; a metafile is clipped to dest.
void DrawGraphic(TCanvas& canvas, const TGraphic& graphic, const TRect& dest, bool stretch) {
  const bool clip = dynamic_cast<const TMetafileGraphic*>(&graphic) != nullptr;
  if (clip) {
    canvas.SaveDC();
    canvas.IntersectClipRect(dest);
  }
  if (stretch)
    graphic.Draw(canvas, dest);
  else
    graphic.Draw(canvas, dest.Left, dest.Top);
  if (clip) canvas.RestoreDC();
}

// The sunken outline of [left, right) x [top, bottom): left and top edges
// in shadow, right and bottom edges in face.
void SunkenBox(TCanvas& canvas, int left, int top, int right, int bottom, TColor shadow, TColor face) {
  canvas.Pen().SetColor(shadow);
  canvas.MoveTo(left, bottom - 1);
  canvas.LineTo(left, top);
  canvas.LineTo(right - 1, top);
  canvas.Pen().SetColor(face);
  canvas.LineTo(right - 1, bottom - 1);
  canvas.LineTo(left, bottom - 1);
}

void HorizontalLine(TCanvas& canvas, int left, int right, int y, TColor color, int width) {
  canvas.Pen().SetColor(color);
  canvas.Pen().SetWidth(width);
  canvas.MoveTo(left, y);
  canvas.LineTo(right, y);
}

// A rule from x1 to x2 on line y, height pixels high, in its style: a line
// of that width; an outline of that height drawn with a pen of outline
// pixels; or outline nested sunken boxes of that height, one pixel narrower
// on the right. The pen draws inside its frame.
void DrawRule(TCanvas& canvas, TRDBreakStyle style, int x1, int x2, int y, int height, int outline, TColor color,
              TColor shadow, TColor face) {
  const int top = y - height / 2;
  canvas.Pen().SetStyle(plat::psInsideFrame);
  switch (style) {
    case rdbsLine:
      HorizontalLine(canvas, x1, x2, y, color, height);
      break;
    case rdbsRectangle:
      canvas.Pen().SetColor(color);
      canvas.Pen().SetWidth(outline);
      canvas.Brush().SetStyle(plat::bsClear);
      canvas.Rectangle(x1, top, x2, top + height);
      break;
    case rdbs3d:
      canvas.Pen().SetWidth(1);
      for (int i = 0; i < outline; ++i) SunkenBox(canvas, x1 + i, top + i, x2 - 1 - i, top + height - i, shadow, face);
      break;
  }
}

// The pen as the rules leave it.
void ResetPen(TCanvas& canvas) {
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetStyle(plat::psSolid);
}

// The colour a rule of colour color draws in: text style 0's for clNone.
TColor RuleColor(TColor color, const TRDStyle* style) {
  if (color != clNone) return color;
  return style ? style->TextStyles().GetStyle(0).Color : clWindowText;
}

}  // namespace

// --- Frames of rectangle items --------------------------------------------------------

void TRDRectItemInfo::PaintFrames(int x, int y, TRDStyle& style, TRDDrawStates state, TCanvas& canvas,
                                  bool withSelection) {
  const int right = x + OuterWidth(&style);
  const int bottom = y + OuterHeight(&style);
  if (state.Contains(rddsHot) && style.CurrentItemColor != clNone)
    FrameRectangle(canvas, plat::Rect(x - 1, y - 1, right + 1, bottom + 1), style.CurrentItemColor);
  if (withSelection && state.Contains(rddsSelected)) {
    const TColor color = style.SelectionColor(state);
    if (color != clNone) FrameRectangle(canvas, plat::Rect(x, y, right, bottom), color);
  }
}

// --- Pictures ----------------------------------------------------------------------------

void TRDGraphicItemInfo::PaintObject(int x, int y, int /*baseline*/, TRDStyle& style, TRDDrawStates state,
                                     TCanvas& canvas, TRDItemOwner* /*rdData*/) {
  const bool sized = width > 0 || height > 0;
  const TRect dest = plat::Bounds(x + spacing, y + spacing, ContentWidth(&style), ContentHeight(&style));
  try {
    if (ImageCopy) {
      if (const auto* copy = dynamic_cast<const TBitmapGraphic*>(ImageCopy.get())) {
        // Pixel for pixel (stretched to the display size).
        const TRect source = plat::Rect(0, 0, copy->Width(), copy->Height());
        canvas.CopyRect(sized ? dest : plat::Bounds(dest.Left, dest.Top, copy->Width(), copy->Height()), copy->Bitmap(),
                        source);
      } else {
        DrawGraphic(canvas, *ImageCopy, dest, sized);
      }
    } else if (Image) {
      DrawGraphic(canvas, *Image, dest, sized);
    }
  } catch (const std::exception&) {
    // A picture that fails to draw leaves its place empty; the rest of the
    // document still paints.
  }
  PaintFrames(x, y, style, state, canvas, true);
}

void TRDGraphicItemInfo::PrintDirect(TCanvas& canvas, int x, int y, int /*right*/, TRDItemOwner* rdData,
                                     const TRDResolution& scaling, TRDColorMode /*colorMode*/) {
  if (!Image) return;
  TRDStyle* style = rdData ? rdData->GetStyle() : nullptr;
  const TRect dest = plat::Bounds(x + DeviceX(spacing, scaling), y + DeviceY(spacing, scaling),
                                  DeviceX(ContentWidth(style), scaling), DeviceY(ContentHeight(style), scaling));
  canvas.SaveDC();
  canvas.IntersectClipRect(dest);
  Image->Draw(canvas, dest);
  canvas.RestoreDC();
}

void TRDGraphicItemInfo::UpdatePalette(TRDPaletteAction action, bool recreate, const TRDLogPalette* palette,
                                       bool keep) {
  const bool copyAction = action == rdpaCreateCopies || action == rdpaCreateCopiesEx;
  if (!(copyAction && !recreate && keep)) ImageCopy.reset();
  if (!Image) return;
  if (action == rdpaAssignPalette) {
    SetGraphicPalette(*Image, palette);
  } else if (copyAction && palette && !ImageCopy) {
    ImageCopy = Image->Clone();
    if (ImageCopy) SetGraphicPalette(*ImageCopy, palette);
  }
}

// --- Bullets and hotspots ----------------------------------------------------------------

void TRDBulletItemInfo::PaintObject(int x, int y, int /*baseline*/, TRDStyle& style, TRDDrawStates state,
                                    TCanvas& canvas, TRDItemOwner* /*rdData*/) {
  if (const TCustomImageList* list = ImageList()) {
    const TColor blend = state.Contains(rddsSelected) ? style.SelectionColor(state) : clNone;
    list->DrawEx(canvas, x + spacing, y + spacing, GetImageIndex(state.Contains(rddsHoveredJump)), blend);
  }
  PaintFrames(x, y, style, state, canvas, false);
}

// --- Controls ----------------------------------------------------------------------------

void TRDControlItemInfo::PaintObject(int x, int y, int /*baseline*/, TRDStyle& style, TRDDrawStates state,
                                     TCanvas& canvas, TRDItemOwner* /*rdData*/) {
  PaintFrames(x, y, style, state, canvas, true);
}

// --- Rules -------------------------------------------------------------------------------

void TRDBreakItemInfo::PaintFullLine(int left, int right, int top, TRDStyle& style, TRDDrawStates state,
                                     TCanvas& canvas) {
  const int x1 = left + kRuleInset;
  const int x2 = right - kRuleInset;
  const int y = top + kRuleInset;
  DrawRule(canvas, Style, x1, x2, y, LineWidth, 1, RuleColor(Color, &style), clBtnShadow, clBtnFace);
  if (state.Contains(rddsSelected)) {
    const TColor selColor = style.SelectionColor(state);
    if (selColor != clNone) HorizontalLine(canvas, x1, x2, y, selColor, LineWidth);
  }
  ResetPen(canvas);
}

void TRDBreakItemInfo::PrintDirect(TCanvas& canvas, int x, int y, int right, TRDItemOwner* rdData,
                                   const TRDResolution& scaling, TRDColorMode colorMode) {
  // Whole device pixels per screen pixel (at least one).
  const int ratio =
      std::max(plat::RoundToInt(static_cast<double>(scaling.DevicePPIY) / std::max(scaling.ScreenPPIY, 1)), 1);
  DrawRule(canvas, Style, x + DeviceX(kRuleInset, scaling), right - DeviceX(kRuleInset, scaling),
           y + DeviceY(kRuleInset, scaling), DeviceY(LineWidth, scaling), ratio,
           ApplyColorMode(RuleColor(Color, rdData ? rdData->GetStyle() : nullptr), colorMode),
           ApplyColorMode(clBtnShadow, colorMode), ApplyColorMode(clBtnFace, colorMode));
  ResetPen(canvas);
}

}  // namespace richdoc
