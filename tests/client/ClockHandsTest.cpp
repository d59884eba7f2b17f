#include <gtest/gtest.h>

#include "client/ClockHands.h"

using namespace client;

// Hand ends for the clock's own hands around the pivot (50, 50): hour 33,
// minute 43, second 48 with a tail of 10.
TEST(ClockHands, GeometryAtThreeHalfPastTwelveAndFifteen) {
  struct Case {
    int hour, minute;
    int hourTipX, hourTipY, minuteTipX, minuteTipY;
  };
  const Case cases[] = {
      {3, 0, 83, 50, 50, 7},     // hour hand points right, minute hand up
      {15, 0, 83, 50, 50, 7},    // same drawing for h + 12
      {12, 30, 59, 18, 50, 93},  // half-way between 12 and 1; minute hand down
      {0, 30, 59, 18, 50, 93},  {9, 0, 17, 50, 50, 7},
  };
  for (const Case& c : cases) {
    THandLine h = CalcHandLine(50, 50, HourHandAngle(c.hour, c.minute), 0, 33);
    THandLine m = CalcHandLine(50, 50, MinuteHandAngle(c.minute), 0, 43);
    EXPECT_EQ(h.TipX, c.hourTipX) << c.hour << ":" << c.minute;
    EXPECT_EQ(h.TipY, c.hourTipY) << c.hour << ":" << c.minute;
    EXPECT_EQ(h.TailX, 50);
    EXPECT_EQ(h.TailY, 50);
    EXPECT_EQ(m.TipX, c.minuteTipX) << c.hour << ":" << c.minute;
    EXPECT_EQ(m.TipY, c.minuteTipY) << c.hour << ":" << c.minute;
  }
}

TEST(ClockHands, TailPointsAwayFromTip) {
  THandLine s = CalcHandLine(50, 50, SecondHandAngle(0), 10, 48);
  EXPECT_EQ(s.TipX, 50);
  EXPECT_EQ(s.TipY, 2);
  EXPECT_EQ(s.TailX, 50);
  EXPECT_EQ(s.TailY, 60);
  THandLine q = CalcHandLine(133, 128, SecondHandAngle(45), 10, 45);  // nine o'clock
  EXPECT_EQ(q.TipX, 88);
  EXPECT_EQ(q.TipY, 128);
  EXPECT_EQ(q.TailX, 143);
  EXPECT_EQ(q.TailY, 128);
}
