// The "Options" dialog (TForm6), and the export of employee times that the
// employee list's context menu starts. The logic is TOptionsFormCore's and
// ExportTimes.h's; these windows show and collect the values.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "server/core/OptionsFormCore.h"

class QLineEdit;
class QLabel;
class TEditorCore;

namespace widgets {
class TNumSpinEdit;
class TFlashLabel;
class TImgBtn;
class TMyCheckBmp;
class TMyShape;
}  // namespace widgets

class TForm6 : public QDialog {
  Q_OBJECT

 public:
  // Builds the dialog with the opening values of the options.
  explicit TForm6(TOptionsFormCore& options, QWidget* parent = nullptr);
  ~TForm6() override;

  // Controls.
  QLineEdit* Edit_Options_pw = nullptr;
  widgets::TMyCheckBmp* EnablePassCheckBmp = nullptr;
  widgets::TNumSpinEdit* NumSpinEditPortNumber = nullptr;
  widgets::TNumSpinEdit* NumSpinEditMaxEnt = nullptr;
  widgets::TNumSpinEdit* NumSpinEditDailyOT = nullptr;
  widgets::TNumSpinEdit* NumSpinEditWeeklyOT = nullptr;
  QLineEdit* EditCompanyInfo1 = nullptr;
  QLineEdit* EditCompanyInfo2 = nullptr;
  QLineEdit* EditCompanyInfo3 = nullptr;
  widgets::TMyCheckBmp* MyCheckBmpCoInfo = nullptr;
  widgets::TMyCheckBmp* MyCheckBmpHideZeroHourDays = nullptr;
  widgets::TImgBtn* ImgBtn_Options_Check = nullptr;  // OK
  widgets::TImgBtn* ImgBtn_Options_X = nullptr;      // Cancel
  widgets::TFlashLabel* FlashLabel1 = nullptr;       // "?"
  widgets::TMyShape* MyShape1 = nullptr;

  // Handlers. The check button asks FormCloseQuery and closes with OK when
  // it allows; the cross closes with Cancel, checking nothing.
  void ImgBtn_Options_CheckClick();
  void ImgBtn_Options_XClick();
  bool FormCloseQuery();
  void FlashLabel1Click();

  // The values the controls hold.
  TOptionsValues Values() const;
  void SetValues(const TOptionsValues& v);

 private:
  void FormCreate();
  QLabel* AddLabel(const char* text, int left, int top);

  TOptionsFormCore& options_;
};

// The main window's " Options " button: shows the dialog and, after OK,
// writes and saves the options.
void ButtonOptionsClick(TEditorCore& core, QWidget* parent = nullptr);

// The context menu's "Export Employee Times": asks for a folder ("Select an
// Export Folder"), tests it and exports under the busy cursor. The chooser
// answers the folder's file-system path, empty when none was chosen; tests
// replace it (an empty function restores the folder dialog).
void ExportEmployeeTimesClick(TEditorCore& core, QWidget* parent = nullptr);
void SetExportFolderChooserForTesting(std::function<std::string(QWidget* parent)> chooser);
