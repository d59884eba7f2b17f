/*
 * Converts colours between RGB bytes and hue, saturation and luminance, either as reals 0..1 or as
 * integers on the HSLRange scale. HSLToRGB derives two bounds, m1 and m2, from saturation and
 * luminance, then asks Channel for red, green and blue at the hue shifted by +1/3, 0 and -1/3.
 * RGBToHSL works the other way, from the largest and smallest channel. The scaled functions only
 * rescale around the real ones.
 */
#include "widgets/HSLUtils.h"

#include <algorithm>

#include "platform/core/MathUtil.h"

namespace widgets {

using plat::RoundToInt;
using plat::TColor;

namespace {

// Wraps the shifted hue back into 0..1 once. The value then rises from m1 to m2 over the first
// sixth, holds m2 up to one half, falls back to m1 by two thirds and stays at m1 after that. For
// example, m1 0, m2 1 and x 1/12 gives 0.5, which is 127.5 and rounds to 128.
int Channel(double m1, double m2, double x) {
  if (x < 0)
    x += 1;
  else if (x > 1)
    x -= 1;
  double v;
  if (6 * x < 1)
    v = m1 + (m2 - m1) * 6 * x;
  else if (2 * x < 1)
    v = m2;
  else if (3 * x < 2)
    v = m1 + (m2 - m1) * (2.0 / 3.0 - x) * 6;
  else
    v = m1;
  return std::clamp(RoundToInt(v * 255), 0, 255);
}

}  // namespace

TColor HSLToRGB(double h, double s, double l) {
  // With zero saturation the colour is a grey, and luminance alone sets all three channels.
  if (s == 0) {
    int v = std::clamp(RoundToInt(l * 255), 0, 255);
    return plat::RGB(v, v, v);
  }
  // For example, l 0.25 and s 1 give m2 0.5 and m1 0.
  double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
  double m1 = 2 * l - m2;
  return plat::RGB(Channel(m1, m2, h + 1.0 / 3.0), Channel(m1, m2, h), Channel(m1, m2, h - 1.0 / 3.0));
}

TColor HSLScaledToRGB(int h, int s, int l) {
  return HSLToRGB(h / static_cast<double>(HSLRange - 1), s / static_cast<double>(HSLRange),
                  l / static_cast<double>(HSLRange));
}

void RGBToHSL(TColor color, double& h, double& s, double& l) {
  const double r = plat::GetRValue(color) / 255.0;
  const double g = plat::GetGValue(color) / 255.0;
  const double b = plat::GetBValue(color) / 255.0;
  const double mx = std::max({r, g, b});
  const double mn = std::min({r, g, b});
  l = (mx + mn) / 2;
  if (mx == mn) {
    h = 0;
    s = 0;
    return;
  }
  const double d = mx - mn;
  // The spread is divided by the sum, or by its complement above mid luminance, so full saturation
  // reaches 1 on both sides.
  s = l < 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
  if (mx == r)
    h = (g - b) / d;
  else if (mx == g)
    h = (b - r) / d + 2;
  else
    h = (r - g) / d + 4;
  h = h / 6;
  // A hue is negative when red is largest and blue exceeds green. For example, r 1, g 0, b 0.5
  // gives -1/12, which becomes 11/12.
  if (h < 0) h += 1;
}

void RGBToHSLScaled(TColor color, int& h, int& s, int& l) {
  double dh, ds, dl;
  RGBToHSL(color, dh, ds, dl);
  h = RoundToInt((HSLRange - 1) * dh);
  s = RoundToInt(HSLRange * ds);
  l = RoundToInt(HSLRange * dl);
}

}  // namespace widgets
