// The style sheet's INI file, as the report window keeps it in "rddata":
// the input is the file. It is parsed (and must give back its own bytes),
// a style sheet is loaded from section "ReportStyles" (every key, marker
// fonts, pictures from hexadecimal pieces; a section without text or
// paragraph styles, or with a count that is no number or lies beyond its
// ceiling, is refused and leaves the sheet as it was; a loaded sheet holds
// as many styles and levels as the file's counts give, and font names of
// the platform's length) and saved into the same file in memory, which
// must keep every other section as it stood. The saved section loads into
// a sheet that saves the same section again. The input, written into the
// file as a value, reads back as one value.
//
// The loaded sheet then lays out and draws a small document in its first
// text, paragraph and list styles, on the screen's resolution and on a
// printer's, so that the sanitizers watch the layout's arithmetic on every
// value the file may give.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/LayoutFuzz.h"
#include "platform/core/Ansi.h"
#include "platform/core/IniFile.h"
#include "platform/core/Locale.h"
#include "platform/draw/RecordingCanvas.h"
#include "richdoc/core/base/RDError.h"
#include "richdoc/core/items/RDBreakItem.h"
#include "richdoc/core/items/RDMarkerItem.h"
#include "richdoc/core/layout/RDFixedGeometryData.h"
#include "richdoc/core/style/RDStyle.h"

namespace {

constexpr const char* kSection = "ReportStyles";

std::string SavedSection(const richdoc::TRDStyle& sheet) {
  plat::TIniFile ini;
  sheet.SaveToINI(ini, kSection);
  return ini.Bytes();
}

bool EndsLine(const std::string& s) { return !s.empty() && (s.back() == '\n' || s.back() == '\r'); }

// Whether the count under key, when the file has one, is count: a loaded
// sheet takes the counts as the file gives them, so that saving it back
// loses no style.
bool TakenAsGiven(const plat::TIniFile& file, const std::string& key, int count) {
  if (!file.ValueExists(kSection, key)) return true;
  int given = 0;
  return plat::TryStrToInt(file.ReadString(kSection, key, std::string()), given) && given == count;
}

void CheckCounts(const plat::TIniFile& file, const richdoc::TRDStyle& sheet) {
  const richdoc::TRDListInfos& lists = sheet.ListStyles();
  bool taken = TakenAsGiven(file, "FontsCount", sheet.TextStyles().Count()) &&
               TakenAsGiven(file, "ParasCount", sheet.ParaStyles().Count()) &&
               TakenAsGiven(file, "ListCount", lists.Count());
  for (int i = 0; i < lists.Count(); ++i)
    taken = taken && TakenAsGiven(file, "ListLevelsCount" + plat::IntToStr(i), lists[i].Levels.Count());
  fuzz::Check(taken, "a count of the file is not the number of styles or levels loaded");
}

// A paragraph of each of the first paragraph styles, with a run of each of
// the first text styles, a rule, and a paragraph of each of the first
// levels of the first lists; laid out and drawn at 96 and 600 pixels an
// inch.
void LayOutAndDraw(richdoc::TRDStyle& sheet) {
  plat::RecordingCanvas canvas;
  canvas.SetMetricsFunction(fuzz::ProportionalMetrics);
  richdoc::TRDFixedGeometryData data(&sheet, &canvas);
  const int paras = std::min(sheet.ParaStyles().Count(), 3);
  const int fonts = std::min(sheet.TextStyles().Count(), 6);
  for (int p = 0; p < paras; ++p)
    for (int f = 0; f < fonts; ++f) data.AddTextItemNoTag(f == 0 ? "Ab cd efgh ij" : " kl mn", f, f == 0 ? p : -1);
  auto rule = std::make_unique<richdoc::TRDBreakItemInfo>(&data);
  rule->ParaNo = 0;
  data.AppendItem(std::string(), std::move(rule));
  for (int l = 0; l < std::min(sheet.ListStyles().Count(), 2); ++l)
    for (int level = 0; level < std::min(sheet.ListStyles()[l].Levels.Count(), 2); ++level) {
      auto marker = std::make_unique<richdoc::TRDMarkerItemInfo>(&data, l, level, 0, false);
      marker->ParaNo = 0;
      data.AppendItem(std::string(), std::move(marker));
      data.AddTextItemNoTag("op qr", 0, -1);
    }
  fuzz::FormatAndDraw(data, canvas);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes = fuzz::Bytes(data, size);
  const plat::TIniFile file(bytes);
  fuzz::Check(file.Bytes() == bytes, "the INI file does not give back its own bytes");

  // A section without text or paragraph styles is refused and changes
  // nothing.
  richdoc::TRDStyle sheet;
  try {
    sheet.LoadFromINI(file, kSection);
    CheckCounts(file, sheet);
  } catch (const richdoc::ERichDocError&) {
    fuzz::Check(SavedSection(sheet) == SavedSection(richdoc::TRDStyle()), "a refused style sheet changed the sheet");
  }
  fuzz::CheckFontNames(sheet);
  LayOutAndDraw(sheet);
  plat::TIniFile saved = file;
  sheet.SaveToINI(saved, kSection);

  // Nothing but the sheet's section changes (a last line without its line
  // end gets one when the section is added after it).
  const std::string ours = plat::AnsiUpper(kSection);
  for (const std::string& name : file.SectionNames()) {
    if (plat::AnsiUpper(name) == ours) continue;
    const std::string before = file.SectionBytes(name);
    const std::string after = saved.SectionBytes(name);
    fuzz::Check(after == before || (!EndsLine(before) && after == before + "\r\n"),
                "saving the style sheet changed another section");
  }

  richdoc::TRDStyle again;
  again.LoadFromINI(saved, kSection);
  fuzz::Check(SavedSection(again) == SavedSection(sheet), "the saved style sheet does not load back to itself");

  // The input written as a value (a style name may hold anything) stays
  // one value on one line: the file read back has the same sections and
  // keys and gives the value as it is held.
  plat::TIniFile withValue = file;
  withValue.WriteString(kSection, "FuzzValue", bytes);
  const plat::TIniFile reread(withValue.Bytes());
  fuzz::Check(
      reread.SectionNames() == withValue.SectionNames() && reread.KeyCount(kSection) == withValue.KeyCount(kSection),
      "a written value made sections or keys of its own");
  const std::string value = reread.ReadString(kSection, "FuzzValue", std::string());
  fuzz::Check(value == withValue.ReadString(kSection, "FuzzValue", std::string()) &&
                  value.find_first_of("\r\n") == std::string::npos,
              "a written value does not read back");
  return 0;
}
