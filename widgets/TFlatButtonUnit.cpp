/*
 * Feeds the flat button's window events into TFlatButtonCore and gives the core its side effects
 * through CoreHost. Pointer, key, focus, enable and group-notice events go to the core, which
 * settles the state and calls back for a repaint, click, group notice or focus; Paint then draws
 * whatever state the core holds. Hover uses one timer shared by all flat buttons. MouseMove starts
 * watching a button once the pointer is over it, first ending the previous button's hover, and
 * each tick ends the hover when the pointer has left.
 */
#include "widgets/TFlatButtonUnit.h"

#include <QKeyEvent>
#include <algorithm>

#include "platform/core/Timer.h"

namespace widgets {

namespace {

// Turns the timer's watched pointer back into a button whose core can be driven; a null pointer
// stays null.
TFlatButton* WatchedButton() {
  return const_cast<TFlatButton*>(static_cast<const TFlatButton*>(TFlatButton::HoverTimer().Watched()));
}

}  // namespace

plat::SharedHoverTimer& TFlatButton::HoverTimer() {
  // A function-local static, so it is built on first use and every flat button shares this one
  // instance.
  static plat::SharedHoverTimer timer(100);
  return timer;
}

TFlatButton::TFlatButton(QWidget* parent) : TFlatButtonLook(parent) {
  // Paired with RemoveUser in the destructor; each button counts as a timer user for its whole
  // lifetime.
  HoverTimer().AddUser();
  SetParentFont(true);
  SetParentColor(true);
  SetOpaque(true);
  SetTabStop(true);
  SetBounds(Left(), Top(), 25, 25);
}

TFlatButton::~TFlatButton() { HoverTimer().RemoveUser(this); }

// --- Properties ---------------------------------------------------------------

void TFlatButton::SetDefault(bool value) {
  default_ = value;
  Invalidate();
}

// --- Core host ----------------------------------------------------------------

void TFlatButton::CoreHost::Repaint() { b_.Invalidate(); }

void TFlatButton::CoreHost::TellGroup() { TellButtonGroup(b_, b_.core_.GroupIndex()); }

void TFlatButton::CoreHost::Click() { b_.Click(); }
void TFlatButton::CoreHost::DblClick() { b_.plat::TCustomControl::DblClick(); }
void TFlatButton::CoreHost::TakeFocus() { b_.SetFocus(); }
bool TFlatButton::CoreHost::PointerOverMe() { return plat::ControlAtPointer() == &b_; }
void TFlatButton::CoreHost::StopWatching() { HoverTimer().StopWatching(&b_); }

void TFlatButton::HandleMessage(plat::TMessage& message) {
  if (message.Msg == plat::CM_BUTTONPRESSED) {
    // LParam carries the sending control. The dynamic_cast drops notices from controls that are
    // not flat buttons, and the checks skip the button's own notice and notices for other group
    // indexes.
    auto* sender = dynamic_cast<TFlatButton*>(reinterpret_cast<plat::TCustomControl*>(message.LParam));
    if (sender && sender != this && message.WParam == core_.GroupIndex()) core_.GroupNotice(sender->core_);
    // The notice is consumed here and never reaches the base handler.
    return;
  }
  plat::TCustomControl::HandleMessage(message);
}

void TFlatButton::DblClick() { core_.DoubleClick(); }

// --- Hover tracking -----------------------------------------------------------

void TFlatButton::HoverTick() {
  TFlatButton* watched = WatchedButton();
  // Only the watched button is tested; once another control is under the pointer, its hover ends.
  if (watched && plat::ControlAtPointer() != watched) watched->core_.MouseLeftStep();
}

// --- Input --------------------------------------------------------------------

void TFlatButton::MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  plat::TCustomControl::MouseDown(button, shift, x, y);
  if (button == plat::mbLeft && Enabled()) core_.LeftButtonDown();
}

void TFlatButton::MouseMove(plat::TShiftState shift, int x, int y) {
  plat::TCustomControl::MouseMove(shift, x, y);
  core_.MouseMoveWhilePressing(x, y, ClientWidth(), ClientHeight());
  // Nothing happens while this button is already watched, so repeated moves over it do not restart
  // the hover. The previous button leaves first, so at most one button shows hover. With no active
  // application window, no hover starts.
  if (HoverTimer().Watched() != this && plat::ControlAtPointer() == this) {
    if (TFlatButton* previous = WatchedButton()) previous->core_.MouseLeftStep();
    if (plat::ApplicationHasActiveWindow()) {
      HoverTimer().Watch(this, [this] { HoverTick(); });
      core_.MouseEnteredStep();
    }
  }
}

void TFlatButton::MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  plat::TCustomControl::MouseUp(button, shift, x, y);
  if (button == plat::mbLeft) core_.LeftButtonUp(x, y, ClientWidth(), ClientHeight());
}

void TFlatButton::KeyDown(uint16_t& key, plat::TShiftState shift) {
  plat::TCustomControl::KeyDown(key, shift);
  if (key == plat::VK_SPACE) {
    core_.SpaceDown();
    // Zeroing the key marks the space bar as consumed, so later handlers do not act on it.
    key = 0;
  }
}

void TFlatButton::KeyUp(uint16_t& key, plat::TShiftState shift) {
  plat::TCustomControl::KeyUp(key, shift);
  if (key == plat::VK_SPACE) {
    core_.SpaceUp();
    key = 0;
  }
}

// A held key repeats its presses only: the space bar clicks once, at its
// real release.
void TFlatButton::keyReleaseEvent(QKeyEvent* event) {
  // Auto-repeat releases are swallowed, so SpaceUp and its click happen only once per real
  // release.
  if (event->isAutoRepeat()) {
    event->accept();
    return;
  }
  plat::TCustomControl::keyReleaseEvent(event);
}

bool TFlatButton::DialogChar(char16_t ch) {
  // The accelerator is consumed only when the core reports it; otherwise the base gets the
  // character.
  if (Enabled() && plat::IsAccel(ch, Caption())) return core_.Accelerator();
  return plat::TCustomControl::DialogChar(ch);
}

void TFlatButton::FocusGained() { core_.FocusGained(); }
void TFlatButton::FocusLost() { core_.FocusLost(); }

void TFlatButton::EnabledChanged() {
  core_.SetEnabled(Enabled());
  Invalidate();
}

void TFlatButton::Resized() {
  plat::TCustomControl::Resized();
  // With a transparent mode the button's look depends on where it sits, so a resize or move
  // repaints it.
  if (transparentMode_ != tmNone) Invalidate();
}

void TFlatButton::Moved() {
  if (transparentMode_ != tmNone) Invalidate();
}

// --- Paint --------------------------------------------------------------------

void TFlatButton::Paint() {
  // The state first settles after enabling or disabling, so that the glyph
  // offset matches the state that is drawn.
  core_.FixUpBeforePaint();
  PaintButton(core_.State(), core_.Hovered(), default_ ? 2 : 1, true);
}

}  // namespace widgets
