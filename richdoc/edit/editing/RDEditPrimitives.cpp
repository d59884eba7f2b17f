// TRDEditRDData: what changed since the last layout and the re-layout of
// it, and the undoable primitives.
#include <algorithm>
#include <stdexcept>

#include "richdoc/core/items/RDControlItem.h"
#include "richdoc/core/items/RDMarkerItem.h"
#include "richdoc/core/style/RDStyle.h"
#include "richdoc/core/view/RDWidgetControl.h"
#include "richdoc/edit/editing/RDEditRDData.h"

namespace richdoc {

namespace {

// The width test of the primitives that change a run's minimal width: it
// changed, and not (the new width fits the document and the old one was
// below it).
bool WidthChanged(int oldWidth, int newWidth, int docWidth) {
  // Example with a document width of 600: going from 500 to 600 reports no change (600 fits and
  // 500 was below), 600 to 500 reports a change (the old width was not below), and equal widths
  // never do.
  return newWidth != oldWidth && !(newWidth <= docWidth && oldWidth < docWidth);
}

// The last item of the paragraph run that item itemNo is in (itemNo itself
// when the next item starts a paragraph).
int RunEnd(const TCustomRDData& data, int itemNo) {
  // Walks forward while the next item does not start a paragraph; with items 3 to 5 continuing and
  // item 6 starting a paragraph, RunEnd(3) gives 5, and the walk also stops at the last item.
  int end = itemNo;
  while (end + 1 < data.ItemCount() && !data.StartsParagraph(end + 1)) ++end;
  return end;
}

}  // namespace

// ===========================================================================
// What changed, and its layout
// ===========================================================================

// The changed items are kept as one range in the numbering of the draw
// items (the numbering before the first change), with the number of items
// added since: numbers before the range are the same in both numberings,
// numbers after it are shifted by the delta.
void TRDEditRDData::NoteItemsChanged(int first, int last) {
  // Every call counts as a document change, even when the range does not grow; a reversed range is
  // swapped and negative numbers (such as itemNo - 1 for item 0) become 0.
  ++changeCount_;
  if (first > last) std::swap(first, last);
  first = std::max(first, 0);
  last = std::max(last, 0);
  // A negative start means nothing is pending; Relayout resets the range to -1 after it consumes
  // it.
  if (changedFirst_ < 0) {
    changedFirst_ = first;
    changedLast_ = last;
    changedDelta_ = 0;
    return;
  }
  changedFirst_ = std::min(changedFirst_, first);
  // last is turned back into the draw-item numbering by removing the delta. Example: a range 5..7
  // with delta 2 and a new change at item 10 gives 10 > 9, so the range grows to 5..8.
  if (last > changedLast_ + changedDelta_) changedLast_ = std::max(changedLast_, last - changedDelta_);
}

void TRDEditRDData::NoteItemsInserted(int index, int count) {
  if (count <= 0) return;
  // The neighbours of the place, numbered as before the insertion.
  const int before = ItemCount() - count;
  // before is the item count before the insertion; the item now after the inserted block was at
  // index in that numbering, and it and the item before it are marked, both clamped into the old
  // items.
  const int last = std::max(std::min(index, before - 1), 0);
  NoteItemsChanged(std::max(std::min(index - 1, last), 0), last);
  // The delta is raised only after marking, so the marked range stays in the numbering before this
  // insertion. Example: 10 items, 2 inserted at 4: old items 3..4 are marked and the delta grows
  // by 2.
  changedDelta_ += count;
}

void TRDEditRDData::NoteItemsDeleted(int index, int count) {
  if (count <= 0) return;
  const int before = ItemCount() + count;
  // The item just after the deleted block and the one before it bound the marked range. Example:
  // 10 items, 3 deleted at 4: ItemCount() is 7, before is 10, and old items 3..7 are marked with
  // the delta lowered by 3.
  const int last = std::clamp(index + count, 0, std::max(before - 1, 0));
  NoteItemsChanged(std::clamp(index - 1, 0, last), last);
  changedDelta_ -= count;
}

void TRDEditRDData::NoteMarkersAfter(int itemNo) {
  if (!GetStyle()) return;
  // The markers of the lists that count: their numbers and texts follow
  // the changed place.
  for (int i = std::max(itemNo + 1, 0); i < ItemCount(); ++i) {
    // Each numbered-list marker after itemNo is marked on its own call, so the range grows to
    // reach the last such marker.
    const auto* marker = dynamic_cast<const TRDMarkerItemInfo*>(GetItem(i));
    if (!marker) continue;
    const TRDListInfo* list = marker->GetListInfo(*GetStyle());
    if (list && list->HasNumbering()) NoteItemsChanged(i, i);
  }
}

void TRDEditRDData::Relayout(bool widthChanged) {
  if (!HasChanges()) return;
  // The pending range is read and cleared first, so an early return for a missing style or canvas
  // drops those changes instead of keeping them for the next call.
  int first = changedFirst_, last = changedLast_;
  const int delta = changedDelta_;
  changedFirst_ = -1;
  changedLast_ = -1;
  changedDelta_ = 0;
  plat::TCanvas* canvas = GetFormatCanvas();
  if (!GetStyle() || !canvas) return;
  const TRDDrawLines& lines = DrawItems();
  bool full = lines.Count() == 0 || ItemCount() == 0;
  // A width change forces a full format only when the recomputed minimal document width differs
  // from the current one.
  if (!full && widthChanged) full = CalcMinDocWidth(&ScaleRatio(), *canvas) != DocumentWidth();
  if (full) {
    // The draw items do not match the items any more: nothing of the old
    // layout (the selection included) is carried over.
    SetSelectionBoundsInDrawItems(-1, 0, -1, 0);
    TRichDocRDData::Format(false, true, false, false, canvas, 0, true);
    InvalidateOwner();
    return;
  }
  const int oldCount = ItemCount() - delta;
  // The range is clamped into the items as the draw items number them (the current count minus the
  // delta).
  last = std::clamp(last, 0, std::max(oldCount - 1, 0));
  first = std::clamp(first, 0, last);
  // The draw items of the changed items (each item has at least one).
  int lo = 0, hi = lines.Count();
  // A lower bound: the first draw item whose ItemNo is at least first. This relies on the draw
  // items being ordered by ItemNo.
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (lines[mid]->ItemNo < first)
      lo = mid + 1;
    else
      hi = mid;
  }
  const int firstDI = std::min(lo, lines.Count() - 1);
  lo = firstDI;
  hi = lines.Count();
  // An upper bound over the draw items of items up to last, starting at firstDI. Example: draw
  // ItemNos 0,0,1,2,2,3 with range 1..2 give firstDI 2 and lastDI 4.
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (lines[mid]->ItemNo <= last)
      lo = mid + 1;
    else
      hi = mid;
  }
  const int lastDI = std::max(lo - 1, firstDI);
  // relayingOut_ is true only while the range is reformatted, and is cleared on the error path
  // before rethrowing, so a failed reformat never leaves it set.
  relayingOut_ = true;
  try {
    // The delta is passed along so the draw items after the range can be renumbered to the current
    // items.
    ReformatDrawItemRange(firstDI, lastDI, false, delta);
  } catch (...) {
    relayingOut_ = false;
    throw;
  }
  relayingOut_ = false;
}

