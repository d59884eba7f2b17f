// Text measurement and output through the screen-compatible canvas.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/draw/FontMapping.h"
#include "platform/draw/QPainterCanvas.h"

namespace plat {
namespace {

// Needs Liberation Sans to be installed. Names match without regard to case ("times new roman");
// Symbol and unknown names fall back to DejaVu Sans when it is installed, and otherwise to
// Liberation Sans.
TEST(FontMappingTest, WindowsNamesMapOntoInstalledMetricCompatibleFamilies) {
  ASSERT_TRUE(FontFamilyInstalled("Liberation Sans")) << "fonts-liberation2 is needed";
  EXPECT_EQ(MapFontFamily("Arial"), "Liberation Sans");
  EXPECT_EQ(MapFontFamily("MS Sans Serif"), "Liberation Sans");
  EXPECT_EQ(MapFontFamily("times new roman"), "Liberation Serif");
  EXPECT_EQ(MapFontFamily("Courier New"), "Liberation Mono");
  const std::string fallback = FontFamilyInstalled("DejaVu Sans") ? "DejaVu Sans" : "Liberation Sans";
  EXPECT_EQ(MapFontFamily("Symbol"), fallback);
  EXPECT_EQ(MapFontFamily("No Such Font"), fallback);
}

// A negative height is the character height in pixels at 96 per inch, rounded: 8 points × 96 / 72
// = 10.67 → -11, 10 → 13.33 → -13, 12 → 16 → -16.
TEST(FontTest, SizeAndHeightThroughNinetySixPixelsPerInch) {
  TFont f;
  EXPECT_EQ(f.Name(), "MS Sans Serif");
  EXPECT_EQ(f.Height(), -11);
  EXPECT_EQ(f.Size(), 8);
  f.SetSize(10);
  EXPECT_EQ(f.Height(), -13);
  f.SetSize(12);
  EXPECT_EQ(f.Height(), -16);
  // OnChange fires only on a real change: size 12 again fires nothing and the style fires once.
  // FontEmPixels gives 16, the size of the height.
  int changes = 0;
  f.OnChange = [&] { ++changes; };
  f.SetSize(12);
  f.SetStyle(fsBold | fsItalic);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(FontEmPixels(f), 16);
}

TEST(TextMeasureTest, WidthIsTheSumOfIntegerAdvancesPlusExtra) {
  QPainterCanvas canvas;
  canvas.Font().SetName("Arial");
  canvas.Font().SetSize(10);
  const std::string text = "Hello, World! AVAV To";
  int sum = 0;
  // Each byte is read as unsigned before widening, so bytes above 127 do not turn negative; the
  // width is the sum of these integer widths.
  for (char c : text) sum += canvas.CharWidthW(static_cast<char16_t>(static_cast<unsigned char>(c)));
  EXPECT_EQ(canvas.TextWidth(text), sum);
  EXPECT_EQ(canvas.TextWidth("AV") + canvas.TextWidth("AV"), canvas.TextWidth("AVAV"));  // no kerning
  EXPECT_LT(canvas.TextWidth("iiii"), canvas.TextWidth("WWWW"));
  // The extra spacing is added once per character: 21 characters add 42.
  canvas.SetTextCharacterExtra(2);
  EXPECT_EQ(canvas.TextWidth(text), sum + 2 * static_cast<int>(text.size()));
  canvas.SetTextCharacterExtra(0);

  const TTextMetric tm = canvas.GetTextMetrics();
  // The cell height is ascent plus descent; the internal leading is what it has beyond the
  // 13-pixel em of a 10-point font.
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  EXPECT_GE(tm.tmHeight, 13);
  EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 13);
  EXPECT_GT(tm.tmAveCharWidth, 0);
  EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
  EXPECT_EQ(canvas.TextHeight("x"), tm.tmHeight);

