#include "richdoc/edit/editing/RDTyping.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "platform/core/Ansi.h"
#include "platform/core/Files.h"
#include "platform/core/OemText.h"
#include "richdoc/core/base/RDFuncs.h"
#include "richdoc/core/items/RDMarkerItem.h"
#include "richdoc/core/style/RDStyle.h"

namespace richdoc {

namespace {

// ---------------------------------------------------------------------------
// Questions about items (offsets count characters)
// ---------------------------------------------------------------------------

bool Ready(TRDEditRDData& d) {
  if (d.GetStyle() && !d.ActiveSubData()) return true;
  d.Beep();
  return false;
}

bool Refuse(const TRDEditRDData& d) {
  d.Beep();
  return false;
}

bool IsEmptyText(const TRDEditRDData& d, int itemNo) {
  return d.IsTextItem(itemNo) && d.GetItemTextRaw(itemNo).empty();
}
bool ContinuesPrevious(const TRDEditRDData& d, int itemNo) {
  return itemNo > 0 && itemNo < d.ItemCount() && ItemContinuesPrevious(*d.GetItem(itemNo));
}
// The item continues a list marker's line.
bool AfterMarker(const TRDEditRDData& d, int itemNo) {
  return ContinuesPrevious(d, itemNo) && d.IsMarkerItem(itemNo - 1);
}
// The item begins its line, or only a list marker stands before it.
bool LineStartItem(const TRDEditRDData& d, int itemNo) {
  return !ContinuesPrevious(d, itemNo) || AfterMarker(d, itemNo);
}
// The item ends its line.
bool LastOfLine(const TRDEditRDData& d, int itemNo) {
  return itemNo + 1 >= d.ItemCount() || !ContinuesPrevious(d, itemNo + 1);
}
// The list marker that leads the item's paragraph, or -1.
int ParaMarker(const TRDEditRDData& d, int itemNo) {
  const int start = d.FindParaStart(itemNo);
  return d.IsMarkerItem(start) ? start : -1;
}
bool HasProtection(const TRDEditRDData& d, int itemNo, TRDProtectOption option) {
  return d.ItemHasProtection(itemNo, option);
}
const TParaInfo& ParaOf(const TRDEditRDData& d, int itemNo) {
  return d.GetStyle()->ParaStyles().GetStyle(d.GetItemParaNo(itemNo));
}
// Whether MoveCheckpointOut (without preferring the previous item) can
// take the item's persistent checkpoint away: asked before anything
// changes, so that a refusal leaves the undo lists alone.
bool CheckpointCanMove(const TRDEditRDData& d, int itemNo) {
  if (!d.HasPersistentCheckpoint(itemNo)) return true;
  if (itemNo + 1 < d.ItemCount() && !d.StartsParagraph(itemNo + 1) && !d.HasPersistentCheckpoint(itemNo + 1))
    return true;
  return itemNo > 0 && !d.StartsParagraph(itemNo) && !d.HasPersistentCheckpoint(itemNo - 1);
}
// The item may be removed as a whole.
bool CanRemoveItem(const TRDEditRDData& d, int itemNo) {
  return !HasProtection(d, itemNo, rdprDeleteProtect) && !d.IsParaReadOnly(itemNo) && CheckpointCanMove(d, itemNo);
}

// A new text item of the default class.
std::unique_ptr<TCustomRDItemInfo> NewTextItem(TRDEditRDData& d, int styleNo, int paraNo) {
  std::unique_ptr<TCustomRDItemInfo> item = CreateDefaultTextItem(&d);
  item->StyleNo = styleNo;
  item->ParaNo = paraNo;
  return item;
}

// A copy of the list marker at itemNo for a new paragraph: it restarts no
// numbering.
std::unique_ptr<TCustomRDItemInfo> MarkerCopy(TRDEditRDData& d, int markerNo) {
  std::unique_ptr<TCustomRDItemInfo> copy = CloneItem(*d.GetItem(markerNo), &d, false);
  if (auto* marker = dynamic_cast<TRDMarkerItemInfo*>(copy.get())) marker->Reset = false;
  copy->ItemOptions = TRDItemOptions();
  return copy;
}

// Text in the form of the item: code page 1252 bytes, or UTF-16 code units
// for a Unicode item.
std::string TextForItem(const TRDEditRDData& d, int itemNo, std::string_view text) {
  if (!d.GetItemOptions(itemNo).Contains(rdioUnicodeText)) return std::string(text);
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text) {
    const char16_t u = plat::AnsiCharToUnicode(static_cast<unsigned char>(c));
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
  }
  return out;
}

// The end of a draw item's offsets (its last caret stop).
int DrawItemEnd(const TRDEditRDData& d, int drawItemNo) {
  const TRDDrawLineInfo& line = *d.DrawItems()[drawItemNo];
  return d.IsTextItem(line.ItemNo) ? line.Length + 1 : 1;
}
int DrawItemStart(const TRDEditRDData& d, int drawItemNo) {
  return d.IsTextItem(d.DrawItems()[drawItemNo]->ItemNo) ? 1 : 0;
}

// The caret moves to an item position and is shown there.
void PutCaret(TRDEditRDData& d, int itemNo, int offset, bool scroll = true) {
  d.SetCaretItemPos(itemNo, offset);
  d.PlaceCaret(scroll);
}

// ---------------------------------------------------------------------------
// Undo groups opened only once a change is certain
// ---------------------------------------------------------------------------

// An edit that opens its undo group just before its first change, so that
// an edit refused after its checks leaves the undo lists as they were.
class TEdit {
 public:
  TEdit(TRDEditRDData& d, TRDUndoGroupKind kind) : d_(d), kind_(kind) {}
  // Opens the group (once).
  void Begin() {
    if (open_) return;
    d_.BeginUndoGroup(kind_);
    open_ = true;
  }
  bool Begun() const { return open_; }
  TRDEditRDData& Data() { return d_; }

  bool WidthChanged = false;
  // The whole resulting paragraph takes the caret item's style afterwards.
  bool ApplyPara = false;
  // The caret afterwards.
  int CaretItem = -1;
  int CaretOffs = 0;
  // Ordered lists to renumber after an item (-1: none).
  int RenumberFrom = -1;
  TRDIntegerList Lists;

