// The system's printer with PDF output: real print jobs, checked with
// poppler's pdfinfo and pdftotext.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <optional>

#include "PdfTestSupport.h"
#include "TestSupport.h"
#include "platform/core/Files.h"
#include "platform/draw/Bitmap.h"
#include "platform/print/QtPrinter.h"

namespace plat {
namespace {

using testsupport::FindWord;
using testsupport::InfoField;
using testsupport::PageText;
using testsupport::RunTool;
using testsupport::WordBox;

QPageLayout Layout(QPageSize::PageSizeId paper, QMarginsF marginsMM) {
  return QPageLayout(QPageSize(paper), QPageLayout::Portrait, marginsMM, QPageLayout::Millimeter);
}

// A PDF printer writing to path, A4 without margins, 600 pixels per inch.
void UsePdf(TQtPrinter& printer, const std::string& path) {
  ASSERT_GE(printer.PdfPrinterIndex(), 0);
  printer.SetPrinterIndex(printer.PdfPrinterIndex());
  printer.SetPageLayout(Layout(QPageSize::A4, QMarginsF(0, 0, 0, 0)));
  printer.SetResolution(600);
  printer.SetOutputFileName(path);
}

TEST(PdfPrinterTest, ThePdfPrinterIsAlwaysListedLast) {
  TQtPrinter printer;
  const std::vector<std::string> names = printer.Printers();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.back(), TQtPrinter::kPdfPrinterName);
  EXPECT_EQ(printer.PdfPrinterIndex(), static_cast<int>(names.size()) - 1);
  EXPECT_TRUE(PrinterInstalled());
  printer.SetPrinterIndex(printer.PdfPrinterIndex());
  EXPECT_TRUE(printer.IsPdfPrinter());
  // A PDF file holds one copy: the job repeats its pages for more.
  EXPECT_EQ(printer.Capabilities() & (pcCopies | pcCollation), 0u);
  EXPECT_EQ(printer.Resolution(), TQtPrinter::kPdfResolution);
  // Out of range.
  EXPECT_THROW(printer.SetPrinterIndex(static_cast<int>(names.size())), EPrinter);
  EXPECT_THROW(printer.SetPrinterIndex(-2), EPrinter);
}

// A job of three pages drawn through the canvas: the written PDF has the
// pages, the title, the paper and each page's text. The file is left in the
// test output folder.
TEST(PdfPrinterTest, AJobOfSeveralPagesBecomesAPdfFile) {
  const std::string path = testsupport::OutputDir() + "/printed-job.pdf";
  DeleteFile(path);
  TQtPrinter printer;
  UsePdf(printer, path);
  printer.SetTitle("Vantor Data");
  EXPECT_EQ(printer.PageWidth(), 4958);  // 595 points at 600 pixels per inch
  EXPECT_EQ(printer.PageHeight(), 7017);

  printer.BeginDoc();
  EXPECT_TRUE(printer.Printing());
  TCanvas& c = printer.Canvas();
  EXPECT_EQ(c.PixelsPerInchY(), 600);
  EXPECT_EQ(c.Font().PixelsPerInch(), 600);
  const char* lines[] = {"First page of the report", "Second page: hours and wages", "Third and last page"};
  for (int page = 1; page <= 3; ++page) {
    EXPECT_EQ(printer.PageNumber(), page);
    c.Font().SetName("Arial");
    c.Font().SetSize(page == 1 ? 16 : 11);
    c.Font().SetColor(clBlack);
    c.Brush().SetStyle(bsClear);
    c.TextOut(1181, 1181, lines[page - 1]);  // 2 inches from the corner
    c.Pen().SetColor(clNavy);
    c.Pen().SetWidth(6);
    c.Brush().SetStyle(bsClear);
    c.Rectangle(472, 472, printer.PageWidth() - 472, printer.PageHeight() - 472);  // 2 cm
    c.Font().SetSize(9);
    c.TextOut(2300, 6700, "Page " + std::to_string(page));
    if (page < 3) printer.NewPage();
  }
  printer.EndDoc();
  EXPECT_FALSE(printer.Printing());
  EXPECT_EQ(printer.PageNumber(), 0);

  ASSERT_TRUE(FileExists(path));
  const std::string info = RunTool("pdfinfo", {QString::fromStdString(path)});
  EXPECT_EQ(InfoField(info, "Pages"), "3");
  EXPECT_EQ(InfoField(info, "Title"), "Vantor Data");
  EXPECT_EQ(InfoField(info, "Page size").rfind("595 x 842 pts (A4)", 0), 0u) << info;
  for (int page = 1; page <= 3; ++page) {
    const std::string text = PageText(path, page);
    EXPECT_NE(text.find(lines[page - 1]), std::string::npos) << "page " << page << ":\n" << text;
    EXPECT_NE(text.find("Page " + std::to_string(page)), std::string::npos) << text;
    for (int other = 1; other <= 3; ++other) {
      if (other != page) {
        EXPECT_EQ(text.find(lines[other - 1]), std::string::npos);
      }
    }
  }
}

// Text measured on the printer's canvas is drawn there at exactly its
// measured advances and at the font's size in points, at any resolution.
TEST(PdfPrinterTest, TextLandsWhereThePrinterCanvasMeasuredIt) {
  QTemporaryDir dir;
  for (const int dpi : {300, 600, 1200}) {
    SCOPED_TRACE(dpi);
    const std::string path = dir.filePath(QString("text-%1.pdf").arg(dpi)).toStdString();
    TQtPrinter printer;
    UsePdf(printer, path);
    printer.SetResolution(dpi);
    printer.BeginDoc();
    TCanvas& c = printer.Canvas();
    c.Font().SetName("Times New Roman");
    c.Font().SetSize(12);
    c.Brush().SetStyle(bsClear);
    const std::string word = "Wages";
    const int width = c.TextWidth(word);
    c.TextOut(dpi, dpi, word);                     // one inch in, one inch down
    printer.EndDoc();

    const WordBox box = FindWord(path, word);
    EXPECT_NEAR(box.xMin, 72.0, 0.5);
    EXPECT_NEAR(box.xMax, 72.0 + width * 72.0 / dpi, 0.75);
    // poppler's word box spans the font's ascent and descent
    EXPECT_NEAR(box.yMax - box.yMin, 12.0 * 1.1, 1.5);
    EXPECT_GT(box.yMin, 72.0 - 1.0);
  }
}

struct CapsCase {
  const char* Name;
  QPageSize::PageSizeId Paper;
  int Dpi;
  QMarginsF Margins;  // left, top, right, bottom
  QPageLayout::Unit Unit;
  TPrinterCaps Expected;
};

// The device capabilities come from the paper (the sheet) and the margins
// (where the printable area starts and ends), turned into device pixels.
// The PDF engine keeps both in whole points: A4 is 595 x 842 points,
// Letter 612 x 792, and margins in millimetres are rounded to points first.
TEST(PdfPrinterTest, DeviceCapsFollowPaperMarginsAndResolution) {
  const CapsCase cases[] = {
      {"A4 600 no margins", QPageSize::A4, 600, {0, 0, 0, 0}, QPageLayout::Point, {600, 600, 4958, 7017, 0, 0, 4958, 7017}},
      {"A4 600 margins", QPageSize::A4, 600, {36, 72, 18, 9}, QPageLayout::Point,
       {600, 600, 4958, 7017, 300, 600, 4958 - 300 - 150, 7017 - 600 - 75}},
      // 10, 12, 15 and 8 mm are 28, 34, 43 and 23 points.
      {"A4 300 margins in mm", QPageSize::A4, 300, {10, 12, 15, 8}, QPageLayout::Millimeter,
       {300, 300, 2479, 3508, 117, 142, 2479 - 117 - 179, 3508 - 142 - 96}},
      {"Letter 600 quarter inch", QPageSize::Letter, 600, {18, 18, 18, 18}, QPageLayout::Point,
       {600, 600, 5100, 6600, 150, 150, 4800, 6300}},
      {"Letter 300 inch and two", QPageSize::Letter, 300, {72, 144, 0, 0}, QPageLayout::Point,
       {300, 300, 2550, 3300, 300, 600, 2250, 2700}},
  };
  for (const CapsCase& k : cases) {
    SCOPED_TRACE(k.Name);
    TQtPrinter printer;
    printer.SetPrinterIndex(printer.PdfPrinterIndex());
    printer.SetResolution(k.Dpi);
    printer.SetPageLayout(QPageLayout(QPageSize(k.Paper), QPageLayout::Portrait, k.Margins, k.Unit));
    const TPrinterCaps caps = printer.Caps();
    EXPECT_EQ(caps, k.Expected) << caps.PhysicalWidth << " x " << caps.PhysicalHeight << ", offset "
                                << caps.PhysicalOffsetX << ", " << caps.PhysicalOffsetY << ", area " << caps.HorzRes
                                << " x " << caps.VertRes;

    // A device context of the printer, and the printer's own canvas, answer
    // the same, and measure at its resolution.
    const std::unique_ptr<TCanvas> dc = printer.CreateDC();
    ASSERT_TRUE(dc);
    for (TCanvas* canvas : {dc.get(), &printer.Canvas()}) {
      for (int index : {LOGPIXELSX, LOGPIXELSY, PHYSICALWIDTH, PHYSICALHEIGHT, PHYSICALOFFSETX, PHYSICALOFFSETY,
                        HORZRES, VERTRES})
        EXPECT_EQ(GetDeviceCaps(*canvas, index), printer.GetDeviceCaps(index)) << index;
      EXPECT_EQ(canvas->PixelsPerInchX(), k.Dpi);
      EXPECT_EQ(canvas->Font().PixelsPerInch(), k.Dpi);
    }
    EXPECT_EQ(printer.PageWidth(), caps.HorzRes);
    EXPECT_EQ(printer.PageHeight(), caps.VertRes);
  }
}

// The printed page's paper and the printable area's place on it: a mark at
// the printable area's origin lands at the margins.
TEST(PdfPrinterTest, TheCanvasOriginIsTheTopLeftOfThePrintableArea) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("margins.pdf").toStdString();
  TQtPrinter printer;
  UsePdf(printer, path);
  printer.SetPageLayout(Layout(QPageSize::Letter, QMarginsF(25.4, 12.7, 25.4, 12.7)));
  printer.BeginDoc();
  printer.Canvas().Font().SetName("Arial");
  printer.Canvas().Font().SetSize(10);
  printer.Canvas().Brush().SetStyle(bsClear);
  printer.Canvas().TextOut(0, 0, "Origin");
  printer.EndDoc();
  const std::string info = RunTool("pdfinfo", {QString::fromStdString(path)});
  EXPECT_EQ(InfoField(info, "Page size").rfind("612 x 792 pts (letter)", 0), 0u) << info;
  const WordBox box = FindWord(path, "Origin");
  EXPECT_NEAR(box.xMin, 72.0, 0.5);
  EXPECT_NEAR(box.yMin, 36.0, 0.5);
}

