// The options file "init" and its accessors, and the editor password entry.
#include "common/Base64.h"
#include "common/ScrambleText.h"
#include "common/StoredNumber.h"
#include "platform/core/Ansi.h"
#include "platform/core/Files.h"
#include "platform/core/Locale.h"
#include "server/core/EditorCore.h"
#include "server/core/StoredLineFile.h"

namespace {

constexpr const char* kSection = "VantorNetT";
constexpr const char* kPasswordKey = "lbjrjehyj";
// The password of the entry that earlier versions had built in: bytes that
// nobody can type. An entry that switched the prompt on with it locked the
// editor for good; it counts as no password like today's built-in one.
constexpr const char* kEarlierBuiltInPassword = "\xFF\x95k\xD7\xB6l=\x1B";
constexpr int kDefaultMaxEnt = 7300;
constexpr int kDefaultPort = 6000;

}  // namespace

bool TEditorCore::LoadOptions() {
  plat::TStringList lines;
  if (!LoadStoredLineFile(ResourceDir + "init", "Unable to find Configuration.", "Unable to Load Editor Options Data!",
                          lines, MessageOutsideLock()))
    return false;
  OptionsIni->SetLines(lines.Lines());
  // A limit below 1 would have every punch drop the entry before it.
  int maxEnt = kDefaultMaxEnt;
  if (!MaxEntLimit(maxEnt)) {
    ShowMessageOutsideLock("The option MaxEnt holds \"" + ReadMaxEnt() +
                           "\", which is not a whole number of at least 1; " + std::to_string(kDefaultMaxEnt) +
                           " is used.");
  }
  MaxEntries = maxEnt;
  return true;
}

void TEditorCore::SaveOptions() {
  int maxEnt = kDefaultMaxEnt;
  if (MaxEntLimit(maxEnt)) MaxEntries = maxEnt;
  SaveStoredLineFile(ResourceDir + "init", plat::TStringList(OptionsIni->GetLines()), MessageOutsideLock());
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
    ShowMessageOutsideLock("The option PortNumber holds \"" + ReadPortNumber() + "\", which is not a whole number; " +
                           std::to_string(kDefaultPort) + " is used.");
    port = kDefaultPort;
  }
  return port;
}

std::string TEditorCore::ReadNameOrder() { return OptionsIni->ReadString(kSection, "Nameorder", "0"); }

void TEditorCore::WriteNameOrder(int value) { OptionsIni->WriteInteger(kSection, "Nameorder", value); }

void TEditorCore::ReadOT(double& daily, double& weekly) {
  if (!TryStoredTextToFloat(OptionsIni->ReadString(kSection, "DOT", "8"), daily)) daily = 8;
  if (!TryStoredTextToFloat(OptionsIni->ReadString(kSection, "WOT", "40"), weekly)) weekly = 40;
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
  return UnscrambleText(Base64Decode(ini.ReadString(kSection, kPasswordKey,
                                                    TEditorCore::PasswordEntry(TEditorCore::kBuiltInPassword, false))),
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