// ===========================================================================
// Records and items
// ===========================================================================

TRDUndoInfo* TRDEditRDData::Record(std::unique_ptr<TRDUndoInfo> record) {
  TRDUndoList* list = GetUndoDest();
  // With no undo destination, the record is destroyed when this returns and callers get nullptr,
  // so any pointer they keep must be checked before use.
  if (!list) return nullptr;
  TRDUndoInfo* raw = record.get();
  // The list owns the record from here on; the returned pointer lets callers fill in fields that
  // are only known after the change.
  list->AppendRecord(std::move(record));
  return raw;
}

std::unique_ptr<TCustomRDItemInfo> TRDEditRDData::NewTextItem(int styleNo, int paraNo) {
  // Only the style and paragraph numbers are set here; everything else comes from
  // CreateDefaultTextItem.
  std::unique_ptr<TCustomRDItemInfo> item = CreateDefaultTextItem(this);
  item->StyleNo = styleNo;
  item->ParaNo = paraNo;
  return item;
}

std::unique_ptr<TRDCPInfo> TRDEditRDData::TakeCheckpoint(TCustomRDItemInfo& item) {
  // The item is left without a checkpoint, and the taken one has its item and list links cleared,
  // so it can be attached again through UndoableAddCheckpoint.
  std::unique_ptr<TRDCPInfo> cp = std::move(item.Checkpoint);
  if (cp) {
    cp->ItemInfo = nullptr;
    cp->Next = nullptr;
    cp->Prev = nullptr;
  }
  return cp;
}

