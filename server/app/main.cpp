// vantorsrv: the punch server with the administrator's editor. It starts
// hidden, lives in the tray, and serves punches over TCP.
#include <QApplication>

#include "platform/core/Locale.h"
#include "platform/core/Messages.h"
#include "platform/core/ShutdownSignals.h"
#include "platform/core/SingleInstance.h"
#include "platform/gui/QtMessageService.h"
#include "server/windows/Editor_MainForm.h"

namespace {

// One server per machine. The lock file stands in for the named mutex
// "Global\Vantor Editor Server".
bool AlreadyRunning(plat::SingleInstanceLock& lock) {
  bool denied = false;
  return !lock.TryAcquire(&denied) || denied;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Closing the editor window must never end the server.
  QApplication::setQuitOnLastWindowClosed(false);
  plat::InstallApplicationMessageService(TEditorCore::kTitle);
  plat::LoadSystemLocaleFormats();

  // A stop signal runs the same shutdown as the tray menu's "Exit". The
  // handler is in place before anything else happens; the signal is acted
  // on once the message loop runs.
  TForm1* mainForm = nullptr;
  plat::InstallShutdownSignals([&mainForm] {
    if (mainForm)
      mainForm->Exit1Click();
    else
      QCoreApplication::quit();
  });

  plat::SingleInstanceLock instance("Vantor Editor Server");
  if (AlreadyRunning(instance)) {
    plat::Messages().MessageBox(
        "Vantor Editor Server is already running, Only one instance of Vantor Editor Server can run at any time.",
        "Error", plat::MsgButtons::Ok, plat::MsgIcon::Error, plat::MsgResult::Ok);
    return 1;
  }

  TForm1 form;
  if (!form.FormCreate()) return 1;
  mainForm = &form;
  if (form.Terminated()) return 0;
  const int result = QApplication::exec();
  mainForm = nullptr;
  return result;
}
