// The fake printer of the tests, and the process-wide printer.
#include <gtest/gtest.h>

#include "platform/print/FakePrinter.h"

namespace plat {
namespace {

using Op = RecordingCanvas::Op;

// Installs a printer for one test.
class PrinterScope {
 public:
  // Points the process-wide printer at the given one for the scope's life. The destructor clears
  // it, so no later test reaches a printer that has gone out of scope.
  explicit PrinterScope(TPrinter& printer) { SetPrinter(&printer); }
  ~PrinterScope() { SetPrinter(nullptr); }
};

// The metrics make every character 50 wide, so "abc" measures 3 × 50 = 150. The first job ends
// with two pages. The second is aborted, yet it is still recorded along with what it drew.
TEST(FakePrinterTest, RecordsEachJobWithItsSettingsAndPages) {
  TFakePrinter printer;
  RecordingMetrics metrics;
  metrics.CharWidth = 50;
  printer.SetMetrics(metrics);
  printer.SetCapabilities(pcCopies | pcCollation);
  printer.SetTitle("Vantor Data");
  printer.SetCopies(3);
  printer.SetCollate(false);
  printer.BeginDoc();
  // One canvas reference serves both pages and, after the next BeginDoc, the second job too.
  TCanvas& c = printer.Canvas();
  EXPECT_EQ(c.TextWidth("abc"), 150);
  c.TextOut(10, 20, "one");
  printer.NewPage();
  c.Brush().SetColor(clRed);
  c.FillRect(TRect(0, 0, 100, 50));
  c.TextOut(30, 40, "two");
  printer.EndDoc();

  printer.SetCopies(1);
  printer.BeginDoc();
  c.TextOut(0, 0, "dropped");
  printer.Abort();

  ASSERT_EQ(printer.Jobs().size(), 2u);
  const TFakePrinter::Job& job = printer.Jobs()[0];
  EXPECT_EQ(job.Printer, "Fake Printer");
  EXPECT_EQ(job.Title, "Vantor Data");
  EXPECT_EQ(job.Copies, 3);
  EXPECT_FALSE(job.Collate);
  EXPECT_TRUE(job.Ended);
  EXPECT_FALSE(job.Aborted);
  ASSERT_EQ(job.Pages.size(), 2u);
  ASSERT_EQ(job.Pages[0].size(), 1u);
  EXPECT_EQ(job.Pages[0][0].AnsiText(), "one");
  // Points[0] holds the position given to TextOut.
  EXPECT_EQ(job.Pages[0][0].Points[0], TPoint(10, 20));
  ASSERT_EQ(job.Pages[1].size(), 2u);
  // Each page keeps its operations in drawing order: the fill comes before the text.
  EXPECT_EQ(job.Pages[1][0].Kind, Op::FillRect);
  EXPECT_EQ(job.Pages[1][1].AnsiText(), "two");
  EXPECT_TRUE(printer.Jobs()[1].Aborted);
  EXPECT_FALSE(printer.Jobs()[1].Ended);
  EXPECT_EQ(printer.Jobs()[1].Pages[0][0].AnsiText(), "dropped");
  // The printer's own Aborted() reports the last job, the aborted one.
  EXPECT_TRUE(printer.Aborted());
}

// A new fake printer offers orientation alone. As the checks below trace, the TPrinterCaps fields
// are resolution across and down, sheet width and height, the printable area's offset, and its
// width and height; PageWidth and PageHeight are that last pair.
TEST(FakePrinterTest, ResolutionSheetAndCapabilitiesAreTheTestsToSet) {
  TFakePrinter printer;
  EXPECT_EQ(printer.Capabilities(), static_cast<TPrinterCapabilities>(pcOrientation));
  TPrinterCaps caps{300, 600, 2550, 6600, 75, 150, 2400, 6300};
  printer.SetCaps(caps);
  EXPECT_EQ(printer.PageWidth(), 2400);
  EXPECT_EQ(printer.PageHeight(), 6300);
  const std::unique_ptr<TCanvas> dc = printer.CreateDC();
  ASSERT_TRUE(dc);
  EXPECT_TRUE(dynamic_cast<RecordingCanvas*>(dc.get()));
  EXPECT_EQ(GetDeviceCaps(*dc, LOGPIXELSX), 300);
  EXPECT_EQ(GetDeviceCaps(*dc, LOGPIXELSY), 600);
  EXPECT_EQ(GetDeviceCaps(*dc, PHYSICALWIDTH), 2550);
  EXPECT_EQ(GetDeviceCaps(*dc, PHYSICALHEIGHT), 6600);
  EXPECT_EQ(GetDeviceCaps(*dc, PHYSICALOFFSETX), 75);
  EXPECT_EQ(GetDeviceCaps(*dc, PHYSICALOFFSETY), 150);
  EXPECT_EQ(GetDeviceCaps(*dc, HORZRES), 2400);
  EXPECT_EQ(GetDeviceCaps(*dc, VERTRES), 6300);
  // An index the printer does not know answers 0.
  EXPECT_EQ(GetDeviceCaps(*dc, 12345), 0);
  EXPECT_EQ(dc->DeviceSize(), TSize(2400, 6300));
  // A font sized on the printer's canvas is sized at its vertical resolution.
  dc->Font().SetSize(12);
  // 12 points at 600 pixels per inch down is 12 × 600 / 72 = 100 pixels, given as a negative
  // height.
  EXPECT_EQ(dc->Font().Height(), -100);
  EXPECT_EQ(GetDeviceCaps(printer.Canvas(), PHYSICALOFFSETY), 150);
  printer.Canvas().Font().SetSize(12);
  EXPECT_EQ(printer.Canvas().Font().Height(), -100);

  // A canvas that is no printer answers its own size and resolution.
  RecordingCanvas screen;
  screen.SetDeviceSize(TSize(640, 480));
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 640);
  // A plain canvas reports 96 pixels per inch unless set, and no sheet width.
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(screen, PHYSICALWIDTH), 0);
}

TEST(FakePrinterTest, WithoutPrintersNothingCanBePrinted) {
  TFakePrinter printer;
  PrinterScope scope(printer);
  EXPECT_EQ(&Printer(), &printer);
  EXPECT_TRUE(PrinterInstalled());
  // An empty list leaves no printer selected: index −1, no device context, empty caps and no
  // capabilities. BeginDoc throws without recording a job.
  printer.SetPrinters({});
  EXPECT_FALSE(PrinterInstalled());
  EXPECT_EQ(printer.PrinterIndex(), -1);
  EXPECT_FALSE(printer.CreateDC());
  EXPECT_EQ(printer.Caps(), TPrinterCaps());
  EXPECT_EQ(printer.Capabilities(), 0u);
  try {
    printer.BeginDoc();
    ADD_FAILURE() << "BeginDoc without a printer";
  } catch (const EPrinter& e) {
    EXPECT_STREQ(e.what(), "There is no printer installed");
  }
  EXPECT_TRUE(printer.Jobs().empty());

  // A new list selects its first printer. Index 2 of a two-printer list is refused with EPrinter.
  printer.SetPrinters({"Laser", "Ink"});
  EXPECT_EQ(printer.PrinterIndex(), 0);
  printer.SetPrinterIndex(1);
  printer.BeginDoc();
  printer.EndDoc();
  EXPECT_EQ(printer.Jobs().back().Printer, "Ink");
  EXPECT_THROW(printer.SetPrinterIndex(2), EPrinter);
}

}  // namespace
}  // namespace plat