  void SetCaret(int itemNo, int offset) {
    CaretItem = itemNo;
    CaretOffs = offset;
  }
  // Lays out what changed and shows the caret.
  void Finish() {
    if (!open_) return;
    const bool caretValid = CaretItem >= 0 && CaretItem < d_.ItemCount();
    if (RenumberFrom >= 0 && !WidthChanged) d_.RenumberListsAfter(RenumberFrom, Lists);
    if (ApplyPara && caretValid)
      WidthChanged = d_.SetParaStyleOf(CaretItem, d_.GetItemParaNo(CaretItem)) || WidthChanged;
    d_.Relayout(WidthChanged);
    if (caretValid) PutCaret(d_, CaretItem, CaretOffs);
  }

 private:
  TRDEditRDData& d_;
  TRDUndoGroupKind kind_;
  bool open_ = false;
};

// ---------------------------------------------------------------------------
// Removing items (Backspace and Delete)
// ---------------------------------------------------------------------------

// The line state of an item that goes handed to the item after it: a
// paragraph start (with its page break), a line break, or a continuation
// of the previous item. (The first item starts a paragraph.)
bool GiveLineState(TRDEditRDData& d, int fromItem, int toItem) {
  return d.SetLineState(toItem, fromItem == 0 ? TRDItemOptions() : d.GetItemOptions(fromItem));
}

// Removes item k as a whole (the checks of CanRemoveItem made): its
// persistent checkpoint moves out, the item after it takes its line state
// when it continued it (or always with handOn, and when k is the first
// item), or, when both neighbours continue one line and can merge, the
// neighbours are joined. The caret goes where the item was.
void RemoveWholeItem(TEdit& e, int k, bool handOn = false) {
  TRDEditRDData& d = e.Data();
  e.Begin();
  if (d.CalcMinItemWidth(k) >= d.DocumentWidth()) e.WidthChanged = true;
  TRDIntegerList lists = d.CollectListNumbers(k, k);
  if (d.HasPersistentCheckpoint(k)) d.MoveCheckpointOut(k, false);
  const bool kContinues = ContinuesPrevious(d, k);
  const bool nextContinues = ContinuesPrevious(d, k + 1);
  if (nextContinues && kContinues &&
      d.CanMergeTextItems(k - 1, d.GetItem(k - 1), false, d.GetItem(k + 1))) {
    const int prevEnd = d.ItemOffsetAfter(k - 1);
    e.WidthChanged |= d.UndoableDeleteItem(k);
    d.JoinTextItems(k - 1);
    e.SetCaret(k - 1, prevEnd);
  } else {
    if (k + 1 < d.ItemCount() && (nextContinues ? !kContinues : handOn || k == 0))
      e.WidthChanged |= GiveLineState(d, k, k + 1);
    e.WidthChanged |= d.UndoableDeleteItem(k);
    if (kContinues)
      e.SetCaret(k - 1, d.ItemOffsetAfter(k - 1));
    else if (k < d.ItemCount() && nextContinues)
      e.SetCaret(k, d.ItemOffsetBefore(k));
    else if (k > 0)
      e.SetCaret(k - 1, d.ItemOffsetAfter(k - 1));
    else
      e.SetCaret(0, d.ItemOffsetBefore(0));
  }
  if (lists.Count() > 0) {
    e.RenumberFrom = std::max(0, std::min(k, d.ItemCount() - 1));
    e.Lists = lists;
  }
}

// An item alone on its line gives way to an empty text item in the current
// styles with its line state, its tag (a text item's) and a copy of its
// checkpoint.
void ReplaceByEmptyItem(TEdit& e, int k) {
  TRDEditRDData& d = e.Data();
  e.Begin();
  const TCustomRDItemInfo& old = *d.GetItem(k);
  std::unique_ptr<TCustomRDItemInfo> empty = NewTextItem(d, d.CurTextStyleNo(), d.CurParaStyleNo());
  empty->ItemOptions = old.ItemOptions;
  empty->ItemOptions.Exclude(rdioUnicodeText);
  if (d.IsTextItem(k)) empty->Tag = old.Tag;
  if (old.Checkpoint) empty->Checkpoint = CreateCheckpointFromData(*old.Checkpoint);
  if (d.CalcMinItemWidth(k) >= d.DocumentWidth()) e.WidthChanged = true;
  e.WidthChanged |= d.UndoableDeleteItem(k);
  e.WidthChanged |= d.UndoableInsertItem(k, std::string(), std::move(empty), false);
  e.SetCaret(k, 1);
}

// Removes an item that the deletion takes whole: alone on its line it is
// replaced by an empty text item, else removed. False when refused.
bool DeleteWholeItem(TEdit& e, int k) {
  TRDEditRDData& d = e.Data();
  const bool alone = LineStartItem(d, k) && LastOfLine(d, k);
  if (alone) {
    if (HasProtection(d, k, rdprDeleteProtect) || d.IsParaReadOnly(k)) return false;
    ReplaceByEmptyItem(e, k);
    return true;
  }
  if (!CanRemoveItem(d, k)) return false;
  RemoveWholeItem(e, k);
  return true;
}

// Whether character pos (from 1) of text item itemNo delimits words (a
// Unicode character when it is the code page 1252 character of a
// delimiter).
bool DelimiterAt(const TRDEditRDData& d, int itemNo, int pos) {
  const std::string& text = d.GetItemTextRaw(itemNo);
  if (!d.IsWideItem(itemNo)) return d.IsDelimiterAt(text, pos);
  return pos >= 1 &&
         IsDelimiterChar(d.GetDelimiters(), ItemCharAt(text, d.StoredItemOffs(itemNo, pos), d.GetItemOptions(itemNo)));
}

// The start of the word before offs in a text item (the delimiters after
// the word included), with the rule of the caret's word moves.
int PreviousWordStart(const TRDEditRDData& d, int itemNo, int offs) {
  int p = offs - 1;
  while (p >= 1 && DelimiterAt(d, itemNo, p)) --p;
  while (p >= 1 && !DelimiterAt(d, itemNo, p)) --p;
  return p + 1;
}

// Backspace inside a line at (i, o): characters of a text item, or the
// item before the caret as a whole. False when refused.
bool BackspaceInLine(TEdit& e, int i, int o, bool ctrl) {
  TRDEditRDData& d = e.Data();
  if (d.IsTextItem(i) && o > 1) {
    const int from = ctrl ? PreviousWordStart(d, i, o) : o - 1;
    const int count = o - from;
    if (from == 1 && count == d.ItemTextLength(i)) return DeleteWholeItem(e, i);
    if (HasProtection(d, i, rdprModifyProtect)) return false;
    e.Begin();
    d.UndoableDeleteSubstring(i, from, count);
    e.SetCaret(i, from);
    return true;
  }
  return DeleteWholeItem(e, i);
}

// Backspace at the start of line i (a paragraph start, or a line break).
bool BackspaceAtLineStart(TEdit& e, int i) {
  TRDEditRDData& d = e.Data();
  const bool paraStart = d.StartsParagraph(i);
  if (paraStart && ItemHasPageBreak(*d.GetItem(i))) {
    e.Begin();
    d.UndoableSetPageBreak(i, false);
    e.SetCaret(i, d.ItemOffsetBefore(i));
    return true;
  }
  const int prev = i - 1;
  if (d.IsParaReadOnly(prev)) return false;
  if (IsEmptyText(d, i)) {
    if (!CanRemoveItem(d, i)) return false;
    e.Begin();
    RemoveWholeItem(e, i);
    e.SetCaret(prev, d.ItemOffsetAfter(prev));
    e.ApplyPara = paraStart;
    return true;
  }
  if (HasProtection(d, i, rdprParaStartProtect)) return false;
  if (d.CanMergeTextItems(prev, d.GetItem(prev), true, d.GetItem(i)) && !IsEmptyText(d, prev)) {
    e.Begin();
    const int join = d.ItemOffsetAfter(prev);
    d.JoinTextItems(prev);
    e.SetCaret(prev, join);
    e.ApplyPara = true;
    return true;
  }
  if (IsEmptyText(d, prev)) {
    if (!CanRemoveItem(d, prev)) return false;
    e.Begin();
    if (d.HasPersistentCheckpoint(prev)) d.MoveCheckpointOut(prev, false);
    e.WidthChanged |= GiveLineState(d, prev, i);
    e.WidthChanged |= d.UndoableDeleteItem(prev);
    e.SetCaret(prev, d.ItemOffsetBefore(prev));
    e.ApplyPara = true;
    return true;
  }
  e.Begin();
  e.WidthChanged |= d.UndoableSetParaStart(i, true, -1);
  e.SetCaret(i, d.ItemOffsetBefore(i));
  e.ApplyPara = true;
  return true;
}

// Backspace from the item position (i, o); refusals beep.
bool BackspaceAt(TEdit& e, int i, int o, bool ctrl) {
  TRDEditRDData& d = e.Data();
  // At the start of an item that continues its line the deletion runs from
  // the end of the item before.
  if (o == d.ItemOffsetBefore(i) && ContinuesPrevious(d, i)) {
    --i;
    o = d.ItemOffsetAfter(i);
  }
  const bool ok = (o == d.ItemOffsetBefore(i) && i > 0) ? BackspaceAtLineStart(e, i) : BackspaceInLine(e, i, o, ctrl);
  if (!ok) return Refuse(d);
  return true;
}

// Delete at the end of line i (the next item starts a line).
bool DeleteAtLineEnd(TEdit& e, int i) {
  TRDEditRDData& d = e.Data();
  const int next = i + 1;
  if (d.IsParaReadOnly(next)) return false;
  const bool thisEmpty = IsEmptyText(d, i), nextEmpty = IsEmptyText(d, next);
  if (thisEmpty || nextEmpty) {
    // The empty one goes, with the list marker before it.
    const int k = thisEmpty ? i : next;
    const bool withMarker = AfterMarker(d, k);
    if (!CanRemoveItem(d, k) || (withMarker && !CanRemoveItem(d, k - 1))) return false;
    const bool paraStart = d.StartsParagraph(withMarker ? k - 1 : k);
    e.Begin();
    if (withMarker) {
      // An empty list item goes with its marker, which hands its paragraph
      // start on to the next line.
      RemoveWholeItem(e, k);
      RemoveWholeItem(e, k - 1, true);
    } else {
      // An empty line that goes hands its line state on to the next line
      // (a list marker there keeps its paragraph start).
      RemoveWholeItem(e, k, thisEmpty);
    }
    const int caretItem = thisEmpty ? std::min(withMarker ? i - 1 : i, d.ItemCount() - 1) : i;
    e.SetCaret(caretItem, thisEmpty ? d.ItemOffsetBefore(caretItem) : d.ItemOffsetAfter(caretItem));
    e.ApplyPara = paraStart;
    return true;
  }
  if (d.IsMarkerItem(next)) {
    // The next paragraph loses its marker and continues this one.
    if (!CanRemoveItem(d, next)) return false;
    const int caretOffs = d.ItemOffsetAfter(i);
    e.Begin();
    RemoveWholeItem(e, next);
    if (next < d.ItemCount() && d.StartsParagraph(next)) e.WidthChanged |= d.UndoableSetParaStart(next, true, -1);
    if (next < d.ItemCount() && d.CanMergeTextItems(i, d.GetItem(i), false, d.GetItem(next))) d.JoinTextItems(i);
    e.SetCaret(i, caretOffs);
    e.ApplyPara = true;
    return true;
  }
  if (HasProtection(d, next, rdprParaStartProtect)) return false;
  const int caretOffs = d.ItemOffsetAfter(i);
  e.Begin();
  if (d.CanMergeTextItems(i, d.GetItem(i), true, d.GetItem(next)))
    d.JoinTextItems(i);
  else
    e.WidthChanged |= d.UndoableSetParaStart(next, true, -1);
  e.SetCaret(i, caretOffs);
  e.ApplyPara = true;
  return true;
}

// ---------------------------------------------------------------------------
// Inserting lines of text
// ---------------------------------------------------------------------------

// A line to insert, and whether it starts a new page.
struct TTextLine {
  std::string Text;
  bool PageBreak = false;
};

bool NoText(const std::vector<TTextLine>& lines) {
  return lines.empty() || (lines.size() == 1 && lines[0].Text.empty() && !lines[0].PageBreak);
}

// Inserts the lines at the caret (the first into the caret's line, every
// further one as a paragraph), records them and lays them out.
bool InsertLines(TRDEditRDData& d, std::vector<TTextLine>& lines, bool caretBefore) {
  // No text (an empty paste, a tab of no blanks) is no change.
  if (NoText(lines)) return true;
  TRDInsertResult first;
  if (!d.InsertItemAtCaretCore(std::move(lines[0].Text),
                               NewTextItem(d, d.CurTextStyleNo(), d.CurParaStyleNo()), first))
    return Refuse(d);
  bool widthChanged = first.WidthChanged;
  int firstNo = first.ItemNo;
  const int marker = ParaMarker(d, firstNo);
  // Every further line: a paragraph (behind a copy of the first line's
  // list marker when its paragraph has one).
  int index = firstNo + 1;
  for (size_t l = 1; l < lines.size(); ++l) {
    std::unique_ptr<TCustomRDItemInfo> item = NewTextItem(d, d.CurTextStyleNo(), d.CurParaStyleNo());
    if (marker >= 0) {
      std::unique_ptr<TCustomRDItemInfo> copy = MarkerCopy(d, marker);
      copy->ParaNo = d.CurParaStyleNo();
      if (lines[l].PageBreak) SetItemPageBreak(*copy, true);
      d.InsertItem(index++, std::string(), std::move(copy));
      SetItemContinuesPrevious(*item, true);
    } else if (lines[l].PageBreak) {
      SetItemPageBreak(*item, true);
    }
    d.InsertItem(index++, std::move(lines[l].Text), std::move(item));
  }
  const int added = index - firstNo - 1;
  if (added > 0) {
    const bool wider = d.CalcMinRangeWidth(firstNo + 1, index - 1) > d.DocumentWidth();
    d.RecordInsertItems(firstNo + 1, added, wider);
    widthChanged |= wider;
  }
  // The seams: the last line joins what follows it, the first what stands
  // before it, when they can merge.
  int lastNo = index - 1;
  int endOffs = d.ItemOffsetAfter(lastNo);
  int startOffs = 1;
  if (lastNo + 1 < d.ItemCount() && d.CanMergeTextItems(lastNo, d.GetItem(lastNo), false, d.GetItem(lastNo + 1)))
    d.JoinTextItems(lastNo);
  if (firstNo > 0 && d.CanMergeTextItems(firstNo - 1, d.GetItem(firstNo - 1), false, d.GetItem(firstNo))) {
    // (A join of a Unicode and a plain item keeps them apart.)
    const int shift = d.ItemOffsetAfter(firstNo - 1) - 1;
    const int countBefore = d.ItemCount();
    d.JoinTextItems(firstNo - 1);
    if (d.ItemCount() < countBefore) {
      if (lastNo == firstNo) endOffs += shift;
      --firstNo;
      --lastNo;
      startOffs += shift;
    }
  }
  if (d.CalcMinRangeWidth(firstNo, lastNo) > d.DocumentWidth()) widthChanged = true;
  if (marker >= 0 && added > 0) d.RenumberListsAfter(firstNo, d.CollectListNumbers(firstNo, lastNo));
  d.Relayout(widthChanged);
  if (caretBefore)
    PutCaret(d, firstNo, startOffs);
  else
    PutCaret(d, lastNo, endOffs);
  return true;
}

// Types text into the item at the caret (the checks of TypeChar made).
bool TypeIntoDocument(TRDEditRDData& d, std::string_view text) {
  int item = d.CaretItemNo();
  int offs = d.CaretOffsetInItem();
  if (item < 0) return false;
  if (d.IsParaReadOnly(item)) return Refuse(d);
  const int cur = d.CurTextStyleNo();
  const auto hasCurStyle = [&](int itemNo) {
    return d.IsTextItem(itemNo) && d.GetItemStyleNo(itemNo) == d.ResolveStyleNo(cur, d.GetItemParaNo(itemNo));
  };
  bool newItem = false;
  if (!hasCurStyle(item)) {
    if (offs == d.ItemOffsetAfter(item) && item + 1 < d.ItemCount() && ContinuesPrevious(d, item + 1) &&
        hasCurStyle(item + 1)) {
      ++item;
      offs = 1;
    } else {
      newItem = true;
    }
  }
  if (!newItem) {
    // Protected text takes no typing inside; at its edges the text goes
    // into an item of its own.
    const bool inside = offs > 1 && offs < d.ItemOffsetAfter(item);
    if (HasProtection(d, item, rdprModifyProtect)) {
      if (inside) return Refuse(d);
      newItem = true;
    } else if (HasProtection(d, item, rdprConcateProtect)) {
      newItem = true;
    }
  }
  if (newItem) {
    if (offs != d.CaretOffsetInItem() || item != d.CaretItemNo()) PutCaret(d, item, offs);
    d.BeginUndoGroup(rdutInsert);
    if (!d.InsertItemAtCaret(std::string(), NewTextItem(d, cur, d.CurParaStyleNo()), false)) {
      // The group opened for it goes again: the refusal leaves the undo
      // list as it was.
      d.UndoList().DropEmptyLastGroup();
      return false;
    }
    item = d.CaretItemNo();
    offs = d.CaretOffsetInItem();
  }
  // An empty item takes the current paragraph style first (its whole
  // paragraph, which it forms).
  if (d.GetItemTextRaw(item).empty() && d.GetItemParaNo(item) != d.CurParaStyleNo()) {
    d.BeginUndoGroup(rdutTyping);
    d.SetParaStyleOf(item, d.CurParaStyleNo());
  }
  const std::string bytes = TextForItem(d, item, text);
  const bool wide = d.GetItemOptions(item).Contains(rdioUnicodeText);
  if (text.size() == 1) {
    d.UndoList().RecordTypedChar(item, offs, wide);
    std::string& itemText = d.Items().MutableText(item);
    itemText.insert(static_cast<size_t>(d.StoredItemOffs(item, offs) - 1), bytes);
    d.NoteItemsChanged(item, item);
  } else {
    d.BeginUndoGroup(rdutPara);
    d.UndoableInsertSubstring(item, offs, bytes);
  }
  d.Relayout(d.CalcMinItemWidth(item) > d.DocumentWidth());
  PutCaret(d, item, offs + static_cast<int>(text.size()));
  d.NotifyChanged(true);
  return true;
}

// Whether the step to entry k (from 1) of the caret's line table passes
// over a delimiter: the character before the entry; a non-text item is no
// delimiter, and an empty text item, which passes over nothing, answers as
// the step before it.
bool DelimiterBeforeEntry(const TRDEditRDData& d, int k) {
  const TRDCharPosCollection& table = d.CharPositions();
  for (; k >= 1; --k) {
    const TRDCharPos& entry = table[static_cast<size_t>(k)];
    const TRDDrawLineInfo& line = *d.DrawItems()[entry.DrawItemNo];
    if (!d.IsTextItem(line.ItemNo)) return false;
    if (line.Length == 0) continue;
    return DelimiterAt(d, line.ItemNo, d.CharItemOffs(line.ItemNo, line.Offset + entry.Offset - 1) - 1);
  }
  return false;
}

// Entry k of the caret's line table is a word start: a delimiter before
// it, none after it.
bool WordStartAtEntry(const TRDEditRDData& d, int k) {
  return DelimiterBeforeEntry(d, k) && !DelimiterBeforeEntry(d, k + 1);
}

// The caret's line: its first and last draw item.
void CaretLine(const TRDEditRDData& d, int& first, int& last) {
  d.GetScreenLineRange(d.CaretDrawItemNo(), first, last);
}

// The caret goes to the stop nearest x on the line of draw item drawItemNo.
void MoveToLineAtX(TRDEditRDData& d, int drawItemNo, int x) {
  int first = 0, last = 0;
  d.GetScreenLineRange(drawItemNo, first, last);
  d.SetCaretDrawItemPos(first, DrawItemStart(d, first));
  const TRDCharPosCollection& table = d.CharPositions();
  int best = 0;
  for (size_t k = 1; k < table.size(); ++k)
    if (std::abs(table[k].X - x) < std::abs(table[static_cast<size_t>(best)].X - x)) best = static_cast<int>(k);
  if (!table.empty()) d.SetCaretIndex(best);
  d.PlaceCaret();
}

// The caret to the start of its paragraph (or of the one before, when it
// stands there already), or to the end of its paragraph (or of the next).
bool MoveToParagraphEdge(TRDEditRDData& d, bool forward) {
  int item = d.CaretItemNo();
  const int offs = d.CaretOffsetInItem();
  if (item < 0) return true;
  if (!forward) {
    int start = d.FindParaStart(item);
    if (d.IsMarkerItem(start) && start + 1 < d.ItemCount()) ++start;
    if (item == start && offs == d.ItemOffsetBefore(start)) {
      if (d.FindParaStart(item) == 0) return true;
      start = d.FindParaStart(d.FindParaStart(item) - 1);
      if (d.IsMarkerItem(start) && start + 1 < d.ItemCount()) ++start;
    }
    PutCaret(d, start, d.ItemOffsetBefore(start));
    return false;
  }
  int last = item;
  while (last + 1 < d.ItemCount() && !d.StartsParagraph(last + 1)) ++last;
  if (item == last && offs == d.ItemOffsetAfter(last)) {
    if (last + 1 >= d.ItemCount()) return true;
    ++last;
    while (last + 1 < d.ItemCount() && !d.StartsParagraph(last + 1)) ++last;
  }
  PutCaret(d, last, d.ItemOffsetAfter(last));
  return false;
}

bool ParagraphSelection(const TRDEditRDData& d) { return d.GetStyle()->SelectionMode == rdsmParagraph; }

bool CaretReady(TRDEditRDData& d) {
  if (!Ready(d)) return false;
  d.EnsureNotEmpty();
  return d.CaretEntry() != nullptr;
}

// Splits a text into lines with the line ends of a text file (CR LF, LF,
// CR); a last line end ends the last line.
std::vector<std::string_view> FileLines(std::string_view bytes) {
  std::vector<std::string_view> lines = SplitTextLines(bytes);
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace

// ---------------------------------------------------------------------------
// Text helpers
// ---------------------------------------------------------------------------

int TabSpaces(const TRDStyle& style) { return std::max<int>(0, style.SpacesInTab); }

std::vector<std::string_view> SplitTextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0, i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    lines.push_back(text.substr(start, i - start));
    // CR LF and LF CR are one line end each.
    const char pair = c == '\r' ? '\n' : '\r';
    i += (i + 1 < text.size() && text[i + 1] == pair) ? 2 : 1;
    start = i;
  }
  lines.push_back(text.substr(start));
  return lines;
}

