// vantorsrv: the punch server with the administrator's editor. It starts
// hidden, lives in the tray, and serves punches over TCP.
#include <QApplication>
#include <cerrno>

#include "platform/core/Locale.h"
#include "platform/core/Messages.h"
#include "platform/core/ShutdownSignals.h"
#include "platform/core/SingleInstance.h"
#include "platform/gui/QtMessageService.h"
#include "server/windows/Editor_MainForm.h"

namespace {

// One server per machine. The lock stands in for the named mutex
// "Global\Vantor Editor Server": it lives in the machine's lock folder, not
// in TMPDIR, so another temporary folder does not make a second server. A
// lock held elsewhere or refused for lack of rights means another server
// runs; a lock that cannot be made at all does not stop this one (the data
// folders are locked too, once they are known).
bool AlreadyRunning(plat::FileLock& lock) {
  switch (lock.TryAcquire()) {
    case plat::FileLock::Result::Acquired:
      return false;
    case plat::FileLock::Result::Held:
      return true;
    case plat::FileLock::Result::Failed:
      break;
  }
  return lock.ErrorNumber() == EACCES || lock.ErrorNumber() == EPERM;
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

  plat::FileLock instance(plat::MachineLockFolder() + "Vantor_Editor_Server.lock");
  if (AlreadyRunning(instance)) {
    TEditorCore::ShowAlreadyRunning();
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
