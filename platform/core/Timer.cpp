/*
 * Implements the guarded tick shared by every ITimer, a QTimer-backed timer, the replaceable timer
 * factory, hand-stepped test timers and the shared hover timer. Fire copies the alive flag and the
 * handler before running it, so a handler may reassign OnTimer or destroy its own timer.
 * CreateTimer asks a function-local factory slot that SetTimerFactory and ScopedTimerFactory
 * replace. ManualTimerClock and its timers share one State through shared_ptr; each timer
 * registers itself there, and Advance repeatedly picks the earliest due one.
 */
#include "platform/core/Timer.h"

#include <QObject>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Messages.h"

namespace plat {

// ---------------------------------------------------------------------------
// ITimer

ITimer::~ITimer() { *alive_ = false; }

bool ITimer::Fire() {
  std::shared_ptr<bool> alive = alive_;  // outlives the timer if the handler destroys it
  // With no handler there is nothing to run, and the timer is still alive.
  if (!OnTimer) return true;
  std::function<void()> handler = OnTimer;  // the handler may reassign OnTimer
  // The timer stops before the message shows, so that it cannot fire again
  // while the message waits.
  if (std::optional<std::string> error = CaptureError(handler, "Unknown error in a timer event.")) {
    // Only a live timer is disabled; if the handler destroyed it, SetEnabled would touch freed
    // memory.
    if (*alive) SetEnabled(false);
    Messages().ShowMessage(*error);
  }
  return *alive;
}

// ---------------------------------------------------------------------------
// QTimer-based timer

namespace {

class QtTimer : public ITimer {
 public:
  QtTimer() {
    timer_.setTimerType(Qt::CoarseTimer);
    // A single-shot timer is disabled before Fire, so the handler sees Enabled() false and may
    // start it again.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (singleShot_) {
        enabled_ = false;
        timer_.stop();
      }
      Fire();
    });
  }
  void SetInterval(unsigned ms) override {
    interval_ = ms;
    Update();
  }
  unsigned Interval() const override { return interval_; }
  void SetEnabled(bool enabled) override {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Update();
  }
  bool Enabled() const override { return enabled_; }
  void SetSingleShot(bool singleShot) override { singleShot_ = singleShot; }
  bool SingleShot() const override { return singleShot_; }

 private:
  // Stopping first makes every change restart the wait from now; with interval 0 the QTimer stays
  // stopped while enabled_ remains true.
  void Update() {
    timer_.stop();
    if (enabled_ && interval_ > 0) timer_.start(static_cast<int>(interval_));
  }
  QTimer timer_;
  unsigned interval_ = 1000;
  bool enabled_ = false;
  bool singleShot_ = false;
};

// Empty until a factory is set, which makes CreateTimer fall back to CreateQtTimer.
TimerFactory& FactorySlot() {
  static TimerFactory factory;
  return factory;
}

}  // namespace

std::unique_ptr<ITimer> CreateQtTimer() { return std::make_unique<QtTimer>(); }

std::unique_ptr<ITimer> CreateTimer() {
  TimerFactory& f = FactorySlot();
  if (f) return f();
  return CreateQtTimer();
}

void SetTimerFactory(TimerFactory factory) { FactorySlot() = std::move(factory); }
TimerFactory GetTimerFactory() { return FactorySlot(); }

// The previous factory is taken before the new one goes in, so nested scopes restore in reverse
// order.
ScopedTimerFactory::ScopedTimerFactory(TimerFactory factory) : previous_(GetTimerFactory()) {
  SetTimerFactory(std::move(factory));
}
ScopedTimerFactory::~ScopedTimerFactory() { SetTimerFactory(std::move(previous_)); }

// ---------------------------------------------------------------------------
// Hand-stepped timers

namespace {
class ManualTimer;
}

// now is the clock in ms, ticks counts fired ticks, nextOrder numbers timers in creation order for
// ties, and timers holds every live timer of this clock.
struct ManualTimerClock::State {
  int64_t now = 0;
  int64_t ticks = 0;
  int64_t nextOrder = 0;
  std::vector<ManualTimer*> timers;
};