// ---------------------------------------------------------------------------
// Caret movement
// ---------------------------------------------------------------------------

namespace {

// One caret stop left or right (forward); see CaretLeft and CaretRight.
bool CaretSideways(TRDEditRDData& d, bool shift, bool ctrl, bool forward) {
  if (!CaretReady(d)) return true;
  if (shift && ParagraphSelection(d)) return MoveToParagraphEdge(d, forward);
  const int index = d.CaretIndex();
  if (forward ? index + 1 >= static_cast<int>(d.CharPositions().size()) : index == 0) {
    // Onto the line before (its end) or after (its start).
    int first = 0, last = 0;
    CaretLine(d, first, last);
    if (forward ? last + 1 >= d.DrawItems().Count() : first == 0) return true;
    if (forward)
      d.SetCaretDrawItemPos(last + 1, DrawItemStart(d, last + 1));
    else
      d.SetCaretDrawItemPos(first - 1, DrawItemEnd(d, first - 1));
    d.PlaceCaret();
    return false;
  }
  int k = index + (forward ? 1 : -1);
  if (ctrl) {
    // To the next or previous word start on the line (across the items of
    // the line), or to the line's edge.
    const int last = static_cast<int>(d.CharPositions().size()) - 1;
    while (forward ? k < last && !WordStartAtEntry(d, k) : k > 0 && !WordStartAtEntry(d, k)) k += forward ? 1 : -1;
  }
  d.SetCaretIndex(k);
  d.PlaceCaret();
  return false;
}

// To the line above or below (down); see CaretUp and CaretDown.
bool CaretUpOrDown(TRDEditRDData& d, bool shift, bool down) {
  if (!CaretReady(d)) return true;
  const TRDCharPos entry = *d.CaretEntry();
  int first = 0, last = 0;
  CaretLine(d, first, last);
  if (down ? last + 1 >= d.DrawItems().Count() : first == 0) {
    // The first or last line: the view scrolls to its edge, or, with Shift
    // inside the line, the caret goes to the line's edge.
    const int edge = down ? static_cast<int>(d.CharPositions().size()) - 1 : 0;
    if (!shift || d.CaretIndex() == edge) {
      d.ScrollTo(down ? std::max(0, d.DocumentHeight() - d.GetClientHeight()) : 0, true);
      return true;
    }
    d.SetCaretIndex(edge);
    d.PlaceCaret();
    return false;
  }
  MoveToLineAtX(d, down ? last + 1 : first - 1, entry.X);
  return false;
}

// To the first or last stop of the line (end), with ctrl of the document;
// true when the caret stood there already.
bool CaretToEdge(TRDEditRDData& d, bool ctrl, bool end) {
  if (!CaretReady(d)) return true;
  const int oldDrawItem = d.CaretDrawItemNo(), oldIndex = d.CaretIndex();
  const int lastDrawItem = d.DrawItems().Count() - 1;
  if (ctrl && end)
    d.SetCaretDrawItemPos(lastDrawItem, DrawItemEnd(d, lastDrawItem));
  else if (ctrl)
    d.SetCaretDrawItemPos(0, DrawItemStart(d, 0));
  else
    d.SetCaretIndex(end ? static_cast<int>(d.CharPositions().size()) - 1 : 0);
  d.PlaceCaret();
  return d.CaretDrawItemNo() == oldDrawItem && d.CaretIndex() == oldIndex;
}

}  // namespace

