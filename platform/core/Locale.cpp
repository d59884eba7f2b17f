#include "platform/core/Locale.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <system_error>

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

bool InCodePage1252(char32_t cp) { return cp == U'?' || UnicodeToAnsiChar(cp) != '?'; }

bool InCodePage1252(const QString& s) {
  const QList<uint> cps = s.toUcs4();
  return std::all_of(cps.begin(), cps.end(), [](uint cp) { return InCodePage1252(static_cast<char32_t>(cp)); });
}

// What is left where a part of a pattern was taken out: brackets with
// nothing inside ("(t)", "[t]" without the time zone), runs of spaces, and
// spaces or commas at either end ("HH:mm:ss, t").
QString Tidy(QString p) {
  static const QRegularExpression kEmptyBrackets(QStringLiteral(R"(\(\s*\)|\[\s*\]|\{\s*\})"));
  static const QRegularExpression kSpaces(QStringLiteral(" {2,}"));
  static const QRegularExpression kEnds(QStringLiteral("^[ ,]+|[ ,]+$"));
  for (QString before; before != p;) {
    before = p;
    p.remove(kEmptyBrackets);
  }
  p.replace(kSpaces, QStringLiteral(" "));
  return p.remove(kEnds);
}

// The short date pattern without the characters that code page 1252 lacks
// (a direction mark, a letter of another script), the quoted text they
// leave empty and the separators they leave at the end ("d.MM.yy 'г'.").
QString ShortDatePattern(const QString& p) {
  if (InCodePage1252(p)) return p;
  QString out;
  for (uint cp : p.toUcs4()) {
    const char32_t c = static_cast<char32_t>(cp);
    if (InCodePage1252(c)) out += QString::fromUcs4(&c, 1);
  }
  static const QRegularExpression kEnd(QStringLiteral("[ .,/-]+$"));
  return Tidy(out.remove(QStringLiteral("''")).remove(kEnd));
}

// The short date pattern with every two-digit year made a four-digit one
// ("M/d/yy" becomes "M/d/yyyy", "dd.MM.yy" "dd.MM.yyyy"): the toolkit's
// locale data gives the usual desktop locales a two-digit year, which
// leaves the century of a punch open. Quoted text stays as it is.
std::string WithFourDigitYear(const std::string& pattern) {
  std::string out;
  bool quoted = false;
  for (size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if (c == '\'') quoted = !quoted;
    if (quoted || c != 'y') {
      out += c;
      ++i;
      continue;
    }
    size_t n = 1;
    while (i + n < pattern.size() && pattern[i + n] == 'y') ++n;
    out.append(n <= 2 ? 4 : n, 'y');
    i += n;
  }
  return out;
}

// Qt's long time pattern in our letters: no time zone ("t" outside quoted
// text, with the brackets it stood in), and "AP"/"ap" for the single-letter
// AM/PM forms. A pattern that spells its units in a script beyond code page
// 1252 ("H時mm分ss秒") becomes the plain pattern of the same clock.
std::string LongTimePattern(const QString& qtPattern) {
  QString p;
  bool quoted = false;
  for (qsizetype i = 0; i < qtPattern.size(); ++i) {
    const QChar c = qtPattern[i];
    if (c == QLatin1Char('\'')) quoted = !quoted;
    if (quoted) {
      p += c;
    } else if (c == QLatin1Char('A') || c == QLatin1Char('a')) {
      const bool upper = c == QLatin1Char('A');
      p += upper ? QLatin1String("AP") : QLatin1String("ap");
      if (i + 1 < qtPattern.size() && qtPattern[i + 1] == QLatin1Char(upper ? 'P' : 'p')) ++i;
    } else if (c != QLatin1Char('t')) {
      p += c;
    }
  }
  p = Tidy(p);
  if (!InCodePage1252(p)) {
    if (p.contains(QLatin1String("AP")) || p.contains(QLatin1String("ap")))
      p = QStringLiteral("h:mm:ss AP");
    else
      p = p.contains(QLatin1String("HH")) ? QStringLiteral("HH:mm:ss") : QStringLiteral("H:mm:ss");
  }
  return QStringToAnsi(p);
}

