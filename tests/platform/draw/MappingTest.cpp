// Mapping modes: a scaling logical-to-device mapping (MM_ANISOTROPIC), as
// a page laid out in printer pixels is drawn into a preview.
#include <gtest/gtest.h>

#include <QImage>

#include "TestSupport.h"
#include "platform/draw/QPainterCanvas.h"
#include "platform/draw/RecordingCanvas.h"

namespace plat {
namespace {

using Op = RecordingCanvas::Op;

TEST(MappingTest, ExtentsScaleOnlyInTheAnisotropicMode) {
  RecordingCanvas c;
  EXPECT_EQ(c.MapMode(), MM_TEXT);
  c.SetWindowExt(600, 600);  // ignored in MM_TEXT
  c.SetViewportExt(96, 96);
  EXPECT_EQ(c.LogicalToDevice(TPoint(600, 300)), TPoint(600, 300));
  EXPECT_EQ(c.SetMapMode(7), 0);  // not supported: nothing changes
  EXPECT_EQ(c.MapMode(), MM_TEXT);

  EXPECT_EQ(c.SetMapMode(MM_ANISOTROPIC), MM_TEXT);
  c.SetWindowExt(600, 300);
  c.SetViewportExt(96, 144);
  c.SetViewportOrg(10, 20);
  c.SetWindowOrg(100, 0);
  // device = (logical - window origin) * viewport / window + viewport origin
  EXPECT_EQ(c.LogicalToDevice(TPoint(700, 150)), TPoint(10 + 96, 20 + 72));
  EXPECT_EQ(c.LogicalToDevice(TPoint(103, 1)), TPoint(10, 20));  // 0.48 and 0.48 round down
  EXPECT_EQ(c.LogicalToDevice(TPoint(104, 0)), TPoint(11, 20));           // 0.64 rounds up
  EXPECT_EQ(c.DeviceToLogical(TPoint(106, 92)), TPoint(700, 150));
  // A zero extent is refused.
  c.SetWindowExt(0, 5);
  EXPECT_EQ(c.WindowExt(), TSize(600, 300));

  // SaveDC keeps the mapping; MM_TEXT drops the extents.
  const int level = c.SaveDC();
  c.SetMapMode(MM_TEXT);
  EXPECT_EQ(c.WindowExt(), TSize(1, 1));
  EXPECT_EQ(c.LogicalToDevice(TPoint(100, 0)), TPoint(10, 20));
  c.RestoreDC(level);
  EXPECT_EQ(c.MapMode(), MM_ANISOTROPIC);
  EXPECT_EQ(c.LogicalToDevice(TPoint(700, 150)), TPoint(106, 92));
}

// A printer page (600 pixels per inch) drawn at 96: the shapes, pens and
// fonts scale, text is measured in printer pixels and each character lands
// where its printer position maps to.
TEST(MappingTest, DrawingScalesPointsPensFontsAndAdvances) {
  RecordingMetrics m;
  m.CharWidth = 40;
  m.CharWidths[u'i'] = 17;
  RecordingCanvas c(m);
  c.SetMapMode(MM_ANISOTROPIC);
  c.SetWindowExt(600, 600);
  c.SetViewportExt(96, 96);
  c.SetViewportOrg(5, 7);

  c.Brush().SetColor(clRed);
  c.FillRect(TRect(100, 200, 700, 500));
  c.Pen().SetWidth(25);
  c.Pen().SetColor(clBlue);
  c.MoveTo(0, 0);
  c.LineTo(600, 0);
  c.Pen().SetWidth(1);  // a one-pixel pen stays one pixel
  c.LineTo(600, 600);
  c.Pen().SetWidth(3);  // a thin pen never vanishes
  c.LineTo(0, 600);
  c.Brush().SetStyle(bsClear);
  c.Font().SetPixelsPerInch(600);
  c.Font().SetSize(10);  // 83 printer pixels
  EXPECT_EQ(c.Font().Height(), -83);
  EXPECT_EQ(c.TextWidth("iWi"), 17 + 40 + 17);  // measured in logical units
  c.TextOut(60, 120, "iWi");

  const auto& r = c.Records();
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[0].Kind, Op::FillRect);
  EXPECT_EQ(r[0].Box, TRect(5 + 16, 7 + 32, 5 + 112, 7 + 80));
  EXPECT_EQ(r[1].PenWidth, 4);
  EXPECT_EQ(r[1].Points, (std::vector<TPoint>{{5, 7}, {101, 7}}));
  EXPECT_EQ(r[2].PenWidth, 1);
  EXPECT_EQ(r[3].PenWidth, 1);
  EXPECT_EQ(r[4].Kind, Op::Text);
  EXPECT_EQ(r[4].Points[0], TPoint(5 + 10, 7 + 19));  // 19.2
  EXPECT_EQ(r[4].FontHeight, -13);                    // 83 * 96 / 600 = 13.28
  // Starts at 60, 77, 117 and ends at 134 printer pixels: 9.6, 12.32, 18.72,
  // 21.44 -> 10, 12, 19, 21 (no drift from rounding each advance alone).
  EXPECT_EQ(r[4].Advances, (std::vector<int>{2, 7, 2}));
}

// Real glyphs: a line of text at 600 pixels per inch drawn through the
// mapping into a 96 pixels per inch image covers what its measured width
// says, scaled.
TEST(MappingTest, PrinterSizedTextDrawnIntoAScreenImage) {
  QImage image(400, 60, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainterCanvas c(&image);
  c.SetMapMode(MM_ANISOTROPIC);
  c.SetWindowExt(600, 600);
  c.SetViewportExt(96, 96);
  c.Font().SetPixelsPerInch(600);
  c.Font().SetName("Arial");
  c.Font().SetSize(12);
  c.Font().SetColor(clBlack);
  c.Brush().SetStyle(bsClear);
  const std::string text = "Printer resolution";
  const int width = c.TextWidth(text);
  const int height = c.TextHeight(text);
  c.TextOut(60, 60, text);
  c.End();
  image.save(QString::fromStdString(testsupport::OutputDir() + "/mapping-text-600ppi-at-96.png"));

  int minX = image.width(), maxX = -1, minY = image.height(), maxY = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
  ASSERT_GE(maxX, 0) << "no text drawn";
  const TRect expected = c.LogicalToDevice(TRect(60, 60, 60 + width, 60 + height));
  EXPECT_NEAR(minX, expected.Left, 2);
  EXPECT_NEAR(maxX + 1, expected.Right, 3);
  EXPECT_GE(minY, expected.Top);
  EXPECT_LE(maxY, expected.Bottom);
  EXPECT_GT(maxY - minY, (expected.Bottom - expected.Top) / 2);
}

}  // namespace
}  // namespace plat
