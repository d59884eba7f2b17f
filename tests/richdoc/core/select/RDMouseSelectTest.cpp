// Mouse selection scripts: presses, moves and releases over the fixed
// geometry, by characters, words, lines and paragraphs; double clicks,
// right clicks, the start of a drag.
#include <gtest/gtest.h>

#include <string>

#include "richdoc/core/select/SelectTestSupport.h"

namespace richdoc {
namespace {

using namespace selecttest;

// A double click on the line at the caret before character k, in the
// toolkit's order: press, release, the double-click press, then the
// double click itself (the pointer just right of that caret position).
void DoubleClickAt(TSelectDoc& doc, int k) {
  doc.Data.CursorPos = {100 + CaretX(k) + 2, 50 + 10};
  doc.Down(CaretX(k), 10);
  doc.Up(CaretX(k), 10);
  doc.Down(CaretX(k), 10, ssLeft | ssDouble);
  doc.Data.DoDblClick();
}

// One line: o1 n2 e3 _4 t5 w6 o7 _8 t9 h10 r11 e12 e13 _14 f15 o16 u17 r18.
// Words: "one" 1..4, "two" 5..8, "three" 9..14, "four" 15..19.
class RDWordSelect : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.Add("one two three four");
    doc.Format();
    ASSERT_EQ(doc.Data.DrawItems().Count(), 1);
  }
  // Moves to the caret before character k of the line.
  std::string MoveTo(int k) {
    doc.Move(CaretX(k), 10);
    return doc.Selection();
  }
  TSelectDoc doc{200};
};

TEST_F(RDWordSelect, ForwardSnapsToWordsAndFollowsInwardMoves) {
  doc.Down(CaretX(6), 10);
  EXPECT_EQ(doc.Selection(), "0:6-0:6");
  EXPECT_TRUE(doc.Data.StateBits.Contains(rdstMouseSelecting));
  ASSERT_NE(doc.Data.SelectingInfo(), nullptr);
  EXPECT_EQ(doc.Data.SelectingInfo()->StartWordState, rdwsInsideWord);
  EXPECT_EQ(MoveTo(7), "0:6-0:7") << "inside the start word: characters";
  EXPECT_EQ(MoveTo(11), "0:5-0:14") << "out of it: both ends snap to words";
  EXPECT_EQ(MoveTo(12), "0:5-0:14") << "outward in the end word";
  EXPECT_EQ(MoveTo(10), "0:5-0:10") << "back inward: the end follows the pointer";
  EXPECT_EQ(MoveTo(12), "0:5-0:12") << "and keeps following in that word";
  EXPECT_EQ(MoveTo(16), "0:5-0:19") << "a new word snaps again";
  EXPECT_EQ(MoveTo(7), "0:6-0:7") << "back in the start word: characters for the start";
  EXPECT_EQ(MoveTo(11), "0:6-0:14") << "the start snaps no more";
  const int hooks = doc.Data.SelectionHooks;
  EXPECT_EQ(MoveTo(11), "0:6-0:14");
  EXPECT_EQ(doc.Data.SelectionHooks, hooks) << "no change, no hook";
  EXPECT_EQ(doc.Data.SelectEvents, 0);
  doc.Up(CaretX(11), 10);
  EXPECT_EQ(doc.Selection(), "0:6-0:14");
  EXPECT_FALSE(doc.Data.StateBits.Contains(rdstMouseSelecting));
  EXPECT_EQ(doc.Data.SelectingInfo(), nullptr);
  EXPECT_EQ(doc.Data.SelectEvents, 1);
  EXPECT_EQ(doc.Data.EndOfSelectionHooks, 1);
}

TEST_F(RDWordSelect, BackwardSnapsTheOtherEdges) {
  doc.Down(CaretX(11), 10);
  EXPECT_EQ(MoveTo(2), "0:14-0:1");
  EXPECT_EQ(MoveTo(1), "0:14-0:1") << "outward";
  EXPECT_EQ(MoveTo(3), "0:14-0:3") << "inward";
  doc.Up(CaretX(3), 10);
  EXPECT_EQ(doc.Selection(), "0:14-0:3");
}

