#include "platform/gui/FocusTracker.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace plat {

namespace {

// The widget that lost the focus last (null once the focus left every
// widget).
QPointer<QWidget>& LastFocus() {
  static QPointer<QWidget> widget;
  return widget;
}

// Notes every widget that loses the focus, before the one gaining it hears
// of it.
class TFocusWatcher : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusOut && watched->isWidgetType()) LastFocus() = static_cast<QWidget*>(watched);
    return false;
  }
};

}  // namespace

void TrackFocusChanges() {
  static QPointer<QApplication> watched;
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app || watched == app) return;
  watched = app;
  LastFocus() = QApplication::focusWidget();
  app->installEventFilter(new TFocusWatcher(app));
  // Announced after the widgets have seen the change.
  QObject::connect(app, &QApplication::focusChanged, app, [](QWidget*, QWidget* now) {
    if (!now) LastFocus() = nullptr;
  });
}

QWidget* PreviousFocusWidget() { return LastFocus().data(); }

}  // namespace plat
