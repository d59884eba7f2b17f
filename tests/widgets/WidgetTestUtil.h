// Helpers for the control tests: synthetic mouse and key events, the
// pointer and active-window hooks, and pixel colours as TColor values.
#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <functional>

#include "platform/gui/Controls.h"
#include "platform/draw/Graphics.h"

namespace widgettest {

inline void SendMouse(QWidget* w, QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QPointF local(x, y);
  QMouseEvent e(type, local, QPointF(w->mapToGlobal(QPoint(x, y))), button, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}
inline void Press(QWidget* w, int x, int y, Qt::MouseButton b = Qt::LeftButton) {
  SendMouse(w, QEvent::MouseButtonPress, x, y, b, b);
}
inline void Move(QWidget* w, int x, int y, Qt::MouseButtons held = Qt::NoButton) {
  SendMouse(w, QEvent::MouseMove, x, y, Qt::NoButton, held);
}
inline void Release(QWidget* w, int x, int y, Qt::MouseButton b = Qt::LeftButton) {
  SendMouse(w, QEvent::MouseButtonRelease, x, y, b, Qt::NoButton);
}
inline void Key(QWidget* w, QEvent::Type type, int key, const QString& text = QString()) {
  QKeyEvent e(type, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(w, &e);
}

// The control under the pointer and the active-window answer, for the
// lifetime of a scope.
class ScopedPointerTarget {
 public:
  ScopedPointerTarget() {
    plat::SetControlAtPointerForTesting([this] { return target; });
    plat::SetActiveWindowForTesting([] { return true; });
  }
  ~ScopedPointerTarget() {
    plat::SetControlAtPointerForTesting({});
    plat::SetActiveWindowForTesting({});
  }
  QWidget* target = nullptr;
};

// The font of the client's "?" help label: MS Sans Serif, 16 pixels, bold.
inline plat::TFont HelpLabelFont() {
  plat::TFont font;
  font.SetName("MS Sans Serif");
  font.SetHeight(-16);
  font.SetStyle(plat::fsBold);
  return font;
}

// The pixel as a TColor (0x00BBGGRR).
inline plat::TColor PixelAt(const QImage& image, int x, int y) {
  QRgb p = image.pixel(x, y);
  return plat::RGB(qRed(p), qGreen(p), qBlue(p));
}

}  // namespace widgettest