// Items are taken from last back to first, so out[0] is item last; UndoableInsertItems places
// entry k at index + count - 1 - k, which puts such a list back in document order. Without keep,
// each item is deleted and out stays empty.
TRDItemTextList TRDEditRDData::ExtractItems(int first, int last, bool keep) {
  TRDItemTextList out;
  if (keep) out.reserve(static_cast<size_t>(last - first + 1));
  for (int i = last; i >= first; --i) {
    if (!keep) {
      DeleteItemObject(i, false);
      continue;
    }
    TCustomRDItemInfo* item = GetItem(i);
    std::string text = GetItemTextRaw(i);
    // The deletion hook, list-marker removal and mouse-capture reset run while the item still sits
    // at its number i.
    item->BeforeDelete(this, i, text);
    if (item->StyleNo == rdsListMarker) RemoveMarkerFromList(item, false);
    if (CaptureMouseItem() == item) SetCaptureMouseItem(nullptr);
    out.push_back({std::move(text), Items().Release(i)});
  }
  // Release only takes ownership, so the slots are removed here in one step, for both the kept and
  // the deleted items.
  Items().Remove(first, last - first + 1);
  return out;
}

// ===========================================================================
// Items
// ===========================================================================

bool TRDEditRDData::UndoableInsertItem(int index, std::string text, std::unique_ptr<TCustomRDItemInfo> item,
                                       bool restoreHook) {
  if (!item) return false;
  if (index < 0 || index > ItemCount()) throw ERichDocError(errItemIndexOutOfBounds);
  // The record is appended before the item goes in; it is null when there is no undo destination,
  // so it is checked before LastAffectedItemNo is set.
  auto* record = static_cast<TRDUndoInsertItemInfo*>(Record(std::make_unique<TRDUndoInsertItemInfo>(index)));
  // The checkpoint is taken off before insertion and added back afterwards through
  // UndoableAddCheckpoint, which gives it its own record and links it in item order at the new
  // place.
  std::unique_ptr<TRDCPInfo> cp = TakeCheckpoint(*item);
  TCustomRDItemInfo* inserted = item.get();
  inserted->UpdatePalette(GetDoInPaletteMode(), false, GetRDLogPalette(), false);
  TCustomRDData::InsertItem(index, std::move(text), std::move(item));
  // AfterLoading is called with the item's final index, so it runs only after the insertion.
  if (restoreHook) inserted->AfterLoading(rdlfRDF, this, index);
  NoteItemsInserted(index, 1);
  if (inserted->StyleNo == rdsListMarker) NoteMarkersAfter(index);
  if (cp) UndoableAddCheckpoint(index, std::move(cp));
  bool flag = false;
  // A paragraph start put before the rest of a paragraph gives it its
  // style.
  if (ItemStartsPara(*inserted) && index + 1 < ItemCount() && !StartsParagraph(index + 1)) {
    const int end = RunEnd(*this, index + 1);
    flag = UndoableSetParaRange(index + 1, end, inserted->ParaNo);
    if (record) record->LastAffectedItemNo = end;
  }
  return flag;
}

