// The time editor "Edit Time Data" (TForm3): one employee's punches in a
// list, a calendar, hour/minute/second spin edits, AM/PM and IN/OUT labels
// and the buttons that add, change, delete and check them. The logic is
// TTimeEditorCore's; the dialog shows its rows and passes it the values of
// the controls.
#pragma once

#include <QDialog>
#include <vector>

#include "server/core/EmpTimeCore.h"

class QListWidget;
class QMenu;
class QAction;
class TEditorCore;

namespace widgets {
class TRangeCalendar;
class TNumSpinEdit;
class TFlashLabel;
class TImgBtn;
class TMyShape;
}  // namespace widgets

class TForm3 : public QDialog {
  Q_OBJECT

 public:
  // Builds the dialog for an editor that has loaded its file (FormCreate)
  // and fills the list, row 0 selected.
  explicit TForm3(TTimeEditorCore& editor, QWidget* parent = nullptr);
  ~TForm3() override;

  // Controls.
  QListWidget* ListBoxTime = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* DeleteAllPopUp = nullptr;
  widgets::TRangeCalendar* RangeCalendar1 = nullptr;
  widgets::TNumSpinEdit* SpinEditHour = nullptr;
  widgets::TNumSpinEdit* SpinEditMinute = nullptr;
  widgets::TNumSpinEdit* SpinEditSecond = nullptr;
  widgets::TFlashLabel* LabelAMPM = nullptr;
  widgets::TFlashLabel* LabelInOut = nullptr;
  widgets::TFlashLabel* FlashLabel1 = nullptr;  // "?"
  widgets::TImgBtn* ButtonChange = nullptr;
  widgets::TImgBtn* ButtonAdd = nullptr;
  widgets::TImgBtn* ButtonDel = nullptr;
  widgets::TImgBtn* ButtonCCheck = nullptr;
  widgets::TImgBtn* Button1 = nullptr;  // " Exit "
  widgets::TMyShape* MyShape1 = nullptr;

  // Handlers.
  void FormShow();
  void ListBoxTimeClick();
  void ButtonAddClick();
  void ButtonChangeClick();
  void ButtonDelClick();
  void DeleteAllPopUpClick();
  void ButtonCCheckClick();
  void LabelAMPMClick();
  void LabelInOutClick();
  void SpinEditChange(QObject* sender);
  void SpinEditKeyPress(QObject* sender, char& key);
  void Button1Click();
  void FlashLabel1Click();

  // The values the controls hold.
  TTimeValues ControlValues() const;
  // The selected rows, ascending.
  std::vector<int> SelectedRows() const;
  // True once the dialog closed itself (Exit or a failed guard).
  bool ClosedByDialog() const { return closed_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
  // Rebuilds the rows from the editor and selects one (-1: none).
  void FillList(int selectRow);
  // Selects only this row and makes it current (-1: no selection).
  void SelectRow(int row);
  void Apply(const TTimeEditResult& result);
  void CloseDialog();

  TTimeEditorCore& editor_;
  bool filling_ = false;
  bool closed_ = false;
  bool shown_ = false;
};

// The main window's " Edit Times " button: opens the editor for the
// employee at selectedIndex (-1: none selected) and shows it modally.
void ButtonEditClick(TEditorCore& core, int selectedIndex, QWidget* parent = nullptr);
