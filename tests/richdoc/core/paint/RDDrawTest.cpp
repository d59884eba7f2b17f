// Drawing of the formatted document, checked as call sequences on the
// recording canvas (fixed metrics: every character 8 wide, ascent 10,
// descent 3, so a line is 13 high; margins 5, client area 300 x 200).
#include <gtest/gtest.h>

#include "platform/draw/RecordingCanvas.h"
#include "richdoc/core/paint/RDPaint.h"
#include "richdoc/core/text/RDText.h"
#include "tests/richdoc/core/paint/PaintTestSupport.h"

namespace richdoc {
namespace {

using painttest::TItemPaintCalls;
using painttest::TPaintData;
using plat::RecordingCanvas;
using plat::TRect;
using Op = RecordingCanvas::Op;
using Records = std::vector<RecordingCanvas::Record>;

constexpr TColor kSel = 0x00C00000;          // focused selection (BGR)
constexpr TColor kSelText = 0x0000FFFF;
constexpr TColor kInactiveSel = 0x00808080;
constexpr TColor kInactiveSelText = 0x00000080;

class RDDraw : public ::testing::Test {
 protected:
  RDDraw() : data(&style, &canvas) {
    style.SelColor = kSel;
    style.SelTextColor = kSelText;
    style.InactiveSelColor = kInactiveSel;
    style.InactiveSelTextColor = kInactiveSelText;
  }
  void Format() { data.FormatAll(); }
  // Paints a rectangle of the client area (all of it by default).
  void Draw(TRect rect = plat::Rect(0, 0, 300, 200)) {
    canvas.Clear();
    data.Draw(canvas, rect);
  }
  const TRDDrawLineInfo& Line(int i) const { return *data.DrawItems()[i]; }
  Records Texts() const { return canvas.RecordsOf(Op::Text); }
  std::vector<std::string> TextStrings() const { return canvas.Texts(); }
  // The paragraph style added for a test.
  TParaInfo& AddPara() { return *style.ParaStyles().Add(); }

  TRDStyle style;
  RecordingCanvas canvas;
  TPaintData data;
  TItemPaintCalls calls;
};

TEST_F(RDDraw, DrawItemsLandAtTheirPlaceMinusScrollAndRectangle) {
  data.Text("Hello", 0, 0);
  data.Text("world", 0, 0);
  Format();
  Draw();
  Records texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].AnsiText(), "Hello");
  EXPECT_EQ(texts[0].Points[0], plat::Point(5, 5));
  EXPECT_EQ(texts[1].Points[0], plat::Point(5, 18));
  EXPECT_FALSE(texts[0].Opaque);  // no background, no selection
  EXPECT_EQ(texts[0].Color, plat::ColorToRGB(clWindowText));

  // The canvas shows rect at its origin: OX = 2 + 10, OY = 3 + 4.
  data.HOffs = 2;
  data.VOffs = 3;
  Draw(plat::Rect(10, 4, 200, 100));
  texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].Points[0], plat::Point(-7, -2));
  EXPECT_EQ(texts[1].Points[0], plat::Point(-7, 11));
  EXPECT_EQ(data.Decorations.OffsetX, 12);
  EXPECT_EQ(data.Decorations.OffsetY, 7);
  EXPECT_EQ(data.Decorations.First, 0);
  EXPECT_EQ(data.Decorations.Last, 1);
}

TEST_F(RDDraw, PartlySelectedFragmentPaintsTheSelectedCharactersOverIt) {
  data.Text("abcdefgh", 0, 0);
  Format();
  struct Case {
    int startOffs, endOffs;
    bool focused;
    std::string part;
    int x;
  } cases[] = {
      {3, 6, true, "cde", 5 + 2 * 8},   // from the middle
      {6, 3, true, "cde", 5 + 2 * 8},   // the anchor after the end: ordered
      {1, 3, false, "ab", 5},           // from the fragment's start
      {7, 9, false, "gh", 5 + 6 * 8},   // to its end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    data.Focused = c.focused;
    data.SetSelectionBoundsInDrawItems(0, c.startOffs, 0, c.endOffs);
    Draw();
    Records texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].AnsiText(), "abcdefgh");
    EXPECT_FALSE(texts[0].Opaque);
    EXPECT_EQ(texts[1].AnsiText(), c.part);
    EXPECT_EQ(texts[1].Points[0], plat::Point(c.x, 5));
    EXPECT_TRUE(texts[1].Opaque);
    EXPECT_EQ(texts[1].BrushColor, c.focused ? kSel : kInactiveSel);
    EXPECT_EQ(texts[1].Color, c.focused ? kSelText : kInactiveSelText);
  }
  // An empty selection paints nothing selected.
  data.SetSelectionBoundsInDrawItems(0, 4, 0, 4);
  Draw();
  EXPECT_EQ(TextStrings(), std::vector<std::string>{"abcdefgh"});
}

