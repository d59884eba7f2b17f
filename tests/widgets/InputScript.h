// Input scripts for the calendar, spin edit and check list box tests:
// synthetic mouse and key events sent straight to a widget.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace inputscript {

inline void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
                  Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, mods);
  QApplication::sendEvent(w, &e);
}
inline void Press(QWidget* w, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  Mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, mods);
}
inline void Drag(QWidget* w, QPoint at) { Mouse(w, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
inline void Release(QWidget* w, QPoint at) { Mouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
inline void Click(QWidget* w, QPoint at) {
  Press(w, at);
  Release(w, at);
}

// A key press (and its release) with modifiers and the text it types.
inline bool Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(w, &release);
  return press.isAccepted();
}
// Types one character.
inline bool Type(QWidget* w, char ch) {
  int key = ch >= 'a' && ch <= 'z' ? Qt::Key_A + (ch - 'a') : static_cast<unsigned char>(ch);
  return Key(w, key, Qt::NoModifier, QString(QChar(ch)));
}

// Shows a top-level window and makes it the active one, so that its
// controls can take the focus.
inline void ShowActive(QWidget* window) {
  window->show();
  QApplication::setActiveWindow(window);
}

}  // namespace inputscript