namespace {

class ManualTimer : public ITimer {
 public:
  explicit ManualTimer(std::shared_ptr<ManualTimerClock::State> state) : state_(std::move(state)) {
    order_ = state_->nextOrder++;
    state_->timers.push_back(this);
  }
  // Unregistering keeps Advance from ever reaching a destroyed timer.
  ~ManualTimer() override {
    auto& v = state_->timers;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  void SetInterval(unsigned ms) override {
    interval_ = ms;
    // The due time is reset from now even while disabled; enabling resets it again anyway.
    due_ = state_->now + ms;
  }
  unsigned Interval() const override { return interval_; }
  void SetEnabled(bool enabled) override {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (enabled) due_ = state_->now + interval_;
  }
  bool Enabled() const override { return enabled_; }
  void SetSingleShot(bool singleShot) override { singleShot_ = singleShot; }
  bool SingleShot() const override { return singleShot_; }

  bool Armed() const { return enabled_ && interval_ > 0; }
  int64_t Due() const { return due_; }
  int64_t Order() const { return order_; }
  // Advance has set now to this timer's due time, so a periodic timer is re-armed from its firing
  // time before Fire, and the handler's own changes override that.
  void Tick() {
    if (singleShot_)
      enabled_ = false;
    else
      due_ = state_->now + interval_;
    Fire();
  }

 private:
  std::shared_ptr<ManualTimerClock::State> state_;
  unsigned interval_ = 1000;
  bool enabled_ = false;
  bool singleShot_ = false;
  int64_t due_ = 0;
  int64_t order_ = 0;
};

}  // namespace

ManualTimerClock::ManualTimerClock() : state_(std::make_shared<State>()) {}
ManualTimerClock::~ManualTimerClock() = default;

std::unique_ptr<ITimer> ManualTimerClock::CreateTimer() { return std::make_unique<ManualTimer>(state_); }

TimerFactory ManualTimerClock::Factory() {
  std::shared_ptr<State> state = state_;
  return [state]() -> std::unique_ptr<ITimer> { return std::make_unique<ManualTimer>(state); };
}

// Example: at now 0, a periodic timer of 300 ms and Advance(700) fires at 300 and 600, then is due
// at 900, past the target, and now ends at 700.
void ManualTimerClock::Advance(unsigned ms) {
  const int64_t target = state_->now + ms;
  for (;;) {
    ManualTimer* next = nullptr;
    // Every pass scans anew because a tick's handler may create, destroy or re-arm timers.
    for (ManualTimer* t : state_->timers) {
      if (!t->Armed() || t->Due() > target) continue;
      if (!next || t->Due() < next->Due() || (t->Due() == next->Due() && t->Order() < next->Order())) next = t;
    }
    if (!next) break;
    // The max keeps the clock from ever moving back.
    state_->now = std::max(state_->now, next->Due());
    ++state_->ticks;
    next->Tick();
  }
  state_->now = target;
}

int64_t ManualTimerClock::Now() const { return state_->now; }

int ManualTimerClock::ActiveTimers() const {
  return static_cast<int>(
      std::count_if(state_->timers.begin(), state_->timers.end(), [](ManualTimer* t) { return t->Enabled(); }));
}

int64_t ManualTimerClock::Ticks() const { return state_->ticks; }

// ---------------------------------------------------------------------------
// Shared hover timer

SharedHoverTimer::SharedHoverTimer(unsigned intervalMs) : interval_(intervalMs) {}
SharedHoverTimer::~SharedHoverTimer() = default;

// The first user makes the timer through the current factory, so a test clock installed by then
// owns it.
void SharedHoverTimer::AddUser() {
  if (users_++ == 0) {
    timer_ = CreateTimer();
    timer_->SetEnabled(false);
    timer_->SetInterval(interval_);
  }
}

void SharedHoverTimer::RemoveUser(const void* owner) {
  StopWatching(owner);
  // The users_ > 0 test makes surplus RemoveUser calls harmless.
  if (users_ > 0 && --users_ == 0) {
    timer_.reset();
    watched_ = nullptr;
  }
}

void SharedHoverTimer::Watch(const void* owner, std::function<void()> onTick) {
  if (!timer_) return;
  // Stop is needed because SetEnabled(true) on a running timer does nothing; this way each Watch
  // restarts the wait from now.
  timer_->Stop();
  watched_ = owner;
  timer_->OnTimer = std::move(onTick);
  timer_->Start();
}

void SharedHoverTimer::StopWatching(const void* owner) {
  // A null owner never matches, so it cannot stop the watch of an unset owner.
  if (watched_ != owner || owner == nullptr) return;
  if (timer_) timer_->Stop();
  watched_ = nullptr;
}

}  // namespace plat
