// The document painted into images with real fonts: a few pixels of the
// selection and the paragraph background, buffered painting against
// painting in place, a failure shown instead of the document, and one
// styled, justified document with a selection rendered for a person to
// look at (test-output/richdoc-paint-document.png).
#include <gtest/gtest.h>

#include <QImage>
#include <stdexcept>

#include "TestSupport.h"
#include "platform/draw/QPainterCanvas.h"
#include "richdoc/core/paint/RDPaint.h"
#include "tests/richdoc/core/layout/ListTestSupport.h"
#include "tests/richdoc/core/paint/PaintTestSupport.h"

namespace richdoc {
namespace {

using painttest::TPaintData;
using plat::TRect;

constexpr TColor kSel = plat::RGB(0, 0, 200);
constexpr TColor kInactiveSel = plat::RGB(160, 160, 160);
constexpr TColor kParaBack = plat::RGB(0xC0, 0xFF, 0xC0);

TColor PixelAt(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return plat::RGB(qRed(p), qGreen(p), qBlue(p));
}

// A document on an image of the client area's size (white, or a colour no
// painting uses, to see what was left alone).
class RDPaintImage : public ::testing::Test {
 protected:
  RDPaintImage() : image(300, 80, QImage::Format_RGB32), canvas(&image), data(&style, &canvas) {
    image.fill(Qt::magenta);
    data.ClientHeight = 80;
    data.Color = clWhite;
    style.SelColor = kSel;
    style.InactiveSelColor = kInactiveSel;
    para = style.ParaStyles().Count();
    style.ParaStyles().Add()->Background.Color = kParaBack;
  }
  // What the control paints: background, then the document.
  void PaintInPlace(QImage& target) {
    plat::QPainterCanvas c(&target);
    const TRect all = plat::Rect(0, 0, target.width(), target.height());
    data.DrawBackground(c, all);
    data.Draw(c, all);
    c.End();
  }
  TColor At(int x, int y) {
    canvas.End();
    return PixelAt(image, x, y);
  }

