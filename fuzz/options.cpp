// The options, as the options file "init" holds them once deciphered: INI
// text, section "VantorNetT". The input is that text. It is parsed, read by
// every option accessor and by the options dialog's opening (the integer
// and decimal readers among them; the overtime limits must be hours that
// the dialog takes, or the defaults); the dialog's values are written back
// and saved to the options file (enciphered), which is loaded again: each
// round must give back what it was given.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/StoredNumber.h"
#include "fuzz/support/EditorCoreFuzz.h"
#include "platform/core/Locale.h"
#include "platform/core/StringList.h"
#include "server/core/OptionsFormCore.h"

namespace {

constexpr int kDefaultMaxEnt = 7300;

// An overtime limit: the stored hours when the options dialog takes them,
// else the default.
double OvertimeLimit(const TOptionsIni& ini, const char* key, double defaultHours, double maxHours) {
  double hours = 0;
  return TryStoredTextToFloat(ini.ReadString("VantorNetT", key, plat::FloatToStr(defaultHours)), hours) && hours >= 0 &&
                 hours <= maxHours
             ? hours
             : defaultHours;
}

void ReadEveryOption(TEditorCore& core) {
  core.ReadMaxEnt();
  core.PortNumberValue();
  core.ReadNameOrder();
  double daily = 0, weekly = 0;
  core.ReadOT(daily, weekly);
  fuzz::Check(daily == OvertimeLimit(*core.OptionsIni, "DOT", 8, TEditorCore::kDailyOTMax) &&
                  weekly == OvertimeLimit(*core.OptionsIni, "WOT", 40, TEditorCore::kWeeklyOTMax),
              "an overtime limit is neither hours the options dialog takes nor the default");
  std::string line1, line2, line3;
  core.ReadCoInfo(line1, line2, line3);
  core.IncludeCoInfo();
  core.HideZeroHourDaysEnabled();
  const std::string pageBreaks = core.ReadPageBreaksForAllEmps();
  fuzz::Check(pageBreaks == "TRUE" || pageBreaks == "FALSE", "PageBreaksForAllEmps read as another word");
  core.HideEmpPassEnabled();
  core.ReadVisibility();
  core.ReadPWord();
  core.QuestionPassEnabled();
}

// What the options dialog shows, numbers as the text they are written as.
bool SameOpening(const TOptionsValues& a, const TOptionsValues& b) {
  return a.Password == b.Password && a.PasswordEnabled == b.PasswordEnabled && a.PortNumber == b.PortNumber &&
         a.MaxEnt == b.MaxEnt && plat::FloatToStr(a.DailyOT) == plat::FloatToStr(b.DailyOT) &&
         plat::FloatToStr(a.WeeklyOT) == plat::FloatToStr(b.WeeklyOT) && a.CoInfo1 == b.CoInfo1 &&
         a.CoInfo2 == b.CoInfo2 && a.CoInfo3 == b.CoInfo3 && a.CoInfo == b.CoInfo &&
         a.HideZeroHourDays == b.HideZeroHourDays;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::unique_ptr<TEditorCore> core = fuzz::MakeEditorCore();
  core->MaxEntries = kDefaultMaxEnt;
  plat::TStringList lines;
  lines.SetText(fuzz::Bytes(data, size));
  TOptionsIni& ini = *core->OptionsIni;
  ini.SetLines(lines.Lines());

  // What is produced for saving parses back to itself.
  const std::vector<std::string> produced = ini.GetLines();
  TOptionsIni reparsed;
  reparsed.SetLines(produced);
  fuzz::Check(reparsed.GetLines() == produced, "the INI text does not parse back to itself");

  ReadEveryOption(*core);
  const TOptionsValues opening = TOptionsFormCore(*core).Opening();

  // The dialog closed with OK and its values unchanged writes them and
  // saves the options file, every line enciphered. Loading the file gives
  // back the same options, and the dialog opens with the same values.
  TOptionsFormCore(*core).Apply(opening);
  const std::vector<std::string> saved = ini.GetLines();
  fuzz::Check(core->LoadOptions(), "the saved options file does not load");
  fuzz::Check(ini.GetLines() == saved, "the options do not come back from the options file");
  // A MaxEnt that is no whole number of at least 1 is no limit: the default.
  int maxEnt = 0;
  fuzz::Check(core->MaxEntries ==
                  (plat::TryStrToInt(core->ReadMaxEnt(), maxEnt) && maxEnt >= 1 ? maxEnt : kDefaultMaxEnt),
              "MaxEntries is not the option MaxEnt");
  fuzz::Check(SameOpening(TOptionsFormCore(*core).Opening(), opening),
              "the options dialog does not read back its values");

  // Nothing of this input stays in memory for the next.
  ini.SetLines({});
  return 0;
}
