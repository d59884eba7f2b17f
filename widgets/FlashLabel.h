// TFlashLabel: a clickable caption on a plain background that glows in
// HighlightColor while the mouse is over it and shifts while it is pressed.
// OnClick fires only for a release over the label.
#pragma once

#include <string>

#include "platform/gui/Controls.h"

namespace widgets {

class TFlashLabel : public plat::TCustomControl {
  Q_OBJECT

 public:
  explicit TFlashLabel(QWidget* parent = nullptr);
  ~TFlashLabel() override;

  // Caption() / SetCaption() are the inherited ones: a new caption resizes
  // the label to its text size plus 6 in each direction and repaints, and so
  // does a new font.
  plat::TColor NormalColor() const { return normalColor_; }
  void SetNormalColor(plat::TColor value);
  plat::TColor HighlightColor() const { return highlightColor_; }
  void SetHighlightColor(plat::TColor value);
  plat::TColor BackGroundColor() const { return backGroundColor_; }
  void SetBackGroundColor(plat::TColor value);
  bool Hover() const { return hover_; }
  void SetHover(bool value);
  bool MouseIsDown() const { return mouseIsDown_; }
  void SetMouseIsDown(bool value);

  // OnClick and OnMouseEnter are the inherited events; the leaving event is
  // OnMouseExit.
  plat::TNotifyEvent OnMouseExit;

 protected:
  void Paint() override;
  void MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  void MouseMove(plat::TShiftState shift, int x, int y) override;
  void MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  void CMMouseEnter() override;
  void CMMouseLeave() override;
  void TextChanged() override;
  void FontChanged() override;

 private:
  void AdjustToText();
  void HoverEnter();
  void HoverLeave();

  plat::TColor normalColor_ = plat::clBlack;
  plat::TColor highlightColor_ = plat::clYellow;
  plat::TColor backGroundColor_ = plat::clGray;
  bool hover_ = false;
  bool mouseIsDown_ = false;
  bool constructing_ = true;
};

}  // namespace widgets