// A Unicode item is drawn as its characters, at the places of the same
// text in a plain item; its selection counts two bytes a character.
TEST_F(RDDraw, AUnicodeItemPaintsItsCharactersAndTheSelectedOnes) {
  data.Text(AnsiToUnicodeRaw(0,
                             "abcd\x96"
                             "fgh"),
            0, 0);  // with an en dash
  data.GetItem(0)->ItemOptions.Include(rdioUnicodeText);
  Format();
  ASSERT_EQ(Line(0).Width, 64);
  struct Case {
    int startOffs, endOffs;
    std::u16string part;
    int x;
  } cases[] = {
      {5, 11, u"cd\u2013", 5 + 2 * 8},
      {11, 5, u"cd\u2013", 5 + 2 * 8},
      {1, 3, u"a", 5},
      {13, 17, u"gh", 5 + 6 * 8},
  };
  for (const Case& c : cases) {
    data.SetSelectionBoundsInDrawItems(0, c.startOffs, 0, c.endOffs);
    Draw();
    Records texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].Text, u"abcd\u2013fgh");
    EXPECT_EQ(texts[0].Points[0], plat::Point(5, 5));
    EXPECT_EQ(texts[1].Text, c.part);
    EXPECT_EQ(texts[1].Points[0], plat::Point(c.x, 5));
    EXPECT_TRUE(texts[1].Opaque);
  }
}

TEST_F(RDDraw, WhollySelectedFragmentsAndTheEndThatStopsBeforeADrawItem) {
  data.Text("abc", 0, 0);
  data.Text("def", 0, 0);
  data.Text("ghi", 0, 0);
  Format();
  // From the start of the first to offset 1 of the third: the third (at
  // its first character) is not marked.
  data.SetSelectionBoundsInDrawItems(0, 1, 2, 1);
  Draw();
  Records texts = Texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_TRUE(texts[0].Opaque);
  EXPECT_EQ(texts[0].AnsiText(), "abc");
  EXPECT_TRUE(texts[1].Opaque);
  EXPECT_FALSE(texts[2].Opaque);
  // A selection starting after the last character marks nothing there.
  data.SetSelectionBoundsInDrawItems(0, 4, 1, 4);
  Draw();
  texts = Texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_FALSE(texts[0].Opaque);
  EXPECT_TRUE(texts[1].Opaque);
  // Everything drawn as selected.
  data.Deselect(nullptr, false);
  data.StateBits.Include(rdstAllSelected);
  Draw();
  for (const auto& t : Texts()) EXPECT_TRUE(t.Opaque) << t.AnsiText();
}

// A picture is selected when the selection covers it: it begins before the
// picture (offset 0) or ends after it (offset 1), or the picture lies
// between the ends.
TEST_F(RDDraw, PicturesPaintAsSelectedWhenTheSelectionCoversThem) {
  data.Text("ab", 0, 0);
  data.Picture(calls);
  data.Text("cd");
  Format();
  ASSERT_EQ(data.DrawItems().Count(), 3);
  struct Case {
    int startNo, startOffs, endNo, endOffs;
    bool selected;
  } cases[] = {
      {1, 0, 1, 1, true},   // the picture alone
      {1, 1, 1, 0, true},   // the same, anchored after it
      {0, 1, 1, 1, true},   // text and the picture
      {0, 2, 2, 2, true},   // the picture inside
      {1, 1, 2, 3, false},  // begins after the picture
      {0, 1, 1, 0, false},  // ends before it
      {0, 1, 0, 3, false},  // text only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.startNo << ":" << c.startOffs << "-" << c.endNo << ":" << c.endOffs);
    data.SetSelectionBoundsInDrawItems(c.startNo, c.startOffs, c.endNo, c.endOffs);
    calls.clear();
    Draw();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].State.Contains(rddsSelected), c.selected);
    EXPECT_EQ(calls[0].X, Line(1).Left);
    EXPECT_EQ(calls[0].Y, Line(1).Top);
  }
  data.Deselect(nullptr, false);
  data.StateBits.Include(rdstAllSelected);
  calls.clear();
  Draw();
  EXPECT_TRUE(calls.at(0).State.Contains(rddsSelected));
}

