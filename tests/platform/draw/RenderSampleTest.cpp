// Renders a sample of the drawing primitives, bitmaps and text into a PNG
// under the build tree for a person to look at.
#include <gtest/gtest.h>

#include <QImage>

#include "TestSupport.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/QPainterCanvas.h"

namespace plat {
namespace {

// Draws on a white 480 × 330 image, saves it to the test output folder, then checks three pixels:
// the rectangle's frame, its face, and one inside the clock.
TEST(RenderSampleTest, PrimitivesBitmapsAndText) {
  QImage img(480, 330, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainterCanvas c(&img);

  // Lines in the pen styles, end pixel left out.
  const TPenStyle styles[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot};
  c.Brush().SetStyle(bsClear);
  for (int i = 0; i < 5; ++i) {
    c.Pen().SetStyle(styles[i]);
    c.Pen().SetColor(clNavy);
    c.MoveTo(10, 10 + i * 6);
    c.LineTo(110, 10 + i * 6);
  }
  c.Pen().SetStyle(psSolid);
  // A 3-pixel pen for the slanted line, then back to 1 so the shapes get thin frames.
  c.Pen().SetWidth(3);
  c.Pen().SetColor(clMaroon);
  c.MoveTo(10, 48);
  c.LineTo(110, 68);
  c.Pen().SetWidth(1);

  // Shapes.
  c.Pen().SetColor(clBlack);
  // Given as 0xE1EAEB here, while the check on the face expects 0xEBEAE1 from the image, with the
  // outer bytes in swapped order.
  c.Brush().SetColor(0xE1EAEB);
  c.Rectangle(130, 10, 180, 60);
  c.Brush().SetColor(clAqua);
  c.Ellipse(190, 10, 240, 60);
  c.Brush().SetColor(clYellow);
  c.RoundRect(250, 10, 300, 60, 16, 16);
  c.Brush().SetColor(clLime);
  // The points go round the star by skipping corners, so the edges cross one another.
  const TPoint star[] = {{335, 10}, {347, 58}, {310, 28}, {360, 28}, {323, 58}};
  c.Polygon(star);
  c.Brush().SetColor(clFuchsia);
  // The two radial points end at the middle of the right edge and the middle of the top edge; the
  // arc uses the right and left middles.
  c.Pie(370, 10, 420, 60, 420, 35, 395, 10);
  c.Pen().SetColor(clRed);
  c.Arc(425, 10, 475, 60, 475, 35, 425, 35);
  c.Brush().SetColor(clBtnFace);
  c.FillRect(Rect(160, 70, 210, 100));
  c.DrawFocusRect(Rect(163, 73, 207, 97));
  c.Brush().SetColor(clBtnShadow);
  c.FrameRect(Rect(220, 70, 270, 100));
  // A hatched brush with a TRANSPARENT background mode leaves the gaps between the hatch lines as
  // they were.
  c.Brush().SetStyle(bsDiagCross);
  c.Brush().SetColor(clBlue);
  c.SetBkMode(TRANSPARENT);
  c.FillRect(Rect(280, 70, 330, 100));
  c.Brush().SetStyle(bsSolid);
  c.DrawCheckBoxFrame(Rect(340, 75, 353, 88), 0, false);
  c.DrawCheckBoxFrame(Rect(360, 75, 373, 88), 1, false);
  c.DrawCheckBoxFrame(Rect(380, 75, 393, 88), 2, false);
  c.DrawCheckBoxFrame(Rect(400, 75, 413, 88), 1, true);

  // Our named bitmaps, the clock face with its olive ground made transparent.
  int x = 10;
  for (const char* name : {"FlatUp", "FlatDown", "NUMSPINUP", "NUMSPINDOWN", "RD_BAD_PICTURE"}) {
    TBitmap b;
    b.LoadFromResourceName(name);
    // Bitmaps narrower than 10 pixels are drawn three times as large; x moves on by the drawn
    // width plus a 6-pixel gap.
    const int scale = b.Width() < 10 ? 3 : 1;
    c.StretchDraw(Bounds(x, 75, b.Width() * scale, b.Height() * scale), b);
    x += b.Width() * scale + 6;
  }
  TBitmap clock;
  clock.LoadFromResourceName("SAMPLECLOCK");
  clock.SetTransparent(true);
  // The clock is drawn at (370,110); the last check looks at (420,160) inside it for any olive
  // that was drawn.
  c.Draw(370, 110, clock);

  // Text in the mapped fonts.
  struct Sample {
    const char* font;
    int size;
    TFontStyles style;
  } samples[] = {
      {"MS Sans Serif", 8, 0},
      {"Arial", 10, 0},
      {"Arial", 10, fsBold},
      {"Times New Roman", 12, fsItalic},
      {"Courier New", 10, fsUnderline},
      {"Arial", 14, fsStrikeOut},
      {"Symbol", 10, 0},
  };
  int y = 120;
  c.Brush().SetStyle(bsClear);
  for (const Sample& s : samples) {
    c.Font().SetName(s.font);
    c.Font().SetSize(s.size);
    c.Font().SetStyle(s.style);
    c.Font().SetColor(clWindowText);
    // Bytes above 127 are in the string, so the single-byte text goes through the canvas's
    // character mapping.
    std::string text = std::string(s.font) + " " + std::to_string(s.size) + ": Punch in \xE9t\xE9 \x80 12:30";
    c.TextOut(10, y, text);
    c.Pen().SetColor(clSilver);
    // A silver upright line at the measured width shows whether TextWidth agrees with the drawn
    // glyphs.
    c.MoveTo(10 + c.TextWidth(text), y);  // the measured end
    c.LineTo(10 + c.TextWidth(text), y + c.TextHeight(text));
    // Each sample moves down by its measured height plus 4 pixels.
    y += c.TextHeight(text) + 4;
  }
  c.Font().SetName("Arial");
  c.Font().SetSize(9);
  c.Font().SetStyle(0);
  c.Brush().SetColor(clBtnFace);
  TRect button(10, 290, 110, 315);
  c.FillRect(button);
  c.Brush().SetStyle(bsClear);
  // The single ampersand in "&Punch" is drawn as an underline under 'P', not as a character.
  c.DrawText("&Punch", button, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  c.Brush().SetColor(clInfoBk);
  // Three extra pixels after each character for this sample, then reset to 0.
  c.SetTextCharacterExtra(3);
  c.TextOut(130, 295, "Opaque, extra 3");
  c.SetTextCharacterExtra(0);
  // Painting is finished before the image is saved and its pixels are read.
  c.End();

  const std::string path = testsupport::OutputDir() + "/canvas-sample.png";
  ASSERT_TRUE(img.save(QString::fromStdString(path)));
  EXPECT_EQ(img.pixel(130, 10) & 0xFFFFFF, 0x000000u);   // rectangle frame
  EXPECT_EQ(img.pixel(155, 35) & 0xFFFFFF, 0xEBEAE1u);   // its face (QRgb is RRGGBB)
  EXPECT_NE(img.pixel(420, 160) & 0xFFFFFF, 0x808000u);  // no olive left of the clock
}

}  // namespace
}  // namespace plat
