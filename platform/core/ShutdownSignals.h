// SIGTERM and SIGINT run the program's normal shutdown through the event
// loop: the handler only writes to a pipe; a notifier on the loop's thread
// calls the function.
#pragma once

#include <functional>

namespace plat {

// Call once, on the thread that runs the event loop, after the
// QCoreApplication exists.
void InstallShutdownSignals(std::function<void()> onSignal);

}  // namespace plat
