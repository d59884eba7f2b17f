// Screen painting and direct printing of pictures, bullets, hotspots,
// controls and rules, as calls on the recording canvas (and, where images
// are blended, as pixels), and the palette copy of pictures.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ItemTestSupport.h"
#include "TestSupport.h"
#include "platform/draw/RecordingCanvas.h"
#include "richdoc/core/items/RDBreakItem.h"
#include "richdoc/core/items/RDBulletItem.h"
#include "richdoc/core/items/RDControlItem.h"
#include "richdoc/core/items/RDGraphicItem.h"

namespace richdoc {
namespace {

using plat::RecordingCanvas;
using Op = plat::RecordingCanvas::Op;
using testing::kBlue;
using testing::kGreen;
using testing::kRed;
using testing::SolidBitmap;
using testing::TTestControl;
using testing::TTestData;

// A picture whose drawing fails.
class TFailingGraphic : public TBitmapGraphic {
 public:
  TFailingGraphic() : TBitmapGraphic(plat::TBitmap(20, 10)) {}
  void Draw(plat::TCanvas&, const plat::TRect&) const override { throw std::runtime_error("broken"); }
};

class RDItemPaint : public ::testing::Test {
 protected:
  RDItemPaint() {
    Data.Style = &Style;
    Style.SelColor = kBlue;
    Style.InactiveSelColor = 0x808080;
    Style.CurrentItemColor = kGreen;
  }

  // A picture of a 20 x 10 bitmap (spacing 1: 22 x 12).
  std::unique_ptr<TRDGraphicItemInfo> Picture(std::unique_ptr<TGraphic> graphic = nullptr) {
    if (!graphic) graphic = std::make_unique<TBitmapGraphic>(SolidBitmap(20, 10, kRed));
    return std::make_unique<TRDGraphicItemInfo>(&Data, std::move(graphic), rdvaBaseline);
  }
  std::vector<RecordingCanvas::Record> Frames() const { return Canvas.RecordsOf(Op::Rectangle); }