bool CaretLeft(TRDEditRDData& d, bool shift, bool ctrl) { return CaretSideways(d, shift, ctrl, false); }
bool CaretRight(TRDEditRDData& d, bool shift, bool ctrl) { return CaretSideways(d, shift, ctrl, true); }
bool CaretUp(TRDEditRDData& d, bool shift, bool /*ctrl*/) { return CaretUpOrDown(d, shift, false); }
bool CaretDown(TRDEditRDData& d, bool shift, bool /*ctrl*/) { return CaretUpOrDown(d, shift, true); }
bool CaretHome(TRDEditRDData& d, bool ctrl) { return CaretToEdge(d, ctrl, false); }
bool CaretEnd(TRDEditRDData& d, bool ctrl) { return CaretToEdge(d, ctrl, true); }

namespace {

// A page up or down; see CaretPageUp and CaretPageDown.
void CaretPage(TRDEditRDData& d, bool down) {
  if (!CaretReady(d)) return;
  const int x = d.CaretEntry()->X;
  int first = 0, last = 0;
  CaretLine(d, first, last);
  const int height = d.GetClientHeight();
  const int sign = down ? 1 : -1;
  // At least one pixel a step: a client area of no height must not keep the
  // search in place.
  const int step = sign * std::max(1, height / 2);
  for (int y = d.GetVOffs() + sign * (height * 2 / 3); down ? y < d.DocumentHeight() : y > 0; y += step) {
    int offs = 0, drawItemNo = -1;
    d.FindDrawItemAtPos(x, y, false, offs, drawItemNo);
    if (down ? drawItemNo > last : drawItemNo >= 0 && drawItemNo < first) {
      d.SetCaretDrawItemPos(drawItemNo, offs);
      // Down: placed without scrolling, then the view goes to its line.
      d.PlaceCaret(!down);
      if (down) d.ScrollTo(d.DrawItems()[d.CaretDrawItemNo()]->Top, true);
      return;
    }
  }
  CaretToEdge(d, true, down);
}

}  // namespace