bool TRDEditRDData::UndoableInsertItems(int index, TRDItemTextList items, bool restoreHooks) {
  if (items.empty()) return false;
  if (index < 0 || index > ItemCount()) throw ERichDocError(errItemIndexOutOfBounds);
  const int count = static_cast<int>(items.size());
  auto* record =
      static_cast<TRDUndoInsertItemsInfo*>(Record(std::make_unique<TRDUndoInsertItemsInfo>(index, count)));
  // Entry k ends up at index + count - 1 - k: inserting from the last entry
  // on puts each at its place in one pass.
  std::vector<std::unique_ptr<TRDCPInfo>> checkpoints(static_cast<size_t>(count));
  bool markers = false;
  // Entries go in from the last to the first at increasing places; checkpoints are stored in
  // document order, so checkpoints[j] belongs to item index + j.
  for (int k = count - 1; k >= 0; --k) {
    TRDItemText& entry = items[static_cast<size_t>(k)];
    const int at = index + count - 1 - k;
    checkpoints[static_cast<size_t>(count - 1 - k)] = TakeCheckpoint(*entry.Item);
    TCustomRDItemInfo* inserted = entry.Item.get();
    markers = markers || inserted->StyleNo == rdsListMarker;
    inserted->UpdatePalette(GetDoInPaletteMode(), false, GetRDLogPalette(), false);
    TCustomRDData::InsertItem(at, std::move(entry.Text), std::move(entry.Item));
    if (restoreHooks) inserted->AfterLoading(rdlfRDF, this, at);
  }
  NoteItemsInserted(index, count);
  if (markers) NoteMarkersAfter(index);
  // Checkpoints are added only after all the items are in place and NoteItemsInserted has run,
  // each with its own undo record.
  for (int j = 0; j < count; ++j)
    if (checkpoints[static_cast<size_t>(j)]) UndoableAddCheckpoint(index + j, std::move(checkpoints[static_cast<size_t>(j)]));
  bool flag = false;
  const int next = index + count;
  // An item after the block that continues a paragraph takes the ParaNo of the last inserted item,
  // together with the rest of its run.
  if (next < ItemCount() && !StartsParagraph(next)) {
    const int end = RunEnd(*this, next);
    flag = UndoableSetParaRange(next, end, GetItem(next - 1)->ParaNo);
    if (record) record->LastAffectedItemNo = end;
  }
  return flag;
}

bool TRDEditRDData::UndoableDeleteItem(int index) { return UndoableDeleteItems(index, index); }

bool TRDEditRDData::UndoableDeleteItems(int first, int last) {
  first = std::max(first, 0);
  last = std::min(last, ItemCount() - 1);
  if (first > last) return false;
  // The width test runs before anything is removed: true when the removed items were at least as
  // wide as the document, so the layout may narrow.
  const bool flag = first == last ? CalcMinItemWidth(first) >= DocumentWidth()
                                  : CalcMinRangeWidth(first, last) >= DocumentWidth();
  bool markers = false;
  // Checkpoints are removed item by item with their own records, which are appended before the
  // deletion record.
  for (int i = last; i >= first; --i) {
    if (GetItemCheckpoint(i)) UndoableDeleteCheckpoint(i);
    markers = markers || GetItem(i)->StyleNo == rdsListMarker;
  }
  // Without an undo destination no record is made and ExtractItems deletes the items instead of
  // keeping them.
  TRDUndoList* list = GetUndoDest();
  TRDUndoDeleteItemInfo* single = nullptr;
  TRDUndoDeleteItemsInfo* range = nullptr;
  if (list) {
    if (first == last) {
      auto record = std::make_unique<TRDUndoDeleteItemInfo>(first, std::string(), nullptr);
      single = record.get();
      list->AppendRecord(std::move(record));
    } else {
      auto record = std::make_unique<TRDUndoDeleteItemsInfo>(first);
      range = record.get();
      list->AppendRecord(std::move(record));
    }
  }
  TRDItemTextList taken = ExtractItems(first, last, list != nullptr);
  if (single) {
    // A single item's text and object go straight into its record; a range record keeps the whole
    // list in the reverse order ExtractItems gives.
    single->Text = std::move(taken[0].Text);
    single->Item = std::move(taken[0].Item);
  } else if (range) {
    range->List = std::move(taken);
  }
  NoteItemsDeleted(first, last - first + 1);
  // first - 1 makes the marker scan start at first, the place where the items after the block now
  // are.
  if (markers) NoteMarkersAfter(first - 1);
  return flag;
}

// ===========================================================================
// Text
// ===========================================================================

