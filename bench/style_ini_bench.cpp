// The report's style file with many junk keys: how long a style sheet
// takes to load from a section of N keys of no meaning whose counts ask for
// the most styles a file may count (FontsCount, ParasCount and ListCount
// at kMaxIniStyles), and how large the section is when the sheet saves it
// back. The load must grow in proportion to N: each doubling of N is
// printed as the ratio of its time to the time before, which stays near 2
// (somewhat above once the keys' index outgrows the processor's caches); a
// load that searched a list for each style would show 4. The saved section
// stays the same size however many keys the file holds.
//
//   vantor_style_ini_bench [runs]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ReportDocument.h"
#include "platform/core/IniFile.h"
#include "richdoc/core/style/RDStyle.h"

namespace {

using bench::Clock;
using bench::Fixed;
using bench::Median;
using bench::Ms;

constexpr const char* kSection = "ReportStyles";

// A section of n junk keys after the three counts, each at the ceiling.
std::string JunkFile(int n) {
  const std::string count = std::to_string(richdoc::kMaxIniStyles);
  std::string text =
      "[ReportStyles]\r\nFontsCount=" + count + "\r\nParasCount=" + count + "\r\nListCount=" + count + "\r\n";
  for (int i = 0; i < n; ++i) text += "Junk" + std::to_string(i) + "=value of no meaning\r\n";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  std::printf("%9s %10s %12s %14s %8s\n", "keys", "file (kB)", "load (ms)", "saved (kB)", "ratio");
  double previous = 0;
  std::vector<std::string> ratios;
  for (const int n : {50000, 100000, 200000, 400000}) {
    const std::string file = JunkFile(n);
    std::vector<double> times;
    std::string saved;
    for (int r = 0; r < runs; ++r) {
      const Clock::time_point start = Clock::now();
      const plat::TIniFile ini(file);
      richdoc::TRDStyle sheet;
      sheet.LoadFromINI(ini, kSection);
      times.push_back(Ms(Clock::now() - start));
      plat::TIniFile out;
      sheet.SaveToINI(out, kSection);
      saved = out.Bytes();
    }
    const double time = Median(times);
    const std::string ratio = previous > 0 ? Fixed(time / previous, 2) : std::string("-");
    std::printf("%9d %10s %12s %14s %8s\n", n, Fixed(file.size() / 1024.0, 0).c_str(), Fixed(time, 1).c_str(),
                Fixed(saved.size() / 1024.0, 0).c_str(), ratio.c_str());
    if (previous > 0) ratios.push_back("ratio load-" + std::to_string(n) + " " + ratio);
    previous = time;
  }
  for (const std::string& line : ratios) std::printf("%s\n", line.c_str());
  return 0;
}
