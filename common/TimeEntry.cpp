/*
 * Writes and reads single time-file lines. The writer formats the date-time in fixed point and
 * swaps the locale's separator for the file's. The reader checks the length, reads the number with
 * either separator, and checks the day-serial range.
 */
#include "common/TimeEntry.h"

#include <stdexcept>

#include "common/StoredNumber.h"
#include "platform/core/Locale.h"

// Any locale separator other than "." maps to ",".
char LocaleTimeEntrySeparator() { return plat::Locale().DecimalSeparator == '.' ? '.' : ','; }

std::string TimeEntryDateText(plat::TDateTime dt, char separator) {
  // The number text holds a sign, digits and the locale's separator only.
  std::string text = plat::FloatToStrFixed(dt, 15, 15);
  // Only the first separator found is swapped.
  if (const size_t at = text.find(plat::Locale().DecimalSeparator); at != std::string::npos) text[at] = separator;
  return text;
}

std::string MakeTimeEntry(plat::TDateTime dt, char flag, char separator) {
  return TimeEntryDateText(dt, separator) + flag;
}

TTimeEntryRead ReadTimeEntry(std::string_view line, TTimeEntry& out) {
  if (line.size() != kTimeEntryLength) return TTimeEntryRead::NoEntry;
  plat::TDateTime dt = 0;
  char separator = 0;
  if (!TryStoredTextToFloat(line.substr(0, kTimeEntryDateLength), dt, &separator)) return TTimeEntryRead::NoNumber;
  // The condition is negated as a whole, so a NaN is refused too, since every comparison with it
  // is false.
  if (!(dt >= kTimeEntryFirstDay && dt < kTimeEntryEndDay)) return TTimeEntryRead::NoEntry;
  out.Time = dt;
  // Any flag character other than "0" is taken as OUT.
  out.Out = line[kTimeEntryLength - 1] != kTimeEntryIn;
  out.Separator = separator;
  return TTimeEntryRead::Entry;
}

std::string TimeEntryError(std::string_view line) {
  std::string shown;
  for (char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    // Control characters and DEL are escaped. A tab, for example, is shown as "\x09".
    if (byte < 0x20 || byte == 0x7F)
      shown += "\\x" + plat::IntToHex(byte, 2);
    else
      shown += c;
  }
  return "'" + shown + "' is not a valid time entry";
}

TTimeEntry TimeEntryOf(std::string_view line) {
  TTimeEntry entry;
  if (!IsTimeEntry(line, entry)) throw std::invalid_argument(TimeEntryError(line));
  return entry;
}
