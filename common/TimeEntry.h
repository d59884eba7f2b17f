// The time-entry line of an employee's time file: the date-time as a
// fixed-point number rounded to 15 significant digits and written with 15
// decimals (the locale's decimal separator), then one flag character, "0"
// for IN and "1" for OUT. With a five-digit day serial (years 1927 to 2173)
// the date-time takes 21 characters and the line 22.
#pragma once

#include <cstddef>
#include <string>

#include "platform/core/DateTime.h"

inline constexpr char kTimeEntryIn = '0';
inline constexpr char kTimeEntryOut = '1';
// Characters that readers take as the date-time, and of a whole entry.
inline constexpr size_t kTimeEntryDateLength = 21;
inline constexpr size_t kTimeEntryLength = 22;

// The date-time part of an entry: plat::FloatToStrFixed(dt, 15, 15).
std::string TimeEntryDateText(plat::TDateTime dt);
// A whole entry: the date-time part followed by the flag.
std::string MakeTimeEntry(plat::TDateTime dt, char flag);

// Reads the first 21 characters of an entry as a date-time (the locale's
// decimal separator); false when they are no number, or a number that is no
// date and time of the calendar (plat::IsValidDateTime).
bool TryTimeEntryDateTime(const std::string& entry, plat::TDateTime& out);
// The same; throws std::invalid_argument ("'...' is not a valid floating
// point value", or "... is not a valid date and time").
plat::TDateTime TimeEntryDateTime(const std::string& entry);
// The flag is the entry's last character.
inline bool TimeEntryIsOut(const std::string& entry) { return !entry.empty() && entry.back() == kTimeEntryOut; }
