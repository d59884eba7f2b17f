// Timers. Every periodic job of the windows runs on an ITimer made by the
// timer factory: a QTimer in the programs, a hand-stepped timer in tests
// (ManualTimerClock). A tick whose handler throws stops its timer and the
// error text goes to plat::Messages(); exceptions never reach the event loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace plat {

class ITimer {
 public:
  virtual ~ITimer();

  // Interval in milliseconds. Changing it while enabled restarts the wait
  // from now. An interval of 0 never fires (the timer stays enabled).
  virtual void SetInterval(unsigned ms) = 0;
  virtual unsigned Interval() const = 0;
  // Enabling starts the wait from now; disabling stops it.
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Enabled() const = 0;
  // A single-shot timer disables itself just before its tick.
  virtual void SetSingleShot(bool singleShot) = 0;
  virtual bool SingleShot() const = 0;

  void Start() { SetEnabled(true); }
  void Stop() { SetEnabled(false); }

  // Called at every tick (when assigned). May change the timer, even
  // destroy it.
  std::function<void()> OnTimer;

 protected:
  // Runs OnTimer. An exception stops the timer and is reported through
  // plat::Messages() (its what() text). Answers false when the timer was
  // destroyed inside the handler (the caller must then not touch it).
  bool Fire();

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A QTimer on the thread that creates it (the window thread).
std::unique_ptr<ITimer> CreateQtTimer();

// The factory that makes every timer of the controls and windows.
using TimerFactory = std::function<std::unique_ptr<ITimer>()>;
std::unique_ptr<ITimer> CreateTimer();
// Replaces the factory; an empty function restores the QTimer one.
void SetTimerFactory(TimerFactory factory);
TimerFactory GetTimerFactory();

// Installs a factory for the lifetime of a scope and puts the previous one
// back afterwards.
class ScopedTimerFactory {
 public:
  explicit ScopedTimerFactory(TimerFactory factory);
  ~ScopedTimerFactory();
  ScopedTimerFactory(const ScopedTimerFactory&) = delete;
  ScopedTimerFactory& operator=(const ScopedTimerFactory&) = delete;

 private:
  TimerFactory previous_;
};

// A test clock that drives hand-stepped timers. Time stands still until
// Advance() moves it; every timer that falls due on the way fires in time
// order (equal times in creation order), each at its own due time, and a
// periodic timer is re-armed from its firing time with its (possibly new)
// interval. Timers may outlive the clock; they then never fire.
class ManualTimerClock {
 public:
  ManualTimerClock();
  ~ManualTimerClock();
  ManualTimerClock(const ManualTimerClock&) = delete;
  ManualTimerClock& operator=(const ManualTimerClock&) = delete;

  std::unique_ptr<ITimer> CreateTimer();
  // A factory that makes timers of this clock (for SetTimerFactory).
  TimerFactory Factory();

  // Moves the clock on by ms milliseconds, firing due timers.
  void Advance(unsigned ms);
  // Milliseconds since the clock was made.
  int64_t Now() const;
  // Timers of this clock that are alive and enabled.
  int ActiveTimers() const;
  // Total ticks fired so far.
  int64_t Ticks() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

// A ManualTimerClock that is also the timer factory while it exists.
class ScopedManualTimerClock : public ManualTimerClock {
 public:
  ScopedManualTimerClock() : scope_(Factory()) {}

 private:
  ScopedTimerFactory scope_;
};

// The shared hover timer of one control class: one 100 ms timer for all
// controls of the class, made with the first control and freed with the
// last, ticking for the one control that it watches. Each control class
// keeps one static instance; controls call AddUser() when made and
// RemoveUser() when destroyed. Owners are compared by address only.
class SharedHoverTimer {
 public:
  explicit SharedHoverTimer(unsigned intervalMs = 100);
  ~SharedHoverTimer();
  SharedHoverTimer(const SharedHoverTimer&) = delete;
  SharedHoverTimer& operator=(const SharedHoverTimer&) = delete;

  // The first user makes the timer (disabled).
  void AddUser();
  // Stops watching owner; the last user frees the timer.
  void RemoveUser(const void* owner);
  int Users() const { return users_; }

  // Stops the timer, makes owner the watched one, points the tick at onTick
  // and starts the timer.
  void Watch(const void* owner, std::function<void()> onTick);
  // When owner is the watched one: stops the timer and watches nobody.
  void StopWatching(const void* owner);
  const void* Watched() const { return watched_; }
  // The timer itself (null while there are no users).
  ITimer* Timer() const { return timer_.get(); }

 private:
  unsigned interval_;
  int users_ = 0;
  const void* watched_ = nullptr;
  std::unique_ptr<ITimer> timer_;
};

}  // namespace plat
