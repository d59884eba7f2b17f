// The print component on the recording fake printer: pages of a viewer's
// document laid out at the printer's resolution, page drawing with its
// margins, printing with copies and collation (and what the printer's
// settings are after it), preview drawing, the page starts a viewer shows,
// and the printable view following its source (changed, destroyed).
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/draw/RecordingCanvas.h"
#include "platform/print/FakePrinter.h"
#include "richdoc/core/base/RDError.h"
#include "richdoc/core/items/RDMarkerItem.h"
#include "richdoc/core/style/RDStyle.h"
#include "richdoc/core/text/RDText.h"
#include "richdoc/core/view/RichDoc.h"
#include "richdoc/edit/print/RDPrint.h"
#include "tests/richdoc/core/layout/ListTestSupport.h"

namespace richdoc {
namespace {

using plat::RecordingCanvas;
using Records = std::vector<RecordingCanvas::Record>;

// The fake printer: 600 pixels per inch, a 5100 x 6600 sheet whose
// printable area (4900 x 6400) starts at (100, 100); every character 50
// pixels wide, lines 100 pixels high.
constexpr int kLine = 100;
constexpr int kCharWidth = 50;
// 20 mm at 600 pixels per inch, less the unprintable border.
constexpr int kMargin = 472 - 100;
// The viewer's document margins (5 screen pixels) at 600 pixels per inch.
constexpr int kDocMargin = 31;
// Lines on a page: (6400 - 2 * 372 - 2 * 31) / 100.
constexpr int kLinesPerPage = 55;

// Installs a fake printer for a test's life.
class TPrinterScope {
 public:
  TPrinterScope() {
    plat::RecordingMetrics metrics;
    metrics.CharWidth = kCharWidth;
    metrics.Ascent = 80;
    metrics.Descent = 20;
    Printer.SetMetrics(metrics);
    plat::SetPrinter(&Printer);
  }
  ~TPrinterScope() { plat::SetPrinter(nullptr); }
  plat::TFakePrinter Printer;
};

class RDPrintTest : public ::testing::Test {
 protected:
  RDPrintTest() {
    source.SetStyle(&style);
    print.SetDocumentSource(&source);
  }
  // Paragraphs "Line 1" .. "Line <count>".
  void AddLines(int count, int first = 1) {
    for (int i = first; i < first + count; ++i) source.AddText("Line " + std::to_string(i), 0, 0);
  }
  const std::vector<plat::TFakePrinter::Job>& Jobs() const { return fake.Printer.Jobs(); }
  // The texts drawn on a recorded page.
  static std::vector<std::string> Texts(const Records& page) {
    std::vector<std::string> texts;
    for (const auto& r : page)
      if (r.Kind == RecordingCanvas::Op::Text) texts.push_back(r.AnsiText());
    return texts;
  }
  static const RecordingCanvas::Record* FirstText(const Records& page) {
    for (const auto& r : page)
      if (r.Kind == RecordingCanvas::Op::Text) return &r;
    return nullptr;
  }
  // The first text of every page of a job.
  std::vector<std::string> FirstTexts(const plat::TFakePrinter::Job& job) const {
    std::vector<std::string> texts;
    for (const Records& page : job.Pages) {
      const auto* r = FirstText(page);
      texts.push_back(r ? r->AnsiText() : "");
    }
    return texts;
  }

