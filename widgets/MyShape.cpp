/*
 * Draws one of six shapes with its own pen and brush, whose OnChange hooks call StyleChanged so
 * any style change repaints. ShapeRect fits the drawing rectangle to the control size and pen
 * width, and Paint copies the pen and brush onto the canvas and picks the drawing call.
 */
#include "widgets/MyShape.h"

#include <algorithm>

namespace widgets {

TMyShape::TMyShape(QWidget* parent) : plat::TGraphicControl(parent) {
  pen_.OnChange = [this] { StyleChanged(); };
  brush_.OnChange = [this] { StyleChanged(); };
  SetBounds(Left(), Top(), 65, 65);
}

// pen_ and brush_ are destroyed after this body, so their callbacks capturing this are cleared
// first.
TMyShape::~TMyShape() {
  pen_.OnChange = nullptr;
  brush_.OnChange = nullptr;
}

void TMyShape::StyleChanged() { Invalidate(); }

void TMyShape::SetShape(TShapeType value) {
  if (value == shape_) return;
  shape_ = value;
  Invalidate();
}

void TMyShape::SetXCorner(int value) {
  xCorner_ = value;
  Invalidate();
}

void TMyShape::SetYCorner(int value) {
  yCorner_ = value;
  Invalidate();
}

// Insets by half the pen width and adds one back when a pen is drawn. Square kinds take the
// shorter side and are centred. For example, 65 by 40 with pen 3 gives x 1, width 63 and height
// 38; the square then has side 38, is moved right by 12, and comes out as (13,1,51,39).
plat::TRect TMyShape::ShapeRect() const {
  const int w = pen_.Width();
  int x = w / 2;
  int y = x;
  int width = Width() - w;
  int height = Height() - w;
  if (w != 0) {
    ++width;
    ++height;
  }
  const int s = std::min(width, height);
  if (shape_ == stSquare || shape_ == stRoundSquare || shape_ == stCircle) {
    x += (width - s) / 2;
    y += (height - s) / 2;
    width = height = s;
  }
  return plat::Rect(x, y, x + width, y + height);
}

void TMyShape::Paint() {
  plat::TCanvas& canvas = Canvas();
  canvas.Pen().Assign(pen_);
  canvas.Brush().Assign(brush_);
  const plat::TRect r = ShapeRect();
  switch (shape_) {
    case stRectangle:
    case stSquare:
      canvas.Rectangle(r);
      break;
    case stRoundRect:
    case stRoundSquare:
      // XCorner and YCorner are used only by the two rounded kinds.
      canvas.RoundRect(r.Left, r.Top, r.Right, r.Bottom, xCorner_, yCorner_);
      break;
    case stEllipse:
    case stCircle:
      canvas.Ellipse(r);
      break;
  }
}

}  // namespace widgets
