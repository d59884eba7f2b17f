// The server's main window: hidden at start, reached from the tray icon.
// It owns the display-free TEditorCore and forwards start-up, shutdown and
// the tray menu's commands to it.
#pragma once

#include <QWidget>
#include <memory>

#include "server/core/EditorCore.h"

class QAction;
class QMenu;
class QSystemTrayIcon;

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

  // The tray menu's items (for the stand-in window and tests).
  QAction* ShowEditor1() const { return showEditor1_; }
  QAction* HideEditor1() const { return hideEditor1_; }
  QAction* Exit1() const { return exit1_; }
  QWidget* TrayStandIn() const { return standIn_; }
  bool TrayIconShown() const { return trayShown_; }
  bool Terminated() const { return terminated_; }

  // IEditorWindow
  void AddTrayIcon() override;
  void RemoveTrayIcon() override;
  void SetCaption(const std::string& caption) override;
  void TerminateApplication() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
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
