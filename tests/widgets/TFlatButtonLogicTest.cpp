// The flat button's rules without a window: glyph counts and choice, group
// behaviour, press/release tracking and the hover steps.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "widgets/TFlatButtonLogic.h"

using namespace widgets;

namespace {

// A parent holding several buttons: the group notice reaches all of them.
struct FakeParent;

// Stands in for the window behind a TFlatButtonCore. It counts repaints, clicks, double clicks,
// focus grabs and stop-watching calls, and answers the pointer check from pointerOver.
struct FakeButton : TFlatButtonCore::Host {
  FakeParent* parent = nullptr;
  // Built with this button as its host, so every callback from the core lands in the counters
  // below.
  TFlatButtonCore core{*this};
  int repaints = 0, clicks = 0, dblClicks = 0, focusTaken = 0, stopWatching = 0;
  bool pointerOver = false;

  void Repaint() override { ++repaints; }
  void TellGroup() override;
  void Click() override { ++clicks; }
  void DblClick() override { ++dblClicks; }
  void TakeFocus() override { ++focusTaken; }
  bool PointerOverMe() override { return pointerOver; }
  void StopWatching() override { ++stopWatching; }
};

// Holds its buttons through unique_ptr, so the references Add returns stay valid when the vector
// grows.
struct FakeParent {
  std::vector<std::unique_ptr<FakeButton>> buttons;
  FakeButton& Add(int groupIndex) {
    buttons.push_back(std::make_unique<FakeButton>());
    buttons.back()->parent = this;
    buttons.back()->core.SetGroupIndex(groupIndex);
    return *buttons.back();
  }
};

// Hands the sender's core to every button of the parent, the sender included; each core decides
// from its own group index whether to react.
void FakeButton::TellGroup() {
  for (auto& b : parent->buttons) b->core.GroupNotice(core);
}

// A full click with the pointer at (x, y) for both the press and the release
// on a 25 x 25 button.
void ClickAt(FakeButton& b, int x, int y) {
  // The move before the release lets the core judge from the position whether the press is still
  // inside.
  b.core.LeftButtonDown();
  b.core.MouseMoveWhilePressing(x, y, 25, 25);
  b.core.LeftButtonUp(x, y, 25, 25);
}

}  // namespace

// A glyph w by h splits into w/h square images when w is a multiple of h and the count is at most
// four; otherwise the current count is kept. For example, 64 by 16 gives 4, but 96 by 16 gives 1.
TEST(FlatButtonGlyphs, NumGlyphsFromGlyphSize) {
  struct Case {
    int w, h, current, expected;
  } cases[] = {
      {64, 16, 1, 4},                                                // four square images
      {96, 16, 1, 1},                                                // six would exceed four
      {40, 16, 2, 2},                                                // not a multiple: unchanged
      {32, 16, 1, 2}, {48, 16, 1, 3}, {16, 16, 3, 1}, {0, 0, 3, 3},  // empty glyph: unchanged
  };
  for (const auto& c : cases)
    EXPECT_EQ(NumGlyphsForGlyph(c.w, c.h, c.current), c.expected) << c.w << "x" << c.h << " from " << c.current;
}

// States without an image of their own fall back. With two images, disabled takes 1 and all other
// states take 0. With three, down and exclusive share image 2. A single image is drawn grayed only
// when the button is disabled.
TEST(FlatButtonGlyphs, ImageChosenPerState) {
  // Rows: NumGlyphs 1..4; columns: up, disabled, down, exclusive (0-based).
  const int expected[4][4] = {{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 1, 2, 2}, {0, 1, 2, 3}};
  const TFlatButtonState states[4] = {bsUp, bsDisabled, bsDown, bsExclusive};
  for (int n = 1; n <= 4; ++n)
    for (int s = 0; s < 4; ++s) {
      TGlyphChoice c = ChooseGlyphImage(n, states[s]);
      EXPECT_EQ(c.Index, expected[n - 1][s]) << "NumGlyphs " << n << " state " << s;
      EXPECT_EQ(c.Grayed, n == 1 && states[s] == bsDisabled) << "NumGlyphs " << n << " state " << s;
    }
}