  TPrinterScope fake;
  TRDStyle style;
  TRichDoc source;
  TRDPrint print;
};

using Strings = std::vector<std::string>;

TEST_F(RDPrintTest, StartsWithItsDefaults) {
  EXPECT_TRUE(print.PreviewCorrection());
  EXPECT_FALSE(print.TransparentBackground());
  EXPECT_EQ(print.ColorMode(), rdcmPrinterColor);
  EXPECT_FALSE(print.Ready());
  EXPECT_FALSE(print.ClipMargins());
  EXPECT_FALSE(print.MirrorMargins());
  EXPECT_EQ(print.LeftMarginMM(), 20);
  EXPECT_EQ(print.RightMarginMM(), 20);
  EXPECT_EQ(print.TopMarginMM(), 20);
  EXPECT_EQ(print.BottomMarginMM(), 20);
  EXPECT_EQ(print.HeaderYMM(), 10);
  EXPECT_EQ(print.FooterYMM(), 10);
  EXPECT_EQ(print.FormatCount(), 0);
  EXPECT_EQ(print.GetPageCount(), 0);
  // The printable view: hidden, printing flags, no top and bottom margins,
  // no border.
  TPrintableRD& view = print.RichDoc();
  EXPECT_FALSE(view.isVisible());
  EXPECT_EQ(view.ControlFlags().Word(), 0x0166);
  EXPECT_EQ(view.TopMargin(), 0);
  EXPECT_EQ(view.BottomMargin(), 0);
  EXPECT_EQ(view.BorderStyle(), plat::bsNone);
  EXPECT_EQ(view.PrintComponent(), &print);
  EXPECT_TRUE(view.PageData().SharesItems());
}

TEST_F(RDPrintTest, SourceSettingsAreCopied) {
  source.SetLeftMargin(12);
  source.SetRightMargin(7);
  source.SetTopMargin(20);
  source.SetBottomMargin(30);
  source.SetMinTextWidth(100);
  source.SetColor(0x00FFEE);
  AddLines(2);
  print.SetDocumentSource(&source);
  TPrintableRD& view = print.RichDoc();
  EXPECT_EQ(view.LeftMargin(), 12);
  EXPECT_EQ(view.RightMargin(), 7);
  EXPECT_EQ(view.TopMargin(), 0);
  EXPECT_EQ(view.PageData().DocTopMargin(), 20);
  EXPECT_EQ(view.PageData().DocBottomMargin(), 30);
  EXPECT_EQ(view.MinTextWidth(), 0);
  EXPECT_EQ(view.Style(), &style);
  EXPECT_EQ(view.Color(), 0x00FFEE);
  // The items are the source's own.
  EXPECT_EQ(view.GetItemCount(), 2);
  EXPECT_EQ(view.GetItem(1), source.GetItem(1));
}

TEST_F(RDPrintTest, PagesAndEvents) {
  AddLines(2 * kLinesPerPage + 3);
  std::vector<std::pair<int, TRDPrintingStep>> events;
  print.OnFormatting = [&](TCustomRichDoc* sender, int page, TRDPrintingStep step) {
    EXPECT_EQ(sender, &print.RichDoc());
    events.emplace_back(page, step);
  };
  print.FormatPages();
  EXPECT_TRUE(print.Ready());
  EXPECT_TRUE(print.IsPrinterReady());
  EXPECT_EQ(print.FormatCount(), 1);
  ASSERT_EQ(print.GetPageCount(), 3);
  const std::vector<std::pair<int, TRDPrintingStep>> expected = {
      {0, rdpsStarting}, {0, rdpsProceeding}, {1, rdpsProceeding}, {2, rdpsProceeding},
      {3, rdpsProceeding}, {3, rdpsFinished}};
  EXPECT_EQ(events, expected);
  // Three lines on the last page.
  EXPECT_EQ(print.EndAt(), 3 * kLine);
  // The paper at 100 %: the printable area in screen pixels.
  EXPECT_EQ(print.GetPaperWidth(), 4900 * 96 / 600);
  EXPECT_EQ(print.GetPaperHeight(), 6400 * 96 / 600);
}

TEST_F(RDPrintTest, PagesDrawnWithTheirMargins) {
  AddLines(kLinesPerPage + 1);
  print.SetLeftMarginMM(30);
  print.FormatPages();
  ASSERT_EQ(print.GetPageCount(), 2);
  print.Print("Report", 1, true);
  ASSERT_EQ(Jobs().size(), 1u);
  const auto& job = Jobs()[0];
  EXPECT_EQ(job.Title, "Report");
  ASSERT_EQ(job.Pages.size(), 2u);
  // The first line of each page stands at the print area's corner plus the
  // document's margins: left 30 mm, top 20 mm, less the unprintable border.
  const int left = 709 - 100 + kDocMargin;  // 30 mm = 708.66 pixels
  for (int page = 0; page < 2; ++page) {
    const auto* first = FirstText(job.Pages[page]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->AnsiText(), page == 0 ? "Line 1" : "Line 56");
    EXPECT_EQ(first->Points[0].X, left);
    EXPECT_EQ(first->Points[0].Y, kMargin + kDocMargin);
  }
  EXPECT_EQ(Texts(job.Pages[0]).size(), static_cast<size_t>(kLinesPerPage));
  EXPECT_EQ(Texts(job.Pages[1]), (Strings{"Line 56"}));
  // The last line of the first page is the 55th, kLine below the one
  // before.
  const Records& page1 = job.Pages[0];
  std::vector<int> tops;
  for (const auto& r : page1)
    if (r.Kind == RecordingCanvas::Op::Text) tops.push_back(r.Points[0].Y);
  EXPECT_EQ(tops.back() - tops.front(), (kLinesPerPage - 1) * kLine);
}

TEST_F(RDPrintTest, MirroredMarginsOnEvenPages) {
  AddLines(2 * kLinesPerPage + 1);
  print.SetMirrorMargins(true);
  print.SetRightMarginMM(40);  // 944.9 pixels
  print.FormatPages();
  ASSERT_EQ(print.GetPageCount(), 3);
  print.Print("", 1, true);
  const auto& pages = Jobs()[0].Pages;
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(FirstText(pages[0])->Points[0].X, kMargin + kDocMargin);
  EXPECT_EQ(FirstText(pages[1])->Points[0].X, 945 - 100 + kDocMargin);
  EXPECT_EQ(FirstText(pages[2])->Points[0].X, kMargin + kDocMargin);
}

TEST_F(RDPrintTest, PageBreaksOfTheSource) {
  AddLines(6);
  source.SetPageBreakBefore(2, true);
  source.SetPageBreakBefore(4, true);
  print.FormatPages();
  ASSERT_EQ(print.GetPageCount(), 3);
  print.Print("", 1, true);
  EXPECT_EQ(FirstTexts(Jobs()[0]), (Strings{"Line 1", "Line 3", "Line 5"}));
  // The viewer shows where the pages start.
  source.TakeSoftPageBreaksFromPrint(print);
  const TRDSoftPageBreakList& breaks = source.RDData().SoftPageBreaks();
  ASSERT_EQ(breaks.size(), 3u);
  EXPECT_EQ(breaks[1].ItemNo, 2);
  EXPECT_EQ(breaks[1].Offset, 1);
  EXPECT_EQ(breaks[1].ExtraData, -1);
  EXPECT_EQ(breaks[2].ItemNo, 4);
}

TEST_F(RDPrintTest, NothingFormattedPrintsNothing) {
  AddLines(3);
  int events = 0;
  print.OnSendingToPrinter = [&](TCustomRichDoc*, int, TRDPrintingStep) { ++events; };
  print.Print("x", 1, true);
  EXPECT_TRUE(Jobs().empty());
  EXPECT_EQ(events, 0);
}

// Copies and collation on a printer that cannot make copies (the job
// repeats the pages) and on one that can (each page once).
TEST_F(RDPrintTest, CopiesAndCollation) {
  AddLines(3);
  for (int i = 2; i <= 3; ++i) source.SetPageBreakBefore(i - 1, true);
  print.FormatPages();
  ASSERT_EQ(print.GetPageCount(), 3);
  fake.Printer.SetCopies(2);
  fake.Printer.SetCollate(false);

  struct TCase {
    plat::TPrinterCapabilities Capabilities;
    bool Collate;
    Strings Pages;
    int JobCopies;
  };
  const TCase cases[] = {
      {0, true, {"Line 1", "Line 2", "Line 3", "Line 1", "Line 2", "Line 3", "Line 1", "Line 2", "Line 3"}, 1},
      {0, false, {"Line 1", "Line 1", "Line 1", "Line 2", "Line 2", "Line 2", "Line 3", "Line 3", "Line 3"}, 1},
      {plat::pcCopies | plat::pcCollation, false, {"Line 1", "Line 2", "Line 3"}, 3},
      {plat::pcCopies | plat::pcCollation, true, {"Line 1", "Line 2", "Line 3"}, 3},
  };
  for (const TCase& c : cases) {
    fake.Printer.SetCapabilities(c.Capabilities);
    std::vector<int> sent;
    print.OnSendingToPrinter = [&](TCustomRichDoc*, int page, TRDPrintingStep step) {
      if (step == rdpsProceeding) sent.push_back(page);
    };
    print.Print("Copies", 3, c.Collate);
    const auto& job = Jobs().back();
    // A new page between all pages and none after the last.
    EXPECT_EQ(FirstTexts(job), c.Pages) << c.Capabilities << c.Collate;
    EXPECT_TRUE(job.Ended);
    EXPECT_EQ(job.Copies, c.JobCopies);
    EXPECT_EQ(job.Collate, c.Collate);
    EXPECT_EQ(sent.size(), c.Pages.size());
    // The printer's own settings are back.
    EXPECT_EQ(fake.Printer.Copies(), 2);
    EXPECT_FALSE(fake.Printer.Collate());
  }
}

TEST_F(RDPrintTest, PageRangeIsClampedAndCopiesAtLeastOne) {
  AddLines(3);
  for (int i = 2; i <= 3; ++i) source.SetPageBreakBefore(i - 1, true);
  print.FormatPages();
  std::vector<std::pair<int, TRDPrintingStep>> events;
  print.OnSendingToPrinter = [&](TCustomRichDoc*, int page, TRDPrintingStep step) { events.emplace_back(page, step); };
  // Pages beyond the last are not printed blank.
  print.PrintPages(0, 5, "", 0, true);
  ASSERT_EQ(Jobs().size(), 1u);
  EXPECT_EQ(FirstTexts(Jobs()[0]), (Strings{"Line 1", "Line 2", "Line 3"}));
  EXPECT_EQ(events, (std::vector<std::pair<int, TRDPrintingStep>>{
                        {0, rdpsStarting}, {1, rdpsProceeding}, {2, rdpsProceeding}, {3, rdpsProceeding},
                        {0, rdpsFinished}}));
  // A range with nothing in it prints nothing.
  print.PrintPages(4, 9, "", 1, true);
  print.PrintPages(3, 2, "", 1, true);
  EXPECT_EQ(Jobs().size(), 1u);
  print.PrintPages(2, 2, "", 1, true);
  EXPECT_EQ(FirstTexts(Jobs().back()), (Strings{"Line 2"}));
}

TEST_F(RDPrintTest, FailedJobIsAbortedAndTheSettingsRestored) {
  AddLines(3);
  for (int i = 2; i <= 3; ++i) source.SetPageBreakBefore(i - 1, true);
  print.FormatPages();
  fake.Printer.SetCapabilities(plat::pcCopies);
  fake.Printer.SetCopies(4);
  print.OnSendingToPrinter = [&](TCustomRichDoc*, int page, TRDPrintingStep step) {
    if (step == rdpsProceeding && page == 2) throw std::runtime_error("out of paper");
  };
  EXPECT_THROW(print.Print("", 2, true), std::runtime_error);
  ASSERT_EQ(Jobs().size(), 1u);
  EXPECT_TRUE(Jobs()[0].Aborted);
  EXPECT_EQ(Jobs()[0].Copies, 2);
  EXPECT_FALSE(fake.Printer.Printing());
  EXPECT_EQ(fake.Printer.Copies(), 4);
}

TEST_F(RDPrintTest, FormatCountWrapsAfter9999) {
  for (int i = 0; i < 9999; ++i) print.FormatPages();
  EXPECT_EQ(print.FormatCount(), 9999);
  print.FormatPages();
  EXPECT_EQ(print.FormatCount(), 0);
}

TEST_F(RDPrintTest, WithoutAPrinterThereAreNoPages) {
  AddLines(3);
  fake.Printer.SetPrinters({});
  print.FormatPages();
  EXPECT_TRUE(print.Ready());
  EXPECT_FALSE(print.IsPrinterReady());
  EXPECT_EQ(print.GetPageCount(), 0);
  RecordingCanvas canvas;
  print.DrawPreview(1, canvas, plat::Rect(0, 0, 100, 100));
  // Only the white page.
  ASSERT_EQ(canvas.Records().size(), 1u);
  EXPECT_EQ(canvas.Records()[0].Kind, RecordingCanvas::Op::FillRect);
}

TEST_F(RDPrintTest, PreviewDrawsThePageScaled) {
  AddLines(2);
  print.FormatPages();
  RecordingCanvas canvas;
  // The whole printable area (4900 x 6400) into 490 x 640 at (10, 20).
  print.DrawPreview(1, canvas, plat::Bounds(10, 20, 490, 640));
  const Records& records = canvas.Records();
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records[0].Kind, RecordingCanvas::Op::FillRect);
  EXPECT_EQ(records[0].Box, plat::Bounds(10, 20, 490, 640));
  const auto* first = FirstText(records);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->AnsiText(), "Line 1");
  EXPECT_EQ(first->Points[0].X, 10 + (kMargin + kDocMargin + 5) / 10);
  EXPECT_EQ(first->Points[0].Y, 20 + (kMargin + kDocMargin + 5) / 10);
  // The mapping is gone afterwards.
  EXPECT_EQ(canvas.MapMode(), plat::MM_TEXT);
  EXPECT_EQ(canvas.ViewportOrg(), plat::TPoint(0, 0));
  // A page that is not there: the white page only.
  RecordingCanvas empty;
  print.DrawPreview(2, empty, plat::Bounds(0, 0, 49, 64));
  EXPECT_EQ(empty.Records().size(), 1u);