void CaretPageUp(TRDEditRDData& d) { CaretPage(d, false); }
void CaretPageDown(TRDEditRDData& d) { CaretPage(d, true); }

// ---------------------------------------------------------------------------
// Typing
// ---------------------------------------------------------------------------

bool TypeChar(TRDEditRDData& d, char ch) {
  if (!Ready(d)) return false;
  if (!d.CanDeleteSelection()) return Refuse(d);
  return TypeIntoDocument(d, std::string_view(&ch, 1));
}

bool TypeText(TRDEditRDData& d, std::string_view text) {
  if (text.empty()) return true;
  if (!Ready(d)) return false;
  if (!d.CanDeleteSelection()) return Refuse(d);
  return TypeIntoDocument(d, text);
}

// ---------------------------------------------------------------------------
// Enter
// ---------------------------------------------------------------------------

namespace {

// The ways Enter makes a new line.
enum class TEnterCase { NewItemAtLineEnd, NewItemAtLineStart, ItemToNewLine, Split, NextToNewLine };

// Moves item j to a new line (the caret stands before it): a paragraph
// start with a line break (shift), or a paragraph behind a copy of the
// paragraph's list marker, or a plain paragraph start. Answers the item's
// new index.
int ItemToNewLine(TRDEditRDData& d, int j, bool shift, bool& widthChanged, int& markerCopy) {
  if (shift) {
    widthChanged |= d.SetLineState(j, TRDItemOptions{rdioLineBreakBefore});
    return j;
  }
  const int marker = ParaMarker(d, j);
  if (marker >= 0) {
    std::unique_ptr<TCustomRDItemInfo> copy = MarkerCopy(d, marker);
    copy->ParaNo = d.GetItemParaNo(j);
    widthChanged |= d.UndoableInsertItem(j, std::string(), std::move(copy), false);
    markerCopy = j;
    return j + 1;
  }
  widthChanged |= d.SetLineState(j, TRDItemOptions());
  return j;
}

}  // namespace

