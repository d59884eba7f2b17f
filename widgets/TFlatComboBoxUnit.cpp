/*
 * Paints TCustomComboBox flat. The geometry comes from static helpers that take only the control
 * size, so the button, arrow, frame and highlight rectangles can be computed without a widget.
 * Paint fills the face, draws the button when it is in the clip, and lets the base paint the
 * content with the right strip excluded. It then adds the dropped-down frame or the highlight and
 * draws the frame and button last, over everything. With UseAdvColors, border and arrow background
 * are recomputed from the parent colour whenever a percentage, the parent colour or the system
 * colours change.
 */
#include "widgets/TFlatComboBoxUnit.h"

#include "widgets/FlatButtonParts.h"
#include "widgets/FlatUtils.h"

namespace widgets {

using plat::TCanvas;
using plat::TColor;
using plat::TRect;

namespace {

// The item height the flat combo box keeps whatever its font.
constexpr int kFlatItemHeight = 13;

}  // namespace

TFlatComboBox::TFlatComboBox(QWidget* parent)
    : TCustomComboBox(parent), colorArrowBackground_(kFlatDownColor), colorBorder_(kFlatBorderColor) {
  SetColor(kFlatFaceColor);
  // Set here and again in FontChanged, so the item height stays 13 whatever the font.
  SetItemHeight(kFlatItemHeight);
  RecreateParts();
}

TFlatComboBox::~TFlatComboBox() = default;

// --- Geometry --------------------------------------------------------------------

TRect TFlatComboBox::ButtonRectFor(int width, int height) {
  // For a 100 by 21 control: button (88,0,99,21); ButtonBoxFor inflates it to (87,-1,100,22).
  return TRect(width - kButtonWidth - 1, 0, width - 1, height);
}

TRect TFlatComboBox::ButtonBoxFor(int width, int height) {
  TRect box = ButtonRectFor(width, height);
  box.Inflate(1, 1);
  return box;
}

std::array<plat::TPoint, 3> TFlatComboBox::ArrowPoints(const TRect& box, bool dropped) {
  const int cx = box.Left + box.Width() / 2;
  const int cy = box.Top + box.Height() / 2;
  // For the box (87,-1,100,22), cx = 93 and cy = 10. Closed: (91,9),(95,9),(93,11), apex down.
  // Dropped: apex at (93,9), pointing up.
  if (dropped) return {{{cx - 2, cy + 1}, {cx + 2, cy + 1}, {cx, cy - 1}}};
  return {{{cx - 2, cy - 1}, {cx + 2, cy - 1}, {cx, cy + 1}}};
}

// Width 100 gives (0,0,88,21), ending where the button starts.
TRect TFlatComboBox::FrameRectFor(int width, int height) { return TRect(0, 0, width - kButtonWidth - 1, height); }

TRect TFlatComboBox::HighlightStripFor(int width, int height) {
  TRect r(0, 0, width, height);
  r.Inflate(-2, -3);
  // A 100 by 21 control shrinks to (2,3,98,18), giving the strip (79,3,84,18).
  return TRect(r.Right - 19, r.Top, r.Right - 14, r.Bottom);
}

TRect TFlatComboBox::EditRect() const {
  switch (Style()) {
    case csDropDown:
      return plat::Bounds(3, 3, Width() - 19, Height() - 6);
    case csSimple:
      // As wide as in the drop-down style; the list below keeps its room.
      return TRect(3, 3, Width() - 16, SimpleFieldHeight() - 3);
    default:
      return TCustomComboBox::EditRect();
  }
}

// --- Colours ---------------------------------------------------------------------

void TFlatComboBox::SetColorArrow(TColor value) {
  colorArrow_ = value;
  Invalidate();
}

void TFlatComboBox::SetColorArrowBackground(TColor value) {
  colorArrowBackground_ = value;
  Invalidate();
}

void TFlatComboBox::SetColorBorder(TColor value) {
  colorBorder_ = value;
  Invalidate();
}

void TFlatComboBox::SetAdvColorBorder(int value) {
  // The percentage is clamped before the colours are derived from it.
  advColorBorder_ = TFlatAdvColors::Clamp(value);
  CalcAdvColors();
  Invalidate();
}

void TFlatComboBox::SetAdvColorArrowBackground(int value) {
  advColorArrowBackground_ = TFlatAdvColors::Clamp(value);
  CalcAdvColors();
  Invalidate();
}

void TFlatComboBox::SetUseAdvColors(bool value) {
  // An unchanged value returns early, so no recomputation or repaint happens.
  if (value == useAdvColors_) return;
  useAdvColors_ = value;
  CalcAdvColors();
  Invalidate();
}

void TFlatComboBox::CalcAdvColors() {
  // The current colours are passed in and the results replace them, so a colour set directly is
  // overwritten at the next recalculation.
  if (!useAdvColors_) return;
  const TColor parent = plat::ParentColorOf(parentWidget());
  colorBorder_ = CalcAdvColor(parent, colorBorder_, advColorBorder_, true);
  colorArrowBackground_ = CalcAdvColor(parent, colorArrowBackground_, advColorArrowBackground_, true);
}

void TFlatComboBox::ParentColorChanged() {
  TCustomComboBox::ParentColorChanged();
  CalcAdvColors();
  Invalidate();
}

void TFlatComboBox::SysColorChange() {
  CalcAdvColors();
  Invalidate();
}

// --- State -----------------------------------------------------------------------

void TFlatComboBox::FontChanged() {
  TCustomComboBox::FontChanged();
  SetItemHeight(kFlatItemHeight);
}

void TFlatComboBox::UpdateActive() {
  const bool active = DroppedDown() || Focused();
  if (active == active_) return;
  active_ = active;
  Invalidate();
}

void TFlatComboBox::FocusGained() {
  TCustomComboBox::FocusGained();
  UpdateActive();
}

void TFlatComboBox::FocusLost() {
  TCustomComboBox::FocusLost();
  UpdateActive();
}

void TFlatComboBox::DroppedDownChanged() {
  TCustomComboBox::DroppedDownChanged();
  UpdateActive();
}

void TFlatComboBox::EnabledChanged() {
  TCustomComboBox::EnabledChanged();
  Invalidate();
}

// --- Painting --------------------------------------------------------------------

void TFlatComboBox::DrawButton(TCanvas& c) {
  const TRect box = ButtonBoxFor(Width(), Height());
  // FrameRect draws with the brush, so the brush switches to the border colour for the outline.
  c.Brush().SetStyle(plat::bsSolid);
  c.Brush().SetColor(colorArrowBackground_);
  c.FillRect(box);
  c.Brush().SetColor(colorBorder_);
  c.FrameRect(box);

  const std::array<plat::TPoint, 3> arrow = ArrowPoints(box, DroppedDown());
  c.Pen().SetWidth(1);
  c.Pen().SetStyle(plat::psSolid);
  auto polygon = [&c](const std::array<plat::TPoint, 3>& pts, TColor colour) {
    c.Pen().SetColor(colour);
    c.Brush().SetColor(colour);
    c.Polygon(pts);
  };
  if (Enabled()) {
    polygon(arrow, colorArrow_);
  } else {
    // Disabled: a white copy, one pixel right and down, goes first and the grey arrow is drawn
    // over it.
    std::array<plat::TPoint, 3> shadow = arrow;
    for (plat::TPoint& p : shadow) p = plat::Point(p.X + 1, p.Y + 1);
    polygon(shadow, plat::clWhite);
    polygon(arrow, plat::clGray);
  }
  // What follows leaves the scroll-bar-wide strip at the right alone.
  c.ExcludeClipRect(Width() - ScrollBarWidth(), 0, Width(), Height());
}

void TFlatComboBox::DrawFrame(TCanvas& c) {
  TRect r = FrameRectFor(Width(), Height());
  c.Brush().SetStyle(plat::bsSolid);
  c.Brush().SetColor(colorBorder_);
  c.FrameRect(r);
  c.Brush().SetColor(Color());
  // Two face-colour rings inside the border paint over whatever the base drew at those pixels.
  for (int i = 0; i < 2; ++i) {
    r.Inflate(-1, -1);
    c.FrameRect(r);
  }
}

void TFlatComboBox::DrawHighlight(TCanvas& c) {
  if (Style() != csDropDownList && !IsOwnerDraw()) return;
  // When not lit, the strip is filled with the face colour, erasing an earlier highlight.
  const bool lit = Focused() && !DroppedDown();
  c.Brush().SetStyle(plat::bsSolid);
  c.Brush().SetColor(lit ? plat::clHighlight : Color());
  c.FillRect(HighlightStripFor(Width(), Height()));
  if (!lit) return;
  TRect r = ClientRect();
  // The focus outline sits three pixels in and stops 13 pixels short of the right edge.
  r.Inflate(-3, -3);
  r.Right -= 13;
  c.FrameRect(r);
}

void TFlatComboBox::DrawFrameAndButton(TCanvas& c) {
  const int saved = c.SaveDC();
  DrawFrame(c);
  if (Style() != csSimple) DrawButton(c);
  c.RestoreDC(saved);
}

void TFlatComboBox::Paint() {
  TCanvas& c = Canvas();
  const int w = Width(), h = Height();

  // The face up to the button; the clip keeps it to the area to repaint.
  c.Brush().SetStyle(plat::bsSolid);
  c.Brush().SetColor(Color());
  c.FillRect(TRect(0, 0, w - 15, h));

  // The button, then the plain combo box's content beside it.
  const int saved = c.SaveDC();
  // The button is drawn only when its rectangle meets the area being repainted.
  if (Style() != csSimple && RectsIntersect(ButtonRectFor(w, h), c.ClipRect())) DrawButton(c);
  // The base content is kept out of a strip two pixels wider than the scroll bar, so it cannot
  // overdraw the button.
  c.ExcludeClipRect(w - ScrollBarWidth() - 2, 0, w, h);
  TCustomComboBox::Paint();
  // The restore lifts both exclusions before the frame is drawn.
  c.RestoreDC(saved);

  if (Style() == csDropDown) {
    if (DroppedDown()) {
      TRect r = ClientRect();
      r.Inflate(-2, -2);
      // Dropped-down drop-down style: a window-colour outline, two pixels in, ending at w - 14.
      r.Right = w - 14;
      c.Brush().SetStyle(plat::bsSolid);
      c.Brush().SetColor(plat::clWindow);
      c.FrameRect(r);
    }
  } else {
    DrawHighlight(c);
  }
  // Drawn last so that the frame and button lie above the base content and the highlight.
  DrawFrameAndButton(c);
}

}  // namespace widgets