  // The margins rectangle: the print area scaled into the rectangle.
  RecordingCanvas margins;
  print.DrawMarginsRect(margins, plat::Bounds(0, 0, 490, 640), 1);
  ASSERT_EQ(margins.Records().size(), 1u);
  EXPECT_EQ(margins.Records()[0].Box, plat::Rect(37, 37, 490 - 37, 640 - 37));
}

TEST_F(RDPrintTest, PagePaintEventsAndClipping) {
  AddLines(1);
  print.SetClipMargins(true);
  std::vector<std::string> calls;
  auto record = [&](const char* what) {
    return [&calls, what](TRDPrint* sender, int pageNo, plat::TCanvas&, bool preview, const plat::TRect& pageRect,
                          const plat::TRect& area) {
      calls.push_back(std::string(what) + " " + std::to_string(pageNo) + (preview ? " preview " : " print ") +
                      std::to_string(pageRect.Right) + "x" + std::to_string(pageRect.Bottom) + " " +
                      std::to_string(area.Left) + "," + std::to_string(area.Top) + "," +
                      std::to_string(area.Right) + "," + std::to_string(area.Bottom));
    };
  };
  print.OnPagePrepaint = record("pre");
  print.OnPagePostpaint = record("post");
  print.FormatPages();
  print.Print("", 1, true);
  const std::string area = "372,372,4528,6028";
  EXPECT_EQ(calls, (Strings{"pre 1 print 4900x6400 " + area, "post 1 print 4900x6400 " + area}));
  // The text was drawn clipped to the print area.
  const auto* text = FirstText(Jobs()[0].Pages[0]);
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->HasClip);
  EXPECT_EQ(text->ClipBounds, plat::Rect(372, 372, 4528, 6028));
  calls.clear();
  RecordingCanvas canvas;
  print.DrawPreview(1, canvas, plat::Bounds(0, 0, 490, 640));
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], "pre 1 preview 4900x6400 " + area);
  // Nothing of the clip is left on the canvas.
  EXPECT_FALSE(canvas.HasClip());
}

