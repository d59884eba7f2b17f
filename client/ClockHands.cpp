#include "client/ClockHands.h"

#include <cmath>
#include <numbers>

#include "platform/core/MathUtil.h"

namespace client {

double HourHandAngle(int hour, int minute) { return (hour + minute / 60.0) * 2 * std::numbers::pi / 12; }
double MinuteHandAngle(int minute) { return minute * 2 * std::numbers::pi / 60; }
double SecondHandAngle(int second) { return second * 2 * std::numbers::pi / 60; }

THandLine CalcHandLine(int cx, int cy, double angle, int backRadius, int radius) {
  // Turned by three quarters so that angle 0 points up on a screen whose y
  // axis runs downwards.
  double b = angle + 3 * std::numbers::pi / 2;
  double c = std::cos(b), s = std::sin(b);
  THandLine line;
  line.PivotX = cx;
  line.PivotY = cy;
  line.TailX = cx - plat::RoundToInt(c * backRadius);
  line.TailY = cy - plat::RoundToInt(s * backRadius);
  line.TipX = cx + plat::RoundToInt(c * radius);
  line.TipY = cy + plat::RoundToInt(s * radius);
  return line;
}

}  // namespace client
