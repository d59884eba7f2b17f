// Undo and redo of the editor's document data.
//
// Every change the editor makes goes through an undoable primitive of
// TRDEditRDData (RDEditRDData.h): the primitive first appends a record
// that says how to reverse it, then changes the data. Records are collected
// in groups, one per user action (TRDUndoInfos); a TRDUndoList holds the
// groups, oldest first. The data owns two lists: the undo list and the redo
// list. Undoing a group performs its records from the last to the first;
// performing a record calls the very primitive that reverses it, and that
// primitive records its own reversing record into the other list, so undo
// fills the redo list and redo the undo list. Typing is the one exception:
// a run of typed characters is one record that undo takes back one
// character at a time (TRDUndoTypingInfo, TRDRedoTypingInfo).
//
// A list's Limit is the number of groups it keeps (-1: unlimited, 0: undo
// is off and nothing is recorded); the oldest groups go first.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "richdoc/core/base/RDLists.h"
#include "richdoc/core/base/RDTag.h"
#include "richdoc/core/items/RDItem.h"

namespace richdoc {

class TRDEditRDData;
class TRDUndoList;

// ---------------------------------------------------------------------------
// Kinds
// ---------------------------------------------------------------------------

// Kinds of groups (one user action each). The editor control passes other
// numbers through as they are.
using TRDUndoGroupKind = uint8_t;
inline constexpr TRDUndoGroupKind rdutNone = 0;        // an empty list reports it
inline constexpr TRDUndoGroupKind rdutDelete = 1;      // selection delete, Delete, Backspace
inline constexpr TRDUndoGroupKind rdutInsert = 2;      // inserted text, files, streams, items
inline constexpr TRDUndoGroupKind rdutPara = 4;        // Enter, Shift+Enter, typing several characters
inline constexpr TRDUndoGroupKind rdutTyping = 7;      // a run of typed characters
inline constexpr TRDUndoGroupKind rdutModifyItem = 13; // resizing, item property changes

// Kinds of records.
enum TRDUndoRecordKind : uint8_t {
  rdukReformat = 0,
  rdukDeleteItem = 1,
  rdukDeleteItems = 2,
  rdukDeleteSubstring = 3,
  rdukInsertItem = 4,
  rdukInsertItems = 5,
  rdukInsertSubstring = 6,
  rdukNewLine = 7,
  rdukBR = 8,
  rdukPara = 9,
  rdukPageBreak = 10,
  rdukTyping = 11,
  rdukTag = 12,
  rdukStyleNo = 13,
  rdukCheckpoint = 14,
  rdukModifyItem = 15,
};

// An item with its text, as the item list keeps them (the records of
// deleted items own such entries).
struct TRDItemText {
  std::string Text;
  std::unique_ptr<TCustomRDItemInfo> Item;
};
using TRDItemTextList = std::vector<TRDItemText>;

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

// One record. The width questions let the group's perform step decide
// between laying out the touched paragraphs and formatting the whole
// document: "old width" is an item's minimal width that Perform measures
// before it changes anything; the width test W is: the minimal width now
// differs from the old width, and either the old width was at least the
// document width or the new width exceeds it.
class TRDUndoInfo {
 public:
  explicit TRDUndoInfo(TRDUndoRecordKind kind) : Kind(kind) {}
  virtual ~TRDUndoInfo();
  TRDUndoInfo(const TRDUndoInfo&) = delete;
  TRDUndoInfo& operator=(const TRDUndoInfo&) = delete;

  TRDUndoRecordKind Kind;
  // The list holding the record (set when it is appended).
  TRDUndoList* Owner = nullptr;
  // The owning list's document data.
  TRDEditRDData& GetRDData() const;

  // Asked before performing: the change may narrow the document.
  virtual bool NeedsFullFormatBefore() { return false; }
  // Asked after performing: the change may widen the document.
  virtual bool NeedsFullFormatAfter() { return false; }
  // The record changes the layout at all.
  virtual bool NeedsFormat() const { return true; }
  // The whole document must be formatted afterwards.
  virtual bool NeedsWholeFormat() const { return false; }
  // Reverses the change (calls a primitive of the data).
  virtual void Perform() {}
  // First and last item touched (left alone when the record knows none).
  virtual void GetAffectedRange(int& first, int& last) const {}
  // Items that performing adds (negative: removes).
  virtual int ItemCountDelta() const { return 0; }