// A locale's text in code page 1252, or the fallback when it has characters
// the code page lacks.
std::string AnsiOr(const QString& text, const char* fallback) {
  return InCodePage1252(text) ? QStringToAnsi(text) : std::string(fallback);
}

// A locale's names (months, days), in code page 1252 all of them, or the
// ones given when any of them has characters the code page lacks: the
// names of one list never mix two languages.
template <size_t N, class NameOf>
void ReadNames(std::string (&names)[N], NameOf nameOf) {
  QString read[N];
  for (size_t i = 0; i < N; ++i) {
    read[i] = nameOf(static_cast<int>(i));
    if (read[i].isEmpty() || !InCodePage1252(read[i])) return;
  }
  for (size_t i = 0; i < N; ++i) names[i] = QStringToAnsi(read[i]);
}

// Month and day names as a calendar shows them, on their own (the
// nominative: "Januar", "Mo"). Our day lists start on Sunday; the
// toolkit's days run from Monday (1) to Sunday (7).
void ReadMonthAndDayNames(const QLocale& locale, LocaleFormats& f) {
  ReadNames(f.ShortMonthNames, [&](int i) { return locale.standaloneMonthName(i + 1, QLocale::ShortFormat); });
  ReadNames(f.LongMonthNames, [&](int i) { return locale.standaloneMonthName(i + 1, QLocale::LongFormat); });
  auto day = [](int i) { return i == 0 ? 7 : i; };
  ReadNames(f.ShortDayNames, [&](int i) { return locale.standaloneDayName(day(i), QLocale::ShortFormat); });
  ReadNames(f.LongDayNames, [&](int i) { return locale.standaloneDayName(day(i), QLocale::LongFormat); });
}

LocaleFormats FormatsOf(const QLocale& locale) {
  LocaleFormats f;
  const QString dp = locale.decimalPoint();
  if (dp.size() == 1 && dp[0].unicode() < 0x80) f.DecimalSeparator = static_cast<char>(dp[0].unicode());
  if (locale.language() != QLocale::C) {
    f.ShortDateFormat = WithFourDigitYear(QStringToAnsi(ShortDatePattern(locale.dateFormat(QLocale::ShortFormat))));
    f.LongTimeFormat = LongTimePattern(locale.timeFormat(QLocale::LongFormat));
    f.TimeAMString = AnsiOr(locale.amText(), "AM");
    f.TimePMString = AnsiOr(locale.pmText(), "PM");
    ReadMonthAndDayNames(locale, f);
    ReadCurrencyFormats(locale, f);
  }
  return f;
}

}  // namespace

const LocaleFormats& Locale() { return Current(); }

void SetLocale(const LocaleFormats& formats) { Current() = formats; }

void LoadSystemLocaleFormats() { SetLocale(FormatsOf(QLocale::system())); }

LocaleFormats FormatsOfLocale(const std::string& name) { return FormatsOf(QLocale(QString::fromStdString(name))); }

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

namespace {

// std::to_chars writes and std::from_chars reads this point; the locale's
// separator takes its place in the text.
constexpr char kPoint = '.';

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Significant digits of std::to_chars that hold the exact value of a double
// far enough to decide any rounding of FloatToStrFixed, and those the
// reports' numbers are taken to before they are rounded.
constexpr int kExpansionDigits = 61;
constexpr int kReportDigits = 15;

// The decimal digits of |value| rounded half away from zero where the first
// of two limits falls: `significant` significant digits or `decimals`
// decimals. The digits rounded are those std::to_chars writes with
// `sourceDigits` significant digits (1..61; itself rounded to nearest).
struct TDecimalDigits {
  std::string Integer;   // at least one digit, no leading zeros
  std::string Fraction;  // exactly `decimals` digits
  bool Zero = true;      // every digit is 0
};

TDecimalDigits RoundDecimalDigits(double value, int sourceDigits, int significant, int decimals) {
  // "d.ddd...e+XX".
  char buf[96];
  const std::to_chars_result r =
      std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, sourceDigits - 1);
  const std::string_view sci(buf, static_cast<size_t>(r.ptr - buf));
  const size_t e = sci.find('e');
  std::string_view expText = sci.substr(e + 1);
  if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
  int exponent = 0;
  std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