// The canvas's state holds across pages: a clip set on page 1 still cuts
// what page 2 draws (checked on page 2 rendered at 72 pixels per inch).
TEST(PdfPrinterTest, TheCanvasKeepsItsClipAcrossPages) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("clip.pdf").toStdString();
  TQtPrinter printer;
  UsePdf(printer, path);
  printer.BeginDoc();
  TCanvas& c = printer.Canvas();
  c.IntersectClipRect(600, 600, 1200, 1200);
  printer.NewPage();
  c.Brush().SetColor(clBlack);
  c.FillRect(TRect(0, 0, 3000, 3000));
  printer.EndDoc();
  RunTool("pdftoppm", {"-f", "2", "-l", "2", "-r", "72", "-png", "-singlefile", QString::fromStdString(path),
                       dir.filePath("page2")});
  const QImage page(dir.filePath("page2.png"));
  ASSERT_FALSE(page.isNull());
  EXPECT_EQ(qGray(page.pixel(108, 108)), 0);    // 1.5 inches: inside
  EXPECT_EQ(qGray(page.pixel(200, 200)), 255);  // outside the clip
  EXPECT_EQ(qGray(page.pixel(30, 30)), 255);
}

// The colour mode of the job (the print dialog sets it on the QPrinter):
// in grey, red text, a red fill, a thick red line and a red picture are
// written grey, with no coloured pixel on the page; in colour they stay
// red, as they do when no mode was chosen (checked on the page rendered at
// 72 pixels per inch).
TEST(PdfPrinterTest, TheColourModeReachesThePdfFile) {
  QTemporaryDir dir;
  const struct {
    const char* Name;
    std::optional<QPrinter::ColorMode> Mode;
    bool Red;
  } rows[] = {{"unset", std::nullopt, true}, {"colour", QPrinter::Color, true}, {"grey", QPrinter::GrayScale, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    const QString name = row.Name;
    const std::string path = dir.filePath(name + ".pdf").toStdString();
    TQtPrinter printer;
    UsePdf(printer, path);
    if (row.Mode) printer.QtPrinter().setColorMode(*row.Mode);
    printer.BeginDoc();
    TCanvas& c = printer.Canvas();
    c.Font().SetName("Arial");
    c.Font().SetSize(48);
    c.Font().SetColor(clRed);
    c.Brush().SetStyle(bsClear);
    c.TextOut(600, 600, "Overtime");
    c.Brush().SetStyle(bsSolid);
    c.Brush().SetColor(clRed);
    c.FillRect(TRect(600, 1800, 1800, 2400));
    c.Pen().SetColor(clRed);
    c.Pen().SetWidth(60);
    c.MoveTo(600, 3000);
    c.LineTo(3000, 3000);
    TBitmap picture(40, 20);
    picture.Canvas().Brush().SetColor(clRed);
    picture.Canvas().FillRect(TRect(0, 0, 40, 20));
    c.StretchDraw(TRect(600, 3600, 1800, 4200), picture);
    printer.EndDoc();

    RunTool("pdftoppm", {"-r", "72", "-png", "-singlefile", QString::fromStdString(path), dir.filePath(name)});
    const QImage page(dir.filePath(name + ".png"));
    ASSERT_FALSE(page.isNull());
    auto isRed = [](QRgb px) { return qRed(px) > 200 && qGreen(px) < 60 && qBlue(px) < 60; };
    // Inside the fill, on the line and inside the picture (points at 72
    // pixels per inch are printer pixels / 600 * 72).
    for (const QPoint at : {QPoint(144, 252), QPoint(200, 360), QPoint(144, 468)})
      EXPECT_EQ(isRed(page.pixel(at)), row.Red) << at.x() << ", " << at.y();
    // Coloured pixels anywhere, and red ones in the text's band.
    int colouredPixels = 0, redTextPixels = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = 0; x < page.width(); ++x) {
        const QRgb px = page.pixel(x, y);
        const int spread = std::max({qRed(px), qGreen(px), qBlue(px)}) - std::min({qRed(px), qGreen(px), qBlue(px)});
        if (spread > 4) ++colouredPixels;
        if (y >= 60 && y < 150 && isRed(px)) ++redTextPixels;
      }
    if (row.Red) {
      EXPECT_GT(redTextPixels, 200);
    } else {
      EXPECT_EQ(colouredPixels, 0);
      // Red is written as its grey, not as white or black.
      const int gray = qGray(page.pixel(144, 252));
      EXPECT_GT(gray, 40);
      EXPECT_LT(gray, 200);
    }
  }
}