TEST_F(RDDraw, ItemStatesFocusCurrentItemAndHoveredJump) {
  data.Picture(calls, 0);
  data.Picture(calls);
  Format();
  data.GetItem(0)->JumpID = 3;
  data.GetItem(1)->JumpID = 4;
  data.Focused = true;
  data.CurrentItem = 1;
  data.SetHoveredJump(3);
  data.StateBits.Include(rdstJumpHovered);
  Draw();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].State, (TRDDrawStates{rddsFocused, rddsHoveredJump}));
  EXPECT_EQ(calls[1].State, (TRDDrawStates{rddsFocused, rddsHot}));
  // The hovered number counts only while hover is active.
  data.StateBits.Exclude(rdstJumpHovered);
  data.Focused = false;
  calls.clear();
  Draw();
  EXPECT_EQ(calls[0].State, TRDDrawStates{});
}

TEST_F(RDDraw, HoveredHyperlinkTextTakesTheHoverColour) {
  style.TextStyles()[4].HoverColor = 0x000000FF;
  data.Text("link", 4, 0);
  data.Text(" plain", 0);
  Format();
  data.GetItem(0)->JumpID = 2;
  data.GetItem(1)->JumpID = 2;  // not a jump style: never hot
  data.SetHoveredJump(2);
  data.StateBits.Include(rdstJumpHovered);
  Draw();
  Records texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].Color, 0x000000FFu);
  EXPECT_EQ(texts[1].Color, plat::ColorToRGB(clWindowText));
  data.SetHoveredJump(5);
  Draw();
  EXPECT_EQ(Texts()[0].Color, 0x00008000u);  // the style's own colour
}

TEST_F(RDDraw, FullLineItemsReachTheRightMarginOfTheTextArea) {
  data.Text("a", 0, 0);
  data.Rule(calls);
  Format();
  data.HOffs = 3;
  Draw();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0].FullLine);
  EXPECT_EQ(calls[0].X, 5 - 3);
  EXPECT_EQ(calls[0].Y, Line(1).Top);
  EXPECT_EQ(calls[0].Right, 300 - 5 - 3);  // document area width - right margin
  // A text-width limit ends it there.
  data.MaxTextWidth = 100;
  Format();
  calls.clear();
  Draw();
  EXPECT_EQ(calls.at(0).Right, 100 + 5 + 5 - 5 - 3);
  // With the client text width the client width counts.
  data.MaxTextWidth = 0;
  data.Options.Include(rdoClientTextWidth);
  data.ClientWidth = 250;
  Format();
  calls.clear();
  Draw();
  EXPECT_EQ(calls.at(0).Right, 250 - 5 - 3);
}

TEST_F(RDDraw, SpecialCharactersMarkParagraphAndLineEnds) {
  data.Options.Include(rdoShowSpecialCharacters);
  data.Text("a b", 0, 0);
  data.LineBreakText("cd");
  data.Text("ef", 0, 0);
  data.Picture(calls);
  Format();
  Draw();
  Records texts = Texts();
  std::vector<std::string> strings;
  for (const auto& t : texts) strings.push_back(t.FontName == "Symbol" ? "<lb>" : t.AnsiText());
  EXPECT_EQ(strings, (std::vector<std::string>{"a b", "\xB7", "<lb>", "cd", "\xB6", "ef", "\xB6"}));
  // The blank's dot at the blank; the line-break arrow right of "a b"; the
  // paragraph marks right of "cd" and right of the picture at the end, each
  // bottom-aligned with its draw item.
  EXPECT_EQ(texts[1].Points[0], plat::Point(5 + 8, 5));
  EXPECT_EQ(texts[2].Points[0], plat::Point(Line(0).Right(), Line(0).Bottom() - 13));
  EXPECT_EQ(texts[2].Text, std::u16string(1, kLineBreakMarkChar));
  EXPECT_EQ(texts[4].Points[0], plat::Point(Line(1).Right(), Line(1).Bottom() - 13));
  EXPECT_EQ(texts[6].Points[0], plat::Point(Line(3).Right(), Line(3).Bottom() - 13));
  EXPECT_EQ(texts[6].FontName, "Arial");  // the style in force again after the arrow
  // Nothing without the option.
  data.Options.Exclude(rdoShowSpecialCharacters);
  Draw();
  EXPECT_EQ(TextStrings(), (std::vector<std::string>{"a b", "cd", "ef"}));
}

TEST_F(RDDraw, ParagraphMarkStandsLeftInARightToLeftParagraph) {
  TParaInfo& rtl = AddPara();
  rtl.BiDiMode = rdbdRightToLeft;
  data.Options.Include(rdoShowSpecialCharacters);
  data.Text("ab", 0, 2);
  Format();
  Draw();
  Records texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1].AnsiText(), "\xB6");
  EXPECT_EQ(texts[1].Points[0].X, Line(0).Left - 8);
}

