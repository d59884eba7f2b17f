// "Employee Properties": the dialog that adds and edits one employee.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

#include "server/core/EditorCore.h"

class QLabel;
class QLineEdit;
namespace widgets {
class TImgBtn;
class TNumSpinEdit;
class TFlashLabel;
}  // namespace widgets

class TForm2 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm2(QWidget* parent = nullptr);

  QLineEdit* EditNameFirst;
  QLineEdit* EditNameLast;
  QLineEdit* EditPass;
  QLineEdit* EditSS;
  QLineEdit* EditStreet;
  QLineEdit* EditCity;
  QLineEdit* EditState;
  QLineEdit* EditZip;
  widgets::TNumSpinEdit* NumSpinEditWage;
  widgets::TNumSpinEdit* NumSpinEditOTWage;
  QLabel* LabelFileName;  // hidden: field 8 through the dialog
  QLabel* LabelCheckBox;  // hidden: field 9 through the dialog
  widgets::TImgBtn* ImgBtn_Prop_Check;
  widgets::TImgBtn* ImgBtn_Prop_X;
  widgets::TFlashLabel* LabelShowPass;  // reveals the masked password

  void SetValues(const TEditorCore::TEmployeeValues& values);
  // The dialog's values. A wage box that still shows what SetValues put
  // into it gives back the wage it was given, not its rounded text.
  TEditorCore::TEmployeeValues Values() const;

  void ImgBtn_Prop_CheckClick();
  void ImgBtn_Prop_XClick();
  void LabelShowPassClick();

  // Shows the dialog modally; true on OK. Tests replace the modal run.
  bool Execute();
  static void SetExecuteForTesting(std::function<bool(TForm2&)> fn);

 private:
  // A wage as SetValues gave it and the text its box showed for it.
  struct TShownWage {
    double Value = 0;
    std::string Text;
  };
  static double WageOf(const widgets::TNumSpinEdit& box, const TShownWage& shown);
  TShownWage shownWage_, shownOTWage_;
};
