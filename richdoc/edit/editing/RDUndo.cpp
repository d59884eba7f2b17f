/*
 * Undoes and redoes edits by keeping groups of records. Each record's Perform reverses one change
 * through an Undoable primitive of TRDEditRDData, or in a few cases edits the item text directly.
 * TRDUndoList holds the groups. It merges consecutive typed characters into a single typing
 * record, and Perform replays the last group's records from last to first. Before replaying,
 * Perform opens a matching group on the opposite side: a redo group for an undo, an undo group for
 * a redo. While replaying, it uses the records' width tests to choose between a partial and a full
 * relayout, then puts the caret back. A group is deleted only once it is used up, so a typing
 * group is undone one character per call.
 */
#include "richdoc/edit/editing/RDUndo.h"

#include <algorithm>
#include <stdexcept>

#include "richdoc/core/base/RDError.h"
#include "richdoc/edit/editing/RDEditRDData.h"

namespace richdoc {

// ===========================================================================
// Records
// ===========================================================================

TRDUndoInfo::~TRDUndoInfo() = default;

// Owner is set by the list that took the record (AppendRecord, RecordTypedChar,
// RecordRedoTypedChars); that list's RDData is the document the record changes.
TRDEditRDData& TRDUndoInfo::GetRDData() const { return *Owner->RDData(); }

// An item number outside the document answers 0 instead of indexing past the end, for example
// after the item has been removed.
int TRDUndoInfo::ItemMinWidth(int itemNo) const {
  TRDEditRDData& data = GetRDData();
  return itemNo >= 0 && itemNo < data.ItemCount() ? data.CalcMinItemWidth(itemNo) : 0;
}

// True when the item's minimum width changed and either the old width filled the document (so it
// may now shrink) or the new one is wider than it. With a document width of 500: old 500 and new
// 300 gives true; old 200 and new 300 gives false.
bool TRDUndoInfo::WidthTest(int itemNo, int oldWidth) const {
  const int newWidth = ItemMinWidth(itemNo);
  const int docWidth = GetRDData().DocumentWidth();
  return newWidth != oldWidth && (oldWidth >= docWidth || newWidth > docWidth);
}

// A negative ItemNo leaves first and last as the caller set them; a LastAffectedItemNo of -1 means
// the single item ItemNo.
void TRDUndoItemNoInfo::GetAffectedRange(int& first, int& last) const {
  if (ItemNo < 0) return;
  first = ItemNo;
  last = LastAffectedItemNo == -1 ? ItemNo : LastAffectedItemNo;
}

TRDUndoReformateRange::TRDUndoReformateRange(int itemNo, int lastItemNo, bool wholeDocument)
    : TRDUndoItemNoInfo(rdukReformat, itemNo), WholeDocument(wholeDocument) {
  LastAffectedItemNo = lastItemNo;
}

void TRDUndoReformateRange::Perform() {
  TRDEditRDData& data = GetRDData();
  data.RecordReformatRange(ItemNo, LastAffectedItemNo, WholeDocument);
  // std::max handles a LastAffectedItemNo of -1: ItemNo 4 with -1 notes items 4..4.
  if (!WholeDocument && ItemNo >= 0) data.NoteItemsChanged(ItemNo, std::max(ItemNo, LastAffectedItemNo));
}

void TRDUndoResizeInfo::Perform() {
  // The minimum width is taken before the item changes, so it describes the item as it was before
  // this record ran.
  oldMinWidth_ = ItemMinWidth(ItemNo);
  GetRDData().UndoableResizeItem(ItemNo, OldWidth, false, OldHeight);
}

void TRDUndoParaInfo::GetAffectedRange(int& first, int& last) const {
  first = ItemNo;
  // The range reaches one past the records' items: ItemNo 5 and Count 3 give 5..8, while Perform
  // restores 5..7.
  last = ItemNo + Count;
}

void TRDUndoParaInfo::Perform() { Flag = GetRDData().UndoableSetParaRange(ItemNo, ItemNo + Count - 1, ParaNo); }

void TRDUndoStyleNoInfo::Perform() {
  oldMinWidth_ = ItemMinWidth(ItemNo);
  GetRDData().UndoableSetStyleNo(ItemNo, OldStyleNo);
}

void TRDUndoNewLineInfo::Perform() { Flag = GetRDData().UndoableSetParaStart(ItemNo, OldContinues, OldParaNo); }

void TRDUndoBRInfo::Perform() { GetRDData().UndoableSetLineBreak(ItemNo, OldLineBreak); }

void TRDUndoPageBreakInfo::Perform() { GetRDData().SetOwnPageBreak(ItemNo, OldPageBreak); }

void TRDUndoExtraIntProperty::Perform() {
  oldMinWidth_ = ItemMinWidth(ItemNo);
  GetRDData().UndoableSetIntProperty(ItemNo, Code, OldValue);
}

void TRDUndoInsertSubstringInfo::Perform() {
  oldMinWidth_ = ItemMinWidth(ItemNo);
  GetRDData().UndoableDeleteSubstring(ItemNo, Offset, Length);
}

// Removes only the last character of the typed run and shortens Length by one; the list keeps the
// group until Length reaches 0. Offset counts characters from 1, and a Wide character takes two
// bytes. Example: Offset 3, Length 2, narrow: at = 3, the character at position 4; afterwards
// Length is 1.
void TRDUndoTypingInfo::Perform() {
  TRDEditRDData& data = GetRDData();
  oldMinWidth_ = ItemMinWidth(ItemNo);
  if (Length <= 0 || ItemNo < 0 || ItemNo >= data.ItemCount()) return;
  const size_t width = Wide ? 2 : 1;
  std::string& text = data.Items().MutableText(ItemNo);
  // The last typed character: position Offset + Length - 1 (from 1).
  const size_t at = static_cast<size_t>(Offset + Length - 2) * width;
  // A text shorter than the recorded run no longer matches the record, so it throws rather than
  // erasing the wrong bytes.
  if (at + width > text.size()) throw std::runtime_error(errUndo);
  const std::string removed = text.substr(at, width);
  text.erase(at, width);
  --Length;
  data.NoteItemsChanged(ItemNo, ItemNo);
  // Recorded straight into the redo list so that successive undos extend one redo typing record.
  // The position passed is just past the removed character: 3 + 1 + 1 = 5 in the example above.
  data.RedoList().RecordRedoTypedChars(removed, ItemNo, Offset + Length + 1);
}

bool TRDUndoInsertItemsInfo::NeedsFullFormatBefore() {
  TRDEditRDData& data = GetRDData();
  // Removing items whose minimal width fills the document may narrow it, which requires a full
  // format first.
  return Count > 0 && data.CalcMinRangeWidth(ItemNo, ItemNo + Count - 1) >= data.DocumentWidth();
}

void TRDUndoInsertItemsInfo::Perform() { Flag = GetRDData().UndoableDeleteItems(ItemNo, ItemNo + Count - 1); }

bool TRDUndoInsertItemInfo::NeedsFullFormatBefore() {
  return ItemMinWidth(ItemNo) >= GetRDData().DocumentWidth();
}

void TRDUndoInsertItemInfo::Perform() { Flag = GetRDData().UndoableDeleteItem(ItemNo); }

void TRDUndoTagInfo::Perform() { GetRDData().UndoableSetTag(ItemNo, OldTag); }

void TRDUndoAddCPInfo::Perform() { GetRDData().UndoableDeleteCheckpoint(ItemNo); }

void TRDUndoDeleteCPInfo::Perform() { GetRDData().UndoableAddCheckpoint(ItemNo, std::move(Checkpoint)); }

std::unique_ptr<TRDUndoModifyItemProps> TRDUndoModifyItemProps::CreateOpposite() const {
  // The opposite record keeps only the item number; its size and width flags start unset.
  return std::make_unique<TRDUndoModifyItemProps>(ItemNo);
}

bool TRDUndoModifyItemProps::NeedsFullFormatBefore() {
  // Only changes that affect both size and width count. The width kept here is the one
  // NeedsFullFormatAfter compares against.
  if (!AffectsSize || !AffectsWidth) return false;
  oldMinWidth_ = ItemMinWidth(ItemNo);
  return oldMinWidth_ >= GetRDData().DocumentWidth();
}

bool TRDUndoModifyItemProps::NeedsFullFormatAfter() {
  if (!AffectsSize || !AffectsWidth) return false;
  const int width = ItemMinWidth(ItemNo);
  return width != oldMinWidth_ && width > GetRDData().DocumentWidth();
}

std::unique_ptr<TRDUndoModifyItemProps> TRDUndoModifyItemTerminator::CreateOpposite() const {
  return std::make_unique<TRDUndoModifyItemTerminator>(ItemNo, !Opening);
}

// Performing a bracket records the opposite bracket, with Opening flipped, and does not change the
// item.
void TRDUndoModifyItemTerminator::Perform() { GetRDData().RecordModifyItemTerminator(ItemNo, !Opening); }

void TRDUndoDeleteSubstringInfo::Perform() {
  oldMinWidth_ = ItemMinWidth(ItemNo);
  GetRDData().UndoableInsertSubstring(ItemNo, Offset, Text);
}

// Text holds the characters last typed first, and Offset is the position just past them. Example:
// Offset 5 with one narrow character gives position 4 and at = 3, which puts the character back
// where the typing undo removed it. RecordTypedChar at that position then extends the matching
// undo typing record.
void TRDRedoTypingInfo::Perform() {
  TRDEditRDData& data = GetRDData();
  oldMinWidth_ = ItemMinWidth(ItemNo);
  const size_t width = Wide ? 2 : 1;
  if (Text.size() < width || ItemNo < 0 || ItemNo >= data.ItemCount()) return;
  const int count = static_cast<int>(Text.size() / width);
  const int position = Offset - count;
  std::string& text = data.Items().MutableText(ItemNo);
  const size_t at = static_cast<size_t>(position - 1) * width;
  if (position < 1 || at > text.size()) throw std::runtime_error(errUndo);
  // The characters are kept last typed first: the one to put back is last.
  text.insert(at, Text, Text.size() - width, width);
  Text.erase(Text.size() - width);
  data.NoteItemsChanged(ItemNo, ItemNo);
  data.UndoList().RecordTypedChar(ItemNo, position, Wide);
}

bool TRDUndoDeleteItemInfo::NeedsFullFormatAfter() {
  return Flag || ItemMinWidth(ItemNo) > GetRDData().DocumentWidth();
}

void TRDUndoDeleteItemInfo::Perform() {
  Flag = GetRDData().UndoableInsertItem(ItemNo, std::move(Text), std::move(Item), true);
}

// EndItemNo is -1 until Perform has run; until then the range is taken from the size of List, one
// past its items.
void TRDUndoItemRangeInfo::GetAffectedRange(int& first, int& last) const {
  first = StartItemNo;
  last = EndItemNo == -1 ? StartItemNo + static_cast<int>(List.size()) : EndItemNo;
}

bool TRDUndoDeleteItemsInfo::NeedsFullFormatAfter() {
  TRDEditRDData& data = GetRDData();
  return Flag || (EndItemNo >= StartItemNo && data.CalcMinRangeWidth(StartItemNo, EndItemNo) > data.DocumentWidth());
}

void TRDUndoDeleteItemsInfo::Perform() {
  // EndItemNo is fixed before List is handed over, because NeedsFullFormatAfter and
  // GetAffectedRange need it once List is empty.
  EndItemNo = StartItemNo + static_cast<int>(List.size()) - 1;
  TRDItemTextList items = std::move(List);
  List.clear();
  Flag = GetRDData().UndoableInsertItems(StartItemNo, std::move(items), true);
}

void TRDUndoParaListInfo::GetAffectedRange(int& first, int& last) const {
  first = StartItemNo;
  last = StartItemNo + List.Count();
}

void TRDUndoParaListInfo::Perform() { Flag = GetRDData().UndoableRestoreParas(StartItemNo, List); }

TRDCompositeUndo::TRDCompositeUndo(TRDUndoRecordKind kind, int itemNo, std::unique_ptr<TRDUndoList> list)
    : TRDUndoInfo(kind), ItemNo(itemNo), List(std::move(list)) {}

TRDCompositeUndo::~TRDCompositeUndo() = default;

void TRDCompositeUndo::Perform() {
  // Undoes the nested list's last group on the same document; that list deletes the group once it
  // is used up, which is how the outer list sees this record as exhausted.
  if (List && !List->Empty()) List->PerformUndo(GetRDData());
}

// ===========================================================================
// Lists
// ===========================================================================

namespace {

// The group holds exactly one record and it is a typing record.
bool IsTypingGroup(const TRDUndoInfos& group) {
  return group.Count() == 1 && group.First()->Kind == rdukTyping;
}

}  // namespace

void TRDUndoList::TrimTo(int count) {
  while (Count() > std::max(count, 0)) Delete(0);
}

void TRDUndoList::SetLimit(int value) {
  limit_ = value;
  // A negative limit means no limit; 0 empties the list and makes OpenGroup refuse.
  if (value >= 0) TrimTo(value);
}

void TRDUndoList::DropEmptyLastGroup() {
  // Only outside group mode, so that a group still being filled is not dropped.
  if (GroupModeCount == 0 && !Empty() && Last()->Empty()) Delete(Count() - 1);
}

void TRDUndoList::TakeEmptyLastGroup(int& caretItemNo, int& caretOffs, std::string& caption) {
  if (Empty() || !Last()->Empty()) return;
  caretItemNo = Last()->CaretItemNo;
  caretOffs = Last()->CaretOffs;
  caption = Last()->Caption;
  Delete(Count() - 1);
}

bool TRDUndoList::OpenGroup(TRDUndoGroupKind kind, const std::string& caption, int caretOffs, int caretItemNo) {
  if (limit_ == 0) return false;
  // A nested opening joins the current last group, unless that group is a typing group, which
  // accepts no other records (AppendRecord throws). The answer is false only at limit 0, when
  // nothing is recorded.
  if (GroupModeCount > 0 && !Empty() && !IsTypingGroup(*Last())) return true;
  // An empty last group gives its place (and caret and caption) to the new
  // one; then the oldest groups go while the list is at its limit.
  std::string text = caption;
  TakeEmptyLastGroup(caretItemNo, caretOffs, text);
  // Trimming to one below the limit leaves room: with a limit of 3 and 3 groups, the oldest goes
  // and the new one makes 3 again.
  if (limit_ > 0) TrimTo(limit_ - 1);
  AddNew(kind, std::move(text), caretItemNo, caretOffs);
  return true;
}

TRDUndoGroupKind TRDUndoList::LastGroupKind() const { return Empty() ? rdutNone : Last()->Kind; }

void TRDUndoList::AppendRecord(std::unique_ptr<TRDUndoInfo> record) {
  if (Empty()) throw ERichDocError(errModifyEmptyUndoList);
  if (IsTypingGroup(*Last())) throw ERichDocError(errIncorrectUndoAdding);
  record->Owner = this;
  Last()->Add(std::move(record));
}

// A character extends the last typing record when it lands on the same item right after the run.
// With Offset 3 and Length 2, a character at offset 5 merges and the caret moves one right; any
// other position opens a new group.
void TRDUndoList::RecordTypedChar(int itemNo, int offset, bool wide) {
  if (limit_ == 0) return;
  if (!Empty() && Last()->Empty()) Delete(Count() - 1);
  if (!Empty() && !Last()->Empty()) {
    TRDUndoInfos& group = *Last();
    if (auto* typing = dynamic_cast<TRDUndoTypingInfo*>(group.First());
        typing && typing->ItemNo == itemNo && typing->Offset + typing->Length == offset) {
      ++typing->Length;
      ++group.CaretOffs;
      return;
    }
  }
  if (!OpenGroup(rdutTyping, std::string(), offset, itemNo)) return;
  auto record = std::make_unique<TRDUndoTypingInfo>(itemNo, offset, wide);
  record->Owner = this;
  Last()->Add(std::move(record));
}

// Undos walk backward, so chars merge when position equals the start of the run already stored;
// the caret then moves one left. A chars string longer than one byte marks the record as Wide.
void TRDUndoList::RecordRedoTypedChars(const std::string& chars, int itemNo, int position) {
  if (!Empty() && Last()->Empty()) Delete(Count() - 1);
  if (!Empty() && !Last()->Empty()) {
    TRDUndoInfos& group = *Last();
    if (auto* redo = dynamic_cast<TRDRedoTypingInfo*>(group.First()); redo && redo->ItemNo == itemNo) {
      const int count = static_cast<int>(redo->Text.size() / (redo->Wide ? 2 : 1));
      if (redo->Offset - count == position) {
        redo->Text += chars;
        --group.CaretOffs;
        return;
      }
    }
  }
  if (!OpenGroup(rdutTyping, std::string(), position, itemNo)) return;
  auto record = std::make_unique<TRDRedoTypingInfo>(itemNo, position, chars, chars.size() > 1);
  record->Owner = this;
  Last()->Add(std::move(record));
}

void TRDUndoList::PerformUndo(TRDEditRDData& rdData) { Perform(rdData, true); }

void TRDUndoList::PerformRedo(TRDEditRDData& rdData) { Perform(rdData, false); }

// The group is performed from its last record back to its first. Anything the document had not
// laid out yet is laid out before the records run, so the final Relayout covers only what they
// touched.
void TRDUndoList::Perform(TRDEditRDData& rdData, bool undo) {
  if (Empty()) throw ERichDocError(errUndoBufferEmpty);
  TRDUndoInfos* group = Last();
  if (undo)
    rdData.BeginRedoGroup(group->Kind, group->Caption);
  else
    rdData.BeginUndoGroupWithCaption(group->Kind, group->Caption, true);

  if (!group->Empty()) {
    rdData.Deselect(nullptr, true);
    // Whatever was left to lay out goes first: what the records touch is
    // gathered from now on.
    if (rdData.HasChanges()) rdData.Relayout(false);
    bool needsFormat = false, whole = false;
    for (int i = group->Count() - 1; i >= 0; --i) {
      needsFormat = needsFormat || (*group)[i]->NeedsFormat();
      whole = whole || (*group)[i]->NeedsWholeFormat();
    }
    // The records between two brackets are performed without width
    // questions: the brackets answer for them.
    bool full = false;
    int depth = 0;
    TRDUndoModifyItemTerminator* closing = nullptr;
    for (int i = group->Count() - 1; i >= 0; --i) {
      TRDUndoInfo& record = *(*group)[i];
      // Once full is set it stays set for the rest of the group, provided some record needs
      // formatting at all.
      if (depth == 0) full = needsFormat && (full || record.NeedsFullFormatBefore());
      if (auto* bracket = dynamic_cast<TRDUndoModifyItemTerminator*>(&record)) {
        if (!bracket->Opening) {
          if (depth == 0) closing = bracket;
          ++depth;
        } else if (depth > 0 && --depth == 0 && closing) {
          bracket->AffectsSize = closing->AffectsSize;
          bracket->AffectsWidth = closing->AffectsWidth;
          // When the outermost opening bracket is reached, it takes the size and width flags from
          // its matching closing bracket and captures the width before the records between them
          // are undone.
          bracket->NeedsFullFormatBefore();
        }
      }
      record.Perform();
      if (depth == 0) full = needsFormat && (full || record.NeedsFullFormatAfter());
    }
    rdData.Relayout(full);
    if (!rdData.InplaceEditorActive() && rdData.ItemCount() > 0) {
      // The group's caret item is clamped into the document, because the records may have removed
      // items.
      const int itemNo = std::clamp(group->CaretItemNo, 0, rdData.ItemCount() - 1);
      rdData.SetSelBounds(itemNo, group->CaretOffs, itemNo, group->CaretOffs);
    }
    rdData.InvalidateOwner();
    if (whole) rdData.Format(false, true, false, false, nullptr, 0, false);
  }

  // A typing group stays until its last character is undone (or redone).
  bool exhausted = true, typing = false;
  if (!group->Empty()) {
    TRDUndoInfo* first = group->First();
    if (auto* t = dynamic_cast<TRDUndoTypingInfo*>(first)) {
      exhausted = t->Length <= 0;
      typing = true;
    } else if (auto* r = dynamic_cast<TRDRedoTypingInfo*>(first)) {
      exhausted = r->Text.empty();
      typing = true;
    } else if (auto* c = dynamic_cast<TRDCompositeUndo*>(first)) {
      exhausted = !c->List || c->List->Empty();
    }
  }
  // The group is looked up again rather than taken as the last; if it is no longer in the list,
  // nothing is deleted.
  const int index = IndexOf(group);
  if (index < 0) return;
  if (exhausted)
    Delete(index);
  else if (typing)
    group->CaretOffs += undo ? -1 : 1;
}

}  // namespace richdoc
