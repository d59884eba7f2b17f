// TRDEditRDData: construction, the caret and its line table, the current
// styles, group openers, the overrides of the viewer's data and the data's
// side of the item resizer. The primitives are in RDEditPrimitives.cpp, the
// composite operations in RDEditOperations.cpp.
#include "richdoc/edit/editing/RDEditRDData.h"

#include <algorithm>

#include "richdoc/core/items/RDControlItem.h"
#include "richdoc/core/select/RDSelectSupport.h"
#include "richdoc/core/style/RDStyle.h"
#include "richdoc/core/view/RichDoc.h"
#include "richdoc/edit/editing/RDResize.h"

namespace richdoc {

// Keeps the caret, the current styles, undo destinations and the item resizer for an editable
// document's data, on top of the viewer's data. The caret lives as a table of stops for one screen
// line (charPositions_), built by BuildCharPositions from the draw items, with caretIndex_
// pointing at one stop. PlaceCaret turns that stop into a pixel rectangle, shows and blinks it,
// and takes the current text and paragraph styles from the caret's item. Format saves the caret as
// an item position and restores it after the pass. The Begin*Group methods set destination_, which
// GetUndoDest reads. A resizer is made only for a single selected non-text item, and the mouse
// handlers give it events before the base class sees them. Most settings come through Editor() and
// fall back to defaults or local fields when the owner is not an IRDEditor.
TRDEditRDData::TRDEditRDData(TCustomRichDoc* owner)
    : TRichDocRDData(owner),
      undoList_(std::make_unique<TRDUndoList>(this)),
      redoList_(std::make_unique<TRDUndoList>(this)) {}

// The blink timer's callback captures this, so the timer goes first; the undo and redo lists are
// emptied but stay allocated until the members are destroyed.
TRDEditRDData::~TRDEditRDData() {
  blinkTimer_.reset();
  resizer_.reset();
  undoList_->Clear();
  redoList_->Clear();
}

// Null when the owner does not implement IRDEditor; ReadOnly then answers false and EditorOptions
// gives kDefaultEditorOptions.
IRDEditor* TRDEditRDData::Editor() const { return dynamic_cast<IRDEditor*>(RichDoc()); }

bool TRDEditRDData::ReadOnly() const {
  const IRDEditor* editor = Editor();
  return editor && editor->GetReadOnly();
}

TRDEditorOptions TRDEditRDData::EditorOptions() const {
  const IRDEditor* editor = Editor();
  return editor ? editor->GetEditorOptions() : kDefaultEditorOptions;
}

// ===========================================================================
// Small questions
// ===========================================================================

bool TRDEditRDData::IsMarkerItem(int itemNo) const {
  // Out-of-range numbers answer false instead of indexing the item list.
  return itemNo >= 0 && itemNo < ItemCount() && GetItem(itemNo)->StyleNo == rdsListMarker;
}

bool TRDEditRDData::IsFullLine(const TCustomRDItemInfo& item) const { return item.GetBoolValue(rdbpFullWidth); }

bool TRDEditRDData::IsFullLineItemNo(int itemNo) const {
  return itemNo >= 0 && itemNo < ItemCount() && IsFullLine(*GetItem(itemNo));
}

bool TRDEditRDData::HasPersistentCheckpoint(int itemNo) const {
  // The checkpoint is looked up only for a valid item number; otherwise the answer is false.
  const TRDCPInfo* cp = itemNo >= 0 && itemNo < ItemCount() ? GetItemCheckpoint(itemNo) : nullptr;
  return cp && cp->Persistent;
}

bool TRDEditRDData::IsWideItem(int itemNo) const {
  // A wide item is a text item with the Unicode option; BuildCharPositions uses this to drop stops
  // that fall between the two bytes of one character.
  return itemNo >= 0 && itemNo < ItemCount() && IsTextItem(itemNo) && GetItemOptions(itemNo).Contains(rdioUnicodeText);
}

// ===========================================================================
// The caret
// ===========================================================================

const TRDCharPos* TRDEditRDData::CaretEntry() const {
  // caretIndex_ may hold -1 or the no-match sentinel left by BuildCharPositions; both give null.
  if (caretIndex_ < 0 || caretIndex_ >= static_cast<int>(charPositions_.size())) return nullptr;
  return &charPositions_[static_cast<size_t>(caretIndex_)];
}

bool TRDEditRDData::HasNoLines() const { return DrawItems().Count() == 0; }

void TRDEditRDData::EnsureNotEmpty() {
  // Acts only on an empty document that has a style sheet. The new empty text item uses the
  // current styles, and the change tracking is reset so it does not count as a change. Offset 1 is
  // the start of a text item.
  if (ItemCount() > 0 || !GetStyle()) return;
  AppendItem(std::string(), NewTextItem(curTextStyleNo_, curParaStyleNo_));
  TRichDocRDData::Format(false, true, false, false, nullptr, 0, false);
  changedFirst_ = -1;
  changedDelta_ = 0;
  SetCaretItemPos(0, 1);
}

int TRDEditRDData::CaretItemNo() {
  // May add an item to an empty document first; -1 when the caret has no valid stop.
  EnsureNotEmpty();
  const TRDCharPos* entry = CaretEntry();
  if (!entry || entry->DrawItemNo < 0 || entry->DrawItemNo >= DrawItems().Count()) return -1;
  return DrawItems()[entry->DrawItemNo]->ItemNo;
}

int TRDEditRDData::CaretOffsetInItem() {
  EnsureNotEmpty();
  const TRDCharPos* entry = CaretEntry();
  if (!entry || entry->DrawItemNo < 0 || entry->DrawItemNo >= DrawItems().Count()) return -1;
  // The draw-item offset is turned into an item offset, then CharItemOffs gives it in the units
  // that SetCaretItemPos takes back through StoredItemOffs.
  const TRDItemPosition pos = DrawItemPosToItemPos(entry->DrawItemNo, entry->Offset);
  return CharItemOffs(pos.ItemNo, pos.Offset);
}

bool TRDEditRDData::IsCaretAtLineEnd() const {
  // The last stop of the table is the end of the caret's screen line.
  return caretIndex_ >= 0 && caretIndex_ == static_cast<int>(charPositions_.size()) - 1;
}

bool TRDEditRDData::IsCaretOnLastLine() const {
  // True when the last draw item of the document lies on the caret's screen line.
  if (caretDrawItemNo_ < 0 || caretDrawItemNo_ >= DrawItems().Count()) return false;
  int first = 0, last = 0;
  GetScreenLineRange(caretDrawItemNo_, first, last);
  return last == DrawItems().Count() - 1;
}

void TRDEditRDData::BuildCharPositions(int caretDrawOffs) {
  // Each stop is (x, draw item, draw offset, x adjustment). Draw offsets of a text item run from 1
  // (before the first byte) to Length+1. A non-text item has 0 before and 1 after.
  charPositions_.clear();
  const TRDDrawLines& lines = DrawItems();
  if (caretDrawItemNo_ < 0 || caretDrawItemNo_ >= lines.Count()) {
    caretIndex_ = -1;
    return;
  }
  // No caretIndex_ can reach this value, so when no stop matches CaretEntry gives null and
  // PlaceCaret throws.
  constexpr int kNoMatch = 100000;
  caretIndex_ = kNoMatch;
  int first = 0, last = 0;
  GetScreenLineRange(caretDrawItemNo_, first, last);
  // A list marker that leads the line takes no caret.
  if (first < last && GetItem(lines[first]->ItemNo)->StyleNo == rdsListMarker) {
    // With the caret on the marker, it moves to the start of the next draw item. The marker then
    // drops out of the range that gets stops.
    if (caretDrawItemNo_ == first) {
      caretDrawItemNo_ = first + 1;
      caretDrawOffs = IsTextItem(lines[first + 1]->ItemNo) ? 1 : 0;
    }
    ++first;
  }
  // A list marker alone on its line takes the caret only after it: nothing
  // goes in before a marker.
  const bool loneMarker = first == last && GetItem(lines[first]->ItemNo)->StyleNo == rdsListMarker;
  // A lone marker gets no start stop; only its end stop at offset 1 is built, so the caret goes
  // there.
  if (loneMarker && caretDrawItemNo_ == first) caretDrawOffs = 1;
  // In a Unicode item a stop between the two bytes of one character is no
  // stop (unless the line has no other: a fragment of half a character).
  auto insideChar = [&](int drawItemNo, int drawOffs) {
    const TRDDrawLineInfo& line = *lines[drawItemNo];
    // An odd sum is inside a character: for example, line.Offset 1 with draw offset 2 gives 3, so
    // no stop.
    return IsWideItem(line.ItemNo) && (line.Offset + drawOffs) % 2 == 1;
  };
  std::vector<int> positions;
  auto collect = [&](bool wholeChars) {
    auto add = [&](int x, int drawItemNo, int offset, int adjustment) {
      if (wholeChars && insideChar(drawItemNo, offset)) return;
      if (!charPositions_.empty()) {
        const TRDCharPos& prev = charPositions_.back();
        // Consecutive equal stops are kept once; for example, an empty text draw item would add
        // offset 1 both as its start and as its end.
        if (prev.DrawItemNo == drawItemNo && prev.Offset == offset) return;
      }
      charPositions_.push_back({x, drawItemNo, offset, adjustment});
    };
    for (int i = first; i <= last; ++i) {
      const TRDDrawLineInfo& line = *lines[i];
      const bool text = IsTextItem(line.ItemNo);
      const bool rtl = GetParaBiDiMode(GetItem(line.ItemNo)->ParaNo) == rdbdRightToLeft;
      // A stop before each character (two bytes a character in a Unicode
      // item) and after the last.
      const int charBytes = text ? ItemCharBytes(GetItemOptions(line.ItemNo)) : 1;
      // The measured path needs a whole number of characters and one measured position per
      // character boundary. For example, a Unicode fragment of Length 6 has 3 characters, needs 4
      // positions, and gets stops at offsets 1, 3, 5 and 7.
      if (text && line.Length > 0 && line.Length % charBytes == 0 && GetTextCaretPositions(*this, i, positions) &&
          static_cast<int>(positions.size()) == line.Length / charBytes + 1) {
        const int left = line.Left + line.JustifyExtra;
        // For a draw item that is not first on the line, k starts at 1: the previous item's end
        // stop stands for its start.
        for (int k = i == first ? 0 : 1; k <= line.Length / charBytes; ++k)
          add(left + positions[static_cast<size_t>(k)], i, k * charBytes + 1, 0);
        continue;
      }
      // Without measured positions, only the first draw item gets a start stop. A right-to-left
      // non-text item starts at its right edge with adjustment 2, and anything else at its left
      // edge with adjustment 1.
      if (i == first && !loneMarker) {
        if (!text && rtl)
          add(line.Right(), i, 0, 2);
        else
          add(line.Left, i, text ? 1 : 0, 1);
      }
      // End stops: PlaceCaret draws at X + adjustment - 1, so adjustment 2 puts a non-text item's
      // end one pixel right of its edge.
      if (text)
        add(line.Right(), i, line.Length + 1, 1);
      else if (rtl)
        add(line.Left, i, 1, 1);
      else
        add(line.Right(), i, 1, 2);
    }
  };
  collect(true);
  // The second pass keeps all stops, for a half-character fragment that has no whole-character
  // stop.
  if (charPositions_.empty()) collect(false);
  // A caret inside a character stands before it (after it at the start of
  // a fragment that begins inside one).
  if (insideChar(caretDrawItemNo_, caretDrawOffs)) caretDrawOffs += caretDrawOffs > 1 ? -1 : 1;
  const int count = static_cast<int>(charPositions_.size());
  for (int k = 0; k < count; ++k) {
    const TRDCharPos& p = charPositions_[static_cast<size_t>(k)];
    if (p.DrawItemNo == caretDrawItemNo_ && p.Offset == caretDrawOffs) {
      caretIndex_ = k;
      return;
    }
  }
  // The start of a draw item that continues its line is the end of the one
  // before it.
  for (int k = count - 1; k >= 0; --k) {
    if (charPositions_[static_cast<size_t>(k)].DrawItemNo < caretDrawItemNo_) {
      caretIndex_ = k;
      caretDrawItemNo_ = charPositions_[static_cast<size_t>(k)].DrawItemNo;
      return;
    }
  }
}

void TRDEditRDData::SetCaretDrawItemPos(int drawItemNo, int drawOffs) {
  caretDrawItemNo_ = drawItemNo;
  BuildCharPositions(drawOffs);
}

void TRDEditRDData::SetCaretItemPos(int itemNo, int offset) {
  int drawItemNo = -1, drawOffs = 0;
  // The offset comes in character units and is turned back into a stored offset before it is
  // mapped to a draw item.
  ItemPosToDrawItemPos(itemNo, StoredItemOffs(itemNo, offset), drawItemNo, drawOffs);
  SetCaretDrawItemPos(drawItemNo, drawOffs);
}

void TRDEditRDData::SetCaretIndex(int index) {
  // Moves within the table already built; no rebuild, so the index must come from the current
  // line.
  if (index < 0 || index >= static_cast<int>(charPositions_.size())) return;
  caretIndex_ = index;
  caretDrawItemNo_ = charPositions_[static_cast<size_t>(index)].DrawItemNo;
}

plat::TRect TRDEditRDData::CaretRect() const {
  // The caret is kept in document coordinates; the scroll offsets give client coordinates for a
  // one-pixel-wide rectangle.
  const int x = caretX_ - GetHOffs(), y = caretTop_ - GetVOffs();
  return plat::TRect(x, y, x + 1, y + caretHeight_);
}

void TRDEditRDData::InvalidateCaret() {
  if (caretShown_ && caretHeight_ > 0) InvalidateRect(CaretRect());
}

void TRDEditRDData::BlinkTick() {
  // Flips the blink phase and repaints the caret's rectangle only while the caret is shown.
  caretBlinkOn_ = !caretBlinkOn_;
  InvalidateCaret();
}

void TRDEditRDData::ShowCaret() {
  // No caret of zero height and none during a drag; a read-only editor may hide it through
  // rdoHideReadOnlyCaret.
  if (caretHeight_ <= 0 || IsDragging()) return;
  if (ReadOnly() && EditorOptions().Contains(rdoHideReadOnlyCaret)) return;
  InvalidateCaret();
  caretShown_ = true;
  caretBlinkOn_ = true;
  if (!blinkTimer_) {
    blinkTimer_ = plat::CreateTimer();
    blinkTimer_->SetInterval(kCaretBlinkInterval);
    blinkTimer_->OnTimer = [this] { BlinkTick(); };
  }
  // A caret that moves stays visible for a whole phase.
  blinkTimer_->Stop();
  blinkTimer_->Start();
  InvalidateCaret();
}

void TRDEditRDData::HideCaret() {
  InvalidateCaret();
  caretShown_ = false;
  caretBlinkOn_ = false;
  // The timer is destroyed, not stopped; the next ShowCaret makes a new one.
  blinkTimer_.reset();
}

void TRDEditRDData::PlaceCaret(bool scrollIntoView, bool checkResizer, bool keepParaStyle) {
  // Nothing happens during a formatting pass. In the hidden cases below, the editor still hears
  // CaretMoved.
  if (StateBits.Contains(rdstFormatting)) return;
  if (checkResizer) CheckResizer();
  IRDEditor* editor = Editor();
  if (InplaceEditorActive() || ActiveSubData() || StateBits.Contains(rdstAllSelected)) {
    HideCaret();
    if (editor) editor->CaretMoved();
    return;
  }
  // A caret not placed yet goes to the start of the first draw item.
  if (caretDrawItemNo_ < 0) {
    if (HasNoLines()) {
      HideCaret();
      if (editor) editor->CaretMoved();
      return;
    }
    SetCaretDrawItemPos(0, IsTextItem(DrawItems()[0]->ItemNo) ? 1 : 0);
  }
  const TRDCharPos* entry = CaretEntry();
  // An invalid stop resets the caret to the start of the first draw item and then throws
  // errInvalidCaretPosition, so the caller gets the error with the table already rebuilt.
  if (!entry || entry->DrawItemNo < 0 || entry->DrawItemNo >= DrawItems().Count()) {
    caretDrawItemNo_ = 0;
    caretIndex_ = 0;
    BuildCharPositions(IsTextItem(DrawItems()[0]->ItemNo) ? 1 : 0);
    throw ERichDocError(errInvalidCaretPosition);
  }
  caretDrawItemNo_ = entry->DrawItemNo;
  const TRDDrawLineInfo& line = *DrawItems()[caretDrawItemNo_];
  // While a resizer exists the caret stays hidden, and its geometry is left as it was.
  if (resizer_) {
    HideCaret();
  } else {
    const bool wasShown = caretShown_;
    if (wasShown) HideCaret();
    // Height is the line height plus 2, capped at kMaxCaretHeight; for example, a 16-pixel line
    // gives 18 unless the cap is lower.
    caretHeight_ = std::min(line.Height + 2, kMaxCaretHeight);
    caretX_ = entry->X + entry->XAdjustment - 1;
    caretTop_ = line.Top - 1;
    // Shown again if the owner has focus or the caret was visible before this move.
    if (OwnerFocused() || wasShown) ShowCaret();
  }

  // The caret's item gives the current styles.
  int itemNo = line.ItemNo;
  // When a selection ends on the last stop of a draw item whose next draw item starts a screen
  // line, the styles come from that next item. This is the item at the start of the line below.
  if (SelectionExists() && SelEndNo() == caretDrawItemNo_ && caretDrawItemNo_ + 1 < DrawItems().Count() &&
      SelEndOffs() == (IsTextItem(itemNo) ? line.Length + 1 : 1) &&
      DrawItems()[caretDrawItemNo_ + 1]->StartsScreenLine())
    itemNo = DrawItems()[caretDrawItemNo_ + 1]->ItemNo;
  const TCustomRDItemInfo& item = *GetItem(itemNo);
  if (!keepParaStyle) SetCurrentParaStyle(item.ParaNo);
  // Only items with rdbpDisplayActiveState become the current item, and a change repaints the
  // owner.
  const int current = item.GetBoolValue(rdbpDisplayActiveState) ? itemNo : -1;
  if (current != currentItemNo_) {
    currentItemNo_ = current;
    InvalidateOwner();
  }
  if (TRDStyle* style = GetStyle(); style && IsTextItem(itemNo)) {
    const int styleNo = GetItemStyleNo(itemNo);
    // Styles with rdprDoNotAutoSwitch are never taken up by the caret. Then lastAutoSwitchable_ is
    // restored, unless it is protected as well. In that case the current style stays as it is.
    if (style->TextStyles().GetStyle(styleNo).Protection.Contains(rdprDoNotAutoSwitch)) {
      if (!style->TextStyles().GetStyle(lastAutoSwitchable_).Protection.Contains(rdprDoNotAutoSwitch))
        SetCurrentTextStyle(lastAutoSwitchable_);
    } else {
      SetCurrentTextStyle(styleNo);
      lastAutoSwitchable_ = styleNo;
    }
  }
  HighlightCaretJump(itemNo);
  // The scroll target is the caret padded by 5 pixels on each side; with a resizer no scroll
  // happens.
  if (scrollIntoView && !resizer_ && caretHeight_ > 0) {
    const int margin = 5;
    ShowRect(caretX_ - margin, caretTop_ - margin, caretHeight_ + 2 * margin, 1 + 2 * margin);
  }
  if (editor) editor->CaretMoved();
}

void TRDEditRDData::HighlightCaretJump(int itemNo) {
  TRDStyle* style = GetStyle();
  int id = -1;
  // A jump is looked for only while hyperlinks are active and the caret's item is a jump; the
  // first jump drawn in that item gives the id.
  if (style && GetOwnerStateFlags().Contains(rdcfHyperlinksActive) &&
      !EditorOptions().Contains(rdoNoCaretHighlightJumps) && GetItem(itemNo)->GetBoolValueInStyle(rdbpsJump, *style)) {
    const TRDList<TRDJumpInfo>& jumps = Jumps();
    for (int j = 0; j < jumps.Count() && id < 0; ++j)
      if (jumps[j]->DrawItemNo >= 0 && DrawItems()[jumps[j]->DrawItemNo]->ItemNo == itemNo) id = jumps[j]->Id;
  }
  const int old = StateBits.Contains(rdstJumpHovered) ? HoveredJump() : -1;
  // If the hovered jump is unchanged, nothing is repainted. Otherwise the old highlight is
  // restored first, and a new one is set only for a found id.
  if (id == old) return;
  RestoreJumpHighlight();
  if (id < 0) return;
  SetHoveredJump(id);
  StateBits.Include(rdstJumpHovered);
  InvalidateJump(id);
}

void TRDEditRDData::CaretToSelectionEnd() {
  int endNo = SelEndNo(), endOffs = SelEndOffs();
  if (endNo < 0 || endNo >= DrawItems().Count()) return;
  // A selection end on a list marker moves to what follows it.
  if (GetItem(DrawItems()[endNo]->ItemNo)->StyleNo == rdsListMarker && endNo + 1 < DrawItems().Count()) {
    ++endNo;
    endOffs = IsTextItem(DrawItems()[endNo]->ItemNo) ? 1 : 0;
    int startNo = SelStartNo(), startOffs = SelStartOffs();
    if (startNo == endNo - 1) {
      startNo = endNo;
      startOffs = endOffs;
    }
    SetSelectionBoundsInDrawItems(startNo, startOffs, endNo, endOffs);
  }
  SetCaretDrawItemPos(endNo, endOffs);
}

// ===========================================================================
// Current styles
// ===========================================================================

void TRDEditRDData::SetCurrentTextStyle(int styleNo) {
  // An editor takes the style so it can track and report it; without one it is kept here.
  if (IRDEditor* editor = Editor())
    editor->SetCurrentTextStyle(styleNo);
  else
    curTextStyleNo_ = styleNo;
}

void TRDEditRDData::SetCurrentParaStyle(int paraNo) {
  if (IRDEditor* editor = Editor())
    editor->SetCurrentParaStyle(paraNo);
  else
    curParaStyleNo_ = paraNo;
}

void TRDEditRDData::StylesRenumbered(const TRDIntegerList& textMap, const TRDIntegerList& paraMap) {
  // In these maps a value of 0 marks a removed style, and a removed style falls back to style 0.
  // For example, if old text style 3 maps to 0, the current text style becomes 0.
  auto removed = [](int index, const TRDIntegerList& map) {
    return index >= 0 && index < map.Count() && map.Get(index) == 0;
  };
  int32_t text = curTextStyleNo_, para = curParaStyleNo_, last = lastAutoSwitchable_;
  // Checked before RemapStyleIndex changes last, since the check needs the old number.
  const bool lastRemoved = removed(last, textMap);
  RemapStyleIndex(text, textMap);
  RemapStyleIndex(para, paraMap);
  RemapStyleIndex(last, textMap);
  lastAutoSwitchable_ = lastRemoved ? 0 : last;
  SetCurrentTextStyle(removed(curTextStyleNo_, textMap) ? 0 : text);
  SetCurrentParaStyle(removed(curParaStyleNo_, paraMap) ? 0 : para);
}

// ===========================================================================
// Group openers
// ===========================================================================

TRDUndoList* TRDEditRDData::GetUndoDest() {
  // Undo records only with a nonzero limit; null means the next changes are not recorded.
  if (destination_ == rdrdUndo && undoList_->Limit() != 0) return undoList_.get();
  if (destination_ == rdrdRedo) return redoList_.get();
  return nullptr;
}

void TRDEditRDData::BeginUndoGroup(TRDUndoGroupKind kind, bool endInplace) {
  BeginUndoGroupWithCaption(kind, std::string(), endInplace);
}

void TRDEditRDData::BeginUndoGroupWithCaption(TRDUndoGroupKind kind, const std::string& caption, bool endInplace) {
  // Each group stores the caret's item and offset. Looking them up may add an item to an empty
  // document.
  if (endInplace)
    if (IRDEditor* editor = Editor()) editor->EndInplaceEditing();
  const int itemNo = CaretItemNo(), offs = CaretOffsetInItem();
  // When OpenGroup refuses, destination_ becomes rdrdNone, and GetUndoDest gives null until
  // another group opens.
  destination_ = undoList_->OpenGroup(kind, caption, offs, itemNo) ? rdrdUndo : rdrdNone;
}

void TRDEditRDData::BeginRedoGroup(TRDUndoGroupKind kind, const std::string& caption) {
  const int itemNo = CaretItemNo(), offs = CaretOffsetInItem();
  destination_ = redoList_->OpenGroup(kind, caption, offs, itemNo) ? rdrdRedo : rdrdNone;
}

// Calls must be paired; ResizeItem lowers the level on both its normal and its exception path.
void TRDEditRDData::ChangeUndoJoinLevel(bool up) { undoList_->GroupModeCount += up ? 1 : -1; }

// ===========================================================================
// Selection and notifications
// ===========================================================================

void TRDEditRDData::GetSelBounds(int& startItem, int& startOffs, int& endItem, int& endOffs, bool ordered) {
  // Offsets come back in character units; with no selection both ends are the caret.
  if (SelectionExists()) {
    GetSelectionBoundsItems(startItem, startOffs, endItem, endOffs, ordered);
    startOffs = CharItemOffs(startItem, startOffs);
    endOffs = CharItemOffs(endItem, endOffs);
    return;
  }
  startItem = endItem = CaretItemNo();
  startOffs = endOffs = CaretOffsetInItem();
}

void TRDEditRDData::SetSelBounds(int startItem, int startOffs, int endItem, int endOffs) {
  // The inverse of GetSelBounds: character offsets are turned into stored offsets.
  SetSelection(startItem, StoredItemOffs(startItem, startOffs), endItem, StoredItemOffs(endItem, endOffs));
}

void TRDEditRDData::AnchorShiftSelection() {
  // Before a shift-extension, an empty selection is anchored at the caret; an existing selection
  // is kept as its anchor.
  if (SelectionExists() || caretDrawItemNo_ < 0) return;
  const TRDCharPos* entry = CaretEntry();
  if (!entry) return;
  SetSelectionBoundsInDrawItems(entry->DrawItemNo, entry->Offset, entry->DrawItemNo, entry->Offset);
}

void TRDEditRDData::ExtendShiftSelection() {
  const TRDCharPos* entry = CaretEntry();
  if (!entry || SelStartNo() < 0) return;
  // The start stays put, and the end follows the caret's stop; then listeners and the owner's
  // paint are updated.
  SetSelectionBoundsInDrawItems(SelStartNo(), SelStartOffs(), entry->DrawItemNo, entry->Offset);
  SetItemTagCopyFromSelection();
  DoSelect();
  InvalidateOwner();
}

void TRDEditRDData::SetItemTagCopyFromSelection() {
  // The tag copy is kept only when the selection lies inside one text item.
  selectedTag_.reset();
  if (!SelectionExists()) return;
  int s = 0, so = 0, e = 0, eo = 0;
  GetSelBounds(s, so, e, eo, true);
  if (s == e && s >= 0 && IsTextItem(s)) selectedTag_ = GetItemTag(s);
}

void TRDEditRDData::NotifyChanged(bool clearRedo) {
  selectedTag_.reset();
  // With an editor, the editor handles the change; otherwise the resizer is rebuilt and redo is
  // cleared here.
  if (IRDEditor* editor = Editor()) {
    editor->Change(clearRedo);
    return;
  }
  UpdateResizer();
  if (clearRedo) redoList_->Clear();
}

void TRDEditRDData::SetCtrlJumpMode(bool on, bool force) {
  // Read-only data changes mode only when forced, and an unchanged mode does nothing.
  if (ReadOnly() && !force) return;
  TRDControlFlags flags = GetOwnerStateFlags();
  if (flags.Contains(rdcfHyperlinksActive) == on) return;
  flags.Set(rdcfHyperlinksActive, on);
  SetOwnerStateFlags(flags);
  if (on) {
    int firstNo = 0;
    BuildJumps(firstNo, nullptr);
    UpdateJumpPositions();
  } else {
    ClearJumps();
  }
  InvalidateOwner();
  // Turning the mode off places the caret again without scrolling and keeps the paragraph style.
  if (!on) PlaceCaret(false, true, true);
}

int TRDEditRDData::AllowedDragEffects() {
  // Copy is always offered; move needs drag permission, a writable document and a deletable
  // selection.
  int effects = DROPEFFECT_COPY;
  if (DragAllowed() && !ReadOnly() && CanDeleteSelection()) effects |= DROPEFFECT_MOVE;
  return effects;
}

void TRDEditRDData::AddDropCaretRef() {
  // Only the root data counts references: the info is made at the first reference and freed at the
  // last. A release at zero is ignored.
  if (!IsRoot()) return;
  if (dropCaretRefs_++ == 0) CreateDragDropCaretInfo();
}

void TRDEditRDData::ReleaseDropCaretRef() {
  if (!IsRoot() || dropCaretRefs_ == 0) return;
  if (--dropCaretRefs_ == 0) FreeDragDropCaretInfo();
}

// ===========================================================================
// Overrides
// ===========================================================================

void TRDEditRDData::ResetFormatting() {
  // All of this state refers to draw items, which the base class is about to drop.
  charPositions_.clear();
  caretDrawItemNo_ = -1;
  caretIndex_ = -1;
  resizer_.reset();
  selectedTag_.reset();
  changedFirst_ = -1;
  changedLast_ = -1;
  changedDelta_ = 0;
  TRichDocRDData::ResetFormatting();
}

void TRDEditRDData::Clear() {
  // The caret is hidden before the content goes; then undo, redo and the current styles start over
  // at 0.
  HideCaret();
  TRichDocRDData::Clear();
  if (IRDEditor* editor = Editor()) editor->SetModified(false);
  undoList_->Clear();
  redoList_->Clear();
  lastAutoSwitchable_ = 0;
  curParaStyleNo_ = 0;
  curTextStyleNo_ = 0;
}

void TRDEditRDData::Format(bool keepPosition, bool reformat, bool notifyFlag, bool onlyTail, plat::TCanvas* canvas,
                           int depth, bool noScroll) {
  // Nested passes go straight to the base class; the caret is handled only at depth 0.
  if (depth > 0) {
    TRichDocRDData::Format(keepPosition, reformat, notifyFlag, onlyTail, canvas, depth, noScroll);
    return;
  }
  EnsureNotEmpty();
  // A nonzero guard skips one pass and is cleared.
  if (FSizingGuard) {
    FSizingGuard = 0;
    return;
  }
  // The caret is kept as an item position across the pass.
  TRDItemPosition caret;
  // The caret is saved only when no changes are pending and no relayout is running. It is saved in
  // character units, so it survives a rewrap.
  if (const TRDCharPos* entry = CaretEntry(); entry && caretDrawItemNo_ >= 0 && !HasChanges() && !relayingOut_) {
    caret = DrawItemPosToItemPos(entry->DrawItemNo, entry->Offset);
    caret.Offset = CharItemOffs(caret.ItemNo, caret.Offset);
  }
  // A tail-only pass keeps the change tracking of the pass before it.
  if (!onlyTail) {
    changedFirst_ = -1;
    changedDelta_ = 0;
  }
  TRichDocRDData::Format(keepPosition, reformat, notifyFlag, onlyTail, canvas, depth, noScroll);
  // The caret is restored only if the saved item still exists; then it is placed without
  // scrolling, keeping the paragraph style.
  if (caret.ItemNo >= 0 && caret.ItemNo < ItemCount()) {
    SetCaretItemPos(caret.ItemNo, caret.Offset);
    PlaceCaret(false, true, true);
  }
}

void TRDEditRDData::DrawSelectionDecorations(plat::TCanvas& canvas, int offsetX, int lastDrawItem, int firstDrawItem,
                                             int offsetY) {
  // Resizer handles and, during a drag, its frame are drawn over the content.
  if (resizer_) {
    resizer_->DrawHandles(canvas, offsetX, offsetY);
    if (resizer_->Dragging()) resizer_->DrawDragFrame(canvas, offsetX, offsetY);
  }
  // The caret is drawn by inverting one pixel column in canvas coordinates, and only while
  // CaretVisible.
  if (CaretVisible() && caretHeight_ > 0)
    canvas.InvertRect(plat::TRect(caretX_ - offsetX, caretTop_ - offsetY, caretX_ - offsetX + 1,
                                  caretTop_ - offsetY + caretHeight_));
}

void TRDEditRDData::ToggleXorMarker() {
  // While a handle is dragged the frame is drawn by the paint, as state.
  if (resizer_ && resizer_->Dragging()) return;
  TRichDocRDData::ToggleXorMarker();
}

void TRDEditRDData::SetActiveSubData(TCustomRDFormattedData* sub) {
  // The caret's visibility depends on the active sub-data, so the editor hears of the change.
  TRichDocRDData::SetActiveSubData(sub);
  if (IRDEditor* editor = Editor()) editor->CaretMoved();
}

bool TRDEditRDData::SaveRTFToStream(const std::string& path, std::string& stream, bool selectionOnly,
                                    const TRDBackground* background, TColor color) {
  const TRDControlFlags flags = GetOwnerStateFlags();
  // Editors without active hyperlinks switch jump mode on for the save and off again, also when
  // the save throws. Since force is false, a read-only editor saves with its mode unchanged.
  if (!flags.Contains(rdcfEditor) || flags.Contains(rdcfHyperlinksActive))
    return TRichDocRDData::SaveRTFToStream(path, stream, selectionOnly, background, color);
  SetCtrlJumpMode(true, false);
  bool saved = false;
  try {
    saved = TRichDocRDData::SaveRTFToStream(path, stream, selectionOnly, background, color);
  } catch (...) {
    SetCtrlJumpMode(false, false);
    throw;
  }
  SetCtrlJumpMode(false, false);
  return saved;
}

void TRDEditRDData::MarkStylesInUse(TRDIntegerList& textUsed, TRDIntegerList& paraUsed,
                                    TRDIntegerList& listUsed) const {
  TRichDocRDData::MarkStylesInUse(textUsed, paraUsed, listUsed);
  // The current styles count as used, so they survive a cleanup of unused styles even when no item
  // uses them.
  MarkStyleUsed(textUsed, ResolveStyleNo(curTextStyleNo_, curParaStyleNo_));
  MarkStyleUsed(paraUsed, curParaStyleNo_);
}

TRDDragDropCaretInfo* TRDEditRDData::GetDragDropCaretInfo() { return TRichDocRDData::GetDragDropCaretInfo(); }

void TRDEditRDData::GetSelectionStart(int& drawItemNo, int& offs) {
  TRichDocRDData::GetSelectionStart(drawItemNo, offs);
  // With no selection start, the caret's stop stands in.
  if (drawItemNo >= 0) return;
  if (const TRDCharPos* entry = CaretEntry()) {
    drawItemNo = entry->DrawItemNo;
    offs = entry->Offset;
  }
}

void TRDEditRDData::GetSelectionRangeForCommand(bool fromStart, int& itemNo, int& offs) {
  // With a selection, or with no caret item, the base class decides.
  const int caretItem = SelectionExists() ? -1 : CaretItemNo();
  if (caretItem < 0) {
    TRichDocRDData::GetSelectionRangeForCommand(fromStart, itemNo, offs);
    return;
  }
  itemNo = caretItem;
  offs = CaretOffsetInItem();
  // A caret at an item's edge moves to the neighbouring item on the side the command works from.
  // For example, the end of item 3 with fromStart becomes the start of item 4.
  if (fromStart && offs == ItemOffsetAfter(itemNo) && itemNo + 1 < ItemCount()) {
    ++itemNo;
    offs = ItemOffsetBefore(itemNo);
  } else if (!fromStart && offs == ItemOffsetBefore(itemNo) && itemNo > 0) {
    --itemNo;
    offs = ItemOffsetAfter(itemNo);
  }
  // The result is given as a stored offset, like the base class result.
  offs = StoredItemOffs(itemNo, offs);
}

void TRDEditRDData::AfterSelectionChanged(bool byCharacters) {
  // The caret goes to the selection's end; then the tag copy and the resizer follow the new
  // selection.
  CaretToSelectionEnd();
  SetItemTagCopyFromSelection();
  UpdateResizer();
  // While the mouse selects, only the viewer's auto-scroll moves the view;
  // the caret is shown when the selection ends. Scrolled now, the document
  // would move under a pointer that stayed where it was, and the selection
  // would follow it there.
  PlaceCaret(!StateBits.Contains(rdstMouseSelecting), false, false);
}

void TRDEditRDData::AfterMouseSelection() { AfterSelectionChanged(true); }

// ===========================================================================
// The item resizer
// ===========================================================================

namespace {

// The one item a selection is made of (an item selected as a whole, also
// when the ends stand at the neighbours' edges), or -1.
int SingleSelectedItem(TRDEditRDData& data) {
  // For example, item 5 counts as selected when the ends stand at the end of item 4 and the start
  // of item 6.
  if (!data.SelectionExists()) return -1;
  int s = 0, so = 0, e = 0, eo = 0;
  data.GetSelBounds(s, so, e, eo, true);
  if (s < 0 || e < 0) return -1;
  // Two adjacent items answer the one that is covered whole: e from the end of s, or s up to the
  // start of e.
  if (e == s) return so == data.ItemOffsetBefore(s) && eo == data.ItemOffsetAfter(s) ? s : -1;
  if (e == s + 1) {
    if (so == data.ItemOffsetAfter(s) && eo == data.ItemOffsetAfter(e)) return e;
    if (so == data.ItemOffsetBefore(s) && eo == data.ItemOffsetBefore(e)) return s;
  }
  if (e == s + 2 && so == data.ItemOffsetAfter(s) && eo == data.ItemOffsetBefore(e)) return s + 1;
  return -1;
}

}  // namespace

void TRDEditRDData::UpdateResizer() {
  // The old resizer is always discarded, with a repaint if there was one.
  if (resizer_) InvalidateOwner();
  resizer_.reset();
  constexpr uint16_t kResizeReadOnly = 0x200;
  // Read-only data gets a resizer only when the owner's flags have that bit set.
  if (ReadOnly() && !(GetOwnerStateFlags().Word() & kResizeReadOnly)) return;
  if (EditorOptions().Contains(rdoNoImageResize)) return;
  const int itemNo = SingleSelectedItem(*this);
  // Only a single non-text item that is resizable, in a writable paragraph and drawn somewhere
  // gets handles.
  if (itemNo < 0 || IsTextItem(itemNo)) return;
  TCustomRDItemInfo* item = GetItem(itemNo);
  if (!item->GetBoolValue(rdbpResizable) || IsParaReadOnly(itemNo)) return;
  const int drawItemNo = CheckedFirstDrawItemOfItem(*this, itemNo);
  if (drawItemNo < 0) return;
  resizer_ = std::make_unique<TRDItemResizer>(*DrawItems()[drawItemNo], drawItemNo, item);
  InvalidateOwner();
}

void TRDEditRDData::CheckResizer() {
  // Rebuilt when the resizer no longer matches the current draw items.
  if (resizer_ && !resizer_->StandsOn(DrawItems())) UpdateResizer();
}

bool TRDEditRDData::CancelItemResize() {
  // True only when a drag was running; the control's cursor comes back.
  if (!resizer_ || !resizer_->Dragging()) return false;
  InvalidateOwner();
  resizer_->CancelDrag();
  SetCursor(GetControlCursor());
  return true;
}

void TRDEditRDData::ResizeItem(int itemNo, int width, int height) {
  if (itemNo < 0 || itemNo >= ItemCount()) return;
  TCustomRDItemInfo* item = GetItem(itemNo);
  if (const auto* rect = dynamic_cast<const TRDRectItemInfo*>(item)) {
    // The requested size includes spacing on both sides; for example, width 100 with spacing 5
    // gives 90.
    width -= 2 * rect->GetSpacing();
    height -= 2 * rect->GetSpacing();
  }
  width = std::max(width, 1);
  height = std::max(height, 1);
  // The editor may veto the change, and then nothing is recorded.
  if (IRDEditor* editor = Editor(); editor && !editor->BeforeChange(false)) return;
  // Caret and selection are saved before the change and put back afterwards, by item position.
  const int caretItem = CaretItemNo(), caretOffs = CaretOffsetInItem();
  TRDItemPosition selStart, selEnd;
  StoreSelection(selStart, selEnd);
  BeginUndoGroup(rdutModifyItem, true);
  ChangeUndoJoinLevel(true);
  try {
    if (dynamic_cast<TRDControlItemInfo*>(item)) {
      UndoableResizeItem(itemNo, width, true, height);
    } else {
      // Height is set before width. The relayout argument is true when the minimum width changes
      // across the document width; for example, old 300, new 500 and a document 400 wide give
      // true.
      const int oldWidth = CalcMinItemWidth(itemNo);
      UndoableSetIntProperty(itemNo, rdepImageHeight, height);
      UndoableSetIntProperty(itemNo, rdepImageWidth, width);
      const int newWidth = CalcMinItemWidth(itemNo);
      const int docWidth = DocumentWidth();
      Relayout(newWidth != oldWidth && (oldWidth >= docWidth || newWidth > docWidth));
    }
  } catch (...) {
    ChangeUndoJoinLevel(false);
    throw;
  }
  ChangeUndoJoinLevel(false);
  RestoreSelection(selStart, selEnd);
  if (caretItem >= 0) SetCaretItemPos(caretItem, caretOffs);
  PlaceCaret(false, false, true);
  NotifyChanged(true);
}

void TRDEditRDData::MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  // A left press on a handle starts a drag and is not passed on.
  if (resizer_ && button == plat::mbLeft && resizer_->StartDrag(x, y, GetVOffs(), GetHOffs())) {
    InvalidateOwner();
    SetCursor(plat::crCross);
    return;
  }
  TRichDocRDData::MouseDown(button, shift, x, y);
}