void TRDEditRDData::UndoableInsertSubstring(int itemNo, int offset, std::string_view text) {
  // Unlike deletion, a bad item number or a non-text item throws instead of returning.
  if (itemNo < 0 || itemNo >= ItemCount() || !IsTextItem(itemNo)) throw std::runtime_error(errUndo);
  if (text.empty()) return;
  const size_t width = GetItemOptions(itemNo).Contains(rdioUnicodeText) ? 2 : 1;
  std::string& s = Items().MutableText(itemNo);
  // offset counts characters from 1; Unicode items use two bytes per character. Example: offset 3
  // in a Unicode item gives byte 4; an offset past the end is clamped to the end, so the text is
  // appended.
  const size_t at = std::min(static_cast<size_t>(std::max(offset - 1, 0)) * width, s.size());
  // The record holds the position and length in characters, converted back from bytes.
  Record(std::make_unique<TRDUndoInsertSubstringInfo>(itemNo, static_cast<int>(at / width) + 1,
                                                       static_cast<int>(text.size() / width)));
  Items().MutableText(itemNo).insert(at, text);
  NoteItemsChanged(itemNo, itemNo);
}

void TRDEditRDData::UndoableDeleteSubstring(int itemNo, int offset, int length) {
  // A bad item, a non-text item or a zero length is ignored without a record.
  if (length == 0 || itemNo < 0 || itemNo >= ItemCount() || !IsTextItem(itemNo)) return;
  const size_t width = GetItemOptions(itemNo).Contains(rdioUnicodeText) ? 2 : 1;
  const std::string& s = GetItemTextRaw(itemNo);
  const size_t at = static_cast<size_t>(std::max(offset - 1, 0)) * width;
  if (at >= s.size()) return;
  // A negative length deletes to the end. Example: a 10-byte single-byte text, offset 8, length 5:
  // at = 7, n = min(5, 3) = 3.
  const size_t n = length < 0 ? s.size() - at : std::min(static_cast<size_t>(length) * width, s.size() - at);
  // The removed bytes are copied into the record before the erase.
  Record(std::make_unique<TRDUndoDeleteSubstringInfo>(itemNo, static_cast<int>(at / width) + 1, s.substr(at, n)));
  Items().MutableText(itemNo).erase(at, n);
  NoteItemsChanged(itemNo, itemNo);
}

void TRDEditRDData::UndoableSetStyleNo(int itemNo, int styleNo) {
  // Only text items change style, and setting the style they already have makes no record.
  if (itemNo < 0 || itemNo >= ItemCount() || !IsTextItem(itemNo) || GetItem(itemNo)->StyleNo == styleNo) return;
  Record(std::make_unique<TRDUndoStyleNoInfo>(itemNo, GetItem(itemNo)->StyleNo));
  GetItem(itemNo)->StyleNo = styleNo;
  NoteItemsChanged(itemNo, itemNo);
}

// ===========================================================================
// Paragraphs and lines
// ===========================================================================

bool TRDEditRDData::UndoableSetParaRange(int first, int last, int paraNo) {
  first = std::max(first, 0);
  last = std::min(last, ItemCount() - 1);
  if (first > last) return false;
  // A protected paragraph style stays, unless the item continues a line or
  // paragraph whose previous item takes the new style.
  std::vector<int32_t> styles(static_cast<size_t>(last - first + 1));
  bool changes = false;
  for (int i = first; i <= last; ++i) {
    const int32_t old = GetItem(i)->ParaNo;
    int32_t style = paraNo;
    // Example: with paraNo 7, a protected item continuing a paragraph after an item that also gets
    // 7 takes 7; a protected item that starts a paragraph or is item 0 keeps its style.
    if (ParaHasOption(old, rdpaoStyleProtect)) {
      const int32_t previous = i == first ? (i > 0 ? GetItem(i - 1)->ParaNo : -1)
                                          : styles[static_cast<size_t>(i - 1 - first)];
      if (StartsParagraph(i) || i == 0 || previous != paraNo) style = old;
    }
    styles[static_cast<size_t>(i - first)] = style;
    changes = changes || style != old;
  }
  if (!changes) return false;
  const int docWidth = DocumentWidth();
  // The width is measured before the styles change, and the old styles go into one list record.
  const int oldWidth = CalcMinItemsWidth(first, last);
  auto record = std::make_unique<TRDUndoParaListInfo>(first);
  for (int i = first; i <= last; ++i) record->List.Add(GetItem(i)->ParaNo);
  Record(std::move(record));
  for (int i = first; i <= last; ++i) GetItem(i)->ParaNo = styles[static_cast<size_t>(i - first)];
  NoteItemsChanged(first, last);
  const int newWidth = CalcMinItemsWidth(first, last);
  // This test differs from WidthChanged: it is true whenever the old width reached the document
  // width or the new one goes past it.
  return oldWidth >= docWidth || newWidth > docWidth;
}

