// Positions in the formatted document: draw item <-> item positions, the
// hit test of a document point, item coordinates, and words.
#include <algorithm>
#include <string>
#include <vector>

#include "richdoc/core/layout/CRDFormattedData.h"
#include "richdoc/core/select/RDSelectSupport.h"
#include "richdoc/core/style/RDStyle.h"

namespace richdoc {

// ===========================================================================
// Draw item <-> item positions
// ===========================================================================

TRDItemPosition TCustomRDFormattedData::DrawItemPosToItemPos(int drawItemNo, int drawOffs) const {
  TRDItemPosition pos;
  if (drawItemNo < 0 || drawItemNo >= drawItems_.Count()) return pos;
  const TRDDrawLineInfo& line = *drawItems_[drawItemNo];
  pos.ItemNo = line.ItemNo;
  pos.Offset = IsTextItem(line.ItemNo) ? line.Offset + drawOffs - 1 : drawOffs;
  return pos;
}

void TCustomRDFormattedData::ItemPosToDrawItemPos(int itemNo, int itemOffs, int& drawItemNo, int& drawOffs) const {
  drawItemNo = -1;
  drawOffs = 0;
  if (itemNo < 0 || itemNo >= ItemCount()) return;
  const int count = drawItems_.Count();
  const int first = CheckedFirstDrawItemOfItem(*this, itemNo);
  if (first < 0) return;
  if (!IsTextItem(itemNo)) {
    drawItemNo = first;
    drawOffs = itemOffs;
    return;
  }
  // The fragments of an item follow one another in text order: the first
  // whose range reaches the position holds it (so a position at the end of
  // one fragment and the start of the next stays with the earlier).
  int lo = first, hi = count;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    const TRDDrawLineInfo& line = *drawItems_[mid];
    if (line.ItemNo != itemNo || line.Offset + line.Length >= itemOffs)
      hi = mid;
    else
      lo = mid + 1;
  }
  if (lo == count || drawItems_[lo]->ItemNo != itemNo) {
    // Past the item's last fragment: its end.
    drawItemNo = lo - 1;
    drawOffs = drawItems_[lo - 1]->Length + 1;
    return;
  }
  const TRDDrawLineInfo& line = *drawItems_[lo];
  drawItemNo = lo;
  // Characters no draw item shows (a space dropped at the start of a line
  // after a line break) lie before the fragment: the position moves to its
  // start.
  drawOffs = itemOffs < line.Offset ? 1 : itemOffs - line.Offset + 1;
}

void TCustomRDFormattedData::StoreSelection(TRDItemPosition& start, TRDItemPosition& end) const {
  start = DrawItemPosToItemPos(selStartNo_, selStartOffs_);
  end = DrawItemPosToItemPos(selEndNo_, selEndOffs_);
}

void TCustomRDFormattedData::RestoreSelection(const TRDItemPosition& start, const TRDItemPosition& end) {
  int startNo = -1, startOffs = 0, endNo = -1, endOffs = 0;
  ItemPosToDrawItemPos(start.ItemNo, start.Offset, startNo, startOffs);
  ItemPosToDrawItemPos(end.ItemNo, end.Offset, endNo, endOffs);
  if (startNo < 0 || endNo < 0)
    SetSelectionBoundsInDrawItems(-1, 0, -1, 0);
  else
    SetSelectionBoundsInDrawItems(startNo, startOffs, endNo, endOffs);
}

// ===========================================================================
// Hit testing
// ===========================================================================

void TCustomRDFormattedData::FindDrawItemAtPos(int x, int y, bool strict, int& offset, int& drawItemNo) {
  offset = -1;
  drawItemNo = -1;
  const int count = drawItems_.Count();
  if (count == 0) return;
  // The row: the screen line of the last draw item whose top is not below
  // y (draw item 0 above the first draw item's bottom).
  int row = 0;
  if (y >= drawItems_[0]->Bottom()) {
    int lo = 1, hi = count;
    while (lo < hi) {
      const int mid = lo + (hi - lo) / 2;
      if (drawItems_[mid]->Top > y)
        hi = mid;
      else
        lo = mid + 1;
    }
    row = std::max(lo - 1, 0);
  }
  int first = row, last = row;
  GetScreenLineRange(row, first, last);
  // A tall draw item of the next line may reach up to y.
  while (last + 1 < count) {
    int nextFirst = last + 1, nextLast = last + 1;
    GetScreenLineRange(nextFirst, nextFirst, nextLast);
    bool reaches = false;
    for (int i = nextFirst; i <= nextLast && !reaches; ++i) reaches = drawItems_[i]->Top <= y;
    if (!reaches) break;
    first = nextFirst;
    last = nextLast;
  }

  // The line's draw items in visual order.
  std::vector<int> order;
  order.reserve(static_cast<size_t>(last - first + 1));
  for (int i = first; i <= last; ++i) order.push_back(i);
  const TRDBiDiMode bidi = GetParaBiDiMode(GetItem(drawItems_[first]->ItemNo)->ParaNo);
  if (bidi != rdbdUnspecified)
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return drawItems_[a]->Left < drawItems_[b]->Left; });
  const bool rtl = bidi == rdbdRightToLeft;
  const int n = static_cast<int>(order.size());
  auto matches = [&](int k) {
    const TRDDrawLineInfo& line = *drawItems_[order[static_cast<size_t>(k)]];
    if (strict) return x >= line.Left && x < line.Right() && y >= line.Top && y <= line.Bottom();
    if (x < line.Left) return k == 0;
    return k == n - 1 || x < drawItems_[order[static_cast<size_t>(k) + 1]]->Left;
  };
  int found = -1;
  for (int step = 0; step < n && found < 0; ++step) {
    const int k = rtl ? n - 1 - step : step;
    if (matches(k)) found = order[static_cast<size_t>(k)];
  }
  if (found < 0) return;

  const TRDDrawLineInfo& line = *drawItems_[found];
  if (!IsTextItem(line.ItemNo)) {
    // Non-text: the left half is before the item, the right half after it
    // (the other way round in a right-to-left paragraph).
    const bool rightHalf = x > line.Left + line.Width / 2;
    offset = rightHalf != rtl ? 1 : 0;
    if (!strict && GetItem(line.ItemNo)->StyleNo == rdsListMarker && found + 1 < count) {
      // A list marker: the start of what follows it.
      ++found;
      offset = IsTextItem(drawItems_[found]->ItemNo) ? 1 : 0;
    }
  } else {
    std::vector<int> positions;
    if (line.Length == 0 || !GetTextCaretPositions(*this, found, positions)) {
      offset = 1;
    } else {
      // Before the nearest character (a Unicode character takes two bytes).
      const int charBytes = ItemCharBytes(GetItemOptions(line.ItemNo));
      const int before = NearestCaretOffset(positions, x - line.Left - line.JustifyExtra) - 1;
      offset = std::clamp(before * charBytes + 1, 1, line.Length + 1);
    }
  }
  drawItemNo = found;
}

