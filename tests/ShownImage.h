// What a shown window holds on the screen.
#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>

namespace testsupport {

// The picture of a shown top-level widget as its window holds it, after the
// pending paints ran: the offscreen platform answers a window grab from the
// window's backing store. Unlike QWidget::grab, which paints the widget
// afresh, this shows whether a change reached the screen.
inline QImage ShownImage(QWidget& window) {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  return window.screen()->grabWindow(window.winId()).toImage();
}

}  // namespace testsupport