TEST_F(RDDraw, HardAndSoftPageBreakMarks) {
  data.Text("ab", 0, 0);
  data.Text("cd", 0, 0);
  data.Text("ef", 0, 0);
  data.SetPageBreakBefore(1, true);
  Format();
  data.HOffs = 4;
  Draw();
  EXPECT_TRUE(canvas.RecordsOf(Op::Line).empty());  // the option is off
  data.Options.Include(rdoShowPageBreaks);
  data.SoftPageBreaks() = {{0, 1, 0}, {2, 1, 0}};  // the one at the start is not shown
  Draw();
  Records lines = canvas.RecordsOf(Op::Line);
  ASSERT_EQ(lines.size(), 2u);
  // One unit above their lines, in line order: item 1's (top 18), item 2's
  // (top 31).
  EXPECT_EQ(lines[0].Points[0], plat::Point(-4, 18 - 1));
  EXPECT_EQ(lines[0].PenColor, plat::ColorToRGB(style.PageBreakColor));
  EXPECT_EQ(lines[1].Points[0], plat::Point(-4, 31 - 1));
  EXPECT_EQ(lines[1].Points[1], plat::Point(300 - 4 - 8, 31 - 1));
  EXPECT_EQ(lines[1].PenColor, plat::ColorToRGB(style.SoftPageBreakColor));
  Records triangles = canvas.RecordsOf(Op::Polygon);
  ASSERT_EQ(triangles.size(), 2u);
  EXPECT_EQ(triangles[0].Points,
            (std::vector<plat::TPoint>{{300 - 4 - 8, 17}, {300 - 4, 17 + 8}, {300 - 4 - 8, 17 + 8}}));
  // A soft break past the painted range is not drawn: painting stops at
  // the line after the first one below the rectangle (item 2's).
  Draw(plat::Rect(0, 0, 300, 12));
  triangles = canvas.RecordsOf(Op::Polygon);
  ASSERT_EQ(triangles.size(), 1u);
  EXPECT_EQ(triangles[0].PenColor, plat::ColorToRGB(style.PageBreakColor));
}

// A page break stands in the last row of the line above its own: it is
// painted after that line's text, which would hide it where it covers that
// row (selected text fills its cell); a hard break goes over a soft one on
// the same line.
TEST_F(RDDraw, PageBreaksArePaintedAfterTheTextOfTheLineAbove) {
  data.Text("above", 0, 0);
  data.Text("hard", 0, 0);
  data.Text("again", 0, 0);
  data.Text("soft", 0, 0);
  data.SetPageBreakBefore(1, true);
  data.Options.Include(rdoShowPageBreaks);
  data.SoftPageBreaks() = {{1, 1, 0}, {3, 1, 0}};
  Format();
  data.SetSelectionBoundsInDrawItems(0, 1, 3, 5);
  Draw();
  // The order of texts and break lines, one letter each: t text, h hard,
  // s soft.
  std::string order;
  for (const RecordingCanvas::Record& r : canvas.Records()) {
    if (r.Kind == Op::Text) order += 't';
    if (r.Kind == Op::Line) order += r.PenColor == plat::ColorToRGB(style.PageBreakColor) ? 'h' : 's';
  }
  EXPECT_EQ(order, "tshttst");
  // The selected text of the line above fills the row the break stands in.
  const Records texts = Texts();
  ASSERT_TRUE(texts[0].Opaque);
  EXPECT_EQ(texts[0].Box.Bottom - 1, Line(1).Top - 1);
}

TEST_F(RDDraw, CheckpointsOnItemsAndAfterTheLastItem) {
  data.Text("ab", 0, 0);
  data.AddPendingCheckpoint("mid", true, TRDTag());
  data.Text("cd", 0, 0);
  data.AddPendingCheckpoint("end", false, TRDTag());
  Format();
  data.VOffs = 2;
  Draw();
  EXPECT_TRUE(canvas.RecordsOf(Op::Ellipse).empty());
  data.Options.Include(rdoShowCheckpoints);
  Draw();
  Records circles = canvas.RecordsOf(Op::Ellipse);
  ASSERT_EQ(circles.size(), 1u);  // none for the end checkpoint
  EXPECT_EQ(circles[0].Box, plat::Rect(5 - 2, 16 - 2, 5 + 2, 16 + 2));
  EXPECT_EQ(circles[0].PenColor, plat::ColorToRGB(style.CheckpointEvColor));
  Records lines = canvas.RecordsOf(Op::Line);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].Points[0], plat::Point(0, 16));
  EXPECT_EQ(lines[0].PenStyle, plat::psDot);
  EXPECT_EQ(lines[1].Points[0], plat::Point(0, data.DocumentHeight() - 2));
  EXPECT_EQ(lines[1].PenColor, plat::ColorToRGB(style.CheckpointColor));
}

