// "The locale's" formats, kept in one place: decimal separator, short date
// and long time, month and day names, and the currency format. Read from the system locale once at start-up
// (LoadSystemLocaleFormats); tests set them explicitly. Patterns use the
// letters of plat::FormatDateTime and never contain a time zone.
//
// Beside them, the one place of number text: every number of stored,
// exchanged or reported text is written and read by the functions below.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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
// The short date always shows the year with four digits: a two-digit year
// of the locale's pattern becomes a four-digit one ("M/d/yy" is read as
// "M/d/yyyy"). Patterns and AM/PM texts are code page 1252 text like all
// of ours: the long time pattern drops the time zone (and the brackets
// around it), one that spells its units in another script becomes the
// plain pattern of the same clock, and AM/PM texts the code page cannot
// hold stay "AM" and "PM". Month and day names are the locale's names on
// their own (as a calendar's title and column heads show them); a list of
// them the code page cannot hold whole stays English.
void LoadSystemLocaleFormats();
// The currency fields of `formats` as the locale writes money (its symbol,
// or its ISO code when code page 1252 lacks the symbol).
void ReadCurrencyFormats(const QLocale& locale, LocaleFormats& formats);
// The currency format patterns above, by code ('$' the symbol, '1' the
// amount); an empty text for a code out of range.
const char* CurrencyPattern(int currencyFormat);
const char* NegCurrencyPattern(int negCurrFormat);
// The same formats as a named locale ("es_ES") gives them.
LocaleFormats FormatsOfLocale(const std::string& name);

// Numbers in stored and exchanged text. Every one is written and read here,
// with the separator of the formats in force and never through the C
// library's locale (which the toolkit sets from the environment): digits
// come from std::to_chars and std::from_chars, the separator is put in and
// taken out by hand. A read must take the whole text (spaces at either end
// aside): characters left over make it fail.
//
// FloatToStr: shortest text of up to 15 significant digits (general format,
// exponent as "E+20").
std::string FloatToStr(double value);
// FloatToStrFixed: value rounded to `precision` significant digits (and to
// no more than `digits` decimals), written in fixed-point with exactly
// `digits` decimals, zero-padded; a halfway digit rounds away from zero.
// precision 1..18, digits 0..18.
std::string FloatToStrFixed(double value, int precision, int digits);
// StrToFloat: accepts an optional sign, digits, the locale's separator,
// digits and an optional exponent, with no other characters; throws
// std::invalid_argument with the text "'<s>' is not a valid floating point value".
double StrToFloat(const std::string& s);
bool TryStrToFloat(const std::string& s, double& out);
// TryStrToFloatSaturated: the same reading for a box whose limits take in
// what is typed into it, where a number beyond the double's reach is still
// a number: one too large reads as the largest double on its side, one too
// small as 0. Stored numbers keep TryStrToFloat's rule.
bool TryStrToFloatSaturated(const std::string& s, double& out);
// StrToInt: decimal, or hexadecimal after "$" or "0x", 32-bit integer, with
// an optional sign. Hexadecimal text is a 32-bit pattern ("$FFFFFFFF" is -1)
// and a sign negates that pattern modulo 2^32 ("-$80000000" is the lowest
// value). Throws std::invalid_argument "'<s>' is not a valid integer value".
int StrToInt(const std::string& s);
bool TryStrToInt(const std::string& s, int& out);
// TryStrToIntSaturated: the same reading, where decimal digits too long for
// 32 bits are still a number: they read as the 32-bit limit on their side.
// A box's limits then take it in, and a stored option can say it is out of
// range rather than no number.
bool TryStrToIntSaturated(const std::string& s, int& out);
std::string IntToStr(long long value);
// Upper-case hexadecimal digits of value, at least `digits` of them.
std::string IntToHex(unsigned long long value, int digits);

// Numbers as fixed-point and money text for reports, with the separators
// and currency format in force.
//
// Rounding: the value is first taken to 15 significant decimal digits (so
// that the binary representation error of sums and products such as
// 7.13 x 12.5 cannot decide a tie), then rounded half away from zero to the
// asked decimals: 7.125 with two decimals is "7.13", -0.005 is "-0.01". A
// value that rounds to zero has no minus sign.
//
// FixedText, "%.<decimals>f": optional minus, the integer digits, the
// locale's decimal separator and exactly `decimals` digits (none and no
// separator for 0); no thousands separators. Infinite and NaN values give
// "INF", "-INF", "NAN". decimals 0..18.
std::string FixedText(double value, int decimals);
// CurrencyText, "%.<decimals>m": the amount with the locale's thousands and
// decimal separators and `decimals` digits (the locale's CurrencyDecimals
// when negative), placed with the currency string by CurrencyFormat, or by
// NegCurrFormat for a negative amount.
std::string CurrencyText(double value, int decimals = -1);
// "%<width>s" and "%-<width>s": the text right- or left-justified in
// `width` characters with spaces; a longer text is kept whole.
std::string PadLeft(std::string_view text, size_t width);
std::string PadRight(std::string_view text, size_t width);

}  // namespace plat
