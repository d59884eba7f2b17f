// Renders the flat button, picture button, shape, flash label and check
// bitmap in their main states into one picture (widgets-flatbutton.png under
// the test output folder) for a person to look at.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>
#include <memory>
#include <string>

#include "TestSupport.h"
#include "WidgetTestUtil.h"
#include "platform/core/Timer.h"
#include "platform/draw/Bitmap.h"
#include "widgets/FlashLabel.h"
#include "widgets/ImgBtn.h"
#include "widgets/MyCheckBmp.h"
#include "widgets/MyShape.h"
#include "widgets/TFlatButtonUnit.h"

using namespace widgets;
using namespace widgettest;
using plat::TColor;

namespace {

// A glyph strip of four 16 x 16 arrows (up, disabled, down, exclusive) on
// fuchsia, which the button leaves out.
plat::TBitmap ArrowStrip() {
  // The 64-pixel width holds four 16-wide frames, so frame i starts at x = 16 * i: 0, 16, 32 and
  // 48.
  plat::TBitmap bmp(64, 16);
  plat::TCanvas& c = bmp.Canvas();
  // The whole strip is filled with fuchsia before the triangles are drawn, so every pixel outside
  // them has the colour the button leaves out.
  c.Brush().SetColor(plat::clFuchsia);
  c.FillRect(plat::Rect(0, 0, 64, 16));
  const TColor colours[4] = {0x206020, 0x909090, 0x2020C0, 0xC06020};
  for (int i = 0; i < 4; ++i) {
    c.Pen().SetColor(colours[i]);
    c.Brush().SetColor(colours[i]);
    const int x = 16 * i;
    // One upward triangle per cell: apex at (x + 8, 2) and base from x + 2 to x + 14 on row 12,
    // which keeps it inside its own 16-pixel frame.
    const plat::TPoint pts[3] = {{x + 8, 2}, {x + 14, 12}, {x + 2, 12}};
    c.Polygon(pts);
  }
  return bmp;
}

// A round picture for the picture button in the given colour.
plat::TBitmap Disc(TColor face, TColor ring) {
  plat::TBitmap bmp(40, 40);
  plat::TCanvas& c = bmp.Canvas();
  c.Brush().SetColor(plat::clWhite);
  c.FillRect(plat::Rect(0, 0, 40, 40));
  c.Pen().SetColor(ring);
  c.Pen().SetWidth(3);
  c.Brush().SetColor(face);
  // The ellipse is inset by 3 on each side, so the 3-pixel ring pen stays within the 40 x 40
  // picture.
  c.Ellipse(3, 3, 37, 37);
  return bmp;
}

// A 20 x 20 white picture with a one-pixel outline and, when checked, a filled square from 5 to 15
// in the middle.
plat::TBitmap Box(TColor colour, bool checked) {
  plat::TBitmap bmp(20, 20);
  plat::TCanvas& c = bmp.Canvas();
  c.Brush().SetColor(plat::clWhite);
  c.FillRect(plat::Rect(0, 0, 20, 20));
  c.Pen().SetColor(colour);
  // With a clear brush, Rectangle draws only the outline and leaves the white inside.
  c.Brush().SetStyle(plat::bsClear);
  c.Rectangle(1, 1, 19, 19);
  if (checked) {
    c.Brush().SetColor(colour);
    c.FillRect(plat::Rect(5, 5, 15, 15));
  }
  return bmp;
}

// The painter is begun in the constructor and must be ended before the image is saved. Every
// control image is drawn onto the 560 x 400 grey sheet with its label underneath.
struct Sheet {
  QImage image{560, 400, QImage::Format_RGB32};
  QPainter painter;
  Sheet() {
    image.fill(QColor(0xF0, 0xF0, 0xF0));
    painter.begin(&image);
  }
  void Put(int x, int y, const QImage& control, const char* label) {
    painter.drawImage(x, y, control);
    painter.setPen(Qt::black);
    // The label's baseline sits 12 pixels below the control's bottom edge.
    painter.drawText(x, y + control.height() + 12, QString::fromLatin1(label));
  }
};

}  // namespace