TEST_F(RDPrintTest, PageColourAndTransparentBackground) {
  AddLines(1);
  source.SetColor(0x00CCFF);
  print.SetDocumentSource(&source);
  print.FormatPages();
  print.Print("", 1, true);
  const Records& page = Jobs()[0].Pages[0];
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(page[0].Kind, RecordingCanvas::Op::FillRect);
  EXPECT_EQ(page[0].Color, 0x00CCFF);
  EXPECT_EQ(page[0].Box, plat::Rect(372, 372, 4528, 6028));

  print.SetColorMode(rdcmBlackAndWhite);
  print.Print("", 1, true);
  EXPECT_EQ(Jobs()[1].Pages[0][0].Color, clWhite);

  print.SetTransparentBackground(true);
  print.Print("", 1, true);
  EXPECT_EQ(Jobs()[2].Pages[0][0].Kind, RecordingCanvas::Op::Text);
}

TEST_F(RDPrintTest, PageWithoutAStyleSheetIsAnError) {
  AddLines(1);
  print.FormatPages();
  print.RichDoc().SetStyle(nullptr);
  RecordingCanvas canvas;
  try {
    print.RichDoc().PageData().DrawPage(1, canvas, false, false);
    FAIL() << "no error";
  } catch (const ERichDocError& e) {
    EXPECT_STREQ(e.what(), "Style of printable TRichDoc component is not assigned");
  }
  EXPECT_THROW(print.RichDoc().PageData().CheckPageNo(2), ERichDocError);
  EXPECT_NO_THROW(print.RichDoc().PageData().CheckPageNo(1));
}

