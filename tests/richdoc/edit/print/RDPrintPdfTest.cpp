// The print component on the system's printer with PDF output: a small
// document printed to a PDF file, read back with poppler's tools (page
// count, title, page breaks, margins). The file and a picture of its first
// page are left in the test output folder (printed-document.pdf,
// printed-document-1.png).
#include <gtest/gtest.h>

#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <string>

#include "PdfTestSupport.h"
#include "TestSupport.h"
#include "platform/core/Files.h"
#include "platform/print/QtPrinter.h"
#include "richdoc/core/style/RDStyle.h"
#include "richdoc/core/view/RichDoc.h"
#include "richdoc/edit/print/RDPrint.h"

namespace richdoc {
namespace {

using testsupport::FindWord;
using testsupport::InfoField;
using testsupport::PageText;
using testsupport::RunTool;

// Points (1/72 inch) of screen pixels and of millimetres.
constexpr double kPointsPerPixel = 72.0 / 96;
constexpr double kPointsPerMM = 72 / 25.4;

TEST(RDPrintPdf, SmallDocumentPrintedToAPdfFile) {
  const std::string path = testsupport::OutputDir() + "/printed-document.pdf";
  plat::DeleteFile(path);
  plat::TQtPrinter printer;
  ASSERT_GE(printer.PdfPrinterIndex(), 0);
  printer.SetPrinterIndex(printer.PdfPrinterIndex());
  printer.SetPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
  printer.SetResolution(600);
  printer.SetOutputFileName(path);
  plat::SetPrinter(&printer);

  TRDStyle style;
  style.TextStyles()[0].Size = 12;
  style.TextStyles()[1].Size = 20;
  style.TextStyles()[1].Style = plat::fsBold;
  TParaInfo* right = style.ParaStyles().Add();
  right->Alignment = rdaRight;
  TRichDoc source;
  source.SetStyle(&style);
  source.AddText("Weekly Hours Report", 1, 0);
  source.AddText("Thursday 01/04/2024 to Wednesday 01/10/2024", 0, 0);
  source.AddText("RightEdge", 0, right->Index());
  for (int i = 1; i <= 10; ++i) source.AddText("Employee line " + std::to_string(i) + " worked 8.00 hours", 0, 0);
  source.AddText("Secondpage employees follow here", 1, 0);
  source.SetPageBreakBefore(source.GetItemCount() - 1, true);
  source.AddText("Thirdpage with the totals", 1, 0);
  source.SetPageBreakBefore(source.GetItemCount() - 1, true);

  TRDPrint print;
  print.SetDocumentSource(&source);
  print.FormatPages();
  ASSERT_EQ(print.GetPageCount(), 3);
  print.Print("Vantor Data", 1, true);
  plat::SetPrinter(nullptr);

  ASSERT_TRUE(plat::FileExists(path));
  const std::string info = RunTool("pdfinfo", {QString::fromStdString(path)});
  EXPECT_EQ(InfoField(info, "Pages"), "3");
  EXPECT_EQ(InfoField(info, "Title"), "Vantor Data");
  EXPECT_EQ(InfoField(info, "Page size").rfind("595 x 842 pts", 0), 0u) << info;

  // Each page starts where the document breaks.
  const std::string page1 = PageText(path, 1), page2 = PageText(path, 2), page3 = PageText(path, 3);
  EXPECT_NE(page1.find("Weekly Hours Report"), std::string::npos) << page1;
  EXPECT_NE(page1.find("Employee line 10 worked 8.00 hours"), std::string::npos) << page1;
  EXPECT_EQ(page1.find("Secondpage"), std::string::npos);
  EXPECT_NE(page2.find("Secondpage employees follow here"), std::string::npos) << page2;
  EXPECT_EQ(page2.find("Thirdpage"), std::string::npos);
  EXPECT_NE(page3.find("Thirdpage with the totals"), std::string::npos) << page3;

  // Margins: 20 mm from the paper's edges (the PDF printer prints the whole
  // sheet), plus the viewer's document margins of 5 pixels.
  const double inset = 20 * kPointsPerMM + 5 * kPointsPerPixel;
  const testsupport::WordBox first = FindWord(path, "Weekly");
  EXPECT_NEAR(first.xMin, inset, 1.0);
  EXPECT_NEAR(first.yMin, inset, 2.0);
  const testsupport::WordBox rightEdge = FindWord(path, "RightEdge");
  EXPECT_NEAR(rightEdge.xMax, 595.28 - inset, 1.5);

  // A picture of the first page for a person to look at.
  const std::string png = testsupport::OutputDir() + "/printed-document-1";
  RunTool("pdftoppm", {"-png", "-r", "50", "-f", "1", "-l", "1", "-singlefile", QString::fromStdString(path),
                       QString::fromStdString(png)});
  QImage image(QString::fromStdString(png + ".png"));
  ASSERT_FALSE(image.isNull());
  EXPECT_NEAR(image.width(), 413, 1);  // 595 points at 50 pixels per inch
}

}  // namespace
}  // namespace richdoc