TEST_F(RDDraw, ParagraphBackgroundAndBorderEndAtTheTextWidth) {
  TParaInfo& para = AddPara();  // paragraph style 2
  para.Background.Color = 0x00F0E0D0;
  para.LeftIndent = 10;
  para.FirstIndent = -4;
  para.RightIndent = 20;
  para.Border.Style = rdbSingle;
  para.Border.Color = 0x000000FF;
  data.Text("ab", 0, 2);
  data.Text("cd", 0, 0);  // plain paragraph: not painted
  struct Case {
    int maxTextWidth;
    int right;
  } cases[] = {
      {0, 5 + 290 - 20},
      {1000, 5 + 290 - 20},  // a limit beyond the document: the text width
      {100, 5 + 100 - 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxTextWidth);
    data.MaxTextWidth = c.maxTextWidth;
    Format();
    Draw();
    Records fills = canvas.RecordsOf(Op::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    // The background covers one pixel more to the right and bottom.
    EXPECT_EQ(fills[0].Box, plat::Rect(5 + 10 - 4, 5, c.right + 1, 18 + 1));
    EXPECT_EQ(fills[0].BrushColor, 0x00F0E0D0u);
    Records lines = canvas.RecordsOf(Op::Line);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].Points[0], plat::Point(11, 5));       // top side
    EXPECT_EQ(lines[0].Points[1], plat::Point(c.right, 5));
    EXPECT_EQ(lines[0].PenColor, 0x000000FFu);
  }
}

TEST_F(RDDraw, ParagraphRectangleTakesInDrawItemsPastTheTextWidth) {
  TParaInfo& para = AddPara();
  para.Background.Color = 0x00F0E0D0;
  para.Options.Include(rdpaoNoWrap);
  data.MaxTextWidth = 50;
  data.Text("abcdefgh", 0, 2);  // 64 wide on a line that does not wrap
  Format();
  Draw();
  Records fills = canvas.RecordsOf(Op::FillRect);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].Box.Right, 5 + 64 + 1);
}

TEST_F(RDDraw, ParagraphWithoutBorderColourOrEventIsNotPainted) {
  TParaInfo& para = AddPara();
  para.Border.Style = rdbNone;
  data.Text("ab", 0, 2);
  data.Rule(calls, 3);  // a rule's paragraph is never painted
  TParaInfo& ruled = AddPara();
  ruled.Background.Color = 0x00FF0000;
  Format();
  Draw();
  EXPECT_TRUE(canvas.RecordsOf(Op::FillRect).empty());
  EXPECT_TRUE(canvas.RecordsOf(Op::Line).empty());
  // An event alone asks for the rectangle.
  std::vector<std::pair<int, TRect>> asked;
  style.OnDrawParaBack = [&](TRDStyle&, plat::TCanvas&, int paraNo, const TRect& r, bool&) {
    asked.push_back({paraNo, r});
  };
  data.VOffs = 1;
  Draw();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].first, 2);
  EXPECT_EQ(asked[0].second, plat::Rect(5, 4, 295, 17));
}

TEST_F(RDDraw, LineSelectionFillsTheWholeLineBand) {
  style.SelectionStyle = rdssLines;
  TParaInfo& para = AddPara();
  para.SpaceBefore = 4;
  para.SpaceAfter = 6;
  data.Text("abc", 0, 2);
  data.Picture(calls);
  Format();
  data.Focused = true;
  data.SetSelectionBoundsInDrawItems(0, 2, 1, 1);
  Draw();
  // The line's top and bottom (the picture is taller than the text).
  const int top = std::min(Line(0).Top, Line(1).Top) - 4;
  const int bottom = std::max(Line(0).Bottom(), Line(1).Bottom()) + 6;
  Records fills = canvas.RecordsOf(Op::FillRect);
  ASSERT_EQ(fills.size(), 2u);
  // "bc": from one unit left of it to one unit right; the picture: its width.
  EXPECT_EQ(fills[0].Box, plat::Rect(5 + 8 - 1, top, 5 + 24 + 1, bottom));
  EXPECT_EQ(fills[0].BrushColor, kSel);
  EXPECT_EQ(fills[1].Box, plat::Rect(Line(1).Left, top, Line(1).Right(), bottom));
  // Item selection fills nothing.
  style.SelectionStyle = rdssItems;
  Draw();
  EXPECT_TRUE(canvas.RecordsOf(Op::FillRect).empty());
}

