// The options file "init" and its accessors, and the editor password entry.
#include <cstdint>

#include "common/Base64.h"
#include "common/ScrambleText.h"
#include "common/StoredNumber.h"
#include "platform/core/Ansi.h"
#include "platform/core/Files.h"
#include "platform/core/Locale.h"
#include "server/core/EditorCore.h"
#include "server/core/StoredLineFile.h"

namespace {

constexpr const char* kFileName = "init";
constexpr const char* kSection = "VantorNetT";
constexpr const char* kPasswordKey = "lbjrjehyj";
// The password of the entry that earlier versions had built in: bytes that
// nobody can type. An entry that switched the prompt on with it locked the
// editor for good; it counts as no password like today's built-in one.
constexpr const char* kEarlierBuiltInPassword = "\xFF\x95k\xD7\xB6l=\x1B";
constexpr int kDefaultMaxEnt = 7300;
constexpr int kDefaultPort = 6000;
// The characters of a stored value that a message quotes: the value may be
// of any length.
constexpr size_t kQuotedValueHead = 32;

// An overtime limit: the hours of a day ("DOT") or of a week ("WOT") before
// overtime. Only hours that the options dialog takes are a limit.
struct TOvertimeOption {
  const char* Key;
  double Default;
  double Max;
};
constexpr TOvertimeOption kDailyOT{"DOT", 8, TEditorCore::kDailyOTMax};
constexpr TOvertimeOption kWeeklyOT{"WOT", 40, TEditorCore::kWeeklyOTMax};

// The option's hours when they are such a limit; else `hours` stays as it
// was.
bool ReadOvertimeHours(const TOptionsIni& ini, const TOvertimeOption& option, double& hours) {
  double stored = 0;
  if (!TryStoredTextToFloat(ini.ReadString(kSection, option.Key, plat::FloatToStr(option.Default)), stored) ||
      stored < 0 || stored > option.Max)
    return false;
  hours = stored;
  return true;
}

// A stored whole number beyond the 32-bit integers: 1 past the top, -1
// past the bottom, 0 for any other text.
int PastInt32(const std::string& text) {
  int v = 0;
  if (plat::TryStrToInt(text, v) || !plat::TryStrToIntSaturated(text, v)) return 0;
  return v > 0 ? 1 : -1;
}

}  // namespace

bool TEditorCore::LoadOptions() {
  plat::TStringList lines;
  if (!LoadStoredLineFile(ResourceDir + kFileName, "Unable to find Configuration.",
                          "Unable to Load Editor Options Data!", lines, MessageOutsideLock()))
    return false;
  OptionsIni->SetLines(lines.Lines());
  // A limit below 1 would have every punch drop the entry before it.
  int maxEnt = kDefaultMaxEnt;
  if (!MaxEntLimit(maxEnt)) {
    const std::string stored = ReadMaxEnt();
    ShowUnusableOption("MaxEnt", stored,
                       PastInt32(stored) > 0
                           ? "is too large: a whole number from 1 to " + plat::IntToStr(INT32_MAX)
                           : "is not a whole number of at least 1",
                       plat::IntToStr(kDefaultMaxEnt));
  }
  MaxEntries = maxEnt;
  // Overtime limits below 0 or beyond the hours of a day or of a week give
  // negative or impossible hours in the reports.
  for (const TOvertimeOption& option : {kDailyOT, kWeeklyOT}) {
    double hours = 0;
    if (!ReadOvertimeHours(*OptionsIni, option, hours))
      ShowUnusableOption(option.Key, OptionsIni->ReadString(kSection, option.Key, ""),
                         "is not a number of hours from 0 to " + plat::FloatToStr(option.Max),
                         plat::FloatToStr(option.Default));
  }
  return true;
}

void TEditorCore::ShowUnusableOption(const std::string& key, const std::string& value, const std::string& fault,
                                     const std::string& used) {
  const std::string quoted =
      value.size() > kQuotedValueHead ? "\"" + value.substr(0, kQuotedValueHead) + "\"..." : "\"" + value + "\"";
  ShowMessageOutsideLock("The option " + key + " in the file \"" + ResourceDir + kFileName + "\" holds " + quoted +
                         ", which " + fault + "; " + used + " is used.");
}

void TEditorCore::SaveOptions() {
  int maxEnt = kDefaultMaxEnt;
  if (MaxEntLimit(maxEnt)) MaxEntries = maxEnt;
  SaveStoredLineFile(ResourceDir + kFileName, plat::TStringList(OptionsIni->GetLines()), MessageOutsideLock());
}

std::string TEditorCore::ReadMaxEnt() { return OptionsIni->ReadString(kSection, "MaxEnt", "7300"); }

bool TEditorCore::MaxEntLimit(int& value) {
  int maxEnt = 0;
  if (!plat::TryStrToInt(ReadMaxEnt(), maxEnt) || maxEnt < 1) return false;
  value = maxEnt;
  return true;
}

void TEditorCore::WriteMaxEnt(const std::string& value) { OptionsIni->WriteString(kSection, "MaxEnt", value); }

std::string TEditorCore::ReadPortNumber() { return OptionsIni->ReadString(kSection, "PortNumber", "6000"); }