// A button in group 0 ignores SetDown(true) and stays bsUp.
TEST(FlatButtonGroup, GroupIndexZeroIsNeverDown) {
  FakeParent p;
  FakeButton& b = p.Add(0);
  b.core.SetDown(true);
  EXPECT_FALSE(b.core.Down());
  EXPECT_EQ(b.core.State(), bsUp);
  // A plain button clicked comes back up.
  ClickAt(b, 5, 5);
  EXPECT_FALSE(b.core.Down());
  EXPECT_EQ(b.core.State(), bsUp);
  EXPECT_EQ(b.clicks, 1);
}

// Clicking a puts it down and shows it exclusive; clicking b then takes over. The button in group
// 2 keeps its down state.
TEST(FlatButtonGroup, PressingAnotherButtonOfTheGroupPutsTheFirstUp) {
  FakeParent p;
  FakeButton& a = p.Add(1);
  FakeButton& b = p.Add(1);
  FakeButton& other = p.Add(2);
  other.core.SetDown(true);
  ClickAt(a, 3, 3);
  EXPECT_TRUE(a.core.Down());
  EXPECT_EQ(a.core.State(), bsExclusive);
  ClickAt(b, 3, 3);
  EXPECT_TRUE(b.core.Down());
  EXPECT_FALSE(a.core.Down());
  EXPECT_EQ(a.core.State(), bsUp);
  EXPECT_TRUE(other.core.Down()) << "another group is not touched";
  EXPECT_EQ(a.clicks, 1);
  EXPECT_EQ(b.clicks, 1);
}

// Without AllowAllUp, even SetDown(false) cannot put up the only down button of its group.
TEST(FlatButtonGroup, ClickingADownButtonWithoutAllowAllUpLeavesItDown) {
  FakeParent p;
  FakeButton& a = p.Add(1);
  a.core.SetDown(true);
  ClickAt(a, 3, 3);
  EXPECT_TRUE(a.core.Down());
  EXPECT_EQ(a.core.State(), bsExclusive);
  EXPECT_EQ(a.clicks, 1);
  a.core.SetDown(false);
  EXPECT_TRUE(a.core.Down());
}

// Setting AllowAllUp on a reaches b in the same group but not the button in group 2, so a click on
// b puts it up.
TEST(FlatButtonGroup, AllowAllUpLetsTheButtonGoUpAndSpreadsToTheGroup) {
  FakeParent p;
  FakeButton& a = p.Add(1);
  FakeButton& b = p.Add(1);
  FakeButton& other = p.Add(2);
  a.core.SetAllowAllUp(true);
  EXPECT_TRUE(b.core.AllowAllUp());
  EXPECT_FALSE(other.core.AllowAllUp());
  b.core.SetDown(true);
  ClickAt(b, 3, 3);
  EXPECT_FALSE(b.core.Down());
  EXPECT_EQ(b.core.State(), bsUp);
}

// The right edge x == 25 is outside, but y == 25, one pixel past the height, still counts as
// inside.
TEST(FlatButtonPress, InsideRuleIncludesTheBottomEdgeOnly) {
  EXPECT_TRUE(TFlatButtonCore::InsideForPress(0, 0, 25, 25));
  EXPECT_TRUE(TFlatButtonCore::InsideForPress(24, 25, 25, 25));
  EXPECT_FALSE(TFlatButtonCore::InsideForPress(25, 10, 25, 25));
  EXPECT_FALSE(TFlatButtonCore::InsideForPress(10, 26, 25, 25));
  EXPECT_FALSE(TFlatButtonCore::InsideForPress(-1, 10, 25, 25));
  EXPECT_FALSE(TFlatButtonCore::InsideForPress(10, -1, 25, 25));
}

