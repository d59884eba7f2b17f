// The flat spin button: an up and a down timer speed button side by side,
// each repeating its click while held.
#pragma once

#include <QPointer>

#include "client/TFlatSpeedButtonUnit.h"
#include "platform/draw/Bitmap.h"
#include "platform/gui/Controls.h"

namespace client {

class TSpinButton : public plat::TCustomControl {
  Q_OBJECT

 public:
  explicit TSpinButton(QWidget* parent = nullptr);
  ~TSpinButton() override;

  // A bitmap goes to its button; null loads the built-in "FlatUp" /
  // "FlatDown" glyph.
  const plat::TBitmap& UpGlyph() const { return upButton_->Glyph(); }
  void SetUpGlyph(const plat::TBitmap* glyph);
  const plat::TBitmap& DownGlyph() const { return downButton_->Glyph(); }
  void SetDownGlyph(const plat::TBitmap* glyph);
  int UpNumGlyphs() const { return upButton_->NumGlyphs(); }
  void SetUpNumGlyphs(int value) { upButton_->SetNumGlyphs(value); }
  int DownNumGlyphs() const { return downButton_->NumGlyphs(); }
  void SetDownNumGlyphs(int value) { downButton_->SetNumGlyphs(value); }

  // The control that takes the focus when a button is pressed (not owned;
  // cleared when it is destroyed).
  QWidget* FocusControl() const { return focusControl_; }
  void SetFocusControl(QWidget* control) { focusControl_ = control; }

  TTimerSpeedButton* UpButton() const { return upButton_; }
  TTimerSpeedButton* DownButton() const { return downButton_; }
  TTimerSpeedButton* FocusedButton() const { return focusedButton_; }

  plat::TNotifyEvent OnUpClick;
  plat::TNotifyEvent OnDownClick;

  // Places the two buttons: 11 pixels wide each, as high as the spin
  // button, the up button at x 0 and the down button at x 10.
  void AdjustButtons();
  void Loaded() override;

 protected:
  void KeyDown(uint16_t& key, plat::TShiftState shift) override;
  void FocusGained() override;
  void FocusLost() override;
  void Resized() override;

 private:
  void ButtonMouseDown(QObject* sender, plat::TMouseButton button);
  void ButtonClick(QObject* sender);

  TTimerSpeedButton* upButton_ = nullptr;
  TTimerSpeedButton* downButton_ = nullptr;
  TTimerSpeedButton* focusedButton_ = nullptr;
  QPointer<QWidget> focusControl_;
};

}  // namespace client