bool TRDEditRDData::UndoableRestoreParas(int start, const TRDIntegerList& paraNos) {
  // The count is limited to the items from start on. Example: 5 styles from item 8 in a 10-item
  // document restore only items 8 and 9.
  const int count = std::min(paraNos.Count(), ItemCount() - std::max(start, 0));
  if (count <= 0 || start < 0) return false;
  const int last = start + count - 1;
  // One style when every item had it; the list of them when they differ.
  bool same = true;
  // The current styles are recorded as one value when they are all equal, and as a list when they
  // differ.
  for (int i = start + 1; i <= last && same; ++i) same = GetItem(i)->ParaNo == GetItem(start)->ParaNo;
  const int docWidth = DocumentWidth();
  const int oldWidth = CalcMinItemsWidth(start, last);
  if (same) {
    Record(std::make_unique<TRDUndoParaInfo>(start, count, GetItem(start)->ParaNo));
  } else {
    auto record = std::make_unique<TRDUndoParaListInfo>(start);
    for (int i = start; i <= last; ++i) record->List.Add(GetItem(i)->ParaNo);
    Record(std::move(record));
  }
  for (int i = start; i <= last; ++i) GetItem(i)->ParaNo = paraNos.Get(i - start);
  NoteItemsChanged(start, last);
  return WidthChanged(oldWidth, CalcMinItemsWidth(start, last), docWidth);
}

bool TRDEditRDData::UndoableSetParaStart(int itemNo, bool continuesPrevious, int paraNo) {
  if (itemNo < 0 || itemNo >= ItemCount()) return false;
  TCustomRDItemInfo& item = *GetItem(itemNo);
  // Full-line items are never changed here.
  if (IsFullLine(item)) return false;
  const bool continues = ItemContinuesPrevious(item);
  // Making an item start a paragraph only applies to an item that currently continues one.
  if (!continuesPrevious && !continues) return false;
  // Nothing to continue (undo, which passes the style the run had, may
  // make an item continue before the items before it are back).
  if (continuesPrevious && paraNo == -1 && (itemNo == 0 || IsFullLineItemNo(itemNo - 1))) return false;
  bool flag = false;
  if (continuesPrevious) {
    // Continuing a paragraph clears the item's line break and page break first, each with its own
    // record; the line-break result is what this returns.
    flag = UndoableSetLineBreak(itemNo, false);
    SetOwnPageBreak(itemNo, false);
  }
  const int end = RunEnd(*this, itemNo);
  // The record holds the continuation state and ParaNo from before the change, and reaches to the
  // end of the run.
  auto record = std::make_unique<TRDUndoNewLineInfo>(itemNo, continues, item.ParaNo);
  record->LastAffectedItemNo = end;
  Record(std::move(record));
  // A paraNo of -1 means: take the previous item's style when continuing, and leave the run's
  // styles as they are when starting a paragraph.
  const int32_t style = continuesPrevious && paraNo == -1 ? GetItem(itemNo - 1)->ParaNo : paraNo;
  if (style != -1)
    for (int i = itemNo; i <= end; ++i) GetItem(i)->ParaNo = style;
  SetItemContinuesPrevious(item, continuesPrevious);
  NoteItemsChanged(itemNo - 1, end);
  return flag;
}

bool TRDEditRDData::UndoableSetLineBreak(int itemNo, bool value) {
  if (itemNo < 0 || itemNo >= ItemCount()) return false;
  TCustomRDItemInfo& item = *GetItem(itemNo);
  // Continuing an item counts as having a line break, so asking for one on a continuing item, or
  // removing one that is not there, does nothing.
  if ((ItemContinuesPrevious(item) || ItemHasLineBreak(item)) == value) return false;
  // (The first item may get one for a moment: undo puts it back before the
  // items before it return.)
  if (value && IsFullLine(item)) return false;
  const int docWidth = DocumentWidth();
  const int oldWidth = CalcMinItemWidth(itemNo);
  // A page break is dropped, with its own record, before the line break is set.
  if (value) SetOwnPageBreak(itemNo, false);
  Record(std::make_unique<TRDUndoBRInfo>(itemNo, ItemHasLineBreak(item)));
  SetItemLineBreak(item, value);
  NoteItemsChanged(itemNo - 1, itemNo);
  return WidthChanged(oldWidth, CalcMinItemWidth(itemNo), docWidth);
}

