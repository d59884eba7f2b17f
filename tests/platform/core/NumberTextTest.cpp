// Numbers in stored text and the text forms of dates: the separator comes
// from the locale's formats alone, whatever the C library's locale says;
// integers at the ends of their range and dates outside the calendar give
// defined answers.
#include <gtest/gtest.h>

#include <QLocale>
#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "TestSupport.h"
#include "platform/core/DateTime.h"
#include "platform/core/Locale.h"

namespace {

using testsupport::CLibraryCommaLocale;
using testsupport::LocaleGuard;

// The same texts under either C library locale: only our separator counts.
TEST(NumberText, CommaCLibraryLocaleChangesNothing) {
  CLibraryCommaLocale german;
  ASSERT_TRUE(CLibraryCommaLocale::Active()) << "no C library locale with a decimal comma";
  for (const char sep : {'.', ','}) {
    LocaleGuard ours(sep);
    const std::string s(1, sep);
    EXPECT_EQ(plat::FloatToStr(12.5), "12" + s + "5");
    EXPECT_EQ(plat::FloatToStr(1.0 / 3), "0" + s + "333333333333333");
    EXPECT_EQ(plat::FloatToStr(-2.5e20), "-2" + s + "5E+20");
    EXPECT_EQ(plat::FloatToStrFixed(36528 + 8.0 / 24, 15, 15), "36528" + s + "333333333300000");
    EXPECT_EQ(plat::FloatToStrFixed(2.5, 15, 2), "2" + s + "50");
    EXPECT_EQ(plat::IntToStr(-1234567), "-1234567");
    EXPECT_EQ(plat::StrToFloat("12" + s + "5"), 12.5);
    EXPECT_EQ(plat::StrToFloat(" 7" + s + "25E1 "), 72.5);
    EXPECT_EQ(plat::StrToFloat("-0" + s + "125"), -0.125);
    EXPECT_EQ(plat::StrToInt("6000"), 6000);
    EXPECT_EQ(plat::StrToFloat(plat::FloatToStr(0.1 + 0.2)), 0.3);  // 15 digits
    // Whatever is left over fails the read instead of being cut off.
    const char other = sep == '.' ? ',' : '.';
    const std::string bads[] = {"12" + std::string(1, other) + "5", "12" + s + "5x", "12" + s + "5" + s, "1 2",
                                "12" + s + "5e", "4" + s + "636" + s + "885", "1e400", "nan", "inf", "+", s};
    for (const std::string& bad : bads)
      EXPECT_THROW(plat::StrToFloat(bad), std::invalid_argument) << bad;
    for (const char* bad : {"12a", "6 000", "1e3", "12,0", "12.0"}) EXPECT_THROW(plat::StrToInt(bad), std::invalid_argument) << bad;
  }
}

// A number beyond the double's reach is no number to a stored file's
// reading; to a box whose limits take in what is typed it is one, at the
// largest double on its side or, when tiny, 0.
TEST(NumberText, NumbersBeyondTheDoublesReach) {
  LocaleGuard point('.');
  const double kLargest = std::numeric_limits<double>::max();
  const std::string zeros(400, '0');
  struct Case {
    std::string text;
    bool stored;  // read by TryStrToFloat, to `value`
    bool typed;   // read by TryStrToFloatSaturated, to `value`
    double value;
  } cases[] = {
      {"1e999", false, true, kLargest},
      {"-1e999", false, true, -kLargest},
      {" +99e99999 ", false, true, kLargest},
      {"1e10000000000000000000", false, true, kLargest},
      {"1" + zeros, false, true, kLargest},
      {"10e308", false, true, kLargest},
      {"0.0000001e999", false, true, kLargest},
      {"0.00000001e310", true, true, 1e302},
      {"1e-999", false, true, 0},
      {"-1e-999", false, true, 0},
      {"0." + zeros + "1", false, true, 0},
      {"1000e-1000", false, true, 0},
      {"0e99999", true, true, 0},
      {"1e308", true, true, 1e308},
      {"1e", false, false, 0},
      {"-", false, false, 0},
      {"", false, false, 0},
      {"1e999x", false, false, 0},
  };
  for (const Case& c : cases) {
    double stored = 12345, typed = 12345;
    EXPECT_EQ(plat::TryStrToFloat(c.text, stored), c.stored) << c.text;
    EXPECT_EQ(stored, c.stored ? c.value : 12345) << c.text;
    EXPECT_EQ(plat::TryStrToFloatSaturated(c.text, typed), c.typed) << c.text;
    EXPECT_EQ(typed, c.typed ? c.value : 12345) << c.text;
  }
}

// A stored MaxEnt or PortNumber may hold any text: the lowest 32-bit value
// and the hexadecimal patterns around it read without overflow.
TEST(NumberText, IntegersAtTheEndsOfTheRange) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
      {"-2147483648", true, INT_MIN}, {"2147483647", true, INT_MAX}, {"-$80000000", true, INT_MIN},
      {"-0x80000000", true, INT_MIN}, {"$80000000", true, INT_MIN},  {"$7FFFFFFF", true, INT_MAX},
      {"-$7FFFFFFF", true, -INT_MAX}, {"$FFFFFFFF", true, -1},       {"-$FFFFFFFF", true, 1},
      {"-$0", true, 0},               {"2147483648", false, 0},      {"-2147483649", false, 0},
      {"$100000000", false, 0},       {"-$100000000", false, 0},     {"$", false, 0},
      {"-0x", false, 0},              {"--1", false, 0},             {"$-1", false, 0},
  };
  for (const Case& c : cases) {
    int v = 12345;
    EXPECT_EQ(plat::TryStrToInt(c.text, v), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.value : 12345) << c.text;
  }
  EXPECT_EQ(plat::IntToHex(0x1F, 1), "1F");
  EXPECT_EQ(plat::IntToHex(0x1F, 8), "0000001F");
  EXPECT_EQ(plat::IntToHex(0xFFFFFFFFu, 1), "FFFFFFFF");
}