  // The digits with the decimal point after `point` of them; a leading zero
  // takes the carry of a round-up.
  std::string digits(1, '0');
  int point = exponent + 2;
  if (point < 1) {
    digits.append(static_cast<size_t>(1 - point), '0');
    point = 1;
  }
  for (char c : sci.substr(0, e))
    if (c != kPoint) digits += c;
  const size_t end = static_cast<size_t>(point + decimals);
  size_t cut = end;
  if (const size_t first = digits.find_first_not_of('0'); first != std::string::npos)
    cut = std::min(cut, first + static_cast<size_t>(significant));
  if (cut < digits.size()) {
    const bool up = digits[cut] >= '5';
    digits.resize(cut);
    for (size_t i = cut; up && i-- > 0;) {
      if (digits[i] == '9') {
        digits[i] = '0';
      } else {
        ++digits[i];
        break;
      }
    }
  }
  digits.resize(end, '0');

  TDecimalDigits out;
  const size_t lead = std::min(digits.find_first_not_of('0'), static_cast<size_t>(point - 1));
  out.Integer = digits.substr(lead, static_cast<size_t>(point) - lead);
  out.Fraction = digits.substr(static_cast<size_t>(point));
  out.Zero = digits.find_first_not_of('0') == std::string::npos;
  return out;
}

// The rounded digits as text: a minus for a negative value that is not 0,
// the integer digits, and the separator in force before the decimals.
std::string DecimalText(double value, const TDecimalDigits& d) {
  std::string text = (value < 0 && !d.Zero) ? "-" : "";
  text += d.Integer;
  if (!d.Fraction.empty()) text += Locale().DecimalSeparator + d.Fraction;
  return text;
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
    if (i > 0 && (n - i) % 3 == 0) out += separator;
    out += integer[i];
  }
  return out;
}

}  // namespace

std::string FloatToStr(double value) {
  char buf[64];
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  std::string s(buf, r.ptr);
  const char sep = Locale().DecimalSeparator;
  // "1.5e+20" becomes "1.5E+20", "inf" "INF", as the general format writes them.
  for (char& c : s) c = c == kPoint ? sep : AsciiUpperChar(c);
  return s;
}

std::string FloatToStrFixed(double value, int precision, int digits) {
  precision = std::clamp(precision, 1, 18);
  digits = std::clamp(digits, 0, 18);
  if (!std::isfinite(value)) return NonFinite(value);
  // The exact decimal expansion of the double, far enough to decide any
  // rounding.
  return DecimalText(value, RoundDecimalDigits(value, kExpansionDigits, precision, digits));
}

std::string FixedText(double value, int decimals) {
  if (!std::isfinite(value)) return NonFinite(value);
  decimals = std::clamp(decimals, 0, 18);
  return DecimalText(value, RoundDecimalDigits(value, kReportDigits, kReportDigits, decimals));
}

