/*
 * Formats doubles as fixed-point and money text by building the digits itself. Round writes the
 * magnitude as 15-significant-digit scientific text with to_chars, rounds that digit string half
 * away from zero at the asked decimals, and splits it into integer and fraction parts. FixedText
 * and CurrencyText then add the sign, the locale's separators and, for money, the currency
 * pattern.
 */
#include "platform/core/FixedFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/Locale.h"

namespace plat {
namespace {

constexpr int kSignificantDigits = 15;

// |value| rounded as the header says: the integer digits (at least one) and
// `decimals` fraction digits. `zero` tells whether every digit is 0.
struct TRounded {
  std::string Integer;
  std::string Fraction;
  bool Zero = true;
};

TRounded Round(double value, int decimals) {
  // "d.dddddddddddddde+XX": the 15 significant digits and the exponent.
  char buf[64];
  // In scientific form the precision counts the digits after the point, so 14 gives 15 significant
  // digits.
  const std::to_chars_result r =
      std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, kSignificantDigits - 1);
  const std::string_view text(buf, static_cast<size_t>(r.ptr - buf));
  const size_t e = text.find('e');
  int exponent = 0;
  const std::string_view exp = text.substr(e + 1);
  // from_chars does not take a leading '+', so it is skipped; a '-' exponent is parsed as it
  // stands.
  std::from_chars(exp.data() + (exp.front() == '+' ? 1 : 0), exp.data() + exp.size(), exponent);

  // The digits with the decimal point after `point` of them; the leading
  // "0" takes the carry of a round-up.
  std::string digits(1, '0');
  // For 0.005 the exponent -3 gives point -2, so three zeros go in front and point becomes 1, and
  // the digits read "0000500…".
  int point = exponent + 1;
  if (point < 1) {
    digits.append(static_cast<size_t>(1 - point), '0');
    point = 1;
  }
  for (char c : text.substr(0, e))
    if (c != '.') digits += c;
  // Counts the leading carry digit. For 7.125 the digits are "0712500000000000" and point is 2, so
  // two decimals cut at 4, where the '5' rounds "0712" up to "0713".
  ++point;
  const size_t cut = static_cast<size_t>(point + decimals);
  if (cut < digits.size()) {
    const bool up = digits[cut] >= '5';
    digits.resize(cut);
    // The carry runs left through nines: for 9.995, "0999" becomes "1000", which gives "10.00".
    for (size_t i = cut; up && i-- > 0;) {
      if (digits[i] == '9') {
        digits[i] = '0';
      } else {
        ++digits[i];
        break;
      }
    }
  }
  // Pads with zeros when the value has fewer digits than the cut needs, as for 1e20.
  digits.resize(cut, '0');

  TRounded out;
  // Drops leading zeros but always keeps the last integer digit, even when every digit is 0.
  const size_t lead = std::min(digits.find_first_not_of('0'), static_cast<size_t>(point - 1));
  out.Integer = digits.substr(lead, static_cast<size_t>(point) - lead);
  out.Fraction = digits.substr(static_cast<size_t>(point));
  out.Zero = digits.find_first_not_of('0') == std::string::npos;
  return out;
}

std::string NonFinite(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

std::string GroupThousands(const std::string& integer, char separator) {
  if (separator == '\0') return integer;
  std::string out;
  const size_t n = integer.size();
  for (size_t i = 0; i < n; ++i) {
    // A separator goes before each digit that has a multiple of three digits after it, so with ','
    // "1234567" becomes "1,234,567".
    if (i > 0 && (n - i) % 3 == 0) out += separator;
    out += integer[i];
  }
  return out;
}

}  // namespace

std::string FixedText(double value, int decimals) {
  if (!std::isfinite(value)) return NonFinite(value);
  decimals = std::clamp(decimals, 0, 18);
  const TRounded r = Round(value, decimals);
  std::string text = (value < 0 && !r.Zero) ? "-" : "";
  text += r.Integer;
  if (decimals > 0) text += Locale().DecimalSeparator + r.Fraction;
  return text;
}

std::string CurrencyText(double value, int decimals) {
  if (!std::isfinite(value)) return NonFinite(value);
  const LocaleFormats& loc = Locale();
  // A negative decimals takes the locale's CurrencyDecimals; either way the result is held to
  // 0..18.
  decimals = std::clamp(decimals < 0 ? loc.CurrencyDecimals : decimals, 0, 18);
  const TRounded r = Round(value, decimals);
  std::string amount = GroupThousands(r.Integer, loc.ThousandSeparator);
  if (decimals > 0) amount += loc.DecimalSeparator + r.Fraction;
  const bool negative = value < 0 && !r.Zero;
  std::string_view pattern = negative ? NegCurrencyPattern(loc.NegCurrFormat) : CurrencyPattern(loc.CurrencyFormat);
  if (pattern.empty()) pattern = negative ? "-$1" : "$1";
  std::string text;
  // In the pattern, '$' stands for the currency string and '1' for the amount; every other
  // character is copied.
  for (char c : pattern) {
    if (c == '$')
      text += loc.CurrencyString;
    else if (c == '1')
      text += amount;
    else
      text += c;
  }
  return text;
}

std::string PadLeft(std::string_view text, size_t width) {
  std::string out;
  if (text.size() < width) out.assign(width - text.size(), ' ');
  out += text;
  return out;
}

std::string PadRight(std::string_view text, size_t width) {
  std::string out(text);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

}  // namespace plat
