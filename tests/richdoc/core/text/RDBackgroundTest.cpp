// The view background: colour and picture placements as call sequences.
#include <gtest/gtest.h>

#include "platform/draw/RecordingCanvas.h"
#include "richdoc/core/text/RDBackground.h"

namespace richdoc {
namespace {

using plat::RecordingCanvas;
using Op = RecordingCanvas::Op;

std::unique_ptr<TBitmapGraphic> Picture(int w, int h, bool transparent = false) {
  auto g = std::make_unique<TBitmapGraphic>(plat::TBitmap(w, h));
  g->SetTransparent(transparent);
  return g;
}

std::vector<plat::TRect> BitmapBoxes(const RecordingCanvas& canvas) {
  std::vector<plat::TRect> boxes;
  for (const auto& r : canvas.RecordsOf(Op::Bitmap)) boxes.push_back(r.Box);
  return boxes;
}

TEST(RDBackground, ScrollNeedsRepaintPerStyle) {
  TRDBackground background(true);
  ASSERT_NE(background.GetImage(), nullptr);
  EXPECT_TRUE(background.GetImage()->Empty());
  background.Style = bsTiled;
  EXPECT_FALSE(background.ScrollNeedsRepaint());  // empty picture
  background.SetImage(Picture(4, 4));
  const std::pair<TBackgroundStyle, bool> table[] = {
      {bsNoBitmap, false}, {bsStretched, true}, {bsTiled, true}, {bsTiledAndScrolled, false}, {bsCentered, true}};
  for (auto [style, repaint] : table) {
    background.Style = style;
    EXPECT_EQ(background.ScrollNeedsRepaint(), repaint) << style;
  }
  EXPECT_EQ(TRDBackground(false).GetImage(), nullptr);
}

TEST(RDBackground, TiledStaysWithTheWindowTiledAndScrolledMovesWithTheDocument) {
  TRDBackground background(false);
  background.SetImage(Picture(10, 10));
  background.Style = bsTiled;
  RecordingCanvas canvas;
  // The canvas shows rect (5, 5)-(25, 15) at its origin.
  PaintBackground(background, canvas, plat::Rect(5, 5, 25, 15), false, clWhite, 100, 100, 0, 0, 0, 0);
  EXPECT_TRUE(canvas.RecordsOf(Op::FillRect).empty());  // an opaque picture covers all
  const std::vector<plat::TRect> fixed = BitmapBoxes(canvas);
  EXPECT_EQ(fixed, (std::vector<plat::TRect>{{-5, -5, 5, 5}, {5, -5, 15, 5}, {15, -5, 25, 5},
                                              {-5, 5, 5, 15}, {5, 5, 15, 15}, {15, 5, 25, 15}}));
  for (const auto& r : canvas.RecordsOf(Op::Bitmap)) EXPECT_EQ(r.Transparent, clNone);  // block transfers

  // Scrolling does not move the fixed tiles...
  canvas.Clear();
  PaintBackground(background, canvas, plat::Rect(5, 5, 25, 15), false, clWhite, 100, 100, 0, 0, 3, 0);
  EXPECT_EQ(BitmapBoxes(canvas), fixed);
  // ...but moves the scrolled ones.
  canvas.Clear();
  background.Style = bsTiledAndScrolled;
  PaintBackground(background, canvas, plat::Rect(5, 5, 25, 15), false, clWhite, 100, 100, 0, 0, 3, 0);
  const std::vector<plat::TRect> scrolled = BitmapBoxes(canvas);
  ASSERT_FALSE(scrolled.empty());
  EXPECT_EQ(scrolled.front(), plat::Rect(-5, -8, 5, 2));
  EXPECT_EQ(scrolled.back(), plat::Rect(15, 2, 25, 12));

  // An offset (printing) moves the pattern; tiles left of the origin count.
  canvas.Clear();
  background.Style = bsTiled;
  PaintBackground(background, canvas, plat::Rect(0, 0, 10, 10), false, clNone, 100, 100, 0, 4, 0, 0);
  EXPECT_EQ(BitmapBoxes(canvas).front(), plat::Rect(-6, 0, 4, 10));
}

TEST(RDBackground, ColourUnderTransparentAndCentredPicturesAndClipping) {
  TRDBackground background(false);
  background.SetImage(Picture(10, 6, true));
  background.Style = bsTiled;
  RecordingCanvas canvas;
  PaintBackground(background, canvas, plat::Rect(0, 0, 20, 10), false, 0x00FFFF, 100, 100, 0, 0, 0, 0);
  auto fills = canvas.RecordsOf(Op::FillRect);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].Box, plat::Rect(0, 0, 20, 10));
  EXPECT_EQ(fills[0].Color, 0x00FFFF);
  EXPECT_EQ(canvas.Records().front().Kind, Op::FillRect);  // the colour goes underneath
  auto bitmaps = canvas.RecordsOf(Op::Bitmap);
  ASSERT_FALSE(bitmaps.empty());
  EXPECT_NE(bitmaps[0].Transparent, clNone);  // drawn with its transparency

