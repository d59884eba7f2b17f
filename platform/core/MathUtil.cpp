/*
 * Integer rounding helpers: MulDiv scales through a 64-bit product, RoundHalfEven breaks exact
 * ties toward the even neighbour, and RoundToInt clamps to the int range before calling
 * RoundHalfEven.
 */
#include "platform/core/MathUtil.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace plat {

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  int64_t product = static_cast<int64_t>(number) * numerator;
  int64_t quotient = product / denominator;
  int64_t remainder = product % denominator;
  // Round half away from zero.
  if (remainder != 0 && 2 * std::llabs(remainder) >= std::llabs(static_cast<int64_t>(denominator))) {
    // Example: 7*3/2 gives product 21, quotient 10, remainder 1; 2*1 >= 2 marks a tie, and a
    // positive sign moves it to 11.
    bool negative = (product < 0) != (denominator < 0);
    quotient += negative ? -1 : 1;
  }
  if (quotient > std::numeric_limits<int>::max() || quotient < std::numeric_limits<int>::min()) return -1;
  return static_cast<int>(quotient);
}

int64_t RoundHalfEven(double value) {
  double lower = std::floor(value);
  double diff = value - lower;
  if (diff > 0.5) return static_cast<int64_t>(lower) + 1;
  if (diff < 0.5) return static_cast<int64_t>(lower);
  int64_t l = static_cast<int64_t>(lower);
  // For -2.5, lower is -3 and -3 % 2 is -1, so the answer is -2.
  return (l % 2 == 0) ? l : l + 1;
}

int RoundToInt(double value) {
  if (std::isnan(value)) return 0;
  // Clamping here keeps out-of-range values away from the int64_t cast in RoundHalfEven.
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(RoundHalfEven(value));
}

}  // namespace plat
