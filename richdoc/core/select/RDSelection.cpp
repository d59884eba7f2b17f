// The selection of the formatted document: its ends as draw items and as
// items, widening to lines and paragraphs, the questions editing asks
// (protection, the single selected item), and the active nested document.
#include <algorithm>
#include <string>

#include "richdoc/core/layout/CRDFormattedData.h"
#include "richdoc/core/select/RDCopy.h"
#include "richdoc/core/select/RDSelectSupport.h"
#include "richdoc/core/style/RDStyle.h"

namespace richdoc {

// ===========================================================================
// The ends
// ===========================================================================

void TCustomRDFormattedData::SelectionBoundsInDrawItems(int& startNo, int& startOffs, int& endNo, int& endOffs,
                                                        bool ordered) const {
  // The stored start can come after the stored end when the selection is backward. With ordered
  // set, the number and the offset are swapped together, so each pair stays whole and the start
  // becomes the earlier position as PositionPrecedes judges it.
  startNo = selStartNo_;
  startOffs = selStartOffs_;
  endNo = selEndNo_;
  endOffs = selEndOffs_;
  if (ordered && PositionPrecedes(endNo, endOffs, startNo, startOffs)) {
    std::swap(startNo, endNo);
    std::swap(startOffs, endOffs);
  }
}

// Stores the four values without checks or clamping. Draw item number -1 means no selection, the
// value Deselect and SelectionExistsInRange write. Callers that need valid offsets call
// NormalizeSelection afterwards.
void TCustomRDFormattedData::SetSelectionBoundsInDrawItems(int startNo, int startOffs, int endNo, int endOffs) {
  selStartNo_ = startNo;
  selStartOffs_ = startOffs;
  selEndNo_ = endNo;
  selEndOffs_ = endOffs;
}

void TCustomRDFormattedData::GetSelectionBoundsItems(int& startItem, int& startOffs, int& endItem, int& endOffs,
                                                     bool ordered) const {
  int startNo = -1, startDrawOffs = 0, endNo = -1, endDrawOffs = 0;
  SelectionBoundsInDrawItems(startNo, startDrawOffs, endNo, endDrawOffs, ordered);
  // Each end is converted separately after the ordering in draw items, so the ordered flag carries
  // over to the item positions.
  const TRDItemPosition start = DrawItemPosToItemPos(startNo, startDrawOffs);
  const TRDItemPosition end = DrawItemPosToItemPos(endNo, endDrawOffs);
  startItem = start.ItemNo;
  startOffs = start.Offset;
  endItem = end.ItemNo;
  endOffs = end.Offset;
}

void TCustomRDFormattedData::SetSelectionBoundsItems(int startItem, int startOffs, int endItem, int endOffs) {
  // The item positions go through RestoreSelection rather than into the fields directly, because
  // those fields hold draw item positions.
  RestoreSelection({startItem, startOffs}, {endItem, endOffs});
}

void TCustomRDFormattedData::SetSelection(int startItem, int startOffs, int endItem, int endOffs) {
  const int count = ItemCount();
  // Only item numbers are range-checked here; offsets are left to NormalizeSelection. Deselect
  // runs first and does not notify, so the old selection and any active nested document are
  // dropped. Then the new bounds are set and clamped, and listeners hear one change through
  // AfterSelectionChanged and DoSelect.
  if (startItem < 0 || startItem >= count || endItem < 0 || endItem >= count)
    throw ERichDocError(errItemIndexOutOfBounds);
  Deselect(nullptr, false);
  SetSelectionBoundsItems(startItem, startOffs, endItem, endOffs);
  NormalizeSelection();
  AfterSelectionChanged(true);
  DoSelect();
}

void TCustomRDFormattedData::NormalizeSelection() {
  const int count = drawItems_.Count();
  // Does nothing without a selection or when an end lies outside the draw items.
  if (selStartNo_ < 0 || selEndNo_ < 0 || selStartNo_ >= count || selEndNo_ >= count) return;
  auto clamp = [&](int drawItemNo, int& offs) {
    const TRDDrawLineInfo& line = *drawItems_[drawItemNo];
    // Text draw items take caret offsets 1 .. Length + 1, and other items take 0 or 1. For a text
    // draw item of length 5, offset 9 becomes 6 and offset 0 becomes 1. For a picture, offset 3
    // becomes 1.
    offs = IsTextItem(line.ItemNo) ? std::clamp(offs, 1, line.Length + 1) : std::clamp(offs, 0, 1);
  };
  clamp(selStartNo_, selStartOffs_);
  clamp(selEndNo_, selEndOffs_);
}

bool TCustomRDFormattedData::SelectionExists() const {
  // Both ends must be set and differ; equal ends are only a caret.
  return selStartNo_ >= 0 && selEndNo_ >= 0 && !(selStartNo_ == selEndNo_ && selStartOffs_ == selEndOffs_);
}

bool TCustomRDFormattedData::SelectionExistsInRange(bool deselectIfEmpty, bool checkActiveSub) {
  // The active nested document is asked first, with checkActiveSub true, so a selection anywhere
  // down the chain of nested documents counts. Each level clears its own empty caret when
  // deselectIfEmpty is set.
  if (checkActiveSub && activeSubData_ && activeSubData_->SelectionExistsInRange(deselectIfEmpty, true)) return true;
  if (SelectionExists()) return true;
  // A caret-only selection is cleared, except while rdstMouseSelecting is set.
  if (deselectIfEmpty && selStartNo_ >= 0 && !StateBits.Contains(rdstMouseSelecting))
    SetSelectionBoundsInDrawItems(-1, 0, -1, 0);
  return false;
}

bool TCustomRDFormattedData::SelectionIsForward() const {
  // Also true when the ends are equal.
  return !PositionPrecedes(selEndNo_, selEndOffs_, selStartNo_, selStartOffs_);
}

bool TCustomRDFormattedData::IsPosInSelection(int drawItemNo, int offs) const {
  if (!SelectionExists()) return false;
  int startNo = 0, startOffs = 0, endNo = 0, endOffs = 0;
  // Ordered bounds, so PositionInRange always gets the earlier end first.
  SelectionBoundsInDrawItems(startNo, startOffs, endNo, endOffs, true);
  return PositionInRange(drawItemNo, offs, startNo, startOffs, endNo, endOffs);
}

bool TCustomRDFormattedData::CheckSelectionProtection(int itemNo, int offs) const {
  // Any selection in the active nested document counts, whatever itemNo and offs are. Otherwise
  // the test is done in item positions, with the bounds ordered.
  if (activeSubData_ && activeSubData_->SelectionExists()) return true;
  if (!SelectionExists()) return false;
  int startItem = 0, startOffs = 0, endItem = 0, endOffs = 0;
  GetSelectionBoundsItems(startItem, startOffs, endItem, endOffs, true);
  return PositionInRange(itemNo, offs, startItem, startOffs, endItem, endOffs);
}

void TCustomRDFormattedData::Deselect(TCustomRDFormattedData* newActiveSub, bool notify) {
  // The state bit is held by the scope for the inner block and stops a nested Deselect on this
  // same document. DoSelect runs after the scope ends, when the bit is clear again.
  if (StateBits.Contains(rdstDeselecting)) return;
  {
    TRDStateBitScope deselecting(StateBits, rdstDeselecting);
    SetSelectionBoundsInDrawItems(-1, 0, -1, 0);
    StateBits.Exclude(rdstMouseSelecting).Exclude(rdstLineSelecting);
    selectingInfo_.reset();
    focusedItemNo_ = -1;
    ChangeActiveSubData(newActiveSub);
  }
  if (notify) DoSelect();
}

void TCustomRDFormattedData::ChangeActiveSubData(TCustomRDFormattedData* sub) {
  // Keeps the old pointer so the old document can be deselected after the switch. Passing the
  // current active document leaves it untouched.
  TCustomRDFormattedData* old = activeSubData_;
  activeSubData_ = sub;
  // The old active document leaves its editing state.
  if (old && old != sub) old->Deselect(nullptr, false);
}

void TCustomRDFormattedData::DeleteItems(int first, int count) {
  // The selection is cleared, with notification, before removal, because the stored draw item
  // numbers would otherwise point at removed or shifted items.
  Deselect(nullptr, true);
  TCustomRDData::DeleteItems(first, count);
}

void TCustomRDFormattedData::GetSelectionStart(int& drawItemNo, int& offs) {
  // deselectIfEmpty is true, so a caret-only selection is cleared first. The start then comes back
  // as -1, unless mouse selecting is in progress.
  SelectionExistsInRange(true, false);
  drawItemNo = selStartNo_;
  offs = selStartOffs_;
}

TRDItemRange TCustomRDFormattedData::GetSaveRange(bool selectionOnly) const {
  // Without selectionOnly this is the whole document. With no selection it is a
  // default-constructed range.
  if (!selectionOnly) return TCustomRDData::GetRangeBounds();
  TRDItemRange range;
  if (!SelectionExists()) return range;
  GetSelectionBoundsItems(range.StartItemNo, range.StartOffs, range.EndItemNo, range.EndOffs, true);
  // The writers count characters (this layer the stored bytes).
  range.StartOffs = CharItemOffs(range.StartItemNo, range.StartOffs);
  range.EndOffs = CharItemOffs(range.EndItemNo, range.EndOffs);
  return range;
}

void TCustomRDFormattedData::GetSelectionRangeForCommand(bool fromStart, int& itemNo, int& offs) {
  if (SelectionExistsInRange(false, false)) {
    int startItem = 0, startOffs = 0, endItem = 0, endOffs = 0;
    GetSelectionBoundsItems(startItem, startOffs, endItem, endOffs, true);
    itemNo = fromStart ? startItem : endItem;
    offs = fromStart ? startOffs : endOffs;
  } else {
    // With no selection, the first or last visible item is used. If there is none, the first or
    // last item is used. The offset is the item's start, or its end converted to stored bytes.
    itemNo = fromStart ? GetFirstVisibleItem() : GetLastVisibleItem();
    if (itemNo < 0) itemNo = fromStart ? 0 : ItemCount() - 1;
    // (This layer counts the stored bytes.)
    offs = itemNo >= 0 && itemNo < ItemCount()
               ? (fromStart ? ItemOffsetBefore(itemNo) : StoredItemOffs(itemNo, ItemOffsetAfter(itemNo)))
               : 0;
  }
  // If itemNo is still -1 (for example with ItemCount() of 0), the clamps give item 0 and offset
  // 0.
  itemNo = std::max(itemNo, 0);
  offs = std::max(offs, 0);
}

void TCustomRDFormattedData::SelectDrawItemRange(int drawItemNo, int offs, bool toEnd, int length) {
  if (drawItemNo < 0 || drawItemNo >= drawItems_.Count()) return;
  // The start stays at offs and the end moves length places either way; NormalizeSelection fixes
  // any overshoot. Example: a text draw item of length 4, offs 3, toEnd false, length 5 gives end
  // -2, which is clamped to 1.
  SetSelectionBoundsInDrawItems(drawItemNo, offs, drawItemNo, toEnd ? offs + length : offs - length);
  NormalizeSelection();
  const TRDDrawLineInfo& line = *drawItems_[drawItemNo];
  ShowRect(line.Left, line.Top, line.Height, line.Width);
  InvalidateOwner();
  AfterSelectionChanged(true);
  DoSelect();
}

void TCustomRDFormattedData::ShowRect(int x, int y, int height, int width) {
  const int hOffs = GetHOffs(), clientWidth = GetClientWidth();
  // When the rectangle is not wholly visible across, the view scrolls so that x sits a quarter of
  // the client width from the left edge. Example: client width 400 and x 1000 give HScrollTo(900).
  if (x < hOffs || x + width > hOffs + clientWidth) HScrollTo(x - clientWidth / 4);
  const int vOffs = GetVOffs(), clientHeight = GetClientHeight(), unit = GetVSmallStep();
  const int bottom = y + height;
  // A rectangle taller than the view that covers it stays.
  if (bottom > vOffs + clientHeight - 2 * unit && y < vOffs + unit) return;
  // Below the view, the view scrolls so that the bottom plus one small step reaches the bottom
  // edge. Example: vOffs 0, clientHeight 300, unit 10, y 310, height 20 gives bottom 330 and
  // ScrollTo(40). Above the view, the top is aligned to y.
  if (bottom > vOffs + clientHeight)
    ScrollTo(bottom + unit - clientHeight, true);
  else if (y < vOffs)
    ScrollTo(y, true);
}

// ===========================================================================
// Lines and paragraphs
// ===========================================================================

bool TCustomRDFormattedData::IsParaStartDrawItem(int drawItemNo) const {
  if (drawItemNo < 0 || drawItemNo >= drawItems_.Count()) return false;
  const int itemNo = drawItems_[drawItemNo]->ItemNo;
  // Only the first draw item of an item can start a paragraph. Later draw items of a wrapped item
  // never do.
  return (drawItemNo == 0 || drawItems_[drawItemNo - 1]->ItemNo != itemNo) && StartsParagraph(itemNo);
}

bool TCustomRDFormattedData::IsParaEndDrawItem(int drawItemNo) const {
  if (drawItemNo < 0 || drawItemNo >= drawItems_.Count()) return false;
  // The last draw item always ends a paragraph; any other ends one when the next draw item starts
  // one.
  return drawItemNo == drawItems_.Count() - 1 || IsParaStartDrawItem(drawItemNo + 1);
}

bool TCustomRDFormattedData::IsLineStartDrawItem(int drawItemNo) const {
  return drawItemNo >= 0 && drawItemNo < drawItems_.Count() && drawItems_[drawItemNo]->StartsScreenLine();
}

namespace {

// The caret offsets at the start and the end of a draw item.
int DrawItemStartOffs(const TCustomRDFormattedData& data, int drawItemNo) {
  // These match the ranges NormalizeSelection clamps to: 1 and Length + 1 for text, 0 and 1
  // otherwise.
  return data.IsTextItem(data.DrawItems()[drawItemNo]->ItemNo) ? 1 : 0;
}
int DrawItemEndOffs(const TCustomRDFormattedData& data, int drawItemNo) {
  const TRDDrawLineInfo& line = *data.DrawItems()[drawItemNo];
  return data.IsTextItem(line.ItemNo) ? line.Length + 1 : 1;
}

// The first and last draw items of the paragraph holding a draw item.
void ParaDrawItemRange(const TCustomRDFormattedData& data, int drawItemNo, int& first, int& last) {
  // drawItemNo must be a valid draw item, because the forward walk stops only at a paragraph end,
  // and the last draw item is always one. The backward walk also stops at draw item 0.
  first = last = drawItemNo;
  while (first > 0 && !data.IsParaStartDrawItem(first)) --first;
  while (!data.IsParaEndDrawItem(last)) ++last;
}

}  // namespace

bool TCustomRDFormattedData::SelectionSpansParagraphs() const {
  if (selStartNo_ < 0 || selEndNo_ < 0) return false;
  int startNo = 0, startOffs = 0, endNo = 0, endOffs = 0;
  SelectionBoundsInDrawItems(startNo, startOffs, endNo, endOffs, true);
  // A paragraph starts after the start: the end's paragraph starts after
  // it.
  int first = endNo;
  while (first > 0 && !IsParaStartDrawItem(first)) --first;
  // Example: the start is in draw item 2 and the end's paragraph begins at draw item 5, so 5 > 2
  // gives true. If the end's paragraph began at 2 or before, the result would be false.
  return first > startNo;
}

namespace {

// Widens the selection to whole units (screen lines, paragraphs) in its
// order: the end of the selection that comes first to the first draw item
// of its unit at its start, the other end to the last draw item of its
// unit at its end. unitOf(drawItemNo, first, last) gives a unit.
template <class F>
void WidenSelection(TCustomRDFormattedData& data, F unitOf) {
  // The direction is read before the bounds change and is kept. Example: forward from draw item 4
  // to 9, with units 3..5 and 8..10, gives start (3, its start offset) and end (10, its end
  // offset).
  const bool forward = data.SelectionIsForward();
  int startFirst = 0, startLast = 0, endFirst = 0, endLast = 0;
  unitOf(data.SelStartNo(), startFirst, startLast);
  unitOf(data.SelEndNo(), endFirst, endLast);
  if (forward)
    data.SetSelectionBoundsInDrawItems(startFirst, DrawItemStartOffs(data, startFirst), endLast,
                                       DrawItemEndOffs(data, endLast));
  else
    data.SetSelectionBoundsInDrawItems(startLast, DrawItemEndOffs(data, startLast), endFirst,
                                       DrawItemStartOffs(data, endFirst));
}

}  // namespace

void TCustomRDFormattedData::ExpandSelectionToLines(bool singleLine) {
  if (selStartNo_ < 0 || selEndNo_ < 0) return;
  // Collapses both ends to the current end, so only the unit holding the end is selected. Equal
  // ends count as forward.
  if (singleLine) SetSelectionBoundsInDrawItems(selEndNo_, selEndOffs_, selEndNo_, selEndOffs_);
  WidenSelection(*this, [this](int drawItemNo, int& first, int& last) { GetScreenLineRange(drawItemNo, first, last); });
}

void TCustomRDFormattedData::ExpandSelectionToParagraphs(bool onlyIfSpanning) {
  if (selStartNo_ < 0 || selEndNo_ < 0) return;
  // With onlyIfSpanning, a selection inside one paragraph is left as it is.
  if (onlyIfSpanning && !SelectionSpansParagraphs()) return;
  WidenSelection(*this, [this](int drawItemNo, int& first, int& last) {
    ParaDrawItemRange(*this, drawItemNo, first, last);
  });
}

// ===========================================================================
// What is selected
// ===========================================================================

const TGraphic* TCustomRDFormattedData::GetSingleSelectedItem() const {
  if (!SelectionExists()) return nullptr;
  int s = 0, so = 0, e = 0, eo = 0;
  GetSelectionBoundsItems(s, so, e, eo, true);
  if (s < 0 || e < 0) return nullptr;
  // The following checks compare character offsets. They accept three shapes: inside one item from
  // offset 0 to at least 1; over two adjacent items, from after s to after e (which picks e) or
  // from before s to before e (which picks s); and over three items, from after the first to
  // before the third (which picks the middle item).
  so = CharItemOffs(s, so);
  eo = CharItemOffs(e, eo);
  int chosen = -1;
  if (e == s) {
    if (so == 0 && eo >= 1) chosen = s;
  } else if (e == s + 1) {
    if (so == ItemOffsetAfter(s) && eo == ItemOffsetAfter(e))
      chosen = e;
    else if (so == ItemOffsetBefore(s) && eo == ItemOffsetBefore(e))
      chosen = s;
  } else if (e == s + 2) {
    if (so == ItemOffsetAfter(s) && eo == ItemOffsetBefore(e)) chosen = s + 1;
  }
  // The chosen item's SelectedGraphic is returned, and it may itself be null.
  return chosen >= 0 ? GetItem(chosen)->SelectedGraphic() : nullptr;
}

std::string TCustomRDFormattedData::GetSelectedText(bool unicode) {
  if (!SelectionExists()) return {};
  const TRDTextWriter& writer = RDCopyWriters().Text;
  std::string text;
  // No selection, no registered text writer, or a writer that reports failure all give an empty
  // text. The writer gets the selection-only range in characters.
  if (!writer || !writer(*this, GetSaveRange(true), kCopyTextLineWidth, true, unicode, text)) return {};
  return text;
}

// ===========================================================================
// Protection
// ===========================================================================

bool TCustomRDFormattedData::ItemHasProtection(int itemNo, TRDProtectOption option) const {
  const int styleNo = GetItemStyleNo(itemNo);
  // An item with a style number of 0 or more uses its text style's Protection set, which gives
  // false without a style sheet. Other items can only be delete-protected, through the unremovable
  // flag of TRDNonTextItemInfo.
  if (styleNo >= 0) {
    const TRDStyle* style = GetStyle();
    return style && style->TextStyles().GetStyle(styleNo).Protection.Contains(option);
  }
  const auto* nonText = dynamic_cast<const TRDNonTextItemInfo*>(GetItem(itemNo));
  return option == rdprDeleteProtect && nonText && nonText->unremovable;
}

bool TCustomRDFormattedData::ParaHasOption(int paraNo, TRDParaOption option) const {
  // False without a style sheet.
  return GetStyle() && ParaStyle(paraNo).Options.Contains(option);
}

bool TCustomRDFormattedData::IsParaReadOnly(int itemNo) const {
  return ParaHasOption(GetItemParaNo(itemNo), rdpaoReadOnly);
}

bool TCustomRDFormattedData::IsBoundaryProtected(int itemNo, bool noBeep) const {
  const int count = ItemCount();
  bool isProtected = false;
  // itemNo names a boundary. -1 is before the first item and uses rdprStickToTop. count - 1 or
  // more is after the last item and uses rdprStickToBottom. Any other value is the boundary
  // between itemNo and itemNo + 1, which is protected only when both sides stick. An empty
  // document is never protected.
  if (itemNo < 0)
    isProtected = count > 0 && ItemHasProtection(0, rdprStickToTop);
  else if (itemNo >= count - 1)
    isProtected = count > 0 && ItemHasProtection(count - 1, rdprStickToBottom);
  else
    isProtected = ItemHasProtection(itemNo, rdprSticking) && ItemHasProtection(itemNo + 1, rdprSticking);
  if (isProtected && !noBeep) Beep();
  return isProtected;
}

bool TCustomRDFormattedData::CanEditAtPosition(int itemNo, int offs) const {
  // A read-only paragraph blocks everything. At or before the item's start, the boundary before it
  // is checked (-1 for item 0); at or after its end, the boundary after it. Inside the item, only
  // modify protection counts.
  if (IsParaReadOnly(itemNo)) return false;
  if (offs <= ItemOffsetBefore(itemNo)) return !IsBoundaryProtected(itemNo - 1, true);
  if (offs >= ItemOffsetAfter(itemNo)) return !IsBoundaryProtected(itemNo, true);
  return !ItemHasProtection(itemNo, rdprModifyProtect);
}

}  // namespace richdoc
