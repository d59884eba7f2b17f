// The analog clock of the punch client: a face picture with hour, minute and
// second hands drawn over it, redrawn at every tick of its timer, with events
// when the second, minute or hour changes.
//
// The timer runs on the window thread: a single-shot timer that is armed
// again after each tick has returned, so ticks never overlap and come every
// Interval ms plus the time the tick takes.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>

#include "client/ClockHands.h"
#include "platform/core/Timer.h"
#include "platform/draw/Bitmap.h"
#include "platform/gui/Controls.h"

namespace client {

class TAnalogClock;

enum TThreadPriority : uint8_t { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

// The clock's timer. Ticks every Interval ms while Enabled and Interval is
// not 0. A tick whose handler throws stops the ticks and the error is shown
// through plat::Messages(); setting Enabled or Interval again restarts them.
class TThrdTimer : public QObject {
  Q_OBJECT

 public:
  explicit TThrdTimer(QObject* owner = nullptr);
  ~TThrdTimer() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  uint16_t Interval() const { return interval_; }
  void SetInterval(uint16_t value);
  // Kept for the callers that set it; ticks run on the window thread.
  TThreadPriority Priority() const { return priority_; }
  void SetPriority(TThreadPriority value);

  plat::TNotifyEvent OnTimer;

 private:
  void UpdateTimer();
  void Tick();

  bool enabled_ = true;
  uint16_t interval_ = 250;
  TThreadPriority priority_ = tpNormal;
  std::unique_ptr<plat::ITimer> timer_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// One hand of the clock.
class THand {
 public:
  explicit THand(TAnalogClock* clock) : clock_(clock) {}

  int BackRadius() const { return backRadius_; }
  void SetBackRadius(int value);
  plat::TColor Color() const { return color_; }
  void SetColor(plat::TColor value);
  int Radius() const { return radius_; }
  void SetRadius(int value);
  int Width() const { return width_; }
  void SetWidth(int value);

 private:
  void Changed();
  TAnalogClock* clock_;
  int backRadius_ = 10;
  plat::TColor color_ = plat::clRed;
  int radius_ = 90;
  int width_ = 2;
};

// The pivot of the hands. Setting X or Y switches the clock's AutoCenter
// off.
class TCenter {
 public:
  explicit TCenter(TAnalogClock* clock) : clock_(clock) {}

  int X() const { return x_; }
  void SetX(int value);
  int Y() const { return y_; }
  void SetY(int value);

 private:
  friend class TAnalogClock;
  TAnalogClock* clock_;
  int x_ = 50;
  int y_ = 50;
};

using TClockValueEvent = std::function<void(QObject* Sender, uint16_t Value)>;

class TAnalogClock : public plat::TCustomControl {
  Q_OBJECT

 public:
  explicit TAnalogClock(QWidget* parent = nullptr);
  ~TAnalogClock() override;

  bool AutoCenter() const { return autoCenter_; }
  void SetAutoCenter(bool value);
  TCenter& Center() { return center_; }
  THand& HoursHand() { return hoursHand_; }
  THand& MinutesHand() { return minutesHand_; }
  THand& SecondsHand() { return secondsHand_; }
  uint16_t Interval() const { return interval_; }
  void SetInterval(uint16_t value);
  bool Interactive() const { return interactive_; }
  void SetInteractive(bool value);
  const plat::TBitmap& Picture() const { return picture_; }
  // Copies the picture; the clock takes its size.
  void SetPicture(const plat::TBitmap& picture);
  TThreadPriority Priority() const { return timer_->Priority(); }
  void SetPriority(TThreadPriority value);
  bool Transparent() const { return transparent_; }
  // Stores the flag and takes the picture's bottom-left pixel as
  // TransparentColor (nothing while there is no picture).
  void SetTransparent(bool value);
  plat::TColor TransparentColor() const { return transparentColor_; }
  // Stores the colour; any colour but clNone switches Transparent on.
  void SetTransparentColor(plat::TColor value);

  // The time the hands show (that of the last tick).
  uint16_t Hour() const { return hour_; }
  uint16_t Minute() const { return minute_; }
  uint16_t Second() const { return second_; }

  TThrdTimer& Timer() { return *timer_; }

  TClockValueEvent OnHour;
  TClockValueEvent OnMinute;
  TClockValueEvent OnSecond;
  plat::TNotifyEvent OnTimer;

  void Loaded() override;

  // Repaints after a change of a hand or the centre.
  void Changed();

 protected:
  void Paint() override;
  void MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  void EnabledChanged() override;
  void Resized() override;

 private:
  friend class TCenter;
  void TimerTick(QObject* sender);
  void CenterNow();
  void TakeCurrentTime();
  void DrawHand(plat::TCanvas& canvas, const THand& hand, double angle);

  bool autoCenter_ = true;
  TCenter center_{this};
  THand hoursHand_{this};
  THand minutesHand_{this};
  THand secondsHand_{this};
  uint16_t interval_ = 250;
  bool interactive_ = false;
  plat::TBitmap picture_;
  bool transparent_ = true;
  plat::TColor transparentColor_ = 0x008080;
  uint16_t hour_ = 0, minute_ = 0, second_ = 0;
  uint16_t lastHour_ = 0, lastMinute_ = 0, lastSecond_ = 0;  // as last reported
  std::unique_ptr<TThrdTimer> timer_;
};

}  // namespace client
