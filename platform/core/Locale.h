// "The locale's" formats, kept in one place: decimal separator, short date
// and long time. Read from the system locale once at start-up
// (LoadSystemLocaleFormats); tests set them explicitly. Patterns use the
// letters of plat::FormatDateTime and never contain a time zone.
#pragma once

#include <string>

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
};

// The formats in force. Set them before any thread reads them; after
// start-up they are read-only.
const LocaleFormats& Locale();
void SetLocale(const LocaleFormats& formats);
// Reads the system locale (QLocale::system) into the formats in force.
void LoadSystemLocaleFormats();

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