// The pages of a changed source are not drawn: they are made again first,
// and until then the viewer is offered no page starts.
TEST_F(RDPrintTest, ChangesOfTheSourceAreNoticedBeforeDrawing) {
  AddLines(kLinesPerPage + 1);
  print.FormatPages();
  ASSERT_EQ(print.GetPageCount(), 2);
  EXPECT_EQ(print.PagesCount(), 2);
  source.Clear();
  AddLines(3, 100);
  EXPECT_EQ(print.PagesCount(), 0);
  RecordingCanvas canvas;
  print.DrawPreview(1, canvas, plat::Bounds(0, 0, 490, 640));
  EXPECT_EQ(print.FormatCount(), 2);
  EXPECT_EQ(print.GetPageCount(), 1);
  EXPECT_EQ(FirstText(canvas.Records())->AnsiText(), "Line 100");
  // A changed text is a change too.
  source.RDData().Items().MutableText(0) = "Line X";
  print.Print("", 1, true);
  EXPECT_EQ(print.FormatCount(), 3);
  EXPECT_EQ(FirstTexts(Jobs().back()), (Strings{"Line X"}));
}

// The source's style sheet destroyed after paging: the next paging or
// preview (whichever comes first) makes no pages and draws only the white
// page; once the source has a sheet again, both page and draw again.
TEST_F(RDPrintTest, SourceStyleSheetDestroyedThenReplaced) {
  AddLines(kLinesPerPage + 1);
  for (const bool previewFirst : {true, false}) {
    SCOPED_TRACE(previewFirst ? "preview first" : "paging first");
    auto doomed = std::make_unique<TRDStyle>();
    source.SetStyle(doomed.get());
    print.SetDocumentSource(&source);
    print.FormatPages();
    ASSERT_EQ(print.GetPageCount(), 2);
    doomed.reset();
    ASSERT_EQ(print.RichDoc().Style(), nullptr);

    auto preview = [this](int pageNo) {
      auto canvas = std::make_unique<RecordingCanvas>();
      print.DrawPreview(pageNo, *canvas, plat::Bounds(0, 0, 490, 640));
      return canvas;
    };
    const size_t jobs = Jobs().size();
    if (previewFirst) {
      EXPECT_EQ(preview(1)->Records().size(), 1u);  // the white page
    }
    print.FormatPages();
    EXPECT_TRUE(print.Ready());
    EXPECT_EQ(print.GetPageCount(), 0);
    EXPECT_EQ(print.PagesCount(), 0);
    EXPECT_EQ(preview(1)->Records().size(), 1u);
    print.Print("", 1, true);
    EXPECT_EQ(Jobs().size(), jobs);

    // A new sheet of the source: the pages are made from it.
    source.SetStyle(&style);
    if (previewFirst) {
      EXPECT_EQ(Texts(preview(1)->Records()).at(0), "Line 1");
      EXPECT_EQ(print.GetPageCount(), 2);
    }
    print.FormatPages();
    EXPECT_EQ(print.RichDoc().Style(), &style);
    ASSERT_EQ(print.GetPageCount(), 2);
    EXPECT_EQ(Texts(preview(2)->Records()).at(0), "Line " + std::to_string(kLinesPerPage + 1));
    print.Print("", 1, true);
    ASSERT_EQ(Jobs().size(), jobs + 1);
    EXPECT_EQ(FirstTexts(Jobs().back()), (Strings{"Line 1", "Line " + std::to_string(kLinesPerPage + 1)}));
  }
}

