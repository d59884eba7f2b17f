/*
 * Checks the window-free rules of the three-state check list box: the state an item moves to when
 * toggled, the row height taken from text height and bitmaps, and where the check box lies within
 * an item rectangle. These checks need no window or events.
 */
#include <gtest/gtest.h>

#include "widgets/StateCheckLBLogic.h"

namespace {

using namespace widgets::checklist;

TEST(StateCheckLBLogic, StateCycle) {
  // Repeated toggles from 0: alternating without AllowGrayed, 0 2 1 0 with it.
  const int plain[] = {1, 0, 1, 0};
  const int grayed[] = {2, 1, 0, 2};
  int a = 0, b = 0;
  for (int i = 0; i < 4; ++i) {
    a = NextState(a, false);
    b = NextState(b, true);
    EXPECT_EQ(a, plain[i]) << i;
    EXPECT_EQ(b, grayed[i]) << i;
  }
  EXPECT_EQ(NextState(2, false), 1);  // a grayed item toggles to checked either way
}

TEST(StateCheckLBLogic, ItemHeight) {
  EXPECT_EQ(ItemHeightFor(13, false, 0, true), 15);
  EXPECT_EQ(ItemHeightFor(13, false, 0, false), 13);
  EXPECT_EQ(ItemHeightFor(18, false, 0, true), 18);
  // A bitmap height of 16 gives a row of 18, two more than the bitmap, while 8 falls back to the
  // text height of 13.
  EXPECT_EQ(ItemHeightFor(13, true, 16, true), 18);
  EXPECT_EQ(ItemHeightFor(13, true, 8, true), 13);  // bitmaps: no 15 minimum
}

TEST(StateCheckLBLogic, BoxGeometry) {
  Rect item{0, 30, 100, 45};
  // With the arguments 0, 4 and 15, an x from 4 to 16 inclusive counts as the box, so 3 and 17
  // miss it.
  EXPECT_FALSE(InCheckBox(3, 0, 4, 15));
  EXPECT_TRUE(InCheckBox(4, 0, 4, 15));
  EXPECT_TRUE(InCheckBox(16, 0, 4, 15));
  EXPECT_FALSE(InCheckBox(17, 0, 4, 15));  // the text
  Rect a = CheckArea(item, 4, 15);
  EXPECT_EQ(a.Left, 4);
  EXPECT_EQ(a.Right, 19);
  // The frame is a 13 by 13 square starting one pixel below the item top of 30.
  Rect f = FrameBox(item, 4, 15, true);
  EXPECT_EQ(f.Left, 4);
  EXPECT_EQ(f.Top, 31);
  EXPECT_EQ(f.Right - f.Left, 13);
  EXPECT_EQ(f.Bottom - f.Top, 13);
  Rect s = FrameBox({0, 30, 100, 50}, 4, 20, false);
  EXPECT_EQ(s.Top, 31);
  EXPECT_EQ(s.Right, 22);
  EXPECT_EQ(s.Bottom, 49);
}

}  // namespace
