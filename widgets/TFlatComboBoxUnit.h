// TFlatComboBox: the combo box with its border and drop-down button painted
// flat. A one-pixel border in ColorBorder with two lines of the face colour
// inside it, the button as a filled box with a small triangle (pointing up
// while the list is down), and, for the styles without an edit part, a
// highlight strip that joins the selection field to the button while the
// control has the focus. Items, editing, dropping down and the events are
// the combo box's (TCustomComboBox).
#pragma once

#include <array>

#include "platform/draw/Canvas.h"
#include "widgets/CustomComboBox.h"

namespace widgets {

class TFlatComboBox : public TCustomComboBox {
  Q_OBJECT

 public:
  explicit TFlatComboBox(QWidget* parent = nullptr);
  ~TFlatComboBox() override;

  // The face colour (Color, 0xE1EAEB at first) is the control's own; these
  // are the arrow, the button's box and the border.
  plat::TColor ColorArrow() const { return colorArrow_; }
  void SetColorArrow(plat::TColor value);
  plat::TColor ColorArrowBackground() const { return colorArrowBackground_; }
  void SetColorArrowBackground(plat::TColor value);
  plat::TColor ColorBorder() const { return colorBorder_; }
  void SetColorBorder(plat::TColor value);

  // With UseAdvColors on, ColorBorder and ColorArrowBackground follow the
  // parent's colour, darker by these percentages (0..100).
  int AdvColorBorder() const { return advColorBorder_; }
  void SetAdvColorBorder(int value);
  int AdvColorArrowBackground() const { return advColorArrowBackground_; }
  void SetAdvColorArrowBackground(int value);
  bool UseAdvColors() const { return useAdvColors_; }
  void SetUseAdvColors(bool value);

  // The control or its edit part has the focus, or the list is down.
  bool Active() const { return active_; }

  // The flat look's parts for a control of the given size, client
  // coordinates: the button (11 pixels wide, one pixel in from the right
  // edge), its drawn box (the button widened by a pixel on every side), the
  // triangle in that box, the frame left of the button, and the highlight
  // strip beside the selection field.
  static constexpr int kButtonWidth = 11;
  static plat::TRect ButtonRectFor(int width, int height);
  static plat::TRect ButtonBoxFor(int width, int height);
  static std::array<plat::TPoint, 3> ArrowPoints(const plat::TRect& box, bool dropped);
  static plat::TRect FrameRectFor(int width, int height);
  static plat::TRect HighlightStripFor(int width, int height);

 protected:
  void Paint() override;
  // csDropDown: client width - 19 by height - 6, three pixels in.
  plat::TRect EditRect() const override;
  void FontChanged() override;
  void FocusGained() override;
  void FocusLost() override;
  void DroppedDownChanged() override;
  void EnabledChanged() override;
  void ParentColorChanged() override;
  void SysColorChange() override;

 private:
  void CalcAdvColors();
  void UpdateActive();
  void DrawButton(plat::TCanvas& canvas);
  void DrawFrame(plat::TCanvas& canvas);
  void DrawHighlight(plat::TCanvas& canvas);
  void DrawFrameAndButton(plat::TCanvas& canvas);

  plat::TColor colorArrow_ = plat::clBlack;
  plat::TColor colorArrowBackground_;
  plat::TColor colorBorder_;
  int advColorBorder_ = 50;
  int advColorArrowBackground_ = 10;
  bool useAdvColors_ = false;
  bool active_ = false;
};

}  // namespace widgets
