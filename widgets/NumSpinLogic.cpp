/*
 * Converts a spin edit's text to and from its double value for integer, floating-point and
 * hexadecimal types. It also keeps values within the limits, filters typed characters and
 * hit-tests the diagonal button. Parsing goes through TryTextToValue, which TextToValue wraps with
 * a fallback to the lower limit. ValueToText formats the value back, rounding the integer types
 * into the 32-bit range. The functions keep no state between calls.
 */
#include "widgets/NumSpinLogic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "platform/core/Locale.h"

namespace widgets::numspin {
namespace {

// A number's text without the blanks at either end, split into its sign
// and what follows it.
struct TSignedText {
  bool Signed = false, Negative = false;
  std::string_view Digits;
};

// Only spaces are trimmed, not tabs. A lone sign leaves Digits empty, which TryHexToInt rejects.
TSignedText SplitSign(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  TSignedText out;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    out.Signed = true;
    out.Negative = text.front() == '-';
    text.remove_prefix(1);
  }
  out.Digits = text;
  return out;
}

// Hexadecimal digits with an optional sign. Unsigned text is a 32-bit
// pattern; signed text is a magnitude that must fit the 32-bit range.
bool TryHexToInt(const std::string& text, long long& out) {
  const TSignedText number = SplitSign(text);
  if (number.Digits.empty()) return false;
  unsigned long long magnitude = 0;
  for (const char c : number.Digits) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    // The magnitude is checked after each digit, so "100000000" (nine digits) fails while
    // "0000000FF" passes.
    magnitude = magnitude * 16 + static_cast<unsigned>(d);
    if (magnitude > 0xFFFFFFFFULL) return false;
  }
  if (!number.Signed) {
    // Unsigned text is taken as a 32-bit two's-complement pattern: "80000000" gives -2147483648
    // and "7FFFFFFF" gives 2147483647.
    out = static_cast<int32_t>(static_cast<uint32_t>(magnitude));
    return true;
  }
  long long v = number.Negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
  // Signed text is a magnitude: "-80000000" fits as INT32_MIN, but "+80000000" is 2147483648 and
  // fails.
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = v;
  return true;
}

// NaN gives 0. Other values are rounded and then clamped to the 32-bit limits, so 3e10 gives
// 2147483647, 2.5 gives 2 and 3.5 gives 4.
long long RoundToInt32(double value) {
  if (std::isnan(value)) return 0;
  double r = std::nearbyint(value);  // the default rounding mode: halves to even
  return static_cast<long long>(std::clamp(r, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

std::string FixedText(double value, int decimal) {
  if (!std::isfinite(value)) value = 0;
  // 15 significant digits; a value with more whole digits than that takes
  // the general format, as the platform's fixed-point format does.
  const std::string s = plat::FloatToStrFixed(value, 15, decimal);
  // The whole part ends at the locale's decimal separator. With decimal 0 there is no separator,
  // so the whole string counts, less a leading minus.
  const size_t whole = s.find(plat::Locale().DecimalSeparator);
  const size_t wholeDigits = (whole == std::string::npos ? s.size() : whole) - (s[0] == '-' ? 1 : 0);
  return wholeDigits > 15 ? plat::FloatToStr(value) : s;
}

}  // namespace

bool TryTextToInt32(const std::string& text, int32_t& out) {
  int v = 0;
  if (!plat::TryStrToIntSaturated(text, v)) return false;
  out = v;
  return true;
}

bool TryTextToValue(const std::string& text, TValueType type, double& out) {
  switch (type) {
    case vtFloat:
      return plat::TryStrToFloatSaturated(text, out);
    case vtHex: {
      long long v = 0;
      if (!TryHexToInt(text, v)) return false;
      out = static_cast<double>(v);
      return true;
    }
    case vtInteger:
    default: {
      int32_t v = 0;
      if (!TryTextToInt32(text, v)) return false;
      out = static_cast<double>(v);
      return true;
    }
  }
}

// With minValue -2.7 the fallback is -2 for vtInteger and vtHex, but -2.7 for vtFloat.
double TextToValue(const std::string& text, TValueType type, double minValue) {
  double v = 0;
  if (TryTextToValue(text, type, v)) return v;
  return type == vtFloat ? minValue : std::trunc(minValue);
}

std::string ValueToText(double value, TValueType type, int decimal) {
  switch (type) {
    case vtFloat:
      return FixedText(value, decimal);
    case vtHex: {
      // Hex text is the sign and magnitude of the rounded value, so -31 gives "-1F" rather than a
      // two's-complement pattern. It reads back through the signed branch of TryHexToInt.
      long long v = RoundToInt32(value);
      unsigned long long magnitude = v < 0 ? static_cast<unsigned long long>(-v) : static_cast<unsigned long long>(v);
      return (v < 0 ? "-" : "") + plat::IntToHex(magnitude, 1);
    }
    case vtInteger:
    default:
      return plat::IntToStr(RoundToInt32(value));
  }
}

double CheckValue(double value, double minValue, double maxValue) {
  if (minValue == maxValue) return value;
  if (value < minValue) value = minValue;
  if (value > maxValue) value = maxValue;
  return value;
}

bool OutOfLimits(double value, double minValue, double maxValue) {
  return minValue != maxValue && (value < minValue || value > maxValue);
}

// 0.4 rounds to 0 and becomes 1, NaN becomes 1, and 2.5 rounds to 2 under the default rounding
// mode.
double IntegerIncrement(double increment) {
  double r = std::nearbyint(increment);
  return r == 0 || std::isnan(r) ? 1 : r;
}

bool IsValidChar(unsigned char key, const std::string& text, TValueType type, bool editorEnabled) {
  // With editing off, backspace (8) and every printable character are refused, while other control
  // characters still pass.
  if (!editorEnabled && (key == 8 || key >= 32)) return false;
  if (key < 32) return true;
  if (key == '+' || key == '-' || (key >= '0' && key <= '9')) return true;
  if (type == vtFloat) {
    char sep = plat::Locale().DecimalSeparator;
    // The separator and the exponent letter are each accepted only while the text holds none yet.
    if (key == static_cast<unsigned char>(sep) && text.find(sep) == std::string::npos) return true;
    if ((key == 'E' || key == 'e') && text.find_first_of("Ee") == std::string::npos) return true;
  }
  if (type == vtHex && ((key >= 'A' && key <= 'F') || (key >= 'a' && key <= 'f'))) return true;
  return false;
}

bool InBottomHalf(int x, int y, int width, int height) {
  // A zero or negative width puts every point in the upper half. For a 20x20 button at x=5 the
  // threshold is 15, so y=16 is in the lower half and y=15 in the upper.
  if (width <= 0) return false;
  return y > height - static_cast<double>(height) * x / width;
}

}  // namespace widgets::numspin