// Every day of eight centuries, leap days, century years and the last day
// of the 400-year cycle (31 December 2000) among them.
TEST(DateEncoding, EveryDayFrom1600To2400RoundTrips) {
  plat::TDateTime expected = plat::EncodeDate(1600, 1, 1);
  int weekday = plat::DayOfWeek(expected);
  EXPECT_EQ(weekday, 7);  // 1 January 1600 was a Saturday
  int days = 0;
  for (int y = 1600; y <= 2400; ++y) {
    for (int m = 1; m <= 12; ++m) {
      for (int d = 1; d <= plat::DaysInMonth(y, m); ++d, ++days) {
        const plat::TDateTime dt = plat::EncodeDate(y, m, d);
        ASSERT_EQ(dt, expected) << y << "-" << m << "-" << d;
        // The fraction is the time of day on either side of day 0.
        const plat::DateParts p = plat::DecodeDate(dt < 0 ? dt - 0.75 : dt + 0.75);
        ASSERT_TRUE(p.Year == y && p.Month == m && p.Day == d) << y << "-" << m << "-" << d << " decodes as "
                                                               << p.Year << "-" << p.Month << "-" << p.Day;
        ASSERT_EQ(plat::DayOfWeek(dt), weekday) << y << "-" << m << "-" << d;
        expected += 1;
        weekday = weekday % 7 + 1;
      }
    }
  }
  EXPECT_EQ(days, 801 * 365 + 195);  // 195 leap years: 201 fourth years less six centuries
  EXPECT_EQ(plat::EncodeDate(2000, 12, 31), 36891);
  EXPECT_EQ(plat::EncodeDate(2400, 12, 31) - plat::EncodeDate(1600, 1, 1) + 1, days);
}