  TRDStyle style;
  QImage image;
  plat::QPainterCanvas canvas;
  TPaintData data;
  int para = 0;
};

TEST_F(RDPaintImage, SelectionAndParagraphBackgroundPixels) {
  data.Text("Hello world", 0, para);
  data.Text("Next", 0, 0);
  data.FormatAll();
  const TRDDrawLineInfo& line = *data.DrawItems()[0];
  const int selLeft = line.Left + canvas.TextWidth("Hello ");
  for (bool focused : {true, false}) {
    SCOPED_TRACE(focused);
    data.Focused = focused;
    data.SetSelectionBoundsInDrawItems(0, 7, 0, 12);  // "world"
    PaintInPlace(image);
    // The top row of a text cell holds no glyph: the text's background.
    EXPECT_EQ(At(selLeft + 2, line.Top), focused ? kSel : kInactiveSel);
    EXPECT_EQ(At(line.Left + 2, line.Top), kParaBack);
    // The paragraph background runs to the text width (left margin 5 +
    // 290), one pixel more, and no further.
    EXPECT_EQ(At(295, line.Top + 3), kParaBack);
    EXPECT_EQ(At(297, line.Top + 3), clWhite);
    EXPECT_EQ(At(3, line.Top + 3), clWhite);
    // The next paragraph has no background.
    const TRDDrawLineInfo& next = *data.DrawItems()[1];
    EXPECT_EQ(At(200, next.Top + 3), clWhite);
  }
}

TEST_F(RDPaintImage, BufferedPaintingEqualsPaintingInPlace) {
  data.Text("Buffered painting of a clip rectangle", 0, para);
  data.Text("second paragraph", 0, 0);
  data.FormatAll();
  data.SetSelectionBoundsInDrawItems(0, 3, 1, 5);
  QImage reference(image.size(), QImage::Format_RGB32);
  reference.fill(Qt::magenta);
  PaintInPlace(reference);

  std::vector<std::string> order;
  TRDBufferedPaintHooks hooks;
  hooks.HideXorDrawings = [&] { order.push_back("hide"); };
  hooks.ShowXorDrawings = [&] { order.push_back("show"); };
  hooks.BeforeBackground = [&](plat::TCanvas&, const TRect&) { order.push_back("background"); };
  hooks.BeforeDraw = [&](plat::TCanvas&, const TRect&) { order.push_back("draw"); };
  hooks.AfterDraw = [&](plat::TCanvas&, const TRect& r) {
    order.push_back("after");
    EXPECT_EQ(r, plat::Rect(20, 4, 210, 40));
  };
  const TRect clip = plat::Rect(20, 4, 210, 40);
  canvas.SelectClipRect(&clip);
  PaintBuffered(data, canvas, hooks);
  canvas.End();
  EXPECT_EQ(order, (std::vector<std::string>{"hide", "background", "draw", "after", "show"}));
  EXPECT_EQ(data.Decorations.OffsetX, 20);
  EXPECT_EQ(data.Decorations.OffsetY, 4);
  int differing = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const bool inside = clip.Contains(x, y);
      const QRgb expected = inside ? reference.pixel(x, y) : QColor(Qt::magenta).rgb();
      if (image.pixel(x, y) != expected) ++differing;
    }
  EXPECT_EQ(differing, 0);
}

// What a failure shows: a white page with the error line.
QImage ErrorPage(int width, int height, const std::string& text) {
  QImage page(width, height, QImage::Format_RGB32);
  page.fill(Qt::white);
  plat::QPainterCanvas c(&page);
  c.Font().SetName("Arial");
  c.Font().SetSize(10);
  c.Font().SetColor(clRed);
  c.Brush().SetColor(clWhite);
  c.TextOut(0, 0, "Error:" + text);
  c.End();
  return page;
}

TEST_F(RDPaintImage, FailureShowsItsTextInPlaceOfTheDocument) {
  data.Text("This text fails to paint", 0, para);
  data.FormatAll();
  int shown = 0;
  style.OnDrawStyleText = [&](TRDStyle&, const std::string&, plat::TCanvas& c, int, int, int, int, int, int,
                              TRDDrawStates, bool&) {
    // Leave the canvas in a state of its own first.
    c.IntersectClipRect(0, 0, 5, 5);
    c.SetWindowOrg(30, 30);
    ++shown;
    if (shown == 1) throw ERichDocError(errWrongItemInfo);
    throw 42;  // not even an exception class
  };
  for (const std::string& text : {std::string(errWrongItemInfo), std::string("Unknown error.")}) {
    SCOPED_TRACE(text);
    image.fill(Qt::magenta);
    const TRect clip = plat::Rect(40, 10, 290, 70);
    canvas.SelectClipRect(&clip);
    EXPECT_NO_THROW(PaintBuffered(data, canvas));
    canvas.End();
    const QImage expected = ErrorPage(clip.Width(), clip.Height(), text);
    EXPECT_EQ(image.copy(clip.Left, clip.Top, clip.Width(), clip.Height()), expected);
    EXPECT_EQ(At(39, 30), plat::clFuchsia);  // outside the clip: untouched
  }
}

// A document on a whole image (black where nothing paints), as the
// report window shows it: margins 12 and 10 on a white page.
struct TDocumentImage {
  TDocumentImage(TRDStyle& style, int width, int height)
      : Image(width, height, QImage::Format_RGB32), Canvas(&Blackened(Image)), Data(&style, &Canvas) {
    Data.ClientWidth = width;
    Data.ClientHeight = height;
    Data.LeftMargin = Data.RightMargin = 12;
    Data.TopMargin = 10;
    Data.Color = clWhite;
  }
  static QImage& Blackened(QImage& image) {
    image.fill(Qt::black);
    return image;
  }
  QImage Image;
  plat::QPainterCanvas Canvas;
  TPaintData Data;
};

// One styled, justified document with a selection, for a person to look
// at; painted as the control paints it (buffered, the whole client area).
TEST(RDPaintDocument, RendersAStyledJustifiedDocumentWithASelection) {
  TRDStyle style;
  style.TextStyles()[1].Size = 14;  // heading
  TFontInfo& mono = *style.TextStyles().Add();
  mono.FontName = "Courier New";
  mono.Color = plat::RGB(0x60, 0x20, 0x80);
  mono.BackColor = plat::RGB(0xF4, 0xEE, 0xFF);
  const int monoStyle = style.TextStyles().Count() - 1;

  TParaInfo& justified = *style.ParaStyles().Add();
  justified.Alignment = rdaJustify;
  justified.SpaceBefore = 6;
  justified.SpaceAfter = 6;
  justified.LeftIndent = 8;
  justified.RightIndent = 8;
  justified.FirstIndent = 16;
  justified.Background.Color = plat::RGB(0xFF, 0xFA, 0xE8);
  justified.Background.BorderOffsets = {4, 4, 2, 2};
  justified.Border.Style = rdbDouble;
  justified.Border.Color = plat::RGB(0xC0, 0x90, 0x30);
  justified.Border.BorderOffsets = {4, 4, 2, 2};
  const int justifiedPara = style.ParaStyles().Count() - 1;
  TParaInfo& right = *style.ParaStyles().Add();
  right.Alignment = rdaRight;
  const int rightPara = style.ParaStyles().Count() - 1;

  TDocumentImage page(style, 480, 330);
  QImage& image = page.Image;
  plat::QPainterCanvas& canvas = page.Canvas;
  TPaintData& data = page.Data;
  data.Focused = true;
  data.Options = {rdoShowSpecialCharacters, rdoShowPageBreaks, rdoShowCheckpoints};

  data.Text("Weekly hours report", 1, 1);
  data.Text("Employees punch in and out at the clock; each ", 0, justifiedPara);
  data.Text("IN", monoStyle);
  data.Text(" entry is paired with the next ", 0);
  data.Text("OUT", monoStyle);
  data.Text(" entry of the same day, and the hours of every pair are added up to the day's total. "
            "Overtime starts past the weekly threshold and is paid at the overtime wage.",
            3);
  data.AddPendingCheckpoint("totals", true, TRDTag());
  data.Text("Totals are rounded half away from zero. See ", 0, justifiedPara);
  data.Text("the options", 4);
  data.Text(" for the threshold and the wages.", 0);
  data.LineBreakText("A line break keeps the paragraph.");
  data.Text("Page two starts here.", 2, 0);
  data.SetPageBreakBefore(data.ItemCount() - 1, true);
  data.Text("Right-aligned closing line", 0, rightPara);
  data.FormatAll();
  // Select from the middle of the first justified paragraph into the second.
  int startNo = -1, startOffs = 0, endNo = -1, endOffs = 0;
  data.ItemPosToDrawItemPos(1, 10, startNo, startOffs);
  data.ItemPosToDrawItemPos(6, 15, endNo, endOffs);
  data.SetSelectionBoundsInDrawItems(startNo, startOffs, endNo, endOffs);

  PaintBuffered(data, canvas);
  canvas.End();
  const std::string path = testsupport::OutputDir() + "/richdoc-paint-document.png";
  EXPECT_TRUE(image.save(QString::fromStdString(path)));

  // Everything inside the client area was painted; the selection shows.
  int black = 0, selected = 0;
  const TColor selColor = plat::ColorToRGB(style.SelColor);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == QColor(Qt::black).rgb()) ++black;
      if (PixelAt(image, x, y) == selColor) ++selected;
    }
  EXPECT_LT(black, image.width() * image.height() / 20);  // text only
  EXPECT_GT(selected, 1000);
}

