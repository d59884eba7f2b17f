// The flat check box: an owner-drawn 11 x 11 box with a drawn check mark and
// a word-wrapped caption beside it.
#pragma once

#include <cstdint>

#include "platform/core/Timer.h"
#include "platform/gui/Controls.h"
#include "widgets/FlatButtonParts.h"

namespace client {

// Side of the caption on which the box is drawn. changeEvent sets it from the widget's layout
// direction.
enum TCheckBoxLayout : uint8_t { checkboxLeft, checkboxRight };

// Check box painted entirely by Paint. Its state flags are changed only by the input, focus and
// enable handlers, and every change is followed by a repaint.
class TFlatCheckBox : public plat::TCustomControl {
  Q_OBJECT

 public:
  explicit TFlatCheckBox(QWidget* parent = nullptr);
  ~TFlatCheckBox() override;

  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);
  bool Checked() const { return checked_; }
  // On a change: stores, fires OnClick, repaints.
  void SetChecked(bool value);
  plat::TColor ColorFocused() const { return colorFocused_; }
  void SetColorFocused(plat::TColor value);
  plat::TColor ColorDown() const { return colorDown_; }
  void SetColorDown(plat::TColor value);
  plat::TColor ColorCheck() const { return colorCheck_; }
  void SetColorCheck(plat::TColor value);
  plat::TColor ColorBorder() const { return colorBorder_; }
  void SetColorBorder(plat::TColor value);
  int AdvColorFocused() const { return adv_.Focused; }
  void SetAdvColorFocused(int value);
  int AdvColorDown() const { return adv_.Down; }
  void SetAdvColorDown(int value);
  int AdvColorBorder() const { return adv_.Border; }
  void SetAdvColorBorder(int value);
  bool UseAdvColors() const { return adv_.Use; }
  void SetUseAdvColors(bool value);
  TCheckBoxLayout Layout() const { return layout_; }
  void SetLayout(TCheckBoxLayout value);

  // Read-only views of the state flags that Paint uses to choose the fill.
  bool Hovered() const { return hovered_; }
  bool Pressed() const { return pressed_; }
  bool IsFocused() const { return focused_; }

  // The box in client coordinates (right and bottom exclusive).
  plat::TRect BoxRect() const;

  // The hover timer that all flat check boxes share.
  static plat::SharedHoverTimer& HoverTimer();

 protected:
  void Paint() override;
  void MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  void MouseMove(plat::TShiftState shift, int x, int y) override;
  void MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  void KeyPress(char& key) override;
  bool DialogChar(char16_t ch) override;
  void FocusGained() override;
  void FocusLost() override;
  void DoEnter() override;
  void DoExit() override;
  void EnabledChanged() override;
  void TextChanged() override;
  void ParentColorChanged() override;
  void SysColorChange() override;
  void Resized() override;
  void Moved() override;
  void changeEvent(QEvent* event) override;

 private:
  void CalcAdvColors();
  void MouseEnteredStep();
  void MouseLeftStep();
  // Static because it is the callback of the timer shared by all check boxes. It acts on whichever
  // box that timer is watching.
  static void HoverTick();

  // When set, Paint first copies the parent's background, and moves or resizes repaint the box.
  bool transparent_ = false;
  bool checked_ = false;
  plat::TColor colorFocused_ = plat::clWhite;
  plat::TColor colorDown_ = widgets::kFlatDownColor;
  plat::TColor colorCheck_ = plat::clBlack;
  plat::TColor colorBorder_ = widgets::kFlatBorderColor;
  // Holds the advanced-colour settings and the Use flag. Its settings are clamped by
  // TFlatAdvColors::Clamp and applied to the face, focused, down and border colours in
  // CalcAdvColors.
  widgets::TFlatAdvColors adv_;
  TCheckBoxLayout layout_ = checkboxLeft;
  // True from the mouse-entered step until the mouse-left step, focus loss or disabling.
  bool hovered_ = false;
  // True from a left press until its release, or until the box is disabled.
  bool pressed_ = false;
  bool focused_ = false;
};

}  // namespace client