 protected:
  // The width test W for an item whose minimal width was oldWidth.
  bool WidthTest(int itemNo, int oldWidth) const;
  int ItemMinWidth(int itemNo) const;
};

// A record about one item (and the last item its change affected, -1: the
// item itself).
class TRDUndoItemNoInfo : public TRDUndoInfo {
 public:
  TRDUndoItemNoInfo(TRDUndoRecordKind kind, int itemNo) : TRDUndoInfo(kind), ItemNo(itemNo) {}
  int ItemNo;
  int LastAffectedItemNo = -1;
  void GetAffectedRange(int& first, int& last) const override;
};

// Lays out a range again (whole document: everything) without changing
// data; its reverse is the same record.
class TRDUndoReformateRange : public TRDUndoItemNoInfo {
 public:
  TRDUndoReformateRange(int itemNo, int lastItemNo, bool wholeDocument);
  bool WholeDocument;
  bool NeedsWholeFormat() const override { return WholeDocument; }
  void Perform() override;
};

// A control item's previous size.
class TRDUndoResizeInfo : public TRDUndoItemNoInfo {
 public:
  TRDUndoResizeInfo(int itemNo, int oldWidth, int oldHeight)
      : TRDUndoItemNoInfo(rdukModifyItem, itemNo), OldWidth(oldWidth), OldHeight(oldHeight) {}
  int OldWidth, OldHeight;
  bool NeedsFullFormatAfter() override { return WidthTest(ItemNo, oldMinWidth_); }
  void Perform() override;

 private:
  int oldMinWidth_ = 0;
};

// One paragraph style for a range of items (first, count).
class TRDUndoParaInfo : public TRDUndoItemNoInfo {
 public:
  TRDUndoParaInfo(int itemNo, int count, int paraNo)
      : TRDUndoItemNoInfo(rdukPara, itemNo), Count(count), ParaNo(paraNo) {}
  int Count, ParaNo;
  bool Flag = false;
  void GetAffectedRange(int& first, int& last) const override;
  bool NeedsFullFormatAfter() override { return Flag; }
  void Perform() override;
};

// A text item's previous style.
class TRDUndoStyleNoInfo : public TRDUndoItemNoInfo {
 public:
  TRDUndoStyleNoInfo(int itemNo, int oldStyleNo) : TRDUndoItemNoInfo(rdukStyleNo, itemNo), OldStyleNo(oldStyleNo) {}
  int OldStyleNo;
  bool NeedsFullFormatAfter() override { return WidthTest(ItemNo, oldMinWidth_); }
  void Perform() override;

 private:
  int oldMinWidth_ = 0;
};

// Whether an item continued the previous one, and the paragraph style its
// run had.
class TRDUndoNewLineInfo : public TRDUndoItemNoInfo {
 public:
  TRDUndoNewLineInfo(int itemNo, bool oldContinues, int oldParaNo)
      : TRDUndoItemNoInfo(rdukNewLine, itemNo), OldContinues(oldContinues), OldParaNo(oldParaNo) {}
  bool OldContinues;
  int OldParaNo;
  bool Flag = false;
  bool NeedsFullFormatAfter() override { return Flag; }
  void Perform() override;
};

// An item's previous line-break flag.
class TRDUndoBRInfo : public TRDUndoItemNoInfo {
 public:
  TRDUndoBRInfo(int itemNo, bool oldLineBreak) : TRDUndoItemNoInfo(rdukBR, itemNo), OldLineBreak(oldLineBreak) {}
  bool OldLineBreak;
  void Perform() override;
};

// An item's previous page-break flag, on the item that held it (a list
// marker for the item after it): it goes back there.
class TRDUndoPageBreakInfo : public TRDUndoItemNoInfo {
 public:
  TRDUndoPageBreakInfo(int itemNo, bool oldPageBreak)
      : TRDUndoItemNoInfo(rdukPageBreak, itemNo), OldPageBreak(oldPageBreak) {}
  bool OldPageBreak;
  void Perform() override;
};

// An item's previous extra integer property.
class TRDUndoExtraIntProperty : public TRDUndoItemNoInfo {
 public:
  TRDUndoExtraIntProperty(int itemNo, int32_t code, int32_t oldValue)
      : TRDUndoItemNoInfo(rdukModifyItem, itemNo), Code(code), OldValue(oldValue) {}
  int32_t Code, OldValue;
  bool NeedsFullFormatAfter() override { return WidthTest(ItemNo, oldMinWidth_); }
  void Perform() override;