  TRDStyle Style;
  TTestData Data;
  RecordingCanvas Canvas;
};

TEST_F(RDItemPaint, PictureDrawsItsContentInsideTheSpacing) {
  auto item = Picture();
  item->PaintObject(100, 50, 60, Style, {}, Canvas, &Data);
  auto bitmaps = Canvas.RecordsOf(Op::Bitmap);
  ASSERT_EQ(bitmaps.size(), 1u);
  EXPECT_EQ(bitmaps[0].Box, plat::Rect(101, 51, 121, 61));
  EXPECT_TRUE(Frames().empty());

  // A display width stretches (the height stays the picture's own).
  Canvas.Clear();
  item->width = 40;
  item->spacing = 3;
  item->PaintObject(100, 50, 60, Style, {}, Canvas, &Data);
  bitmaps = Canvas.RecordsOf(Op::Bitmap);
  ASSERT_EQ(bitmaps.size(), 1u);
  EXPECT_EQ(bitmaps[0].Box, plat::Rect(103, 53, 143, 63));
  EXPECT_EQ(bitmaps[0].Source, plat::Rect(0, 0, 20, 10));
}

TEST_F(RDItemPaint, PictureFramesForCurrentAndSelectedStates) {
  auto item = Picture();
  struct Case {
    TRDDrawStates State;
    TColor Current, Sel;
    std::vector<std::pair<plat::TRect, TColor>> Frames;
  };
  const plat::TRect outside = plat::Rect(99, 49, 123, 63);
  const plat::TRect on = plat::Rect(100, 50, 122, 62);
  const Case cases[] = {
      {{rddsHot}, kGreen, kBlue, {{outside, kGreen}}},
      {{rddsHot}, clNone, kBlue, {}},
      {{rddsSelected, rddsFocused}, kGreen, kBlue, {{on, kBlue}}},
      {{rddsSelected}, kGreen, kBlue, {{on, 0x808080}}},  // the inactive colour without focus
      {{rddsSelected, rddsFocused}, kGreen, clNone, {}},
      {{rddsSelected, rddsHot, rddsFocused}, kGreen, kBlue, {{outside, kGreen}, {on, kBlue}}},
      {{rddsHoveredJump}, kGreen, kBlue, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "state " << int(c.State.Word()) << " current " << c.Current);
    Style.CurrentItemColor = c.Current;
    Style.SelColor = c.Sel;
    Canvas.Clear();
    item->PaintObject(100, 50, 60, Style, c.State, Canvas, &Data);
    const auto frames = Frames();
    ASSERT_EQ(frames.size(), c.Frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
      EXPECT_EQ(frames[i].Box, c.Frames[i].first);
      EXPECT_EQ(frames[i].PenColor, c.Frames[i].second);
      EXPECT_EQ(frames[i].PenWidth, 1);
      EXPECT_EQ(frames[i].BrushColor, clNone);  // clear brush
    }
  }
}

TEST_F(RDItemPaint, PictureCopyMetafileClipAndFailure) {
  // The palette copy, when there is one, is copied pixel for pixel.
  auto item = Picture();
  item->ImageCopy = std::make_unique<TBitmapGraphic>(SolidBitmap(20, 10, kBlue));
  item->ImageCopy->SetTransparent(true);
  item->PaintObject(0, 0, 0, Style, {}, Canvas, &Data);
  auto bitmaps = Canvas.RecordsOf(Op::Bitmap);
  ASSERT_EQ(bitmaps.size(), 1u);
  EXPECT_EQ(bitmaps[0].Box, plat::Rect(1, 1, 21, 11));
  EXPECT_EQ(bitmaps[0].Transparent, clNone);

  // A metafile is drawn clipped to its rectangle.
  std::string wmf("\xD7\xCD\xC6\x9A\0\0\0\0\0\0\x60\0\x30\0\x60\0\0\0\0\0\0\0", 22);
  wmf += std::string("\1\0\x09\0\0\3\x0C\0\0\0\0\0\3\0\0\0\0\0\3\0\0\0\0\0", 24);
  auto metafile = std::make_unique<TMetafileGraphic>();
  metafile->LoadFromBytes(wmf);
  auto meta = Picture(std::move(metafile));
  Canvas.Clear();
  meta->PaintObject(10, 20, 0, Style, {}, Canvas, &Data);
  bitmaps = Canvas.RecordsOf(Op::Bitmap);
  ASSERT_EQ(bitmaps.size(), 1u);
  EXPECT_EQ(bitmaps[0].Box, plat::Rect(11, 21, 107, 69));  // 96 x 48: one inch by half an inch
  EXPECT_TRUE(bitmaps[0].HasClip);
  EXPECT_EQ(bitmaps[0].ClipBounds, plat::Rect(11, 21, 107, 69));
  EXPECT_FALSE(Canvas.HasClip());

  // A picture that fails to draw leaves its place empty; the frames still
  // come.
  auto failing = Picture(std::make_unique<TFailingGraphic>());
  Canvas.Clear();
  EXPECT_NO_THROW(failing->PaintObject(0, 0, 0, Style, {rddsSelected, rddsFocused}, Canvas, &Data));
  EXPECT_TRUE(Canvas.RecordsOf(Op::Bitmap).empty());
  EXPECT_EQ(Frames().size(), 1u);
}

TEST_F(RDItemPaint, ControlDrawsOnlyItsFrames) {
  auto control = std::make_unique<TTestControl>();  // 75 x 25
  TRDControlItemInfo item(&Data, std::move(control), rdvaBaseline);
  item.PaintObject(10, 10, 0, Style, {rddsSelected, rddsHot, rddsFocused}, Canvas, &Data);
  const auto frames = Frames();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].Box, plat::Rect(9, 9, 88, 38));
  EXPECT_EQ(frames[0].PenColor, kGreen);
  EXPECT_EQ(frames[1].Box, plat::Rect(10, 10, 87, 37));
  EXPECT_EQ(frames[1].PenColor, kBlue);
  EXPECT_EQ(Canvas.Records().size(), 2u);
}

// Bullets and hotspots paint into a bitmap, so that the image and its
// blending show as pixels.
class RDBulletPaint : public RDItemPaint {
 protected:
  RDBulletPaint() : List(4, 4), Target(SolidBitmap(20, 20, clWhite)) {
    List.Add(SolidBitmap(4, 4, kRed));
    // Image 1: green with a transparent corner (white pixels are left out).
    plat::TBitmap hot = SolidBitmap(4, 4, kGreen);
    hot.SetPixel(0, 0, clWhite);
    List.AddMasked(hot, clWhite);
  }
  TColor At(int x, int y) const { return Target.Pixel(x, y); }

  TCustomImageList List;
  plat::TBitmap Target;
};

