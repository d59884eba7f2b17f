#include "common/TimeEntry.h"

#include <stdexcept>

#include "platform/core/Locale.h"

std::string TimeEntryDateText(plat::TDateTime dt) { return plat::FloatToStrFixed(dt, 15, 15); }

std::string MakeTimeEntry(plat::TDateTime dt, char flag) { return TimeEntryDateText(dt) + flag; }

bool TryTimeEntryDateTime(const std::string& entry, plat::TDateTime& out) {
  plat::TDateTime dt = 0;
  if (!plat::TryStrToFloat(entry.substr(0, kTimeEntryDateLength), dt) || !plat::IsValidDateTime(dt)) return false;
  out = dt;
  return true;
}

plat::TDateTime TimeEntryDateTime(const std::string& entry) {
  const std::string text = entry.substr(0, kTimeEntryDateLength);
  const plat::TDateTime dt = plat::StrToFloat(text);
  if (!plat::IsValidDateTime(dt)) throw std::invalid_argument("'" + text + "' is not a valid date and time");
  return dt;
}
