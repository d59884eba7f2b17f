#include "platform/core/Locale.h"

#include <QLocale>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/core/Ansi.h"

namespace plat {
namespace {

constexpr const char* kCurrencyPatterns[] = {"$1", "1$", "$ 1", "1 $"};
constexpr const char* kNegCurrencyPatterns[] = {"($1)", "-$1",  "$-1",  "$1-",  "(1$)", "-1$",  "1-$",   "1$-",
                                                "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};

template <size_t N>
int PatternIndex(const char* const (&patterns)[N], const std::string& shape) {
  for (size_t i = 0; i < N; ++i)
    if (shape == patterns[i]) return static_cast<int>(i);
  return -1;
}

// The shape of a money text in the letters of the patterns: the symbol
// becomes '$', the amount (digits with the locale's separators between
// them) '1', a minus sign '-', any run of spaces one space; parentheses
// stay, marks of writing direction and the like go.
std::string MoneyShape(const QString& text, const QLocale& locale, const QString& symbol) {
  const QString minus = locale.negativeSign();
  const QString inner[] = {locale.groupSeparator(), locale.decimalPoint()};
  auto startsWith = [&](qsizetype i, const QString& part) {
    return !part.isEmpty() && text.mid(i, part.size()) == part;
  };
  std::string shape;
  qsizetype i = 0;
  while (i < text.size()) {
    if (startsWith(i, symbol)) {
      shape += '$';
      i += symbol.size();
    } else if (text[i].isDigit()) {
      shape += '1';
      for (;;) {
        while (i < text.size() && text[i].isDigit()) ++i;
        bool more = false;
        for (const QString& sep : inner)
          if (!more && startsWith(i, sep) && i + sep.size() < text.size() && text[i + sep.size()].isDigit()) {
            i += sep.size();
            more = true;
          }
        if (!more) break;
      }
    } else if (startsWith(i, minus) || text[i] == QLatin1Char('-') || text[i] == QChar(0x2212)) {
      shape += '-';
      i += startsWith(i, minus) ? minus.size() : 1;
    } else {
      const QChar c = text[i++];
      if (c == QLatin1Char('(') || c == QLatin1Char(')'))
        shape += c.toLatin1();
      else if (c.isSpace() && !shape.empty() && shape.back() != ' ')
        shape += ' ';
    }
  }
  while (!shape.empty() && shape.back() == ' ') shape.pop_back();
  return shape;
}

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
    ReadCurrencyFormats(sys, f);
  }
  SetLocale(f);
}

void ReadCurrencyFormats(const QLocale& locale, LocaleFormats& f) {
  QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
  std::string ansi = QStringToAnsi(symbol);
  if (ansi.find('?') != std::string::npos && !symbol.contains(QLatin1Char('?'))) {
    symbol = locale.currencySymbol(QLocale::CurrencyIsoCode);
    ansi = QStringToAnsi(symbol);
  }
  f.CurrencyString = ansi;

  const QString one = locale.toCurrencyString(1.0, symbol);
  const QString point = locale.decimalPoint();
  const qsizetype at = point.isEmpty() ? -1 : one.indexOf(point);
  int decimals = 0;
  for (qsizetype i = at < 0 ? one.size() : at + point.size(); i < one.size() && one[i].isDigit(); ++i) ++decimals;
  f.CurrencyDecimals = decimals;

  const int positive = PatternIndex(kCurrencyPatterns, MoneyShape(one, locale, symbol));
  f.CurrencyFormat = positive < 0 ? 0 : positive;
  const int negative =
      PatternIndex(kNegCurrencyPatterns, MoneyShape(locale.toCurrencyString(-1.0, symbol), locale, symbol));
  // A form the codes do not know: the minus sign before the positive form.
  static constexpr int kMinusFirst[] = {1, 5, 9, 8};
  f.NegCurrFormat = negative < 0 ? kMinusFirst[f.CurrencyFormat] : negative;

  const QString group = locale.groupSeparator();
  f.ThousandSeparator = '\0';
  if (group.size() == 1) {
    if (group[0].isSpace())
      f.ThousandSeparator = '\xA0';
    else if (const std::string g = QStringToAnsi(group); g.size() == 1 && g != "?")
      f.ThousandSeparator = g[0];
  }
}

const char* CurrencyPattern(int currencyFormat) {
  return currencyFormat >= 0 && currencyFormat < 4 ? kCurrencyPatterns[currencyFormat] : "";
}

const char* NegCurrencyPattern(int negCurrFormat) {
  return negCurrFormat >= 0 && negCurrFormat < 16 ? kNegCurrencyPatterns[negCurrFormat] : "";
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