bool InsertNewParagraph(TRDEditRDData& d, bool shift, bool repeated) {
  if (!Ready(d)) return false;
  const int i = d.CaretItemNo();
  const int o = d.CaretOffsetInItem();
  if (i < 0) return false;
  TRDStyle& style = *d.GetStyle();
  if (ParaOf(d, i).Options.Contains(rdpaoDoNotWantReturns)) return Refuse(d);

  // The case, from the caret.
  const bool atStart = o == d.ItemOffsetBefore(i), atEnd = o == d.ItemOffsetAfter(i);
  TEnterCase c;
  if (atEnd && LastOfLine(d, i))
    c = TEnterCase::NewItemAtLineEnd;
  else if (atStart && LineStartItem(d, i))
    c = TEnterCase::NewItemAtLineStart;
  else if (d.IsParaReadOnly(i))
    return Refuse(d);
  else if (atStart)
    c = TEnterCase::ItemToNewLine;
  else if (d.IsTextItem(i) && !atEnd)
    c = TEnterCase::Split;
  else
    c = TEnterCase::NextToNewLine;

  bool widthChanged = false;
  int markerCopy = -1;
  int caretItem = i;
  const bool wasWide = d.CalcMinItemWidth(i) >= d.DocumentWidth();
  switch (c) {
    case TEnterCase::NewItemAtLineEnd:
    case TEnterCase::NewItemAtLineStart: {
      if (HasProtection(d, i, rdprParaStartProtect)) return Refuse(d);
      if (!shift && !repeated && IsEmptyText(d, i) && AfterMarker(d, i)) {
        // Enter on an empty list item: the marker goes (as Backspace takes
        // it), and Enter runs once more, all in one undo group.
        TEdit e(d, rdutPara);
        if (!CanRemoveItem(d, i - 1)) return Refuse(d);
        e.Begin();
        d.ChangeUndoJoinLevel(true);
        RemoveWholeItem(e, i - 1);
        e.Finish();
        const bool ok = InsertNewParagraph(d, shift, true);
        d.ChangeUndoJoinLevel(false);
        return ok;
      }
      const bool atLineEnd = c == TEnterCase::NewItemAtLineEnd;
      const TParaInfo& para = ParaOf(d, i);
      const int oldPara = d.GetItemParaNo(i);
      d.BeginUndoGroup(rdutPara);
      if (atLineEnd && d.IsTextItem(i) && d.GetItemStyleNo(i) == d.ResolveStyleNo(d.CurTextStyleNo(), oldPara)) {
        const int next = style.TextStyles().GetStyle(d.CurTextStyleNo()).NextStyleNo;
        if (next != -1) d.SetCurrentTextStyle(next);
      }
      if (!shift) {
        if (para.Options.Contains(rdpaoReadOnly))
          d.SetCurrentParaStyle(para.NextParaNo == -1 ? 0 : para.NextParaNo);
        else if (atLineEnd && para.NextParaNo != -1)
          d.SetCurrentParaStyle(para.NextParaNo);
      }
      int textStyle = d.CurTextStyleNo();
      if (style.TextStyles().GetStyle(textStyle).Protection.Contains(rdprModifyProtect)) textStyle = 0;
      std::unique_ptr<TCustomRDItemInfo> item = NewTextItem(d, textStyle, shift ? oldPara : d.CurParaStyleNo());
      const TCustomRDItemInfo& old = *d.GetItem(i);
      if (d.IsTextItem(i) && d.GetItemStyleNo(i) == d.ResolveStyleNo(textStyle, item->ParaNo)) {
        item->Tag = old.Tag;
        item->Extra = old.Extra;
      }
      const bool sameParaStyle = d.CurParaStyleNo() == oldPara;
      const int marker = ParaMarker(d, i);
      if (atLineEnd) {
        int at = i + 1;
        if (shift) {
          SetItemLineBreak(*item, true);
        } else if (sameParaStyle && marker >= 0) {
          std::unique_ptr<TCustomRDItemInfo> copy = MarkerCopy(d, marker);
          widthChanged |= d.UndoableInsertItem(at, std::string(), std::move(copy), false);
          markerCopy = at++;
          SetItemContinuesPrevious(*item, true);
        }
        widthChanged |= d.UndoableInsertItem(at, std::string(), std::move(item), false);
        caretItem = at;
      } else {
        // The new item takes the old one's place at the line start; the old
        // item starts the next line.
        const bool afterMarker = AfterMarker(d, i);
        const bool oldLineBreak = ItemHasLineBreak(old);
        if (afterMarker)
          SetItemContinuesPrevious(*item, true);
        else if (oldLineBreak)
          SetItemLineBreak(*item, true);
        widthChanged |= d.UndoableInsertItem(i, std::string(), std::move(item), false);
        int oldNo = i + 1;
        if (shift) {
          if (ItemHasPageBreak(*d.GetItem(oldNo))) {
            d.UndoableSetPageBreak(oldNo, false);
            d.UndoableSetPageBreak(i, true);
          }
          widthChanged |= d.SetLineState(oldNo, TRDItemOptions{rdioLineBreakBefore});
        } else if (afterMarker) {
          std::unique_ptr<TCustomRDItemInfo> copy = MarkerCopy(d, i - 1);
          widthChanged |= d.UndoableInsertItem(oldNo, std::string(), std::move(copy), false);
          markerCopy = oldNo++;
        } else if (oldLineBreak) {
          // The old item starts the new paragraph.
          widthChanged |= d.SetLineState(oldNo, TRDItemOptions());
        }
        d.MoveCheckpoint(oldNo, i);
        caretItem = oldNo;
      }
      break;
    }
    case TEnterCase::ItemToNewLine:
      if (HasProtection(d, i, rdprParaStartProtect)) return Refuse(d);
      d.BeginUndoGroup(rdutPara);
      caretItem = ItemToNewLine(d, i, shift, widthChanged, markerCopy);
      break;
    case TEnterCase::NextToNewLine:
      if (HasProtection(d, i + 1, rdprParaStartProtect)) return Refuse(d);
      d.BeginUndoGroup(rdutPara);
      caretItem = ItemToNewLine(d, i + 1, shift, widthChanged, markerCopy);
      break;
    case TEnterCase::Split: {
      if (HasProtection(d, i, rdprParaStartProtect) || HasProtection(d, i, rdprModifyProtect)) return Refuse(d);
      d.BeginUndoGroup(rdutPara);
      const TCustomRDItemInfo& old = *d.GetItem(i);
      std::unique_ptr<TCustomRDItemInfo> tail = NewTextItem(d, old.StyleNo, old.ParaNo);
      tail->Tag = old.Tag;
      tail->Extra = old.Extra;
      tail->ItemOptions.Set(rdioUnicodeText, old.ItemOptions.Contains(rdioUnicodeText));
      std::string tailText = d.GetItemTextRaw(i).substr(static_cast<size_t>(d.StoredItemOffs(i, o) - 1));
      d.UndoableDeleteSubstring(i, o, -1);
      int at = i + 1;
      const int marker = ParaMarker(d, i);
      if (shift) {
        SetItemLineBreak(*tail, true);
      } else if (marker >= 0) {
        std::unique_ptr<TCustomRDItemInfo> copy = MarkerCopy(d, marker);
        widthChanged |= d.UndoableInsertItem(at, std::string(), std::move(copy), false);
        markerCopy = at++;
        SetItemContinuesPrevious(*tail, true);
      }
      widthChanged |= d.UndoableInsertItem(at, std::move(tailText), std::move(tail), false);
      caretItem = at;
      break;
    }
  }
  if (ParaOf(d, caretItem).Options.Contains(rdpaoNoWrap) && wasWide) widthChanged = true;
  if (markerCopy >= 0) d.RenumberListsAfter(markerCopy, d.CollectListNumbers(markerCopy, markerCopy));
  d.Relayout(widthChanged);
  PutCaret(d, caretItem, d.ItemOffsetBefore(caretItem));
  return true;
}

