// "Employee Properties": the dialog that adds and edits one employee.
#pragma once

#include <QDialog>
#include <functional>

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
  TEditorCore::TEmployeeValues Values() const;

  void ImgBtn_Prop_CheckClick();
  void ImgBtn_Prop_XClick();
  void LabelShowPassClick();

  // Shows the dialog modally; true on OK. Tests replace the modal run.
  bool Execute();
  static void SetExecuteForTesting(std::function<bool(TForm2&)> fn);
};
