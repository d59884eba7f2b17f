// SIGTERM, SIGINT and SIGHUP (the terminal closed) run the program's normal
// shutdown through the event loop: the handler only writes to a pipe; a
// notifier on the loop's thread calls the function. A hang-up that the
// program was started to ignore (nohup) stays ignored.
#pragma once

#include <functional>

namespace plat {

// Call once, on the thread that runs the event loop, after the
// QCoreApplication exists.
void InstallShutdownSignals(std::function<void()> onSignal);

}  // namespace plat
