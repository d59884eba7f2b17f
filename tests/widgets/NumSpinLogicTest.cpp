/*
 * Checks the spin edit's pure helpers table by table: reading and writing text for the integer,
 * float and hex value types, clamping to limits, rounding the increment, the per-key character
 * filter, and which half of the diagonal button a point lies in. A fixture saves the process-wide
 * locale formats before each test and restores them afterwards, so tests that switch the decimal
 * separator leave no trace on later tests. Each table row carries its inputs and expected result,
 * and a failing row prints its inputs.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/Locale.h"
#include "widgets/NumSpinLogic.h"

namespace {

using namespace widgets;
using namespace widgets::numspin;

class NumSpinLogic : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = plat::Locale(); }
  void TearDown() override { plat::SetLocale(saved_); }
  // Starts from the saved formats, not the current ones, so only the separator differs from what
  // the test started with.
  void UseSeparator(char c) {
    plat::LocaleFormats f = saved_;
    f.DecimalSeparator = c;
    plat::SetLocale(f);
  }
  plat::LocaleFormats saved_;
};

TEST_F(NumSpinLogic, TextToValue) {
  // With ',' as separator "2,5" reads as 2.5, while "2.5" is no number and falls back to its min
  // of 1.25.
  UseSeparator(',');
  struct Case {
    const char* text;
    TValueType type;
    // min is what text that is no number reads as; integer and hex types truncate it toward zero,
    // so 3.7 gives 3, -3.7 gives -3 and 9.9 gives 9.
    double min, value;
  } cases[] = {
      {"42", vtInteger, 0, 42},
      {"-7", vtInteger, 0, -7},
      {"", vtInteger, 3.7, 3},
      {"abc", vtInteger, -3.7, -3},
      // A decimal number too long for 32 bits stands at the limit on its
      // side; anything else that is no number reads as the minimum.
      {"2147483647", vtInteger, 5, 2147483647.0},
      {"2147483648", vtInteger, 5, 2147483647.0},
      {" 99999999999 ", vtInteger, 5, 2147483647.0},
      {"+99999999999", vtInteger, 5, 2147483647.0},
      {"-2147483649", vtInteger, 5, -2147483648.0},
      {"-99999999999999999999", vtInteger, 5, -2147483648.0},
      {"$1F", vtInteger, 5, 31},
      {"$100000000", vtInteger, 5, 5},
      {"-", vtInteger, 5, 5},
      {"9 9", vtInteger, 5, 5},
      {"99999999999a", vtInteger, 5, 5},
      {"2,5", vtFloat, 0, 2.5},
      {"2.5", vtFloat, 1.25, 1.25},
      {"1e3", vtFloat, 0, 1000},
      {"", vtFloat, 1.5, 1.5},
      // A number too large for a double stands at the largest double on its
      // side, a tiny one at 0; what is no number reads as the minimum.
      {"1e999", vtFloat, 5, std::numeric_limits<double>::max()},
      {"99e99999", vtFloat, 5, std::numeric_limits<double>::max()},
      {"-1e999", vtFloat, 5, -std::numeric_limits<double>::max()},
      {"1e-999", vtFloat, 5, 0},
      {"-", vtFloat, 5, 5},
      {"1e", vtFloat, 5, 5},
      {"1F", vtHex, 0, 31},
      {"1f", vtHex, 0, 31},
      {"-1F", vtHex, 0, -31},
      {"FFFFFFFF", vtHex, 0, -1},
      {"-80000000", vtHex, 0, -2147483648.0},
      {"G1", vtHex, 9.9, 9},
      {"100000000", vtHex, 0, 0},
      {"", vtHex, 2, 2},
  };
  // Hex text is read as a 32-bit pattern: "FFFFFFFF" gives -1, and nine digits such as "100000000"
  // are no number and give the min.
  for (const auto& c : cases) EXPECT_EQ(TextToValue(c.text, c.type, c.min), c.value) << c.text << " type " << c.type;
}

TEST_F(NumSpinLogic, ValueToText) {
  // In these rows -0.001 at 2 decimals shows "0,00" with no sign; the integer type ignores decimal
  // and rounds halves to even (2.5 to 2, 3.5 to 4, -2.5 to -2), and 5e12 shows the 32-bit maximum.
  UseSeparator(',');
  struct Case {
    double value;
    TValueType type;
    int decimal;
    const char* text;
  } cases[] = {
      {2.5, vtFloat, 2, "2,50"},
      {-0.001, vtFloat, 2, "0,00"},
      {1.005, vtFloat, 0, "1"},
      {0.125, vtFloat, 3, "0,125"},
      {2.5, vtInteger, 2, "2"},
      {3.5, vtInteger, 2, "4"},
      {-2.5, vtInteger, 2, "-2"},
      {31, vtHex, 2, "1F"},
      {32, vtHex, 2, "20"},
      {0, vtHex, 2, "0"},
      {-31, vtHex, 2, "-1F"},
      {5e12, vtInteger, 0, "2147483647"},
      {-2147483648.0, vtHex, 0, "-80000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(ValueToText(c.value, c.type, c.decimal), c.text) << c.value;
}

// Each value written as hex, including -2147483648 as "-80000000", must read back unchanged.
TEST_F(NumSpinLogic, HexRoundTripsNegativeValues) {
  for (double v : {-1.0, -31.0, -255.0, -2147483648.0, 2147483647.0, 0.0, 4096.0})
    EXPECT_EQ(TextToValue(ValueToText(v, vtHex, 0), vtHex, 0), v) << v;
}

TEST_F(NumSpinLogic, Limits) {
  EXPECT_EQ(CheckValue(-1, 0, 0), -1);  // equal limits: none
  EXPECT_EQ(CheckValue(11, 1, 10), 10);
  EXPECT_EQ(CheckValue(0, 1, 10), 1);
  EXPECT_EQ(CheckValue(5, 1, 10), 5);
  EXPECT_TRUE(OutOfLimits(11, 1, 10));
  EXPECT_FALSE(OutOfLimits(-50, 0, 0));
  // The increment for integer types never drops below 1: 0.25 and -0.4 both become 1, and 2.5
  // becomes 2.
  EXPECT_EQ(IntegerIncrement(0.25), 1);
  EXPECT_EQ(IntegerIncrement(2.5), 2);
  EXPECT_EQ(IntegerIncrement(-0.4), 1);
  EXPECT_EQ(IntegerIncrement(3), 3);
}

TEST_F(NumSpinLogic, CharacterFilter) {
  // With ',' as separator '.' is refused in floats; a second separator or a second exponent letter
  // in either case is refused too, and hex accepts a to f in both cases.
  UseSeparator(',');
  struct Case {
    unsigned char key;
    const char* text;
    TValueType type;
    // editorEnabled false refuses digits and backspace (8), while character 3 still passes.
    bool editorEnabled, valid;
  } cases[] = {
      {'5', "", vtInteger, true, true},   {'-', "1", vtInteger, true, true},  {'+', "", vtInteger, true, true},
      {'a', "", vtInteger, true, false},  {',', "1", vtInteger, true, false}, {',', "1", vtFloat, true, true},
      {',', "1,5", vtFloat, true, false}, {'.', "1", vtFloat, true, false},   {'e', "1,5", vtFloat, true, true},
      {'E', "1e5", vtFloat, true, false}, {'e', "1E5", vtFloat, true, false}, {'a', "", vtHex, true, true},
      {'F', "", vtHex, true, true},       {'g', "", vtHex, true, false},      {'E', "", vtHex, true, true},
      {8, "12", vtInteger, true, true},   {3, "12", vtInteger, true, true},   {' ', "", vtInteger, true, false},
      {8, "12", vtInteger, false, false}, {'5', "", vtInteger, false, false}, {200, "", vtFloat, false, false},
      {3, "", vtInteger, false, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsValidChar(c.key, c.text, c.type, c.editorEnabled), c.valid)
        << int(c.key) << " in '" << c.text << "' type " << c.type << " enabled " << c.editorEnabled;
}

// On a 20 by 20 button these rows split at x + y: 21 or more is the bottom half, 20 or less the
// top, so (10,10) on the line counts as top.
TEST_F(NumSpinLogic, DiagonalHalves) {
  struct Case {
    int x, y;
    bool bottom;
  } cases[] = {{2, 2, false}, {17, 17, true}, {15, 3, false},  {3, 15, false},
               {5, 16, true}, {18, 3, true},  {10, 10, false}, {10, 11, true}};
  for (const auto& c : cases) EXPECT_EQ(InBottomHalf(c.x, c.y, 20, 20), c.bottom) << c.x << "," << c.y;
}

}  // namespace
