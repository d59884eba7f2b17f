/*
 * Turns SIGTERM, SIGINT and, unless already ignored, SIGHUP into a call of onSignal on the event
 * loop through a self-pipe whose read end a QSocketNotifier watches.
 */
#include "platform/core/ShutdownSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>

namespace plat {
namespace {

int gPipe[2] = {-1, -1};

void OnSignal(int) {
  const char c = 1;
  // Nothing but async-signal-safe calls here.
  [[maybe_unused]] ssize_t n = ::write(gPipe[1], &c, 1);
}

}  // namespace

void InstallShutdownSignals(std::function<void()> onSignal) {
  // A second call does nothing; the first callback stays installed.
  if (gPipe[0] >= 0) return;
  if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [onSignal = std::move(onSignal)] {
    char buf[16];
    // Draining every pending byte lets several signals yield one call, and the nonblocking read
    // end ends the loop.
    while (::read(gPipe[0], buf, sizeof buf) > 0) {
    }
    onSignal();
  });
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &sa, nullptr);
  ::sigaction(SIGINT, &sa, nullptr);
  struct sigaction hangUp {};
  if (::sigaction(SIGHUP, nullptr, &hangUp) == 0 && hangUp.sa_handler != SIG_IGN) ::sigaction(SIGHUP, &sa, nullptr);
}

}  // namespace plat
