// TMyCheckBmp: a two-picture toggle. It shows CheckedBmp while Checked and
// UnCheckedBmp otherwise; any mouse button pressed on it toggles Checked.
#pragma once

#include "platform/draw/Bitmap.h"
#include "platform/gui/Controls.h"

namespace widgets {

class TMyCheckBmp : public plat::TGraphicControl {
  Q_OBJECT

 public:
  explicit TMyCheckBmp(QWidget* parent = nullptr);
  ~TMyCheckBmp() override;

  // Stores, repaints and fires OnChange every time it is set, also to the
  // value it already has.
  bool Checked() const { return checked_; }
  void SetChecked(bool value);
  // The two pictures (copied); setting either repaints and fires OnChange.
  const plat::TBitmap& CheckedBmp() const { return checkedBmp_; }
  void SetCheckedBmp(const plat::TBitmap& value);
  const plat::TBitmap& UnCheckedBmp() const { return unCheckedBmp_; }
  void SetUnCheckedBmp(const plat::TBitmap& value);

  plat::TNotifyEvent OnChange;

 protected:
  void Paint() override;
  void MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;

 private:
  void Changed();

  bool checked_ = true;
  plat::TBitmap checkedBmp_;
  plat::TBitmap unCheckedBmp_;
};

}  // namespace widgets
