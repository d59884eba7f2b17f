// Display-free geometry of the analog clock: where each hand points.
#pragma once

namespace client {

// Angles in radians, clockwise from 12 o'clock. The hour hand moves with the
// minutes; hours 0..23 give the same angle for h and h + 12.
double HourHandAngle(int hour, int minute);
double MinuteHandAngle(int minute);
double SecondHandAngle(int second);

// The two line ends of one hand drawn around the pivot: the tail behind the
// pivot (BackRadius long) and the tip (Radius long), rounded to the nearest
// pixel with halves to even.
struct THandLine {
  int PivotX = 0, PivotY = 0;
  int TailX = 0, TailY = 0;
  int TipX = 0, TipY = 0;
};
THandLine CalcHandLine(int cx, int cy, double angle, int backRadius, int radius);

}  // namespace client