std::string CurrencyText(double value, int decimals) {
  if (!std::isfinite(value)) return NonFinite(value);
  const LocaleFormats& loc = Locale();
  decimals = std::clamp(decimals < 0 ? loc.CurrencyDecimals : decimals, 0, 18);
  const TDecimalDigits r = RoundDecimalDigits(value, kReportDigits, kReportDigits, decimals);
  std::string amount = GroupThousands(r.Integer, loc.ThousandSeparator);
  if (decimals > 0) amount += loc.DecimalSeparator + r.Fraction;
  const bool negative = value < 0 && !r.Zero;
  std::string_view pattern = negative ? NegCurrencyPattern(loc.NegCurrFormat) : CurrencyPattern(loc.CurrencyFormat);
  if (pattern.empty()) pattern = negative ? "-$1" : "$1";
  std::string text;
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

namespace {

enum class TFloatText { Number, NoNumber, OutOfRange };

// The text read as a number. A number beyond the double's reach is
// OutOfRange, with `out` the largest double on its side when it is too
// large and 0 when it is too small; `out` is left alone when the text is no
// number.
TFloatText ReadFloatText(const std::string& text, double& out) {
  const std::string_view s = TrimSpaces(text);
  if (s.empty()) return TFloatText::NoNumber;
  const char sep = Locale().DecimalSeparator;
  // The text again as std::from_chars reads it: sign, digits, point,
  // digits, exponent. Anything else fails here. On the way, the power of
  // ten of the first digit that is not 0 and the exponent tell on which
  // side a number out of range lies.
  std::string c;
  size_t i = 0;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') {
    negative = s[i] == '-';
    if (negative) c += '-';
    ++i;
  }
  bool digits = false, significant = false;
  long long power = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    if (significant)
      ++power;
    else
      significant = s[i] != '0';
    c += s[i++], digits = true;
  }
  if (i < s.size() && s[i] == sep) {
    c += kPoint;
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      if (!significant) {
        --power;
        significant = s[i] != '0';
      }
      c += s[i++], digits = true;
    }
  }
  if (!digits) return TFloatText::NoNumber;
  long long exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    c += 'e';
    ++i;
    bool negativeExponent = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
      negativeExponent = s[i] == '-';
      c += s[i++];
    }
    bool exp = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      // Far beyond any double's exponent, more digits change nothing.
      if (exponent < 1000000000) exponent = exponent * 10 + (s[i] - '0');
      c += s[i++], exp = true;
    }
    if (!exp) return TFloatText::NoNumber;
    if (negativeExponent) exponent = -exponent;
  }
  if (i != s.size()) return TFloatText::NoNumber;
  double v = 0;
  const std::from_chars_result r = std::from_chars(c.data(), c.data() + c.size(), v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Beyond the largest double when the number is at least 1 (the power of
    // its first digit 0 or more), else below the smallest double above 0.
    const double largest = std::numeric_limits<double>::max();
    out = power + exponent >= 0 ? (negative ? -largest : largest) : 0;
    return TFloatText::OutOfRange;
  }
  if (r.ec != std::errc() || r.ptr != c.data() + c.size()) return TFloatText::NoNumber;
  out = v;
  return TFloatText::Number;
}

}  // namespace

bool TryStrToFloat(const std::string& text, double& out) {
  // Out of range (beyond the double's reach) is an error too.
  double v = 0;
  if (ReadFloatText(text, v) != TFloatText::Number) return false;
  out = v;
  return true;
}

bool TryStrToFloatSaturated(const std::string& text, double& out) {
  return ReadFloatText(text, out) != TFloatText::NoNumber;
}

double StrToFloat(const std::string& s) {
  double v = 0;
  if (!TryStrToFloat(s, v)) throw std::invalid_argument("'" + s + "' is not a valid floating point value");
  return v;
}

bool TryStrToInt(const std::string& text, int& out) {
  const std::string_view s = TrimSpaces(text);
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
    // Hexadecimal text gives the 32-bit pattern, as the platform reads it;
    // a sign negates the pattern modulo 2^32, so "-$80000000" is the lowest
    // value rather than an overflow.
    uint32_t bits = static_cast<uint32_t>(v);
    if (neg) bits = 0u - bits;
    out = static_cast<int32_t>(bits);
    return true;
  }
  if (neg) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

bool TryStrToIntSaturated(const std::string& text, int& out) {
  if (TryStrToInt(text, out)) return true;
  std::string_view s = TrimSpaces(text);
  const bool negative = !s.empty() && s.front() == '-';
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
  if (s.empty() || s.find_first_not_of("0123456789") != std::string_view::npos) return false;
  out = negative ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
  return true;
}

int StrToInt(const std::string& s) {
  int v = 0;
  if (!TryStrToInt(s, v)) throw std::invalid_argument("'" + s + "' is not a valid integer value");
  return v;
}

std::string IntToStr(long long value) {
  char buf[24];
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

std::string IntToHex(unsigned long long value, int digits) {
  char buf[24];
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value, 16);
  std::string s(buf, r.ptr);
  for (char& c : s) c = AsciiUpperChar(c);
  if (static_cast<int>(s.size()) < digits) s.insert(0, static_cast<size_t>(digits) - s.size(), '0');
  return s;
}

}  // namespace plat
