// Input and pixel helpers for the client control tests.
#pragma once

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "platform/draw/Graphics.h"

namespace clienttest {

inline void SendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}
inline void Press(QWidget* w, QPoint pos) {
  SendMouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
}
// A move with the left button held.
inline void Drag(QWidget* w, QPoint pos) { SendMouse(w, QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton); }
// A move with no button held.
inline void Hover(QWidget* w, QPoint pos) { SendMouse(w, QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton); }
inline void Release(QWidget* w, QPoint pos) {
  SendMouse(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}
inline void Click(QWidget* w, QPoint pos) {
  Press(w, pos);
  Release(w, pos);
}

inline void Key(QWidget* w, int key, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent down(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &down);
  QKeyEvent up(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(w, &up);
}

inline void Focus(QWidget* w, bool in, Qt::FocusReason reason = Qt::TabFocusReason) {
  QFocusEvent e(in ? QEvent::FocusIn : QEvent::FocusOut, reason);
  QApplication::sendEvent(w, &e);
}

// The pixel of an image as a colour value (red in the low byte).
inline plat::TColor PixelAt(const QImage& image, int x, int y) {
  QColor c = image.pixelColor(x, y);
  return plat::RGB(c.red(), c.green(), c.blue());
}

}  // namespace clienttest
