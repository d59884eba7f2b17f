// The print preview over a real print component: binding and what it can
// draw, the page size at 100 %, the page image kept as a metafile (reused
// while the page, the pagination and the page's size stay; made again
// otherwise), the margins rectangle, a component that goes away, and a
// page of a small document with real fonts rendered to a PNG.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "ShownImage.h"
#include "TestSupport.h"
#include "platform/core/MathUtil.h"
#include "platform/draw/RecordingCanvas.h"
#include "platform/print/FakePrinter.h"
#include "platform/print/QtPrinter.h"
#include "richdoc/core/style/RDStyle.h"
#include "richdoc/core/view/RichDoc.h"
#include "richdoc/edit/print/RDPrint.h"
#include "richdoc/edit/print/RDPrintPreview.h"

namespace richdoc {
namespace {

using plat::TColor;

TColor PixelAt(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return plat::RGB(qRed(p), qGreen(p), qBlue(p));
}

// Installs a printer for a test's life.
class TPrinterScope {
 public:
  explicit TPrinterScope(plat::TPrinter& printer) { plat::SetPrinter(&printer); }
  ~TPrinterScope() { plat::SetPrinter(nullptr); }
  TPrinterScope(const TPrinterScope&) = delete;
  TPrinterScope& operator=(const TPrinterScope&) = delete;
};

// The fake printer (600 pixels per inch, a printable area of 4900 x 6400
// starting at (100, 100)), a viewer's document printed on it and a preview
// bound to the print component. Every page drawn for the preview is
// counted.
class PreviewPrintTest : public ::testing::Test {
 protected:
  PreviewPrintTest() {
    plat::RecordingMetrics metrics;
    metrics.CharWidth = 50;
    metrics.Ascent = 80;
    metrics.Descent = 20;
    fake.SetMetrics(metrics);
    source.SetStyle(&style);
    for (int i = 1; i <= 120; ++i) source.AddText("Line " + std::to_string(i), 0, 0);
    print.SetDocumentSource(&source);
    print.OnPagePrepaint = [this](TRDPrint*, int pageNo, plat::TCanvas&, bool isPreview, const plat::TRect&,
                                  const plat::TRect&) {
      if (isPreview) drawnPages.push_back(pageNo);
    };
    preview.SetBounds(0, 0, 500, 400);
    preview.HandleNeeded();
  }

  // Paints the preview and answers the pages drawn for it meanwhile.
  std::vector<int> Paint() {
    drawnPages.clear();
    lastImage = preview.PaintToImage();
    return drawnPages;
  }

