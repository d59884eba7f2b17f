/*
 * Builds the two sample time files as string lists and saves them. Each line joins a day piece,
 * the separator and a fixed text piece, and each day adds its IN line, then its OUT line, so each
 * file holds twenty alternating lines in day order. WriteSampleTimeFiles reads the locale's
 * separator once and uses it for both files.
 */
#include "seeder/Seeder.h"

#include "common/TimeEntry.h"

namespace seeder {
namespace {

// Monday 3 to Friday 7 and Monday 10 to Friday 14 January 2000.
constexpr const char* kDays[10] = {"36528", "36529", "36530", "36531", "36532",
                                   "36535", "36536", "36537", "36538", "36539"};

constexpr const char* kIn0800 = "3333333333000000";
constexpr const char* kOut1700 = "7083333333000001";
constexpr const char* kIn0900 = "3750000000000000";
// The OUT line of each day in "8125.emp".
constexpr const char* kOut8125[10] = {
    "6250000000000001",  // 15:00
    "5833333333000001",  // 14:00
    "5520833333000001",  // 13:15
    "5937500000000001",  // 14:15
    "6354166667000001",  // 15:15
    "5520833333000001",  // 13:15
    "5451388889000001",  // 13:05
    "5868055556000001",  // 14:05
    "6701388889000001",  // 16:05
    "6250000000000001",  // 15:00
};

// Starting from a std::string of the separator makes each + join text; adding a char to the day
// pointer would shift the pointer instead.
std::string Line(const char* day, char separator, const char* rest) { return day + std::string(1, separator) + rest; }

}  // namespace

plat::TStringList SampleTimeFile2047(char separator) {
  plat::TStringList lines;
  for (const char* day : kDays) {
    lines.Add(Line(day, separator, kIn0800));
    lines.Add(Line(day, separator, kOut1700));
  }
  return lines;
}

plat::TStringList SampleTimeFile8125(char separator) {
  plat::TStringList lines;
  // Index i pairs day i with OUT piece i; both arrays hold ten entries.
  for (int i = 0; i < 10; ++i) {
    lines.Add(Line(kDays[i], separator, kIn0900));
    lines.Add(Line(kDays[i], separator, kOut8125[i]));
  }
  return lines;
}

void WriteSampleTimeFiles(const std::string& folder) {
  const char separator = LocaleTimeEntrySeparator();
  // The folder is joined by plain concatenation, so a non-empty folder needs its own trailing path
  // separator.
  SampleTimeFile2047(separator).SaveToFile(folder + "2047.emp");
  SampleTimeFile8125(separator).SaveToFile(folder + "8125.emp");
}

}  // namespace seeder