 private:
  int oldMinWidth_ = 0;
};

// Characters inserted into a text item at Offset (Length characters).
class TRDUndoInsertSubstringInfo : public TRDUndoItemNoInfo {
 public:
  TRDUndoInsertSubstringInfo(int itemNo, int offset, int length, TRDUndoRecordKind kind = rdukInsertSubstring)
      : TRDUndoItemNoInfo(kind, itemNo), Offset(offset), Length(length) {}
  int Offset, Length;
  bool NeedsFullFormatAfter() override { return WidthTest(ItemNo, oldMinWidth_); }
  void Perform() override;

 protected:
  int oldMinWidth_ = 0;
};

// A run of typed characters: Length characters from Offset (a character is
// two bytes in a wide-character item). Performing removes the last of them
// only and records it for redo.
class TRDUndoTypingInfo : public TRDUndoInsertSubstringInfo {
 public:
  TRDUndoTypingInfo(int itemNo, int offset, bool wide)
      : TRDUndoInsertSubstringInfo(itemNo, offset, 1, rdukTyping), Wide(wide) {}
  bool Wide;
  void Perform() override;
};

// Items inserted at ItemNo (Count of them).
class TRDUndoInsertItemsInfo : public TRDUndoItemNoInfo {
 public:
  TRDUndoInsertItemsInfo(int itemNo, int count) : TRDUndoItemNoInfo(rdukInsertItems, itemNo), Count(count) {}
  int Count;
  bool Flag = false;
  int ItemCountDelta() const override { return -Count; }
  bool NeedsFullFormatBefore() override;
  bool NeedsFullFormatAfter() override { return Flag; }
  void Perform() override;
};

// One item inserted at ItemNo.
class TRDUndoInsertItemInfo : public TRDUndoItemNoInfo {
 public:
  explicit TRDUndoInsertItemInfo(int itemNo) : TRDUndoItemNoInfo(rdukInsertItem, itemNo) {}
  bool Flag = false;
  int ItemCountDelta() const override { return -1; }
  bool NeedsFullFormatBefore() override;
  bool NeedsFullFormatAfter() override { return Flag; }
  void Perform() override;
};

// An item's previous tag.
class TRDUndoTagInfo : public TRDUndoItemNoInfo {
 public:
  TRDUndoTagInfo(int itemNo, TRDTag oldTag) : TRDUndoItemNoInfo(rdukTag, itemNo), OldTag(std::move(oldTag)) {}
  TRDTag OldTag;
  bool NeedsFormat() const override { return false; }
  void Perform() override;
};

// A checkpoint attached to an item (-1: the document end).
class TRDUndoAddCPInfo : public TRDUndoItemNoInfo {
 public:
  explicit TRDUndoAddCPInfo(int itemNo) : TRDUndoItemNoInfo(rdukCheckpoint, itemNo) {}
  void Perform() override;
};

// A checkpoint detached from an item; the record holds it until performed.
class TRDUndoDeleteCPInfo : public TRDUndoItemNoInfo {
 public:
  TRDUndoDeleteCPInfo(int itemNo, std::unique_ptr<TRDCPInfo> checkpoint)
      : TRDUndoItemNoInfo(rdukCheckpoint, itemNo), Checkpoint(std::move(checkpoint)) {}
  std::unique_ptr<TRDCPInfo> Checkpoint;
  void Perform() override;
};

// A change of an item's properties that the records between two brackets
// make; the brackets answer the width questions for them.
class TRDUndoModifyItemProps : public TRDUndoItemNoInfo {
 public:
  explicit TRDUndoModifyItemProps(int itemNo) : TRDUndoItemNoInfo(rdukModifyItem, itemNo) {}
  bool AffectsSize = true;
  bool AffectsWidth = true;
  // The record to make for the opposite direction: one of the same class.
  virtual std::unique_ptr<TRDUndoModifyItemProps> CreateOpposite() const;
  bool NeedsFormat() const override { return AffectsSize; }
  bool NeedsFullFormatBefore() override;
  bool NeedsFullFormatAfter() override;