  plat::TFakePrinter fake;
  TPrinterScope scope{fake};
  TRDStyle style;
  TRichDoc source;
  TRDPrint print;
  TRDPrintPreview preview;
  std::vector<int> drawnPages;
  QImage lastImage;
};

using Pages = std::vector<int>;

TEST_F(PreviewPrintTest, DrawsOnlyWithAFormattedComponentAndAPrinter) {
  EXPECT_FALSE(preview.CanDraw());
  EXPECT_TRUE(Paint().empty());
  preview.SetRDPrint(&print);
  EXPECT_FALSE(preview.CanDraw());  // not formatted yet
  EXPECT_EQ(preview.ZoomPercent(), 100);
  print.FormatPages();
  ASSERT_EQ(print.GetPageCount(), 3);
  EXPECT_TRUE(preview.CanDraw());
  // The paper at 100 % is the printer's page in screen pixels.
  EXPECT_EQ(preview.GetPageWidth(), plat::MulDiv(4900, 96, 600));
  EXPECT_EQ(preview.GetPageHeight(), plat::MulDiv(6400, 96, 600));
  EXPECT_EQ(preview.GetPagesCount(), 3);
  // Binding computes the zoom for the mode (full page).
  preview.SetRDPrint(&print);
  const int fit = std::min(plat::MulDiv(500 - preview.VScrollBarWidth() - 40, 100, 784),
                           plat::MulDiv(400 - preview.HScrollBarHeight() - 40, 100, 1024));
  EXPECT_EQ(preview.ZoomPercent(), fit);
  EXPECT_EQ(preview.ZoomedHeight(), plat::MulDiv(1024, fit, 100));
  preview.ShowLastPage();
  EXPECT_EQ(preview.PageNo(), 3);
  EXPECT_EQ(Paint(), Pages{3});

  // Without a printer the pages cannot be laid out: only the background.
  fake.SetPrinters({});
  print.FormatPages();
  EXPECT_FALSE(print.IsPrinterReady());
  EXPECT_FALSE(preview.CanDraw());
  EXPECT_TRUE(Paint().empty());
  EXPECT_EQ(PixelAt(lastImage, 250, 200), plat::ColorToRGB(plat::clBtnShadow));
}

TEST_F(PreviewPrintTest, ThePageImageIsKeptWhilePagePaginationAndSizeStay) {
  preview.SetRDPrint(&print);
  print.FormatPages();
  preview.SetZoomPercent(50);
  EXPECT_EQ(Paint(), Pages{1});
  ASSERT_NE(preview.PageImage(), nullptr);
  EXPECT_EQ(preview.PageImage()->Width(), preview.ZoomedWidth());
  EXPECT_EQ(preview.PageImage()->Height(), preview.ZoomedHeight());
  const QImage first = lastImage;
  // Painted again, and scrolled (the page moves, its size stays): the kept
  // image, and the same picture.
  EXPECT_TRUE(Paint().empty());
  EXPECT_EQ(lastImage, first);
  preview.ScrollToV(3, true);
  EXPECT_TRUE(Paint().empty());

  // Another page, then back: each is drawn again (one image is kept).
  preview.ShowNextPage();
  EXPECT_EQ(Paint(), Pages{2});
  preview.ShowPreviousPage();
  EXPECT_EQ(Paint(), Pages{1});
  // Another zoom: another size.
  preview.SetZoomPercent(60);
  EXPECT_EQ(Paint(), Pages{1});
  EXPECT_EQ(preview.PageImage()->Width(), preview.ZoomedWidth());
  // A new pagination of the same pages at the same size.
  print.FormatPages();
  EXPECT_EQ(Paint(), Pages{1});
  EXPECT_TRUE(Paint().empty());
  // The source changed and nobody formatted the pages: the drawing
  // formats them again, and the old image is not shown.
  source.AddText("One more line", 0, 0);
  const int formatCount = print.FormatCount();
  EXPECT_EQ(Paint(), Pages{1});
  EXPECT_NE(print.FormatCount(), formatCount);
  EXPECT_TRUE(Paint().empty());

  // Another print component with the same pagination counter: its own
  // page is drawn.
  TRDPrint other;
  other.SetDocumentSource(&source);
  other.SetLeftMarginMM(40);
  while (other.FormatCount() != print.FormatCount()) other.FormatPages();
  int otherPages = 0;
  other.OnPagePrepaint = [&](TRDPrint*, int, plat::TCanvas&, bool, const plat::TRect&, const plat::TRect&) {
    ++otherPages;
  };
  preview.SetRDPrint(&other);
  preview.SetZoomPercent(60);
  Paint();
  EXPECT_EQ(otherPages, 1);

  // Without the cache every paint draws the page, and the picture is the
  // cached one's.
  preview.SetRDPrint(&print);
  preview.SetZoomPercent(50);
  preview.ScrollToV(0, true);
  preview.SetCachePageImage(false);
  EXPECT_EQ(preview.PageImage(), nullptr);
  EXPECT_EQ(Paint(), Pages{1});
  EXPECT_EQ(Paint(), Pages{1});
  EXPECT_EQ(preview.PageImage(), nullptr);
  const QImage direct = lastImage;
  preview.SetCachePageImage(true);
  EXPECT_EQ(Paint(), Pages{1});
  EXPECT_EQ(lastImage, direct);
}

// Every page change reaches the screen at once: after the paint that the
// change asks for, the window shows the page named, as the print component
// draws it directly at that size (inside the page's border).
TEST_F(PreviewPrintTest, EveryPageChangeShowsItsPageAtOnce) {
  preview.SetRDPrint(&print);
  print.FormatPages();
  preview.SetZoomPercent(30);
  preview.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
  auto inside = [&](const QImage& image, QPoint origin) {
    const int border = preview.PageBorderWidth() + 1;
    return image.copy(origin.x() + border, origin.y() + border, preview.ZoomedWidth() - 2 * border,
                      preview.ZoomedHeight() - 2 * border);
  };
  auto direct = [&](int pageNo) {
    plat::TBitmap page(preview.ZoomedWidth(), preview.ZoomedHeight());
    print.DrawPreview(pageNo, page.Canvas(), plat::TRect(0, 0, page.Width(), page.Height()));
    return inside(page.Image(), QPoint(0, 0));
  };
  auto shown = [&] {
    const QImage window = testsupport::ShownImage(preview);
    const plat::TRect page = preview.PageRect();
    return inside(window, preview.Viewport()->pos() + QPoint(page.Left, page.Top));
  };
  ASSERT_EQ(shown(), direct(1));
  ASSERT_NE(direct(1), direct(3));

  struct Step {
    void (TCustomRDPrintPreview::*move)();
    int page;
  };
  for (const Step s : {Step{&TCustomRDPrintPreview::ShowNextPage, 2}, Step{&TCustomRDPrintPreview::ShowNextPage, 3},
                       Step{&TCustomRDPrintPreview::ShowPreviousPage, 2},
                       Step{&TCustomRDPrintPreview::ShowFirstPage, 1}, Step{&TCustomRDPrintPreview::ShowLastPage, 3}}) {
    (preview.*s.move)();
    ASSERT_EQ(preview.PageNo(), s.page);
    EXPECT_EQ(shown(), direct(s.page)) << "page " << s.page;
    // Page 3 after Next twice, for a person to look at.
    if (s.page == 3 && s.move == &TCustomRDPrintPreview::ShowNextPage) {
      const std::string path = testsupport::OutputDir() + "/richdoc-preview-after-next.png";
      EXPECT_TRUE(testsupport::ShownImage(preview).save(QString::fromStdString(path), "PNG")) << path;
    }
  }
}

TEST_F(PreviewPrintTest, DrawsTheMarginsRectangleWithItsPen) {
  preview.SetRDPrint(&print);
  print.FormatPages();
  preview.SetZoomPercent(50);
  Paint();
  const plat::TRect page = preview.PageRect();
  const QPoint o = preview.Viewport()->pos();
  // The print area starts 20 mm in, less the printer's unprintable border.
  const int marginX = page.Left + plat::MulDiv(472 - 100, page.Width(), 4900);
  const int y = page.Top + page.Height() / 2;
  EXPECT_NE(PixelAt(lastImage, o.x() + marginX, o.y() + y), plat::clRed);
  plat::TPen pen;
  pen.SetColor(plat::clRed);
  preview.SetMarginsPen(pen);
  EXPECT_EQ(preview.MarginsPen().Style(), plat::psSolid);
  Paint();
  EXPECT_EQ(PixelAt(lastImage, o.x() + marginX, o.y() + y), plat::clRed);
  // Inside the print area, away from the text: the page's white.
  EXPECT_EQ(PixelAt(lastImage, o.x() + marginX + 150, o.y() + y), plat::clWhite);
}

TEST_F(PreviewPrintTest, AComponentThatGoesAwayLeavesTheBackground) {
  auto gone = std::make_unique<TRDPrint>();
  gone->SetDocumentSource(&source);
  gone->FormatPages();
  preview.SetRDPrint(gone.get());
  preview.SetZoomPercent(50);
  Paint();
  ASSERT_NE(preview.PageImage(), nullptr);
  gone.reset();
  EXPECT_EQ(preview.RDPrint(), nullptr);
  EXPECT_EQ(preview.PageImage(), nullptr);
  EXPECT_FALSE(preview.CanDraw());
  Paint();
  EXPECT_EQ(PixelAt(lastImage, 250, 200), plat::ColorToRGB(plat::clBtnShadow));
  // Paging and zooming do nothing harmful without it.
  preview.ShowLastPage();
  preview.ShowNextPage();
  preview.SetZoomMode(rdzmPageWidth);
  preview.Click();
  EXPECT_EQ(preview.PageNo(), 1);
}

// A page of a small report-like document, printed to the PDF printer's
// layout with real fonts and shown at page width, for a person to look at.
TEST(PreviewRender, RendersAPageOfASmallDocumentWithRealFonts) {
  plat::TQtPrinter printer;
  ASSERT_GE(printer.PdfPrinterIndex(), 0);
  printer.SetPrinterIndex(printer.PdfPrinterIndex());
  printer.SetPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                    QPageLayout::Millimeter));
  printer.SetResolution(600);
  TPrinterScope scope(printer);