// Blanks that hang at the end of a line (at a wrap, or past the line's
// right edge) are not drawn: neither their text nor a selection of them
// reaches past what the line shows. Unicode items (offsets counting two
// bytes a character) leave out the same characters.
TEST_F(RDDraw, BlanksHangingAtALineEndAreNotDrawn) {
  data.ClientWidth = 110;  // text width 100: 12 characters
  for (const bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "Unicode items" : "plain items");
    const int bytes = wide ? 2 : 1;
    auto at = [&](int offs) { return (offs - 1) * bytes + 1; };  // a character's draw offset
    data.Clear();
    data.Options.Exclude(rdoShowSpecialCharacters);
    for (const std::string& text : {"abc" + std::string(20, ' ') + "def", "ghijklmnop" + std::string(5, ' ')}) {
      data.Text(wide ? AnsiToUnicodeRaw(0, text) : text, 0, 0);  // the second: two of its blanks fit
      if (wide) data.GetItem(data.ItemCount() - 1)->ItemOptions.Include(rdioUnicodeText);
    }
    Format();
    ASSERT_EQ(data.DrawItems().Count(), 3);
    ASSERT_EQ(Line(0).Length, 23 * bytes);
    ASSERT_EQ(Line(0).Width, 24);
    data.Focused = true;
    data.SetSelectionBoundsInDrawItems(0, 1, 2, at(16));
    Draw();
    EXPECT_EQ(TextStrings(), (std::vector<std::string>{"abc", "def", "ghijklmnop  "}));
    for (const auto& t : Texts()) EXPECT_TRUE(t.Opaque) << t.AnsiText();
    // A selection from among the hanging blanks marks nothing on their line.
    data.SetSelectionBoundsInDrawItems(0, at(10), 1, at(3));
    Draw();
    const Records texts = Texts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(TextStrings(), (std::vector<std::string>{"abc", "def", "de", "ghijklmnop  "}));
    EXPECT_FALSE(texts[0].Opaque);
    EXPECT_TRUE(texts[2].Opaque);
    // Shown, the blanks that fit have their dots; the paragraph marks stand
    // right after what the lines show.
    data.Deselect(nullptr, false);
    data.Options.Include(rdoShowSpecialCharacters);
    Draw();
    const Records marks = Texts();
    EXPECT_EQ(TextStrings(),
              (std::vector<std::string>{"abc", "def", "\xB6", "ghijklmnop  ", "\xB7", "\xB7", "\xB6"}));
    ASSERT_EQ(marks.size(), 7u);
    EXPECT_EQ(marks[2].Points[0].X, Line(1).Right());
    EXPECT_EQ(marks[5].Points[0].X, 5 + 11 * 8);
    EXPECT_EQ(marks[6].Points[0].X, Line(2).Right());
    EXPECT_EQ(Line(2).Right(), 5 + 12 * 8);  // the two blanks that fit in full
  }

  // Blanks a million pixels wide (3000 of them, more than 32 bits can sum)
  // in a right-to-left item, selected with a character before them: that
  // character is drawn selected over what the line shows, not placed in
  // visual order with the blanks.
  plat::RecordingMetrics wideBlanks;
  wideBlanks.CharWidths[u' '] = 1 << 20;
  canvas.SetMetrics(wideBlanks);
  style.TextStyles()[0].BiDiMode = rdbdRightToLeft;
  data.Options.Exclude(rdoShowSpecialCharacters);
  data.Clear();
  data.Text("ab" + std::string(3000, ' ') + "cd", 0, 0);
  Format();
  ASSERT_EQ(data.DrawItems().Count(), 2);
  data.SetSelectionBoundsInDrawItems(0, 2, 0, 5);
  Draw();
  EXPECT_EQ(TextStrings(), (std::vector<std::string>{"ab", "b", "cd"}));
}

