// An employee's time file: one entry a line, the date-time as a decimal
// number and the IN/OUT flag. The input is the file's bytes. The punch
// service punches into it (load, sort, the entry limit, the newest past
// entry, the new entry with the file's separator, save), and the time
// editor, the export and the reports read it, each under a locale with a
// decimal point and under one with a decimal comma and names in its date
// pattern.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/TimeEntry.h"
#include "fuzz/support/EditorCoreFuzz.h"
#include "platform/core/Ansi.h"
#include "platform/core/Files.h"
#include "platform/core/Locale.h"
#include "platform/core/StringList.h"
#include "server/core/EmpTimeCore.h"
#include "server/core/ExportTimes.h"
#include "server/core/Reports.h"

namespace {

constexpr const char* kRecord = "Pat@@Sample@@2047@@1 Main St@@Springfield@@IL@@62701@@E-1@@2047.emp@@1@@12.5@@18.75";
constexpr const char* kPassword = "2047";
constexpr const char* kTimeFile = "2047.emp";
// Small, so that short files already lose their oldest entry.
constexpr int32_t kMaxEntries = 4;

bool TextLess(std::string_view a, std::string_view b) { return plat::CompareTextAscii(a, b) < 0; }

// A punch at the fixed clock into a time file of these bytes.
void Punch(TEditorCore& core, const std::string& bytes) {
  const std::string path = core.TimeDataDir + kTimeFile;
  fuzz::WriteFile(path, bytes);
  core.LastPunchTime = 0;
  const std::string reply = core.ServerCheckPassword(kPassword);

  const std::string in = "Pat Sample, you have successfully checked in at ";
  const std::string out = "Pat Sample, you have successfully checked out at ";
  const bool checkedOut = reply.compare(0, out.size(), out) == 0;
  fuzz::Check(checkedOut || reply.compare(0, in.size(), in) == 0, "a punch into an existing file did not punch");

  // The file afterwards: sorted, holding the new entry, the oldest line gone
  // when there were more than the limit.
  const std::string saved = plat::ReadFileBytes(path);
  const std::vector<std::string_view> after = plat::SplitLines(saved);
  fuzz::Check(std::is_sorted(after.begin(), after.end(), TextLess), "the punched file is not sorted");
  std::vector<std::string_view> before = plat::SplitLines(bytes);
  std::stable_sort(before.begin(), before.end(), TextLess);
  if (before.size() > static_cast<size_t>(kMaxEntries)) before.erase(before.begin());
  fuzz::Check(after.size() == before.size() || after.size() == before.size() + 1, "the punch lost or added lines");

  // The new entry takes the separator of the entries kept: a file in one
  // separator stays in it, and a file with none gets the locale's.
  std::string separators;
  TTimeEntry e;
  for (std::string_view line : before)
    if (IsTimeEntry(line, e) && e.Separator != 0 && separators.find(e.Separator) == std::string::npos)
      separators += e.Separator;
  if (separators.empty()) separators = LocaleTimeEntrySeparator();
  const char flag = checkedOut ? kTimeEntryOut : kTimeEntryIn;
  fuzz::Check(std::any_of(separators.begin(), separators.end(),
                          [&](char separator) {
                            const std::string entry = MakeTimeEntry(fuzz::Now(), flag, separator);
                            return std::find(after.begin(), after.end(), entry) != after.end();
                          }),
              "the punched file lacks the new entry in the file's separator");
}

// What the time editor and the export make of the file.
void Read(TEditorCore& core, const plat::TStringList& lines) {
  core.TimeEntryList = std::make_unique<plat::TStringList>(lines);
  TTimeEditorCore editor(core);
  editor.Rows();
  for (int row = 0; row < editor.Count(); ++row) editor.ListBoxTimeClick(row);
  editor.ButtonCCheckClick();

  plat::TStringList sorted = *core.TimeEntryList;
  sorted.Sort();
  try {
    ExportLines(sorted);
    ExportFileName("Pat", "Sample", sorted);
  } catch (const std::invalid_argument&) {
    // A line that is no time entry: the export leaves the employee out.
  }
}

// What the reports make of the file: the hours of a range are the hours of
// its days added up, however far before and after it the file reaches.
void Report(const plat::TStringList& lines) {
  TReportBuilder builder({}, TReportOptions{}, nullptr, fuzz::Now());
  try {
    builder.SetTimeEntryList(lines);
  } catch (const std::invalid_argument&) {
    return;  // a line of 22 characters that is no number stops a report
  }
  // Up to 40 days from the day before the first entry.
  plat::TDateTime first = HUGE_VAL;
  TTimeEntry e;
  for (const std::string& line : lines) {
    if (!IsTimeEntry(line, e)) continue;
    // Only the days a time file can hold are entries: their numbers sort
    // in time order.
    fuzz::Check(e.Time >= kTimeEntryFirstDay && e.Time < kTimeEntryEndDay, "an entry outside 1927 to 2173 was read");
    first = std::min(first, e.Time);
  }
  if (first == HUGE_VAL) return;
  const plat::TDateTime start = std::floor(first) - 1;
  const int days = static_cast<int>(static_cast<unsigned char>(lines.Text().size()) % 40) + 1;
  auto hours = [&](plat::TDateTime from, plat::TDateTime to) {
    double sum = 0;
    for (const TTimeCardRow& row : builder.PairEntries(from, to))
      if (row.HasHours) sum += row.Hours;
    return sum;
  };
  double byDays = 0;
  for (int d = 0; d < days; ++d) byDays += hours(start + d, start + d + 1);
  const double whole = hours(start, start + days);
  fuzz::Check(std::fabs(whole - byDays) <= 1e-6 * (1 + std::fabs(whole)),
              "the days' hours do not add up to the range's");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::unique_ptr<TEditorCore> core = [] {
    std::unique_ptr<TEditorCore> c = fuzz::MakeEditorCore();
    c->EmployeeSnapshot->Add(kRecord);
    c->EmployeeList->Add(kRecord);
    c->MaxEntries = kMaxEntries;
    return c;
  }();
  const std::string bytes = fuzz::Bytes(data, size);
  plat::TStringList lines;
  lines.SetText(bytes);

  plat::SetLocale(fuzz::EuropeanLocale());
  Punch(*core, bytes);
  Read(*core, lines);
  Report(lines);

  plat::SetLocale(fuzz::UsLocale());
  Punch(*core, bytes);
  Read(*core, lines);
  Report(lines);
  // Nothing of this input stays in memory for the next.
  core->TimeEntryList.reset();
  return 0;
}