TEST_F(RDWordSelect, CharacterModeHasNoWordRules) {
  doc.Style.SelectionMode = rdsmChar;
  doc.Down(CaretX(6), 10);
  EXPECT_EQ(doc.Data.SelectingInfo(), nullptr);
  EXPECT_EQ(MoveTo(11), "0:6-0:11");
  doc.Up(CaretX(11), 10);
  EXPECT_EQ(doc.Selection(), "0:6-0:11");
}

TEST_F(RDWordSelect, DoubleClickSelectsTheWordAndBlocksTheRest) {
  DoubleClickAt(doc, 10);
  EXPECT_EQ(doc.Selection(), "0:9-0:14");
  EXPECT_TRUE(doc.Data.StateBits.Contains(rdstSelectionBlocked));
  EXPECT_FALSE(doc.Data.StateBits.Contains(rdstMouseSelecting));
  ASSERT_EQ(doc.Data.DblClicks.size(), 1u);
  EXPECT_EQ(doc.Data.DblClicks[0], (TSelectData::TWordEvent{"three", 0}));
  doc.Move(CaretX(17), 10);
  doc.Up(CaretX(17), 10);
  EXPECT_EQ(doc.Selection(), "0:9-0:14");
  EXPECT_FALSE(doc.Data.StateBits.Contains(rdstSelectionBlocked));

  // Over a blank nothing is selected, and the event is not raised for a
  // word that is not there.
  doc.Data.Deselect(nullptr, false);
  doc.Data.CursorPos = {100 + CaretX(4) + 2, 50 + 10};
  doc.Data.DoDblClick();
  EXPECT_EQ(doc.Selection(), "none");
  EXPECT_EQ(doc.Data.DblClicks.size(), 1u);

  // Without rdoDblClickSelectsWord only the event.
  doc.Data.Options.Exclude(rdoDblClickSelectsWord);
  doc.Data.CursorPos = {100 + CaretX(2), 50 + 10};
  doc.Data.DoDblClick();
  EXPECT_EQ(doc.Selection(), "none");
  ASSERT_EQ(doc.Data.DblClicks.size(), 2u);
  EXPECT_EQ(doc.Data.DblClicks[1].Word, "one");
}

// The same line in a Unicode item: words snap and a double click selects
// by its characters (the selection counts its bytes, two a character).
TEST(RDWordSelectUnicode, WordsSnapAndADoubleClickSelectsWholeCharacters) {
  TSelectDoc doc{200};
  doc.AddUnicode("one two three four");
  doc.Format();
  ASSERT_EQ(doc.Data.DrawItems().Count(), 1);
  doc.Down(CaretX(6), 10);
  EXPECT_EQ(doc.Selection(), "0:11-0:11");
  doc.Move(CaretX(7), 10);
  EXPECT_EQ(doc.Selection(), "0:11-0:13");
  doc.Move(CaretX(11), 10);
  EXPECT_EQ(doc.Selection(), "0:9-0:27") << "both ends snap to words";
  doc.Up(CaretX(11), 10);
  doc.Data.Deselect(nullptr, false);
  DoubleClickAt(doc, 10);
  EXPECT_EQ(doc.Selection(), "0:17-0:27");
  ASSERT_EQ(doc.Data.DblClicks.size(), 1u);
  EXPECT_EQ(doc.Data.DblClicks[0].Word, TSelectDoc::Wide("three"));
}

TEST_F(RDWordSelect, SingleClickRaisesTheDoubleClickEvent) {
  doc.Data.Options.Include(rdoSingleClick);
  doc.Down(CaretX(16), 10);
  ASSERT_EQ(doc.Data.DblClicks.size(), 1u);
  EXPECT_EQ(doc.Data.DblClicks[0].Word, "four");
  doc.Up(CaretX(16), 10);
}

