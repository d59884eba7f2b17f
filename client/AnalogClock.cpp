/*
 * Runs a clock control whose hands follow the system time. TThrdTimer wraps a single-shot platform
 * timer and starts it again only after each tick's handler has returned, so its ticks never
 * overlap. TAnalogClock owns one such timer. At each tick it reads the current time, repaints,
 * fires OnSecond, OnMinute and OnHour for any value that differs from the one last reported, and
 * then fires OnTimer. THand and TCenter hold the hands' sizes and colours and the pivot point, and
 * call back into the clock so that any change repaints it. Setting the centre this way turns
 * AutoCenter off.
 */
#include "client/AnalogClock.h"

#include "platform/core/DateTime.h"

namespace client {

// ---------------------------------------------------------------------------
// TThrdTimer

TThrdTimer::TThrdTimer(QObject* owner) : QObject(owner), timer_(plat::CreateTimer()) {
  // Single shot: Tick starts the timer again only once the handler has returned.
  timer_->SetSingleShot(true);
  timer_->OnTimer = [this] { Tick(); };
  // Starts ticking at once with the defaults: enabled, every 250 ms.
  UpdateTimer();
}

TThrdTimer::~TThrdTimer() {
  *alive_ = false;
  enabled_ = false;
  timer_->Stop();
}

void TThrdTimer::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  UpdateTimer();
}

void TThrdTimer::SetInterval(uint16_t value) {
  if (value == interval_) return;
  interval_ = value;
  UpdateTimer();
}

void TThrdTimer::SetPriority(TThreadPriority value) { priority_ = value; }

// Stops first so that a new interval counts from now; a disabled timer or an interval of 0 leaves
// it stopped.
void TThrdTimer::UpdateTimer() {
  timer_->Stop();
  if (enabled_ && interval_ != 0) {
    timer_->SetInterval(interval_);
    timer_->Start();
  }
}

void TThrdTimer::Tick() {
  // The timer has stopped itself (single shot). It is armed again only when
  // the handler returns normally: a handler that throws ends the ticks.
  std::shared_ptr<bool> alive = alive_;
  // The local copy keeps the flag alive even if the handler deletes this timer.
  if (OnTimer) OnTimer(this);
  if (!*alive) return;  // destroyed by the handler
  // The handler may already have restarted the timer through SetEnabled or SetInterval; in that
  // case it is not started a second time.
  if (enabled_ && interval_ != 0 && !timer_->Enabled()) {
    timer_->SetInterval(interval_);
    timer_->Start();
  }
}

// ---------------------------------------------------------------------------
// THand, TCenter

void THand::Changed() { clock_->Changed(); }

// Each hand setter ignores an unchanged value and otherwise repaints the clock.
void THand::SetBackRadius(int value) {
  if (value == backRadius_) return;
  backRadius_ = value;
  Changed();
}

void THand::SetColor(plat::TColor value) {
  if (value == color_) return;
  color_ = value;
  Changed();
}

void THand::SetRadius(int value) {
  if (value == radius_) return;
  radius_ = value;
  Changed();
}

void THand::SetWidth(int value) {
  if (value == width_) return;
  width_ = value;
  Changed();
}

void TCenter::SetX(int value) {
  if (value == x_) return;
  x_ = value;
  // The flag is written directly, bypassing SetAutoCenter's recentring, so that the next resize
  // does not move the pivot back.
  clock_->autoCenter_ = false;
  clock_->Changed();
}

void TCenter::SetY(int value) {
  if (value == y_) return;
  y_ = value;
  clock_->autoCenter_ = false;
  clock_->Changed();
}

// ---------------------------------------------------------------------------
// TAnalogClock