  // A positive height is the cell height.
  TFont cell;
  cell.SetName("Arial");
  // Setting the measured cell height as a positive height gives a second canvas the same tmHeight.
  cell.SetHeight(tm.tmHeight);
  QPainterCanvas other;
  other.Font().Assign(cell);
  EXPECT_EQ(other.GetTextMetrics().tmHeight, tm.tmHeight);
}

// A font of another width (a logical font's average width) scales every
// advance by that width over the font's own average width, and so does the
// drawn glyph run.
TEST(TextMeasureTest, FontWidthScalesAdvances) {
  QPainterCanvas canvas;
  canvas.Font().SetName("Courier New");
  canvas.Font().SetSize(20);
  const int average = canvas.GetTextMetrics().tmAveCharWidth;
  const int normal = canvas.TextWidth("MMMM");
  // Twice the average width doubles each advance, so "MMMM" measures twice as much; 0 gives the
  // font's own widths back.
  canvas.Font().SetWidth(average * 2);
  EXPECT_EQ(canvas.GetTextMetrics().tmAveCharWidth, average * 2);
  EXPECT_EQ(canvas.TextWidth("MMMM"), normal * 2);
  canvas.Font().SetWidth(0);
  EXPECT_EQ(canvas.TextWidth("MMMM"), normal);

  QImage wide(200, 40, QImage::Format_RGB32);
  wide.fill(Qt::white);
  QPainterCanvas painter(&wide);
  painter.Font().Assign(canvas.Font());
  painter.Font().SetWidth(average * 2);
  painter.Brush().SetStyle(bsClear);
  painter.TextOut(0, 0, "MM");
  painter.End();
  int rightmost = 0;
  for (int y = 0; y < wide.height(); ++y)
    for (int x = 0; x < wide.width(); ++x)
      if (qGray(wide.pixel(x, y)) < 128) rightmost = std::max(rightmost, x);
  // normal / 2 is the unscaled width of "MM", so ink past it plus one average width shows that the
  // drawn glyphs were stretched too.
  EXPECT_GT(rightmost, normal / 2 + average);  // the glyphs are stretched too
}

TEST(TextMeasureTest, FittingCountsAndPartialExtents) {
  QPainterCanvas canvas;
  canvas.Font().SetName("Courier New");
  canvas.Font().SetSize(10);
  // In a monospaced font every width is w.
  const int w = canvas.CharWidthW(u'a');
  ASSERT_GT(w, 0);
  EXPECT_EQ(canvas.CharWidthW(u'W'), w);  // monospaced
  int fit = -1;
  std::vector<int> dx;
  // A limit of 3w + 1 fits 3 characters, while size.cx is still the whole string, 6w, and dx holds
  // the running sums.
  TSize size = canvas.GetTextExtentExPoint("abcdef", 3 * w + 1, &fit, &dx);
  EXPECT_EQ(fit, 3);
  EXPECT_EQ(size.cx, 6 * w);
  EXPECT_EQ(dx, (std::vector<int>{w, 2 * w, 3 * w, 4 * w, 5 * w, 6 * w}));
  // Exactly 3w still fits 3: a character fits when its end reaches the limit.
  canvas.GetTextExtentExPoint("abcdef", 3 * w, &fit, nullptr);
  EXPECT_EQ(fit, 3);
  // An empty string gives 0 and clears dx.
  canvas.GetTextExtentExPoint("", 100, &fit, &dx);
  EXPECT_EQ(fit, 0);
  EXPECT_TRUE(dx.empty());
  // The range 'a' to 'c' includes both ends: three widths.
  EXPECT_EQ(canvas.GetCharWidth('a', 'c'), (std::vector<int>{w, w, w}));
}

// Leftmost column holding a dark pixel in [from, to), or -1.
int FirstInk(const QImage& img, int from, int to) {
  // Columns are the outer loop, so the first dark pixel found lies in the leftmost such column.
  for (int x = from; x < to; ++x)
    for (int y = 0; y < img.height(); ++y)
      if (qGray(img.pixel(x, y)) < 128) return x;
  return -1;
}

TEST(TextDrawTest, GlyphsStandAtTheGivenAdvances) {
  QImage img(80, 20, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    // The canvas lives only inside this block, so its painting is finished before the image is
    // read.
    QPainterCanvas canvas(&img);
    canvas.Font().SetName("Arial");
    canvas.Font().SetSize(10);
    canvas.Font().SetColor(clBlack);
    canvas.Brush().SetStyle(bsClear);
    const int advances[] = {30, 30};
    canvas.ExtTextOut(0, 0, 0, nullptr, "ll", advances);
  }
  // With advances of 30, the second 'l' starts 30 pixels after the first, whatever the glyph's own
  // width.
  const int first = FirstInk(img, 0, 30);
  const int second = FirstInk(img, 30, 80);
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  EXPECT_EQ(second - first, 30);
}

// With TA_RIGHT the cell runs from 50 − width to 49: the yellow brush fills it from corner to
// corner, and columns 50 and 50 − width − 1 stay white.
TEST(TextDrawTest, OpaqueBackgroundFollowsTheBrushAndAlignmentMovesTheText) {
  QImage img(60, 20, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainterCanvas canvas(&img);
  canvas.Font().SetName("Arial");
  canvas.Font().SetColor(clBlack);
  canvas.Brush().SetColor(clYellow);
  const int width = canvas.TextWidth("A");
  const int height = canvas.TextHeight("A");
  canvas.SetTextAlign(TA_RIGHT | TA_TOP);
  canvas.TextOut(50, 0, "A");  // the cell ends at x 50
  canvas.End();
  EXPECT_EQ(img.pixel(50 - width, 0) & 0xFFFFFF, 0xFFFF00u);
  EXPECT_EQ(img.pixel(49, height - 1) & 0xFFFFFF, 0xFFFF00u);
  EXPECT_EQ(img.pixel(50, 0) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(img.pixel(50 - width - 1, 0) & 0xFFFFFF, 0xFFFFFFu);
  // With a clear brush nothing but the glyph is drawn; the current
  // position moves with TA_UPDATECP.
  canvas.Brush().SetStyle(bsClear);
  // Clearing the brush switches the background mode to TRANSPARENT.
  EXPECT_EQ(canvas.BkMode(), TRANSPARENT);
  // With TA_UPDATECP the text starts at the current position, 3, not at the x passed in, and the
  // position moves on by the text's width.
  canvas.SetTextAlign(TA_UPDATECP);
  canvas.MoveTo(3, 0);
  canvas.TextOut(0, 0, "AB");
  EXPECT_EQ(canvas.PenPos().X, 3 + canvas.TextWidth("AB"));
}

// "WWWW" at 14 points is far wider than 10 pixels, yet no ink falls at column 10 or beyond.
TEST(TextDrawTest, TextRectClipsToItsRectangle) {
  QImage img(40, 20, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainterCanvas canvas(&img);
  canvas.Font().SetName("Arial");
  canvas.Font().SetSize(14);
  canvas.Font().SetColor(clBlack);
  canvas.Brush().SetStyle(bsClear);
  canvas.TextRect(Rect(0, 0, 10, 20), 0, 0, "WWWW");
  canvas.End();
  EXPECT_GE(FirstInk(img, 0, 10), 0);
  EXPECT_EQ(FirstInk(img, 10, 40), -1);
}

}  // namespace
}  // namespace plat
