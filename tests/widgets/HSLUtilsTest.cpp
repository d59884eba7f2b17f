#include <gtest/gtest.h>

#include "platform/draw/Graphics.h"
#include "widgets/FlatUtils.h"
#include "widgets/HSLUtils.h"

namespace widgets {
namespace {

using namespace plat;

TEST(HSLUtilsTest, RGBToHSLScaledTable) {
  struct Case {
    TColor color;
    int h, s, l;
  } cases[] = {
      {clWhite, 0, 0, 240},    {clBlack, 0, 0, 0},  {clRed, 0, 240, 120},    {clLime, 80, 240, 120},
      {clBlue, 159, 240, 120}, {clGray, 0, 0, 120}, {0xE1EAEB, 36, 48, 216}, {clYellow, 40, 240, 120},
  };
  for (const Case& c : cases) {
    int h, s, l;
    RGBToHSLScaled(c.color, h, s, l);
    EXPECT_EQ(h, c.h) << std::hex << c.color;
    EXPECT_EQ(s, c.s) << std::hex << c.color;
    EXPECT_EQ(l, c.l) << std::hex << c.color;
  }
}

TEST(HSLUtilsTest, HSLScaledToRGBTable) {
  struct Case {
    int h, s, l;
    TColor expected;
  } cases[] = {
      {0, 240, 120, clRed},
      {0, 0, 240, clWhite},
      {0, 0, 0, clBlack},
      {0, 0, 120, 0x808080},            // round(0.5 * 255) = 128 (127.5 to even)
      {160, 240, 120, RGB(4, 0, 255)},  // hue divided by 239, not 240
      {36, 48, 176, RGB(201, 198, 173)},
  };
  for (const Case& c : cases) EXPECT_EQ(HSLScaledToRGB(c.h, c.s, c.l), c.expected) << c.h << "," << c.s << "," << c.l;
}

TEST(HSLUtilsTest, RoundTripOfSaturatedColours) {
  for (TColor c : {clRed, clLime, clBlue, clYellow, clFuchsia, clAqua, clWhite, clBlack}) {
    double h, s, l;
    RGBToHSL(c, h, s, l);
    EXPECT_EQ(HSLToRGB(h, s, l), c) << std::hex << c;
  }
}

TEST(CalcAdvColorTest, Table) {
  const TColor face = 0xE1EAEB;
  // Percentage 0 gives the fallback whatever the base.
  EXPECT_EQ(CalcAdvColor(face, 0x123456, 0, false), 0x123456);
  EXPECT_EQ(CalcAdvColor(clBtnFace, clNone, 0, true), clNone);
  // The border of the flat scheme: luminance 216 + 10 - 50 = 176.
  EXPECT_EQ(CalcAdvColor(face, 0x8396A0, 50, true), RGB(201, 198, 173));
  // Lightening a very light colour caps the luminance at 100 and so darkens it.
  const TColor light = CalcAdvColor(face, clWhite, 10, false);
  int h, s, l;
  RGBToHSLScaled(light, h, s, l);
  EXPECT_EQ(l, 100);
  EXPECT_NEAR(h, 36, 1);  // the hue survives up to rounding
  // Darker never goes below 0; system colours are resolved first.
  EXPECT_EQ(CalcAdvColor(clBlack, clWhite, 50, true), clBlack);
  EXPECT_EQ(CalcAdvColor(clBtnFace, clNone, 10, true), CalcAdvColor(ColorToRGB(clBtnFace), clNone, 10, true));
}

}  // namespace
}  // namespace widgets