TAnalogClock::TAnalogClock(QWidget* parent) : plat::TCustomControl(parent) {
  SetOpaque(true);
  resize(100, 100);
  timer_ = std::make_unique<TThrdTimer>(this);
  timer_->OnTimer = [this](QObject* sender) { TimerTick(sender); };
  try {
    // If the built-in face cannot be loaded, EInvalidGraphic is caught and the picture stays
    // empty.
    picture_.LoadFromResourceName("SAMPLECLOCK");
  } catch (const plat::EInvalidGraphic&) {
    // Without the built-in face the clock shows its hands on its colour.
  }
  secondsHand_.SetBackRadius(10);
  secondsHand_.SetColor(plat::clRed);
  secondsHand_.SetRadius(48);
  secondsHand_.SetWidth(1);
  minutesHand_.SetBackRadius(0);
  minutesHand_.SetColor(plat::clBlack);
  // Integer arithmetic: 48 * 90 / 100 = 43 px for the minute hand, and 48 * 70 / 100 = 33 px for
  // the hour hand.
  minutesHand_.SetRadius(48 * 90 / 100);
  minutesHand_.SetWidth(2);
  hoursHand_.SetBackRadius(0);
  hoursHand_.SetColor(plat::clBlack);
  hoursHand_.SetRadius(48 * 70 / 100);
  hoursHand_.SetWidth(2);
  // The first tick reports only what changed since the clock was made.
  TakeCurrentTime();
  lastHour_ = hour_, lastMinute_ = minute_, lastSecond_ = second_;
}

TAnalogClock::~TAnalogClock() {
  // No tick may reach a clock that is going away.
  timer_->SetEnabled(false);
}

void TAnalogClock::Changed() { Invalidate(); }

// Writes the fields directly, because SetX or SetY would switch AutoCenter off. For example, a 100
// x 100 control puts the pivot at (50, 50).
void TAnalogClock::CenterNow() {
  center_.x_ = Width() / 2;
  center_.y_ = Height() / 2;
}

void TAnalogClock::TakeCurrentTime() {
  plat::TimeParts t = plat::DecodeTime(plat::Now());
  hour_ = static_cast<uint16_t>(t.Hour);
  minute_ = static_cast<uint16_t>(t.Minute);
  second_ = static_cast<uint16_t>(t.Second);
}

void TAnalogClock::SetAutoCenter(bool value) {
  if (value == autoCenter_) return;
  // Recentres before the flag is stored, so switching it on moves the pivot at once; switching it
  // off leaves the pivot where it is.
  if (value) CenterNow();
  autoCenter_ = value;
  Changed();
}

void TAnalogClock::SetInterval(uint16_t value) {
  if (value == interval_) return;
  interval_ = value;
  // The value is kept both here and in the timer; only the timer's copy sets the tick rate.
  timer_->SetInterval(value);
  Changed();
}

void TAnalogClock::SetInteractive(bool value) {
  if (value == interactive_) return;
  interactive_ = value;
  Changed();
}

void TAnalogClock::SetPicture(const plat::TBitmap& picture) {
  picture_.Assign(picture);
  // Keeps the position and takes the picture's width and height.
  SetBounds(Left(), Top(), picture_.Width(), picture_.Height());
  if (autoCenter_) CenterNow();
  Changed();
}

void TAnalogClock::SetPriority(TThreadPriority value) {
  // Compared with the timer's own value, since the clock keeps no copy of the priority.
  if (value == timer_->Priority()) return;
  timer_->SetPriority(value);
  Changed();
}

void TAnalogClock::SetTransparent(bool value) {
  // With no picture the call does nothing at all, and not even the flag is stored. The colour is
  // then the pixel at (0, Height - 1).
  if (picture_.Empty() || value == transparent_) return;
  transparent_ = value;
  transparentColor_ = picture_.Pixel(0, picture_.Height() - 1);
  Changed();
}

void TAnalogClock::SetTransparentColor(plat::TColor value) {
  if (value == transparentColor_) return;
  transparentColor_ = value;
  // Setting clNone stores the colour but leaves Transparent as it was.
  if (value != plat::clNone) transparent_ = true;
  Changed();
}

