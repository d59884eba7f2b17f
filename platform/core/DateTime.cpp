/*
 * Converts between day-serial doubles and calendar parts. EncodeDate counts days from 1/1/0001
 * with Gregorian leap rules and subtracts kDateDelta. Decoding goes through Split, which rounds to
 * the millisecond and rebases so that day 1 is 1/1/0001; DecodeDate then peels off 400-, 100-, 4-
 * and 1-year cycles. Now reads the system clock unless a test clock is stored in the atomic
 * gClock. FormatDateTime scans the pattern in runs of one letter and fills each run from the
 * decoded parts and the locale's names.
 */
#include "platform/core/DateTime.h"

#include <sys/time.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "platform/core/Ansi.h"
#include "platform/core/Locale.h"

namespace plat {
namespace {

constexpr long long kDateDelta = 693594;  // days from 1/1/0001 to 12/30/1899
constexpr long long kMSecsPerDay = 86400000;

constexpr int kMonthDays[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                   {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

std::atomic<ClockFunction> gClock{nullptr};

TDateTime RealNow() {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  time_t secs = tv.tv_sec;
  tm local{};
  localtime_r(&secs, &local);
  // A leap second reports tm_sec as 60, which EncodeTime would refuse, so it is clamped to 59.
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         EncodeTime(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec,
                    static_cast<int>(tv.tv_usec / 1000));
}

constexpr long long kMaxDay = 3652059;  // 12/31/9999, counted from 1/1/0001 as day 1
// Beyond this many days either way a value is far from any date, and its
// milliseconds would not fit a 64-bit count.
constexpr double kFarAway = 1e9;

// Splits a date-time into whole days since 1/1/0001 (day 1) and milliseconds
// of the day, rounding the whole value to the millisecond first. A value that
// is not finite, or too far out to count, gives day 0 at midnight; like any
// day outside 1..kMaxDay it is no date.
void Split(TDateTime dt, long long& days, long long& msecs) {
  // The negated comparison is also true for NaN, so NaN and infinities take the no-date path.
  if (!(std::fabs(dt) < kFarAway)) {
    days = 0;
    msecs = 0;
    return;
  }
  long long total = std::llround(dt * static_cast<double>(kMSecsPerDay));
  // Division truncates toward zero and msecs takes the absolute value, so a negative value keeps
  // its fraction as the time. For -1.25, total is -108000000, days is kDateDelta - 1 (12/29/1899)
  // and msecs is 21600000, which is 06:00.
  days = kDateDelta + total / kMSecsPerDay;
  msecs = std::llabs(total) % kMSecsPerDay;
}

bool IsDay(long long days) { return days >= 1 && days <= kMaxDay; }

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) { return kMonthDays[IsLeapYear(year) ? 1 : 0][month - 1]; }

bool TryEncodeDate(int year, int month, int day, TDateTime& out) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
  if (day < 1 || day > DaysInMonth(year, month)) return false;
  long long d = day;
  // d counts days with 1/1/0001 as day 1. For 12/30/1899, y = 1898 gives 692770 + 474 - 18 + 4 =
  // 693230; January to November of 1899 add 334 and the day adds 30, 693594 in all, so the result
  // is 0.
  for (int m = 1; m < month; ++m) d += DaysInMonth(year, m);
  long long y = year - 1;
  d += y * 365 + y / 4 - y / 100 + y / 400;
  out = static_cast<double>(d - kDateDelta);
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime out = 0;
  if (!TryEncodeDate(year, month, day, out)) throw std::invalid_argument("Invalid argument to date encode");
  return out;
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999)
    throw std::invalid_argument("Invalid argument to time encode");
  long long ms = ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
  // 12:00:00.000 is 43200000 ms, half a day, so it gives 0.5.
  return static_cast<double>(ms) / static_cast<double>(kMSecsPerDay);
}

bool IsValidDateTime(TDateTime dt) {
  long long days = 0, msecs = 0;
  Split(dt, days, msecs);
  return IsDay(days);
}

DateParts DecodeDate(TDateTime dt) {
  long long days = 0, msecs = 0;
  Split(dt, days, msecs);
  DateParts p;
  if (!IsDay(days)) {
    p.Year = 0;
    p.Month = 0;
    p.Day = 0;
    return p;
  }
  long long t = days - 1;
  long long y = 1;
  // Each 400-year Gregorian cycle is 146097 days.
  while (t >= 146097) {
    t -= 146097;
    y += 400;
  }
  long long i = t / 36524, d = t % 36524;
  // A quotient of 4 happens only on the last day of a 400-year cycle, December 31 of a leap
  // century year, and that day belongs to the fourth century.
  if (i == 4) {
    i = 3;
    d += 36524;
  }
  y += i * 100;
  i = d / 1461;
  d %= 1461;
  y += i * 4;
  i = d / 365;
  d %= 365;
  // Likewise, 4 here is only December 31 of the leap year that closes a four-year block.
  if (i == 4) {
    i = 3;
    d += 365;
  }
  y += i;
  int year = static_cast<int>(y);
  int month = 1;
  while (d >= DaysInMonth(year, month)) {
    d -= DaysInMonth(year, month);
    ++month;
  }
  p.Year = year;
  p.Month = month;
  p.Day = static_cast<int>(d + 1);
  return p;
}

TimeParts DecodeTime(TDateTime dt) {
  long long days = 0, msecs = 0;
  Split(dt, days, msecs);
  TimeParts t;
  t.Hour = static_cast<int>(msecs / 3600000);
  t.Minute = static_cast<int>(msecs / 60000 % 60);
  t.Second = static_cast<int>(msecs / 1000 % 60);
  t.MilliSecond = static_cast<int>(msecs % 1000);
  return t;
}

int DayOfWeek(TDateTime dt) {
  long long days = 0, msecs = 0;
  Split(dt, days, msecs);
  // Day 1, 1/1/0001, is a Monday in the Gregorian calendar and gives 2. The +7 keeps negative day
  // counts in 1..7, and a non-finite value (day 0) gives 1.
  return static_cast<int>((days % 7 + 7) % 7) + 1;
}

TDateTime Now() {
  ClockFunction clock = gClock.load();
  // A clock stored by SetClockForTesting replaces the system time for every caller.
  return clock ? clock() : RealNow();
}

void SetClockForTesting(ClockFunction clock) { gClock.store(clock); }

namespace {

std::string Pad(int v, int width) {
  std::string s = std::to_string(v);
  while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
  return s;
}

int Run(const std::string& p, size_t i, char c) {
  int n = 0;
  while (i + n < p.size() && p[i + n] == c) ++n;
  return n;
}

}  // namespace

std::string FormatDateTime(const std::string& pattern, TDateTime dt) {
  if (!IsValidDateTime(dt)) throw std::invalid_argument("'" + FloatToStr(dt) + "' is not a valid date and time");
  const LocaleFormats& loc = Locale();
  DateParts d = DecodeDate(dt);
  TimeParts t = DecodeTime(dt);
  // The 12-hour choice is made once for the whole pattern, from AP or ap anywhere in it, quoted
  // text included.
  bool twelve = pattern.find("AP") != std::string::npos || pattern.find("ap") != std::string::npos;
  std::string out;
  size_t i = 0;
  while (i < pattern.size()) {
    char c = pattern[i];
    if (c == '\'') {
      size_t end = pattern.find('\'', i + 1);
      // An unclosed quote copies the rest of the pattern; a pair of quotes with nothing between
      // them adds nothing.
      if (end == std::string::npos) end = pattern.size();
      out += pattern.substr(i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    if ((c == 'A' && i + 1 < pattern.size() && pattern[i + 1] == 'P') ||
        (c == 'a' && i + 1 < pattern.size() && pattern[i + 1] == 'p')) {
      // Chosen from the 24-hour value, before any 12-hour conversion of h.
      const std::string& s = t.Hour < 12 ? loc.TimeAMString : loc.TimePMString;
      out += c == 'a' ? AsciiLower(s) : s;
      i += 2;
      continue;
    }
    int n = Run(pattern, i, c);
    switch (c) {
      case 'd':
        if (n == 1)
          out += std::to_string(d.Day);
        else if (n == 2)
          out += Pad(d.Day, 2);
        else if (n == 3)
          out += loc.ShortDayNames[DayOfWeek(dt) - 1];
        else
          out += loc.LongDayNames[DayOfWeek(dt) - 1];
        break;
      case 'M':
        if (n == 1)
          out += std::to_string(d.Month);
        else if (n == 2)
          out += Pad(d.Month, 2);
        else if (n == 3)
          out += loc.ShortMonthNames[d.Month - 1];
        else
          out += loc.LongMonthNames[d.Month - 1];
        break;
      case 'y':
        // y and yy give two digits; three or more y give the four-digit year once for the whole
        // run.
        out += n <= 2 ? Pad(d.Year % 100, 2) : Pad(d.Year, 4);
        break;
      case 'h':
      case 'H': {
        int h = t.Hour;
        if (c == 'h' && twelve) {
          h %= 12;
          if (h == 0) h = 12;
        }
        out += n >= 2 ? Pad(h, 2) : std::to_string(h);
        break;
      }
      case 'm':
        out += n >= 2 ? Pad(t.Minute, 2) : std::to_string(t.Minute);
        break;
      case 's':
        out += n >= 2 ? Pad(t.Second, 2) : std::to_string(t.Second);
        break;
      case 'z':
        out += n >= 3 ? Pad(t.MilliSecond, 3) : std::to_string(t.MilliSecond);
        break;
      default:
        // Any other character is copied as it stands, its whole run at once.
        out.append(static_cast<size_t>(n), c);
    }
    i += static_cast<size_t>(n);
  }
  return out;
}

std::string DateToStr(TDateTime dt) { return FormatDateTime(Locale().ShortDateFormat, dt); }

std::string TimeToStr(TDateTime dt) { return FormatDateTime(Locale().LongTimeFormat, dt); }

std::string DateTimeToStr(TDateTime dt) {
  std::string s = DateToStr(dt);
  TimeParts t = DecodeTime(dt);
  // Milliseconds are not checked, so 00:00:00.500 also leaves the time out.
  if (t.Hour != 0 || t.Minute != 0 || t.Second != 0) s += " " + TimeToStr(dt);
  return s;
}

}  // namespace plat