TEST(PdfPrinterTest, JobStepsOutOfTurnAreRefused) {
  QTemporaryDir dir;
  TQtPrinter printer;
  printer.SetPrinterIndex(printer.PdfPrinterIndex());
  printer.SetOutputFileName("");
  EXPECT_THROW(printer.BeginDoc(), EPrinter);  // no file name
  EXPECT_FALSE(printer.Printing());
  EXPECT_THROW(printer.NewPage(), EPrinter);
  EXPECT_THROW(printer.EndDoc(), EPrinter);
  EXPECT_THROW(printer.Abort(), EPrinter);

  printer.SetOutputFileName(dir.filePath("steps.pdf").toStdString());
  printer.BeginDoc();
  EXPECT_THROW(printer.BeginDoc(), EPrinter);
  EXPECT_THROW(printer.SetCopies(2), EPrinter);
  EXPECT_THROW(printer.SetCollate(false), EPrinter);
  EXPECT_THROW(printer.SetPrinterIndex(-1), EPrinter);
  EXPECT_THROW(printer.SetOutputFileName("x.pdf"), EPrinter);
  printer.EndDoc();
  printer.SetCopies(0);
  EXPECT_EQ(printer.Copies(), 1);
}

// A job that fails or is aborted never harms a file of the chosen name.
TEST(PdfPrinterTest, FailedAndAbortedJobsLeaveTheFileAsItWas) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("kept.pdf").toStdString();
  SaveFileAtomically(path, "an earlier print");
  TQtPrinter printer;
  UsePdf(printer, path);
  printer.BeginDoc();
  printer.Canvas().TextOut(100, 100, "never written");
  printer.NewPage();
  printer.Abort();
  EXPECT_TRUE(printer.Aborted());
  EXPECT_FALSE(printer.Printing());
  EXPECT_EQ(ReadFileBytes(path), "an earlier print");

  // A folder that is not there: the job runs, its end reports the file.
  const std::string missing = dir.filePath("no such folder/out.pdf").toStdString();
  printer.SetOutputFileName(missing);
  printer.BeginDoc();
  EXPECT_FALSE(printer.Aborted());
  printer.Canvas().TextOut(100, 100, "lost");
  try {
    printer.EndDoc();
    ADD_FAILURE() << "EndDoc should fail";
  } catch (const EPrinter& e) {
    EXPECT_NE(std::string(e.what()).find("Cannot create file \"" + missing + "\""), std::string::npos) << e.what();
  }
  EXPECT_FALSE(printer.Printing());
  EXPECT_FALSE(FileExists(missing));

  // And the printer prints again after that.
  printer.SetOutputFileName(path);
  printer.BeginDoc();
  printer.EndDoc();
  EXPECT_EQ(ReadFileBytes(path).rfind("%PDF-", 0), 0u);
}