TEST_F(RDDraw, JustifiedTextStandsRightOfItsExtra) {
  TParaInfo& para = AddPara();
  para.Alignment = rdaJustify;
  data.ClientWidth = 70;  // text width 60
  data.Text("aa bb cc dd", 0, 2);
  Format();
  ASSERT_GE(data.DrawItems().Count(), 3);
  ASSERT_EQ(Line(1).JustifyExtra, 20);  // " bb" takes the line's slack
  struct Call {
    std::string text;
    int spaceBefore, left, width;
    TRDDrawStates state;
  };
  std::vector<Call> drawn;
  style.OnDrawStyleText = [&](TRDStyle&, const std::string& s, plat::TCanvas&, int, int spaceBefore, int left, int,
                              int width, int, TRDDrawStates state, bool&) {
    drawn.push_back({s, spaceBefore, left, width, state});
  };
  data.SetSelectionBoundsInDrawItems(1, 2, 1, 4);  // "bb"
  Draw();
  ASSERT_GE(drawn.size(), 3u);
  EXPECT_EQ(drawn[0].text, "aa");
  EXPECT_EQ(drawn[0].state, (TRDDrawStates{rddsStart, rddsDrawnFromStart, rddsDrawnToEnd}));
  // The whole fragment: the extra before the text, inside the width.
  EXPECT_EQ(drawn[1].text, " bb");
  EXPECT_EQ(drawn[1].spaceBefore, 20);
  EXPECT_EQ(drawn[1].left, Line(1).Left);
  EXPECT_EQ(drawn[1].width, Line(1).Width);
  // The selected part: moved right by the extra and the blank.
  EXPECT_EQ(drawn[2].text, "bb");
  EXPECT_EQ(drawn[2].spaceBefore, 0);
  EXPECT_EQ(drawn[2].left, Line(1).Left + 20 + 8);
  EXPECT_EQ(drawn[2].width, 16);
  EXPECT_EQ(drawn[2].state, (TRDDrawStates{rddsSelected, rddsDrawnToEnd}));
}

TEST_F(RDDraw, PaintsFromTheParagraphAtTheTopToTheFirstLineBelow) {
  for (int i = 0; i < 40; ++i) data.Text("line " + std::to_string(i), 0, 0);
  Format();
  data.VOffs = 13 * 20;  // draw item k has its top at 5 + 13k
  Draw(plat::Rect(0, 0, 300, 26));
  EXPECT_EQ(TextStrings(), (std::vector<std::string>{"line 19", "line 20", "line 21", "line 22"}));
  EXPECT_EQ(data.Decorations.First, 19);
  EXPECT_EQ(data.Decorations.Last, 22);

  // A paragraph reaching into the rectangle from above is painted whole.
  data.Clear();
  TParaInfo& para = AddPara();
  para.Background.Color = 0x00C0FFC0;
  std::string words;
  for (int i = 0; i < 60; ++i) words += "word ";
  data.Text(words, 0, 2);
  data.Text("after", 0, 0);
  Format();
  const int last = data.DrawItems().Count() - 1;
  data.VOffs = Line(last - 1).Top;
  Draw(plat::Rect(0, 0, 300, 20));
  Records texts = Texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front().Points[0].Y, Line(0).Top - data.VOffs);
  EXPECT_EQ(texts.back().AnsiText(), "after");
  Records fills = canvas.RecordsOf(Op::FillRect);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].Box.Top, 5 - data.VOffs);
  EXPECT_EQ(fills[0].Box.Bottom, Line(last - 1).Bottom() - data.VOffs + 1);
}

TEST_F(RDDraw, TextBackgroundEventSeesEveryTextDrawItem) {
  data.Text("ab", 4, 0);
  data.Picture(calls);
  data.Text("cd", 0);
  Format();
  data.GetItem(0)->JumpID = 1;
  data.SetHoveredJump(1);
  data.StateBits.Include(rdstJumpHovered);
  std::vector<std::tuple<int, int, int, TRDDrawStates>> backs;
  style.OnDrawTextBack = [&](TRDStyle& sender, plat::TCanvas&, int styleNo, int left, int, int, int,
                             TRDDrawStates state, bool&) { backs.emplace_back(sender.ItemNo(), styleNo, left, state); };
  data.HOffs = 1;
  Draw();
  ASSERT_EQ(backs.size(), 2u);
  EXPECT_EQ(backs[0], std::make_tuple(0, 4, 5 - 1, TRDDrawStates{rddsHot}));
  EXPECT_EQ(backs[1], std::make_tuple(2, 0, Line(2).Left - 1, TRDDrawStates{}));
}

TEST_F(RDDraw, EmptyDocumentOnlyHandsOverToTheDecorations) {
  Format();
  data.VOffs = 0;
  Draw(plat::Rect(0, 3, 100, 50));
  EXPECT_TRUE(canvas.Records().empty());
  EXPECT_EQ(data.Decorations.Calls, 1);
  EXPECT_EQ(data.Decorations.First, 0);
  EXPECT_EQ(data.Decorations.Last, -1);
  EXPECT_EQ(data.Decorations.OffsetY, 3);
}

// --- The XOR marker and the background -------------------------------------------

