/*
 * Flat speed button whose press, hover and group state lives in core_. Mouse handlers feed core_,
 * and CoreHost lets core_ repaint, click, double-click, notify the button group and ask whether
 * the pointer is over the button. Hover uses a timer shared by all speed buttons, which watches
 * one button at a time. CM_BUTTONPRESSED messages from other buttons of the same group reach core_
 * through GroupNotice. TTimerSpeedButton adds a repeat timer that keeps clicking while the button
 * is held down.
 */
#include "client/TFlatSpeedButtonUnit.h"

namespace client {

using widgets::bsDown;

namespace {

TFlatSpeedButton* WatchedButton() {
  return const_cast<TFlatSpeedButton*>(static_cast<const TFlatSpeedButton*>(TFlatSpeedButton::HoverTimer().Watched()));
}

}  // namespace

plat::SharedHoverTimer& TFlatSpeedButton::HoverTimer() {
  static plat::SharedHoverTimer timer(100);
  return timer;
}

TFlatSpeedButton::TFlatSpeedButton(QWidget* parent) : TFlatButtonLook(parent) {
  HoverTimer().AddUser();
  SetParentFont(true);
  SetParentColor(true);
  setMouseTracking(true);
  // Keeps the current position and sets the default size of 25 x 25.
  SetBounds(Left(), Top(), 25, 25);
}

TFlatSpeedButton::~TFlatSpeedButton() { HoverTimer().RemoveUser(this); }

// --- Core host ----------------------------------------------------------------------

void TFlatSpeedButton::CoreHost::Repaint() { b_.Invalidate(); }

void TFlatSpeedButton::CoreHost::TellGroup() { widgets::TellButtonGroup(b_, b_.core_.GroupIndex()); }

void TFlatSpeedButton::CoreHost::Click() { b_.Click(); }
void TFlatSpeedButton::CoreHost::DblClick() { b_.plat::TGraphicControl::DblClick(); }

// Right after a release the release point decides (Qt may not have told us
// yet that the pointer left); otherwise the control under the pointer.
bool TFlatSpeedButton::CoreHost::PointerOverMe() {
  // releasePos_ is set only while MouseUp runs core_.LeftButtonUp.
  if (b_.releasePos_) return b_.ClientRect().Contains(*b_.releasePos_);
  return plat::ControlAtPointer() == &b_;
}

void TFlatSpeedButton::CoreHost::StopWatching() { HoverTimer().StopWatching(&b_); }

void TFlatSpeedButton::HandleMessage(plat::TMessage& message) {
  if (message.Msg == plat::CM_BUTTONPRESSED) {
    // LParam carries the sending control and WParam its group index. Only other speed buttons of
    // the same group reach core_, and the message is consumed either way.
    auto* sender = dynamic_cast<TFlatSpeedButton*>(reinterpret_cast<plat::TCustomControl*>(message.LParam));
    if (sender && sender != this && message.WParam == core_.GroupIndex()) core_.GroupNotice(sender->core_);
    return;
  }
  plat::TGraphicControl::HandleMessage(message);
}

// The double click goes through core_, which calls back CoreHost::DblClick and reaches the base
// DblClick from there.
void TFlatSpeedButton::DblClick() { core_.DoubleClick(); }

// --- Hover and input --------------------------------------------------------------------

void TFlatSpeedButton::HoverTick() {
  TFlatSpeedButton* watched = WatchedButton();
  if (watched && plat::ControlAtPointer() != watched) watched->core_.MouseLeftStep();
}

void TFlatSpeedButton::MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  if (button == plat::mbLeft && Enabled()) core_.LeftButtonDown();
  plat::TGraphicControl::MouseDown(button, shift, x, y);
}

// Qt keeps sending moves to the pressed control and holds Leave back, so
// the pointer position decides whether the mouse is over the button.
void TFlatSpeedButton::MouseMove(plat::TShiftState shift, int x, int y) {
  // core_ sees every move first, with the client size, to track the pressed state. The hover
  // handling follows.
  core_.MouseMoveWhilePressing(x, y, ClientWidth(), ClientHeight());
  if (ClientRect().Contains(x, y)) {
    if (HoverTimer().Watched() != this) {
      if (TFlatSpeedButton* previous = WatchedButton()) previous->core_.MouseLeftStep();
      if (plat::ApplicationHasActiveWindow()) {
        HoverTimer().Watch(this, [] { HoverTick(); });
        core_.MouseEnteredStep();
      }
    }
  } else {
    core_.MouseLeftStep();
  }
  plat::TGraphicControl::MouseMove(shift, x, y);
}

void TFlatSpeedButton::MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  if (button == plat::mbLeft) {
    // The release point is held only for the duration of LeftButtonUp, so that PointerOverMe
    // answers from it, and is cleared afterwards.
    releasePos_ = plat::Point(x, y);
    core_.LeftButtonUp(x, y, ClientWidth(), ClientHeight());
    releasePos_.reset();
  }
  plat::TGraphicControl::MouseUp(button, shift, x, y);
}

bool TFlatSpeedButton::DialogChar(char16_t ch) {
  // An accelerator clicks directly, without a press state.
  if (Enabled() && plat::IsAccel(ch, Caption())) {
    Click();
    return true;
  }
  return plat::TGraphicControl::DialogChar(ch);
}

void TFlatSpeedButton::EnabledChanged() {
  core_.SetEnabled(Enabled());
  Invalidate();
}

// --- Paint -------------------------------------------------------------------------------

void TFlatSpeedButton::Paint() {
  // The state settles first after enabling or disabling, so that the glyph
  // offset matches the state drawn.
  core_.FixUpBeforePaint();
  PaintButton(core_.State(), core_.Hovered(), 1, false);
}

// --- TTimerSpeedButton ----------------------------------------------------------------------

TTimerSpeedButton::~TTimerSpeedButton() = default;

void TTimerSpeedButton::MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  TFlatSpeedButton::MouseDown(button, shift, x, y);
  // The base press runs first. Repeating starts only for an enabled left press with repeating_
  // set.
  if (button != plat::mbLeft || !Enabled() || !repeating_) return;
  // The timer is created on the first repeating press and restarted with the initial pause on
  // every press.
  if (!repeatTimer_) {
    repeatTimer_ = plat::CreateTimer();
    repeatTimer_->OnTimer = [this] { RepeatTick(); };
  }
  repeatTimer_->Stop();
  repeatTimer_->SetInterval(kInitialRepeatPause);
  repeatTimer_->Start();
}

void TTimerSpeedButton::MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  TFlatSpeedButton::MouseUp(button, shift, x, y);
  // Any button's release stops the timer.
  if (repeatTimer_) repeatTimer_->Stop();
}

// A click that throws stops the timer; the timer reports the error.
void TTimerSpeedButton::RepeatTick() {
  // After the first tick the interval shortens to kRepeatPause. A tick clicks only while the
  // button is down and holds the mouse capture, and otherwise the timer keeps running without
  // clicking.
  repeatTimer_->SetInterval(kRepeatPause);
  if (State() == bsDown && MouseCapture()) Click();
}

}  // namespace client
