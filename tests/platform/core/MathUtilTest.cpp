/*
 * Checks MulDiv's rounding and its -1 on failure, then half-to-even rounding and RoundToInt's
 * clamp.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/core/MathUtil.h"

namespace plat {
namespace {

TEST(MulDivTest, RoundsHalvesAwayFromZeroAndFailsLikeWindows) {
  struct Case {
    // For example, 8*96/72 = 10.67 gives 11 and 3*1/2 = 1.5 gives 2; a zero divisor or a quotient
    // past INT_MAX gives -1, yet INT_MAX*2/2 gives INT_MAX, so the product must not overflow.
    int a, b, c, expected;
  } cases[] = {
      {8, 96, 72, 11}, {9, 96, 72, 12},     {10, 96, 72, 13},         {-8, 96, 72, -11}, {1, 1, 2, 1},
      {-1, 1, 2, -1},  {3, 1, 2, 2},        {-3, 1, 2, -2},           {1, -1, 2, -1},    {7, 1, 3, 2},
      {5, 1, 0, -1},   {INT_MAX, 2, 1, -1}, {INT_MAX, 2, 2, INT_MAX}, {-11, 72, 96, -8},
  };
  for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(RoundHalfEvenTest, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(RoundHalfEven(0.5), 0);
  EXPECT_EQ(RoundHalfEven(1.5), 2);
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_EQ(RoundHalfEven(-3.5), -4);
  EXPECT_EQ(RoundHalfEven(2.4999), 2);
  EXPECT_EQ(RoundHalfEven(2.5001), 3);
  EXPECT_EQ(RoundHalfEven(-0.4), 0);
  // A double beyond int's range clamps to INT_MAX.
  EXPECT_EQ(RoundToInt(1e20), INT_MAX);
}

}  // namespace
}  // namespace plat