void TRDEditRDData::SetOwnPageBreak(int itemNo, bool value) {
  // Indices are not checked here; both callers pass an item that exists.
  TCustomRDItemInfo& item = *GetItem(itemNo);
  if (ItemHasPageBreak(item) == value) return;
  Record(std::make_unique<TRDUndoPageBreakInfo>(itemNo, ItemHasPageBreak(item)));
  SetItemPageBreak(item, value);
  NoteItemsChanged(itemNo - 1, itemNo);
}

void TRDEditRDData::UndoableSetPageBreak(int itemNo, bool value) {
  if (itemNo < 0 || itemNo >= ItemCount()) return;
  // A page break on the item after a list marker goes to the marker, so the marker and its text
  // stay together.
  const int target = itemNo > 0 && IsMarkerItem(itemNo - 1) ? itemNo - 1 : itemNo;
  TCustomRDItemInfo& item = *GetItem(target);
  if ((ItemContinuesPrevious(item) || ItemHasPageBreak(item)) == value) return;
  // A page break starts a paragraph: a line break gives way first.
  if (value) UndoableSetLineBreak(target, false);
  Record(std::make_unique<TRDUndoPageBreakInfo>(target, ItemHasPageBreak(item)));
  SetItemPageBreak(item, value);
  NoteItemsChanged(target - 1, target);
}

// ===========================================================================
// Tags, properties, sizes
// ===========================================================================

void TRDEditRDData::UndoableSetTag(int itemNo, const TRDTag& tag) {
  if (itemNo < 0 || itemNo >= ItemCount()) return;
  TCustomRDItemInfo& item = *GetItem(itemNo);
  if (item.Tag == tag) return;
  Record(std::make_unique<TRDUndoTagInfo>(itemNo, item.Tag));
  item.Tag = tag;
  // Only the change count moves: a tag change marks no items for layout.
  ++changeCount_;
}

void TRDEditRDData::UndoableSetIntProperty(int itemNo, int32_t code, int32_t value) {
  if (itemNo < 0 || itemNo >= ItemCount()) return;
  TCustomRDItemInfo& item = *GetItem(itemNo);
  int32_t old = 0;
  // Only a property the item already has is changed; a missing property or the same value makes no
  // record.
  if (!item.GetExtraIntProperty(code, old) || old == value) return;
  Record(std::make_unique<TRDUndoExtraIntProperty>(itemNo, code, old));
  item.SetExtraIntProperty(code, value);
  NoteItemsChanged(itemNo, itemNo);
}

bool TRDEditRDData::UndoableResizeItem(int itemNo, int width, bool reformat, int height) {
  if (itemNo < 0 || itemNo >= ItemCount()) throw ERichDocError(errItemIndexOutOfBounds);
  auto& item = CheckItemClass<TRDControlItemInfo>(itemNo);
  // An item without a control, or one already at that size, gives false with no record.
  if (!item.Control || (item.Control->Width() == width && item.Control->Height() == height)) return false;
  const int docWidth = DocumentWidth();
  const int oldWidth = CalcMinItemWidth(itemNo);
  // The record keeps the old width and height; the height reaches only a control that holds a
  // widget.
  Record(std::make_unique<TRDUndoResizeInfo>(itemNo, item.Control->Width(), item.Control->Height()));
  item.Control->SetWidth(width);
  if (auto* widget = dynamic_cast<TRDWidgetControl*>(item.Control.get()); widget && widget->Widget())
    widget->Widget()->resize(width, height);
  NoteItemsChanged(itemNo, itemNo);
  // Without reformat the change stays pending for a later Relayout, and false is returned.
  if (!reformat) return false;
  const bool flag = oldWidth >= docWidth || CalcMinItemWidth(itemNo) > docWidth;
  Relayout(flag);
  return flag;
}

