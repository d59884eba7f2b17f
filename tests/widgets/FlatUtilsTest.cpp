/*
 * Tests the flat drawing helpers. It checks where glyph and caption are placed in a button against
 * a table of hand-computed positions, draws 3D frames and reads them back by pixel or as recorded
 * calls, greys a glyph, and tries two small numeric helpers. It also derives the line height from
 * real font metrics and paints a parent's background under a child control. Layout and frame
 * checks use a RecordingCanvas with fixed 6-pixel characters, so their results do not depend on
 * installed fonts. The line-height test measures real fonts through a QPainterCanvas and allows
 * half a pixel of difference.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "ImageCanvasTest.h"
#include "platform/gui/Controls.h"
#include "platform/draw/QPainterCanvas.h"
#include "platform/draw/RecordingCanvas.h"
#include "widgets/FlatUtils.h"

namespace widgets {
namespace {

using namespace plat;

// Inputs to one layout call, with -1 for an automatic margin or spacing, and the expected glyph
// top-left and caption rectangle.
struct LayoutCase {
  const char* name;
  TButtonLayout layout;
  TRect client;
  TPoint offset;
  std::string caption;  // 6 pixels a character, 13 high
  int glyphWidth, glyphHeight, numGlyphs;
  int margin, spacing;
  TPoint glyph;
  TRect text;
};

TEST(LayoutGlyphAndCaptionTest, Table) {
  // Automatic centring adds 1 before halving, so halves round up: in "top spacing 4", glyph,
  // spacing and text take 16 + 4 + 13 = 33, and the margin is (40 - 33 + 1) div 2 = 4. The text
  // then starts at 4 + 16 + 4 = 24. In "bottom moved", the glyph sits at 3 + 40 - 12 - 16 = 15,
  // plus the offset of 1.
  const LayoutCase cases[] = {
      // Automatic margin and spacing, no caption: spacing 0, margin (25 - 16 + 1) div 2.
      {"glyph only", blGlyphLeft, Rect(0, 0, 25, 25), {0, 0}, "", 16, 16, 1, -1, -1, {5, 5}, Rect(21, 13, 21, 13)},
      // margin = spacing = (100 - 46) div 3 = 18 for a 30-pixel caption.
      {"left auto", blGlyphLeft, Rect(0, 0, 100, 25), {0, 0}, "abcde", 16, 16, 1, -1, -1, {18, 5}, Rect(52, 6, 82, 19)},
      {"top spacing 4", blGlyphTop, Rect(0, 0, 60, 40), {0, 0}, "OK", 16, 16, 1, -1, 4, {22, 4}, Rect(24, 24, 36, 37)},
      // Four images side by side: each 16 wide. spacing = (100 - 18 - 12) div 2.
      {"right margin 2",
       blGlyphRight,
       Rect(0, 0, 100, 20),
       {0, 0},
       "Go",
       64,
       16,
       4,
       2,
       -1,
       {82, 2},
       Rect(35, 4, 47, 17)},
      {"bottom moved",
       blGlyphBottom,
       Rect(2, 3, 42, 43),
       {1, 1},
       "",
       16,
       16,
       1,
       -1,
       -1,
       {15, 16},
       Rect(23, 16, 23, 16)},
      // Too narrow: (20 - 40) div 3 truncates toward zero to -6.
      {"narrow", blGlyphLeft, Rect(0, 0, 20, 20), {0, 0}, "abcd", 16, 16, 1, -1, -1, {-6, 2}, Rect(4, 4, 28, 17)},
  };
  RecordingMetrics metrics;
  // A character width of 6 makes each caption's width a simple count: "abcde" is 30 pixels.
  metrics.CharWidth = 6;
  for (const LayoutCase& c : cases) {
    // Each case gets a fresh canvas, so no font or record carries over between cases.
    RecordingCanvas canvas(metrics);
    // Only the glyph's size enters the expected numbers: width divided by numGlyphs, 64 / 4 = 16
    // in "right margin 2".
    TBitmap glyph(c.glyphWidth, c.glyphHeight);
    TPoint glyphPos;
    TRect textBounds;
    LayoutGlyphAndCaption(canvas, c.client, c.offset, c.caption, c.numGlyphs, &glyph, c.margin, c.spacing, c.layout,
                          glyphPos, textBounds);
    EXPECT_EQ(glyphPos, c.glyph) << c.name << ": " << glyphPos.X << "," << glyphPos.Y;
    EXPECT_EQ(textBounds, c.text) << c.name << ": " << textBounds.Left << "," << textBounds.Top << ","
                                  << textBounds.Right << "," << textBounds.Bottom;
  }
}

TEST(LayoutGlyphAndCaptionTest, NoGlyphAndAcceleratorsMeasureWithoutTheMarker) {
  RecordingMetrics metrics;
  metrics.CharWidth = 6;
  RecordingCanvas canvas(metrics);
  TPoint glyphPos;
  TRect text;
  // Spacing 4 is given but ignored without a glyph. "&Close" is measured as "Close", 5 × 6 = 30
  // pixels, so its left edge is (75 - 30 + 1) div 2 = 23.
  LayoutGlyphAndCaption(canvas, Rect(0, 0, 75, 25), {0, 0}, "&Close", 1, nullptr, -1, 4, blGlyphTop, glyphPos, text);
  // Caption 30 wide, 13 high; spacing 0 without a glyph; margin (25 - 13 + 1) div 2.
  EXPECT_EQ(text, Rect(23, 6, 53, 19));
  // With no glyph, the glyph point falls on the centre column (75 + 1) div 2 = 38, at the top
  // margin.
  EXPECT_EQ(glyphPos, TPoint(38, 6));
}

class FrameTest : public testsupport::ImageCanvasTest<12, 12> {};

TEST_F(FrameTest, DrawFrame3DDrawsNestedFramesInsideTheRectangle) {
  // Width 2 draws two nested frames in the rectangle, whose right and bottom edges are exclusive:
  // the outer frame on columns and rows 1 and 10, the inner on 2 and 9. The top and left lines
  // stop one pixel short, so the far corners take the bottom colour.
  DrawFrame3D(canvas_, Rect(1, 1, 11, 11), clRed, clBlue, 2);
  EXPECT_EQ(At(1, 1), clRed);    // top-left corner
  EXPECT_EQ(At(9, 1), clRed);    // top row up to one pixel before the right edge
  EXPECT_EQ(At(10, 1), clBlue);  // top-right corner belongs to the bottom colour
  EXPECT_EQ(At(1, 10), clBlue);  // bottom-left corner too
  EXPECT_EQ(At(10, 10), clBlue);
  EXPECT_EQ(At(11, 11), clWhite);
  EXPECT_EQ(At(2, 2), clRed);  // second frame
  EXPECT_EQ(At(9, 9), clBlue);
  EXPECT_EQ(At(3, 3), clWhite);  // inside untouched
  EXPECT_EQ(At(0, 0), clWhite);
}

TEST_F(FrameTest, DrawFrame3DWithWidthZeroDrawsNothing) {
  RecordingCanvas rec;
  // Width 0 issues no drawing calls, while width 1 gives exactly four recorded lines.
  DrawFrame3D(rec, Rect(0, 0, 10, 10), clRed, clBlue, 0);
  EXPECT_TRUE(rec.Records().empty());
  DrawFrame3D(rec, Rect(0, 0, 10, 10), clRed, clBlue, 1);
  EXPECT_EQ(rec.Records().size(), 4u);  // two polylines of two lines
}

TEST(MakeGrayedGlyphTest, ShapeInShadowWithHighlightOffsetByOne) {
  TBitmap glyph(4, 4);
  glyph.Canvas().Brush().SetColor(clBlack);  // the mask colour: background
  glyph.Canvas().FillRect(Rect(0, 0, 4, 4));
  glyph.SetPixel(1, 1, clRed);  // the shape: one pixel
  // The expected pixels are passed through ColorToRGB because system colours appear resolved in
  // the result. The shape pixel takes the shadow, its copy one pixel down-right takes the
  // highlight, and background pixels take the face.
  auto grey = MakeGrayedGlyph(glyph, clBlack, clBtnFace, true, clBtnShadow, clBtnHighlight);
  ASSERT_EQ(grey->Width(), 4);
  EXPECT_EQ(grey->Pixel(1, 1), ColorToRGB(clBtnShadow));
  EXPECT_EQ(grey->Pixel(2, 2), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(grey->Pixel(0, 0), ColorToRGB(clBtnFace));
  EXPECT_EQ(grey->Pixel(0, 3), ColorToRGB(clBtnFace));
  auto flat = MakeGrayedGlyph(glyph, clBlack, clWhite, false, clGray, clWhite);
  EXPECT_EQ(flat->Pixel(2, 2), clWhite);
}

TEST(FlatUtilsTest, SmallHelpers) {
  EXPECT_EQ(FlatMinWord(3, 65535), 3);
  // 65535 and 65534 check the top of the 16-bit range.
  EXPECT_EQ(FlatMinWord(65535, 65534), 65534);
  EXPECT_TRUE(RectsIntersect(Rect(0, 0, 10, 10), Rect(9, 9, 12, 12)));
  // Rectangles exclude their right and bottom edges: Rect(0, 0, 10, 10) covers 0 to 9, so sharing
  // x = 10 is no overlap. A zero-width rectangle meets nothing.
  EXPECT_FALSE(RectsIntersect(Rect(0, 0, 10, 10), Rect(10, 0, 12, 10)));  // touching edges only
  EXPECT_FALSE(RectsIntersect(Rect(0, 0, 0, 10), Rect(0, 0, 5, 5)));
}

TEST(FlatUtilsTest, CalcFontLineHeightIsTheTextHeightPlusAnEighth) {
  TFont font;
  font.SetName("Arial");
  for (int size : {8, 10, 12, 20}) {
    font.SetSize(size);
    QPainterCanvas screen;
    screen.Font().Assign(font);
    const int h = screen.GetTextMetrics().tmHeight;
    // h + h/8 as a real number; the helper's whole result must be within 0.5 of it. For example, h
    // = 12 gives 13.5, expected as the even 14, and h = 20 gives 22.5, expected as 22.
    const double exact = h + h / 8.0;
    const int line = CalcFontLineHeight(font);
    EXPECT_LE(std::abs(line - exact), 0.5) << size;
    if (h == 16) {
      EXPECT_EQ(line, 18);
    }
    if (h % 8 == 4) {
      EXPECT_EQ(line % 2, 0) << "halves go to even";
    }
  }
  font.SetHeight(16);  // a cell 16 pixels high
  EXPECT_EQ(CalcFontLineHeight(font), 18);
}

// A parent that paints a red square; children paint its background under
// themselves.
class Board : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;

 protected:
  // Only a red square from 10 to 20 is painted; the rest shows the parent's own colour.
  void Paint() override {
    Canvas().Brush().SetColor(clRed);
    Canvas().FillRect(Rect(10, 10, 20, 20));
  }
};

TEST(PaintParentBackgroundTest, ThePartOfTheParentUnderTheControl) {
  Board parent;
  parent.SetColor(clYellow);
  parent.SetBounds(0, 0, 50, 50);
  TCustomControl child(&parent);
  // The child at (5, 5) maps the parent's 5..24 onto its own 0..19, so the parent's red 10..19
  // lands on child pixels 5..14.
  child.SetBounds(5, 5, 20, 20);
  QImage img(20, 20, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainterCanvas canvas(&img);
  canvas.Pen().SetColor(clLime);
  PaintParentBackground(&child, canvas);
  EXPECT_EQ(canvas.Pen().Color(), clLime);  // the caller's drawing objects stay
  // Window origin and clip are back to their defaults after the call, so the caller's later
  // drawing is not shifted or cut.
  EXPECT_EQ(canvas.WindowOrg(), TPoint(0, 0));
  EXPECT_FALSE(canvas.HasClip());
  canvas.End();
  EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, 0xFFFF00u);  // parent's colour
  EXPECT_EQ(img.pixel(5, 5) & 0xFFFFFF, 0xFF0000u);  // parent (10, 10)
  EXPECT_EQ(img.pixel(14, 14) & 0xFFFFFF, 0xFF0000u);
  // Child pixel 15 is parent pixel 20, just past the red square's exclusive edge, so yellow again.
  EXPECT_EQ(img.pixel(15, 15) & 0xFFFFFF, 0xFFFF00u);

  RecordingCanvas rec;
  TCustomControl orphan;
  // A control without a parent records no drawing at all.
  PaintParentBackground(&orphan, rec);
  EXPECT_TRUE(rec.Records().empty());
}

// A control that shows its parent through itself.
class SeeThrough : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;

 protected:
  // Painting only the parent's background makes the child's whole picture a copy of what lies
  // under it.
  void Paint() override { PaintParentBackground(this, Canvas()); }
};

TEST(PaintParentBackgroundTest, APlainWidgetParentIsRenderedUnderTheControl) {
  QWidget form;
  QPalette pal = form.palette();
  pal.setColor(QPalette::Window, QColor(0x20, 0x40, 0x60));
  form.setPalette(pal);
  // A plain widget with a palette window colour and autoFillBackground fills itself with that
  // colour, with no custom Paint involved.
  form.setAutoFillBackground(true);
  form.resize(60, 60);
  SeeThrough child(&form);
  child.SetOpaque(true);
  child.SetBounds(10, 10, 20, 20);
  // The child's colour is taken from the parent widget's palette window colour.
  EXPECT_EQ(child.Color(), RGB(0x20, 0x40, 0x60));  // the parent's colour
  const QImage img = child.PaintToImage();
  EXPECT_EQ(img.pixel(5, 5) & 0xFFFFFF, 0x204060u);
}

}  // namespace
}  // namespace widgets
