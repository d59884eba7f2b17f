// "The locale's" formats, kept in one place: decimal separator, short date
// and long time, and the currency format. Read from the system locale once at start-up
// (LoadSystemLocaleFormats); tests set them explicitly. Patterns use the
// letters of plat::FormatDateTime and never contain a time zone.
#pragma once

#include <string>

class QLocale;

namespace plat {

struct LocaleFormats {
  char DecimalSeparator = '.';
  std::string ShortDateFormat = "M/d/yyyy";
  std::string LongTimeFormat = "h:mm:ss AP";
  std::string TimeAMString = "AM";
  std::string TimePMString = "PM";
  std::string ShortMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::string LongMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};
  std::string ShortDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::string LongDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  // Money: the symbol (code page 1252), where it stands (CurrencyFormat:
  // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $") and how a negative amount reads
  // (NegCurrFormat: 0 "($1)", 1 "-$1", 2 "$-1", 3 "$1-", 4 "(1$)", 5 "-1$",
  // 6 "1-$", 7 "1$-", 8 "-1 $", 9 "-$ 1", 10 "1 $-", 11 "$ 1-", 12 "$ -1",
  // 13 "1- $", 14 "($ 1)", 15 "(1 $)"), its decimals, and the separator
  // between groups of three digits ('\0': none).
  std::string CurrencyString = "$";
  int CurrencyFormat = 0;
  int NegCurrFormat = 0;
  int CurrencyDecimals = 2;
  char ThousandSeparator = ',';
};

// The formats in force. Set them before any thread reads them; after
// start-up they are read-only.
const LocaleFormats& Locale();
void SetLocale(const LocaleFormats& formats);
// Reads the system locale (QLocale::system) into the formats in force.
void LoadSystemLocaleFormats();
// The currency fields of `formats` as the locale writes money (its symbol,
// or its ISO code when code page 1252 lacks the symbol).
void ReadCurrencyFormats(const QLocale& locale, LocaleFormats& formats);
// The currency format patterns above, by code ('$' the symbol, '1' the
// amount); an empty text for a code out of range.
const char* CurrencyPattern(int currencyFormat);
const char* NegCurrencyPattern(int negCurrFormat);

// Number text with the locale's decimal separator.
// FloatToStr: shortest text of up to 15 significant digits (general format).
std::string FloatToStr(double value);
// StrToFloat: accepts an optional sign, digits, the locale's separator,
// digits and an optional exponent, with no other characters; throws
// std::invalid_argument with the text "'<s>' is not a valid floating point value".
double StrToFloat(const std::string& s);
bool TryStrToFloat(const std::string& s, double& out);
// StrToInt: decimal (or $hex) 32-bit integer; throws std::invalid_argument
// "'<s>' is not a valid integer value".
int StrToInt(const std::string& s);
bool TryStrToInt(const std::string& s, int& out);
std::string IntToStr(long long value);

}  // namespace plat
