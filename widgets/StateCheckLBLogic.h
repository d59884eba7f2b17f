// Display-free rules of the three-state check list box (StateCheckLB): the
// state cycle, the row height and where the box and the text go in a row.
#pragma once

namespace widgets::checklist {

// Item states: 0 unchecked, 1 checked, 2 grayed.
constexpr int kUnchecked = 0;
constexpr int kChecked = 1;
constexpr int kGrayed = 2;

// 0 -> 2 with allowGrayed, else 1; 1 -> 0; 2 -> 1.
int NextState(int state, bool allowGrayed);

// Row height from the height of " " in the font; with all three bitmaps at
// least the checked bitmap's height + 2, otherwise with fixedSize at least 15.
int ItemHeightFor(int spaceTextHeight, bool allBitmaps, int checkedBitmapHeight, bool fixedSize);

// Whether x lies on an item's box: [left + offset, left + offset + rowHeight - 2).
bool InCheckBox(int x, int itemLeft, int offset, int rowHeight);

struct Rect {
  int Left, Top, Right, Bottom;
};
// The area repainted when an item's state changes: the item rectangle from
// left + offset, as wide as the row is high.
Rect CheckArea(Rect item, int offset, int rowHeight);
// The platform check-box frame: 13 x 13 centred vertically with fixedSize,
// else a square from (left + offset, top + 1) to (left + offset + rowHeight - 2, bottom - 1).
Rect FrameBox(Rect item, int offset, int rowHeight, bool fixedSize);
// Top of text of the given height centred in a row.
inline int TextTop(Rect item, int rowHeight, int textHeight) { return item.Top + (rowHeight - textHeight) / 2; }

}  // namespace widgets::checklist