// ---------------------------------------------------------------------------
// Backspace and Delete
// ---------------------------------------------------------------------------

bool DeleteBackward(TRDEditRDData& d, bool ctrl) {
  if (!Ready(d)) return false;
  const int i = d.CaretItemNo();
  const int o = d.CaretOffsetInItem();
  if (i < 0) return false;
  if (d.IsParaReadOnly(i)) return Refuse(d);
  if (i == 0 && o == d.ItemOffsetBefore(0)) return false;
  if (d.IsFullLineItemNo(i) || (d.IsFullLineItemNo(i - 1) && d.IsCaretAtLineStart())) {
    CaretLeft(d, false, false);
    return false;
  }
  TEdit e(d, rdutDelete);
  if (!BackspaceAt(e, i, o, ctrl)) return false;
  e.Finish();
  return true;
}

bool DeleteForward(TRDEditRDData& d, bool /*ctrl*/) {
  if (!Ready(d)) return false;
  int i = d.CaretItemNo();
  int o = d.CaretOffsetInItem();
  if (i < 0) return false;
  if (d.IsParaReadOnly(i)) return Refuse(d);
  const bool atEnd = o == d.ItemOffsetAfter(i);
  if (d.IsFullLineItemNo(i) || (atEnd && d.IsFullLineItemNo(i + 1))) {
    CaretRight(d, false, false);
    return false;
  }
  if (i == d.ItemCount() - 1 && atEnd) {
    if (IsEmptyText(d, i) && i > 0) return DeleteBackward(d, false);
    return false;
  }
  TEdit e(d, rdutDelete);
  bool ok;
  if (atEnd && !ContinuesPrevious(d, i + 1)) {
    ok = DeleteAtLineEnd(e, i);
  } else {
    // One position right, and Backspace there for exactly one character.
    if (atEnd) {
      ++i;
      o = d.ItemOffsetBefore(i);
    }
    ok = BackspaceInLine(e, i, o + 1, false);
  }
  if (!ok) return Refuse(d);
  e.Finish();
  return true;
}

