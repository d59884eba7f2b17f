#include "platform/core/Locale.h"

#include <QLocale>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace plat {
namespace {

LocaleFormats& Current() {
  static LocaleFormats formats;
  return formats;
}

// Qt's patterns use the same letters as ours; drop the time zone and the
// single-letter AM/PM forms that we do not keep.
std::string CleanTimePattern(QString p) {
  p.remove(QLatin1Char('t'));
  p = p.trimmed();
  p.replace(QLatin1String("A"), QLatin1String("AP")).replace(QLatin1String("APP"), QLatin1String("AP"));
  p.replace(QLatin1String("a"), QLatin1String("ap")).replace(QLatin1String("app"), QLatin1String("ap"));
  return p.toStdString();
}

}  // namespace

const LocaleFormats& Locale() { return Current(); }

void SetLocale(const LocaleFormats& formats) { Current() = formats; }

void LoadSystemLocaleFormats() {
  QLocale sys = QLocale::system();
  LocaleFormats f;
  QString dp = sys.decimalPoint();
  if (dp.size() == 1 && dp[0].unicode() < 0x80) f.DecimalSeparator = static_cast<char>(dp[0].unicode());
  if (sys.language() != QLocale::C) {
    f.ShortDateFormat = sys.dateFormat(QLocale::ShortFormat).toStdString();
    f.LongTimeFormat = CleanTimePattern(sys.timeFormat(QLocale::LongFormat));
    f.TimeAMString = sys.amText().toStdString();
    f.TimePMString = sys.pmText().toStdString();
  }
  SetLocale(f);
}

std::string FloatToStr(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15G", value);
  std::string s = buf;
  for (char& c : s)
    if (c == '.') c = Locale().DecimalSeparator;
  // %G writes E+05 style exponents with two digits; keep them as they are.
  return s;
}

bool TryStrToFloat(const std::string& text, double& out) {
  size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  std::string s = text.substr(b, e - b);
  if (s.empty()) return false;
  char sep = Locale().DecimalSeparator;
  std::string c;
  size_t i = 0;
  if (s[i] == '+' || s[i] == '-') c += s[i++];
  bool digits = false;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') c += s[i++], digits = true;
  if (i < s.size() && s[i] == sep) {
    c += '.';
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') c += s[i++], digits = true;
  }
  if (!digits) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    c += 'e';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) c += s[i++];
    bool exp = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') c += s[i++], exp = true;
    if (!exp) return false;
  }
  if (i != s.size()) return false;
  errno = 0;
  double v = std::strtod(c.c_str(), nullptr);
  if (errno == ERANGE && std::isinf(v)) return false;
  out = v;
  return true;
}

double StrToFloat(const std::string& s) {
  double v = 0;
  if (!TryStrToFloat(s, v)) throw std::invalid_argument("'" + s + "' is not a valid floating point value");
  return v;
}

bool TryStrToInt(const std::string& text, int& out) {
  size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  std::string s = text.substr(b, e - b);
  if (s.empty()) return false;
  size_t i = 0;
  bool neg = false;
  if (s[i] == '+' || s[i] == '-') neg = s[i++] == '-';
  int base = 10;
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= s.size()) return false;
  long long v = 0;
  for (; i < s.size(); ++i) {
    int d;
    char c = s[i];
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    v = v * base + d;
    if (v > 0xFFFFFFFFLL) return false;
  }
  if (base == 16) {
    // Hexadecimal text gives the 32-bit pattern, as the platform reads it.
    int32_t bits = static_cast<int32_t>(static_cast<uint32_t>(v));
    out = neg ? -bits : bits;
    return true;
  }
  if (neg) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

int StrToInt(const std::string& s) {
  int v = 0;
  if (!TryStrToInt(s, v)) throw std::invalid_argument("'" + s + "' is not a valid integer value");
  return v;
}

std::string IntToStr(long long value) { return std::to_string(value); }

}  // namespace plat
