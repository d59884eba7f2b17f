// The edge cases of formatting: empty documents, words and items wider
// than the line, line spacing, overflowing alignment, scroll bars that come
// with the layout, text-width limits, rectangles on the baseline, rules,
// list levels, right-to-left lines, lookups, jumps, controls, the draw-item
// gap, failures, and very long items.
#include <gtest/gtest.h>

#include <stdexcept>

#include "richdoc/core/items/RDBreakItem.h"
#include "richdoc/core/items/RDControlItem.h"
#include "tests/richdoc/core/layout/LayoutTestSupport.h"

namespace richdoc {
namespace {

using layouttest::CheckLayout;
using layouttest::Describe;
using layouttest::Join;
using layouttest::TBoxItem;
using layouttest::TLayoutDoc;

// A list marker whose level has fixed indents (the list styles' marker
// answers the same hooks).
class TLevelMarker : public TRDRectItemInfo {
 public:
  TLevelMarker(TRDItemOwner* owner, TRDListLevelIndents indents, int offset)
      : TRDRectItemInfo(owner), indents_(indents), offset_(offset) {
    StyleNo = rdsListMarker;
  }
  std::unique_ptr<TCustomRDItemInfo> NewInstance(TRDItemOwner* owner) const override {
    return std::make_unique<TLevelMarker>(owner, indents_, offset_);
  }
  int ContentWidth(TRDStyle*) const override { return 12; }
  int ContentHeight(TRDStyle*) const override { return 8; }
  bool GetListLevelIndents(const TRDStyle&, TRDListLevelIndents& indents) const override {
    indents = indents_;
    return true;
  }
  int GetMarkerBiDiOffset() const override { return offset_; }

