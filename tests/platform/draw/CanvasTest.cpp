// Drawing primitives checked by pixels in an image.
#include <gtest/gtest.h>

#include <QImage>

#include "ImageCanvasTest.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/QPainterCanvas.h"

namespace plat {
namespace {

// The fixture gives canvas_ drawing into a 20x20 image and At reading a pixel of that image back.
// Every test expects untouched pixels to read clWhite.
class CanvasTest : public testsupport::ImageCanvasTest<20, 20> {};

// LineTo paints from the start point up to, but not including, the end point: (2,5) to (8,5)
// colours x = 2..7. PenPos still moves to the unpainted end, (17,17).
TEST_F(CanvasTest, LineToLeavesOutTheEndPixel) {
  canvas_.Pen().SetColor(clBlack);
  canvas_.MoveTo(2, 5);
  canvas_.LineTo(8, 5);
  canvas_.MoveTo(10, 2);
  canvas_.LineTo(10, 7);
  canvas_.MoveTo(12, 12);
  canvas_.LineTo(17, 17);
  EXPECT_EQ(At(2, 5), clBlack);
  EXPECT_EQ(At(7, 5), clBlack);
  EXPECT_EQ(At(8, 5), clWhite);
  EXPECT_EQ(At(10, 6), clBlack);
  EXPECT_EQ(At(10, 7), clWhite);
  EXPECT_EQ(At(16, 16), clBlack);
  EXPECT_EQ(At(17, 17), clWhite);
  EXPECT_EQ(canvas_.PenPos(), TPoint(17, 17));
  // Lines drawn backwards leave out their end too.
  canvas_.MoveTo(6, 9);
  // Going from x = 6 down to x = 1 paints 6..2 and leaves 1 untouched.
  canvas_.LineTo(1, 9);
  EXPECT_EQ(At(6, 9), clBlack);
  EXPECT_EQ(At(2, 9), clBlack);
  EXPECT_EQ(At(1, 9), clWhite);
}

// Each segment's end is the next segment's start, so (5,1) is painted by the second segment, and
// only the final point (5,5) stays white.
TEST_F(CanvasTest, PolylineLeavesOutOnlyTheLastPoint) {
  canvas_.Pen().SetColor(clRed);
  const TPoint pts[] = {{1, 1}, {5, 1}, {5, 5}};
  canvas_.Polyline(pts);
  EXPECT_EQ(At(1, 1), clRed);
  EXPECT_EQ(At(5, 1), clRed);
  EXPECT_EQ(At(5, 4), clRed);
  EXPECT_EQ(At(5, 5), clWhite);
}

TEST_F(CanvasTest, PolygonDrawsEveryCornerAndFillsInside) {
  // A small arrow as the combo box draws it: every pixel of its three rows,
  // none around.
  canvas_.Pen().SetColor(clBlack);
  canvas_.Brush().SetColor(clBlack);
  const TPoint arrow[] = {{4, 4}, {8, 4}, {6, 6}};
  canvas_.Polygon(arrow);
  // Unlike LineTo, the polygon includes its corners: row 4 covers x = 4..8, row 5 covers x = 5..7,
  // and row 6 covers only x = 6.
  for (int x = 4; x <= 8; ++x) EXPECT_EQ(At(x, 4), clBlack) << x;
  for (int x = 5; x <= 7; ++x) EXPECT_EQ(At(x, 5), clBlack) << x;
  EXPECT_EQ(At(6, 6), clBlack);
  for (TPoint p :
       {TPoint(3, 4), TPoint(9, 4), TPoint(4, 5), TPoint(8, 5), TPoint(5, 6), TPoint(7, 6), TPoint(6, 7), TPoint(6, 3)})
    EXPECT_EQ(At(p.X, p.Y), clWhite) << p.X << "," << p.Y;

  // A larger one: outline in the pen, inside in the brush.
  canvas_.Pen().SetColor(clRed);
  canvas_.Brush().SetColor(clBlue);
  const TPoint box[] = {{10, 10}, {18, 10}, {18, 18}, {10, 18}};
  canvas_.Polygon(box);
  // The far corner (18,18) gets the pen colour here, whereas Rectangle below leaves out its right
  // and bottom edges.
  for (TPoint p : {TPoint(10, 10), TPoint(18, 10), TPoint(18, 18), TPoint(10, 18), TPoint(14, 10), TPoint(10, 14)})
    EXPECT_EQ(At(p.X, p.Y), clRed) << p.X << "," << p.Y;
  EXPECT_EQ(At(14, 14), clBlue);
  EXPECT_EQ(At(11, 11), clBlue);
  EXPECT_EQ(At(19, 14), clWhite);
}

// FillRect(3,3,6,6) covers 3..5. FrameRect draws a one-pixel border in the brush colour at 10 and
// 13. Rectangle(1,10,7,16) outlines x = 1..6 and y = 10..15 in the pen and fills the inside with
// the brush.
TEST_F(CanvasTest, RectanglesExcludeRightAndBottom) {
  canvas_.Brush().SetColor(clRed);
  canvas_.FillRect(Rect(3, 3, 6, 6));
  EXPECT_EQ(At(3, 3), clRed);
  EXPECT_EQ(At(5, 5), clRed);
  EXPECT_EQ(At(6, 5), clWhite);
  EXPECT_EQ(At(5, 6), clWhite);

  canvas_.Brush().SetColor(clLime);
  canvas_.FrameRect(Rect(10, 10, 14, 14));
  EXPECT_EQ(At(10, 10), clLime);
  EXPECT_EQ(At(13, 13), clLime);
  EXPECT_EQ(At(13, 10), clLime);
  EXPECT_EQ(At(11, 11), clWhite);
  EXPECT_EQ(At(14, 14), clWhite);

  canvas_.Pen().SetColor(clBlack);
  canvas_.Brush().SetColor(clBlue);
  canvas_.Rectangle(1, 10, 7, 16);
  EXPECT_EQ(At(1, 10), clBlack);
  EXPECT_EQ(At(6, 15), clBlack);
  EXPECT_EQ(At(7, 15), clWhite);
  EXPECT_EQ(At(6, 16), clWhite);
  EXPECT_EQ(At(2, 11), clBlue);
  EXPECT_EQ(At(5, 14), clBlue);
}

// With a clear pen, Rectangle(2,2,8,8) fills only up to 6, one pixel short of the 7 that a pen
// outline would reach.
TEST_F(CanvasTest, RectangleWithoutPenFillsOnePixelLessRightAndBottom) {
  canvas_.Pen().SetStyle(psClear);
  canvas_.Brush().SetColor(clBlue);
  canvas_.Rectangle(2, 2, 8, 8);
  EXPECT_EQ(At(2, 2), clBlue);
  EXPECT_EQ(At(6, 6), clBlue);
  EXPECT_EQ(At(7, 7), clWhite);
}

// clNone on the pen, the brush or SetPixel paints nothing. Setting the brush colour to clNone also
// switches its style to bsClear.
TEST_F(CanvasTest, NoColourAndClearStylesPaintNothing) {
  canvas_.Pen().SetColor(clNone);
  canvas_.MoveTo(0, 0);
  canvas_.LineTo(10, 0);
  canvas_.Brush().SetColor(clNone);
  EXPECT_EQ(canvas_.Brush().Style(), bsClear);
  canvas_.FillRect(Rect(0, 0, 20, 20));
  canvas_.Rectangle(0, 0, 20, 20);
  canvas_.SetPixel(3, 3, clNone);
  for (int x = 0; x < 20; ++x) EXPECT_EQ(At(x, 0), clWhite);
  EXPECT_EQ(At(3, 3), clWhite);
}

// System colours are turned into RGB before painting. ColorToRGB drops the top byte, so 0x02123456
// becomes 0x123456.
TEST_F(CanvasTest, SystemColoursAreResolved) {
  canvas_.Brush().SetColor(clBtnFace);
  canvas_.FillRect(Rect(0, 0, 2, 2));
  EXPECT_EQ(At(1, 1), ColorToRGB(clBtnFace));
  EXPECT_EQ(ColorToRGB(clBtnShadow), 0x808080);
  EXPECT_EQ(ColorToRGB(0x02123456), 0x123456);
}

TEST_F(CanvasTest, ClippingSaveRestoreAndOrigin) {
  canvas_.Brush().SetColor(clRed);
  const int saved = canvas_.SaveDC();
  // Intersecting gives a plain rectangle; cutting the hole (2,2)-(3,3) out of it makes the region
  // complex. ClipRect still reports the bounding box (0,0,5,20), ignoring the hole.
  EXPECT_EQ(canvas_.IntersectClipRect(0, 0, 5, 20), SIMPLEREGION);
  EXPECT_EQ(canvas_.ExcludeClipRect(2, 2, 3, 3), COMPLEXREGION);
  canvas_.FillRect(Rect(0, 0, 10, 10));
  EXPECT_EQ(At(4, 4), clRed);
  EXPECT_EQ(At(5, 4), clWhite);
  EXPECT_EQ(At(2, 2), clWhite);
  EXPECT_FALSE(canvas_.RectVisible(Rect(6, 0, 9, 3)));
  EXPECT_EQ(canvas_.ClipRect(), Rect(0, 0, 5, 20));
  canvas_.MoveWindowOrg(10, 10);  // (0, 0) lands at (10, 10)
  // After moving the origin, the clip is reported in logical coordinates, shifted by -10 on both
  // axes.
  EXPECT_EQ(canvas_.ClipRect(), Rect(-10, -10, -5, 10));
  EXPECT_TRUE(canvas_.RestoreDC(saved));
  EXPECT_FALSE(canvas_.HasClip());
  EXPECT_EQ(canvas_.WindowOrg(), TPoint(0, 0));
  // With no saved state left, RestoreDC(-1) fails.
  EXPECT_FALSE(canvas_.RestoreDC(-1));

  canvas_.MoveWindowOrg(10, 10);
  canvas_.Brush().SetColor(clBlue);
  // Logical (0,0)-(2,2) lands on image pixels (10,10)-(11,11). Pixel(1,1) reads in logical
  // coordinates, so it reads image pixel (11,11).
  canvas_.FillRect(Rect(0, 0, 2, 2));
  EXPECT_EQ(At(10, 10), clBlue);
  EXPECT_EQ(At(11, 11), clBlue);
  EXPECT_EQ(At(12, 12), clWhite);
  EXPECT_EQ(canvas_.Pixel(1, 1), clBlue);
}

// The focus rectangle inverts every other pixel of its border, so (2,2) flips and (3,2) does not;
// drawing it again flips them back. InvertRect(0,0,3,3) flips x and y 0..2.
TEST_F(CanvasTest, FocusRectAndInvertRectUndoThemselves) {
  canvas_.DrawFocusRect(Rect(2, 2, 10, 10));
  EXPECT_EQ(At(2, 2), clBlack);  // inverted dot
  EXPECT_EQ(At(3, 2), clWhite);  // gap
  EXPECT_EQ(At(5, 5), clWhite);  // inside untouched
  canvas_.DrawFocusRect(Rect(2, 2, 10, 10));
  EXPECT_EQ(At(2, 2), clWhite);
  canvas_.InvertRect(Rect(0, 0, 3, 3));
  EXPECT_EQ(At(2, 2), clBlack);
  EXPECT_EQ(At(3, 3), clWhite);
}

// With pmNotXor a black pen turns white into black, and a second pass over the same line turns it
// back to white.
TEST_F(CanvasTest, NotXorPenInvertsTwiceToNothing) {
  canvas_.Pen().SetMode(pmNotXor);
  canvas_.Pen().SetColor(clBlack);
  canvas_.MoveTo(0, 3);
  canvas_.LineTo(10, 3);
  EXPECT_EQ(At(4, 3), clBlack);
  canvas_.MoveTo(0, 3);
  canvas_.LineTo(10, 3);
  EXPECT_EQ(At(4, 3), clWhite);
}

// The glyph is fuchsia with a red 2x2 centre. Without SetTransparent, Draw copies every pixel;
// with it, fuchsia pixels are skipped. DrawTransparent uses the colour it is given, red, as
// transparent instead, so fuchsia shows and red is skipped.
TEST_F(CanvasTest, BitmapsWithATransparentColour) {
  TBitmap glyph(4, 4);
  glyph.Canvas().Brush().SetColor(clFuchsia);
  glyph.Canvas().FillRect(Rect(0, 0, 4, 4));
  glyph.Canvas().Brush().SetColor(clRed);
  glyph.Canvas().FillRect(Rect(1, 1, 3, 3));
  EXPECT_EQ(glyph.TransparentColor(), clFuchsia);  // bottom-left pixel
  canvas_.Draw(0, 0, glyph);
  EXPECT_EQ(At(0, 0), clFuchsia);
  glyph.SetTransparent(true);
  canvas_.Draw(10, 0, glyph);
  EXPECT_EQ(At(10, 0), clWhite);
  EXPECT_EQ(At(11, 1), clRed);
  canvas_.DrawTransparent(10, 10, glyph, clRed);
  EXPECT_EQ(At(10, 10), clFuchsia);
  EXPECT_EQ(At(11, 11), clWhite);
  canvas_.Brush().SetColor(clBlue);
  // BrushCopy paints the brush colour, blue, where the source has the given colour, fuchsia, and
  // copies the other pixels.
  canvas_.BrushCopy(Rect(5, 10, 9, 14), glyph, Rect(0, 0, 4, 4), clFuchsia);
  EXPECT_EQ(At(5, 10), clBlue);
  EXPECT_EQ(At(6, 11), clRed);
  // The 4x4 glyph is stretched to 8x4: source column 0 maps to x = 0..1, which stay white because
  // fuchsia is still transparent, and the red columns 1..2 map to x = 2..5.
  canvas_.StretchDraw(Rect(0, 14, 8, 18), glyph);  // doubled horizontally
  EXPECT_EQ(At(2, 15), clRed);
  EXPECT_EQ(At(5, 15), clRed);
  EXPECT_EQ(At(1, 15), clWhite);
}

// A new bitmap starts white. SetSize keeps the overlapping pixels and whitens the new ones.
// Reading outside the bitmap, at x = 8 of a width-8 bitmap, answers clNone.
TEST(BitmapCanvasTest, DrawingOnABitmapAndReadingItBack) {
  TBitmap b(5, 5);
  EXPECT_EQ(b.Pixel(2, 2), clWhite);
  b.Canvas().Pen().SetColor(clRed);
  b.Canvas().MoveTo(0, 2);
  b.Canvas().LineTo(5, 2);
  EXPECT_EQ(b.Pixel(4, 2), clRed);
  b.SetSize(8, 3);  // keeps what remains inside, new pixels white
  EXPECT_EQ(b.Pixel(4, 2), clRed);
  EXPECT_EQ(b.Pixel(7, 2), clWhite);
  b.Canvas().SetPixel(7, 0, clBlue);
  EXPECT_EQ(b.Pixel(7, 0), clBlue);
  EXPECT_EQ(b.Pixel(8, 0), clNone);
}

}  // namespace
}  // namespace plat