  // Centred: the colour, then one copy in the middle of the client area;
  // with clip the canvas is clipped to rect, moved there, and restored.
  canvas.Clear();
  background.SetImage(Picture(10, 6));
  background.Style = bsCentered;
  PaintBackground(background, canvas, plat::Rect(40, 40, 60, 60), true, clWindow, 100, 100, 0, 0, 0, 0);
  fills = canvas.RecordsOf(Op::FillRect);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].Box, plat::Rect(40, 40, 60, 60));  // device coordinates
  EXPECT_TRUE(fills[0].HasClip);
  EXPECT_EQ(fills[0].ClipBounds, plat::Rect(40, 40, 60, 60));
  EXPECT_EQ(BitmapBoxes(canvas), (std::vector<plat::TRect>{{45, 47, 55, 53}}));
  EXPECT_FALSE(canvas.HasClip());
  EXPECT_EQ(canvas.WindowOrg(), plat::TPoint(0, 0));

  // Stretched over the client area; no colour needed under an opaque one.
  canvas.Clear();
  background.Style = bsStretched;
  PaintBackground(background, canvas, plat::Rect(40, 40, 60, 60), false, clWindow, 80, 120, 0, 0, 0, 0);
  EXPECT_TRUE(canvas.RecordsOf(Op::FillRect).empty());
  EXPECT_EQ(BitmapBoxes(canvas), (std::vector<plat::TRect>{{-40, -40, 80, 40}}));

  // No picture: only the colour; no colour: nothing.
  canvas.Clear();
  TRDBackground plain(true);
  plain.Style = bsTiled;
  PaintBackground(plain, canvas, plat::Rect(0, 0, 5, 5), false, clRed, 10, 10, 0, 0, 0, 0);
  PaintBackground(plain, canvas, plat::Rect(0, 0, 5, 5), false, clNone, 10, 10, 0, 0, 0, 0);
  EXPECT_EQ(canvas.RecordsOf(Op::FillRect).size(), 1u);
  EXPECT_TRUE(canvas.RecordsOf(Op::Bitmap).empty());
}

TEST(RDBackground, PrepareImageMakesAWorkingCopyForTiles) {
  TRDBackground background(false);
  background.SetImage(Picture(4, 4));
  const TRDLogPalette palette{{clRed, clWhite}};
  background.PrepareImage(bsTiled, &palette);
  ASSERT_NE(background.PaintedImage(), background.GetImage());
  EXPECT_EQ(background.PaintedImage()->Width(), 4);
  background.PrepareImage(bsStretched, &palette);
  EXPECT_EQ(background.PaintedImage(), background.GetImage());
  background.PrepareImage(bsTiledAndScrolled, nullptr);
  EXPECT_EQ(background.PaintedImage(), background.GetImage());
}

}  // namespace
}  // namespace richdoc
