// Day-serial date-times: days since 30 December 1899 as a double, the
// fraction being the time of day (local time, no time zone).
#pragma once

#include <cstdint>
#include <string>

namespace plat {

using TDateTime = double;

struct DateParts {
  int Year = 1899, Month = 12, Day = 30;
};
struct TimeParts {
  int Hour = 0, Minute = 0, Second = 0, MilliSecond = 0;
};

// Whole-day serial of a date; throws std::invalid_argument for an invalid
// date (years 1..9999).
TDateTime EncodeDate(int year, int month, int day);
// Fraction of a day; throws std::invalid_argument when out of range.
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
bool TryEncodeDate(int year, int month, int day, TDateTime& out);
// Whether dt, rounded to the millisecond, falls on a day from 1/1/0001 to
// 12/31/9999 (and is a finite number at all).
bool IsValidDateTime(TDateTime dt);
// The date of dt; year, month and day 0 when dt is no valid date-time.
DateParts DecodeDate(TDateTime dt);
// Time of day of dt, rounded to the millisecond; midnight when dt is not a
// finite number or lies too far out to count.
TimeParts DecodeTime(TDateTime dt);
int DayOfWeek(TDateTime dt);  // 1 = Sunday .. 7 = Saturday; any value gives one of them
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// The current local date-time. Tests may replace the clock.
TDateTime Now();
using ClockFunction = TDateTime (*)();
void SetClockForTesting(ClockFunction clock);  // nullptr restores the real one

// Text forms with the locale's formats (see Locale.h):
std::string DateToStr(TDateTime dt);      // short date
std::string TimeToStr(TDateTime dt);      // long time
std::string DateTimeToStr(TDateTime dt);  // short date, space, long time;
                                          // the time is left out at exactly midnight
// The text forms throw std::invalid_argument ("'<dt>' is not a valid date
// and time") for a dt that IsValidDateTime refuses.
// Formats dt with a pattern of these letters: d dd ddd dddd, M MM MMM MMMM,
// yy yyyy, h hh (12-hour when the pattern holds AP or ap), H HH, m mm, s ss,
// zzz, AP ap; text in single quotes is copied.
std::string FormatDateTime(const std::string& pattern, TDateTime dt);

}  // namespace plat
