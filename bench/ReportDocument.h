// The report-shaped document the benchmarks measure: 50 employees, each a
// heading, 90 day lines (date, the IN and OUT marks in bold with their
// times, the hours) and a total, about 4,600 lines of monospace text; and
// the small helpers they share (timing, the figures printed).
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

constexpr int kEmployees = 50;
constexpr int kDays = 90;

inline double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// One run of text in a line, and whether it is bold.
struct Run {
  std::string Text;
  bool Bold = false;
};
using Line = std::vector<Run>;

inline std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The report's lines; the first line of each employee is its heading.
inline std::vector<Line> ReportLines() {
  static const char* const kDayNames[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  std::vector<Line> lines;
  for (int e = 0; e < kEmployees; ++e) {
    lines.push_back({{"Employee #" + std::to_string(1000 + e) + "  Lastname" + std::to_string(e) +
                          ", Firstname   Time card 01/01/2024 - 03/30/2024",
                      true}});
    for (int d = 0; d < kDays; ++d) {
      const int in = 7 + (d + e) % 3, out = 15 + (d * 7 + e) % 4;
      const std::string date = std::string(kDayNames[d % 7]) + " " + Two(1 + d / 30) + "/" + Two(1 + d % 30) + "/2024";
      lines.push_back({{date + "   ", false},
                       {"AI", true},
                       {" " + Two(in) + ":" + Two((d * 13) % 60) + ":00 AM   ", false},
                       {"AO", true},
                       {" " + Two(out - 12) + ":" + Two((d * 29) % 60) + ":00 PM   " + std::to_string(out - in) +
                            ".00 hours   regular",
                        false}});
    }
    lines.push_back({{"Total hours: " + std::to_string(kDays * 8) + ".00   Overtime: 0.00   Gross pay: $" +
                          std::to_string(kDays * 8 * 15) + ".00",
                      true}});
  }
  return lines;
}

// The Qt platform the benchmark runs on: the offscreen one unless one is
// set.
inline void UseOffscreenPlatformUnlessSet() {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// One figure: its name and the milliseconds of the engine and of
// QTextDocument.
struct Figure {
  const char* Name;
  double Engine;
  double Qt;
  int Decimals;
};

// A number with a fixed count of decimals and a full stop, whatever the C
// library's locale (scripts read the lines).
inline std::string Fixed(double value, int decimals) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
  return std::string(text, end);
}

// The table of figures with their ratios to QTextDocument, then one line
// "ratio <figure> <number>" per figure.
inline void PrintFigures(const std::vector<Figure>& figures) {
  std::printf("%-9s %14s %18s %8s\n", "figure", "engine (ms)", "QTextDocument (ms)", "ratio");
  for (const Figure& f : figures)
    std::printf("%-9s %14s %18s %8s\n", f.Name, Fixed(f.Engine, f.Decimals).c_str(), Fixed(f.Qt, f.Decimals).c_str(),
                Fixed(f.Engine / f.Qt, 3).c_str());
  for (const Figure& f : figures) std::printf("ratio %s %s\n", f.Name, Fixed(f.Engine / f.Qt, 3).c_str());
}

// Whether line l is an employee's heading.
inline bool IsHeading(size_t l) { return l % (kDays + 2) == 0; }

}  // namespace bench