// Serials that are no date of the calendar (before 1 January 0001, after
// 31 December 9999, not finite, too far out to count) decode to zeros and
// refuse to be shown; the ends of the calendar still show.
TEST(DateEncoding, SerialsOutsideTheCalendar) {
  plat::SetLocale(plat::LocaleFormats{});
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  const double kInf = std::numeric_limits<double>::infinity();
  for (const double dt : {-800000.0, -693594.0, -693594.5, 2958466.0, 2958465.9999999999, 1e15, -1e15, 1e300,
                          -1e300, kNaN, kInf, -kInf}) {
    EXPECT_FALSE(plat::IsValidDateTime(dt)) << dt;
    const plat::DateParts d = plat::DecodeDate(dt);
    EXPECT_TRUE(d.Year == 0 && d.Month == 0 && d.Day == 0) << dt;
    const int weekday = plat::DayOfWeek(dt);
    EXPECT_TRUE(weekday >= 1 && weekday <= 7) << dt;
    plat::DecodeTime(dt);
    for (const char* pattern : {"dddd d MMMM yyyy", "ddd MMM", "h:mm:ss AP"})
      EXPECT_THROW(plat::FormatDateTime(pattern, dt), std::invalid_argument) << dt << " " << pattern;
    EXPECT_THROW(plat::DateTimeToStr(dt), std::invalid_argument) << dt;
  }
  EXPECT_EQ(plat::FormatDateTime("dddd d MMMM yyyy", -693593), "Monday 1 January 0001");
  EXPECT_EQ(plat::FormatDateTime("ddd d MMM yyyy H:mm:ss", 2958465 + plat::EncodeTime(23, 59, 59, 0)),
            "Fri 31 Dec 9999 23:59:59");
  // Before 30 December 1899 the fraction is still the time of day.
  EXPECT_EQ(plat::DateTimeToStr(-1.25), "12/29/1899 6:00:00 AM");
}

// Long time patterns taken from a locale keep nothing that our text cannot
// hold: no time zone and no brackets left empty by it, nothing outside code
// page 1252, AM/PM texts the code page lacks fall back to AM and PM, and
// so do month and day names to English ones.
TEST(SystemLocaleFormats, PatternsStayWithinCodePage1252) {
  struct Case {
    const char* locale;
    const char* longTime;
    const char* am;
  } cases[] = {
      {"en_US", "h:mm:ss AP", "AM"}, {"de_DE", "HH:mm:ss", "AM"}, {"es_ES", "H:mm:ss", "a.\xA0m."},
      {"ca_ES", "H:mm:ss", "a.\xA0m."}, {"fa_IR", "H:mm:ss", "AM"},  {"ja_JP", "H:mm:ss", "AM"},
      {"ko_KR", "h:mm:ss AP", "AM"}, {"bg_BG", "H:mm:ss", "AM"},  {"zh_CN", "HH:mm:ss", "AM"},
      {"ar_EG", "h:mm:ss AP", "AM"}, {"nds_DE", "'Klock' H.mm:ss", "AM"}, {"eo_001", "H-'a' 'horo' 'kaj' m:ss", "atm"},
  };
  for (const Case& c : cases) {
    const plat::LocaleFormats f = plat::FormatsOfLocale(c.locale);
    EXPECT_EQ(f.LongTimeFormat, c.longTime) << c.locale;
    EXPECT_EQ(f.TimeAMString, c.am) << c.locale;
  }
  EXPECT_EQ(plat::FormatsOfLocale("ar_EG").ShortDateFormat, "d/M/yyyy");  // no direction marks
  EXPECT_EQ(plat::FormatsOfLocale("bg_BG").ShortDateFormat, "d.MM.yyyy");  // "d.MM.yy 'г'."
  EXPECT_EQ(plat::FormatsOfLocale("sq_AL").LongTimeFormat, "h:mm:ss AP");  // "h:mm:ss AP, t"
  EXPECT_EQ(plat::FormatsOfLocale("de_DE").DecimalSeparator, ',');

  // Every locale the toolkit knows: 13:05:09 shows its minutes and seconds,
  // and nothing of a time zone or another script is left.
  const plat::LocaleFormats saved = plat::Locale();
  const plat::TDateTime at = plat::EncodeDate(2000, 1, 3) + plat::EncodeTime(13, 5, 9, 0);
  for (const QLocale& l : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
    const std::string name = l.name().toStdString();
    const plat::LocaleFormats f = plat::FormatsOfLocale(name);
    for (const std::string& p : {f.LongTimeFormat, f.ShortDateFormat}) {
      EXPECT_EQ(p.find("()"), std::string::npos) << name << ": " << p;
      EXPECT_EQ(p.find("[]"), std::string::npos) << name << ": " << p;
      EXPECT_EQ(p.find('?'), std::string::npos) << name << ": " << p;
      EXPECT_TRUE(p.empty() || (p.front() != ' ' && p.back() != ' ' && p.back() != ',')) << name << ": " << p;
    }
    EXPECT_EQ(f.TimeAMString.find('?'), std::string::npos) << name;
    EXPECT_EQ(f.TimePMString.find('?'), std::string::npos) << name;
    auto expectNames = [&](const auto& names) {
      for (const std::string& n : names)
        EXPECT_TRUE(!n.empty() && n.find('?') == std::string::npos) << name << ": " << n;
    };
    expectNames(f.ShortMonthNames);
    expectNames(f.LongMonthNames);
    expectNames(f.ShortDayNames);
    expectNames(f.LongDayNames);
    plat::SetLocale(f);
    const std::string shown = plat::TimeToStr(at);
    EXPECT_NE(shown.find('5'), std::string::npos) << name << ": " << f.LongTimeFormat << " shows " << shown;
    EXPECT_NE(shown.find("09"), std::string::npos) << name << ": " << f.LongTimeFormat << " shows " << shown;
    // Every short date shows the year whole.
    const std::string date = plat::DateToStr(at);
    EXPECT_NE(date.find("2000"), std::string::npos) << name << ": " << f.ShortDateFormat << " shows " << date;
  }
  plat::SetLocale(saved);
}