TEST_F(RDBulletPaint, BulletAndHotspotImagesSelectionBlendAndFrame) {
  TRDHotspotItemInfo hotspot(&Data, &List, 0, 1, rdvaBaseline);
  hotspot.PaintObject(2, 2, 0, Style, {}, Target.Canvas(), &Data);
  EXPECT_EQ(At(3, 3), kRed);  // at (x + spacing, y + spacing)
  EXPECT_EQ(At(2, 2), clWhite);

  // Hot: the hot image, its transparent pixel left out.
  hotspot.PaintObject(10, 2, 0, Style, {rddsHoveredJump}, Target.Canvas(), &Data);
  EXPECT_EQ(At(12, 4), kGreen);
  EXPECT_EQ(At(11, 3), clWhite);

  // Selected: blended half and half with the selection colour (red with
  // blue: 127, 0, 127); the transparent pixel stays out.
  hotspot.PaintObject(2, 10, 0, Style, {rddsSelected, rddsFocused}, Target.Canvas(), &Data);
  EXPECT_EQ(At(4, 12), plat::RGB(127, 0, 127));
  hotspot.PaintObject(10, 10, 0, Style, {rddsSelected, rddsHoveredJump, rddsFocused}, Target.Canvas(), &Data);
  EXPECT_EQ(At(11, 11), clWhite);
  EXPECT_EQ(At(12, 12), plat::RGB(0, 127, 127));
}

TEST_F(RDBulletPaint, SelectedBulletWithTheNoColourIsDrawnUnblended) {
  Style.SelColor = clNone;
  TRDBulletItemInfo bullet(&Data, &List, 0, rdvaBaseline);
  bullet.PaintObject(2, 2, 0, Style, {rddsSelected, rddsFocused}, Target.Canvas(), &Data);
  EXPECT_EQ(At(3, 3), kRed);

  // The bullet draws the current frame but no selection frame.
  RecordingCanvas canvas;
  Style.SelColor = kBlue;
  bullet.PaintObject(2, 2, 0, Style, {rddsSelected, rddsHot, rddsFocused}, canvas, &Data);
  const auto frames = canvas.RecordsOf(Op::Rectangle);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].Box, plat::Rect(1, 1, 9, 9));
  EXPECT_EQ(frames[0].PenColor, kGreen);
}

// --- Rules -------------------------------------------------------------------------

class RDRulePaint : public RDItemPaint {
 protected:
  // The lines and rectangles a rule drew, as (kind, points or box, colour,
  // pen width).
  std::vector<RecordingCanvas::Record> Shapes() const {
    std::vector<RecordingCanvas::Record> out;
    for (const auto& r : Canvas.Records())
      if (r.Kind == Op::Line || r.Kind == Op::Rectangle) out.push_back(r);
    return out;
  }
};

TEST_F(RDRulePaint, RuleStylesOnScreen) {
  TRDBreakItemInfo rule(&Data, 3, rdbsLine, kRed);
  rule.PaintFullLine(10, 200, 20, Style, {}, Canvas);
  auto shapes = Shapes();
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].Kind, Op::Line);
  EXPECT_EQ(shapes[0].Points, (std::vector<plat::TPoint>{{15, 25}, {195, 25}}));
  EXPECT_EQ(shapes[0].PenWidth, 3);
  EXPECT_EQ(shapes[0].PenColor, kRed);
  EXPECT_EQ(shapes[0].PenStyle, plat::psInsideFrame);
  // The pen is left at width 1, solid.
  EXPECT_EQ(Canvas.Pen().Width(), 1);
  EXPECT_EQ(Canvas.Pen().Style(), plat::psSolid);

  // Rectangle: an outline of the rule's width in height, centred on the
  // line, with a one-pixel pen.
  Canvas.Clear();
  rule.Style = rdbsRectangle;
  rule.LineWidth = 4;
  rule.PaintFullLine(10, 200, 20, Style, {}, Canvas);
  shapes = Shapes();
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].Kind, Op::Rectangle);
  EXPECT_EQ(shapes[0].Box, plat::Rect(15, 23, 195, 27));
  EXPECT_EQ(shapes[0].PenWidth, 1);
  EXPECT_EQ(shapes[0].BrushColor, clNone);

  // Sunken box, one pixel narrower on the right: left and top edges in the
  // button shadow, right and bottom in the button face.
  Canvas.Clear();
  rule.Style = rdbs3d;
  rule.PaintFullLine(10, 200, 20, Style, {}, Canvas);
  shapes = Shapes();
  ASSERT_EQ(shapes.size(), 4u);
  const TColor shadow = plat::ColorToRGB(clBtnShadow), face = plat::ColorToRGB(clBtnFace);
  const std::vector<std::pair<std::vector<plat::TPoint>, TColor>> edges = {
      {{{15, 26}, {15, 23}}, shadow},
      {{{15, 23}, {193, 23}}, shadow},
      {{{193, 23}, {193, 26}}, face},
      {{{193, 26}, {15, 26}}, face},
  };
  for (size_t i = 0; i < edges.size(); ++i) {
    EXPECT_EQ(shapes[i].Points, edges[i].first) << i;
    EXPECT_EQ(shapes[i].PenColor, edges[i].second) << i;
  }
}

