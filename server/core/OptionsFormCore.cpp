// The "Options" dialog's logic.
#include "server/core/OptionsFormCore.h"

#include <mutex>

#include "platform/core/Locale.h"
#include "platform/core/Messages.h"
#include "server/core/EditorCore.h"

namespace {

// An options line holds one value: a line break would split it.
std::string OneLine(std::string s) {
  // Each CR or LF becomes one space, so "a\r\nb" gives "a  b".
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  return s;
}

}  // namespace

TOptionsFormCore::TOptionsFormCore(TEditorCore& core) : core_(core) {
  TOptionsValues& v = opening_;
  // An unreadable port falls back to 6000 here with no message.
  if (!plat::TryStrToInt(core.ReadPortNumber(), v.PortNumber)) v.PortNumber = 6000;
  // When the stored MaxEnt is no whole number of at least 1, the limit in force is shown instead.
  if (!core.MaxEntLimit(v.MaxEnt)) v.MaxEnt = core.MaxEntries.load();
  core.ReadOT(v.DailyOT, v.WeeklyOT);
  core.ReadCoInfo(v.CoInfo1, v.CoInfo2, v.CoInfo3);
  v.CoInfo = core.IncludeCoInfo();
  v.HideZeroHourDays = core.HideZeroHourDaysEnabled();
  v.Password = core.ReadPWord();
  // The built-in password shows as an empty box, so it can never be resubmitted as a typed one.
  if (TEditorCore::IsBuiltInPassword(v.Password)) v.Password.clear();
  v.PasswordEnabled = core.QuestionPassEnabled();
}

std::string TOptionsFormCore::PasswordChangedQuestion(const std::string& password) {
  return " Password has been changed to " + password + " Do you wish to change it ? ";
}

bool TOptionsFormCore::FormCloseQuery(const TOptionsValues& v) {
  const bool none = v.Password.empty() || TEditorCore::IsBuiltInPassword(v.Password);
  // Protection off and no password ever set passes; clearing a password that was set, or enabling
  // protection without one, blocks closing.
  if (none && (v.PasswordEnabled || !opening_.Password.empty())) {
    plat::Messages().ShowMessage(kBlankPassword);
    return false;
  }
  // Cancel keeps the dialog open; a confirmed change returns here, so the port message is not
  // shown on that close.
  if (!none && v.Password != opening_.Password) {
    // OK, the first button, is the default, as on every message box: Enter
    // keeps the password shown.
    return plat::Messages().MessageBox(PasswordChangedQuestion(v.Password), "Confirm", plat::MsgButtons::OkCancel,
                                       plat::MsgIcon::Question, plat::MsgResult::Ok) == plat::MsgResult::Ok;
  }
  // The new port only takes effect after the server restarts.
  if (v.PortNumber != opening_.PortNumber) plat::Messages().ShowMessage(kPortChanged);
  return true;
}

void TOptionsFormCore::Apply(const TOptionsValues& v) {
  // With no real password, the entry is not written, so the stored password and its enabled flag
  // stay as they were.
  if (!v.Password.empty() && !TEditorCore::IsBuiltInPassword(v.Password))
    core_.WritePWord(v.Password, v.PasswordEnabled);
  core_.WriteOptions(plat::FloatToStr(v.DailyOT), plat::FloatToStr(v.WeeklyOT), plat::IntToStr(v.MaxEnt),
                     plat::IntToStr(v.PortNumber), OneLine(v.CoInfo1), OneLine(v.CoInfo2), OneLine(v.CoInfo3),
                     v.CoInfo ? 1 : 0, v.HideZeroHourDays ? 1 : 0);
  // Only the file save runs under ServerLock, released when `hold` leaves scope.
  TServerLockHold hold(core_);
  core_.SaveOptions();
}
