/*
 * Tests the analog clock control by fixing the time it reads and driving its timers by hand. SetUp
 * points the platform clock at a global time that SetTime writes, and TearDown restores the real
 * clock. A manual timer clock fires due timers only when a test calls Advance. Watch turns the
 * clock's four events into strings in firing order, so each test compares the list it expects with
 * what fired. The tests cover which events fire on a change, tick rate, stopping by interval zero,
 * disabling or a throwing handler, deletion inside a tick, centre and transparency rules, and
 * painted pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "ClientTestUtil.h"
#include "client/AnalogClock.h"
#include "platform/core/DateTime.h"
#include "platform/core/Messages.h"
#include "platform/core/Timer.h"

using namespace client;
using clienttest::PixelAt;

namespace {

double g_now = 0;
plat::TDateTime FixedNow() { return g_now; }
// The date stays fixed, so only the time of day differs between calls; ms defaults to 0 so steps
// land on whole seconds.
void SetTime(int h, int m, int s, int ms = 0) { g_now = plat::EncodeDate(2024, 3, 5) + plat::EncodeTime(h, m, s, ms); }

class AnalogClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With the hands first read at 10:59:58, a first tick at that time changes nothing, and later
    // steps roll the second, minute and hour over.
    SetTime(10, 59, 58, 500);
    plat::SetClockForTesting(&FixedNow);
  }
  void TearDown() override { plat::SetClockForTesting(nullptr); }

  // Records the events a clock fires, in order.
  void Watch(TAnalogClock& clock) {
    clock.OnSecond = [this](QObject*, uint16_t v) { events.push_back("S" + std::to_string(v)); };
    clock.OnMinute = [this](QObject*, uint16_t v) { events.push_back("M" + std::to_string(v)); };
    clock.OnHour = [this](QObject*, uint16_t v) { events.push_back("H" + std::to_string(v)); };
    clock.OnTimer = [this](QObject*) { events.push_back("T"); };
  }
  // Counts only the "T" entries and ignores the second, minute and hour events.
  int Ticks() const { return static_cast<int>(std::count(events.begin(), events.end(), "T")); }

  // Timers run only inside Advance, and ActiveTimers counts those still running.
  plat::ScopedManualTimerClock timers;
  std::vector<std::string> events;
};

}  // namespace

TEST_F(AnalogClockTest, EventsFireOnlyForWhatChanged) {
  TAnalogClock clock;
  clock.SetInterval(1000);
  Watch(clock);
  const struct {
    int h, m, s;
    std::vector<std::string> expected;
  } steps[] = {
      {10, 59, 58, {"T"}},  // the first tick after start: nothing changed yet
      {10, 59, 59, {"S59", "T"}}, {11, 0, 0, {"S0", "M0", "H11", "T"}}, {11, 0, 0, {"T"}}, {11, 1, 0, {"M1", "T"}},
  };
  // Each step sets the time and then advances one interval, so events holds exactly what that one
  // tick fired.
  for (const auto& step : steps) {
    SetTime(step.h, step.m, step.s);
    events.clear();
    timers.Advance(1000);
    EXPECT_EQ(events, step.expected) << step.h << ":" << step.m << ":" << step.s;
  }
  EXPECT_EQ(clock.Hour(), 11);
  EXPECT_EQ(clock.Minute(), 1);
}

TEST_F(AnalogClockTest, TicksEveryIntervalOneAtATime) {
  TAnalogClock clock;
  Watch(clock);
  // The default interval is 250 ms: 249 ms fires nothing and the 250th ms fires the first tick.
  timers.Advance(249);
  EXPECT_EQ(Ticks(), 0);
  timers.Advance(1);
  EXPECT_EQ(Ticks(), 1);
  clock.SetInterval(1000);
  // After SetInterval(1000), 5000 ms adds 5 ticks for 6 in all, and at most one timer may remain,
  // so the old one must not keep running.
  timers.Advance(5000);
  EXPECT_EQ(Ticks(), 6);
  EXPECT_LE(timers.ActiveTimers(), 1);
}

TEST_F(AnalogClockTest, IntervalZeroAndDisablingStopTheTicks) {
  TAnalogClock clock;
  clock.SetInterval(1000);
  Watch(clock);
  clock.SetInterval(0);
  timers.Advance(5000);
  EXPECT_EQ(Ticks(), 0);
  clock.SetInterval(1000);
  timers.Advance(1000);
  EXPECT_EQ(Ticks(), 1);

  // A disabled clock keeps its hands where they were.
  clock.SetEnabled(false);
  // The time moves while the clock is disabled, yet Hour stays 10 until a tick runs after
  // re-enabling.
  SetTime(12, 30, 0);
  timers.Advance(5000);
  EXPECT_EQ(Ticks(), 1);
  EXPECT_EQ(clock.Hour(), 10);
  clock.SetEnabled(true);
  timers.Advance(1000);
  EXPECT_EQ(Ticks(), 2);
  EXPECT_EQ(clock.Hour(), 12);
  EXPECT_EQ(clock.Minute(), 30);
}

TEST_F(AnalogClockTest, AThrowingHandlerStopsTheTicksAndIsReported) {
  plat::RecordingMessageService messages;
  plat::ScopedMessageService scoped(&messages);
  TAnalogClock clock;
  clock.SetInterval(1000);
  Watch(clock);
  // The handler throws on the 10:59:59 tick, is reported once, and no tick follows even over 5000
  // ms.
  clock.OnSecond = [](QObject*, uint16_t) { throw std::runtime_error("second failed"); };
  SetTime(10, 59, 59);
  timers.Advance(1000);
  EXPECT_EQ(messages.Texts(), std::vector<std::string>{"second failed"});
  SetTime(11, 0, 0);
  timers.Advance(5000);
  EXPECT_EQ(Ticks(), 0);
  EXPECT_EQ(messages.Texts().size(), 1u);
  // Pausing and resuming the clock (as a punch does) starts the ticks again.
  clock.OnSecond = nullptr;
  clock.SetEnabled(false);
  clock.SetEnabled(true);
  timers.Advance(1000);
  EXPECT_EQ(Ticks(), 1);
}

TEST_F(AnalogClockTest, DestroyingTheClockInsideATickIsSafe) {
  auto* clock = new TAnalogClock;
  clock->SetInterval(1000);
  bool deleted = false;
  // Deleting the clock from its own tick must leave no timer running and must not stop Advance.
  clock->OnTimer = [&](QObject*) {
    deleted = true;
    delete clock;
  };
  timers.Advance(3000);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(timers.ActiveTimers(), 0);
}

TEST_F(AnalogClockTest, CentreAndTransparencyRules) {
  TAnalogClock clock;
  EXPECT_EQ(clock.Width(), 100);
  EXPECT_TRUE(clock.AutoCenter());
  EXPECT_TRUE(clock.Transparent());
  EXPECT_EQ(clock.TransparentColor(), 0x008080);
  EXPECT_EQ(clock.HoursHand().Radius(), 33);
  EXPECT_EQ(clock.MinutesHand().Radius(), 43);
  EXPECT_EQ(clock.SecondsHand().Radius(), 48);

  // Setting the centre by hand turns AutoCenter off.
  clock.Center().SetX(133);
  EXPECT_FALSE(clock.AutoCenter());
  clock.SetBounds(0, 0, 80, 60);
  clock.SetAutoCenter(true);
  EXPECT_EQ(clock.Center().X(), 40);
  EXPECT_EQ(clock.Center().Y(), 30);

  plat::TBitmap face(120, 90);
  face.Canvas().Brush().SetColor(plat::clYellow);
  face.Canvas().FillRect(plat::Rect(0, 0, 120, 90));
  // The picture sizes the control to 120x90, and AutoCenter, still on, moves the centre X to 60.
  clock.SetPicture(face);
  EXPECT_EQ(clock.Width(), 120);
  EXPECT_EQ(clock.Height(), 90);
  EXPECT_EQ(clock.Center().X(), 60);

  // Switching transparency on takes the face's bottom-left pixel.
  clock.SetTransparent(false);
  clock.SetTransparent(true);
  EXPECT_EQ(clock.TransparentColor(), plat::clYellow);
  clock.SetTransparent(false);
  // clNone turns transparency off, and any real colour turns it back on.
  clock.SetTransparentColor(plat::clNone);
  EXPECT_FALSE(clock.Transparent());
  clock.SetTransparentColor(plat::clBlack);
  EXPECT_TRUE(clock.Transparent());
  EXPECT_EQ(clock.TransparentColor(), plat::clBlack);

  clock.SetInteractive(true);
  // An interactive click moves the centre to the click and turns AutoCenter off.
  clienttest::Click(&clock, QPoint(30, 40));
  EXPECT_EQ(clock.Center().X(), 30);
  EXPECT_EQ(clock.Center().Y(), 40);
  EXPECT_FALSE(clock.AutoCenter());
}

TEST_F(AnalogClockTest, PaintsFaceAndHands) {
  // At 3:00:45 with the centre at (50,50), the hour hand points right, the minute hand points up
  // and the second hand points left.
  SetTime(3, 0, 45);
  TAnalogClock clock;
  plat::TBitmap face(100, 100);
  face.Canvas().Brush().SetColor(0x008080);
  face.Canvas().FillRect(plat::Rect(0, 0, 100, 100));
  face.Canvas().Brush().SetColor(plat::clBlue);
  face.Canvas().FillRect(plat::Rect(0, 0, 10, 10));
  clock.SetPicture(face);
  clock.SetColor(plat::clWhite);

  QImage image = clock.PaintToImage();
  // The face is filled with 0x008080, the default transparent colour, so the control's white shows
  // through.
  EXPECT_EQ(PixelAt(image, 90, 90), plat::clWhite);  // the transparent colour shows the control's colour
  EXPECT_EQ(PixelAt(image, 5, 5), plat::clBlue);
  EXPECT_EQ(PixelAt(image, 75, 50), plat::clBlack);  // hour hand pointing right at 3:00
  EXPECT_EQ(PixelAt(image, 50, 12), plat::clBlack);  // minute hand up
  EXPECT_EQ(PixelAt(image, 10, 50), plat::clRed);    // second hand left at 45 s
  EXPECT_EQ(PixelAt(image, 50, 85), plat::clWhite);  // nothing points down

  clock.SetTransparent(false);
  image = clock.PaintToImage();
  EXPECT_EQ(PixelAt(image, 90, 90), 0x008080);
}
