// Colours as text, as a style file stores them: a name, or "$" and eight
// upper-case hexadecimal digits; read back by name or as a 32-bit integer.
#include <gtest/gtest.h>

#include "platform/draw/Graphics.h"

namespace {

TEST(ColorText, WrittenAndReadBack) {
  EXPECT_EQ(plat::ColorToString(plat::clRed), "clRed");
  EXPECT_EQ(plat::ColorToString(0x123456), "$00123456");
  EXPECT_EQ(plat::ColorToString(static_cast<plat::TColor>(0xFFABCDEFu)), "$FFABCDEF");
  for (const plat::TColor c : {plat::TColor(0x123456), plat::TColor(0x1FFFFFFF), static_cast<plat::TColor>(0xFFABCDEFu),
                               plat::clRed, plat::clNone}) {
    plat::TColor back = 0;
    ASSERT_TRUE(plat::TryStringToColor(plat::ColorToString(c), back)) << plat::ColorToString(c);
    EXPECT_EQ(back, c);
  }
  struct Case {
    const char* text;
    bool ok;
    plat::TColor color;
  } cases[] = {
      {"clred", true, plat::clRed}, {"$ff", true, 0xFF},        {"0x10", true, 16},        {"255", true, 255},
      {"-1", true, -1},             {"$FFFFFFFF", true, -1},     {"", false, 0},            {"$", false, 0},
      {"12x", false, 0},            {"$123456789", false, 0},    {"clNoSuchColor", false, 0}, {"1.5", false, 0},
  };
  for (const Case& c : cases) {
    plat::TColor v = 7;
    EXPECT_EQ(plat::TryStringToColor(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.color : 7) << c.text;
  }
}

}  // namespace