int TEditorCore::PortNumberValue() {
  int port = kDefaultPort;
  if (!plat::TryStrToInt(ReadPortNumber(), port)) {
    const int past = PastInt32(ReadPortNumber());
    ShowUnusableOption("PortNumber", ReadPortNumber(),
                       past == 0  ? "is not a whole number"
                       : past > 0 ? "is too large: a port number from 1 to 65535"
                                  : "is too small: a port number from 1 to 65535",
                       plat::IntToStr(kDefaultPort));
    port = kDefaultPort;
  }
  return port;
}

std::string TEditorCore::ReadNameOrder() { return OptionsIni->ReadString(kSection, "Nameorder", "0"); }

void TEditorCore::WriteNameOrder(int value) { OptionsIni->WriteInteger(kSection, "Nameorder", value); }

void TEditorCore::ReadOT(double& daily, double& weekly) {
  daily = kDailyOT.Default;
  weekly = kWeeklyOT.Default;
  ReadOvertimeHours(*OptionsIni, kDailyOT, daily);
  ReadOvertimeHours(*OptionsIni, kWeeklyOT, weekly);
}

void TEditorCore::WriteOT(const std::string& daily, const std::string& weekly) {
  OptionsIni->WriteString(kSection, "DOT", daily);
  OptionsIni->WriteString(kSection, "WOT", weekly);
}

void TEditorCore::ReadCoInfo(std::string& line1, std::string& line2, std::string& line3) {
  line1 = OptionsIni->ReadString(kSection, "Coinfo1", "Small Company Inc.");
  line2 = OptionsIni->ReadString(kSection, "Coinfo2", "123 Easy Street");
  line3 = OptionsIni->ReadString(kSection, "Coinfo3", "Effortless, Washington 12345");
}

bool TEditorCore::IncludeCoInfo() { return OptionsIni->ReadString(kSection, "CoInfo", "0") == "1"; }

bool TEditorCore::HideZeroHourDaysEnabled() { return OptionsIni->ReadString(kSection, "Hidezerohourdays", "0") == "1"; }

std::string TEditorCore::ReadPageBreaksForAllEmps() {
  std::string v = OptionsIni->ReadString(kSection, "PageBreaksForAllEmps", "TRUE");
  return v == "TRUE" || v == "FALSE" ? v : "TRUE";
}

void TEditorCore::WritePageBreaksForAllEmps(const std::string& value) {
  std::string v = plat::AsciiUpper(value);
  if (v != "TRUE" && v != "FALSE") v = "TRUE";
  OptionsIni->WriteString(kSection, "PageBreaksForAllEmps", v);
}

void TEditorCore::WriteOptions(const std::string& dailyOT, const std::string& weeklyOT, const std::string& maxEnt,
                               const std::string& port, const std::string& co1, const std::string& co2,
                               const std::string& co3, int coInfo, int hideZeroHourDays) {
  OptionsIni->WriteString(kSection, "DOT", dailyOT);
  OptionsIni->WriteString(kSection, "WOT", weeklyOT);
  OptionsIni->WriteString(kSection, "MaxEnt", maxEnt);
  OptionsIni->WriteString(kSection, "PortNumber", port);
  OptionsIni->WriteString(kSection, "Coinfo1", co1);
  OptionsIni->WriteString(kSection, "Coinfo2", co2);
  OptionsIni->WriteString(kSection, "Coinfo3", co3);
  OptionsIni->WriteInteger(kSection, "Coinfo", coInfo);
  OptionsIni->WriteInteger(kSection, "Hidezerohourdays", hideZeroHourDays);
}

bool TEditorCore::HideEmpPassEnabled() { return OptionsIni->ReadString(kSection, "Hideemppass", "1") == "1"; }

std::string TEditorCore::ReadVisibility() { return OptionsIni->ReadString(kSection, "VIS", "1"); }

void TEditorCore::WriteVisibility(const std::string& value) { OptionsIni->WriteString(kSection, "VIS", value); }

std::string TEditorCore::PasswordEntry(const std::string& password, bool enabled) {
  return Base64EncodeMime(ScrambleText((enabled ? "1" : "0") + password, ScrambleStartKey()));
}

bool TEditorCore::IsBuiltInPassword(const std::string& password) {
  return password == kBuiltInPassword || password == kEarlierBuiltInPassword;
}

void TEditorCore::WritePWord(const std::string& password, bool enabled) {
  OptionsIni->WriteString(kSection, kPasswordKey, PasswordEntry(password, enabled));
}

namespace {

std::string UnscrambledEntry(const TOptionsIni& ini) {
  // The built-in entry is made with the start key in force, so that it
  // reads as flag "0" under any key.
  return UnscrambleText(
      Base64Decode(ini.ReadString(kSection, kPasswordKey, TEditorCore::PasswordEntry(TEditorCore::kBuiltInPassword,
                                                                                     false))),
      ScrambleStartKey());
}

}  // namespace

std::string TEditorCore::ReadPWord() {
  std::string entry = UnscrambledEntry(*OptionsIni);
  return entry.empty() ? std::string() : entry.substr(1);
}

bool TEditorCore::QuestionPassEnabled() {
  // The built-in password is nobody's: with it the prompt stays off.
  std::string entry = UnscrambledEntry(*OptionsIni);
  return !entry.empty() && entry[0] == '1' && !IsBuiltInPassword(entry.substr(1));
}