TEST_F(RDWordSelect, PressOnTheSelectionStartsADragWhenAllowed) {
  doc.Data.SetSelection(0, 5, 0, 14);
  doc.Data.DragAllowed = true;
  doc.Move(CaretX(10), 10, 0);
  EXPECT_EQ(doc.Data.Cursor, plat::crArrow);
  doc.Move(CaretX(16), 10, 0);
  EXPECT_EQ(doc.Data.Cursor, plat::crIBeam);
  doc.Down(CaretX(10), 10);
  EXPECT_EQ(doc.Data.DragStarts, 1);
  EXPECT_TRUE(doc.Data.StateBits.Contains(rdstDragPending));
  EXPECT_FALSE(doc.Data.StateBits.Contains(rdstMouseSelecting));
  EXPECT_EQ(doc.Selection(), "0:5-0:14");
  // While the drag is pending, presses select nothing.
  doc.Down(CaretX(2), 10);
  EXPECT_EQ(doc.Selection(), "0:5-0:14");
  doc.Data.StateBits.Exclude(rdstDragPending);
  // Shift held: no drag; the selection extends from its start.
  doc.Data.SetSelection(0, 5, 0, 14);
  doc.Down(CaretX(10), 10, ssLeft | ssShift);
  EXPECT_EQ(doc.Data.DragStarts, 1);
  EXPECT_EQ(doc.Selection(), "0:5-0:10");
  doc.Up(CaretX(10), 10);
  // Not allowed: a press on the selection selects.
  doc.Data.SetSelection(0, 5, 0, 14);
  doc.Data.DragAllowed = false;
  doc.Down(CaretX(10), 10);
  EXPECT_EQ(doc.Data.DragStarts, 1);
  EXPECT_EQ(doc.Selection(), "0:10-0:10");
}

TEST_F(RDWordSelect, RightClickOutsideTheSelectionDeselects) {
  doc.Data.SetSelection(0, 5, 0, 14);
  const int events = doc.Data.SelectEvents;
  doc.Data.MouseUp(mbRight, 0, CaretX(10), 10);
  EXPECT_EQ(doc.Selection(), "0:5-0:14");
  EXPECT_EQ(doc.Data.SelectEvents, events);
  doc.Data.MouseUp(mbRight, 0, CaretX(17), 10);
  EXPECT_EQ(doc.Selection(), "0:17-0:17");
  EXPECT_FALSE(doc.Data.SelectionExists());
  EXPECT_EQ(doc.Data.SelectEvents, events + 1);
  ASSERT_EQ(doc.Data.RightClicks.size(), 2u);
  EXPECT_EQ(doc.Data.RightClicks[1], (TSelectData::TWordEvent{"four", 0, 100 + CaretX(17), 50 + 10}));
  ASSERT_EQ(doc.Data.MouseUps.size(), 2u);
  EXPECT_EQ(doc.Data.MouseUps[1], (TSelectData::TMouseEvent{mbRight, 0, CaretX(17), 10}));
  doc.Data.MouseUp(mbRight, 0, 300, 100);
  EXPECT_EQ(doc.Data.RightClicks.back(), (TSelectData::TWordEvent{"", -1, 400, 150}));
  EXPECT_EQ(doc.Data.MouseUps.back().ItemNo, -1);
  doc.Data.Options.Exclude(rdoRClickDeselects);
  doc.Data.SetSelection(0, 5, 0, 14);
  doc.Data.MouseUp(mbRight, 0, CaretX(17), 10);
  EXPECT_EQ(doc.Selection(), "0:5-0:14");
}

TEST_F(RDWordSelect, MouseEventsAndFocus) {
  doc.Down(CaretX(3), 10);
  doc.Up(CaretX(3), 10);
  doc.Data.MouseDown(mbLeft, ssLeft, 300, 150);
  ASSERT_EQ(doc.Data.MouseDowns.size(), 2u);
  EXPECT_EQ(doc.Data.MouseDowns[0], (TSelectData::TMouseEvent{mbLeft, 0, CaretX(3), 10}));
  EXPECT_EQ(doc.Data.MouseDowns[1], (TSelectData::TMouseEvent{mbLeft, -1, 300, 150}));
  EXPECT_EQ(doc.Data.FocusRequests, 2);
  doc.Data.MouseDown(mbLeft, ssLeft | ssDouble, 300, 150);
  EXPECT_EQ(doc.Data.FocusRequests, 2) << "a double click does not take the focus";
  doc.Data.EventsAssigned = false;
  doc.Down(CaretX(3), 10);
  EXPECT_EQ(doc.Data.MouseDowns.size(), 3u);
}