bool TCustomRDFormattedData::GetItemCoords(int itemNo, int& left, int& top) const {
  const int first = CheckedFirstDrawItemOfItem(*this, itemNo);
  if (first < 0) return false;
  left = drawItems_[first]->Left;
  top = drawItems_[first]->Top;
  return true;
}

bool TCustomRDFormattedData::GetItemClientCoords(int itemNo, int& left, int& top) const {
  if (!GetItemCoords(itemNo, left, top)) return false;
  left -= GetHOffs();
  top -= GetVOffs();
  return true;
}

// ===========================================================================
// Words
// ===========================================================================

bool TCustomRDFormattedData::GetWordBounds(int drawItemNo, int offs, int& first, int& last) const {
  if (drawItemNo < 0 || drawItemNo >= drawItems_.Count()) return false;
  const TRDDrawLineInfo& line = *drawItems_[drawItemNo];
  if (!IsTextItem(line.ItemNo) || line.Length == 0) return false;
  // The fragment's characters; offsets count bytes (two a character in a
  // Unicode item).
  const TRDItemOptions options = GetItemOptions(line.ItemNo);
  const int charBytes = ItemCharBytes(options);
  const std::u16string text = ItemTextToUnicode(drawItems_.GetLineText(drawItemNo, Items()), options);
  const std::string delimiters = GetDelimiters();
  const int n = static_cast<int>(text.size());
  auto wordChar = [&](int k) { return k >= 0 && k < n && !IsDelimiterChar(delimiters, text[static_cast<size_t>(k)]); };
  // The character after the position, else the one before it.
  const int before = (offs - 1 + charBytes - 1) / charBytes;  // characters before the position
  int c = before;
  if (!wordChar(c)) c = before - 1;
  if (!wordChar(c)) return false;
  int s = c, e = c;
  while (wordChar(s - 1)) --s;
  while (wordChar(e + 1)) ++e;
  first = s * charBytes + 1;
  last = (e + 1) * charBytes + 1;
  return true;
}

bool TCustomRDFormattedData::IsInsideWord(int drawItemNo, int offs) const {
  int first = 0, last = 0;
  return GetWordBounds(drawItemNo, offs, first, last);
}

bool TCustomRDFormattedData::GetWordAt(int x, int y, TCustomRDFormattedData*& rdData, int& itemNo,
                                       std::string& word, int& styleNo, int& wordOffs) {
  rdData = this;
  itemNo = -1;
  word.clear();
  styleNo = -1;
  wordOffs = 0;
  int offset = 0, drawItemNo = -1;
  const int docX = x + GetHOffs(), docY = y + GetVOffs();
  FindDrawItemAtPos(docX, docY, true, offset, drawItemNo);
  if (drawItemNo < 0) return false;
  const TRDDrawLineInfo& line = *drawItems_[drawItemNo];
  itemNo = line.ItemNo;
  styleNo = GetItemStyleNo(itemNo);
  const std::string& raw = GetItemTextRaw(itemNo);
  if (styleNo < 0) {
    // Any other item answers with the text kept with it.
    word = raw;
    return true;
  }
  // The item's characters; offsets count bytes (two a character in a
  // Unicode item), and the word is given as stored.
  const TRDItemOptions options = GetItemOptions(itemNo);
  const int charBytes = ItemCharBytes(options);
  const std::u16string text = ItemTextToUnicode(raw, options);
  if (text.empty()) return true;
  // The character under the point (in the item's text).
  std::vector<int> positions;
  int inFragment = 1;
  if (GetTextCaretPositions(*this, drawItemNo, positions))
    inFragment = CharacterAtX(positions, docX - line.Left - line.JustifyExtra);
  const int n = static_cast<int>(text.size());
  const int at = std::clamp((line.Offset - 1) / charBytes + inFragment, 1, n);  // 1-based
  const std::string delimiters = GetDelimiters();
  auto delimiter = [&](int pos) { return IsDelimiterChar(delimiters, text[static_cast<size_t>(pos - 1)]); };
  if (delimiter(at)) return true;
  int s = at, e = at;
  while (s > 1 && !delimiter(s - 1)) --s;
  while (e < n && !delimiter(e + 1)) ++e;
  word = raw.substr(static_cast<size_t>((s - 1) * charBytes), static_cast<size_t>((e - s + 1) * charBytes));
  wordOffs = (s - 1) * charBytes + 1;
  return true;
}

}  // namespace richdoc