// A document with nested numbered lists, a bulleted list and a
// right-to-left list paragraph, for a person to look at
// (test-output/richdoc-paint-lists.png).
TEST(RDPaintDocument, RendersADocumentWithLists) {
  TRDStyle style;
  style.TextStyles()[1].Size = 14;  // heading
  TRDListInfo& numbered = *style.ListStyles().Add();
  TRDListLevel& top = layouttest::AddLevel(numbered, rdlstDecimal, "%s.", 24, 30, 0, rdmaRight);
  top.Font().SetStyle(plat::fsBold);
  top.Font().SetColor(plat::RGB(0x20, 0x40, 0xA0));
  layouttest::AddLevel(numbered, rdlstLowerAlpha, "%1:s)", 34, 52, 0);
  TRDListInfo& bulleted = *style.ListStyles().Add();
  layouttest::AddLevel(bulleted, rdlstBullet, "\x95", 10, 24, 0);
  layouttest::AddLevel(bulleted, rdlstBullet, "\x96", 30, 44, 0);
  for (TRDListInfo* list : {&numbered, &bulleted})
    for (TRDListLevel& level : list->Levels) level.Font().SetSize(10);
  TParaInfo& rtl = *style.ParaStyles().Add();
  rtl.BiDiMode = rdbdRightToLeft;
  rtl.Alignment = rdaRight;
  const int rtlPara = style.ParaStyles().Count() - 1;

  TDocumentImage page(style, 420, 340);
  TPaintData& data = page.Data;
  auto item = [&data](int listNo, int level, const std::string& text, int paraNo = 0) {
    layouttest::AddListItem(data, listNo, level, text, paraNo);
  };
  data.Text("Closing the week", 1, 0);
  item(0, 0, "Check every employee's punches of the week; an IN without its OUT is corrected in the time "
             "editor before the report is built.");
  item(0, 1, "Daily hours report for each day,");
  item(0, 1, "weekly hours report with overtime.");
  item(0, 0, "Print the reports and save them as RTF.");
  item(1, 0, "Wages come from the employee records.");
  item(1, 1, "Overtime starts past the weekly threshold.");
  item(1, 0, "Totals are rounded half away from zero.");
  item(0, 0, "A right-to-left paragraph: its number stands at the right.", rtlPara);
  data.FormatAll();
  PaintBuffered(data, page.Canvas);
  page.Canvas.End();
  const std::string path = testsupport::OutputDir() + "/richdoc-paint-lists.png";
  EXPECT_TRUE(page.Image.save(QString::fromStdString(path)));

  // Every marker drew something dark inside its box, right to left at the
  // box's right end.
  int markers = 0;
  for (int i = 0; i < data.DrawItems().Count(); ++i) {
    const TRDDrawLineInfo& line = *data.DrawItems()[i];
    const auto* marker = dynamic_cast<const TRDMarkerItemInfo*>(data.GetItem(line.ItemNo));
    if (!marker) continue;
    ++markers;
    int inked = 0;
    for (int y = line.Top; y < line.Bottom(); ++y)
      for (int x = line.Left; x < line.Right(); ++x)
        if (qGray(page.Image.pixel(x, y)) < 160) ++inked;
    EXPECT_GT(inked, 3) << marker->DisplayString;
  }
  EXPECT_EQ(markers, 8);
  // Right to left, the right-aligned number stands right of its anchor
  // (12 + 396 - 24), the text ends 30 from the right edge.
  const TRDDrawLineInfo& rtlMarker = *data.DrawItems()[data.DrawItems().Count() - 2];
  const TRDDrawLineInfo& rtlText = *data.DrawItems()[data.DrawItems().Count() - 1];
  const auto& marker = dynamic_cast<const TRDMarkerItemInfo&>(*data.GetItem(rtlMarker.ItemNo));
  EXPECT_EQ(marker.DisplayString, "3.");
  EXPECT_GT(marker.Overhang(), 0);
  EXPECT_EQ(rtlMarker.Right(), 12 + 396 - 24 + marker.Overhang());
  EXPECT_EQ(rtlText.Right(), 12 + 396 - 30);
}

}  // namespace
}  // namespace richdoc
