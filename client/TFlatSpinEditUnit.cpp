#include "client/TFlatSpinEditUnit.h"

#include <QGuiApplication>
#include <QRegion>
#include <algorithm>

#include "client/SpinValue.h"
#include "platform/core/Locale.h"
#include "widgets/NumSpinLogic.h"

namespace client {

TFlatSpinEditInteger::TFlatSpinEditInteger(QWidget* parent) : TCustomFlatEdit(parent) {
  button_ = new TSpinButton(this);
  button_->SetBounds(0, 0, 22, 10);
  button_->SetVisible(true);
  button_->SetFocusControl(this);
  button_->OnUpClick = [this](QObject*) { UpClick(); };
  button_->OnDownClick = [this](QObject*) { DownClick(); };
  SetText("0");
  LayoutButton();
}

TFlatSpinEditInteger::~TFlatSpinEditInteger() = default;

int32_t TFlatSpinEditInteger::Value() const {
  int32_t value = 0;
  return widgets::numspin::TryTextToInt32(Text(), value) ? value : minValue_;
}

int32_t TFlatSpinEditInteger::CheckValue(int64_t value) const { return SpinCheckValue(value, minValue_, maxValue_); }

void TFlatSpinEditInteger::SetValue(int64_t value) { SetText(plat::IntToStr(CheckValue(value))); }

int32_t TFlatSpinEditInteger::ApplyCheck() {
  const int32_t value = Value(), checked = CheckValue(value);
  if (checked != value) SetValue(checked);
  return checked;
}

void TFlatSpinEditInteger::Step(bool up) {
  if (isReadOnly()) {
    plat::Beep();
    return;
  }
  SetText(plat::IntToStr(SpinStepValue(Value(), increment_, up, minValue_, maxValue_)));
}

void TFlatSpinEditInteger::UpClick() { Step(true); }
void TFlatSpinEditInteger::DownClick() { Step(false); }

void TFlatSpinEditInteger::KeyDown(uint16_t& key, plat::TShiftState shift) {
  if (key == plat::VK_UP)
    UpClick();
  else if (key == plat::VK_DOWN)
    DownClick();
  TCustomFlatEdit::KeyDown(key, shift);
}

void TFlatSpinEditInteger::KeyPress(char& key) {
  if (!SpinIsValidChar(key, editorEnabled_, plat::Locale().DecimalSeparator)) {
    key = 0;
    plat::Beep();
    return;
  }
  TCustomFlatEdit::KeyPress(key);
}

bool TFlatSpinEditInteger::CanCutOrPaste() const { return editorEnabled_ && !isReadOnly(); }

void TFlatSpinEditInteger::DoEnter() {
  if (autoSelect_ && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) selectAll();
  TCustomFlatEdit::DoEnter();
}

void TFlatSpinEditInteger::DoExit() {
  ApplyCheck();
  TCustomFlatEdit::DoExit();
}

int TFlatSpinEditInteger::MinHeight() const { return FontTextHeight() + 7; }

void TFlatSpinEditInteger::Resized() {
  if (Height() < MinHeight()) {
    SetHeight(MinHeight());  // comes back here with the new size
    return;
  }
  LayoutButton();
}

void TFlatSpinEditInteger::Loaded() {
  TCustomFlatEdit::Loaded();
  LayoutButton();
}

// The button sits at the right edge of the area inside the border and is
// clipped to it; the text stops short of it.
void TFlatSpinEditInteger::LayoutButton() {
  if (!button_) return;
  const int sw = button_->Width();
  const int bx = kBorder + Width() - sw - 5;
  const int by = kBorder;
  const int bh = Height() - 6;
  button_->SetBounds(bx, by, sw, bh);
  const int visible = (kBorder + ClientWidth()) - bx;
  if (visible < sw)
    button_->setMask(QRegion(0, 0, std::max(visible, 0), std::max(bh, 0)));
  else
    button_->clearMask();
  setTextMargins(0, 0, sw + 3, 0);
}

}  // namespace client