// Two paragraphs: "abc def ghi" / "jkl" (one paragraph wrapped), "mno".
class RDLineSelect : public ::testing::Test {
 protected:
  void SetUp() override { MakeTwoParagraphs(doc); }
  TSelectDoc doc;
};

TEST_F(RDLineSelect, LeftOfTheMarginSelectsLines) {
  doc.Move(2, 10, 0);
  EXPECT_EQ(doc.Data.Cursor, doc.Style.LineSelectCursor);
  doc.Move(20, 10, 0);
  EXPECT_EQ(doc.Data.Cursor, plat::crIBeam);
  doc.Down(2, 10);
  EXPECT_TRUE(doc.Data.StateBits.Contains(rdstLineSelecting));
  EXPECT_EQ(doc.Selection(), "0:1-0:13");  // with the space hanging at its end
  doc.Move(2, 22);
  EXPECT_EQ(doc.Selection(), "0:1-0:16");
  doc.Move(60, 35);
  EXPECT_EQ(doc.Selection(), "0:1-1:4");
  doc.Up(60, 35);
  EXPECT_EQ(doc.Selection(), "0:1-1:4");
  EXPECT_FALSE(doc.Data.StateBits.Contains(rdstLineSelecting));
  // Upwards: the start takes the end of its line.
  doc.Down(2, 35);
  EXPECT_EQ(doc.Selection(), "1:1-1:4");
  doc.Move(2, 10);
  EXPECT_EQ(doc.Selection(), "1:4-0:1");
  doc.Up(2, 10);
  // In paragraph mode whole paragraphs.
  doc.Style.SelectionMode = rdsmParagraph;
  doc.Down(2, 10);
  EXPECT_EQ(doc.Selection(), "0:1-0:16");
  doc.Up(2, 10);
  // Not in a right-to-left document.
  doc.Data.BiDiMode = rdbdRightToLeft;
  doc.Down(2, 10);
  EXPECT_FALSE(doc.Data.StateBits.Contains(rdstLineSelecting));
}

TEST_F(RDLineSelect, ParagraphModeWidensOnceAParagraphStartIsCrossed) {
  doc.Style.SelectionMode = rdsmParagraph;
  doc.Down(CaretX(2), 10);
  EXPECT_EQ(doc.Selection(), "0:2-0:2");
  doc.Move(CaretX(3), 22);
  EXPECT_EQ(doc.Selection(), "0:2-0:15") << "inside the paragraph: characters";
  doc.Move(CaretX(2), 35);
  EXPECT_EQ(doc.Selection(), "0:1-1:4");
  doc.Move(CaretX(2), 22);
  EXPECT_EQ(doc.Selection(), "0:2-0:14");
  doc.Up(CaretX(2), 22);
}

TEST_F(RDLineSelect, PointsAreClampedIntoTheClientArea) {
  doc.Data.ClientHeight = 20;
  doc.Data.Options = kDefaultRDOptions;
  doc.Style.SelectionMode = rdsmChar;
  doc.Down(CaretX(2), 10);
  doc.Move(CaretX(2), 100);
  EXPECT_EQ(doc.Selection(), "0:2-0:14") << "clamped to the client's last row, the second line";
  doc.Up(CaretX(2), 100);
  EXPECT_EQ(doc.Selection(), "0:2-0:14");
  doc.Data.Flags.Include(rdcfNoClampMouse);
  doc.Down(CaretX(2), 10);
  doc.Move(CaretX(2), 100);
  EXPECT_EQ(doc.Selection(), "0:2-1:2");
  doc.Up(CaretX(2), 100);
}

}  // namespace
}  // namespace richdoc
