// The punch client's window: the analog clock, the password box and the
// folding options panel (server host, server port, password masking). An
// employee types the punch password and presses Enter; the window connects
// to the server, sends the punch request and shows the server's answer.
//
// The class lives in its own namespace because the server's main window is
// also called TForm1.
#pragma once

#include <QWidget>
#include <string>

#include "platform/core/TcpClient.h"

namespace client {
class TAnalogClock;
class TEdit;
class TFlatCheckBox;
class TFlatSpinEditInteger;
class TImage;
class TLabel;
}  // namespace client
namespace widgets {
class TFlashLabel;
class TMyCheckBmp;
class TMyShape;
}  // namespace widgets

namespace vantorclient {

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* kTitle = "Vantor Client 1";
  static constexpr int kHelpContext = 40;
  // Height of the whole window with the options panel open and folded.
  static constexpr int kOpenHeight = 505;
  static constexpr int kFoldedHeight = 385;
  // Title bar and borders of the window: the client area is this much lower
  // than the window (479 pixels when open).
  static constexpr int kFrameHeight = 26;
  static constexpr int kClientWidth = 310;

  // Builds the window and runs FormCreate (the settings are read here).
  explicit TForm1(QWidget* parent = nullptr);
  // Runs FormDestroy.
  ~TForm1() override;

  // ---- Controls (back to front) -------------------------------------------
  widgets::TMyShape* MyShape2 = nullptr;
  widgets::TMyShape* MyShape1 = nullptr;
  client::TImage* Image2 = nullptr;
  widgets::TMyCheckBmp* MyCheckBmpOptions = nullptr;
  widgets::TMyShape* MyShape9 = nullptr;
  client::TLabel* Label4 = nullptr;
  client::TLabel* Label5 = nullptr;
  widgets::TMyShape* MyShape10 = nullptr;
  widgets::TMyShape* MyShape8 = nullptr;
  client::TLabel* Label1 = nullptr;
  client::TAnalogClock* AnalogClock1 = nullptr;
  widgets::TFlashLabel* FlashLabelHelp = nullptr;
  client::TEdit* EditPassword = nullptr;
  client::TEdit* EditHost = nullptr;
  client::TFlatSpinEditInteger* FlatSpinEditIntegerPort = nullptr;
  client::TFlatCheckBox* FlatCheckBox1 = nullptr;
  plat::TTcpClient Client;

  // ---- State of a run -----------------------------------------------------
  // "Host" and "PortNumber" have been stored (at most once per run).
  bool OptionsSaved = false;
  // "BFR" until the request line has been written, "BSR" after it.
  std::string Stage = "BFR";
  // The last line read from the server.
  std::string Reply;

  // ---- Event handlers -----------------------------------------------------
  void FormCreate();
  void FormShow();
  void EditPasswordKeyPress(QObject* Sender, char& Key);
  // The punch: the whole exchange with the server, on the window thread.
  void ButtonPasswordClick();
  void EditPasswordExit(QObject* Sender);
  void MyCheckBmpOptionsChange(QObject* Sender);
  void FlatCheckBox1Click(QObject* Sender);
  // Digits, backspace and Ctrl+A (select all) only. The port is limited to
  // its range when the box is left or its value is used, not while typing.
  void FlatSpinEditIntegerPortKeyPress(QObject* Sender, char& Key);
  // Leaving the port box shows the port it stands for (UsedPort).
  void FlatSpinEditIntegerPortExit(QObject* Sender);
  void FlashLabelHelpClick(QObject* Sender);
  void AnalogClock1Minute(QObject* Sender, uint16_t Value);
  void ApplicationHint();
  void FormCloseQuery();
  void FormDestroy();

  // ---- Per-user settings --------------------------------------------------
  // Host and port text, with their defaults "127.0.0.1" and "6000".
  void ReadOptions(std::string& host, std::string& port);
  void WriteOptions(const std::string& host, const std::string& port);
  // True when "Hideemppass" is missing or exactly "1".
  bool HideEmpPassEnabled();
  void WriteHideEmpPass(const std::string& value);

  // The window's height counted with its title bar and borders.
  int WindowHeight() const { return height() + kFrameHeight; }
  void SetWindowHeight(int value);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void AssignEvents();
  // With the panel folded and the password box shown: the focus to the
  // password box, its text not selected.
  void KeepFocusInPasswordBox();
  // The port the box stands for, limited to 1025..65535 (an empty box or
  // one that holds no number: 1025; a number above 65535 of any length:
  // 65535), which the box then shows: what a punch uses and the close
  // stores.
  int UsedPort();
  // After a punch that stopped before connecting: the password box back,
  // focused and empty.
  void RestorePasswordBox();
  // The error box text of a failed exchange.
  std::string FailureText(const std::string& kind, const std::string& error) const;
  void SaveOptionsOnce();
};

}  // namespace vantorclient