 protected:
  int oldMinWidth_ = 0;
};

// One bracket of a property change (opening or closing).
class TRDUndoModifyItemTerminator : public TRDUndoModifyItemProps {
 public:
  TRDUndoModifyItemTerminator(int itemNo, bool opening) : TRDUndoModifyItemProps(itemNo), Opening(opening) {}
  bool Opening;
  std::unique_ptr<TRDUndoModifyItemProps> CreateOpposite() const override;
  void Perform() override;
};

// A record that keeps a string.
class TRDUndoStringInfo : public TRDUndoItemNoInfo {
 public:
  TRDUndoStringInfo(TRDUndoRecordKind kind, int itemNo, std::string text)
      : TRDUndoItemNoInfo(kind, itemNo), Text(std::move(text)) {}
  std::string Text;
};

// ... and an offset in the item.
class TRDUndoSubStringInfo : public TRDUndoStringInfo {
 public:
  TRDUndoSubStringInfo(TRDUndoRecordKind kind, int itemNo, int offset, std::string text)
      : TRDUndoStringInfo(kind, itemNo, std::move(text)), Offset(offset) {}
  int Offset;
};

// Characters removed from a text item at Offset.
class TRDUndoDeleteSubstringInfo : public TRDUndoSubStringInfo {
 public:
  TRDUndoDeleteSubstringInfo(int itemNo, int offset, std::string text)
      : TRDUndoSubStringInfo(rdukDeleteSubstring, itemNo, offset, std::move(text)) {}
  bool NeedsFullFormatAfter() override { return WidthTest(ItemNo, oldMinWidth_); }
  void Perform() override;

 private:
  int oldMinWidth_ = 0;
};

// Typed characters that undo took back: Text holds them in the reverse
// order of typing (the last typed first), Offset is the position behind
// them. Performing puts back one character and records it for undo.
class TRDRedoTypingInfo : public TRDUndoSubStringInfo {
 public:
  TRDRedoTypingInfo(int itemNo, int position, std::string chars, bool wide)
      : TRDUndoSubStringInfo(rdukTyping, itemNo, position, std::move(chars)), Wide(wide) {}
  bool Wide;
  bool NeedsFullFormatAfter() override { return WidthTest(ItemNo, oldMinWidth_); }
  void Perform() override;

 private:
  int oldMinWidth_ = 0;
};

// A record that keeps an item object (owned until performing hands it
// back).
class TRDUndoItemInfo : public TRDUndoStringInfo {
 public:
  TRDUndoItemInfo(TRDUndoRecordKind kind, int itemNo, std::string text, std::unique_ptr<TCustomRDItemInfo> item)
      : TRDUndoStringInfo(kind, itemNo, std::move(text)), Item(std::move(item)) {}
  std::unique_ptr<TCustomRDItemInfo> Item;
};

// An item removed from ItemNo.
class TRDUndoDeleteItemInfo : public TRDUndoItemInfo {
 public:
  TRDUndoDeleteItemInfo(int itemNo, std::string text, std::unique_ptr<TCustomRDItemInfo> item)
      : TRDUndoItemInfo(rdukDeleteItem, itemNo, std::move(text), std::move(item)) {}
  bool Flag = false;
  int ItemCountDelta() const override { return 1; }
  bool NeedsFullFormatAfter() override;
  void Perform() override;
};

// A record that keeps items with their texts (owned until performing hands
// them back).
class TRDUndoStringItemListInfo : public TRDUndoInfo {
 public:
  explicit TRDUndoStringItemListInfo(TRDUndoRecordKind kind) : TRDUndoInfo(kind) {}
  TRDItemTextList List;
};

// ... for the items from StartItemNo to EndItemNo (-1: as many as kept).
class TRDUndoItemRangeInfo : public TRDUndoStringItemListInfo {
 public:
  TRDUndoItemRangeInfo(TRDUndoRecordKind kind, int startItemNo)
      : TRDUndoStringItemListInfo(kind), StartItemNo(startItemNo) {}
  int StartItemNo;
  int EndItemNo = -1;
  void GetAffectedRange(int& first, int& last) const override;
};

// Items removed from StartItemNo on; List holds them from the last to the
// first.
class TRDUndoDeleteItemsInfo : public TRDUndoItemRangeInfo {
 public:
  explicit TRDUndoDeleteItemsInfo(int startItemNo) : TRDUndoItemRangeInfo(rdukDeleteItems, startItemNo) {}
  bool Flag = false;
  int ItemCountDelta() const override { return static_cast<int>(List.size()); }
  bool NeedsFullFormatAfter() override;
  void Perform() override;
};

// A record that keeps a list of numbers.
class TRDUndoListInfo : public TRDUndoInfo {
 public:
  explicit TRDUndoListInfo(TRDUndoRecordKind kind) : TRDUndoInfo(kind) {}
  TRDIntegerList List;
};

// The paragraph style of every item from StartItemNo on.
class TRDUndoParaListInfo : public TRDUndoListInfo {
 public:
  explicit TRDUndoParaListInfo(int startItemNo) : TRDUndoListInfo(rdukPara), StartItemNo(startItemNo) {}
  int StartItemNo;
  bool Flag = false;
  void GetAffectedRange(int& first, int& last) const override;
  bool NeedsFullFormatAfter() override { return Flag; }
  void Perform() override;
};

// A nested list of groups performed as one record (the system makes none;
// a group whose nested list is empty counts as done).
class TRDCompositeUndo : public TRDUndoInfo {
 public:
  TRDCompositeUndo(TRDUndoRecordKind kind, int itemNo, std::unique_ptr<TRDUndoList> list);
  ~TRDCompositeUndo() override;
  int ItemNo;
  std::unique_ptr<TRDUndoList> List;
  bool NeedsFormat() const override { return false; }
  void GetAffectedRange(int& first, int& last) const override {
    first = ItemNo;
    last = ItemNo;
  }
  void Perform() override;
};

// ---------------------------------------------------------------------------
// Groups and lists
// ---------------------------------------------------------------------------

// One group: the records of one user action, with the caret where it stood
// when the group was opened (undoing or redoing the group puts it back).
class TRDUndoInfos : public TRDList<TRDUndoInfo> {
 public:
  TRDUndoInfos(TRDUndoGroupKind kind, std::string caption, int caretItemNo, int caretOffs)
      : Caption(std::move(caption)), Kind(kind), CaretItemNo(caretItemNo), CaretOffs(caretOffs) {}
  std::string Caption;
  TRDUndoGroupKind Kind;
  int CaretItemNo;
  int CaretOffs;
};

class TRDUndoList : public TRDList<TRDUndoInfos> {
 public:
  explicit TRDUndoList(TRDEditRDData* rdData) : rdData_(rdData) {}

