/*
 * A two-picture toggle. Every setter goes through Changed, which repaints and fires OnChange. A
 * press of any mouse button flips checked_ through SetChecked. Paint draws the current bitmap at
 * the top-left and nothing when that bitmap is empty.
 */
#include "widgets/MyCheckBmp.h"

namespace widgets {

TMyCheckBmp::TMyCheckBmp(QWidget* parent) : plat::TGraphicControl(parent) { SetBounds(Left(), Top(), 20, 20); }

TMyCheckBmp::~TMyCheckBmp() = default;

void TMyCheckBmp::Changed() {
  Invalidate();
  if (OnChange) OnChange(this);
}

void TMyCheckBmp::SetChecked(bool value) {
  checked_ = value;
  Changed();
}

void TMyCheckBmp::SetCheckedBmp(const plat::TBitmap& value) {
  if (&value != &checkedBmp_) checkedBmp_.Assign(value);
  Changed();
}

void TMyCheckBmp::SetUnCheckedBmp(const plat::TBitmap& value) {
  if (&value != &unCheckedBmp_) unCheckedBmp_.Assign(value);
  Changed();
}

void TMyCheckBmp::Paint() {
  const plat::TBitmap& bmp = checked_ ? checkedBmp_ : unCheckedBmp_;
  if (!bmp.Empty()) Canvas().Draw(0, 0, bmp);
}

void TMyCheckBmp::MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  plat::TGraphicControl::MouseDown(button, shift, x, y);
  // Toggles after the base class has handled the press, whatever the button or position.
  SetChecked(!checked_);
}

}  // namespace widgets