 private:
  TRDListLevelIndents indents_;
  int offset_;
};

void AddItem(TLayoutDoc& doc, std::unique_ptr<TCustomRDItemInfo> item, int paraNo, bool continues,
             std::string text = {}) {
  item->ParaNo = paraNo;
  if (continues) SetItemContinuesPrevious(*item, true);
  doc.Data.InsertItem(doc.Data.ItemCount(), std::move(text), std::move(item));
}

TEST(RDLayoutEdge, EmptyDocument) {
  TLayoutDoc doc;
  doc.Data.TopMargin = 7;
  doc.Data.BottomMargin = 4;
  doc.Format();
  EXPECT_EQ(doc.Lines().Count(), 0);
  EXPECT_EQ(doc.Data.DocumentHeight(), 11);
  EXPECT_EQ(doc.Data.AreaHeight, 11);
  EXPECT_EQ(doc.Data.LastFormattedItem(), -1);
  EXPECT_EQ(doc.Data.FindDrawItemByY(50, rdfyFirst), 0);
  EXPECT_EQ(doc.Data.FindDrawItemAtPoint(10, 10), -1);
  EXPECT_EQ(doc.Data.GetFirstVisibleItem(), -1);
}

// One draw item leaves the bisection nothing to search: every mode answers
// that draw item, never one past the end.
TEST(RDLayoutEdge, LookupsInADocumentOfOneDrawItem) {
  TLayoutDoc doc;
  doc.Add("aaaa");
  doc.Format();
  ASSERT_EQ(doc.Lines().Count(), 1);
  for (int mode : {rdfyFirst, rdfyLineBefore, rdfySecond, rdfyLast}) EXPECT_EQ(doc.Data.FindDrawItemByY(50, mode), 0) << mode;
  EXPECT_EQ(doc.Data.GetFirstVisibleItem(), 0);
}

TEST(RDLayoutEdge, CharacterWiderThanTheLineTakesTheLine) {
  // Text width 20 (an item is never narrower); characters of 16 pixels.
  TLayoutDoc doc(15);
  doc.Add("ab c", 1);
  doc.Format();
  EXPECT_EQ(doc.Data.TextWidth(), 20);
  ASSERT_EQ(doc.Lines().Count(), 3) << Describe(doc.Data);
  EXPECT_EQ(doc.Text(0), "a");
  EXPECT_EQ(doc.Text(1), "b ");  // the space hangs at the line's end
  EXPECT_EQ(doc.Lines()[1]->Width, 16);
  EXPECT_EQ(doc.Text(2), "c");
  EXPECT_EQ(doc.Lines()[2]->Top, 5 + 27 + 27);
  // A character wider than the line on an empty line still takes it.
  TLayoutDoc narrow(15);
  narrow.Style.TextStyles()[1].Size = 40;  // 32-pixel characters
  narrow.Add("xy", 1);
  narrow.Format();
  ASSERT_EQ(narrow.Lines().Count(), 2) << Describe(narrow.Data);
  EXPECT_EQ(narrow.Lines()[0]->Width, 32);
  EXPECT_EQ(narrow.Lines()[0]->Length, 1);
}

TEST(RDLayoutEdge, EmptyTextItemIsASpaceHigh) {
  TLayoutDoc doc;
  doc.Add("", 1);
  doc.Add("ab", 0);
  doc.Format();
  ASSERT_EQ(doc.Lines().Count(), 2);
  const TRDDrawLineInfo& empty = *doc.Lines()[0];
  EXPECT_EQ(empty.Offset, 1);
  EXPECT_EQ(empty.Length, 0);
  EXPECT_EQ(empty.Width, 0);
  EXPECT_EQ(empty.Height, 27);
  EXPECT_EQ(doc.Lines()[1]->Top, 32);
}

TEST(RDLayoutEdge, LineSpacing) {
  struct Case {
    TRDLineSpacingType Type;
    int Value;
    int Extra;  // on a 13-pixel line
  };
  const Case cases[] = {{rdlsPercent, 49, 0},     {rdlsPercent, 50, -6},    {rdlsPercent, 70, -3},
                        {rdlsPercent, 100, 0},    {rdlsPercent, 150, 6},    {rdlsPercent, 200, 13},
                        {rdlsSpaceBetween, 4, 4}, {rdlsSpaceBetween, 0, 0}, {rdlsSpaceBetween, -2, 0}};
  for (const Case& c : cases) {
    TLayoutDoc doc;
    const int para = doc.AddPara([&](TParaInfo& p) {
      p.LineSpacingType = c.Type;
      p.LineSpacing = c.Value;
    });
    doc.Add("aaaa bbbb cccc", 0, para);
    doc.Format();
    ASSERT_EQ(doc.Lines().Count(), 2) << Describe(doc.Data);
    EXPECT_EQ(doc.Lines()[0]->LineSpacingExtra, c.Extra) << c.Value;
    EXPECT_EQ(doc.Lines()[1]->Top, 18 + c.Extra) << c.Value;
    EXPECT_EQ(doc.Data.DocumentHeight(), 5 + 13 + c.Extra + 13 + c.Extra + 5) << c.Value;
    EXPECT_TRUE(CheckLayout(doc).empty()) << Join(CheckLayout(doc));
  }
  // A line of no text adds nothing in percent mode.
  TLayoutDoc doc;
  const int para = doc.AddPara([](TParaInfo& p) { p.LineSpacing = 150; });
  AddItem(doc, std::make_unique<TBoxItem>(&doc.Data, 20, 20), para, false);
  doc.Format();
  EXPECT_EQ(doc.Lines()[0]->LineSpacingExtra, 0);
  EXPECT_EQ(doc.Data.DocumentHeight(), 5 + 22 + 5);
}

TEST(RDLayoutEdge, OverflowingLineCentredStaysRightAlignedShifts) {
  for (TRDAlignment alignment : {rdaLeft, rdaCenter, rdaRight, rdaJustify}) {
    TLayoutDoc doc;
    doc.Data.Options.Include(rdoClientTextWidth);  // the wide item does not widen the wrap width
    const int para = doc.AddPara([&](TParaInfo& p) { p.Alignment = alignment; });
    AddItem(doc, std::make_unique<TBoxItem>(&doc.Data, 150, 10), para, false);
    doc.Format();
    EXPECT_EQ(doc.Data.TextWidth(), 100);
    EXPECT_EQ(doc.Data.DocumentWidth(), 152);
    const TRDDrawLineInfo& box = *doc.Lines()[0];
    EXPECT_EQ(box.Width, 152);
    EXPECT_EQ(box.Left, alignment == rdaRight ? 5 + 100 - 152 : 5) << alignment;
  }
}

TEST(RDLayoutEdge, ScrollBarsCauseExactlyOneSecondPass) {
  // A scroll bar that appears when the document is taller than the client
  // area, and (wrongly, to make the point) goes again at the next hand-over.
  TLayoutDoc doc(110);
  doc.Data.ClientHeight = 30;
  doc.Data.OnDocumentAreaSize = [](TRDFixedGeometryData& d, int, int) {
    d.ClientWidth = d.ClientWidth == 110 ? 90 : 110;
  };
  doc.Add("aaaa bbbb cccc dddd eeee");
  doc.Format();
  EXPECT_EQ(doc.Data.AreaSizeCalls, 2);
  EXPECT_EQ(doc.Data.TextWidth(), 80);  // laid out again at the narrower width
  EXPECT_EQ(doc.Data.FormattedCalls, 1);
  EXPECT_FALSE(doc.Data.IsFormattingInProgress());
  // A steady scroll bar: one hand-over.
  doc.Data.OnDocumentAreaSize = nullptr;
  doc.Data.AreaSizeCalls = 0;
  doc.Format();
  EXPECT_EQ(doc.Data.AreaSizeCalls, 1);
}

TEST(RDLayoutEdge, FormatCalledWhileTheSizeIsHandedOverReturns) {
  TLayoutDoc doc;
  doc.Add("abc");
  int nested = 0;
  doc.Data.OnDocumentAreaSize = [&](TRDFixedGeometryData& d, int, int) {
    ++nested;
    d.Format(false, true, false, false, nullptr, 0, false);  // a resize event
  };
  doc.Format();
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(doc.Lines().Count(), 1);
}

TEST(RDLayoutEdge, TextWidthLimits) {
  struct Case {
    int MaxTextWidth, MinTextWidth, ClientWidth;
    bool ClientTextWidth;
    int BoxWidth;
    int DocWidth, TextWidth;
  };
  const Case cases[] = {
      {0, 0, 110, false, 0, 100, 100},    // MaxTextWidth 0: no limit
      {50, 0, 110, false, 0, 100, 50},    // a limit below the document width
      {200, 0, 110, false, 0, 100, 100},  // a limit above it
      {0, 150, 110, false, 0, 150, 150},  // at least the minimal text width
      {0, 0, 110, false, 200, 202, 202},  // a wide item widens document and wrap width
      {0, 0, 110, true, 200, 202, 100},   // rdoClientTextWidth wraps at the client width
      {0, 120, 110, true, 0, 120, 120},   // ... but at least at the minimal text width
  };
  for (const Case& c : cases) {
    TLayoutDoc doc(c.ClientWidth);
    doc.Data.MaxTextWidth = c.MaxTextWidth;
    doc.Data.MinTextWidth = c.MinTextWidth;
    if (c.ClientTextWidth) doc.Data.Options.Include(rdoClientTextWidth);
    doc.Add("aaaa bbbb cccc dddd");
    if (c.BoxWidth) AddItem(doc, std::make_unique<TBoxItem>(&doc.Data, c.BoxWidth, 10), 0, false);
    doc.Format();
    EXPECT_EQ(doc.Data.DocumentWidth(), c.DocWidth) << c.MaxTextWidth << " " << c.MinTextWidth << " " << c.BoxWidth;
    EXPECT_EQ(doc.Data.TextWidth(), c.TextWidth) << c.MaxTextWidth << " " << c.MinTextWidth << " " << c.BoxWidth;
    EXPECT_EQ(doc.Data.AreaWidth, 5 + c.DocWidth + 5);
  }
}

TEST(RDLayoutEdge, RectanglesStandOnTheBaseline) {
  struct Case {
    TRDVAlign VAlign;
    int VShift;
    bool Absolute;
    int BoxTop, TextTop, Height;
  };
  // Text ascent 10, descent 3; the box is 22 x 32 with a descent of 1.
  const Case cases[] = {
      {rdvaBaseline, 0, false, 5, 26, 5 + 34 + 5},
      {rdvaMiddle, 0, false, 5, 11, 5 + 32 + 5},
      {rdvaBaseline, 50, false, 5, 42, 5 + 50 + 5},
      {rdvaBaseline, 4, true, 5, 30, 5 + 38 + 5},
  };
  for (const Case& c : cases) {
    TLayoutDoc doc;
    doc.Add("ab");
    auto box = std::make_unique<TBoxItem>(&doc.Data, 20, 30);
    box->VAlign = c.VAlign;
    box->vshift = c.VShift;
    box->vshiftabs = c.Absolute;
    AddItem(doc, std::move(box), 0, true);
    doc.Format();
    ASSERT_EQ(doc.Lines().Count(), 2) << Describe(doc.Data);
    EXPECT_EQ(doc.Lines()[1]->Left, 21);
    EXPECT_EQ(doc.Lines()[1]->Width, 22);
    EXPECT_EQ(doc.Lines()[1]->Height, 32);
    EXPECT_EQ(doc.Lines()[1]->Top, c.BoxTop) << c.VShift << Describe(doc.Data);
    EXPECT_EQ(doc.Lines()[0]->Top, c.TextTop) << c.VShift << Describe(doc.Data);
    EXPECT_EQ(doc.Data.DocumentHeight(), c.Height) << c.VShift;
  }
  // A box that does not fit goes to the next line.
  TLayoutDoc doc;
  doc.Add("abcdefghij");
  AddItem(doc, std::make_unique<TBoxItem>(&doc.Data, 30, 10), 0, true);
  doc.Format();
  EXPECT_EQ(doc.Lines()[1]->Left, 5);
  EXPECT_EQ(doc.Lines()[1]->Top, 18);
  EXPECT_NE(doc.Lines()[1]->StartsLine, 0);
}

TEST(RDLayoutEdge, RuleTakesAWholeLine) {
  TLayoutDoc doc;
  const int spaced = doc.AddPara([](TParaInfo& p) {
    p.SpaceBefore = 2;
    p.SpaceAfter = 3;
  });
  doc.Style.ParaStyles()[0].SpaceBefore = 1;
  doc.Add("ab", 0, spaced);
  AddItem(doc, std::make_unique<TRDBreakItemInfo>(&doc.Data), spaced, false);
  doc.Add("cd", 0, spaced);
  doc.Format();
  ASSERT_EQ(doc.Lines().Count(), 3) << Describe(doc.Data);
  // "ab": 5 + 2; the rule: after ab's descent, space after 3, before 2, and
  // paragraph style 0's space before 1.
  EXPECT_EQ(doc.Lines()[0]->Top, 7);
  const TRDDrawLineInfo& rule = *doc.Lines()[1];
  EXPECT_EQ(rule.Left, 5);
  EXPECT_EQ(rule.Top, 7 + 13 + 3 + 2 + 1);
  EXPECT_EQ(rule.Width, 100);
  EXPECT_EQ(rule.Height, 11);
  EXPECT_EQ(doc.Lines()[2]->Top, rule.Top + 11 + 3 + 2);
  EXPECT_EQ(doc.Data.GetItem(1)->DrawItemNo, 1);
}

TEST(RDLayoutEdge, ListLevelIndents) {
  TLayoutDoc doc;
  // Level: text at 24, first line 8 more, the marker at 4.
  AddItem(doc, std::make_unique<TLevelMarker>(&doc.Data, TRDListLevelIndents{24, 8, 4}, 0), 0, false);
  AddItem(doc, CreateItemByStyleNo(0, &doc.Data), 0, true, "aaaa bbbb cccc dddd");
  doc.Format();
  ASSERT_GE(doc.Lines().Count(), 3) << Describe(doc.Data);
  EXPECT_EQ(doc.Lines()[0]->Left, 5 + 4);   // the marker at the level's marker indent
  EXPECT_EQ(doc.Lines()[1]->Left, 9 + 14);  // the text right after it
  EXPECT_EQ(doc.Lines()[2]->Left, 5 + 24);  // wrapped lines at the level's left indent
  EXPECT_EQ(doc.Text(2), "cccc dddd");
  // Minimal widths count the level's indents and the marker.
  EXPECT_EQ(doc.Data.CalcMinItemWidth(1), 24 + 8 + 20 + 14);
}

TEST(RDLayoutEdge, RightToLeftLines) {
  TLayoutDoc doc;
  const int rtl = doc.AddPara([](TParaInfo& p) {
    p.BiDiMode = rdbdRightToLeft;
    p.FirstIndent = 3;
  });
  // Neutral text takes the paragraph's direction: the order reverses.
  doc.Add("11", 0, rtl);
  doc.Add("22", 0, -1);
  doc.Add("33", 0, -1);
  // Letters are left to right: their order stays.
  doc.Add("ab", 0, rtl);
  doc.Add("cd", 0, -1);
  doc.Format();
  ASSERT_EQ(doc.Lines().Count(), 5) << Describe(doc.Data);
  // The first line moves left by the first indent (at 5 + 3 before).
  EXPECT_EQ(doc.Lines()[2]->Left, 5);
  EXPECT_EQ(doc.Lines()[1]->Left, 21);
  EXPECT_EQ(doc.Lines()[0]->Left, 37);
  EXPECT_EQ(doc.Lines()[3]->Left, 5);
  EXPECT_EQ(doc.Lines()[4]->Left, 21);
}

// A justified paragraph with a reading order is aligned left, not
// justified: its text is not cut into words, and each line is reordered
// whole, as a left-aligned one is ("one two six" keeps its order; cut into
// words it read " six twoone").
TEST(RDLayoutEdge, JustifiedRightToLeftLinesAreReorderedWhole) {
  auto layout = [](TRDAlignment alignment) {
    TLayoutDoc doc;
    const int rtl = doc.AddPara([&](TParaInfo& p) {
      p.BiDiMode = rdbdRightToLeft;
      p.Alignment = alignment;
    });
    doc.Add("one two six", 0, rtl);
    doc.Add("four five six seven", 0, rtl);  // 152 wide: wraps after "five"
    doc.Format();
    return Describe(doc.Data);
  };
  const std::string justified = layout(rdaJustify);
  EXPECT_EQ(justified, layout(rdaLeft));
  EXPECT_EQ(justified,
            "0 | 0:1+11 'one two six' 5,5 88x13\n"
            "1 | 1:1+10 'four five ' 5,18 72x13\n"
            "2 | 1:11+9 'six seven' 5,31 72x13\n");
}

TEST(RDLayoutEdge, Lookups) {
  TLayoutDoc doc;
  doc.Add("aaaa bbbb cccc dddd");  // two lines at 5 and 18
  doc.Add("ee ", 0, 0);
  doc.Add("ff", 1, -1);  // line at 31 (tall: 27)
  doc.Format();
  // 0 aaaa bbbb | 1 cccc dddd | 2 ee , 3 ff
  ASSERT_EQ(doc.Lines().Count(), 4) << Describe(doc.Data);
  const TCustomRDFormattedData& d = doc.Data;
  EXPECT_EQ(d.FindDrawItemByY(0, rdfyFirst), 0);
  EXPECT_EQ(d.FindDrawItemByY(6, rdfyFirst), 1);
  EXPECT_EQ(d.FindDrawItemByY(18, rdfyFirst), 1);
  EXPECT_EQ(d.FindDrawItemByY(19, rdfyFirst), 2);
  EXPECT_EQ(d.FindDrawItemByY(40, rdfyLineBefore), 1);
  EXPECT_EQ(d.FindDrawItemByY(500, rdfyLast), 3);
  EXPECT_EQ(d.FindDrawItemByY(6, rdfySecond), 1);
  EXPECT_EQ(d.FindDrawItemAtPoint(6, 6), 0);
  EXPECT_EQ(d.FindDrawItemAtPoint(6, 20), 1);
  EXPECT_EQ(d.FindDrawItemAtPoint(30, 50), 3);
  EXPECT_EQ(d.FindDrawItemAtPoint(10, 50), 2);
  EXPECT_EQ(d.FindDrawItemAtPoint(100, 50), -1);
  int first = 0, last = 0;
  d.GetScreenLineRange(3, first, last);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 3);
  EXPECT_EQ(d.FirstDrawItemOfItem(2), 3);
  EXPECT_EQ(d.FindFirstDrawItemOfItem(1), 2);
  EXPECT_EQ(d.FirstDrawItemOfItem(-1), -1);
  int firstItem = 0, lastDrawItem = 0;
  d.ExpandToParagraphRange(1, 2, firstItem, lastDrawItem);
  EXPECT_EQ(firstItem, 0);
  EXPECT_EQ(lastDrawItem, 3);
  doc.Data.VOffs = 20;
  doc.Data.ClientHeight = 12;
  EXPECT_EQ(d.GetFirstVisibleItem(), 0);
  EXPECT_EQ(d.GetLastVisibleItem(), 2);  // y 32 falls in the third line
}

// A taller item after smaller text moves the text's draw items down: a
// point in the upper part of the taller one, above the text's top, still
// finds it, in any line of the document.
TEST(RDLayoutEdge, PointInTheUpperPartOfATallerItemAfterText) {
  TLayoutDoc doc;
  doc.Add("top");
  doc.Add("ab", 0, 0);
  AddItem(doc, std::make_unique<TBoxItem>(&doc.Data, 20, 30), 0, true);
  doc.Add("cd", 0, 0);
  doc.Add("EF", 1, -1);
  doc.Add("g", 0, 0);
  AddItem(doc, std::make_unique<TBoxItem>(&doc.Data, 10, 40), 0, true);
  doc.Add("h", 0, -1);
  doc.Add("end", 0, 0);
  doc.Format();
  // 0 top | 1 ab, 2 box | 3 cd, 4 EF | 5 g, 6 box, 7 h | 8 end
  ASSERT_EQ(doc.Lines().Count(), 9) << Describe(doc.Data);
  const TRDDrawLines& l = doc.Lines();
  ASSERT_LT(l[2]->Top, l[1]->Top) << Describe(doc.Data);
  ASSERT_LT(l[4]->Top, l[3]->Top) << Describe(doc.Data);
  struct Case {
    int X, Y, Expected;
  };
  const Case cases[] = {
      // The upper part of the taller item, above the smaller text's top.
      {l[2]->Left + 1, l[2]->Top + 1, 2},
      {l[2]->Right() - 1, l[1]->Top - 1, 2},
      {l[4]->Left + 1, l[4]->Top + 1, 4},
      {l[6]->Left + 1, l[6]->Top, 6},
      // Beside it, over the smaller text and below it.
      {l[1]->Left + 1, l[1]->Top + 1, 1},
      {l[2]->Left + 1, l[2]->Bottom() - 1, 2},
      {l[3]->Left + 1, l[3]->Bottom() - 1, 3},
      {l[7]->Left + 1, l[7]->Top + 1, 7},
      {l[0]->Left + 1, l[0]->Top + 1, 0},
      {l[8]->Left + 1, l[8]->Top + 1, 8},
      // Above the smaller text, where the line has no item.
      {l[1]->Left + 1, l[2]->Top + 1, -1},
      {l[7]->Left + 1, l[6]->Top + 1, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(doc.Data.FindDrawItemAtPoint(c.X, c.Y), c.Expected) << c.X << "," << c.Y << "\n" << Describe(doc.Data);
  // Every point of the document: the draw item whose rectangle holds it.
  for (int y = 0; y < doc.Data.DocumentHeight(); ++y)
    for (int x = 0; x < 110; ++x) {
      int expected = -1;
      for (int i = 0; i < l.Count() && expected < 0; ++i)
        if (x >= l[i]->Left && x < l[i]->Right() && y >= l[i]->Top && y < l[i]->Bottom()) expected = i;
      ASSERT_EQ(doc.Data.FindDrawItemAtPoint(x, y), expected) << x << "," << y;
    }
}

TEST(RDLayoutEdge, JumpRecords) {
  TLayoutDoc doc;
  doc.Data.TopMargin = 0;
  doc.Add("see ", 0, 0);
  doc.Add("here and there", 4, -1);  // a jump style, wrapped in two
  doc.Add(" or ", 0, -1);
  doc.Add("x", 5, -1);
  doc.Format();
  ASSERT_EQ(doc.Data.Jumps().Count(), 3) << Describe(doc.Data);
  EXPECT_EQ(doc.Data.NextJumpNo(), 2);
  EXPECT_EQ(doc.Data.Jumps()[0]->Id, 0);
  EXPECT_EQ(doc.Data.Jumps()[1]->Id, 0);
  EXPECT_EQ(doc.Data.Jumps()[2]->Id, 1);
  EXPECT_EQ(doc.Data.GetItem(1)->JumpID, 0);
  EXPECT_EQ(doc.Data.GetItem(3)->JumpID, 1);
  const TRDJumpInfo& second = *doc.Data.Jumps()[1];
  const TRDDrawLineInfo& line = *doc.Lines()[second.DrawItemNo];
  EXPECT_EQ(second.Left, line.Left);
  EXPECT_EQ(second.Top, line.Top);
  EXPECT_EQ(second.Width, line.Width);
  EXPECT_EQ(second.Cursor, doc.Style.TextStyles()[4].JumpCursor);
  EXPECT_EQ(second.RDData, &doc.Data);
  // The editor's flags: no jump records.
  doc.Data.Flags = kEditorControlFlags;
  doc.Format();
  EXPECT_EQ(doc.Data.Jumps().Count(), 0);
}

class TPlainControl : public IRDControl {
 public:
  std::string ClassName() const override { return "TPlainControl"; }
  int Left() const override { return left; }
  void SetLeft(int v) override { left = v; }
  int Top() const override { return top; }
  void SetTop(int v) override { top = v; }
  int Width() const override { return 30; }
  void SetWidth(int) override {}
  int Height() const override { return 12; }
  void SetHeight(int) override {}
  int Tag() const override { return tag; }
  void SetTag(int v) override { tag = v; }
  bool Visible() const override { return visible; }
  void SetVisible(bool v) override { visible = v; }
  TRDHostControl* ParentHost() const override { return nullptr; }
  void SetParentHost(TRDHostControl*) override {}
  bool Windowed() const override { return true; }
  bool TabStop() const override { return true; }
  bool CanFocus() const override { return true; }
  std::string SaveToStream() const override { return {}; }
  bool LoadFromStream(std::string_view) override { return true; }
  int left = 0, top = 0, tag = 0;
  bool visible = false;
};

TEST(RDLayoutEdge, ControlsFollowTheirDrawItems) {
  TLayoutDoc doc;
  doc.Data.HasControls = true;
  auto control = std::make_unique<TPlainControl>();
  TPlainControl* c = control.get();
  doc.Add("ab");
  AddItem(doc, std::make_unique<TRDControlItemInfo>(&doc.Data, std::move(control), rdvaBaseline), 0, true);
  doc.Data.VOffs = 2;
  doc.Format();
  const TRDDrawLineInfo& line = *doc.Lines()[1];
  EXPECT_EQ(c->left, line.Left + 1);  // + spacing
  EXPECT_EQ(c->top, line.Top - 2 + 1);
  EXPECT_TRUE(c->visible);
  // Printing leaves controls alone.
  c->left = -1;
  doc.Data.Flags = kPrintableControlFlags;
  doc.Format();
  EXPECT_EQ(c->left, -1);
}

TEST(RDLayoutEdge, KeepPositionKeepsTheTopItemAndTheSelection) {
  TLayoutDoc doc;
  for (int i = 0; i < 20; ++i) doc.Add("line " + std::to_string(i) + " with words", 0, 0);
  doc.Format();
  // The top of the view inside item 6's draw item, 4 pixels down.
  const int di = doc.Data.FirstDrawItemOfItem(6);
  doc.Data.VOffs = doc.Lines()[di]->Top + 4;
  doc.Data.SetSelectionBoundsInDrawItems(doc.Data.FirstDrawItemOfItem(8), 3, doc.Data.FirstDrawItemOfItem(9), 2);
  doc.Data.ClientWidth = 70;  // narrower: more lines
  doc.Data.Format(true, false, false, false, nullptr, 0, false);
  const int top = doc.Data.FirstDrawItemOfItem(doc.Data.GetFirstVisibleItem());
  EXPECT_EQ(doc.Data.VOffs, doc.Lines()[doc.Data.FirstDrawItemOfItem(6)]->Top + 4);
  EXPECT_LE(doc.Lines()[top]->Top, doc.Data.VOffs);
  const TRDItemPosition start = doc.Data.DrawItemPosToItemPos(doc.Data.SelStartNo(), doc.Data.SelStartOffs());
  const TRDItemPosition end = doc.Data.DrawItemPosToItemPos(doc.Data.SelEndNo(), doc.Data.SelEndOffs());
  EXPECT_EQ(start.ItemNo, 8);
  EXPECT_EQ(start.Offset, 3);
  EXPECT_EQ(end.ItemNo, 9);
  EXPECT_EQ(end.Offset, 2);
}

TEST(RDLayoutEdge, NoLayoutLeavesTheLastFormattedItem) {
  TLayoutDoc doc;
  doc.Add("one");
  doc.Format();
  doc.Add("two", 0, 0);
  // Same widths, position kept, no reformat asked: nothing is laid out, so
  // the new item is not counted as formatted.
  doc.Data.Format(true, false, false, false, nullptr, 0, true);
  EXPECT_EQ(doc.Data.LastFormattedItem(), 0);
  doc.Data.Format(false, true, false, true, nullptr, 0, false);  // appending
  EXPECT_EQ(doc.Data.LastFormattedItem(), 1);
  EXPECT_EQ(doc.Lines().Count(), 2);
}

TEST(RDLayoutEdge, AFailedLayoutKeepsNothing) {
  TLayoutDoc doc;
  doc.Add("one");
  doc.Add("two", 1, 0);
  doc.Format();
  bool fail = true;
  doc.Style.OnApplyStyle = [&](TRDStyle&, plat::TCanvas&, int styleNo, bool&) {
    if (fail && styleNo == 1) throw std::runtime_error("no font");
  };
  EXPECT_THROW(doc.Format(), std::runtime_error);
  EXPECT_FALSE(doc.Data.IsFormattingInProgress());
  EXPECT_EQ(doc.Lines().Count(), 0);
  EXPECT_EQ(doc.Data.LastFormattedItem(), -1);
  EXPECT_EQ(doc.Data.DrawItems().GapCount(), 0);
  fail = false;
  doc.Format();
  EXPECT_EQ(doc.Lines().Count(), 2);
}

TEST(RDLayoutEdge, NoStyleSheetNoLayout) {
  plat::RecordingCanvas canvas;
  TRDFixedGeometryData data(nullptr, &canvas);
  data.AddTextItemNoTag("abc", 0, 0);
  data.Format(false, true, false, false, nullptr, 0, false);
  EXPECT_EQ(data.DrawItems().Count(), 0);
  EXPECT_EQ(data.FormattedCalls, 0);
}

TEST(RDLayoutEdge, NoWrapParagraphWidensTheDocument) {
  TLayoutDoc doc;
  const int para = doc.AddPara([](TParaInfo& p) { p.Options.Include(rdpaoNoWrap); });
  doc.Add("aaaa bbbb cccc dddd", 0, para);
  doc.Format();
  ASSERT_EQ(doc.Lines().Count(), 1);
  EXPECT_EQ(doc.Data.DocumentWidth(), 19 * 8);
  EXPECT_EQ(doc.Lines()[0]->Width, 19 * 8);
}

TEST(RDLayoutEdge, ScaledLengths) {
  // A canvas of twice the screen's resolution: indents, spacing and rule
  // heights double.
  TLayoutDoc doc;
  doc.Canvas.SetPixelsPerInch(192, 192);
  const int para = doc.AddPara([](TParaInfo& p) {
    p.LeftIndent = 10;
    p.SpaceBefore = 4;
  });
  doc.Data.ClientWidth = 220;
  doc.Add("ab", 0, para);
  AddItem(doc, std::make_unique<TRDBreakItemInfo>(&doc.Data), 0, false);
  doc.Format();
  ASSERT_EQ(doc.Lines().Count(), 2) << Describe(doc.Data);
  EXPECT_EQ(doc.Lines()[0]->Left, 10 + 20);
  EXPECT_EQ(doc.Lines()[0]->Top, 5 + 8);
  EXPECT_EQ(doc.Lines()[1]->Left, 10);
  EXPECT_EQ(doc.Lines()[1]->Height, 21);
  EXPECT_EQ(doc.Data.TextWidth(), 220 - 20);
}

TEST(RDLayoutEdge, AllCapsIsMeasuredUpperCased) {
  TLayoutDoc doc;
  doc.Canvas.SetMetricsFunction([](const plat::TFont& font) {
    plat::RecordingMetrics m = layouttest::MetricsFor(font);
    for (char c = 'A'; c <= 'Z'; ++c) m.CharWidths[static_cast<char16_t>(c)] = 12;
    return m;
  });
  doc.Style.TextStyles()[2].StyleEx.Include(rdfsAllCaps);
  doc.Style.TextStyles()[2].Size = 10;
  doc.Add("abc", 2);
  doc.Format();
  EXPECT_EQ(doc.Lines()[0]->Width, 36);
  EXPECT_EQ(doc.Text(0), "abc");  // the item's own text is not changed
}

TEST(RDLayoutEdge, ExternalLeadingWhenTheControlAsks) {
  TLayoutDoc doc;
  doc.Canvas.SetMetricsFunction([](const plat::TFont& font) {
    plat::RecordingMetrics m = layouttest::MetricsFor(font);
    m.ExternalLeading = 2;
    return m;
  });
  doc.Add("ab");
  doc.Add("cd", 0, 0);
  doc.Format();
  EXPECT_EQ(doc.Lines()[1]->Top, 18);
  doc.Data.Flags += rdcfExternalLeading;
  doc.Format();
  EXPECT_EQ(doc.Lines()[0]->Top, 5);
  EXPECT_EQ(doc.Lines()[0]->Height, 15);
  EXPECT_EQ(doc.Lines()[1]->Top, 20);
}

TEST(RDLayoutEdge, ZeroWidthTextFits) {
  // Characters of no width on a full line: they fit there, rather than
  // each taking a line of its own.
  TLayoutDoc doc;
  doc.Canvas.SetMetricsFunction([](const plat::TFont& font) {
    plat::RecordingMetrics m = layouttest::MetricsFor(font);
    m.CharWidths[u'\x01'] = 0;
    return m;
  });
  doc.Add("aaaaaaaaaaaa");
  doc.Add("\x01\x01\x01", 0, -1);
  doc.Format();
  ASSERT_EQ(doc.Lines().Count(), 2) << Describe(doc.Data);
  EXPECT_EQ(doc.Lines()[1]->StartsLine, 0);
  EXPECT_EQ(doc.Lines()[1]->Length, 3);
  EXPECT_EQ(doc.Lines()[1]->Left, 101);
}

TEST(RDLayoutEdge, AlignmentMeasuresFromTheLinesOwnEdges) {
  // The shift is the line's right edge (margin + text width - right
  // indent) less the right edge of its last draw item, whatever the left
  // margin and indent.
  TLayoutDoc doc;
  doc.Data.LeftMargin = 30;
  doc.Data.ClientWidth = 135;  // text width 100
  const int right = doc.AddPara([](TParaInfo& p) {
    p.Alignment = rdaRight;
    p.LeftIndent = 12;
    p.RightIndent = 6;
  });
  const int centre = doc.AddPara([](TParaInfo& p) {
    p.Alignment = rdaCenter;
    p.LeftIndent = 12;
  });
  doc.Add("abc", 0, right);
  doc.Add("abc", 0, centre);
  doc.Format();
  EXPECT_EQ(doc.Lines()[0]->Right(), 30 + 100 - 6);
  EXPECT_EQ(doc.Lines()[1]->Left, 30 + 12 + (100 - 12 - 24) / 2);
}

TEST(RDLayoutEdge, VeryLongItemsAreCutLinearly) {
  // 300000 characters without a space on lines of 1000: the fitting search
  // works on measured prefixes (and its probe in 64 bits).
  TLayoutDoc doc(8010);
  doc.Add(std::string(300000, 'x'));
  doc.Format();
  ASSERT_EQ(doc.Lines().Count(), 300);
  for (int i = 0; i < 300; ++i) {
    EXPECT_EQ(doc.Lines()[i]->Length, 1000);
    EXPECT_EQ(doc.Lines()[i]->Offset, 1 + 1000 * i);
  }
  // An edit in the middle re-lays out that item and the result is the same.
  doc.Data.Items().MutableText(0)[150000] = ' ';
  doc.Data.GetReformatRange(0, 299, 0);
  EXPECT_TRUE(CheckLayout(doc).empty()) << Join(CheckLayout(doc));
  // The space falls just after the fitted part of line 149: the break is
  // there (the space hangs at the line's end), and line 150 starts after it.
  EXPECT_EQ(doc.Lines()[149]->Length, 1001);
  EXPECT_EQ(doc.Lines()[149]->Width, 8000);
  EXPECT_EQ(doc.Lines()[150]->Offset, 150002);
  EXPECT_EQ(doc.Lines().Count(), 300);
}

// Blanks a million pixels wide: a run of 3000 passes what 32 bits can sum.
// At a wrap it hangs whole; followed on its line by characters of no width
// it takes room only as far as the layout reaches, where they stand.
TEST(RDLayoutEdge, RunsOfBlanksWiderThan32BitsCanSum) {
  TLayoutDoc doc;
  doc.Canvas.SetMetricsFunction([](const plat::TFont& font) {
    plat::RecordingMetrics m = layouttest::MetricsFor(font);
    m.CharWidths[u' '] = 1 << 20;
    m.CharWidths[u'\x01'] = 0;
    return m;
  });
  const std::string blanks(3000, ' ');
  doc.Add("ab" + blanks + "cd");
  doc.Add("ef" + blanks, 0, 0);
  doc.Add("\x01\x01", 0, -1);
  doc.Format();
  const int reached = 16 + (kMaxLayoutExtent - 16) / (1 << 20) * (1 << 20);
  const std::string expected = "0 | 0:1+3002 'ab" + blanks + "' 5,5 16x13\n" +
                               "1 | 0:3003+2 'cd' 5,18 16x13\n" +
                               "2 | 1:1+3002 'ef" + blanks + "' 5,31 " + std::to_string(reached) + "x13\n" +
                               "3   2:1+2 '\x01\x01' " + std::to_string(5 + reached) + ",31 0x13\n";
  EXPECT_EQ(Describe(doc.Data), expected);
}

// Characters that take less than no room (a character extra of -1000
// pixels on characters 8 wide) fit a line only as far as the layout
// reaches to the left of its start: an item of them whose widths summed
// pass 32 bits is cut into lines that each reach that far.
TEST(RDLayoutEdge, CharactersOfLessThanNoWidthStopWhereTheLayoutReaches) {
  TLayoutDoc doc;
  doc.Style.TextStyles()[0].CharSpacing = kCharSpacingBounds.Min;
  doc.Add(std::string(2200000, 'a'));
  doc.Format();
  const int perLine = kMaxLayoutExtent / 992;
  ASSERT_EQ(doc.Lines().Count(), 5) << doc.Lines()[0]->Width;
  for (int i = 0; i < 5; ++i) {
    const TRDDrawLineInfo& l = *doc.Lines()[i];
    EXPECT_EQ(l.Offset, 1 + perLine * i);
    EXPECT_EQ(l.Length, std::min(perLine, 2200000 - perLine * i));
    EXPECT_EQ(l.Width, -992 * l.Length);
    EXPECT_EQ(l.Left, 5);
  }
}

TEST(RDLayoutEdge, DrawLinesGap) {
  TRDDrawLines lines;
  auto make = [](int item) {
    auto l = std::make_unique<TRDDrawLineInfo>();
    l->ItemNo = item;
    return l;
  };
  for (int i = 0; i < 6; ++i) lines.AddLine(make(i));
  lines.MarkDeleted(2, 3);
  EXPECT_EQ(lines.GapStart(), 2);
  EXPECT_EQ(lines.GapCount(), 2);
  EXPECT_EQ(lines.GetLine(2), nullptr);
  lines.InsertLine(2, make(20));
  EXPECT_EQ(lines.GapStart(), 3);
  EXPECT_EQ(lines.GapCount(), 1);
  lines.DeleteLine(2);  // the draw item before the gap joins it
  EXPECT_EQ(lines.GapStart(), 2);
  EXPECT_EQ(lines.GapCount(), 2);
  for (int k = 0; k < 4; ++k) lines.InsertLine(2 + k, make(30 + k));  // fills, then grows
  lines.CloseGap();
  EXPECT_EQ(lines.GapStart(), -1);
  std::vector<int> items;
  for (int i = 0; i < lines.Count(); ++i) items.push_back(lines[i]->ItemNo);
  EXPECT_EQ(items, (std::vector<int>{0, 1, 30, 31, 32, 33, 4, 5}));
  lines.DeleteLine(0);  // no gap: removed
  EXPECT_EQ(lines.Count(), 7);
  EXPECT_EQ(lines[0]->ItemNo, 1);
  // A gap nothing fills is removed whole.
  lines.MarkDeleted(1, 4);
  lines.CloseGap();
  EXPECT_EQ(lines.Count(), 3);
  EXPECT_EQ(lines[1]->ItemNo, 4);

  TRDItemList items2;
  items2.Add("hello world", CreateDefaultTextItem(nullptr));
  TRDDrawLines one;
  auto l = make(0);
  l->Offset = 7;
  l->Length = 5;
  one.AddLine(std::move(l));
  EXPECT_EQ(one.GetLineText(0, items2), "world");
  EXPECT_EQ(one.GetLineSubText(0, items2, 2, 3), "orl");
  EXPECT_EQ(one.GetLineSubText(0, items2, 4, 9), "ld");
  EXPECT_EQ(one.GetLineSubText(0, items2, 6, 1), "");
}

}  // namespace
}  // namespace richdoc
