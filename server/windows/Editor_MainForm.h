// The server's main window: hidden at start, reached from the tray icon.
// It owns the display-free TEditorCore and forwards start-up, shutdown and
// the tray menu's commands to it.
#pragma once

#include <QWidget>
#include <memory>

#include "server/core/EditorCore.h"
#include "widgets/FileVersionInfo.h"

class QAction;
class QActionGroup;
class QMenu;
class QSystemTrayIcon;
namespace widgets {
class TImgBtn;
class TFlashLabel;
class TStateCheckListBox;
}  // namespace widgets

class TForm1 : public QWidget, public IEditorWindow {
  Q_OBJECT
 public:
  // How the tray icon is shown: with the desktop's tray, with a small window
  // standing in for it (a desktop without a tray), or not at all (no
  // display).
  enum class TrayMode { Auto, SystemTray, StandInWindow, None };

  explicit TForm1(TrayMode mode = TrayMode::Auto);
  ~TForm1() override;

  TEditorCore& Core() { return core_; }

  // Runs the start-up; false when it failed.
  bool FormCreate();

  // The tray icon's mouse messages (WM_LBUTTONDOWN 513, WM_RBUTTONDOWN 516).
  void TrayIconMessage(int mouseMessage);
  void ShowEditor1Click();
  void HideEditor1Click();
  void Exit1Click();
  void ImgBtn_Prop_XClick() { HideEditor1Click(); }
  bool PasswordCheck();

  // The employee list and its buttons.
  void ButtonAddClick();
  void ButtonEmpPropClick();
  void ButtonSubClick();
  void ButtonEditClick();
  void ButtonOptionsClick();
  void ButtonReport2Click();
  void CheckListBox1Click();
  void CheckListBox1KeyUp(int key);
  void CheckAll1Click();
  void UnCheckAll1Click();
  void StoreCheckState(int index);
  void PopupMenu1Popup();
  void FirstNameLastName1Click();
  void LastNameFirstName1Click();
  void ExportEmployeeTimesClick();
  void FlashLabel1Click();

  widgets::TStateCheckListBox* CheckListBox1 = nullptr;
  widgets::TImgBtn* ImgBtn_Plus = nullptr;
  widgets::TImgBtn* ImgBtn_Minus = nullptr;
  widgets::TImgBtn* ImgBtn_P = nullptr;
  widgets::TImgBtn* ImgBtn_E = nullptr;
  widgets::TImgBtn* ImgBtn_Options_O = nullptr;
  widgets::TImgBtn* ImgBtn_R = nullptr;
  widgets::TImgBtn* ImgBtn_Prop_X = nullptr;
  widgets::TFlashLabel* FlashLabel1 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* CheckAll1 = nullptr;
  QAction* UnCheckAll1 = nullptr;
  QAction* FirstNameLastName1 = nullptr;
  QAction* LastNameFirstName1 = nullptr;
  QAction* ExportEmployeeTimes1 = nullptr;
  // The program's own version information, read when the window is made.
  widgets::TFileVersionInfo FileVersionInfo1;

  // The tray menu's items (for the stand-in window and tests).
  QAction* ShowEditor1() const { return showEditor1_; }
  QAction* HideEditor1() const { return hideEditor1_; }
  QAction* Exit1() const { return exit1_; }
  QWidget* TrayStandIn() const { return standIn_; }
  bool TrayIconShown() const { return trayShown_; }
  bool Terminated() const { return terminated_; }

  // IEditorWindow
  void AddTrayIcon() override;
  void FillListBox() override;
  void RemoveTrayIcon() override;
  void SetCaption(const std::string& caption) override;
  void TerminateApplication() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildEditor();
  TEditorCore core_;
  TrayMode mode_;
  QMenu* popupMenu2_ = nullptr;
  QAction* showEditor1_ = nullptr;
  QAction* hideEditor1_ = nullptr;
  QAction* exit1_ = nullptr;
  QSystemTrayIcon* tray_ = nullptr;
  QWidget* standIn_ = nullptr;
  bool trayShown_ = false;
  bool terminated_ = false;
};