TEST_F(RDPrintTest, DestroyedSourceLeavesNoDocument) {
  auto doomed = std::make_unique<TRichDoc>();
  doomed->SetStyle(&style);
  for (int i = 0; i < 3; ++i) doomed->AddText("Gone " + std::to_string(i), 0, 0);
  print.SetDocumentSource(doomed.get());
  print.FormatPages();
  ASSERT_EQ(print.GetPageCount(), 1);
  doomed.reset();
  EXPECT_EQ(print.DocumentSource(), nullptr);
  EXPECT_EQ(print.GetPageCount(), 0);
  EXPECT_EQ(print.RichDoc().GetItemCount(), 0);
  print.FormatPages();
  EXPECT_EQ(print.GetPageCount(), 0);
}

// The printable copy answers the shared items' own marker list: it makes
// none, and clearing it or dropping the source frees neither the list nor
// the markers, which stay the source's.
// List markers are printed, numbered as on the screen, left of their text.
TEST_F(RDPrintTest, ListMarkersArePrinted) {
  layouttest::AddListStyles(style);
  layouttest::AddListItem(source.RDData(), 0, 0, "first");
  layouttest::AddListItem(source.RDData(), 0, 1, "inner");
  layouttest::AddListItem(source.RDData(), 0, 0, "second");
  source.Format();
  print.FormatPages();
  print.Print("Lists", 1, false);
  ASSERT_EQ(Jobs().size(), 1u);
  ASSERT_EQ(Jobs()[0].Pages.size(), 1u);
  const Records& page = Jobs()[0].Pages[0];
  EXPECT_EQ(Texts(page), (Strings{"1.", "first", "a.", "inner", "2.", "second"}));
  int markerLeft = -1;
  for (const auto& r : page) {
    if (r.Kind != RecordingCanvas::Op::Text) continue;
    if (r.AnsiText() == "1.") markerLeft = r.Points[0].X;
    if (r.AnsiText() == "first") {
      EXPECT_LT(markerLeft, r.Points[0].X);
    }
  }
  EXPECT_GE(markerLeft, kMargin);
}