void TRDEditRDData::MouseMove(plat::TShiftState shift, int x, int y) {
  if (resizer_ && resizer_->Dragging()) {
    // The old frame is repainted, and so is the new one with one extra pixel on the right and
    // bottom.
    InvalidateRect(resizer_->DragFrameRect(GetHOffs(), GetVOffs()));
    resizer_->DragTo(shift, x, y, GetVOffs(), GetHOffs());
    plat::TRect r = resizer_->DragFrameRect(GetHOffs(), GetVOffs());
    InvalidateRect(plat::TRect(r.Left, r.Top, r.Right + 1, r.Bottom + 1));
    return;
  }
  int handle = 0;
  // Hovering over a handle shows that handle's cursor instead of the base class's.
  if (resizer_ && resizer_->HandleAtPoint(x, y, GetVOffs(), GetHOffs(), handle)) {
    SetCursor(TRDItemResizer::HandleCursor(handle));
    return;
  }
  TRichDocRDData::MouseMove(shift, x, y);
}

void TRDEditRDData::MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  // A drag or a cancellation ends here. A cancelled drag only rebuilds the resizer, while a
  // finished one resizes the item to the dragged size.
  if (resizer_ && (resizer_->Dragging() || resizer_->Cancelled())) {
    InvalidateOwner();
    const bool cancelled = resizer_->Cancelled();
    resizer_->FinishDrag();
    if (cancelled) {
      UpdateResizer();
      return;
    }
    SetCursor(GetControlCursor());
    ResizeItem(resizer_->ItemNo(), resizer_->NewWidth, resizer_->NewHeight);
    return;
  }
  // The press's draw item is read before the base class handles the release.
  const int downDrawItem = MouseDownDrawItem();
  // Where the button went up, before the end of a selection shows the
  // caret (and may scroll).
  int offs = 0, upDrawItem = -1;
  // The release point is hit-tested in document coordinates before the base class can scroll.
  FindDrawItemAtPos(x + GetHOffs(), y + GetVOffs(), true, offs, upDrawItem);
  TRichDocRDData::MouseUp(button, shift, x, y);
  // A click on a resizable item selects it as a whole.
  constexpr int kSelectedByClick = 11;
  // Only a plain left click on one non-text draw item, with no selection left by the base class,
  // selects it.
  if (button != plat::mbLeft || SelectionExists() || downDrawItem < 0 || downDrawItem >= DrawItems().Count()) return;
  if (upDrawItem != downDrawItem) return;
  const int itemNo = DrawItems()[upDrawItem]->ItemNo;
  const TCustomRDItemInfo& item = *GetItem(itemNo);
  if (IsTextItem(itemNo) || !(item.GetBoolValue(rdbpResizable) || item.GetBoolValue(kSelectedByClick))) return;
  // Offsets 0 to 1 cover the whole of a non-text item.
  SetSelection(itemNo, 0, itemNo, 1);
  InvalidateOwner();
}

}  // namespace richdoc