  TRDEditRDData* RDData() const { return rdData_; }

  // Groups kept at most (-1: unlimited, 0: nothing is recorded). Setting a
  // limit drops the oldest groups beyond it at once.
  int Limit() const { return limit_; }
  void SetLimit(int value);
  // While above 0, new groups join the last one (see OpenGroup).
  int GroupModeCount = 0;

  // Opens a group at the caret position given: false when Limit is 0.
  // In group mode the last group is continued instead (unless it is a
  // group of one typing record). The oldest groups go while the list is
  // at its limit; an empty last group is replaced, its caret position and
  // caption taken over.
  bool OpenGroup(TRDUndoGroupKind kind, const std::string& caption, int caretOffs, int caretItemNo);
  // The kind of the last group (rdutNone when empty).
  TRDUndoGroupKind LastGroupKind() const;
  // Appends a record to the last group. ERichDocError "Can't modify empty
  // undo list" without a group, "Incorrect adding into undo list" when the
  // last group is a group of one typing record.
  void AppendRecord(std::unique_ptr<TRDUndoInfo> record);

  // One typed character at offset of a text item: a run that continues
  // the last group's typing record grows it; anything else opens a typing
  // group with a new record. Nothing while Limit is 0.
  void RecordTypedChar(int itemNo, int offset, bool wide);
  // Characters that undo took back from typing, at position (the place
  // behind them), on the redo list: joined to the last redo typing record
  // when they continue it, else a new typing group.
  void RecordRedoTypedChars(const std::string& chars, int itemNo, int position);

  // An operation that changed nothing leaves no step to undo: the last
  // group goes when it holds no record (unless group mode keeps it open for
  // what follows).
  void DropEmptyLastGroup();

  // Performs the last group (undo on the undo list, redo on the redo
  // list). ERichDocError "Undo buffer is empty" without a group.
  void PerformUndo(TRDEditRDData& rdData);
  void PerformRedo(TRDEditRDData& rdData);

 private:
  void Perform(TRDEditRDData& rdData, bool undo);
  // Deletes the last group when it holds no record; answers its caret and
  // caption through the arguments then.
  void TakeEmptyLastGroup(int& caretItemNo, int& caretOffs, std::string& caption);
  void TrimTo(int count);

  TRDEditRDData* rdData_;
  int limit_ = -1;
};

}  // namespace richdoc
