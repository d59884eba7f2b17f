// A fixture that paints through a QPainterCanvas into a white image and
// reads pixels back as colours.
#pragma once

#include <gtest/gtest.h>

#include <QImage>

#include "platform/draw/Graphics.h"
#include "platform/draw/QPainterCanvas.h"

namespace testsupport {

template <int W, int H>
class ImageCanvasTest : public ::testing::Test {
 protected:
  ImageCanvasTest() : image_(W, H, QImage::Format_RGB32), canvas_(&image_) { image_.fill(Qt::white); }
  plat::TColor At(int x, int y) {
    canvas_.End();
    QRgb p = image_.pixel(x, y);
    return plat::RGB(qRed(p), qGreen(p), qBlue(p));
  }
  QImage image_;
  plat::QPainterCanvas canvas_;
};

}  // namespace testsupport
