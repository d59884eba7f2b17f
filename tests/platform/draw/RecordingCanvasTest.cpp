// The recording canvas: fixed metrics, operations as data.
#include <gtest/gtest.h>

#include "platform/draw/Bitmap.h"
#include "platform/draw/RecordingCanvas.h"

namespace plat {
namespace {

using Op = RecordingCanvas::Op;

// Widths come from CharWidth, with CharWidths overriding single characters: "aW a" is 6 + 10 + 6 +
// 6 = 28, and the space takes the default. The height is Ascent plus Descent, 9 + 2 = 11. For
// "aWa" in 16 pixels the running widths are 6, 16 and 22, so two characters fit, since 16 is not
// past the limit.
TEST(RecordingCanvasTest, FixedMetricsMeasureWithoutFonts) {
  RecordingMetrics m;
  m.CharWidth = 6;
  m.CharWidths[u'W'] = 10;
  m.Ascent = 9;
  m.Descent = 2;
  RecordingCanvas c(m);
  EXPECT_EQ(c.TextWidth("aW a"), 6 + 10 + 6 + 6);
  EXPECT_EQ(c.TextHeight("a"), 11);
  EXPECT_EQ(c.GetTextMetrics().tmAscent, 9);
  int fit = 0;
  c.GetTextExtentExPoint("aWa", 16, &fit, nullptr);
  EXPECT_EQ(fit, 2);
  // A metrics function takes the place of the fixed metrics and is asked again for the current
  // font: a height of -20 gives CharWidth 20, so "ab" measures 40.
  c.SetMetricsFunction([](const TFont& f) {
    RecordingMetrics big;
    big.CharWidth = -f.Height();
    return big;
  });
  c.Font().SetHeight(-20);
  EXPECT_EQ(c.TextWidth("ab"), 40);
}

TEST(RecordingCanvasTest, FontMeasuresFollowTheFontAndTheMetrics) {
  RecordingMetrics m;
  m.CharWidth = 6;
  m.CharWidths[u'W'] = 10;
  m.CharWidths[u'\u20AC'] = 7;  // the euro sign, 0x80 in code page 1252
  RecordingCanvas c(m);
  const TCanvas::TFontMeasures& a = c.FontMeasures();
  // The table is indexed by byte value, so the width set on the UTF-16 euro sign turns up at index
  // 0x80.
  EXPECT_EQ(a.AnsiWidths['a'], 6);
  EXPECT_EQ(a.AnsiWidths['W'], 10);
  EXPECT_EQ(a.AnsiWidths[0x80], 7);
  EXPECT_EQ(a.Metrics.tmHeight, m.Ascent + m.Descent);
  // Another font, then the first again (kept); new metrics are measured anew.
  c.Font().SetWidth(12);
  // A font width of 12 against the fixed average of 6 scales each advance by two, so 'a' reads 12.
  EXPECT_EQ(c.FontMeasures().AnsiWidths['a'], 12);
  // Width 0 again: the measures kept for the first font come back, 6 for 'a'.
  c.Font().SetWidth(0);
  c.Font().SetColor(clRed);  // the colour does not matter
  EXPECT_EQ(c.FontMeasures().AnsiWidths['a'], 6);
  // SetMetrics has to drop the kept measures, or 'a' would still read 6 here.
  m.CharWidth = 9;
  c.SetMetrics(m);
  EXPECT_EQ(c.FontMeasures().AnsiWidths['a'], 9);
  // A new metrics function also drops what was kept.
  c.SetMetricsFunction([](const TFont&) {
    RecordingMetrics big;
    big.CharWidth = 20;
    return big;
  });
  EXPECT_EQ(c.FontMeasures().AnsiWidths['a'], 20);
}

// Font width 12 over CharWidth 8 is a factor of 1.5: "ab" is 2 × 12 = 24, and 'i' at 3 becomes
// 4.5, which rounds to 5. The reported average width is the font width, 12.
TEST(RecordingCanvasTest, FontWidthScalesTheFixedAdvances) {
  RecordingMetrics m;
  m.CharWidth = 8;
  m.CharWidths[u'i'] = 3;
  RecordingCanvas canvas(m);
  canvas.Font().SetWidth(12);  // 150 %
  EXPECT_EQ(canvas.TextWidth("ab"), 24);
  EXPECT_EQ(canvas.TextWidth("i"), 5);  // 4.5 rounds up
  EXPECT_EQ(canvas.GetTextMetrics().tmAveCharWidth, 12);
}

TEST(RecordingCanvasTest, RecordsOperationsInDeviceCoordinatesWithResolvedColours) {
  RecordingCanvas c;
  // System colours are resolved to RGB when they are recorded: the test expects 0x808080 for this
  // pen and 0xC0C0C0 for clBtnFace.
  c.Pen().SetColor(clBtnShadow);
  c.MoveTo(1, 2);
  c.LineTo(5, 2);
  c.Brush().SetColor(clBtnFace);
  // The moved origin is applied before recording: the fill at (0,0,4,4) lands at (10,20,14,24) and
  // text at (1,1) lands at (11,21).
  c.MoveWindowOrg(10, 20);
  c.FillRect(Rect(0, 0, 4, 4));
  c.Brush().SetStyle(bsClear);
  c.FillRect(Rect(0, 0, 4, 4));  // nothing: clear brush
  c.Font().SetColor(clRed);
  c.TextOut(1, 1, "Hi");
  // Only three records: the line, the first fill and the text, because the clear-brush fill adds
  // none.
  ASSERT_EQ(c.Records().size(), 3u);
  const auto& line = c.Records()[0];
  EXPECT_EQ(line.Kind, Op::Line);
  EXPECT_EQ(line.Points, (std::vector<TPoint>{{1, 2}, {5, 2}}));
  // LineTo leaves the end pixel out, as the record shows.
  EXPECT_FALSE(line.IncludeEnd);
  EXPECT_EQ(line.Color, 0x808080);
  const auto& fill = c.Records()[1];
  EXPECT_EQ(fill.Kind, Op::FillRect);
  EXPECT_EQ(fill.Box, Rect(10, 20, 14, 24));
  EXPECT_EQ(fill.Color, 0xC0C0C0);
  const auto& text = c.Records()[2];
  EXPECT_EQ(text.AnsiText(), "Hi");
  EXPECT_EQ(text.Points[0], TPoint(11, 21));
  EXPECT_EQ(text.Advances, (std::vector<int>{8, 8}));
  EXPECT_EQ(text.Color, clRed);
  // Not opaque, because the brush was cleared before TextOut; the text background follows the
  // brush.
  EXPECT_FALSE(text.Opaque);
  EXPECT_EQ(c.Texts(), (std::vector<std::string>{"Hi"}));
}

TEST(RecordingCanvasTest, DrawTextLaysOutLinesAndTheAccelerator) {
  RecordingCanvas c;  // 8 pixels a character, 13 high
  c.Brush().SetStyle(bsClear);
  TRect calc(0, 0, 100, 0);
  // With DT_CALCRECT only the rectangle changes: the ampersand is dropped, so 4 characters × 8 =
  // 32 wide and one line of 13, which is also the return value.
  EXPECT_EQ(c.DrawText("&Save", calc, DT_CALCRECT | DT_SINGLELINE), 13);
  EXPECT_EQ(calc, Rect(0, 0, 32, 13));
  TRect r(0, 0, 100, 33);
  // Centred in 100 × 33: x = (100 − 32) / 2 = 34, y = (33 − 13) / 2 = 10.
  c.DrawText("&Save", r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  auto texts = c.RecordsOf(Op::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].AnsiText(), "Save");
  EXPECT_EQ(texts[0].Points[0], TPoint(34, 10));
  // The accelerator becomes a one-pixel fill under 'S', from x 34 to 42, one 8-pixel character, at
  // row 21 inside the line that starts at 10.
  auto underline = c.RecordsOf(Op::FillRect);
  ASSERT_EQ(underline.size(), 1u);
  EXPECT_EQ(underline[0].Box, Rect(34, 21, 42, 22));

  c.Clear();
  TRect wrap(0, 0, 48, 100);  // six characters a line
  // Words break at 48 pixels into three lines, 3 × 13 = 39 high; the widest line, "three", is 5 ×
  // 8 = 40, so the rectangle narrows to 40.
  EXPECT_EQ(c.DrawText("one two three", wrap, DT_WORDBREAK | DT_CALCRECT), 39);
  EXPECT_EQ(wrap.Width(), 40);
  c.DrawText("one two three", wrap, DT_WORDBREAK | DT_NOPREFIX);
  EXPECT_EQ(c.Texts(), (std::vector<std::string>{"one", "two", "three"}));
  // The third line starts 2 × 13 = 26 down.
  EXPECT_EQ(c.RecordsOf(Op::Text)[2].Points[0], TPoint(0, 26));
}

TEST(RecordingCanvasTest, ExtTextOutWithAdvancesOpaqueAndClipped) {
  RecordingCanvas c;
  c.Brush().SetColor(clWhite);  // opaque mode, white background
  const TRect r(0, 0, 20, 13);
  const int dx[] = {5, 7};
  // ETO_OPAQUE records the rectangle as Box and the brush colour as background; ETO_CLIPPED sets
  // Clipped; the given dx values are kept as advances instead of measured ones.
  c.ExtTextOut(2, 0, ETO_OPAQUE | ETO_CLIPPED, &r, "ab", dx);
  const auto& t = c.Records().back();
  EXPECT_EQ(t.Advances, (std::vector<int>{5, 7}));
  EXPECT_TRUE(t.Opaque);
  EXPECT_EQ(t.Box, r);
  EXPECT_TRUE(t.Clipped);
  EXPECT_EQ(t.BrushColor, clWhite);
  // Baseline and centre: x = 50 − 32 / 2 = 34, y = 40 − 10 = 30.
  c.SetTextAlign(TA_BASELINE | TA_CENTER);
  c.TextOut(50, 40, "abcd");  // 32 wide, ascent 10
  EXPECT_EQ(c.Records().back().Points[0], TPoint(34, 30));
}

// Pixel reads back what SetPixel recorded and gives clNone for any other point. A bitmap records
// its 4 × 2 box at (7,8), and once it is marked transparent the test expects clWhite as its
// transparent colour.
TEST(RecordingCanvasTest, PixelsAndBitmapsAreRecorded) {
  RecordingCanvas c;
  c.SetPixel(3, 4, clBlue);
  EXPECT_EQ(c.Pixel(3, 4), clBlue);
  EXPECT_EQ(c.Pixel(0, 0), clNone);
  TBitmap b(4, 2);
  b.SetTransparent(true);
  c.Draw(7, 8, b);
  const auto& r = c.Records().back();
  EXPECT_EQ(r.Kind, Op::Bitmap);
  EXPECT_EQ(r.Box, Rect(7, 8, 11, 10));
  EXPECT_EQ(r.Transparent, clWhite);
}

}  // namespace
}  // namespace plat
