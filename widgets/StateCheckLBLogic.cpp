/*
 * Integer rules the check list box uses: the state cycle, the row height, and the horizontal spans
 * of the box, its repaint strip and its frame. Each span is measured from the item's left edge
 * plus offset.
 */
#include "widgets/StateCheckLBLogic.h"

#include <algorithm>

namespace widgets::checklist {

int NextState(int state, bool allowGrayed) {
  switch (state) {
    case kChecked:
      return kUnchecked;
    case kGrayed:
      return kChecked;
    default:
      // Any value other than 1 or 2 counts as unchecked.
      return allowGrayed ? kGrayed : kChecked;
  }
}

int ItemHeightFor(int spaceTextHeight, bool allBitmaps, int checkedBitmapHeight, bool fixedSize) {
  int h = spaceTextHeight;
  if (allBitmaps)
    h = std::max(h, checkedBitmapHeight + 2);
  else if (fixedSize)
    h = std::max(h, 15);
  return h;
}

bool InCheckBox(int x, int itemLeft, int offset, int rowHeight) {
  // For example, with left 0, offset 4 and a row of 15, x from 4 to 16 hits the box and 17 does
  // not.
  return x >= itemLeft + offset && x < itemLeft + offset + rowHeight - 2;
}

Rect CheckArea(Rect item, int offset, int rowHeight) {
  int left = item.Left + offset;
  return {left, item.Top, left + rowHeight, item.Bottom};
}

Rect FrameBox(Rect item, int offset, int rowHeight, bool fixedSize) {
  int left = item.Left + offset;
  if (fixedSize) {
    // For example, a row of 15 gives a top of item.Top + 1, leaving one pixel above and one below
    // the 13-pixel frame.
    int top = item.Top + (rowHeight - 13) / 2;
    return {left, top, left + 13, top + 13};
  }
  return {left, item.Top + 1, left + rowHeight - 2, item.Bottom - 1};
}

}  // namespace widgets::checklist
