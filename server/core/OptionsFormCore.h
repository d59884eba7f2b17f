// The logic of the "Options" dialog: the values it opens with, the checks
// when it is closed with OK, and the writing of the options.
#pragma once

#include <string>

class TEditorCore;

// The values of the dialog's controls.
struct TOptionsValues {
  std::string Password;                   // Edit_Options_pw (upper case; empty: none)
  bool PasswordEnabled = false;           // EnablePassCheckBmp
  int PortNumber = 6000;                  // NumSpinEditPortNumber, 1025..65535
  int MaxEnt = 7300;                      // NumSpinEditMaxEnt, 1460..7300
  double DailyOT = 8;                     // NumSpinEditDailyOT, 0..24
  double WeeklyOT = 40;                   // NumSpinEditWeeklyOT, 0..400
  std::string CoInfo1, CoInfo2, CoInfo3;  // at most 50 characters each
  bool CoInfo = false;                    // MyCheckBmpCoInfo
  bool HideZeroHourDays = false;          // MyCheckBmpHideZeroHourDays
};

class TOptionsFormCore {
 public:
  // Ranges and limits of the controls (the overtime boxes take the hours
  // an overtime limit may be: TEditorCore::kDailyOTMax, kWeeklyOTMax).
  static constexpr int kPortMin = 1025, kPortMax = 65535;
  static constexpr int kMaxEntMin = 1460, kMaxEntMax = 7300;
  static constexpr int kPasswordMaxLength = 255;
  static constexpr int kCoInfoMaxLength = 50;

  static constexpr const char* kBlankPassword = " Password cannot be left blank.  Please Enter a Password. ";
  static constexpr const char* kPortChanged =
      " Port Number has Changed. The Server must be closed and restarted for the new Port Number to be used. ";

  // The question that shows a changed password before it is stored: the
  // password box is masked, so this is where a typing mistake is seen.
  static std::string PasswordChangedQuestion(const std::string& password);

  // Reads the opening values from the options and remembers the password
  // and port shown. The built-in password shows as none: the editor
  // password is only ever one that was typed here.
  explicit TOptionsFormCore(TEditorCore& core);

  const TOptionsValues& Opening() const { return opening_; }

  // The checks of closing with OK, in order, with their messages; true when
  // the dialog may close. A password is required when protection is on or
  // one was set (the built-in password counts as none).
  bool FormCloseQuery(const TOptionsValues& v);

  // Writes the options and saves the options file under ServerLock.
  void Apply(const TOptionsValues& v);

 private:
  TEditorCore& core_;
  TOptionsValues opening_;
};