TEST_F(RDRulePaint, SelectedRuleAndTheNoColour) {
  // clNone takes text style 0's colour; selected, the line is drawn over it
  // in the selection colour and the rule's width.
  Style.TextStyles().GetStyle(0).Color = 0x123456;
  TRDBreakItemInfo rule(&Data, 2, rdbsRectangle, clNone);
  rule.PaintFullLine(0, 100, 0, Style, {rddsSelected}, Canvas);
  auto shapes = Shapes();
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[0].PenColor, 0x123456);
  EXPECT_EQ(shapes[1].Kind, Op::Line);
  EXPECT_EQ(shapes[1].Points, (std::vector<plat::TPoint>{{5, 5}, {95, 5}}));
  EXPECT_EQ(shapes[1].PenColor, 0x808080);  // inactive: no focus
  EXPECT_EQ(shapes[1].PenWidth, 2);

  // A selection colour of clNone draws nothing over it.
  Canvas.Clear();
  Style.InactiveSelColor = clNone;
  rule.PaintFullLine(0, 100, 0, Style, {rddsSelected}, Canvas);
  EXPECT_EQ(Shapes().size(), 1u);
}

// --- Printing at 300 pixels per inch -------------------------------------------------

class RDItemPrint : public RDRulePaint {
 protected:
  RDItemPrint() { Canvas.SetPixelsPerInch(300, 300); }
  const TRDResolution Res{96, 96, 300, 300};
};

TEST_F(RDItemPrint, PictureIsStretchedIntoItsScaledRectangleAndClipped) {
  auto item = Picture(std::make_unique<TBitmapGraphic>(SolidBitmap(96, 48, kRed)));
  item->PrintDirect(Canvas, 100, 200, 0, &Data, Res, rdcmPrinterColor);
  const auto bitmaps = Canvas.RecordsOf(Op::Bitmap);
  ASSERT_EQ(bitmaps.size(), 1u);
  // Spacing 1 is 3 device pixels; 96 x 48 pixels are 300 x 150.
  EXPECT_EQ(bitmaps[0].Box, plat::Rect(103, 203, 403, 353));
  EXPECT_TRUE(bitmaps[0].HasClip);
  EXPECT_EQ(bitmaps[0].ClipBounds, plat::Rect(103, 203, 403, 353));
  EXPECT_FALSE(Canvas.HasClip());  // the device state is restored
}

TEST_F(RDItemPrint, RuleStylesScaledAndInPrintColours) {
  // Inset 5 is 16 device pixels; width 2 is 6; the y ratio rounds to 3.
  TRDBreakItemInfo rule(&Data, 2, rdbsLine, clBtnShadow);
  rule.PrintDirect(Canvas, 100, 200, 1000, &Data, Res, rdcmPrinterColor);
  auto shapes = Shapes();
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].Points, (std::vector<plat::TPoint>{{116, 216}, {984, 216}}));
  EXPECT_EQ(shapes[0].PenWidth, 6);
  EXPECT_EQ(shapes[0].PenColor, 0x808080);

  Canvas.Clear();
  rule.Style = rdbsRectangle;
  rule.Color = kRed;
  rule.PrintDirect(Canvas, 100, 200, 1000, &Data, Res, rdcmBlackAndWhite);
  shapes = Shapes();
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].Box, plat::Rect(116, 213, 984, 219));
  EXPECT_EQ(shapes[0].PenWidth, 3);
  EXPECT_EQ(shapes[0].PenColor, clBlack);

  // The sunken box: three nested outlines, colours through the mode.
  Canvas.Clear();
  rule.Style = rdbs3d;
  rule.PrintDirect(Canvas, 100, 200, 1000, &Data, Res, rdcmPrinterColor);
  shapes = Shapes();
  ASSERT_EQ(shapes.size(), 12u);
  EXPECT_EQ(shapes[0].Points, (std::vector<plat::TPoint>{{116, 218}, {116, 213}}));
  EXPECT_EQ(shapes[0].PenColor, 0x808080);
  EXPECT_EQ(shapes[2].PenColor, 0xC0C0C0);
  EXPECT_EQ(shapes[8].Points, (std::vector<plat::TPoint>{{118, 216}, {118, 215}}));
  EXPECT_EQ(shapes[10].Points, (std::vector<plat::TPoint>{{980, 215}, {980, 216}}));
  EXPECT_EQ(Canvas.Pen().Width(), 1);

  // clNone prints in text style 0's colour, converted.
  Canvas.Clear();
  rule.Style = rdbsLine;
  rule.Color = clNone;
  Style.TextStyles().GetStyle(0).Color = clWindowText;
  rule.PrintDirect(Canvas, 0, 0, 500, &Data, Res, rdcmPrinterColor);
  ASSERT_EQ(Shapes().size(), 1u);
  EXPECT_EQ(Shapes()[0].PenColor, clBlack);
}