// The disk fills up while the PDF is written: the earlier print stays whole
// and the end of the job says why; nothing is left beside it.
TEST(PdfPrinterTest, AFileThatCannotBeWrittenWholeKeepsTheEarlierPrint) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("report.pdf").toStdString();
  TQtPrinter printer;
  UsePdf(printer, path);
  auto print = [&printer](const std::string& text) {
    printer.BeginDoc();
    for (int page = 1; page <= 2; ++page) {
      printer.Canvas().Font().SetName("Arial");
      printer.Canvas().Font().SetSize(14);
      printer.Canvas().Brush().SetStyle(bsClear);
      printer.Canvas().TextOut(600, 600, text + " " + std::to_string(page));
      if (page == 1) printer.NewPage();
    }
    printer.EndDoc();
  };
  print("The earlier print");
  const std::string earlier = ReadFileBytes(path);
  ASSERT_GT(earlier.size(), 4096u);
  {
    const testsupport::FileSizeLimit full(earlier.size() / 2);
    try {
      print("A later print");
      ADD_FAILURE() << "the job ended without its file";
    } catch (const EPrinter& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + path + "\". File too large");
    }
  }
  EXPECT_FALSE(printer.Printing());
  EXPECT_TRUE(ReadFileBytes(path) == earlier) << "the earlier print was replaced";
  EXPECT_EQ(InfoField(RunTool("pdfinfo", {QString::fromStdString(path)}), "Pages"), "2");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

  // With room again, the next job replaces it.
  print("A later print");
  EXPECT_NE(PageText(path, 2).find("A later print 2"), std::string::npos);
}

}  // namespace
}  // namespace plat