  TRDStyle style;
  TFontInfo& title = style.TextStyles()[1];
  title.Size = 16;
  title.Style = plat::fsBold;
  title.Color = plat::RGB(0x20, 0x30, 0x60);
  TFontInfo& mono = *style.TextStyles().Add();
  mono.FontName = "Courier New";
  const int monoStyle = style.TextStyles().Count() - 1;
  TParaInfo& centred = *style.ParaStyles().Add();
  centred.Alignment = rdaCenter;
  centred.SpaceAfter = 8;
  const int centredPara = style.ParaStyles().Count() - 1;
  TParaInfo& boxed = *style.ParaStyles().Add();
  boxed.Background.Color = plat::RGB(0xF2, 0xF5, 0xFA);
  boxed.Border.Style = rdbSingle;
  boxed.Border.Color = plat::RGB(0x80, 0x90, 0xB0);
  boxed.SpaceBefore = 6;
  boxed.SpaceAfter = 6;
  const int boxedPara = style.ParaStyles().Count() - 1;

  TRichDoc source;
  source.SetStyle(&style);
  source.AddText("Time Card Report", 1, centredPara);
  source.AddText("01/03/2000 - 01/14/2000", 0, centredPara);
  source.AddText("Employees punch in and out at the clock; each IN entry is paired with the next OUT entry "
                 "of the same day, and the hours of every pair are added up to the day's total.",
                 0, boxedPara);
  const char* days[] = {"Mon 01/03/2000", "Tue 01/04/2000", "Wed 01/05/2000", "Thu 01/06/2000", "Fri 01/07/2000"};
  for (const char* day : days) {
    source.AddText(day, monoStyle, 0);
    source.AddText("   IN 08:00   OUT 16:30   8.50", monoStyle, -1);
  }
  source.AddText("Total hours: 42.50", 1, 0);

