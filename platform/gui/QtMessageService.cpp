/*
 * Shows the program's message boxes with QMessageBox. Every message goes to the standard-error
 * fallback instead when the call is not on the application's thread or Qt runs without a display.
 * Text and captions are converted with AnsiToQString and shown as plain text. ExecBox runs each
 * box, putting the arrow over a running busy cursor until the box is answered.
 * InstallApplicationMessageService keeps one static service, gives it the title and registers it
 * unless there is no display.
 */
#include "platform/gui/QtMessageService.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <optional>

#include "platform/core/Ansi.h"
#include "platform/gui/ScreenCursor.h"

namespace plat {
namespace {

QString BoxText(const std::string& text) {
  QString s = AnsiToQString(text);
  // Windows line ends become single line breaks, so "a\r\nb" shows as two lines.
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  return s;
}

// False before any application object exists (qApp is null) and on every worker thread; both cases
// use the fallback.
bool OnWindowThread() { return qApp && QThread::currentThread() == qApp->thread(); }

// Shows the box. While long work holds the screen's cursor (the busy
// cursor), the box comes with the arrow; the work's cursor returns once the
// box is answered.
int ExecBox(QMessageBox& box) {
  // The optional holds an arrow scope only while a busy scope lives. Destroying it after exec
  // returns pops the arrow, and the work's cursor comes back.
  std::optional<TScreenCursorScope> arrow;
  if (TScreenCursorScope::Active()) arrow.emplace(crArrow);
  return box.exec();
}

QMessageBox::StandardButton ToButton(MsgResult r) {
  switch (r) {
    case MsgResult::Ok:
      return QMessageBox::Ok;
    case MsgResult::Cancel:
      return QMessageBox::Cancel;
    case MsgResult::Yes:
      return QMessageBox::Yes;
    case MsgResult::No:
      return QMessageBox::No;
  }
  return QMessageBox::Ok;
}

}  // namespace

bool RunningWithoutDisplay() {
  const QString p = QGuiApplication::platformName();
  // Qt's offscreen and minimal platforms have no screen to show a box on.
  return p == QLatin1String("offscreen") || p == QLatin1String("minimal");
}

void QtMessageService::ShowMessage(const std::string& text) {
  if (!OnWindowThread() || RunningWithoutDisplay()) return fallback_.ShowMessage(text);
  // ShowMessage's box is captioned with title_, the title given at install.
  QMessageBox box(QMessageBox::NoIcon, AnsiToQString(title_), BoxText(text), QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  ExecBox(box);
}

MsgResult QtMessageService::MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                                       MsgIcon icon, MsgResult defaultButton) {
  if (!OnWindowThread() || RunningWithoutDisplay())
    return fallback_.MessageBox(text, caption, buttons, icon, defaultButton);
  QMessageBox::Icon qicon = QMessageBox::NoIcon;
  switch (icon) {
    case MsgIcon::Error:
      qicon = QMessageBox::Critical;
      break;
    case MsgIcon::Warning:
      qicon = QMessageBox::Warning;
      break;
    case MsgIcon::Information:
      qicon = QMessageBox::Information;
      break;
    case MsgIcon::Question:
      qicon = QMessageBox::Question;
      break;
    case MsgIcon::None:
      break;
  }
  // The starting value covers any buttons value the switch does not list.
  QMessageBox::StandardButtons set = QMessageBox::Ok;
  switch (buttons) {
    case MsgButtons::Ok:
      set = QMessageBox::Ok;
      break;
    case MsgButtons::OkCancel:
      set = QMessageBox::Ok | QMessageBox::Cancel;
      break;
    case MsgButtons::YesNo:
      set = QMessageBox::Yes | QMessageBox::No;
      break;
    case MsgButtons::YesNoCancel:
      set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
      break;
  }
  QMessageBox box(qicon, AnsiToQString(caption), BoxText(text), set);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(ToButton(defaultButton));
  // Only Ok, Yes and No map to their own results. Any other answer, such as Cancel, comes back as
  // MsgResult::Cancel.
  switch (ExecBox(box)) {
    case QMessageBox::Ok:
      return MsgResult::Ok;
    case QMessageBox::Yes:
      return MsgResult::Yes;
    case QMessageBox::No:
      return MsgResult::No;
    default:
      return MsgResult::Cancel;
  }
}

void InstallApplicationMessageService(const std::string& applicationTitle) {
  // The static keeps one address across calls. A second install only replaces the title of the
  // service already registered.
  static QtMessageService service;
  service = QtMessageService(applicationTitle);
  SetMessageService(RunningWithoutDisplay() ? nullptr : &service);
}

}  // namespace plat
