// TRDEditRDData: the composite operations built on the primitives:
// checkpoints moved out of harm's way, joining text items, inserting an
// item or a document stream at the caret, deleting the selection, applying
// a paragraph style, renumbering lists.
#include <algorithm>

#include "richdoc/core/items/RDMarkerItem.h"
#include "richdoc/core/style/RDStyle.h"
#include "richdoc/edit/editing/RDEditRDData.h"

namespace richdoc {

namespace {

int RunEnd(const TCustomRDData& data, int itemNo) {
  int end = itemNo;
  while (end + 1 < data.ItemCount() && !data.StartsParagraph(end + 1)) ++end;
  return end;
}

// The line options an item takes over from another (its place in the
// line): same line, line break, page break.
void TakeLineOptions(TCustomRDItemInfo& item, TRDItemOptions from) {
  item.ItemOptions.Set(rdioSameLineAsPrevious, from.Contains(rdioSameLineAsPrevious));
  item.ItemOptions.Set(rdioLineBreakBefore, from.Contains(rdioLineBreakBefore) && !item.GetBoolValue(rdbpFullWidth));
  item.ItemOptions.Set(rdioPageBreakBefore, from.Contains(rdioPageBreakBefore));
}

}  // namespace

// ===========================================================================
// Checkpoints
// ===========================================================================

void TRDEditRDData::MoveCheckpoint(int fromItem, int toItem) {
  if (fromItem == toItem || fromItem < 0 || toItem < 0 || fromItem >= ItemCount() || toItem >= ItemCount()) return;
  const TRDCPInfo* cp = GetItemCheckpoint(fromItem);
  if (!cp) return;
  if (GetItemCheckpoint(toItem)) UndoableDeleteCheckpoint(toItem);
  UndoableAddCheckpoint(toItem, CreateCheckpointFromData(*cp));
  UndoableDeleteCheckpoint(fromItem);
}

bool TRDEditRDData::MoveCheckpointOut(int itemNo, bool preferPrevious) {
  if (!HasPersistentCheckpoint(itemNo)) return true;
  const int next = itemNo + 1;
  if (!preferPrevious && next < ItemCount() && !StartsParagraph(next) && !HasPersistentCheckpoint(next)) {
    MoveCheckpoint(itemNo, next);
    return true;
  }
  if (itemNo > 0 && !StartsParagraph(itemNo) && !HasPersistentCheckpoint(itemNo - 1)) {
    MoveCheckpoint(itemNo, itemNo - 1);
    return true;
  }
  return false;
}

bool TRDEditRDData::ParagraphHasPersistentCheckpoint(int itemNo) const {
  if (itemNo < 0 || itemNo >= ItemCount()) return false;
  int first = 0, last = 0;
  ExpandToParas(itemNo, itemNo, first, last);
  for (int i = first; i <= last; ++i)
    if (HasPersistentCheckpoint(i)) return true;
  return false;
}

// ===========================================================================
// Joining
// ===========================================================================

bool TRDEditRDData::JoinTextItems(int itemNo) {
  if (itemNo < 0 || itemNo + 1 >= ItemCount() || !IsTextItem(itemNo) || !IsTextItem(itemNo + 1)) return false;
  const int next = itemNo + 1;
  const bool wideFirst = GetItemOptions(itemNo).Contains(rdioUnicodeText);
  const bool wideNext = GetItemOptions(next).Contains(rdioUnicodeText);
  if (wideFirst != wideNext && !GetItemTextRaw(next).empty()) {
    // Text of two kinds stays in two items, on one line.
    return ItemContinuesPrevious(*GetItem(next)) ? false : UndoableSetParaStart(next, true, -1);
  }
  if (GetItemTextRaw(itemNo).empty()) {
    UndoableSetTag(itemNo, GetItemTag(next));
    UndoableSetStyleNo(itemNo, GetItem(next)->StyleNo);
  }
  UndoableInsertSubstring(itemNo, ItemOffsetAfter(itemNo), GetItemTextRaw(next));
  MoveCheckpoint(next, itemNo);
  return UndoableDeleteItem(next);
}

bool TRDEditRDData::SplitTextItem(int itemNo, int offs, int at) {
  std::string tail = GetItemTextRaw(itemNo).substr(static_cast<size_t>(StoredItemOffs(itemNo, offs) - 1));
  std::unique_ptr<TCustomRDItemInfo> rest = CloneItem(*GetItem(itemNo), this, false);
  SetItemContinuesPrevious(*rest, true);
  UndoableDeleteSubstring(itemNo, offs, -1);
  return UndoableInsertItem(at, std::move(tail), std::move(rest), false);
}

bool TRDEditRDData::SetLineState(int itemNo, TRDItemOptions state) {
  if (itemNo < 0 || itemNo >= ItemCount()) return false;
  if (itemNo == 0) {
    state.Exclude(rdioSameLineAsPrevious);
    state.Exclude(rdioLineBreakBefore);
  }
  // A list marker starts its paragraph: it takes a paragraph start (with
  // its page break) and keeps its own in place of any other state.
  if (IsMarkerItem(itemNo) && (state.Contains(rdioSameLineAsPrevious) || state.Contains(rdioLineBreakBefore)))
    state = ItemHasPageBreak(*GetItem(itemNo)) ? TRDItemOptions{rdioPageBreakBefore} : TRDItemOptions();
  if (state.Contains(rdioSameLineAsPrevious))
    return ItemContinuesPrevious(*GetItem(itemNo)) ? false : UndoableSetParaStart(itemNo, true, -1);
  // A paragraph start first; then the line break (the item's run joins the
  // paragraph before it, in its style), or the page break.
  bool flag = UndoableSetParaStart(itemNo, false, -1);
  const bool lineBreak = state.Contains(rdioLineBreakBefore);
  flag = UndoableSetLineBreak(itemNo, lineBreak) || flag;
  if (!lineBreak) {
    SetOwnPageBreak(itemNo, state.Contains(rdioPageBreakBefore));
  } else if (const int32_t para = GetItem(itemNo - 1)->ParaNo; GetItem(itemNo)->ParaNo != para) {
    flag = UndoableSetParaRange(itemNo, RunEnd(*this, itemNo), para) || flag;
  }
  return flag;
}

bool TRDEditRDData::SetParaStyleOf(int itemNo, int32_t paraNo) {
  int first = 0, last = 0;
  ExpandToParas(itemNo, itemNo, first, last);
  return UndoableSetParaRange(first, last, paraNo);
}

// ===========================================================================
// Inserting at the caret
// ===========================================================================

bool TRDEditRDData::InsertItemAtCaret(std::string text, std::unique_ptr<TCustomRDItemInfo> item, bool caretBefore) {
  if (!item) return false;
  if (item->StyleNo != rdsBreak && !(item->Checkpoint && item->Checkpoint->Persistent))
    item->ParaNo = curParaStyleNo_;
  TRDInsertResult result;
  if (ActiveSubData() || !InsertItemAtCaretCore(std::move(text), std::move(item), result)) {
    Beep();
    return false;
  }
  Relayout(result.WidthChanged || CalcMinItemWidth(result.ItemNo) > DocumentWidth());
  SetCaretItemPos(result.ItemNo, caretBefore ? ItemOffsetBefore(result.ItemNo) : ItemOffsetAfter(result.ItemNo));
  PlaceCaret();
  return true;
}

bool TRDEditRDData::InsertItemAtCaretCore(std::string text, std::unique_ptr<TCustomRDItemInfo> item,
                                          TRDInsertResult& result) {
  result = TRDInsertResult();
  TRDStyle* style = GetStyle();
  if (!item || !style || ActiveSubData()) return false;
  EnsureNotEmpty();
  const int caretItem = CaretItemNo(), caretOffs = CaretOffsetInItem();
  const bool noLines = caretItem < 0;
  // The paragraph style the item came with.
  const int32_t ownPara = item->ParaNo >= 0 && item->ParaNo < style->ParaStyles().Count() ? item->ParaNo : -1;
  const bool fullLine = IsFullLine(*item);
  const bool persistent = item->Checkpoint && item->Checkpoint->Persistent;
  const bool marker = item->StyleNo == rdsListMarker;
  const bool startsPara = fullLine || persistent || marker || noLines;
  const int32_t linePara = noLines ? curParaStyleNo_ : GetItem(caretItem)->ParaNo;
  if (ParaHasOption(startsPara ? curParaStyleNo_ : linePara, rdpaoReadOnly)) return false;

  // Where the item goes, and how it joins the line: it continues the line,
  // starts a paragraph, or takes over the line options of an item whose
  // place it takes.
  enum { kContinue, kParaStart, kTakePlace } how = startsPara ? kParaStart : kContinue;
  TRDItemOptions placeOptions;
  int32_t placePara = linePara;
  bool oldContinuesNew = false;
  int insertAt = ItemCount();
  bool flag = false;
  // Before the item that continues a list marker, an item that starts a
  // paragraph goes behind a text item that keeps the marker's paragraph: an
  // empty one put in, or the caret's item when it is empty (which a new
  // marker takes the place of, with its marker).
  const bool besideMarker = !noLines && startsPara && caretOffs <= ItemOffsetBefore(caretItem) &&
                            caretItem > 0 && IsMarkerItem(caretItem - 1) &&
                            ItemContinuesPrevious(*GetItem(caretItem));
  const bool emptyCaretItem = !noLines && IsTextItem(caretItem) && ItemOffsetAfter(caretItem) == 1;
  if (!noLines) {
    TCustomRDItemInfo& caret = *GetItem(caretItem);
    if (besideMarker && !(marker && emptyCaretItem)) {
      if (!emptyCaretItem) {
        std::unique_ptr<TCustomRDItemInfo> filler = NewTextItem(curTextStyleNo_, GetItem(caretItem - 1)->ParaNo);
        SetItemContinuesPrevious(*filler, true);
        flag = UndoableInsertItem(caretItem, std::string(), std::move(filler), false) || flag;
      }
      insertAt = caretItem + 1;
    } else if (!IsTextItem(caretItem)) {
      if (caretOffs >= 1) {
        insertAt = caretItem + 1;
        if (IsFullLine(caret)) how = kParaStart;
      } else if (StartsNewLine(caretItem)) {
        insertAt = caretItem;
        how = kTakePlace;
        placeOptions = caret.ItemOptions;
        oldContinuesNew = !fullLine;
      } else {
        insertAt = caretItem;
      }
    } else {
      const int end = ItemOffsetAfter(caretItem);
      if (end == 1) {
        // An empty text item gives its place to the item.
        if (caretItem > 0 && caretItem + 1 < ItemCount() && ItemHasProtection(caretItem - 1, rdprSticking) &&
            ItemHasProtection(caretItem + 1, rdprSticking))
          return false;
        placeOptions = caret.ItemOptions;
        placePara = caret.ParaNo;
        insertAt = caretItem;
        flag = UndoableDeleteItem(caretItem) || flag;
        if (marker && insertAt > 0 && IsMarkerItem(insertAt - 1)) {
          --insertAt;
          placeOptions = GetItem(insertAt)->ItemOptions;
          flag = UndoableDeleteItem(insertAt) || flag;
        }
        if (!startsPara || !placeOptions.Contains(rdioSameLineAsPrevious)) how = kTakePlace;
      } else if (caretOffs >= end) {
        if (IsBoundaryProtected(caretItem, true)) return false;
        insertAt = caretItem + 1;
      } else if (caretOffs <= 1) {
        if (IsBoundaryProtected(caretItem - 1, true)) return false;
        insertAt = caretItem;
        if (StartsNewLine(caretItem)) {
          how = kTakePlace;
          placeOptions = caret.ItemOptions;
          oldContinuesNew = !fullLine;
        }
      } else {
        // Inside the text: the item splits it.
        if (ItemHasProtection(caretItem, rdprModifyProtect)) return false;
        flag = SplitTextItem(caretItem, caretOffs, caretItem + 1) || flag;
        insertAt = caretItem + 1;
      }
    }
    // A text item takes the tag of a neighbour in its style, or the tag of
    // the item that was selected.
    if (IsTextStyleNo(item->StyleNo) && item->Tag.Empty()) {
      const int neighbour = std::min(insertAt > 0 ? insertAt - 1 : insertAt, ItemCount() - 1);
      if (neighbour >= 0 && IsTextItem(neighbour) && GetItem(neighbour)->StyleNo == item->StyleNo)
        item->Tag = GetItemTag(neighbour);
      else if (item->StyleNo == curTextStyleNo_ && selectedTag_)
        item->Tag = *selectedTag_;
    }
  }
  if (insertAt == 0 && how == kContinue) how = kParaStart;
  if (insertAt > 0 && how == kContinue && IsFullLineItemNo(insertAt - 1)) how = kParaStart;

  switch (how) {
    case kContinue:
      SetItemContinuesPrevious(*item, true);
      item->ParaNo = GetItem(insertAt - 1)->ParaNo;
      break;
    case kParaStart:
      SetItemContinuesPrevious(*item, false);
      SetItemLineBreak(*item, false);
      item->ParaNo = curParaStyleNo_;
      break;
    case kTakePlace:
      TakeLineOptions(*item, placeOptions);
      if (insertAt == 0) TakeLineOptions(*item, TRDItemOptions());
      item->ParaNo = startsPara && ItemStartsPara(*item) ? curParaStyleNo_ : placePara;
      if (ItemContinuesPrevious(*item) && insertAt > 0) item->ParaNo = GetItem(insertAt - 1)->ParaNo;
      break;
  }
  if (item->StyleNo == rdsBreak) item->ParaNo = 0;

  flag = UndoableInsertItem(insertAt, std::move(text), std::move(item), false) || flag;
  const int next = insertAt + 1;
  if (next < ItemCount()) {
    if (oldContinuesNew) {
      flag = UndoableSetParaStart(next, true, -1) || flag;
    } else if (IsFullLineItemNo(insertAt)) {
      // Whatever follows a full-line item starts a paragraph.
      if (ItemContinuesPrevious(*GetItem(next)))
        flag = UndoableSetParaStart(next, false, GetItem(next)->ParaNo) || flag;
      flag = UndoableSetLineBreak(next, false) || flag;
    }
    if (!StartsParagraph(next) && HasPersistentCheckpoint(next)) {
      // A persistent checkpoint right after the item comes onto it, or its
      // item starts a paragraph.
      if (!GetItemCheckpoint(insertAt)) {
        MoveCheckpoint(next, insertAt);
      } else {
        if (ItemContinuesPrevious(*GetItem(next)))
          flag = UndoableSetParaStart(next, false, GetItem(next)->ParaNo) || flag;
        flag = UndoableSetLineBreak(next, false) || flag;
      }
    }
  }
  if (ownPara >= 0 && ownPara != GetItem(insertAt)->ParaNo && GetItem(insertAt)->StyleNo != rdsBreak)
    flag = SetParaStyleOf(insertAt, ownPara) || flag;
  result.ItemNo = insertAt;
  result.WidthChanged = flag;
  return true;
}

// ===========================================================================
// Deleting the selection
// ===========================================================================

bool TRDEditRDData::CanDeleteSelection() {
  if (!SelectionExists()) return true;
  int s = 0, so = 0, e = 0, eo = 0;
  GetSelBounds(s, so, e, eo, true);
  if (s < 0 || e < 0) return true;
  for (int i = s + 1; i < e; ++i)
    if (ItemHasProtection(i, rdprDeleteProtect)) return false;
  // A read-only paragraph may only go as a whole.
  auto paragraphCovered = [&](int itemNo) {
    int first = 0, last = 0;
    ExpandToParas(itemNo, itemNo, first, last);
    const bool fromStart = s < first || (s == first && so <= ItemOffsetBefore(s));
    const bool toEnd = e > last || (e == last && eo >= ItemOffsetAfter(e));
    return fromStart && toEnd;
  };
  auto boundaryAllowed = [&](int itemNo, int from, int to) {
    const bool whole = from <= ItemOffsetBefore(itemNo) && to >= ItemOffsetAfter(itemNo);
    const bool partly = !whole && from < to;
    if (IsTextItem(itemNo) && partly && ItemHasProtection(itemNo, rdprModifyProtect)) return false;
    if (whole && ItemHasProtection(itemNo, rdprDeleteProtect)) return false;
    if ((whole || partly) && IsParaReadOnly(itemNo) && !paragraphCovered(itemNo)) return false;
    return true;
  };
  if (!boundaryAllowed(s, so, e == s ? eo : ItemOffsetAfter(s))) return false;
  if (e != s && !boundaryAllowed(e, ItemOffsetBefore(e), eo)) return false;
  if (ParaHasOption(curParaStyleNo_, rdpaoReadOnly)) return false;
  // A paragraph holding a persistent checkpoint is not cut in two by
  // joining it to a paragraph before the selection's end.
  bool spans = false;
  for (int i = s + 1; i <= e && !spans; ++i) spans = StartsParagraph(i);
  const bool endsInside = eo < ItemOffsetAfter(e) || (e + 1 < ItemCount() && !StartsParagraph(e + 1));
  if (spans && endsInside && ParagraphHasPersistentCheckpoint(e)) return false;
  return true;
}

bool TRDEditRDData::DeleteSelection() {
  if (!SelectionExists()) return true;
  if (ActiveSubData() || !CanDeleteSelection()) {
    Beep();
    return false;
  }
  BeginUndoGroup(rdutDelete, true);
  int s = 0, so = 0, e = 0, eo = 0;
  GetSelBounds(s, so, e, eo, true);
  std::optional<TRDTag> tag;
  if (IsTextItem(s) && GetItemStyleNo(s) == curTextStyleNo_) tag = GetItemTag(s);
  Deselect(nullptr, true);
  // A start before an item that continues a line is the end of the item
  // before; no end stands on a list marker.
  if (s < e && so <= ItemOffsetBefore(s) && s > 0 && ItemContinuesPrevious(*GetItem(s)) && !IsMarkerItem(s - 1)) {
    --s;
    so = ItemOffsetAfter(s);
  }
  if (s < e && IsMarkerItem(s)) {
    ++s;
    so = ItemOffsetBefore(s);
  }
  if (e > s && IsMarkerItem(e)) {
    if (eo == 0) {
      --e;
      eo = ItemOffsetAfter(e);
    } else if (e + 1 < ItemCount()) {
      ++e;
      eo = ItemOffsetBefore(e);
    }
  }
  const TRDIntegerList lists = CollectListNumbers(s, e);
  const bool firstWhole = so <= ItemOffsetBefore(s) && (e > s || eo >= ItemOffsetAfter(s));
  // The line state of the item after the first one (the item that goes
  // first after it).
  const TRDItemOptions nextOptions = s + 1 < ItemCount() ? GetItem(s + 1)->ItemOptions : TRDItemOptions();

  // One persistent checkpoint of the deleted range survives.
  int source = -1;
  if (so <= ItemOffsetBefore(s) && HasPersistentCheckpoint(s)) source = s;
  for (int i = s + 1; i < e && source < 0 && !StartsParagraph(i); ++i)
    if (HasPersistentCheckpoint(i)) source = i;
  if (source < 0 && e > s && eo >= ItemOffsetAfter(e) && !StartsParagraph(e) && HasPersistentCheckpoint(e)) source = e;
  std::unique_ptr<TRDCPInfo> savedCP;
  if (source >= 0) {
    const int target = so > ItemOffsetBefore(s) || s == 0 || StartsParagraph(s) ? s : s - 1;
    if (target != s || !firstWhole)
      MoveCheckpoint(source, target);
    else
      savedCP = CreateCheckpointFromData(*GetItemCheckpoint(source));
  }

  bool flag = false, lastCut = false, reachesLineEnd = false;
  if (e > s) {
    if (eo < ItemOffsetAfter(e)) {
      if (IsTextItem(e) && eo > 1) UndoableDeleteSubstring(e, 1, eo - 1);
      lastCut = true;
    } else {
      flag = UndoableDeleteItem(e) || flag;
      reachesLineEnd = e >= ItemCount() || StartsNewLine(e);
    }
    if (e - s > 1) flag = UndoableDeleteItems(s + 1, e - 1) || flag;
  } else {
    reachesLineEnd = s + 1 >= ItemCount() || StartsNewLine(s + 1);
  }

  int caretItem = s, caretOffs = so;
  if (firstWhole) {
    TCustomRDItemInfo& first = *GetItem(s);
    const TRDItemOptions options = first.ItemOptions;
    const int32_t para = first.ParaNo;
    const bool followsMarker = s > 0 && IsMarkerItem(s - 1);
    // (Nothing continues a full-line item: one that ends the deletion ends
    // the list marker's line.)
    if (followsMarker && s + 1 < ItemCount() && IsFullLineItemNo(s + 1)) reachesLineEnd = true;
    if (reachesLineEnd && (s == 0 || StartsNewLine(s) || followsMarker)) {
      // An empty text item keeps the line.
      std::unique_ptr<TCustomRDItemInfo> empty = NewTextItem(curTextStyleNo_, para);
      TakeLineOptions(*empty, options);
      if (tag) empty->Tag = *tag;
      empty->Checkpoint = std::move(savedCP);
      flag = UndoableDeleteItem(s) || flag;
      flag = UndoableInsertItem(s, std::string(), std::move(empty), false) || flag;
      caretOffs = 1;
    } else if (s > 0 && (ItemContinuesPrevious(first) || s == ItemCount() - 1)) {
      flag = UndoableDeleteItem(s) || flag;
      caretItem = s - 1;
      caretOffs = ItemOffsetAfter(caretItem);
      if (lastCut && s < ItemCount() && !ItemContinuesPrevious(*GetItem(s)))
        flag = UndoableSetParaStart(s, true, -1) || flag;
      if (savedCP && !GetItemCheckpoint(caretItem)) UndoableAddCheckpoint(caretItem, std::move(savedCP));
    } else {
      // The item after it takes its place at the line start, in the removed
      // item's paragraph style.
      flag = UndoableDeleteItem(s) || flag;
      if (s == 0 || !ItemHasProtection(s, rdprParaStartProtect)) {
        if (ItemContinuesPrevious(*GetItem(s))) flag = UndoableSetParaStart(s, false, para) || flag;
        flag = SetLineState(s, options) || flag;
      }
      caretOffs = ItemOffsetBefore(s);
      if (savedCP && !GetItemCheckpoint(s)) UndoableAddCheckpoint(s, std::move(savedCP));
    }
  } else {
    if (IsTextItem(s)) {
      const int count = (e == s ? eo : ItemOffsetAfter(s)) - so;
      if (count > 0) UndoableDeleteSubstring(s, so, count);
    }
    // An item cut at its head continues the line. Nothing continues a
    // full-line item: the item now after one takes the place of the item
    // that followed it.
    if (s + 1 < ItemCount()) {
      if (IsFullLineItemNo(s))
        flag = SetLineState(s + 1, nextOptions) || flag;
      else if (lastCut)
        flag = SetLineState(s + 1, TRDItemOptions{rdioSameLineAsPrevious}) || flag;
    }
  }

  // What is left at the seam joins when it can.
  if (caretItem >= 0 && caretItem + 1 < ItemCount() &&
      CanMergeTextItems(caretItem, GetItem(caretItem), false, GetItem(caretItem + 1)))
    flag = JoinTextItems(caretItem) || flag;
  // The caret's paragraph is one paragraph in one style.
  if (caretItem >= 0) flag = SetParaStyleOf(caretItem, GetItem(caretItem)->ParaNo) || flag;
  RenumberListsAfter(caretItem, lists);
  Relayout(flag);
  SetCaretItemPos(std::max(caretItem, 0), caretOffs);
  PlaceCaret();
  NotifyChanged(true);
  return true;
}

// ===========================================================================
// Paragraph styles and lists
// ===========================================================================

void TRDEditRDData::ApplyParaStyle(int paraNo, bool convert) {
  if (!GetStyle() || ItemCount() == 0) return;
  int s = 0, so = 0, e = 0, eo = 0;
  GetSelBounds(s, so, e, eo, true);
  if (s < 0 || e < 0) return;
  int first = 0, last = 0;
  ExpandToParas(std::min(s, e), std::max(s, e), first, last);
  TRDItemPosition selStart, selEnd;
  StoreSelection(selStart, selEnd);
  const int caretItem = CaretItemNo(), caretOffs = CaretOffsetInItem();
  bool flag = false;
  if (convert) {
    IRDEditor* editor = Editor();
    TRDIntegerList styles;
    for (int i = first; i <= last; ++i)
      styles.Add(editor ? editor->ConvertParaStyle(GetItem(i)->ParaNo, paraNo) : paraNo);
    flag = UndoableRestoreParas(first, styles);
  } else {
    flag = UndoableSetParaRange(first, last, paraNo);
  }
  Relayout(flag);
  RestoreSelection(selStart, selEnd);
  if (caretItem >= 0) SetCaretItemPos(caretItem, caretOffs);
  PlaceCaret();
  NotifyChanged(true);
}

TRDIntegerList TRDEditRDData::CollectListNumbers(int first, int last) {
  TRDIntegerList lists;
  const TRDStyle* style = GetStyle();
  if (!style) return lists;
  for (int i = std::max(first, 0); i <= last && i < ItemCount(); ++i) {
    const auto* marker = dynamic_cast<const TRDMarkerItemInfo*>(GetItem(i));
    if (!marker) continue;
    const TRDListInfo* list = marker->GetListInfo(*style);
    if (list && list->HasNumbering()) lists.AddUnique(marker->ListNo);
  }
  return lists;
}

void TRDEditRDData::RenumberListsAfter(int firstItemNo, const TRDIntegerList& listNos) {
  if (listNos.Empty()) return;
  int firstMarker = -1, lastMarker = -1;
  for (int i = std::max(firstItemNo + 1, 0); i < ItemCount(); ++i) {
    const auto* marker = dynamic_cast<const TRDMarkerItemInfo*>(GetItem(i));
    if (!marker || listNos.IndexOf(marker->ListNo) < 0) continue;
    if (firstMarker < 0) firstMarker = i;
    lastMarker = i;
  }
  if (firstMarker < 0) {
    RecordReformatRange(-1, -1, true);
    return;
  }
  if (IRDMarkerList* markers = GetMarkers(false)) {
    const int index = markers->IndexOfMarker(GetItem(firstMarker));
    if (index >= 0) markers->Renumber(index, GetStyle());
  }
  NoteItemsChanged(firstMarker, lastMarker);
  RecordReformatRange(firstMarker, lastMarker, false);
}

// ===========================================================================
// Document streams
// ===========================================================================

bool TRDEditRDData::InsertDocumentStream(std::string_view stream) {
  if (!GetStyle() || ActiveSubData()) {
    Beep();
    return false;
  }
  const int caretItem = CaretItemNo(), caretOffs = CaretOffsetInItem();
  // The block goes between items: after the caret's item when the caret is
  // at its end (the block continues the caret's line), before it when the
  // caret is at its start (the block takes the item's place in its line).
  // A caret inside a text item splits the item once the block is in.
  int at = ItemCount();
  bool split = false;
  if (caretItem >= 0) {
    if (caretOffs >= ItemOffsetAfter(caretItem)) {
      at = caretItem + 1;
    } else if (caretOffs <= ItemOffsetBefore(caretItem)) {
      at = caretItem;
    } else {
      if (ItemHasProtection(caretItem, rdprModifyProtect)) {
        Beep();
        return false;
      }
      at = caretItem + 1;
      split = true;
    }
  }
  const bool takesLineStart = at == caretItem && StartsNewLine(at);
  const TRDItemOptions placeOptions = takesLineStart ? GetItem(at)->ItemOptions : TRDItemOptions();
  int32_t firstPara = -1;
  if (at == 0 || IsFullLineItemNo(at - 1) || takesLineStart)
    firstPara = at < ItemCount() ? GetItem(at)->ParaNo : curParaStyleNo_;
  const uint64_t changes = ChangeCount();
  BeginUndoGroup(rdutInsert, true);
  const int before = ItemCount();
  const bool hadEndCheckpoint = PendingCheckpoint() != nullptr;
  int index = at, inserted = 0;
  TColor color = GetColor();
  bool ok = false;
  try {
    ok = ReadDocumentStream(stream, index, inserted, true, false, firstPara, nullptr, color, nullptr);
  } catch (const std::exception&) {
    ok = false;
  }
  // What went in is recorded and laid out, also when the stream failed part
  // way. A checkpoint the stream left at the document's end is recorded as
  // well: it is taken back and attached again through the primitive.
  if (!hadEndCheckpoint && PendingCheckpoint()) {
    std::unique_ptr<TRDCPInfo> cp = ReleasePendingCheckpoint();
    SetCheckpointCount(CheckpointCount() - 1);
    UndoableAddCheckpoint(-1, std::move(cp));
  }
  const int count = ItemCount() - before;
  if (count > 0) {
    RecordInsertItems(at, count, false);
    int next = at + count;
    bool widthChanged = split && SplitTextItem(caretItem, caretOffs, next);
    // The block takes the soft line's place (a list marker leading it stays
    // a paragraph start).
    if (takesLineStart && placeOptions.Contains(rdioLineBreakBefore))
      widthChanged = SetLineState(at, TRDItemOptions{rdioLineBreakBefore}) || widthChanged;
    if (next < ItemCount()) {
      if (IsFullLineItemNo(next - 1)) {
        // What follows a full-line item starts a paragraph, in its own style.
        // (It takes the block's style first, as redoing the insertion gives
        // it, so that the redo too ends with its own style.)
        if (!StartsParagraph(next)) {
          const int32_t own = GetItem(next)->ParaNo;
          widthChanged = UndoableSetParaRange(next, RunEnd(*this, next), GetItem(next - 1)->ParaNo) || widthChanged;
          widthChanged = SetLineState(next, TRDItemOptions()) || widthChanged;
          widthChanged = UndoableSetParaRange(next, RunEnd(*this, next), own) || widthChanged;
        }
      } else if (takesLineStart && !IsFullLineItemNo(next)) {
        if (placeOptions.Contains(rdioPageBreakBefore)) UndoableSetPageBreak(at, true);
        widthChanged = UndoableSetParaStart(next, true, -1) || widthChanged;
      } else if (!StartsParagraph(next)) {
        widthChanged = UndoableSetParaRange(next, RunEnd(*this, next), GetItem(next - 1)->ParaNo) || widthChanged;
      }
    }
    // The caret goes behind the block; mergeable text joins at both seams.
    TCustomRDItemInfo* last = GetItem(next - 1);
    int lastOffs = ItemOffsetAfter(next - 1);
    if (next < ItemCount() && CanMergeTextItems(next - 1, last, false, GetItem(next)))
      widthChanged = JoinTextItems(next - 1) || widthChanged;
    if (at > 0 && at < ItemCount() && CanMergeTextItems(at - 1, GetItem(at - 1), false, GetItem(at))) {
      const bool lastJoined = GetItem(at) == last;
      const int headEnd = ItemOffsetAfter(at - 1);
      const int countBefore = ItemCount();
      widthChanged = JoinTextItems(at - 1) || widthChanged;
      // (Unicode and plain text stay apart.)
      if (lastJoined && ItemCount() < countBefore) {
        last = GetItem(at - 1);
        lastOffs += headEnd - 1;
      }
    }
    const int lastItem = FindItemFrom(std::max(at - 1, 0), last);
    widthChanged = widthChanged || CalcMinRangeWidth(std::max(at - 1, 0), std::max(lastItem, 0)) > DocumentWidth();
    RenumberListsAfter(lastItem, CollectListNumbers(at, lastItem));
    Relayout(widthChanged);
    if (lastItem >= 0) SetCaretItemPos(lastItem, lastOffs);
    PlaceCaret();
  } else {
    // Nothing went in: an opened group stays empty and goes again.
    Relayout(false);
    UndoList().DropEmptyLastGroup();
  }
  if (ChangeCount() != changes) NotifyChanged(true);
  if (!ok) {
    InvalidateOwner();
    Beep();
  }
  return ok;
}

}  // namespace richdoc
