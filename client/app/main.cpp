// vantorpunch: the punch client. One small window with the clock and the
// password box; employees punch in and out through it.
#include <QApplication>

#include "client/VantorClient_f.h"
#include "common/UseHTMLHelp.h"
#include "platform/core/Locale.h"
#include "platform/core/Messages.h"
#include "platform/core/ShutdownSignals.h"
#include "platform/core/SingleInstance.h"
#include "platform/gui/QtMessageService.h"

int main(int argc, char** argv) {
  // One client per user session. The lock file stands in for the named
  // mutex "Vantor Client"; a lock that cannot be made at all does not stop
  // the program.
  plat::SingleInstanceLock instance("Vantor Client");
  bool denied = false;
  const bool acquired = instance.TryAcquire(&denied);

  QApplication app(argc, argv);
  // A stop signal closes the window (which saves the settings); it is acted
  // on once the message loop runs.
  vantorclient::TForm1* mainForm = nullptr;
  plat::InstallShutdownSignals([&mainForm] {
    if (mainForm)
      mainForm->close();
    else
      QCoreApplication::quit();
  });
  plat::InstallApplicationMessageService(vantorclient::TForm1::kTitle);
  if (!acquired && !denied) {
    plat::Messages().MessageBox(
        "Vantor Client is already running, Only one instance of Vantor Client can run at any time.", "Error",
        plat::MsgButtons::Ok, plat::MsgIcon::Error, plat::MsgResult::Ok);
    return 1;
  }

  SetApplicationHelpFile("VANTORCLIENT.CHM");
  plat::LoadSystemLocaleFormats();

  vantorclient::TForm1 form;
  mainForm = &form;
  form.show();
  const int result = QApplication::exec();
  mainForm = nullptr;
  return result;
}
