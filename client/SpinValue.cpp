/*
 * Decides which keystrokes the spin edit keeps and limits its values. SpinStepValue forms each
 * step in 64 bits and hands it to SpinCheckValue, which applies the min/max range, or only the
 * 32-bit range when min equals max.
 */
#include "client/SpinValue.h"

#include <algorithm>
#include <limits>

namespace client {

bool SpinIsValidChar(char key, bool editorEnabled, char decimalSeparator) {
  const unsigned char c = static_cast<unsigned char>(key);
  const bool control = c < 32;
  if (!editorEnabled) return control && c != 8 && c != 13;
  if (control) return c != 13;
  return key == '+' || key == '-' || (key >= '0' && key <= '9') || key == decimalSeparator;
}

int32_t SpinCheckValue(int64_t value, int32_t minValue, int32_t maxValue) {
  if (minValue != maxValue) {
    if (value < minValue) return minValue;
    if (value > maxValue) return maxValue;
    return static_cast<int32_t>(value);
  }
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t SpinStepValue(int32_t value, int32_t increment, bool up, int32_t minValue, int32_t maxValue) {
  // Example: value 2147483647, increment 1, up, with min = max = 0, gives 2147483648 here, and
  // SpinCheckValue clamps it back to 2147483647.
  const int64_t wide = up ? int64_t{value} + increment : int64_t{value} - increment;
  return SpinCheckValue(wide, minValue, maxValue);
}

}  // namespace client
