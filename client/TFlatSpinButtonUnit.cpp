#include "client/TFlatSpinButtonUnit.h"

namespace client {

namespace {

bool IsTabStop(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus; }
bool CanTakeFocus(const QWidget* w) {
  return w->isEnabled() && w->isVisibleTo(w->window()) && w->window()->isVisible();
}

plat::TBitmap ResourceGlyph(const char* name) {
  plat::TBitmap glyph;
  try {
    glyph.LoadFromResourceName(name);
  } catch (const plat::EInvalidGraphic&) {
    // Without the artwork the button shows no glyph.
  }
  return glyph;
}

// Gives the button the bitmap, or with none the built-in glyph placed at
// the given side with a margin of 2.
void SetButtonGlyph(TTimerSpeedButton& button, const plat::TBitmap* glyph, const char* resource,
                    widgets::TButtonLayout layout) {
  if (glyph) {
    button.SetGlyph(*glyph);
    return;
  }
  button.SetGlyph(ResourceGlyph(resource));
  button.SetNumGlyphs(1);
  button.SetMargin(2);
  button.SetLayout(layout);
}

}  // namespace

TSpinButton::TSpinButton(QWidget* parent) : plat::TCustomControl(parent) {
  upButton_ = new TTimerSpeedButton(this);
  downButton_ = new TTimerSpeedButton(this);
  for (TTimerSpeedButton* b : {upButton_, downButton_}) {
    b->SetRepeating(true);
    b->OnClick = [this](QObject* sender) { ButtonClick(sender); };
    b->OnMouseDown = [this](QObject* sender, plat::TMouseButton button, plat::TShiftState, int, int) {
      ButtonMouseDown(sender, button);
    };
  }
  focusedButton_ = upButton_;
  SetUpGlyph(nullptr);
  SetDownGlyph(nullptr);
  SetBounds(Left(), Top(), 21, 10);
  AdjustButtons();
}

TSpinButton::~TSpinButton() = default;

void TSpinButton::SetUpGlyph(const plat::TBitmap* glyph) {
  SetButtonGlyph(*upButton_, glyph, "FlatUp", widgets::blGlyphTop);
}

void TSpinButton::SetDownGlyph(const plat::TBitmap* glyph) {
  SetButtonGlyph(*downButton_, glyph, "FlatDown", widgets::blGlyphBottom);
}

void TSpinButton::AdjustButtons() {
  if (!upButton_ || !downButton_) return;
  upButton_->SetBounds(0, 0, 11, Height());
  downButton_->SetBounds(10, 0, 11, Height());
}

void TSpinButton::Resized() {
  AdjustButtons();
  plat::TCustomControl::Resized();
}

void TSpinButton::Loaded() {
  plat::TCustomControl::Loaded();
  AdjustButtons();
}

void TSpinButton::KeyDown(uint16_t& key, plat::TShiftState shift) {
  switch (key) {
    case plat::VK_SPACE:
      focusedButton_->Click();
      break;
    case plat::VK_UP:
      focusedButton_ = upButton_;
      upButton_->Click();
      break;
    case plat::VK_DOWN:
      focusedButton_ = downButton_;
      downButton_->Click();
      break;
    default:
      break;
  }
  plat::TCustomControl::KeyDown(key, shift);
}

void TSpinButton::ButtonMouseDown(QObject* sender, plat::TMouseButton button) {
  if (button != plat::mbLeft) return;
  auto* pressed = static_cast<TTimerSpeedButton*>(sender);
  if (pressed != focusedButton_ && TabStop() && CanFocus()) {
    focusedButton_ = pressed;
    Invalidate();
  }
  QWidget* fc = focusControl_;
  if (fc && IsTabStop(fc) && CanTakeFocus(fc) && !fc->hasFocus())
    fc->setFocus(Qt::MouseFocusReason);
  else if (TabStop() && CanFocus() && !Focused())
    SetFocus();
}

void TSpinButton::ButtonClick(QObject* sender) {
  if (sender == upButton_) {
    if (OnUpClick) OnUpClick(this);
  } else if (sender == downButton_) {
    if (OnDownClick) OnDownClick(this);
  }
}

void TSpinButton::FocusGained() { focusedButton_->Invalidate(); }
void TSpinButton::FocusLost() { focusedButton_->Invalidate(); }

}  // namespace client
