// Helpers shared by hit testing, selection and the drop caret: the first
// draw item of an item, and where the caret stands before each character of
// a text fragment, measured on the data's format canvas in the item's style.
#pragma once

#include <vector>

#include "richdoc/core/layout/CRDFormattedData.h"

namespace richdoc {

// The question to items (GetBoolValue) that only this layer asks: whether
// it refuses drops.
inline constexpr int kItemRefusesDrop = 10;

// Position (aNo, aOffs) lies before position (bNo, bOffs): draw items or
// items with their offsets.
inline bool PositionPrecedes(int aNo, int aOffs, int bNo, int bOffs) {
  return aNo < bNo || (aNo == bNo && aOffs < bOffs);
}
// Position (no, offs) lies from the start to the end position, both
// included.
inline bool PositionInRange(int no, int offs, int startNo, int startOffs, int endNo, int endOffs) {
  return !PositionPrecedes(no, offs, startNo, startOffs) && !PositionPrecedes(endNo, endOffs, no, offs);
}

// The first draw item of an item (the index the item keeps, checked; a
// search when it does not hold), -1 when it has none.
int CheckedFirstDrawItemOfItem(const TCustomRDFormattedData& data, int itemNo);

// positions[k] (k = 0..the fragment's characters): the caret x before
// character k + 1 of the fragment of text draw item drawItemNo, relative
// to the text's left edge (right-to-left items: from their visual
// placement when it matches the draw item's width). A character of a
// Unicode item is two of the draw item's bytes (ItemCharBytes): the caret
// before character k + 1 stands at draw offset k * 2 + 1. False, positions
// empty, without a style sheet or a canvas, or for a draw item that is not
// text.
bool GetTextCaretPositions(TCustomRDFormattedData& data, int drawItemNo, std::vector<int>& positions);

// The caret position nearest to x (relative to the text's left edge; the
// first of equal distances wins) as a 1-based offset, 1..positions.size().
int NearestCaretOffset(const std::vector<int>& positions, int x);

// The 1-based character whose cell holds x (relative to the text's left
// edge); outside every cell, the nearest caret position's character,
// clamped to the characters.
int CharacterAtX(const std::vector<int>& positions, int x);

}  // namespace richdoc