TEST(FlatButtonRender, AllControlsInTheirMainStates) {
  plat::ScopedManualTimerClock clock;
  // The hovered case points pointer.target at its button. The loop clears it after each picture so
  // that it never points at a button already destroyed.
  ScopedPointerTarget pointer;
  plat::TCustomControl parent;
  // A distinct parent colour makes any part a control leaves to its parent visible in the picture.
  parent.SetColor(0xD0E0D0);
  Sheet sheet;

  // Flat buttons with a caption.
  using Setup = std::function<void(TFlatButton&)>;
  // Each case pairs a label with a function that puts a newly made button into one state before it
  // is painted.
  struct FlatCase {
    const char* label;
    Setup setup;
  } flat[] = {
      {"up", [](TFlatButton&) {}},
      {"hovered",
       [&](TFlatButton& b) {
         pointer.target = &b;
         Move(&b, 3, 3);
       }},
      {"pressed", [](TFlatButton& b) { Press(&b, 3, 3); }},
      {"exclusive",
       [](TFlatButton& b) {
         b.SetGroupIndex(1);
         b.SetDown(true);
       }},
      {"disabled", [](TFlatButton& b) { b.SetEnabled(false); }},
      {"default", [](TFlatButton& b) { b.SetDefault(true); }},
      {"tmAlways", [](TFlatButton& b) { b.SetTransparentMode(tmAlways); }},
  };
  int x = 10;
  for (const auto& c : flat) {
    // Each case builds its own button on the stack, so no state carries over; it is destroyed at
    // the end of the iteration.
    TFlatButton b(&parent);
    b.SetBounds(0, 0, 70, 25);
    // The ampersand marks the accelerator letter in the caption.
    b.SetCaption("&Button");
    c.setup(b);
    sheet.Put(x, 10, b.PaintToImage(), c.label);
    pointer.target = nullptr;
    // 70 pixels of button plus an 8-pixel gap. Seven cases end at 478 + 70 = 548, which fits
    // within the 560-wide sheet.
    x += 78;
  }

  // Flat buttons with a four-image glyph and each layout.
  struct GlyphCase {
    const char* label;
    TButtonLayout layout;
    Setup setup;
  } glyphs[] = {
      {"left up", blGlyphLeft, [](TFlatButton&) {}},
      {"right pressed", blGlyphRight, [](TFlatButton& b) { Press(&b, 3, 3); }},
      {"top disabled", blGlyphTop, [](TFlatButton& b) { b.SetEnabled(false); }},
      {"bottom excl.", blGlyphBottom,
       [](TFlatButton& b) {
         b.SetGroupIndex(1);
         b.SetDown(true);
       }},
  };
  x = 10;
  for (const auto& c : glyphs) {
    TFlatButton b(&parent);
    bool vertical = c.layout == blGlyphTop || c.layout == blGlyphBottom;
    // Top and bottom layouts stack glyph and caption, so they get a tall 70 x 50 button; left and
    // right layouts get a wide 100 x 28 one.
    b.SetBounds(0, 0, vertical ? 70 : 100, vertical ? 50 : 28);
    b.SetCaption("Next");
    b.SetGlyph(ArrowStrip());
    b.SetLayout(c.layout);
    c.setup(b);
    sheet.Put(x, 60, b.PaintToImage(), c.label);
    // The step follows each button's own width: x runs 10, 130, 250, 340, which leaves 430 for the
    // greyed button below.
    x += b.Width() + 20;
  }
  {
    // A one-image glyph drawn on black, the mask colour of the greyed picture.
    TFlatButton b(&parent);
    b.SetBounds(0, 0, 40, 40);
    plat::TBitmap single(16, 16);
    single.Canvas().Brush().SetColor(plat::clBlack);
    // The background is black, the colour the heading comment names as the greyed picture's mask,
    // so only the triangle counts as shape.
    single.Canvas().FillRect(plat::Rect(0, 0, 16, 16));
    single.Canvas().Pen().SetColor(0x206020);
    single.Canvas().Brush().SetColor(0x206020);
    const plat::TPoint pts[3] = {{8, 2}, {14, 12}, {2, 12}};
    single.Canvas().Polygon(pts);
    b.SetGlyph(single);
    b.SetEnabled(false);
    sheet.Put(x, 60, b.PaintToImage(), "greyed");
  }

  // Picture buttons: normal, hovered, pressed.
  x = 10;
  for (int state = 0; state < 3; ++state) {
    TImgBtn b(&parent);
    b.SetBounds(0, 0, 40, 40);
    // Three pictures, for normal, hovered and pressed, matching the labels put under each state.
    b.SetPic(Disc(0xC0C0C0, plat::clGray));
    b.SetPicUp(Disc(0x80E0FF, 0x0080C0));
    b.SetPicDown(Disc(0x4080C0, 0x004080));
    if (state >= 1) Move(&b, 5, 5);
    // The pressed state first moves the pointer and then presses at the same point, as the flash
    // labels below do.
    if (state == 2) Press(&b, 5, 5);
    sheet.Put(x, 140, b.PaintToImage(), state == 0 ? "pic" : state == 1 ? "pic up" : "pic down");
    x += 60;
  }

  // Check bitmap: checked and unchecked.
  for (bool checked : {true, false}) {
    // The check bitmaps continue along the same row from the x where the picture buttons ended,
    // 190 after three steps of 60.
    TMyCheckBmp b(&parent);
    b.SetCheckedBmp(Box(0x008000, true));
    b.SetUnCheckedBmp(Box(0x008000, false));
    b.SetChecked(checked);
    sheet.Put(x, 150, b.PaintToImage(), checked ? "checked" : "unchecked");
    x += 70;
  }

  // Flash labels as the client's "?" help label: normal, hover, pressed.
  for (int state = 0; state < 3; ++state) {
    TFlashLabel l(&parent);
    l.SetFont(HelpLabelFont());
    l.SetCaption("Help ?");
    l.SetNormalColor(plat::clWhite);
    l.SetHighlightColor(plat::clRed);
    l.SetBackGroundColor(plat::clBlack);
    if (state >= 1) Move(&l, 3, 3);
    if (state == 2) Press(&l, 3, 3);
    sheet.Put(x, 150, l.PaintToImage(), state == 0 ? "label" : state == 1 ? "hover" : "pressed");
    x += 75;
  }

  // Shapes.
  struct ShapeCase {
    const char* label;
    TShapeType shape;
    int pen;
    TColor penColour, brushColour;
  } shapes[] = {
      {"rectangle", stRectangle, 1, plat::clBlack, plat::clWhite},
      {"square", stSquare, 2, plat::clNavy, 0xFFE0C0},
      {"round rect", stRoundRect, 9, plat::clBlack, plat::clWhite},
      {"round square", stRoundSquare, 1, plat::clRed, plat::clRed},
      {"ellipse", stEllipse, 3, plat::clGreen, 0xC0FFC0},
      {"circle", stCircle, 1, plat::clPurple, 0xFFC0FF},
  };
  x = 10;
  // Six 80-wide shapes at a step of 90 run from 10 to 540 at y 230.
  for (const auto& c : shapes) {
    TMyShape s(&parent);
    s.SetBounds(0, 0, 80, 60);
    s.SetShape(c.shape);
    // Every case gets the same 25-pixel corner size; pen widths differ, reaching 9 for the round
    // rectangle.
    s.SetXCorner(25);
    s.SetYCorner(25);
    s.Pen().SetWidth(c.pen);
    s.Pen().SetColor(c.penColour);
    s.Brush().SetColor(c.brushColour);
    sheet.Put(x, 230, s.PaintToImage(), c.label);
    x += 90;
  }

  // Painting is ended before the save, so every drawn control is in the saved file.
  sheet.painter.end();
  const std::string path = testsupport::OutputDir() + "/widgets-flatbutton.png";
  // A failed save fails the test and prints the path it tried.
  ASSERT_TRUE(sheet.image.save(QString::fromStdString(path), "PNG")) << path;
  // The sheet holds the flat face colour somewhere in the first row.
  EXPECT_EQ(PixelAt(sheet.image, 10 + 2, 10 + 2), TColor(0xE1EAEB));
}