// Runs for groups 0 and 1. Dragging out to x 40 shows the button up, and the release outside
// clears down, hover and pressing without a click.
TEST(FlatButtonPress, DraggedOutAndReleasedOutsideNeverClicks) {
  for (int group : {0, 1}) {
    SCOPED_TRACE(group);
    FakeParent p;
    FakeButton& b = p.Add(group);
    b.pointerOver = true;
    // With pointerOver true, the entered step makes the button hovered before the press.
    b.core.MouseEnteredStep();
    b.core.LeftButtonDown();
    EXPECT_EQ(b.core.State(), bsDown);
    EXPECT_EQ(b.focusTaken, 1);
    b.core.MouseMoveWhilePressing(40, 5, 25, 25);
    EXPECT_EQ(b.core.State(), bsUp);
    // Still hovered while the button is held: the left step waits.
    b.core.MouseLeftStep();
    EXPECT_TRUE(b.core.Hovered());
    // The release re-checks the pointer, which is now away, so the hover ends at the release.
    b.pointerOver = false;
    b.core.LeftButtonUp(40, 5, 25, 25);
    EXPECT_EQ(b.clicks, 0);
    EXPECT_FALSE(b.core.Down());
    EXPECT_EQ(b.core.State(), bsUp);
    EXPECT_FALSE(b.core.Hovered());
    EXPECT_FALSE(b.core.Pressing());
  }
}

TEST(FlatButtonPress, ReleaseOutsideWithoutAMoveStillLeavesTheButtonUp) {
  FakeParent p;
  FakeButton& b = p.Add(1);
  b.core.LeftButtonDown();
  b.core.LeftButtonUp(-5, 5, 25, 25);
  EXPECT_EQ(b.clicks, 0);
  EXPECT_FALSE(b.core.Down());
  EXPECT_EQ(b.core.State(), bsUp);
}

// Moving out and back in restores bsDown. The release then clicks, and a group 0 button returns to
// bsUp.
TEST(FlatButtonPress, DraggedBackInsideClicks) {
  FakeParent p;
  FakeButton& b = p.Add(0);
  b.core.LeftButtonDown();
  b.core.MouseMoveWhilePressing(40, 5, 25, 25);
  b.core.MouseMoveWhilePressing(10, 5, 25, 25);
  EXPECT_EQ(b.core.State(), bsDown);
  b.pointerOver = true;
  b.core.LeftButtonUp(10, 5, 25, 25);
  EXPECT_EQ(b.clicks, 1);
  EXPECT_EQ(b.core.State(), bsUp);
  EXPECT_TRUE(b.core.Hovered()) << "the re-check finds the pointer over the button";
}

// A button already down in a group stays bsExclusive through the press, the drag out and the
// release outside.
TEST(FlatButtonPress, ADownGroupButtonStaysExclusiveWhileDragged) {
  FakeParent p;
  FakeButton& b = p.Add(1);
  b.core.SetDown(true);
  b.core.LeftButtonDown();
  EXPECT_EQ(b.core.State(), bsExclusive);
  b.core.MouseMoveWhilePressing(40, 5, 25, 25);
  EXPECT_EQ(b.core.State(), bsExclusive);
  b.core.LeftButtonUp(40, 5, 25, 25);
  EXPECT_EQ(b.core.State(), bsExclusive);
  EXPECT_TRUE(b.core.Down());
}

// A press whose release goes elsewhere (a message box that the press brought
// up takes the mouse and the focus) ends when the focus goes: no click, the
// button drawn as before the press, and the release that may come later
// clicks nothing.
TEST(FlatButtonPress, APressThatLosesTheFocusEndsWithoutAClick) {
  // Each case gives the group, the down state beforehand and the expected state after focus is
  // lost. A group button that was down returns to bsExclusive; the others return to bsUp.
  struct Case {
    int group;
    bool down;
    TFlatButtonState after;
  } cases[] = {{0, false, bsUp}, {1, false, bsUp}, {1, true, bsExclusive}};
  for (const Case& c : cases) {
    // Labels each case as group times ten plus down, for example 11 for group 1 down.
    SCOPED_TRACE(c.group * 10 + c.down);
    FakeParent p;
    FakeButton& b = p.Add(c.group);
    b.core.SetDown(c.down);
    b.pointerOver = true;
    b.core.LeftButtonDown();
    // Taken after the press, so the check below proves that FocusLost itself repaints.
    const int repaints = b.repaints;
    b.core.FocusLost();
    EXPECT_FALSE(b.core.Pressing());
    EXPECT_EQ(b.core.State(), c.after);
    EXPECT_EQ(b.core.Down(), c.down);
    EXPECT_FALSE(b.core.Hovered());
    EXPECT_GT(b.repaints, repaints);
    b.core.LeftButtonUp(10, 10, 25, 25);
    EXPECT_EQ(b.clicks, 0);
    EXPECT_EQ(b.core.State(), c.after);
  }
}