// A Unicode item prints its characters, wrapped where the same plain text
// wraps.
TEST_F(RDPrintTest, UnicodeItemsPrintTheirCharacters) {
  std::string text = "Week 1 \x96";
  for (int i = 1; i <= 20; ++i) text += " day " + std::to_string(i) + ": 8.00 hours";
  source.AddText(text, 0, 0);
  source.AddText(AnsiToUnicodeRaw(0, text), 0, 0);
  source.GetItem(1)->ItemOptions.Include(rdioUnicodeText);
  source.Format();
  print.FormatPages();
  print.Print("Unicode", 1, false);
  ASSERT_EQ(Jobs().size(), 1u);
  ASSERT_EQ(Jobs()[0].Pages.size(), 1u);
  const Strings texts = Texts(Jobs()[0].Pages[0]);
  ASSERT_EQ(texts.size() % 2, 0u);
  ASSERT_GT(texts.size(), 2u) << "the text wraps";
  const Strings plain(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(texts.size() / 2));
  const Strings unicode(texts.begin() + static_cast<std::ptrdiff_t>(texts.size() / 2), texts.end());
  EXPECT_EQ(unicode, plain);
  EXPECT_EQ(plain[0].substr(0, 8), "Week 1 \x96");
}

// The character spacing of a text style (in screen pixels) prints scaled to
// the printer: 4 screen pixels at 96 pixels per inch are 25 printer pixels
// after every character, outside code page 1252 as inside it, in the
// advances the text is drawn with and in the room the layout gives it (the
// item after it on the line starts past its last character's spacing).
// Characters outside the code page are measured by the printer's canvas,
// 70 pixels wide here, the others 50.
TEST_F(RDPrintTest, CharacterSpacingIsScaledToThePrinterForEveryCharacter) {
  plat::RecordingMetrics metrics;
  metrics.CharWidth = kCharWidth;
  metrics.Ascent = 80;
  metrics.Descent = 20;
  metrics.CharWidths = {{u'\u03A9', 70}, {u'\u0436', 70}};  // Greek capital omega, Cyrillic zhe
  fake.Printer.SetMetrics(metrics);
  style.TextStyles()[0].CharSpacing = 4;
  constexpr int kExtra = 25;  // MulDiv(4, 600, 96)

  struct Row {
    const char* name;
    std::u16string chars;
    bool unicodeItem;
  };
  const Row rows[] = {
      {"code page 1252, plain item", u"Ab", false},
      {"code page 1252, Unicode item", u"Ab", true},
      {"outside code page 1252", u"\u03A9\u0436", true},
      {"both, with the euro sign of the code page", u"A\u03A9\u20AC\u0436", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string raw;
    for (const char16_t c : row.chars) {
      if (row.unicodeItem) {
        raw += static_cast<char>(c & 0xFF);
        raw += static_cast<char>(c >> 8);
      } else {
        raw += static_cast<char>(c);
      }
    }
    source.Clear();
    source.AddText(raw, 0, 0);
    if (row.unicodeItem) source.GetItem(0)->ItemOptions.Include(rdioUnicodeText);
    source.AddText("X", 0, -1);  // on the same line
    source.Format();
    print.FormatPages();
    print.Print("Spacing", 1, false);
    ASSERT_EQ(Jobs().back().Pages.size(), 1u);
    const RecordingCanvas::Record* text = nullptr;
    const RecordingCanvas::Record* after = nullptr;
    for (const auto& r : Jobs().back().Pages[0]) {
      if (r.Kind != RecordingCanvas::Op::Text) continue;
      if (r.Text == row.chars) text = &r;
      if (r.Text == u"X") after = &r;
    }
    ASSERT_NE(text, nullptr);
    ASSERT_NE(after, nullptr);
    std::vector<int> advances;
    int width = 0;
    for (const char16_t c : row.chars) {
      advances.push_back((c < 0x80 || c == u'\u20AC' ? kCharWidth : 70) + kExtra);
      width += advances.back();
    }
    EXPECT_EQ(text->Advances, advances);
    EXPECT_EQ(after->Points[0].X, text->Points[0].X + width);
    EXPECT_EQ(after->Points[0].Y, text->Points[0].Y);
  }
}

// Blanks that hang at the end of a printed line (a run at a wrap, the
// blanks of a paragraph's end past the right edge) are not printed: a line
// holds 81 characters. Unicode items leave out the same characters.
TEST_F(RDPrintTest, BlanksHangingAtALineEndAreNotPrinted) {
  for (const bool unicode : {false, true}) {
    SCOPED_TRACE(unicode ? "Unicode items" : "plain items");
    source.Clear();
    for (const std::string& text : {std::string(70, 'a') + std::string(30, ' ') + "b",
                                   std::string(75, 'c') + std::string(10, ' ')}) {
      source.AddText(unicode ? AnsiToUnicodeRaw(0, text) : text, 0, 0);
      if (unicode) source.GetItem(source.GetItemCount() - 1)->ItemOptions.Include(rdioUnicodeText);
    }
    source.Format();
    print.FormatPages();
    print.Print("Blanks", 1, false);
    ASSERT_EQ(Jobs().size(), unicode ? 2u : 1u);
    ASSERT_EQ(Jobs().back().Pages.size(), 1u);
    EXPECT_EQ(Texts(Jobs().back().Pages[0]),
              (Strings{std::string(70, 'a'), "b", std::string(75, 'c') + std::string(6, ' ')}));
  }
}

// A stream's layout record given to the printable view: margins and text
// widths as a viewer takes them; a range that starts inside a list
// paragraph continues that list's level (its first line stands at the
// level's left indent), and ends inside a paragraph as the record says. A
// record that says neither, or one not read, clears both.
TEST_F(RDPrintTest, PrintableViewTakesAStreamsLayoutRecord) {
  layouttest::AddListStyles(style);
  AddLines(1);
  TCustomPrintableRD& view = print.RichDoc();
  TCustomMainPtblRDData& pages = view.PageData();
  auto firstLeft = [&] {
    print.FormatPages();
    return pages.DrawItems()[0]->Left;
  };
  const int plainLeft = firstLeft();

  TRDLayoutInfo layout;
  layout.LeftMargin = 5;
  layout.RightMargin = 6;
  layout.MaxTextWidth = 300;
  layout.FirstParaAborted = true;
  layout.LastParaAborted = true;
  layout.FirstMarkerListNo = 0;
  layout.FirstMarkerLevel = 1;
  view.ApplyLayoutInfo(layout);
  EXPECT_FALSE(pages.StateBits.Contains(rdstRangeStartsInPara)) << "a record not read";
  layout.Loaded = true;
  view.ApplyLayoutInfo(layout);
  EXPECT_EQ(std::make_tuple(view.LeftMargin(), view.RightMargin(), view.MaxTextWidth()), std::make_tuple(5, 6, 300));
  EXPECT_TRUE(pages.StateBits.Contains(rdstRangeStartsInPara));
  EXPECT_TRUE(pages.StateBits.Contains(rdstRangeEndsInPara));
  int listNo = -1, level = -1;
  EXPECT_TRUE(pages.GetExtraRange(listNo, level));
  EXPECT_EQ(std::make_pair(listNo, level), std::make_pair(0, 1));
  EXPECT_EQ(firstLeft() - plainLeft, pages.ScaleRatio().X(40));

  layout.FirstParaAborted = layout.LastParaAborted = false;
  view.ApplyLayoutInfo(layout);
  EXPECT_FALSE(pages.StateBits.Contains(rdstRangeStartsInPara));
  EXPECT_FALSE(pages.StateBits.Contains(rdstRangeEndsInPara));
  EXPECT_FALSE(pages.GetExtraRange(listNo, level));
  EXPECT_EQ(firstLeft(), plainLeft);
}

TEST_F(RDPrintTest, PrintableCopyOwnsNoMarkers) {
  source.AddItem("", std::make_unique<TRDMarkerItemInfo>(&source.RDData(), -1, 0, 1, false));
  source.AddText("item", 0, -1);
  AddLines(1);
  print.SetDocumentSource(&source);
  IRDMarkerList* markers = print.RichDoc().PageData().GetMarkers(true);
  ASSERT_NE(markers, nullptr);
  EXPECT_EQ(markers, source.RDData().GetMarkers(false));
  ASSERT_EQ(markers->Count(), 1);
  EXPECT_EQ(markers->Marker(0), source.GetItem(0));
  print.RichDoc().PageData().DestroyMarkers();
  print.SetDocumentSource(nullptr);
  EXPECT_EQ(print.RichDoc().PageData().GetMarkers(true), nullptr);
  // The source still finds its marker (a freed list or marker would fail
  // here or at the end under the address sanitizer).
  EXPECT_EQ(source.RDData().GetMarkers(false), markers);
  EXPECT_EQ(markers->IndexOfMarker(source.GetItem(0)), 0);
  source.Clear();
  EXPECT_EQ(source.RDData().GetMarkers(false), nullptr);
}

}  // namespace
}  // namespace richdoc
