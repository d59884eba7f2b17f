/*
 * Drives timers through ManualTimerClock, which fires each due timer synchronously inside Advance,
 * so each test can check exact tick times. The tests cover an interval changed in a tick,
 * single-shot and zero-interval timers, and exceptions and self-destruction in a tick. They also
 * cover the scoped clock that serves as the global timer factory, and SharedHoverTimer, whose one
 * timer lives from the first AddUser to the last RemoveUser.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/core/Messages.h"
#include "platform/core/Timer.h"

namespace plat {
namespace {

TEST(ManualTimerTest, FiresAtEachIntervalAndFollowsAnIntervalChangedInTheTick) {
  ManualTimerClock clock;
  auto timer = clock.CreateTimer();
  std::vector<int64_t> ticks;
  timer->SetInterval(400);
  timer->OnTimer = [&] {
    ticks.push_back(clock.Now());
    timer->SetInterval(100);  // the repeat of a held spin button
  };
  timer->Start();
  // Stops one short of the first due time. The tick at 400 sets a 100 interval, so reaching 650
  // fires at 500 and 600, each counted from the previous tick.
  clock.Advance(399);
  EXPECT_TRUE(ticks.empty());
  clock.Advance(1);
  clock.Advance(250);
  EXPECT_EQ(ticks, (std::vector<int64_t>{400, 500, 600}));
  timer->Stop();
  clock.Advance(1000);
  EXPECT_EQ(ticks.size(), 3u);
  EXPECT_EQ(clock.ActiveTimers(), 0);
}

TEST(ManualTimerTest, SingleShotZeroIntervalAndOrderOfEqualDueTimes) {
  ManualTimerClock clock;
  std::vector<std::string> log;
  auto a = clock.CreateTimer();
  auto b = clock.CreateTimer();
  auto zero = clock.CreateTimer();
  a->SetInterval(100);
  b->SetInterval(100);
  zero->SetInterval(0);
  a->SetSingleShot(true);
  a->OnTimer = [&] { log.push_back("a"); };
  b->OnTimer = [&] { log.push_back("b"); };
  zero->OnTimer = [&] { log.push_back("zero"); };
  a->Start();
  b->Start();
  zero->Start();
  clock.Advance(250);
  // a and b are both due at 100 and fire in start order. a is single-shot and stops; b fires again
  // at 200; the zero-interval timer never fires yet stays enabled.
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b"}));
  EXPECT_FALSE(a->Enabled());
  EXPECT_TRUE(zero->Enabled());
  // Re-arming a single-shot timer from its own tick.
  a->OnTimer = [&] {
    log.push_back("a2");
    a->Start();
  };
  a->Start();  // due at 350
  clock.Advance(250);
  EXPECT_EQ(std::count(log.begin(), log.end(), "a2"), 2);  // 350 and 450
}

TEST(ManualTimerTest, AnExceptionInATickStopsTheTimerAndIsReported) {
  RecordingMessageService messages;
  ScopedMessageService scope(&messages);
  ManualTimerClock clock;
  auto timer = clock.CreateTimer();
  int calls = 0;
  timer->SetInterval(100);
  timer->OnTimer = [&] {
    ++calls;
    throw std::runtime_error("Range check error");
  };
  timer->Start();
  // The clock catches the exception, so there is one call over the whole 1000 and its text reaches
  // the scoped message service.
  EXPECT_NO_THROW(clock.Advance(1000));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(timer->Enabled());
  EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Range check error"}));
}

TEST(ManualTimerTest, ATimerMayDestroyItselfInItsTick) {
  ManualTimerClock clock;
  auto timer = clock.CreateTimer();
  timer->SetInterval(10);
  timer->OnTimer = [&] { timer.reset(); };
  timer->Start();
  // The handler destroys the timer mid-tick; the clock must not touch it afterwards and counts one
  // tick.
  clock.Advance(100);
  EXPECT_EQ(timer, nullptr);
  EXPECT_EQ(clock.Ticks(), 1);
}

TEST(TimerFactoryTest, ScopedClockMakesTheTimersAndRestoresTheFactory) {
  {
    ScopedManualTimerClock clock;
    auto timer = CreateTimer();
    int ticks = 0;
    timer->SetInterval(50);
    timer->OnTimer = [&] { ++ticks; };
    timer->Start();
    // Ticks at 50 and 100 show that a timer due exactly at the end of Advance still fires.
    clock.Advance(100);
    EXPECT_EQ(ticks, 2);
  }
  EXPECT_FALSE(static_cast<bool>(GetTimerFactory()));
}

TEST(SharedHoverTimerTest, OneTimerPerClassFromFirstToLastUser) {
  ScopedManualTimerClock clock;
  SharedHoverTimer hover;
  int a = 0, b = 0, ticksA = 0, ticksB = 0;
  EXPECT_EQ(hover.Timer(), nullptr);
  hover.AddUser();
  hover.AddUser();
  ASSERT_NE(hover.Timer(), nullptr);
  EXPECT_EQ(hover.Timer()->Interval(), 100u);
  EXPECT_FALSE(hover.Timer()->Enabled());
  hover.Watch(&a, [&] { ++ticksA; });
  clock.Advance(250);
  EXPECT_EQ(ticksA, 2);
  hover.Watch(&b, [&] { ++ticksB; });  // restarts the wait for b
  // b is watched from 250, so its first tick is at 350; watching b also ended the wait for a.
  clock.Advance(150);
  EXPECT_EQ(ticksA, 2);
  EXPECT_EQ(ticksB, 1);
  hover.StopWatching(&a);  // not the watched one: nothing changes
  EXPECT_EQ(hover.Watched(), &b);
  hover.RemoveUser(&b);  // stops watching b, one user left
  EXPECT_EQ(hover.Watched(), nullptr);
  ASSERT_NE(hover.Timer(), nullptr);
  EXPECT_FALSE(hover.Timer()->Enabled());
  hover.RemoveUser(&a);
  EXPECT_EQ(hover.Timer(), nullptr);
}

}  // namespace
}  // namespace plat
