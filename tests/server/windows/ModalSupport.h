// Answering the modal dialogs that a handler opens with exec().
#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

// Runs f on the first modal dialog of class T that shows (inside its
// exec()), once.
template <typename T>
void WhenModalShows(std::function<void(T&)> f) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, f] {
    if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      f(*dialog);
    }
  });
  timer->start();
}