TEST(RDDrawMarker, XorMarkerTogglesAtTheStoredPosition) {
  TRDStyle style;
  RecordingCanvas canvas;
  TPaintData data(&style, &canvas);
  data.ShowXorMarker(3, 4);  // no handler: nothing, not shown
  EXPECT_FALSE(data.XorMarkerShown());
  EXPECT_FALSE(data.HideXorMarker());
  std::vector<std::pair<int, int>> drawn;
  data.XorMarkerHandler = [&](TCustomRDFormattedData& sender, int reserved, int x, int y) {
    EXPECT_EQ(&sender, &data);
    EXPECT_EQ(reserved, 0);
    drawn.push_back({x, y});
  };
  data.ShowXorMarker(3, 4);
  EXPECT_TRUE(data.XorMarkerShown());
  EXPECT_TRUE(data.HideXorMarker());  // drawn again at the same place: erased
  EXPECT_FALSE(data.HideXorMarker());
  data.ShowXorMarker(7, 8);
  EXPECT_EQ(drawn, (std::vector<std::pair<int, int>>{{3, 4}, {3, 4}, {7, 8}}));
}

std::unique_ptr<TBitmapGraphic> Picture(int w, int h) { return std::make_unique<TBitmapGraphic>(plat::TBitmap(w, h)); }

TEST(RDDrawBackground, PlacementsFollowTheClientSizeScrollAndOrigin) {
  TRDStyle style;
  RecordingCanvas canvas;
  TPaintData data(&style, &canvas);
  data.ClientWidth = 100;
  data.ClientHeight = 60;
  data.Color = 0x00FFFFFF;
  data.Background().SetImage(Picture(10, 8));
  data.VOffs = 5;
  data.OriginY = 2;
  struct Case {
    TBackgroundStyle style;
    std::vector<TRect> boxes;
    bool filled;
  } cases[] = {
      // Tiles fixed to the window: the scroll position does not move them.
      {bsTiled, {{0, 0, 10, 8}, {10, 0, 20, 8}, {0, 8, 10, 16}, {10, 8, 20, 16}}, false},
      // Tiles that move with the document: scroll offset plus origin (7).
      {bsTiledAndScrolled, {{0, -7, 10, 1}, {10, -7, 20, 1}, {0, 1, 10, 9}, {10, 1, 20, 9}}, false},
      // One copy in the middle of the client area, on the colour.
      {bsCentered, {{45 - 10, 26 - 8, 55 - 10, 34 - 8}}, true},
      // Stretched over the client area.
      {bsStretched, {{-10, -8, 90, 52}}, false},
      {bsNoBitmap, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    data.Background().Style = c.style;
    canvas.Clear();
    data.DrawBackground(canvas, plat::Rect(10, 8, 20, 16));
    std::vector<TRect> boxes;
    for (const auto& r : canvas.RecordsOf(Op::Bitmap)) boxes.push_back(r.Box);
    EXPECT_EQ(boxes, c.boxes);
    Records fills = canvas.RecordsOf(Op::FillRect);
    EXPECT_EQ(fills.size(), c.filled ? 1u : 0u);
    if (c.filled) {
      EXPECT_EQ(fills[0].Box, plat::Rect(0, 0, 10, 8));
    }
  }
}

// A picture that notes whether the data was painting its background when
// it took a palette.
class TPaletteProbe : public TBitmapGraphic {
 public:
  TPaletteProbe(TCustomRDFormattedData* data) : TBitmapGraphic(plat::TBitmap(4, 4)), data_(data) {}
  bool SetPalette(const TRDLogPalette& palette) override {
    paintingWhenSet = IsPaintingBackground(*data_);
    return TBitmapGraphic::SetPalette(palette);
  }
  bool paintingWhenSet = false;

 private:
  TCustomRDFormattedData* data_;
};

TEST(RDDrawBackground, BackgroundBitmapTakesThePaletteWhilePainting) {
  TRDStyle style;
  RecordingCanvas canvas;
  TPaintData data(&style, &canvas);
  TRDLogPalette palette;
  data.Palette = &palette;
  TRDBackground background(false);
  auto probe = std::make_unique<TPaletteProbe>(&data);
  TPaletteProbe* picture = probe.get();
  background.SetImage(std::move(probe));
  background.Style = bsStretched;
  DrawBackgroundBitmap(data, background);  // no palette mode: no palette
  EXPECT_FALSE(picture->paintingWhenSet);
  data.PaletteMode = rdpaAssignPalette;
  DrawBackgroundBitmap(data, background);
  EXPECT_TRUE(picture->paintingWhenSet);
  EXPECT_FALSE(IsPaintingBackground(data));
}

}  // namespace
}  // namespace richdoc
