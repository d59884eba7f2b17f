/*
 * Exercises the two pure helpers behind the spin edit: SpinIsValidChar, the typed-key filter, and
 * SpinStepValue, which steps a value within its limits.
 */
#include <gtest/gtest.h>

#include <limits>

#include "client/SpinValue.h"

using namespace client;

// With the editor enabled, digits, signs, the ',' separator, backspace and the bytes 0x03, 0x16
// and 0x1b pass, while '.', letters, space, CR and 0xE9 are refused; with the editor disabled only
// 0x03 and 0x1b pass.
TEST(SpinValue, KeyFilter) {
  const struct {
    char key;
    bool editorEnabled;
    bool valid;
  } cases[] = {
      {'0', true, true},     {'9', true, true},    {'+', true, true},    {'-', true, true},     {',', true, true},
      {'.', true, false},    {'a', true, false},   {' ', true, false},   {'\r', true, false},   {'\b', true, true},
      {'\x03', true, true},  {'\x16', true, true}, {'\x1b', true, true}, {'\xe9', true, false}, {'5', false, false},
      {'-', false, false},   {',', false, false},  {'\b', false, false}, {'\r', false, false},  {'\x03', false, true},
      {'\x1b', false, true},
  };
  // The key is printed as an unsigned number so control and high bytes are readable in a failure.
  for (const auto& c : cases)
    EXPECT_EQ(SpinIsValidChar(c.key, c.editorEnabled, ','), c.valid)
        << int(static_cast<unsigned char>(c.key)) << " editor " << c.editorEnabled;
}

// A value above max is clamped even with increment 0, and min equal to max means no limits; both
// int32 ends saturate (kMax - 1 + 5 gives kMax). With min above max, a low result is raised to min
// (3 + 2 = 5 gives 10) and a high one lowered to max (20 + 2 = 22 gives 5).
TEST(SpinValue, Limits) {
  const int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
  const struct {
    int32_t value, increment;
    bool up;
    int32_t minValue, maxValue, result;
  } cases[] = {
      {6000, 1, true, 1025, 65535, 6001},
      {65535, 1, true, 1025, 65535, 65535},
      {1025, 1, false, 1025, 65535, 1025},
      {70000, 0, true, 1025, 65535, 65535},
      {5, 10, false, 0, 0, -5},     // no limits when min equals max
      {kMax, 1, true, 0, 0, kMax},  // never wraps round
      {kMin, 1, false, 0, 0, kMin},
      {kMax, kMax, true, kMin, kMax, kMax},
      {kMin, kMax, false, kMin, kMax, kMin},
      {kMax - 1, 5, true, 0, kMax, kMax},
      {3, 2, true, 10, 5, 10},  // min above max: raised to min first
      {20, 2, true, 10, 5, 5},
  };
  // A failure prints the step as, say, "6000+1 in 1025..65535".
  for (const auto& c : cases)
    EXPECT_EQ(SpinStepValue(c.value, c.increment, c.up, c.minValue, c.maxValue), c.result)
        << c.value << (c.up ? "+" : "-") << c.increment << " in " << c.minValue << ".." << c.maxValue;
}
