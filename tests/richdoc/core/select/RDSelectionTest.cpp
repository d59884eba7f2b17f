// The selection's operations: setting and checking it, empty selections,
// lines and paragraphs, the single selected item, ranges for commands,
// protection, scrolling a range into view, soft page breaks and the drop
// caret.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "richdoc/core/items/RDGraphicItem.h"
#include "richdoc/core/select/SelectTestSupport.h"

namespace richdoc {
namespace {

using layouttest::TBoxItem;
using namespace selecttest;

// Two paragraphs: "abc def ghi jkl" (wrapped: draw items 0 and 1), "mno"
// (draw item 2).
class RDSelection : public ::testing::Test {
 protected:
  void SetUp() override { MakeTwoParagraphs(doc); }
  TSelectDoc doc;
};

// Each pair puts the start or the end item outside 0..1 (the fixture has two items): 2 is past the
// last item and -1 is below the first. The call must throw ERichDocError, and ADD_FAILURE reports
// a call that returns normally.
TEST_F(RDSelection, SetSelectionChecksNormalizesAndNotifies) {
  for (auto [start, end] : {std::pair{0, 2}, std::pair{-1, 0}, std::pair{2, 0}}) {
    try {
      doc.Data.SetSelection(start, 1, end, 1);
      ADD_FAILURE() << start << " " << end;
    } catch (const ERichDocError& e) {
      EXPECT_STREQ(e.what(), "Item index is out of bounds");
    }
  }
  // None of the rejected calls raised a select event.
  EXPECT_EQ(doc.Data.SelectEvents, 0);
  // Offset 99 on item 1 "mno" (3 characters) comes back as 4, the position after its last
  // character, so the stored selection is "0:2-1:4".
  doc.Data.SetSelection(0, 2, 1, 99);
  EXPECT_EQ(doc.Selection(), "0:2-1:4");
  EXPECT_EQ(doc.Data.SelectEvents, 1);
  EXPECT_EQ(doc.Data.SelectionHooks, 1);
  EXPECT_TRUE(doc.Data.SelectionIsForward());
  // With true the range is the selection itself. With false the start moves back to offset 1 of
  // its item, while the end stays at 1:4.
  EXPECT_EQ(doc.Data.GetSaveRange(true), (TRDItemRange{0, 2, 1, 4}));
  EXPECT_EQ(doc.Data.GetSaveRange(false), (TRDItemRange{0, 1, 1, 4}));

  // A backward selection: the start stored at 1:3, the end at 0:2.
  doc.Data.SetSelection(1, 3, 0, 2);
  EXPECT_FALSE(doc.Data.SelectionIsForward());
  int s = 0, so = 0, e = 0, eo = 0;
  // With true the bounds come back ordered, earlier position first, while Selection() passes false
  // and shows them as stored.
  doc.Data.GetSelectionBoundsItems(s, so, e, eo, true);
  EXPECT_EQ((std::vector<int>{s, so, e, eo}), (std::vector<int>{0, 2, 1, 3}));
  // Draw-item bounds in stored order: item 1 offset 3 is draw item 2 offset 3, and item 0 offset 2
  // is draw item 0 offset 2.
  doc.Data.SelectionBoundsInDrawItems(s, so, e, eo, false);
  EXPECT_EQ((std::vector<int>{s, so, e, eo}), (std::vector<int>{2, 3, 0, 2}));
  // Inside the selection, ends included.
  EXPECT_TRUE(doc.Data.IsPosInSelection(0, 2));
  EXPECT_FALSE(doc.Data.IsPosInSelection(0, 1));
  EXPECT_TRUE(doc.Data.IsPosInSelection(2, 3));
  EXPECT_FALSE(doc.Data.IsPosInSelection(2, 4));
  EXPECT_TRUE(doc.Data.CheckSelectionProtection(0, 13));
  EXPECT_FALSE(doc.Data.CheckSelectionProtection(1, 4));
}

TEST_F(RDSelection, AnEmptySelectionIsDroppedByTheChecks) {
  // A collapsed selection, from offset 3 to offset 3 of draw item 0, counts as no selection.
  doc.Data.SetSelectionBoundsInDrawItems(0, 3, 0, 3);
  EXPECT_FALSE(doc.Data.SelectionExists());
  EXPECT_FALSE(doc.Data.SelectionExistsInRange(false, false));
  EXPECT_EQ(doc.Data.SelStartNo(), 0);
  // While rdstMouseSelecting is set, the check with true keeps the empty selection's bounds. Once
  // the flag is cleared, the same check drops them and SelStartNo becomes -1.
  doc.Data.StateBits.Include(rdstMouseSelecting);
  EXPECT_FALSE(doc.Data.SelectionExistsInRange(true, false));
  EXPECT_EQ(doc.Data.SelStartNo(), 0) << "kept while the mouse selects";
  doc.Data.StateBits.Exclude(rdstMouseSelecting);
  EXPECT_FALSE(doc.Data.SelectionExistsInRange(true, false));
  EXPECT_EQ(doc.Data.SelStartNo(), -1);
  doc.Data.SetSelectionBoundsInDrawItems(0, 3, 0, 3);
  int drawItemNo = 0, offs = 0;
  // After the empty selection is set again, GetSelectionStart answers draw item -1 and offset 0
  // for it.
  doc.Data.GetSelectionStart(drawItemNo, offs);
  EXPECT_EQ(drawItemNo, -1);
  EXPECT_EQ(offs, 0);
}

TEST_F(RDSelection, DeselectingAndDeletingNotify) {
  doc.Data.SetSelection(0, 2, 1, 2);
  doc.Data.Deselect(nullptr, false);
  EXPECT_EQ(doc.Selection(), "none");
  // The event counts are cumulative from the fixture's start, so each expectation covers every
  // call above it.
  EXPECT_EQ(doc.Data.SelectEvents, 1);
  doc.Data.SetSelection(0, 2, 1, 2);
  // Deleting item 1, which holds the selection's end, clears the selection and leaves one item.
  doc.Data.DeleteItems(1, 1);
  EXPECT_EQ(doc.Selection(), "none");
  EXPECT_EQ(doc.Data.SelectEvents, 3);
  EXPECT_EQ(doc.Data.ItemCount(), 1);
}

TEST_F(RDSelection, LinesAndParagraphs) {
  // Sets the draw-item bounds, runs one expansion, then returns the stored selection string.
  auto expand = [&](int s, int so, int e, int eo, auto f) {
    doc.Data.SetSelectionBoundsInDrawItems(s, so, e, eo);
    f();
    return doc.Selection();
  };
  auto lines = [&] { doc.Data.ExpandSelectionToLines(false); };
  auto singleLine = [&] { doc.Data.ExpandSelectionToLines(true); };
  auto paras = [&] { doc.Data.ExpandSelectionToParagraphs(false); };
  auto parasIfSpanning = [&] { doc.Data.ExpandSelectionToParagraphs(true); };
  // Draw item 1 is item 0 offsets 13 to 15, so whole lines run from 0:1 to 0:16, the end of the
  // item.
  EXPECT_EQ(expand(0, 5, 1, 2, lines), "0:1-0:16");
  // A backward selection stays backward after the expansion.
  EXPECT_EQ(expand(1, 2, 0, 5, lines), "0:16-0:1");
  // With true, only the line of the selection's end (draw item 1) is taken: 0:13-0:16.
  EXPECT_EQ(expand(0, 5, 1, 2, singleLine), "0:13-0:16");
  // With true, a selection inside one paragraph is left unchanged. With false, as on the next
  // line, it grows to the whole paragraph.
  EXPECT_EQ(expand(0, 5, 0, 7, parasIfSpanning), "0:5-0:7");
  EXPECT_EQ(expand(0, 5, 0, 7, paras), "0:1-0:16");
  EXPECT_EQ(expand(0, 5, 2, 2, parasIfSpanning), "0:1-1:4");
  // Expanding keeps the selection's direction across paragraphs too.
  EXPECT_EQ(expand(2, 2, 1, 1, parasIfSpanning), "1:4-0:1");
  doc.Data.SetSelectionBoundsInDrawItems(1, 2, 2, 1);
  EXPECT_TRUE(doc.Data.SelectionSpansParagraphs());
  doc.Data.SetSelectionBoundsInDrawItems(0, 2, 1, 2);
  EXPECT_FALSE(doc.Data.SelectionSpansParagraphs());
  // Draw item 1 continues item 0 on a new line, so it starts a line but not a paragraph, and draw
  // item 0 does not end its paragraph.
  EXPECT_TRUE(doc.Data.IsParaStartDrawItem(0));
  EXPECT_FALSE(doc.Data.IsParaStartDrawItem(1));
  EXPECT_TRUE(doc.Data.IsParaStartDrawItem(2));
  EXPECT_FALSE(doc.Data.IsParaEndDrawItem(0));
  EXPECT_TRUE(doc.Data.IsParaEndDrawItem(1));
  EXPECT_TRUE(doc.Data.IsParaEndDrawItem(2));
  EXPECT_TRUE(doc.Data.IsLineStartDrawItem(1));
}

TEST_F(RDSelection, RangeForCommands) {
  // With a 20-pixel-high client, only part of the document is visible.
  doc.Data.ClientHeight = 20;
  int itemNo = -1, offs = -1;
  // With no selection, true gives the document's first position 0:1, and false gives the end of
  // the last visible item.
  doc.Data.GetSelectionRangeForCommand(true, itemNo, offs);
  EXPECT_EQ(itemNo, 0);
  EXPECT_EQ(offs, 1);
  doc.Data.GetSelectionRangeForCommand(false, itemNo, offs);
  EXPECT_EQ(itemNo, doc.Data.GetLastVisibleItem());
  EXPECT_EQ(offs, doc.Data.ItemOffsetAfter(itemNo));
  // With a backward selection, true gives the earlier bound 0:5 and false the later 1:3, whatever
  // the direction.
  doc.Data.SetSelection(1, 3, 0, 5);
  doc.Data.GetSelectionRangeForCommand(true, itemNo, offs);
  EXPECT_EQ(itemNo, 0);
  EXPECT_EQ(offs, 5);
  doc.Data.GetSelectionRangeForCommand(false, itemNo, offs);
  EXPECT_EQ(itemNo, 1);
  EXPECT_EQ(offs, 3);
  TSelectDoc empty;
  empty.Format();
  // An empty document answers item 0, offset 0.
  empty.Data.GetSelectionRangeForCommand(false, itemNo, offs);
  EXPECT_EQ(itemNo, 0);
  EXPECT_EQ(offs, 0);
}

TEST_F(RDSelection, SelectingADrawItemRangeScrollsItIntoView) {
  doc.Data.ClientHeight = 20;
  const int events = doc.Data.SelectEvents;
  // Draw item 2 from offset 1 for 2 characters is item 1 "1:1-1:3". The view scrolls so that the
  // item's bottom, 31 + 13 = 44, plus 10 fits in the 20-high client: 44 + 10 - 20 = 34.
  doc.Data.SelectDrawItemRange(2, 1, true, 2);
  EXPECT_EQ(doc.Selection(), "1:1-1:3");
  EXPECT_EQ(doc.Data.VOffs, 31 + 13 + 10 - 20);
  EXPECT_EQ(doc.Data.SelectEvents, events + 1);
  // With false, the range runs backward from offset 4 over 3 characters: "0:4-0:1". The view
  // scrolls up to the line's top at y = 5.
  doc.Data.SelectDrawItemRange(0, 4, false, 3);
  EXPECT_EQ(doc.Selection(), "0:4-0:1");
  EXPECT_EQ(doc.Data.VOffs, 5);
  // A rectangle taller than the view that covers it: no scrolling.
  doc.Data.ShowRect(5, 0, 100, 10);
  EXPECT_EQ(doc.Data.VOffs, 5);
  // Horizontally to a quarter of the client width before it.
  doc.Data.ShowRect(200, 5, 10, 10);
  // Worked: 110 / 4 = 27 in integer division, so HOffs = 200 - 27 = 173.
  EXPECT_EQ(doc.Data.HOffs, 200 - 110 / 4);
}

TEST(RDSelectionItems, TheSingleSelectedItem) {
  TSelectDoc doc(200);
  // Items: 0 "ab", 1 a picture, 2 "cd", 3 a picture. Offset 0 and offset 1 of a picture are its
  // start and its end.
  doc.Add("ab");
  for (int k : {1, 2}) {
    plat::TBitmap bitmap(4, 4);
    auto picture =
        std::make_unique<TRDGraphicItemInfo>(&doc.Data, std::make_unique<TBitmapGraphic>(bitmap), rdvaBaseline);
    picture->ParaNo = -1;
    doc.Data.AppendItem("", std::move(picture));
    if (k == 1) doc.Data.AddTextItemNoTag("cd", 0, -1);
  }
  doc.Format();
  // The expected answers are each picture item's own graphic.
  const TGraphic* first = doc.Data.GetItem(1)->SelectedGraphic();
  const TGraphic* second = doc.Data.GetItem(3)->SelectedGraphic();
  struct TCase {
    int s, so, e, eo;
    const TGraphic* expected;
  } cases[] = {
      {1, 0, 1, 1, first},    // the item itself
      {0, 3, 1, 1, first},    // from the end of the item before to its end
      {1, 0, 2, 1, first},    // from its start to the start of the next
      {0, 3, 2, 1, first},    // the end of the item before to the start of the one after
      {2, 3, 3, 1, second},   // the last item
      {0, 2, 1, 1, nullptr},  // a character more
      {1, 1, 2, 2, nullptr},
      {0, 1, 0, 3, nullptr},  // text only
      {1, 0, 1, 0, nullptr},  // empty
  };
  for (const TCase& c : cases) {
    // Each case replaces the previous selection before GetSingleSelectedItem is asked.
    doc.Data.SetSelection(c.s, c.so, c.e, c.eo);
    EXPECT_EQ(doc.Data.GetSingleSelectedItem(), c.expected) << c.s << ":" << c.so << "-" << c.e << ":" << c.eo;
  }
}

TEST(RDSelectionItems, Protection) {
  TSelectDoc doc(200);
  int beeps = 0;
  SetRDBeepHandler([&] { ++beeps; });
  TParaInfo* readOnly = doc.Style.ParaStyles().Add();
  readOnly->Options.Include(rdpaoReadOnly);
  doc.Style.TextStyles()[1].Protection = {rdprModifyProtect, rdprSticking, rdprStickToBottom};
  doc.Style.TextStyles()[2].Protection = {rdprSticking, rdprStickToTop};
  // Items: 0 "ab" in style 2 (sticks to the top), 1 "cd" in style 1 (modify-protected, sticks to
  // the bottom), 2 an unremovable box, 3 "ef" in the read-only paragraph, 4 "gh" in style 1.
  doc.Add("ab", 2);
  doc.Data.AddTextItemNoTag("cd", 1, -1);
  auto box = std::make_unique<TBoxItem>(&doc.Data, 4, 4);
  box->ParaNo = -1;
  box->unremovable = true;
  doc.Data.AppendItem("", std::move(box));
  doc.Add("ef", 0, readOnly->Index());
  doc.Data.AddTextItemNoTag("gh", 1, -1);
  doc.Format();

  EXPECT_TRUE(doc.Data.ItemHasProtection(1, rdprModifyProtect));
  EXPECT_FALSE(doc.Data.ItemHasProtection(0, rdprModifyProtect));
  EXPECT_TRUE(doc.Data.ItemHasProtection(2, rdprDeleteProtect)) << "a non-text item's own flag";
  EXPECT_FALSE(doc.Data.ItemHasProtection(2, rdprModifyProtect));
  EXPECT_TRUE(doc.Data.IsParaReadOnly(3));
  EXPECT_FALSE(doc.Data.IsParaReadOnly(1));
  EXPECT_TRUE(doc.Data.ParaHasOption(readOnly->Index(), rdpaoReadOnly));

  EXPECT_TRUE(doc.Data.IsBoundaryProtected(-1, false)) << "item 0 sticks to the top";
  EXPECT_TRUE(doc.Data.IsBoundaryProtected(0, false)) << "both neighbours stick";
  EXPECT_FALSE(doc.Data.IsBoundaryProtected(1, false));
  EXPECT_TRUE(doc.Data.IsBoundaryProtected(4, true)) << "the last item sticks to the bottom";
  // The boundary checks above leave two beeps. The CanEditAtPosition calls below add none.
  EXPECT_EQ(beeps, 2);

  EXPECT_FALSE(doc.Data.CanEditAtPosition(1, 2)) << "inside a protected text";
  EXPECT_FALSE(doc.Data.CanEditAtPosition(1, 1)) << "at a sticking boundary";
  EXPECT_TRUE(doc.Data.CanEditAtPosition(1, 3));
  EXPECT_TRUE(doc.Data.CanEditAtPosition(2, 1));
  EXPECT_FALSE(doc.Data.CanEditAtPosition(3, 2)) << "a read-only paragraph";
  EXPECT_EQ(beeps, 2);
  SetRDBeepHandler({});
}

class TPageStarts : public IRDPageStarts {
 public:
  std::vector<TRDSoftPageBreakInfo> Pages;
  int PagesCount() const override { return static_cast<int>(Pages.size()); }
  // Page numbers are 1-based, hence pageNo - 1. at() throws std::out_of_range for a page outside
  // Pages.
  void GetPageStart(int pageNo, int& itemNo, int& offset, int& extraData) const override {
    const TRDSoftPageBreakInfo& p = Pages.at(static_cast<size_t>(pageNo - 1));
    itemNo = p.ItemNo;
    offset = p.Offset;
    extraData = p.ExtraData;
  }
};

TEST_F(RDSelection, SoftPageBreaksFromAPrintLayout) {
  TPageStarts print;
  // Three page starts: 0:1, 0:13 (the second line's start), and 1:1 with extra data 5.
  print.Pages = {{0, 1, -1}, {0, 13, -1}, {1, 1, 5}};
  const int invalidates = doc.Data.Invalidates;
  doc.Data.TakeSoftPageBreaksFromPrint(print);
  ASSERT_EQ(doc.Data.SoftPageBreaks().size(), 3u);
  EXPECT_EQ(doc.Data.SoftPageBreaks()[1].Offset, 13);
  EXPECT_EQ(doc.Data.SoftPageBreaks()[2].ExtraData, 5);
  // Taking the breaks invalidates once.
  EXPECT_EQ(doc.Data.Invalidates, invalidates + 1);
  // Clearing answers true only while breaks exist, so the second call answers false.
  EXPECT_TRUE(doc.Data.ClearSoftPageBreaks());
  EXPECT_FALSE(doc.Data.ClearSoftPageBreaks());
  doc.Data.Options.Exclude(rdoShowPageBreaks);
  // With rdoShowPageBreaks excluded, taking the breaks again causes no invalidation.
  doc.Data.TakeSoftPageBreaksFromPrint(print);
  EXPECT_EQ(doc.Data.Invalidates, invalidates + 1);

  // A page that starts inside a word cut at a line's end is shown above
  // the line it starts.
  TSelectDoc cut;
  // Sixteen characters with no blank are cut after twelve, so 0:13 starts draw item 1 at y = 18.
  cut.Add("abcdefghijklmnop");
  cut.Format();
  ASSERT_EQ(cut.Describe(), "0 | 0:1+12 'abcdefghijkl' 5,5 96x13\n1 | 0:13+4 'mnop' 5,18 32x13\n");
  print.Pages = {{0, 1, -1}, {0, 13, -1}};
  cut.Data.TakeSoftPageBreaksFromPrint(print);
  plat::RecordingCanvas canvas;
  cut.Data.Draw(canvas, plat::TRect(0, 0, 110, 200));
  const auto lines = canvas.RecordsOf(plat::RecordingCanvas::Op::Line);
  // Only one stroke is drawn: the page starting at 0:1 draws none. The break is drawn one pixel
  // above y = 18, at 17.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].Points[0].Y, 18 - 1);
}

// Where the drop caret stands at item positions (characters) of the two
// paragraphs; the same text in Unicode items puts it at the same places.
TEST_F(RDSelection, TheDropCaretStandsAtTheDropPosition) {
  struct TPlace {
    const char* What;
    int ItemNo, Offs;
    int X, Y;
  };
  const TPlace places[] = {
      {"inside the first line", 0, 3, CaretX(3), 5},
      {"after the space at the wrap: the end of the first line, where it hangs", 0, 13, 5 + 88, 5},
      {"inside the second line", 0, 14, CaretX(2), 18},
      {"inside the second paragraph", 1, 4, CaretX(4), 31},
  };
  TSelectDoc wide;
  wide.AddUnicode("abc def ghi jkl");
  wide.AddUnicode("mno");
  wide.Format();
  for (TSelectDoc* d : {&doc, &wide}) {
    const int bytes = d == &wide ? 2 : 1;
    // Before any SetDragCaret call, there is no caret info.
    EXPECT_EQ(d->Data.GetDragDropCaretInfo(), nullptr);
    for (const TPlace& p : places) {
      // In Unicode items each character takes two bytes, so character offset k maps to 2(k - 1) +
      // 1. For example, 0:13 becomes byte offset 25.
      d->Data.SetDragCaret(&d->Data, p.ItemNo, (p.Offs - 1) * bytes + 1);
      const TRDDragDropCaretInfo* info = d->Data.GetDragDropCaretInfo();
      ASSERT_NE(info, nullptr);
      EXPECT_EQ((std::vector<int>{info->X, info->Y, info->Height}), (std::vector<int>{p.X, p.Y, 13}))
          << p.What << (bytes > 1 ? " (Unicode items)" : "");
    }
  }
  // The test keeps this pointer and reads it after later SetDragCaret calls, so it relies on those
  // calls leaving this same info object in place.
  TRDDragDropCaretInfo* info = doc.Data.GetDragDropCaretInfo();

  // Drawn by inverting dotted strokes two units wide on every even client
  // row of the caret.
  doc.Data.SetDragCaret(&doc.Data, 0, 3);
  // The caret at 0:3 spans document rows 5 to 17. With VOffs 2 that is client rows 3 to 15, whose
  // even rows are 4 through 14.
  doc.Data.VOffs = 2;
  plat::RecordingCanvas canvas;
  doc.Data.DrawDragCaret(canvas, false);
  std::vector<int> rows;
  for (const auto& r : canvas.RecordsOf(plat::RecordingCanvas::Op::Line)) {
    EXPECT_EQ(r.Points[0].X, CaretX(3));
    EXPECT_EQ(r.Points[1].X, CaretX(3) + 2);
    EXPECT_EQ(r.PenMode, plat::pmNot);
    EXPECT_EQ(r.PenStyle, plat::psDot);
    rows.push_back(r.Points[0].Y);
  }
  EXPECT_EQ(rows, (std::vector<int>{4, 6, 8, 10, 12, 14}));
  // After drawing, the pen's mode is back to pmCopy.
  EXPECT_EQ(canvas.Pen().Mode(), plat::pmCopy);
  doc.Data.VOffs = 0;

  // At a client point: the position there (not strict), shown.
  doc.Data.SetDragCaretAtPoint(200, 20);
  EXPECT_EQ(info->ItemNo, 0);
  EXPECT_EQ(info->Offset, 16);
  EXPECT_TRUE(info->Shown);
  // y = 33 is in draw item 2, and CaretX(2) lies between 'm' and 'n', giving item 1 offset 2.
  doc.Data.SetDragCaretAtPoint(CaretX(2), 33);
  EXPECT_EQ(info->ItemNo, 1);
  EXPECT_EQ(info->Offset, 2);
  EXPECT_TRUE(info->Shown);
  bool noDrop = true;
  int offs = 0, itemNo = -1;
  TCustomRDFormattedData* data = nullptr;
  // x = 6 is at the left of draw item 1, which starts at item 0 offset 13.
  doc.Data.FindDropPosition(6, 20, noDrop, true, offs, itemNo, data);
  EXPECT_FALSE(noDrop);
  EXPECT_EQ(data, &doc.Data);
  EXPECT_EQ(itemNo, 0);
  EXPECT_EQ(offs, 13);
  doc.Data.FreeDragDropCaretInfo();
  EXPECT_EQ(doc.Data.GetDragDropCaretInfo(), nullptr);

  // Among blanks a million pixels wide hanging at a wrap (3000 of them, more
  // than 32 bits can sum), every place is the line's end, also in a
  // right-to-left item (whose placement in visual order would sum them).
  for (const TRDBiDiMode direction : {rdbdUnspecified, rdbdRightToLeft}) {
    TSelectDoc blanks;
    blanks.Canvas.SetMetricsFunction([](const plat::TFont& font) {
      plat::RecordingMetrics m = layouttest::MetricsFor(font);
      // Worked: 3000 blanks of 2^20 pixels each make about 3.1 billion, beyond the 2147483647 an
      // int32 holds.
      m.CharWidths[u' '] = 1 << 20;
      return m;
    });
    blanks.Style.TextStyles()[0].BiDiMode = direction;
    blanks.Add("ab" + std::string(3000, ' ') + "cd");
    blanks.Format();
    // Offset 4 lies among the blanks, 1000 in their middle, and 3003 after the last one. Each must
    // give CaretX(3) = 21, the end of "ab", where the blanks hang.
    for (const int offs : {4, 1000, 3003}) {
      blanks.Data.SetDragCaret(&blanks.Data, 0, offs);
      EXPECT_EQ(blanks.Data.GetDragDropCaretInfo()->X, CaretX(3)) << offs << " " << direction;
    }
  }
}

}  // namespace
}  // namespace richdoc