// Month and day names are the locale's own, on their own as a calendar
// shows them; a locale whose names code page 1252 cannot hold keeps the
// English ones, and so does the C locale.
TEST(SystemLocaleFormats, MonthAndDayNames) {
  struct Case {
    const char* locale;
    const char *january, *shortMarch, *sunday, *shortWednesday;
  } cases[] = {
      {"en_US", "January", "Mar", "Sunday", "Wed"},     {"de_DE", "Januar", "M\xE4r", "Sonntag", "Mi"},
      {"fr_FR", "janvier", "mars", "dimanche", "mer."}, {"ru_RU", "January", "Mar", "Sunday", "Wed"},
      {"C", "January", "Mar", "Sunday", "Wed"},
  };
  for (const Case& c : cases) {
    const plat::LocaleFormats f = plat::FormatsOfLocale(c.locale);
    EXPECT_EQ(f.LongMonthNames[0], c.january) << c.locale;
    EXPECT_EQ(f.ShortMonthNames[2], c.shortMarch) << c.locale;
    EXPECT_EQ(f.LongDayNames[0], c.sunday) << c.locale;
    EXPECT_EQ(f.ShortDayNames[3], c.shortWednesday) << c.locale;
  }
}

// The toolkit gives the usual desktop locales a two-digit year in the short
// date; ours has four digits, so no date of a punch, a report or an export
// leaves its century open. Patterns with four already keep them.
TEST(SystemLocaleFormats, ShortDatesShowFourDigitYears) {
  struct Case {
    const char* locale;
    const char* pattern;
    const char* shown;  // 3 January 2000
  } cases[] = {
      {"en_US", "M/d/yyyy", "1/3/2000"},
      {"de_DE", "dd.MM.yyyy", "03.01.2000"},
      {"en_GB", "dd/MM/yyyy", "03/01/2000"},
      {"ar_EG", "d/M/yyyy", "3/1/2000"},
  };
  const plat::LocaleFormats saved = plat::Locale();
  for (const Case& c : cases) {
    const plat::LocaleFormats f = plat::FormatsOfLocale(c.locale);
    EXPECT_EQ(f.ShortDateFormat, c.pattern) << c.locale;
    plat::SetLocale(f);
    EXPECT_EQ(plat::DateToStr(plat::EncodeDate(2000, 1, 3)), c.shown) << c.locale;
  }
  plat::SetLocale(saved);
}

}  // namespace
