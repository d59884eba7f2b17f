// Pagination of print layouts on the recording canvas (13-pixel lines, see
// LayoutTestSupport.h), with no application object: where pages start
// under the rules of page breaks, paragraphs kept together and with the
// next one, lines taller than a page and pictures printed in slices; and
// the page geometry of margins in millimetres.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richdoc/core/items/RDGraphicItem.h"
#include "richdoc/core/layout/RDPrintParts.h"
#include "richdoc/edit/print/pages/RDPages.h"
#include "tests/richdoc/core/items/ItemTestSupport.h"
#include "tests/richdoc/core/layout/LayoutTestSupport.h"

namespace richdoc {
namespace {

using layouttest::TLayoutDoc;

constexpr int kLine = 13;

// A print layout: no margins, 80 pixels wide (ten characters a line),
// items made through the items so that pictures may be split.
class TPrintDoc : public TLayoutDoc {
 public:
  TPrintDoc() : TLayoutDoc(80) {
    Data.LeftMargin = Data.RightMargin = Data.TopMargin = Data.BottomMargin = 0;
    Data.Flags = kPrintableControlFlags;
  }
  // A paragraph style with options.
  int ParaWith(TRDParaOptions options, int spaceBefore = 0, int spaceAfter = 0) {
    return AddPara([&](TParaInfo& p) {
      p.Options = options;
      p.SpaceBefore = spaceBefore;
      p.SpaceAfter = spaceAfter;
    });
  }
  // One-line paragraphs "p<first>" .. "p<first + count - 1>".
  void AddLines(int first, int count, int paraNo = 0) {
    for (int i = first; i < first + count; ++i) Add("p" + std::to_string(i), 0, paraNo);
  }
  void BreakBefore(int itemNo) { Data.SetPageBreakBefore(itemNo, true); }
  TRDGraphicItemInfo& Picture(int width, int height, int minHeightOnPage) {
    auto item = std::make_unique<TRDGraphicItemInfo>(
        &Data, std::make_unique<TBitmapGraphic>(testing::SolidBitmap(width, height, testing::kRed)), rdvaBaseline);
    item->minheightonpage = minHeightOnPage;
    TRDGraphicItemInfo& ref = *item;
    Data.AppendItem("", std::move(item));
    return ref;
  }

  // Paginates with the given room; answers the draw items the pages start
  // at (the pages themselves stay in Pages).
  std::vector<int> Paginate(int room, int startAt = 0) {
    Format();
    Pages.Clear();
    Progress.clear();
    TRDPaginator paginator(Data, Pages, room, startAt);
    paginator.OnPageDone = [this](int completed) { Progress.push_back(completed); };
    EndAt = paginator.Paginate();
    std::vector<int> starts;
    for (const TRDPageInfo& page : Pages) starts.push_back(page.StartDrawItemNo);
    return starts;
  }
  // The texts the pages start with.
  std::vector<std::string> StartTexts() const {
    std::vector<std::string> texts;
    for (const TRDPageInfo& page : Pages)
      texts.push_back(Data.IsTextItem(Lines()[page.StartDrawItemNo]->ItemNo) ? Text(page.StartDrawItemNo) : "#");
    return texts;
  }

