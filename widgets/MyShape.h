// TMyShape: a rectangle, square, rounded rectangle or square, ellipse or
// circle drawn with its own pen and brush; the rounded shapes take their
// corner size from XCorner and YCorner. The windows use it for rounded
// frames and panels.
#pragma once

#include "platform/gui/Controls.h"

namespace widgets {

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TMyShape : public plat::TGraphicControl {
  Q_OBJECT

 public:
  explicit TMyShape(QWidget* parent = nullptr);
  ~TMyShape() override;

  TShapeType Shape() const { return shape_; }
  void SetShape(TShapeType value);
  // Setting copies the attributes; any change of the pen or brush repaints.
  plat::TPen& Pen() { return pen_; }
  void SetPen(const plat::TPen& value) { pen_.Assign(value); }
  plat::TBrush& Brush() { return brush_; }
  void SetBrush(const plat::TBrush& value) { brush_.Assign(value); }
  int XCorner() const { return xCorner_; }
  void SetXCorner(int value);
  int YCorner() const { return yCorner_; }
  void SetYCorner(int value);

  // The rectangle the shape is drawn in for the current size and pen.
  plat::TRect ShapeRect() const;

  // Repaints after a change of the pen or the brush.
  void StyleChanged();

 protected:
  void Paint() override;

 private:
  TShapeType shape_ = stRectangle;
  plat::TPen pen_;
  plat::TBrush brush_;
  int xCorner_ = 10;
  int yCorner_ = 10;
};

}  // namespace widgets
