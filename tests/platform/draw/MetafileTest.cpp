// Metafiles: recorded on a metafile canvas, played back on any canvas.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/draw/Bitmap.h"
#include "platform/draw/Metafile.h"
#include "platform/draw/QPainterCanvas.h"
#include "platform/draw/RecordingCanvas.h"

namespace plat {
namespace {

using Op = RecordingCanvas::Op;

// A bit of everything a page draws: shapes, pens, clipping, text with and
// without background, a bitmap, pixels and raster operations.
void DrawScene(TCanvas& c) {
  c.Brush().SetColor(clYellow);
  c.Pen().SetColor(clNavy);
  c.Rectangle(2, 2, 60, 40);
  c.Pen().SetWidth(3);
  c.Ellipse(70, 5, 110, 35);
  c.Pen().SetWidth(1);
  c.Pen().SetStyle(psDot);
  c.MoveTo(5, 45);
  c.LineTo(115, 45);
  c.Pen().SetStyle(psSolid);
  c.Brush().SetColor(clSilver);
  c.RoundRect(5, 50, 45, 75, 10, 10);
  const TPoint tri[] = {{60, 75}, {80, 50}, {100, 75}};
  c.Polygon(tri);
  // The state is saved before clipping so that RestoreDC(-1) drops the clip again, and the later
  // "Page" text is not cut.
  c.SaveDC();
  c.IntersectClipRect(0, 78, 60, 100);
  c.Font().SetName("Arial");
  c.Font().SetHeight(-14);
  c.Font().SetColor(clMaroon);
  c.Brush().SetColor(clAqua);
  c.TextOut(4, 80, "Clipped text");  // opaque background, cut at 60
  c.RestoreDC(-1);
  c.Brush().SetStyle(bsClear);
  c.Font().SetStyle(fsUnderline);
  c.TextOut(64, 80, "Page");
  TBitmap bmp(6, 4);
  bmp.Canvas().Brush().SetColor(clGreen);
  bmp.Canvas().FillRect(TRect(0, 0, 6, 4));
  bmp.SetPixel(0, 0, clRed);
  // The 6x4 bitmap is drawn into a 12x8 box, doubling it both ways.
  c.StretchDraw(TRect(100, 50, 112, 58), bmp);
  c.SetPixel(118, 2, clFuchsia);
  c.InvertRect(TRect(100, 90, 110, 98));
}

// At 140x120, the image fits the 120x100 metafile played at (13,9), which reaches 133x109.
QImage Blank() {
  QImage image(140, 120, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// The scene is drawn directly with the origin at (13,9) and also recorded into a 120x100 metafile
// that is played at (13,9); every pixel must match. Playback must also leave the player's pen and
// clip as they were.
TEST(MetafileTest, PlayedAtItsOwnSizeItDrawsExactlyWhatWasDrawnMoved) {
  QImage direct = Blank();
  {
    QPainterCanvas c(&direct);
    c.SetViewportOrg(13, 9);
    DrawScene(c);
  }
  TMetafile meta;
  meta.SetWidth(120);
  meta.SetHeight(100);
  {
    TMetafileCanvas mc(meta);
    EXPECT_EQ(mc.DeviceSize(), TSize(120, 100));
    DrawScene(mc);
  }
  EXPECT_FALSE(meta.Empty());
  QImage played = Blank();
  {
    QPainterCanvas c(&played);
    c.Pen().SetColor(clLime);  // the player's own state is left alone
    c.Draw(13, 9, meta);
    EXPECT_EQ(c.Pen().Color(), clLime);
    EXPECT_EQ(c.Pen().Width(), 1);
    EXPECT_FALSE(c.HasClip());
  }
  int differing = 0;
  for (int y = 0; y < direct.height(); ++y)
    for (int x = 0; x < direct.width(); ++x) differing += direct.pixel(x, y) != played.pixel(x, y);
  EXPECT_EQ(differing, 0);
  // This guards against the match coming from two blank images.
  EXPECT_NE(played.pixel(13 + 3, 9 + 3), QColor(Qt::white).rgb());

  // A new recording replaces the old one.
  { TMetafileCanvas again(meta); }
  EXPECT_TRUE(meta.Empty());
}

TEST(MetafileTest, ThePlayersClipAlsoCutsThePlayback) {
  TMetafile meta;
  meta.SetWidth(40);
  meta.SetHeight(20);
  {
    TMetafileCanvas mc(meta);
    mc.Brush().SetColor(clBlack);
    mc.FillRect(TRect(0, 0, 40, 20));
  }
  // The fill is recorded at its full box, (0,0,40,20) moved by (10,5), and carries the player's
  // clip (0,0,25,100) with it.
  RecordingCanvas rc;
  rc.IntersectClipRect(0, 0, 25, 100);
  rc.Draw(10, 5, meta);
  ASSERT_EQ(rc.Records().size(), 1u);
  EXPECT_EQ(rc.Records()[0].Box, TRect(10, 5, 50, 25));
  EXPECT_TRUE(rc.Records()[0].HasClip);
  EXPECT_EQ(rc.Records()[0].ClipBounds, TRect(0, 0, 25, 100));
}

// The 100x50 metafile is stretched into 200x100, a factor of 2 on both axes. (10,10,50,30) becomes
// (20,20,100,60), pen width 3 becomes 6, line y 40 becomes 80, the text origin (5,5) becomes
// (10,10) and font height -10 becomes -20.
TEST(MetafileTest, StretchedPlaybackScalesPointsPensFontsAndAdvances) {
  TMetafile meta;
  meta.SetWidth(100);
  meta.SetHeight(50);
  {
    TMetafileCanvas mc(meta);
    mc.Brush().SetColor(clRed);
    mc.FillRect(TRect(10, 10, 50, 30));
    mc.Pen().SetWidth(3);
    mc.MoveTo(0, 40);
    mc.LineTo(100, 40);
    mc.Font().SetHeight(-10);
    mc.Brush().SetStyle(bsClear);
    mc.TextOut(5, 5, "ab");
  }
  RecordingCanvas rc;
  rc.StretchDraw(TRect(0, 0, 200, 100), meta);
  const auto& r = rc.Records();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].Kind, Op::FillRect);
  EXPECT_EQ(r[0].Box, TRect(20, 20, 100, 60));
  EXPECT_EQ(r[1].PenWidth, 6);
  EXPECT_EQ(r[1].Points, (std::vector<TPoint>{{0, 80}, {200, 80}}));
  EXPECT_EQ(r[2].Kind, Op::Text);
  EXPECT_EQ(r[2].Points[0], TPoint(10, 10));
  EXPECT_EQ(r[2].FontHeight, -20);
  // Index 2 is the text record, since only the fill, the line and the text produce records.
  const auto& recorded = meta.Records()[2].Advances;
  ASSERT_EQ(r[2].Advances.size(), 2u);
  EXPECT_EQ(r[2].Advances[0], 2 * recorded[0]);
  EXPECT_EQ(r[2].Advances[1], 2 * recorded[1]);
}

}  // namespace
}  // namespace plat
