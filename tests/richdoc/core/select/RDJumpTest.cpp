// Hyperlinks: hover, the press and release that executes a jump, the jump
// records and their numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richdoc/core/select/SelectTestSupport.h"

namespace richdoc {
namespace {

using namespace selecttest;

// "see " "here" " and " "there" on one line; text styles 4 and 5 are
// hyperlinks: "here" spans x 37..68 and "there" x 109..148, y 5..17.
class RDJumps : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.Add("see ");
    doc.Data.AddTextItemNoTag("here", 4, -1);
    doc.Data.AddTextItemNoTag(" and ", 0, -1);
    doc.Data.AddTextItemNoTag("there", 5, -1);
    doc.Format();
    ASSERT_EQ(doc.Data.Jumps().Count(), 2);
  }
  TSelectDoc doc{200};
  static constexpr int kHereX = 40, kThereX = 120, kTextX = 90, kY = 10;
};

TEST_F(RDJumps, RecordsNumberHyperlinksFromZero) {
  const TRDJumpInfo here = *doc.Data.Jumps()[0];
  const TRDJumpInfo there = *doc.Data.Jumps()[1];
  EXPECT_EQ(here, (TRDJumpInfo{37, 5, 32, 13, 0, 1, doc.Style.TextStyles()[4].JumpCursor, &doc.Data}));
  EXPECT_EQ(there.Id, 1);
  EXPECT_EQ(there.DrawItemNo, 3);
  EXPECT_EQ(doc.Data.GetItem(1)->JumpID, 0);
  EXPECT_EQ(doc.Data.GetItem(3)->JumpID, 1);

  // Rebuilding without formatting: into another list from a given number,
  // then the data's own from 0 again.
  TRDList<TRDJumpInfo> other;
  int firstNo = 5;
  doc.Data.BuildJumps(firstNo, &other);
  EXPECT_EQ(firstNo, 7);
  ASSERT_EQ(other.Count(), 2);
  EXPECT_EQ(other[0]->Id, 5);
  EXPECT_EQ(other[1]->Id, 6);
  EXPECT_EQ(other[1]->Left, 109);
  EXPECT_EQ(doc.Data.GetItem(3)->JumpID, 6);
  firstNo = 0;
  doc.Data.BuildJumps(firstNo, nullptr);
  EXPECT_EQ(firstNo, 2);
  ASSERT_EQ(doc.Data.Jumps().Count(), 2);
  EXPECT_EQ(*doc.Data.Jumps()[0], here);
  EXPECT_EQ(doc.Data.GetItem(3)->JumpID, 1);
}

TEST_F(RDJumps, HoverFollowsThePointer) {
  doc.Data.SetFirstJumpNo(10);
  doc.Move(kHereX, kY, 0);
  EXPECT_EQ(doc.Data.Cursor, doc.Style.TextStyles()[4].JumpCursor);
  EXPECT_EQ(doc.Data.HoverEvents, (std::vector<int>{10}));
  EXPECT_TRUE(doc.Data.StateBits.Contains(rdstJumpHovered));
  EXPECT_EQ(doc.Data.HoveredJump(), 0);
  // The jump's area, grown by 5, is repainted.
  EXPECT_EQ(doc.Data.InvalidRects, (std::vector<plat::TRect>{plat::TRect(32, 0, 74, 23)}));
  doc.Move(kHereX + 10, kY, 0);
  EXPECT_EQ(doc.Data.HoverEvents, (std::vector<int>{10})) << "the same jump";
  // From one jump to the next: no -1 between.
  doc.Move(kThereX, kY, 0);
  EXPECT_EQ(doc.Data.HoverEvents, (std::vector<int>{10, 11}));
  EXPECT_EQ(doc.Data.HoveredJump(), 1);
  EXPECT_EQ(doc.Data.InvalidRects.size(), 3u) << "the old jump and the new one";
  doc.Move(kTextX, kY, 0);
  EXPECT_EQ(doc.Data.HoverEvents, (std::vector<int>{10, 11, -1}));
  EXPECT_EQ(doc.Data.Cursor, plat::crIBeam);
  EXPECT_FALSE(doc.Data.StateBits.Contains(rdstJumpHovered));
  EXPECT_EQ(doc.Data.HoveredJump(), -1);
  // Leaving the control ends the hover.
  doc.Move(kHereX, kY, 0);
  doc.Data.MouseLeave();
  EXPECT_EQ(doc.Data.HoverEvents, (std::vector<int>{10, 11, -1, 10, -1}));
  // Repainting the hovered jump un-hovered.
  doc.Move(kHereX, kY, 0);
  doc.Data.InvalidRects.clear();
  doc.Data.RestoreJumpHighlight();
  EXPECT_EQ(doc.Data.HoveredJump(), -1);
  EXPECT_EQ(doc.Data.HoverEvents.back(), -1);
  EXPECT_EQ(doc.Data.InvalidRects.size(), 1u);
  // With FullRedraw the whole control is repainted.
  doc.Style.FullRedraw = true;
  const int invalidates = doc.Data.Invalidates;
  doc.Move(kThereX, kY, 0);
  EXPECT_GT(doc.Data.Invalidates, invalidates);
}