// ===========================================================================
// Checkpoints
// ===========================================================================

void TRDEditRDData::UndoableAddCheckpoint(int itemNo, std::unique_ptr<TRDCPInfo> checkpoint) {
  if (!checkpoint) return;
  // Item number -1 means the pending checkpoint that is not attached to any item; only one may
  // exist.
  if (itemNo == -1) {
    if (PendingCheckpoint()) throw ERichDocError(errCheckpoint);
    Record(std::make_unique<TRDUndoAddCPInfo>(-1));
    checkpoint->ItemInfo = nullptr;
    SetPendingCheckpoint(std::move(checkpoint));
    SetCheckpointCount(CheckpointCount() + 1);
    ++changeCount_;
    return;
  }
  if (itemNo < 0 || itemNo >= ItemCount()) throw ERichDocError(errItemIndexOutOfBounds);
  TCustomRDItemInfo& item = *GetItem(itemNo);
  // An item holds at most one checkpoint; a second one is an error.
  if (item.Checkpoint) throw ERichDocError(errCheckpoint);
  Record(std::make_unique<TRDUndoAddCPInfo>(itemNo));
  TRDCPInfo* cp = checkpoint.get();
  cp->ItemInfo = &item;
  cp->Next = nullptr;
  cp->Prev = nullptr;
  item.Checkpoint = std::move(checkpoint);
  // Counted first: linking in item order looks for that many checkpoints.
  SetCheckpointCount(CheckpointCount() + 1);
  InsertCheckpointSorted(cp, itemNo);
  ++changeCount_;
}

void TRDEditRDData::UndoableDeleteCheckpoint(int itemNo) {
  if (itemNo != -1 && (itemNo < 0 || itemNo >= ItemCount())) throw ERichDocError(errItemIndexOutOfBounds);
  // Deleting a checkpoint that is not there throws, both for an item and for the pending one.
  if (itemNo == -1 ? !PendingCheckpoint() : !GetItem(itemNo)->Checkpoint) throw ERichDocError(errCheckpoint);
  TRDUndoList* list = GetUndoDest();
  TRDUndoDeleteCPInfo* record = nullptr;
  // The record is appended before the checkpoint is removed and gets it afterwards; without an
  // undo list the checkpoint is destroyed on return.
  if (list) {
    auto r = std::make_unique<TRDUndoDeleteCPInfo>(itemNo, nullptr);
    record = r.get();
    list->AppendRecord(std::move(r));
  }
  std::unique_ptr<TRDCPInfo> cp;
  if (itemNo == -1) {
    cp = ReleasePendingCheckpoint();
  } else {
    cp = std::move(GetItem(itemNo)->Checkpoint);
    // The checkpoint is unlinked from the item-ordered list before the count is lowered.
    UnlinkCheckpoint(cp.get(), false);
  }
  SetCheckpointCount(CheckpointCount() - 1);
  if (record) record->Checkpoint = std::move(cp);
  ++changeCount_;
}

// ===========================================================================
// Records only
// ===========================================================================

void TRDEditRDData::RecordModifyItemTerminator(int itemNo, bool opening) {
  // Records only: the caller makes the change itself, and nothing here marks items for layout.
  Record(std::make_unique<TRDUndoModifyItemTerminator>(itemNo, opening));
}

void TRDEditRDData::RecordReformatRange(int itemNo, int lastItemNo, bool wholeDocument) {
  Record(std::make_unique<TRDUndoReformateRange>(itemNo, lastItemNo, wholeDocument));
}

void TRDEditRDData::RecordInsertItems(int first, int count, bool widthChanged) {
  // The items must already be in place; they are marked for layout as an insertion, and the marker
  // scan runs once, stopping at the first list marker found in the block.
  if (count <= 0) return;
  Record(std::make_unique<TRDUndoInsertItemsInfo>(first, count));
  NoteItemsInserted(first, count);
  bool markers = false;
  for (int i = first; i < first + count && !markers; ++i) markers = GetItem(i)->StyleNo == rdsListMarker;
  if (markers) NoteMarkersAfter(first);
}

}  // namespace richdoc