// A sheet of painted items for a person to look at: the three rule styles,
// a selected rule, a picture with the current and selection frames, a
// selected bullet and a hotspot under the pointer.
TEST_F(RDBulletPaint, SheetOfPaintedItemsToLookAt) {
  plat::TBitmap sheet = SolidBitmap(240, 110, clWhite);
  plat::TCanvas& canvas = sheet.Canvas();
  int top = 0;
  for (TRDBreakStyle ruleStyle : {rdbsLine, rdbsRectangle, rdbs3d}) {
    TRDBreakItemInfo(&Data, 4, ruleStyle, kRed).PaintFullLine(0, 240, top, Style, {}, canvas);
    top += 12;
  }
  TRDBreakItemInfo(&Data, 2, rdbsLine, clNone).PaintFullLine(0, 240, top, Style, {rddsSelected, rddsFocused}, canvas);
  auto picture = Picture(std::make_unique<TBitmapGraphic>(SolidBitmap(40, 30, kGreen)));
  picture->spacing = 3;
  picture->PaintObject(10, 60, 0, Style, {rddsSelected, rddsHot, rddsFocused}, canvas, &Data);
  TRDBulletItemInfo bullet(&Data, &List, 0, rdvaBaseline);
  bullet.PaintObject(80, 60, 0, Style, {rddsSelected, rddsFocused}, canvas, &Data);
  TRDHotspotItemInfo hotspot(&Data, &List, 0, 1, rdvaBaseline);
  hotspot.PaintObject(100, 60, 0, Style, {rddsHoveredJump, rddsHot}, canvas, &Data);
  EXPECT_EQ(sheet.Pixel(20, 75), kGreen);
  EXPECT_EQ(sheet.Pixel(9, 59), kGreen);  // the current frame
  sheet.SaveToFile(testsupport::OutputDir() + "/richdoc_items.png");
}

// --- Palette copies -------------------------------------------------------------------

TEST_F(RDItemPaint, PaletteCopyIsMadeKeptAndDropped) {
  auto item = Picture();
  TRDLogPalette palette;
  palette.Entries = {kRed, kBlue};
  // No palette, or an action that makes no copies: none.
  item->UpdatePalette(rdpaCreateCopies, false, nullptr, false);
  EXPECT_FALSE(item->ImageCopy);
  item->UpdatePalette(rdpaAssignPalette, false, &palette, false);
  EXPECT_FALSE(item->ImageCopy);
  // A copy action with a palette makes a copy of the same class.
  item->UpdatePalette(rdpaCreateCopies, false, &palette, false);
  ASSERT_TRUE(item->ImageCopy);
  EXPECT_EQ(item->ImageCopy->ClassName(), "TBitmap");
  const TGraphic* copy = item->ImageCopy.get();
  // Kept when asked (a copy action, no re-creation); otherwise made anew
  // or dropped.
  item->UpdatePalette(rdpaCreateCopiesEx, false, &palette, true);
  EXPECT_EQ(item->ImageCopy.get(), copy);
  item->UpdatePalette(rdpaCreateCopies, true, &palette, true);
  ASSERT_TRUE(item->ImageCopy);
  item->UpdatePalette(rdpaDoNothing, false, &palette, true);
  EXPECT_FALSE(item->ImageCopy);
}

}  // namespace
}  // namespace richdoc