// The item under the pointer gives its hint over a hyperlink as over any
// other item, once as the pointer enters it.
TEST_F(RDJumps, HyperlinksShowTheirItemHints) {
  doc.Data.Options.Include(rdoShowItemHints);
  doc.Data.GetItem(1)->Extra = "link ";
  doc.Move(kHereX, kY, 0);
  doc.Move(kHereX + 10, kY, 0);
  doc.Move(kTextX, kY, 0);
  doc.Move(kThereX, kY, 0);
  doc.Move(kThereX, 100, 0);
  EXPECT_EQ(doc.Data.Hints, (std::vector<std::string>{"link #1", "#2", "#3", ""}));
  EXPECT_EQ(doc.Data.HoverEvents, (std::vector<int>{0, -1, 1, -1}));
}

TEST_F(RDJumps, PressAndReleaseOnTheSameJumpExecutesIt) {
  doc.Data.SetFirstJumpNo(10);
  doc.Down(kHereX, kY);
  EXPECT_EQ(doc.Data.PressedJump(), 0);
  doc.Up(kHereX + 1, kY);
  EXPECT_EQ(doc.Data.ExecutedJumps, (std::vector<int>{10}));
  EXPECT_EQ(doc.Data.PressedJump(), -1);
  // Released outside the jump, or on another: nothing.
  doc.Down(kHereX, kY);
  doc.Up(kTextX, kY);
  doc.Down(kHereX, kY);
  doc.Up(kThereX, kY);
  EXPECT_EQ(doc.Data.ExecutedJumps, (std::vector<int>{10}));
  // A press that selected something: nothing.
  doc.Down(kHereX, kY);
  doc.Move(kHereX + 20, kY);
  doc.Up(kHereX + 20, kY);
  EXPECT_EQ(doc.Data.ExecutedJumps, (std::vector<int>{10}));
  // The second jump.
  doc.Data.Deselect(nullptr, false);
  doc.Down(kThereX, kY);
  doc.Up(kThereX, kY);
  EXPECT_EQ(doc.Data.ExecutedJumps, (std::vector<int>{10, 11}));
  // No OnJump: nothing executed.
  doc.Data.EventsAssigned = false;
  doc.Down(kThereX, kY);
  doc.Up(kThereX, kY);
  EXPECT_EQ(doc.Data.ExecutedJumps, (std::vector<int>{10, 11}));
}

TEST_F(RDJumps, WithoutActiveHyperlinksNothingIsHovered) {
  doc.Data.Flags = kEditorControlFlags;
  doc.Format();
  EXPECT_EQ(doc.Data.Jumps().Count(), 0);
  doc.Move(kHereX, kY, 0);
  EXPECT_TRUE(doc.Data.HoverEvents.empty());
  EXPECT_EQ(doc.Data.Cursor, plat::crIBeam);
  doc.Down(kHereX, kY);
  doc.Up(kHereX, kY);
  EXPECT_TRUE(doc.Data.ExecutedJumps.empty());
}

TEST_F(RDJumps, ClearingJumpsEndsTheHover) {
  doc.Move(kHereX, kY, 0);
  doc.Data.ClearJumps();
  EXPECT_EQ(doc.Data.Jumps().Count(), 0);
  EXPECT_EQ(doc.Data.HoverEvents, (std::vector<int>{0, -1}));
  EXPECT_FALSE(doc.Data.StateBits.Contains(rdstJumpHovered));
  doc.Data.ClearHover();
  EXPECT_EQ(doc.Data.HoverEvents.size(), 2u) << "nothing hovered: no event";
}

}  // namespace
}  // namespace richdoc