// Space down shows bsDown, and the click waits for space up. The accelerator clicks a group button
// and puts it down, but a disabled button refuses it.
TEST(FlatButtonKeys, SpaceAndAccelerator) {
  FakeParent p;
  FakeButton& plain = p.Add(0);
  plain.core.SpaceDown();
  EXPECT_EQ(plain.core.State(), bsDown);
  EXPECT_EQ(plain.clicks, 0);
  plain.core.SpaceUp();
  EXPECT_EQ(plain.core.State(), bsUp);
  EXPECT_EQ(plain.clicks, 1);

  FakeButton& grouped = p.Add(3);
  EXPECT_TRUE(grouped.core.Accelerator());
  EXPECT_TRUE(grouped.core.Down());
  EXPECT_EQ(grouped.clicks, 1);

  grouped.core.SetEnabled(false);
  EXPECT_FALSE(grouped.core.Accelerator());
  EXPECT_EQ(grouped.clicks, 1);
}

// A button in group 1 ignores double clicks until it is down.
TEST(FlatButtonKeys, DoubleClickOnlyWhileDown) {
  FakeParent p;
  FakeButton& b = p.Add(1);
  b.core.DoubleClick();
  EXPECT_EQ(b.dblClicks, 0);
  b.core.SetDown(true);
  b.core.DoubleClick();
  EXPECT_EQ(b.dblClicks, 1);
}

// The left step ends the hover and asks the host once to stop watching. Gaining and losing focus
// turn the hover on and off.
TEST(FlatButtonHover, StepsFocusAndEnabling) {
  FakeParent p;
  FakeButton& b = p.Add(1);
  b.core.MouseEnteredStep();
  EXPECT_TRUE(b.core.Hovered());
  b.core.MouseLeftStep();
  EXPECT_FALSE(b.core.Hovered());
  EXPECT_EQ(b.stopWatching, 1);

  b.core.FocusGained();
  EXPECT_TRUE(b.core.Hovered());
  b.core.FocusLost();
  EXPECT_FALSE(b.core.Hovered());

  b.core.SetDown(true);
  b.pointerOver = true;
  b.core.MouseEnteredStep();
  b.core.SetEnabled(false);
  EXPECT_FALSE(b.core.Hovered()) << "a disabled button is never hovered";
  EXPECT_EQ(b.core.State(), bsDisabled);
  b.core.MouseEnteredStep();
  EXPECT_FALSE(b.core.Hovered());
  // A press on a disabled button never starts a press.
  b.core.LeftButtonDown();
  EXPECT_FALSE(b.core.Pressing());

  // Re-enabling re-reads pointerOver, which is still true, so the hover returns. FixUpBeforePaint
  // then restores bsExclusive from Down.
  b.core.SetEnabled(true);
  EXPECT_TRUE(b.core.Hovered()) << "re-checked from the pointer";
  b.core.FixUpBeforePaint();
  EXPECT_EQ(b.core.State(), bsExclusive) << "down in a group";

  // A plain group 0 button that is disabled and re-enabled ends at bsUp.
  FakeButton& plain = p.Add(0);
  plain.core.SetEnabled(false);
  plain.core.SetEnabled(true);
  plain.core.FixUpBeforePaint();
  EXPECT_EQ(plain.core.State(), bsUp);
}
