// Report figures: the daily report of 20 employees, each with two punches
// a working day, over the whole span of their entries, for 1 year and for
// 10 years of entries (time files read from memory, so only the report's
// own work counts). Ten times the data should cost about ten times as
// much; the program ends with the line "ratio report-growth <number>".
//
//   vantor_report_bench [runs]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "ReportDocument.h"
#include "common/TimeEntry.h"
#include "platform/core/DateTime.h"
#include "platform/core/Locale.h"
#include "platform/core/StringList.h"
#include "server/core/EmployeeRecord.h"
#include "server/core/Reports.h"

namespace {

using bench::Clock;
constexpr int kEmployees = 20;

struct Scenario {
  std::vector<std::string> Employees;
  std::map<std::string, plat::TStringList> Files;
  plat::TDateTime First = 0, Last = 0;
  int Lines = 0;
};

// Entries from 4 January 2010 on, Monday to Friday, IN in the morning and
// OUT in the afternoon, the minutes varying by employee and day.
Scenario MakeScenario(int years) {
  Scenario s;
  s.First = plat::EncodeDate(2010, 1, 4);
  s.Last = s.First + 365 * years - 1;
  for (int e = 0; e < kEmployees; ++e) {
    const std::string file = std::to_string(1000 + e) + ".emp";
    s.Employees.push_back(emp::JoinRecord({"First" + std::to_string(e), "Last" + std::to_string(e),
                                           "pw" + std::to_string(e), "", "", "", "", "", file, "1", "12.5", "18.75"}));
    plat::TStringList& lines = s.Files[file];
    for (plat::TDateTime day = s.First; day <= s.Last; day += 1) {
      if (plat::DayOfWeek(day) == 1 || plat::DayOfWeek(day) == 7) continue;
      const int minutes = (e * 7 + static_cast<int>(day)) % 45;
      lines.Add(MakeTimeEntry(day + (8 * 60 + minutes) / 1440.0, kTimeEntryIn));
      lines.Add(MakeTimeEntry(day + (16 * 60 + minutes) / 1440.0, kTimeEntryOut));
    }
    s.Lines += lines.Count();
  }
  return s;
}

// The median time of building the daily report over the whole span, in ms.
double ReportMs(const Scenario& s, int runs) {
  std::vector<double> times;
  size_t items = 0;
  for (int r = 0; r < runs; ++r) {
    TReportBuilder builder(
        s.Employees, TReportOptions{}, [&s](const std::string& name) { return s.Files.at(name); }, s.Last + 30);
    const Clock::time_point start = Clock::now();
    const TReportDoc doc = builder.Build(TReportKind::Daily, s.First, s.Last);
    times.push_back(bench::Ms(Clock::now() - start));
    items = static_cast<size_t>(doc.ItemCount());
  }
  if (items == 0) std::fprintf(stderr, "the report is empty\n");
  return bench::Median(times);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  plat::SetLocale(plat::LocaleFormats{});
  const Scenario one = MakeScenario(1);
  const Scenario ten = MakeScenario(10);
  const double oneMs = ReportMs(one, runs);
  const double tenMs = ReportMs(ten, runs);
  std::printf("daily report, %d employees, over the whole span (median of %d runs)\n", kEmployees, runs);
  std::printf("%-10s %10s %12s %12s\n", "span", "days", "entries", "time (ms)");
  std::printf("%-10s %10d %12d %12s\n", "1 year", static_cast<int>(one.Last - one.First + 1), one.Lines,
              plat::FixedText(oneMs, 2).c_str());
  std::printf("%-10s %10d %12d %12s\n", "10 years", static_cast<int>(ten.Last - ten.First + 1), ten.Lines,
              plat::FixedText(tenMs, 2).c_str());
  std::printf("ratio report-growth %s\n", plat::FixedText(tenMs / oneMs, 2).c_str());
  return 0;
}
