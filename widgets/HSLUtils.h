// Colour conversions between RGB and hue, saturation, luminance.
#pragma once

#include "platform/draw/Graphics.h"

namespace widgets {

// The scale of the scaled functions: saturation and luminance 0..240, hue
// 0..239.
constexpr int HSLRange = 240;

// Hue, saturation, luminance as reals 0..1 -> colour.
plat::TColor HSLToRGB(double h, double s, double l);
// Integers on the 240 scale -> colour (HSLToRGB of h / 239, s / 240,
// l / 240).
plat::TColor HSLScaledToRGB(int h, int s, int l);
// Colour (its red, green and blue bytes; system colours are not resolved
// here) -> hue, saturation, luminance as reals 0..1.
void RGBToHSL(plat::TColor color, double& h, double& s, double& l);
// round(239 h), round(240 s), round(240 l), halves to even.
void RGBToHSLScaled(plat::TColor color, int& h, int& s, int& l);

}  // namespace widgets
