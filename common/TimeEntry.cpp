#include "common/TimeEntry.h"

#include <stdexcept>

#include "platform/core/Locale.h"

char LocaleTimeEntrySeparator() { return plat::Locale().DecimalSeparator == '.' ? '.' : ','; }

std::string TimeEntryDateText(plat::TDateTime dt, char separator) {
  // The number text holds a sign, digits and the locale's separator only.
  std::string text = plat::FloatToStrFixed(dt, 15, 15);
  if (const size_t at = text.find(plat::Locale().DecimalSeparator); at != std::string::npos) text[at] = separator;
  return text;
}

std::string MakeTimeEntry(plat::TDateTime dt, char flag, char separator) {
  return TimeEntryDateText(dt, separator) + flag;
}

TTimeEntryRead ReadTimeEntry(std::string_view line, TTimeEntry& out) {
  if (line.size() < kTimeEntryLength) return TTimeEntryRead::NoEntry;
  // The number reader takes the locale's separator: either of ours stands
  // in for it. A text holding both has two separators and is no number.
  const char localeSeparator = plat::Locale().DecimalSeparator;
  std::string text(line.substr(0, kTimeEntryDateLength));
  char separator = 0;
  for (char& c : text) {
    if (c != '.' && c != ',') continue;
    separator = c;
    c = localeSeparator;
  }
  plat::TDateTime dt = 0;
  if (!plat::TryStrToFloat(text, dt)) return TTimeEntryRead::NoNumber;
  if (!plat::IsValidDateTime(dt)) return TTimeEntryRead::NoEntry;
  out.Time = dt;
  out.Out = line[kTimeEntryLength - 1] != kTimeEntryIn;
  out.Separator = separator;
  return TTimeEntryRead::Entry;
}

std::string TimeEntryError(std::string_view line) {
  std::string shown;
  for (char c : line) {
    const auto byte = static_cast<unsigned char>(c);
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