void TAnalogClock::Loaded() {
  plat::TCustomControl::Loaded();
  if (autoCenter_) CenterNow();
  TakeCurrentTime();
  // Resyncs the last-reported values so that the first tick after loading fires no events for time
  // that passed earlier.
  lastHour_ = hour_, lastMinute_ = minute_, lastSecond_ = second_;
  Invalidate();
}

void TAnalogClock::EnabledChanged() {
  // Disabling the control stops the ticks, so the hands freeze and no events fire.
  timer_->SetEnabled(Enabled());
  plat::TCustomControl::EnabledChanged();
}

void TAnalogClock::Resized() {
  if (autoCenter_) CenterNow();
  plat::TCustomControl::Resized();
}

void TAnalogClock::MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  if (interactive_ && button == plat::mbLeft) {
    // Going through TCenter switches AutoCenter off, so a later resize keeps the clicked pivot.
    center_.SetX(x);
    center_.SetY(y);
  }
  plat::TCustomControl::MouseDown(button, shift, x, y);
}

// Events fire in the order second, minute, hour. For example, going from 12:59:59 to 13:00:00
// fires OnSecond(0), OnMinute(0) and OnHour(13) in one tick. If ticks come less often than once a
// second, only the new values are reported.
void TAnalogClock::TimerTick(QObject*) {
  TakeCurrentTime();
  Invalidate();
  // Each value is remembered before its event fires, so a handler that
  // throws does not make the same change fire again at the next tick.
  if (second_ != lastSecond_) {
    lastSecond_ = second_;
    if (OnSecond) OnSecond(this, second_);
  }
  if (minute_ != lastMinute_) {
    lastMinute_ = minute_;
    if (OnMinute) OnMinute(this, minute_);
  }
  if (hour_ != lastHour_) {
    lastHour_ = hour_;
    if (OnHour) OnHour(this, hour_);
  }
  if (OnTimer) OnTimer(this);
}

void TAnalogClock::DrawHand(plat::TCanvas& canvas, const THand& hand, double angle) {
  // Two strokes start from the pivot: one back to the tail, BackRadius long, and one out to the
  // tip, Radius long. A BackRadius of 0 gives a tail of no length.
  THandLine line = CalcHandLine(center_.X(), center_.Y(), angle, hand.BackRadius(), hand.Radius());
  canvas.Pen().SetStyle(plat::psSolid);
  canvas.Pen().SetWidth(hand.Width());
  canvas.Pen().SetColor(hand.Color());
  canvas.MoveTo(line.PivotX, line.PivotY);
  canvas.LineTo(line.TailX, line.TailY);
  canvas.MoveTo(line.PivotX, line.PivotY);
  canvas.LineTo(line.TipX, line.TipY);
}

void TAnalogClock::Paint() {
  plat::TCanvas& canvas = Canvas();
  const plat::TRect client = ClientRect();
  canvas.Brush().SetStyle(plat::bsSolid);
  canvas.Brush().SetColor(Color());
  canvas.Pen().SetStyle(plat::psSolid);
  canvas.Pen().SetColor(Color());
  // The whole client area is filled with Color first, so any area the picture does not cover, and
  // any transparent pixel, shows the control's colour.
  canvas.FillRect(client);
  if (!picture_.Empty()) {
    // BrushCopy leaves out the pixels of transparentColor_. By default that is the black ground of
    // the clock face.
    if (transparent_)
      canvas.BrushCopy(client, picture_, plat::Rect(0, 0, picture_.Width(), picture_.Height()), transparentColor_);
    else
      canvas.Draw(0, 0, picture_);
  }
  // The hour angle includes the minutes: 3:30 gives (3 + 0.5) * 2π / 12, halfway between 3 and 4.
  // Hours 13 to 23 add exactly one full turn. The second hand is drawn last, so it lies on top.
  DrawHand(canvas, hoursHand_, HourHandAngle(hour_, minute_));
  DrawHand(canvas, minutesHand_, MinuteHandAngle(minute_));
  DrawHand(canvas, secondsHand_, SecondHandAngle(second_));
}

}  // namespace client
