#include "common/TimeEntry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/core/Locale.h"

std::string FloatToStrFixed(double value, int precision, int digits) {
  precision = std::clamp(precision, 1, 18);
  digits = std::clamp(digits, 0, 18);
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";

  // The exact decimal expansion of the double (glibc prints it exactly), far
  // enough to decide any rounding: "d.ddd...e+XX".
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.60e", std::fabs(value));
  std::string mantissa;
  const char* p = buf;
  for (; *p != 'e'; ++p)
    if (*p != '.') mantissa += *p;
  const int exponent = std::atoi(p + 1);

  // digitsText holds the digits with the decimal point after `intDigits` of
  // them; a leading zero takes the carry of a round-up.
  std::string digitsText = "0" + mantissa;
  int intDigits = exponent + 2;
  if (intDigits < 1) {
    digitsText.insert(0, static_cast<size_t>(1 - intDigits), '0');
    intDigits = 1;
  }
  const size_t firstSignificant = digitsText.find_first_not_of('0');
  size_t cut = static_cast<size_t>(intDigits + digits);
  if (firstSignificant != std::string::npos) cut = std::min(cut, firstSignificant + static_cast<size_t>(precision));
  if (cut < digitsText.size()) {
    const bool roundUp = digitsText[cut] >= '5';
    digitsText.resize(cut);
    if (roundUp) {
      size_t i = cut;
      while (i > 0) {
        --i;
        if (digitsText[i] == '9') {
          digitsText[i] = '0';
        } else {
          ++digitsText[i];
          break;
        }
      }
    }
  }
  digitsText.resize(static_cast<size_t>(intDigits + digits), '0');

  std::string intPart = digitsText.substr(0, static_cast<size_t>(intDigits));
  const size_t lead = intPart.find_first_not_of('0');
  intPart = lead == std::string::npos ? "0" : intPart.substr(lead);
  std::string text = intPart;
  if (digits > 0) {
    text += plat::Locale().DecimalSeparator;
    text += digitsText.substr(static_cast<size_t>(intDigits));
  }
  if (value < 0 && digitsText.find_first_not_of('0') != std::string::npos) text = "-" + text;
  return text;
}

std::string TimeEntryDateText(plat::TDateTime dt) { return FloatToStrFixed(dt, 15, 15); }

std::string MakeTimeEntry(plat::TDateTime dt, char flag) { return TimeEntryDateText(dt) + flag; }

bool TryTimeEntryDateTime(const std::string& entry, plat::TDateTime& out) {
  return plat::TryStrToFloat(entry.substr(0, kTimeEntryDateLength), out);
}

plat::TDateTime TimeEntryDateTime(const std::string& entry) {
  return plat::StrToFloat(entry.substr(0, kTimeEntryDateLength));
}
