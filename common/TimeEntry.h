// The time-entry line of an employee's time file: the date-time as a
// fixed-point number rounded to 15 significant digits and written with 15
// decimals, then one flag character, "0" for IN and "1" for OUT. With a
// five-digit day serial (years 1927 to 2173) the date-time takes 21
// characters and the line 22.
//
// The decimal separator is "." or ",": a file written under a locale with a
// decimal point holds ".", one written under a decimal comma ",". Every
// reader takes either, so a data folder stays readable when the machine's
// locale changes; every writer adds to a file with the separator the file
// already uses (TimeFileSeparator), so no file mixes the two and its text
// order stays its time order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/DateTime.h"

inline constexpr char kTimeEntryIn = '0';
inline constexpr char kTimeEntryOut = '1';
// Characters that readers take as the date-time, and of a whole entry.
inline constexpr size_t kTimeEntryDateLength = 21;
inline constexpr size_t kTimeEntryLength = 22;
// The date-times of entries: the five-digit day serials, 18 May 1927 up to
// the end of 13 October 2173.
inline constexpr double kTimeEntryFirstDay = 10000.0;
inline constexpr double kTimeEntryEndDay = 100000.0;

// The separator a new entry gets in a file that holds none: "." when the
// locale's decimal separator is ".", "," in every other locale.
char LocaleTimeEntrySeparator();

// The date-time part of an entry: plat::FloatToStrFixed(dt, 15, 15) with
// the given separator.
std::string TimeEntryDateText(plat::TDateTime dt, char separator = LocaleTimeEntrySeparator());
// A whole entry: the date-time part followed by the flag.
std::string MakeTimeEntry(plat::TDateTime dt, char flag, char separator = LocaleTimeEntrySeparator());

// ---- Reading: the one reading of a time-file line -------------------------------

struct TTimeEntry {
  plat::TDateTime Time = 0;
  bool Out = false;    // character 22: "0" is IN, any other character OUT
  char Separator = 0;  // the "." or "," of the date-time (0: it has none)
};

enum class TTimeEntryRead {
  Entry,     // a time entry
  NoEntry,   // not 22 characters long, or a number outside the day
             // serials of entries (kTimeEntryFirstDay to kTimeEntryEndDay)
  NoNumber,  // the first 21 characters are no number
};

// Reads a line of 22 characters: its first 21 as the date-time (the
// reading of stored numbers, TryStoredTextToFloat: "." or "," as the
// decimal separator), its 22nd as the flag. `out` is set only for an
// Entry. A date-time before 18 May 1927 or from 14 October 2173 on is no
// entry, as a line of another length is: no writer makes one, and the
// negative serials of the days up to 30 December 1899, whose fraction
// counts forward, would not sort by their number in time order.
TTimeEntryRead ReadTimeEntry(std::string_view line, TTimeEntry& out);
inline bool IsTimeEntry(std::string_view line, TTimeEntry& out) {
  return ReadTimeEntry(line, out) == TTimeEntryRead::Entry;
}
// The same; throws std::invalid_argument (TimeEntryError) for a line that
// is no entry.
TTimeEntry TimeEntryOf(std::string_view line);
// "'<line>' is not a valid time entry", the line's control characters
// (a NUL among them) shown as "\xNN" so that the message shows it whole.
std::string TimeEntryError(std::string_view line);

// The separator of a file's entries: that of its first entry holding one;
// LocaleTimeEntrySeparator() when none does. `lines` is any range of
// lines (std::string or std::string_view).
template <class Lines>
char TimeFileSeparator(const Lines& lines) {
  TTimeEntry entry;
  for (const auto& line : lines)
    if (IsTimeEntry(line, entry) && entry.Separator != 0) return entry.Separator;
  return LocaleTimeEntrySeparator();
}