  TRDPageCollection Pages;
  std::vector<int> Progress;
  int EndAt = 0;
};

using Texts = std::vector<std::string>;

TEST(RDPagination, PagesFillUpLineByLine) {
  TPrintDoc doc;
  doc.AddLines(0, 12);
  // Five lines to a page; each new page's start is the start the lines
  // after it are measured from (the third page would otherwise begin one
  // line into the second).
  EXPECT_EQ(doc.Paginate(5 * kLine), (std::vector<int>{0, 5, 10})) << layouttest::Describe(doc.Data);
  EXPECT_EQ(doc.Pages[1]->StartY, 5 * kLine);
  EXPECT_EQ(doc.Pages[2]->StartY, 10 * kLine);
  EXPECT_EQ(doc.Pages[2]->StartPart, 0);
  // The last page holds two lines.
  EXPECT_EQ(doc.EndAt, 2 * kLine);
  // Progress: each completed page, then the count.
  EXPECT_EQ(doc.Progress, (std::vector<int>{1, 2, 3}));

  // A page exactly full; a room below one line still takes a line a page.
  EXPECT_EQ(doc.Paginate(6 * kLine), (std::vector<int>{0, 6}));
  EXPECT_EQ(doc.Paginate(kLine - 1).size(), 12u);

  // What the first page holds before the document counts on it.
  EXPECT_EQ(doc.Paginate(5 * kLine, 2 * kLine), (std::vector<int>{0, 3, 8}));
}

TEST(RDPagination, SpaceAfterCountsAtTheBottom) {
  TPrintDoc doc;
  const int spaced = doc.ParaWith({}, 0, 4);
  doc.AddLines(0, 6, spaced);
  // Each line needs 13 + 4: three fit into 55, the fourth's space after
  // does not.
  EXPECT_EQ(doc.Paginate(55), (std::vector<int>{0, 3}));
}

TEST(RDPagination, PageBreaks) {
  TPrintDoc doc;
  doc.AddLines(0, 10);
  doc.BreakBefore(0);  // already the first of a page
  doc.BreakBefore(3);
  doc.BreakBefore(8);  // already the first of the page the overflow starts
  doc.Paginate(5 * kLine);
  EXPECT_EQ(doc.StartTexts(), (Texts{"p0", "p3", "p8"}));
  // The page at a break starts at the break's line.
  EXPECT_EQ(doc.Pages[1]->StartY, 3 * kLine);

  // Nothing but breaks: a page each, none empty.
  TPrintDoc breaks;
  breaks.AddLines(0, 4);
  for (int i = 0; i < 4; ++i) breaks.BreakBefore(i);
  breaks.Paginate(10 * kLine);
  EXPECT_EQ(breaks.StartTexts(), (Texts{"p0", "p1", "p2", "p3"}));
}

TEST(RDPagination, ParagraphKeptTogether) {
  const TRDParaOptions together{rdpaoKeepLinesTogether};
  // Three one-line paragraphs, then one of three lines: it does not fit
  // into what is left of the first page and moves whole.
  {
    TPrintDoc doc;
    doc.AddLines(0, 3);
    doc.Add("aaaaaaaa bbbbbbbb cccccccc", 0, doc.ParaWith(together));
    doc.AddLines(4, 2);
    EXPECT_EQ(doc.Paginate(5 * kLine), (std::vector<int>{0, 3})) << layouttest::Describe(doc.Data);
    EXPECT_EQ(doc.Text(3), "aaaaaaaa ");  // its space at the wrap hangs at the line's end
  }
  // Without the option it is broken at a line start.
  {
    TPrintDoc doc;
    doc.AddLines(0, 3);
    doc.Add("aaaaaaaa bbbbbbbb cccccccc", 0, 0);
    doc.AddLines(4, 2);
    EXPECT_EQ(doc.Paginate(5 * kLine), (std::vector<int>{0, 5}));
  }
  // Taller than a page: moved to a page of its own, then broken at the
  // line start where that page is full.
  {
    TPrintDoc doc;
    doc.AddLines(0, 1);
    doc.Add("aaaaaaaa bbbbbbbb cccccccc dddddddd eeeeeeee ffffffff gggggggg", 0, doc.ParaWith(together));
    EXPECT_EQ(doc.Paginate(5 * kLine), (std::vector<int>{0, 1, 6})) << layouttest::Describe(doc.Data);
  }
}

TEST(RDPagination, HeadingKeptWithTheNextParagraph) {
  const TRDParaOptions withNext{rdpaoKeepWithNext};
  // A heading on the last line of a page moves with the paragraph that
  // starts on the next page; two headings in a row move together.
  {
    TPrintDoc doc;
    doc.AddLines(0, 4);
    doc.Add("heading", 0, doc.ParaWith(withNext));
    doc.AddLines(5, 3);
    doc.Paginate(5 * kLine);
    EXPECT_EQ(doc.StartTexts(), (Texts{"p0", "heading"}));
  }
  {
    TPrintDoc doc;
    const int heading = doc.ParaWith(withNext);
    doc.AddLines(0, 3);
    doc.Add("title", 0, heading);
    doc.Add("heading", 0, heading);
    doc.AddLines(5, 3);
    doc.Paginate(5 * kLine);
    EXPECT_EQ(doc.StartTexts(), (Texts{"p0", "title"}));
  }
}

TEST(RDPagination, ForcedBreakAfterAHeadingKeptWithTheNext) {
  const TRDParaOptions withNext{rdpaoKeepWithNext};
  // The paragraph after the heading starts a new page: the heading goes
  // there with it, and the break is not made a second time after it.
  {
    TPrintDoc doc;
    doc.AddLines(0, 2);
    doc.Add("heading", 0, doc.ParaWith(withNext));
    doc.AddLines(3, 3);
    doc.BreakBefore(3);
    doc.Paginate(10 * kLine);
    EXPECT_EQ(doc.StartTexts(), (Texts{"p0", "heading"}));
  }
  // Two headings in a row go together; a later page break still breaks.
  {
    TPrintDoc doc;
    const int heading = doc.ParaWith(withNext);
    doc.AddLines(0, 2);
    doc.Add("title", 0, heading);
    doc.Add("heading", 0, heading);
    doc.AddLines(4, 3);
    doc.BreakBefore(4);
    doc.BreakBefore(6);
    doc.Paginate(10 * kLine);
    EXPECT_EQ(doc.StartTexts(), (Texts{"p0", "title", "p6"}));
  }
  // A heading that begins its page cannot go further back: the break
  // stands before the paragraph.
  {
    TPrintDoc doc;
    doc.Add("heading", 0, doc.ParaWith(withNext));
    doc.AddLines(1, 2);
    doc.BreakBefore(1);
    doc.Paginate(10 * kLine);
    EXPECT_EQ(doc.StartTexts(), (Texts{"heading", "p1"}));
  }
}

TEST(RDPagination, LinesTallerThanAPage) {
  // A picture that may not be split and is taller than a page stands alone
  // on its page; what follows starts the next one.
  TPrintDoc doc;
  doc.AddLines(0, 2);
  doc.Picture(20, 100, 0);
  doc.AddLines(3, 2);
  doc.Paginate(5 * kLine);
  EXPECT_EQ(doc.StartTexts(), (Texts{"p0", "#", "p3"})) << layouttest::Describe(doc.Data);
  EXPECT_EQ(doc.Pages[1]->StartPart, 0);
  EXPECT_FALSE(doc.Lines()[2]->HasParts());

  // On the first page it is the page's first line.
  TPrintDoc first;
  first.Picture(20, 100, 0);
  first.AddLines(1, 1);
  first.Paginate(5 * kLine);
  EXPECT_EQ(first.StartTexts(), (Texts{"#", "p1"}));
}

TEST(RDPagination, PictureInSlices) {
  // A picture 150 pixels high (152 with its spacing) under one line, with
  // pages of 65: slices of 52, 65 and 33 over three pages, none below its
  // smallest slice of 20; the line after it follows the last slice.
  TPrintDoc doc;
  doc.AddLines(0, 1);
  TRDGraphicItemInfo& picture = doc.Picture(20, 150, 20);
  doc.AddLines(2, 1);
  EXPECT_EQ(doc.Paginate(65), (std::vector<int>{0, 1, 1})) << layouttest::Describe(doc.Data);
  const auto* info = dynamic_cast<const TRDMultiImagePrintInfo*>(doc.Lines()[1]);
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(&info->Item(), &picture);
  ASSERT_EQ(info->PartCount(), 3);
  const std::pair<int, int> slices[] = {{0, 52}, {52, 65}, {117, 33}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(info->Part(i).ImgTop, slices[i].first) << i;
    EXPECT_EQ(info->Part(i).ImgHeight, slices[i].second) << i;
  }
  EXPECT_EQ(doc.Pages[1]->StartPart, 2);
  EXPECT_EQ(doc.Pages[2]->StartPart, 3);
  // The draw items after a slice are placed from where the slice ends.
  const int top = doc.Lines()[1]->Top, height = doc.Lines()[1]->Height;
  EXPECT_EQ(doc.Pages[1]->StartY2, top + height - 65);
  EXPECT_EQ(doc.Pages[2]->StartY2, top + height - 33);
  EXPECT_EQ(doc.EndAt, doc.Lines()[2]->Bottom() - doc.Pages[2]->StartY2);

  // A slice of the room left would be below the smallest slice: the
  // picture starts the next page and is cut there.
  TPrintDoc late;
  late.AddLines(0, 4);
  late.Picture(20, 100, 20);
  EXPECT_EQ(late.Paginate(65), (std::vector<int>{0, 4, 4}));
  EXPECT_EQ(late.Pages[1]->StartPart, 1);
  EXPECT_EQ(late.Pages[2]->StartPart, 2);

  // Without a smallest slice the picture is never cut: it moves whole.
  TPrintDoc whole;
  whole.AddLines(0, 1);
  whole.Picture(20, 60, 0);
  EXPECT_EQ(whole.Paginate(65), (std::vector<int>{0, 1}));
  EXPECT_EQ(whole.Pages[1]->StartPart, 0);
}

TEST(RDPagination, EmptyDocumentHasNoPages) {
  TPrintDoc doc;
  EXPECT_TRUE(doc.Paginate(65).empty());
  EXPECT_EQ(doc.EndAt, 0);
}

// --- Page geometry -------------------------------------------------------------------

// A printer's device context: 600 pixels per inch, a Letter sheet
// (5100 x 6600) whose printable area (4900 x 6400) starts at (100, 100).
class TPrinterDC : public plat::RecordingCanvas {
 public:
  int DeviceCaps(int index) const override {
    switch (index) {
      case plat::LOGPIXELSX:
      case plat::LOGPIXELSY:
        return 600;
      case plat::PHYSICALWIDTH:
        return 5100;
      case plat::PHYSICALHEIGHT:
        return 6600;
      case plat::PHYSICALOFFSETX:
      case plat::PHYSICALOFFSETY:
        return 100;
      case plat::HORZRES:
        return 4900;
      case plat::VERTRES:
        return 6400;
      default:
        return 0;
    }
  }
};

TEST(RDPageGeometry, MarginsInMillimetres) {
  EXPECT_EQ(MMToPixels(20, 600), 472);  // 20 * 3000 / 127 = 472.4
  EXPECT_EQ(MMToPixels(254, 96), 960);
  const TPrinterDC dc;
  // 20 mm less the unprintable border of 100 pixels on each side.
  const TRDPageGeometry g = ComputePageGeometry(TRDPageMarginsMM{}, dc);
  EXPECT_EQ(g, (TRDPageGeometry{372, 372, 372, 372, 372, 4900 - 744, 6400 - 744}));
  // A margin narrower than the border is 0, never negative; the mirrored
  // left margin is the right one less the border.
  const TRDPageGeometry narrow = ComputePageGeometry(TRDPageMarginsMM{2, 4, 30, 5}, dc);
  EXPECT_EQ(narrow.LeftMargin, 0);
  EXPECT_EQ(narrow.TopMargin, 0);
  EXPECT_EQ(narrow.RightMargin, MMToPixels(30, 600) - 100);
  EXPECT_EQ(narrow.BottomMargin, 18);  // 118 + 100 + 6400 - 6600
  EXPECT_EQ(narrow.MirroredLeftMargin, MMToPixels(30, 600) - 100);
  EXPECT_EQ(narrow.ClientWidth, 4900 - narrow.RightMargin);
}

}  // namespace
}  // namespace richdoc