// ---------------------------------------------------------------------------
// Inserting text
// ---------------------------------------------------------------------------

bool InsertText(TRDEditRDData& d, std::string_view text, bool caretBefore) {
  if (!Ready(d)) return false;
  const int spaces = TabSpaces(*d.GetStyle());
  std::vector<TTextLine> lines;
  for (std::string_view line : SplitTextLines(text)) lines.push_back({ExpandTabs(line, spaces), false});
  return InsertLines(d, lines, caretBefore);
}

bool InsertTextFile(TRDEditRDData& d, const std::string& fileName, bool oem) {
  if (!Ready(d)) return false;
  std::string bytes;
  try {
    bytes = plat::ReadFileBytes(fileName);
  } catch (const plat::EFileError&) {
    return false;
  }
  return InsertTextFileBytes(d, bytes, oem);
}

bool InsertTextFileBytes(TRDEditRDData& d, std::string_view bytes, bool oem) {
  if (!Ready(d)) return false;
  const int spaces = TabSpaces(*d.GetStyle());
  std::vector<TTextLine> lines;
  for (std::string_view fileLine : FileLines(bytes)) {
    std::string line = oem ? plat::OemToAnsi(fileLine) : std::string(fileLine);
    line = ExpandTabs(TCustomRDData::ReplaceDelimiterChar(line), spaces);
    // A form feed starts a new paragraph on a new page.
    size_t start = 0;
    bool pageBreak = false;
    for (size_t ff = line.find('\f'); ; ff = line.find('\f', start)) {
      const size_t end = ff == std::string::npos ? line.size() : ff;
      lines.push_back({line.substr(start, end - start), pageBreak});
      if (ff == std::string::npos) break;
      start = ff + 1;
      pageBreak = true;
    }
  }
  if (NoText(lines)) return true;
  d.BeginUndoGroup(rdutInsert);
  return InsertLines(d, lines, false);
}

}  // namespace richdoc