  TRDPrint print;
  print.SetDocumentSource(&source);
  print.FormatPages();
  ASSERT_TRUE(print.IsPrinterReady());
  ASSERT_EQ(print.GetPageCount(), 1);

  TRDPrintPreview preview;
  preview.SetBounds(0, 0, 640, 700);
  plat::TPen pen;
  pen.SetColor(plat::clSilver);
  pen.SetStyle(plat::psDot);
  preview.SetMarginsPen(pen);
  preview.SetRDPrint(&print);
  preview.SetZoomMode(rdzmPageWidth);
  preview.show();
  QCoreApplication::processEvents();
  const QImage image = preview.PaintToImage();
  const std::string path = testsupport::OutputDir() + "/richdoc-print-preview.png";
  EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;

  // The page fills the width inside the background margins, and text was
  // drawn on it: dark pixels on the page where the title is.
  const plat::TRect page = preview.PageRect();
  EXPECT_NEAR(page.Width(), preview.ClientWidth() - 40, preview.GetPageWidth() / 100 + 1);
  EXPECT_EQ(page.Top, 20 - preview.VPos() * preview.VerticalScrollUnit());
  const QPoint o = preview.Viewport()->pos();
  int dark = 0;
  for (int y = page.Top; y < page.Top + page.Height() / 6; ++y)
    for (int x = page.Left + 2; x < page.Right - 2; ++x)
      if (qGray(image.pixel(o.x() + x, o.y() + y)) < 128) ++dark;
  EXPECT_GT(dark, 200);
}

}  // namespace
}  // namespace richdoc
