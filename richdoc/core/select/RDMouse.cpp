// The mouse over the formatted document: selection by characters, words,
// lines and paragraphs, hyperlink hover and clicks, the viewer's mouse
// events, and the jump records.
#include <algorithm>
#include <memory>
#include <string>

#include "richdoc/core/base/RDFuncs.h"
#include "richdoc/core/layout/CRDFormattedData.h"
#include "richdoc/core/select/RDSelectSupport.h"
#include "richdoc/core/style/RDStyle.h"

namespace richdoc {

// ===========================================================================
// Points
// ===========================================================================

void TCustomRDFormattedData::ClientToDocument(int x, int y, int& docX, int& docY) const {
  // Example: client (10,20) with offsets (0,300) is document (10,320).
  docX = x + GetHOffs();
  docY = y + GetVOffs();
}

int TCustomRDFormattedData::DrawItemAtClientPoint(int x, int y) {
  int docX = 0, docY = 0;
  ClientToDocument(x, y, docX, docY);
  // The draw item last under the mouse is tested first, which spares a search while the pointer
  // stays on it. The range check keeps a stale index from being used.
  if (itemUnderMouse_ >= 0 && itemUnderMouse_ < drawItems_.Count()) {
    const TRDDrawLineInfo& line = *drawItems_[itemUnderMouse_];
    if (PointInRect(docX, docY, line.Left, line.Top, line.Width, line.Height)) return itemUnderMouse_;
  }
  return FindDrawItemAtPoint(docX, docY);
}

// Jump records are in the coordinates of the data's owner (the draw item's
// position plus the data's origin).
TRDJumpInfo* TCustomRDFormattedData::JumpAtClientPoint(int x, int y) {
  int docX = 0, docY = 0, ox = 0, oy = 0;
  ClientToDocument(x, y, docX, docY);
  // Jump rectangles are in owner coordinates, so the data's origin is added to the document point.
  GetOrigin(ox, oy);
  for (TRDJumpInfo& jump : jumps_)
    if (PointInRect(docX + ox, docY + oy, jump.Left, jump.Top, jump.Width, jump.Height)) return &jump;
  return nullptr;
}

// ===========================================================================
// Extending a mouse selection
// ===========================================================================

bool TCustomRDFormattedData::ExtendSelectionByCharacters(int drawItemNo, int offs) {
  // The old bounds are kept so the result tells whether the selection moved.
  const int oldStartNo = selStartNo_, oldStartOffs = selStartOffs_, oldEndNo = selEndNo_, oldEndOffs = selEndOffs_;
  auto changed = [&] {
    return oldStartNo != selStartNo_ || oldStartOffs != selStartOffs_ || oldEndNo != selEndNo_ ||
           oldEndOffs != selEndOffs_;
  };
  TRDSelectingInfo* info = selectingInfo_.get();
  // Without selecting info, as in character mode, the end simply follows the point.
  if (!info) {
    selEndNo_ = drawItemNo;
    selEndOffs_ = offs;
    return changed();
  }
  // Paragraph mode selects from the press to the point, then widens to whole paragraphs.
  if (info->StartWordState == rdwsParagraph) {
    SetSelectionBoundsInDrawItems(info->StartNo, info->StartOffs, drawItemNo, offs);
    ExpandSelectionToParagraphs(true);
    return changed();
  }
  // The start: snapped to the edge of the word it began in once the
  // pointer left that word; back in it, character by character for good.
  const bool hasStartWord = info->StartWordLast > info->StartWordFirst;
  const bool inStartWord = hasStartWord && drawItemNo == info->StartNo && offs >= info->StartWordFirst &&
                           offs <= info->StartWordLast;
  // InsideWord means the pointer has not yet left the pressed word, so selection is plain. Leaving
  // switches to OutsideWord, and the start snaps to a word edge. Returning from outside switches
  // to Free, and the start stops snapping.
  if (info->StartWordState == rdwsInsideWord) {
    if (inStartWord) {
      SetSelectionBoundsInDrawItems(info->StartNo, info->StartOffs, drawItemNo, offs);
      return changed();
    }
    info->StartWordState = rdwsOutsideWord;
  } else if (info->StartWordState == rdwsOutsideWord && inStartWord) {
    info->StartWordState = rdwsFree;
  }
  selStartNo_ = info->StartNo;
  selStartOffs_ = info->StartOffs;
  // The start takes the word's last offset when the point lies before the word, and its first
  // otherwise, so the whole word stays selected. Example: word 5..9 and the point in an earlier
  // item give a selection from the point to 9.
  if (info->StartWordState == rdwsOutsideWord)
    selStartOffs_ = PositionPrecedes(drawItemNo, offs, info->StartNo, info->StartWordFirst) ? info->StartWordLast
                                                                                            : info->StartWordFirst;
  // The end: snapped to the word it stands in while it moves outward.
  int first = 0, last = 0;
  // Inside the start word, or with no word at the point, the end is not snapped and end tracking
  // resets (EndNo -1).
  if (inStartWord || !GetWordBounds(drawItemNo, offs, first, last)) {
    info->EndNo = -1;
    selEndNo_ = drawItemNo;
    selEndOffs_ = offs;
    return changed();
  }
  const bool endBeforeStart = PositionPrecedes(drawItemNo, offs, selStartNo_, selStartOffs_);
  // In the same word as before, snapping stops for good once the point moves back toward the
  // start.
  if (drawItemNo == info->EndNo && first == info->EndWordFirst) {
    const bool outward = endBeforeStart ? offs <= info->EndOffs : offs >= info->EndOffs;
    if (info->EndWordState == rdwsInsideWord && !outward) info->EndWordState = rdwsFree;
  } else {
    info->EndNo = drawItemNo;
    info->EndWordFirst = first;
    info->EndWordLast = last;
    info->EndWordState = rdwsInsideWord;
  }
  info->EndOffs = offs;
  selEndNo_ = drawItemNo;
  // A snapped end takes the word's far edge: its first offset when selecting backwards, its last
  // when selecting forwards.
  selEndOffs_ = info->EndWordState == rdwsInsideWord ? (endBeforeStart ? first : last) : offs;
  return changed();
}

bool TCustomRDFormattedData::ExtendSelectionByLines(int drawItemNo, int offs) {
  const int oldStartNo = selStartNo_, oldStartOffs = selStartOffs_, oldEndNo = selEndNo_, oldEndOffs = selEndOffs_;
  selEndNo_ = drawItemNo;
  selEndOffs_ = offs;
  ExpandSelectionToLines(false);
  // Line selection widens to whole lines, and in paragraph mode further to whole paragraphs.
  if (GetStyle()->SelectionMode == rdsmParagraph) ExpandSelectionToParagraphs(false);
  return oldStartNo != selStartNo_ || oldStartOffs != selStartOffs_ || oldEndNo != selEndNo_ ||
         oldEndOffs != selEndOffs_;
}

bool TCustomRDFormattedData::ExtendToPoint(int x, int y) {
  if (!GetStyle() || !StateBits.Contains(rdstMouseSelecting)) return false;
  if (!GetOwnerStateFlags().Contains(rdcfNoClampMouse)) {
    // Clamping to the client area makes a drag past the edge select up to the visible edge. The
    // max with 0 keeps the upper bound from falling below 0 for an empty area, so a width of 0
    // clamps x to 0.
    x = std::clamp(x, 0, std::max(GetClientWidth() - 1, 0));
    y = std::clamp(y, 0, std::max(GetClientHeight() - 1, 0));
  }
  int docX = 0, docY = 0, offs = 0, drawItemNo = -1;
  ClientToDocument(x, y, docX, docY);
  FindDrawItemAtPos(docX, docY, false, offs, drawItemNo);
  if (drawItemNo < 0) return false;
  // The rdstLineSelecting bit set by MouseDown chooses between the two ways of extending.
  return StateBits.Contains(rdstLineSelecting) ? ExtendSelectionByLines(drawItemNo, offs)
                                               : ExtendSelectionByCharacters(drawItemNo, offs);
}

bool TCustomRDFormattedData::ExtendSelectionToPoint(int x, int y) {
  if (!ExtendToPoint(x, y)) return false;
  AfterSelectionChanged(!StateBits.Contains(rdstLineSelecting));
  RefreshOwner();
  return true;
}

// ===========================================================================
// The mouse
// ===========================================================================

void TCustomRDFormattedData::MouseMove(plat::TShiftState shift, int x, int y) {
  TRDStyle* style = GetStyle();
  if (!style) return;
  // The XOR marker is hidden before anything may repaint, and it is shown again at the new point
  // at the end.
  HideXorMarker();
  // While an item captures the mouse, only the marker moves.
  if (!captureMouseItem_) {
    int docX = 0, docY = 0;
    ClientToDocument(x, y, docX, docY);
    if (StateBits.Contains(rdstMouseSelecting)) {
      ExtendSelectionToPoint(x, y);
    } else if (docX < GetLeftMargin() && GetOptions().Contains(rdoAllowSelection) &&
               GetBiDiMode() != rdbdRightToLeft) {
      UnhoverJump(true);
      SetCursor(style->LineSelectCursor);
    } else {
      // Jumps are searched only while hyperlinks are active.
      if (const TRDJumpInfo* jump =
              GetOwnerStateFlags().Contains(rdcfHyperlinksActive) ? JumpAtClientPoint(x, y) : nullptr) {
        HoverJump(*jump);
      } else {
        UnhoverJump(true);
        SetCursor(GetControlCursor());
      }
      // The item under the point, a hyperlink's too: its hint, and the arrow
      // over a selection that can be dragged.
      const int drawItemNo = DrawItemAtClientPoint(x, y);
      // Hints change only when a different draw item is entered. With no item and item hints on,
      // the host hint is set to an empty string.
      if (drawItemNo != itemUnderMouse_) {
        itemUnderMouse_ = drawItemNo;
        if (drawItemNo >= 0) {
          const int itemNo = drawItems_[drawItemNo]->ItemNo;
          GetItem(itemNo)->ShowHint(this, itemNo);
        } else if (GetOptions().Contains(rdoShowItemHints)) {
          ShowHostHint(std::string());
        }
      }
      // Without Shift, a point on a selection that can be dragged shows the arrow. The strict
      // search counts only a direct hit.
      if (drawItemNo >= 0 && !(shift & plat::ssShift) && CanStartDrag()) {
        int offs = 0, hit = -1;
        FindDrawItemAtPos(docX, docY, true, offs, hit);
        if (hit >= 0 && IsPosInSelection(hit, offs)) SetCursor(plat::crArrow);
      }
    }
  }
  ShowXorMarker(x, y);
}

void TCustomRDFormattedData::MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  TRDStyle* style = GetStyle();
  if (!style) return;
  int docX = 0, docY = 0;
  ClientToDocument(x, y, docX, docY);
  const bool doubleClick = shift & plat::ssDouble;
  const int drawItemNo = DrawItemAtClientPoint(x, y);
  // Remembered for the release; MouseUp resets it.
  mouseDownDrawItem_ = drawItemNo;
  const int itemNo = drawItemNo >= 0 ? drawItems_[drawItemNo]->ItemNo : -1;
  // A press on empty space unfocuses the item, and a press on another item leaves any active sub
  // data. A double click does not take the control focus.
  if (drawItemNo < 0) {
    UnfocusItem();
    if (!doubleClick) SetControlFocus();
  } else if (itemNo != focusedItemNo_) {
    if (activeSubData_) ChangeActiveSubData(nullptr);
    if (!doubleClick) SetControlFocus();
  }
  const bool inplace = InplaceEditorActive();
  // While an in-place editor is active, there is no mouse-down event and no jump press.
  if (!inplace && IsAssignedRDMouseDown()) DoRDMouseDown(button, shift, itemNo, x, y);
  if (!inplace && button == plat::mbLeft) {
    const TRDJumpInfo* jump = JumpAtClientPoint(x, y);
    // The pressed jump is kept by id; MouseUp runs it only when the button is released over the
    // same one.
    pressedJump_ = jump ? jump->Id : -1;
  }
  // With a capturing item or an in-place editor, the press only places a collapsed selection at
  // offset 1 of that draw item.
  if (captureMouseItem_ || inplace) {
    if (drawItemNo >= 0) {
      SetSelectionBoundsInDrawItems(drawItemNo, 1, drawItemNo, 1);
      AfterSelectionChanged(true);
    }
    return;
  }
  // Only the left button selects, and not while a double click blocks selection or a drag is
  // pending.
  if (button != plat::mbLeft || StateBits.Contains(rdstSelectionBlocked) || StateBits.Contains(rdstDragPending))
    return;
  const TRDOptions options = GetOptions();
  // With the single-click option, the double-click event fires on a single press, for a word or a
  // non-text item (style number below 0).
  if (options.Contains(rdoSingleClick) && IsAssignedRDDblClick()) {
    TCustomRDFormattedData* data = nullptr;
    int wordItem = -1, styleNo = -1, wordOffs = 0;
    std::string word;
    if (GetWordAt(x, y, data, wordItem, word, styleNo, wordOffs) && (!word.empty() || styleNo < 0))
      DoRDDblClick(word, styleNo);
  }
  if (options.Contains(rdoAllowSelection)) {
    StateBits.Exclude(rdstLineSelecting);
    if (activeSubData_) ChangeActiveSubData(nullptr);
    int anchorNo = -1, anchorOffs = 0, hitOffs = 0, hitNo = -1;
    GetSelectionStart(anchorNo, anchorOffs);
    FindDrawItemAtPos(docX, docY, false, hitOffs, hitNo);
    const bool shiftHeld = shift & plat::ssShift;
    const bool leftOfMargin = docX < GetLeftMargin();
    // A press inside the selection without Shift and away from the margin waits for a drag instead
    // of selecting.
    if (!shiftHeld && !leftOfMargin && !options.Contains(rdoDisallowDrag) && hitNo >= 0 &&
        IsPosInSelection(hitNo, hitOffs) && CanStartDrag()) {
      // A press on the selection that may start dragging it.
      StateBits.Include(rdstDragPending);
      PostDragStart();
      return;
    }
    if (hitNo < 0) {
      StateBits.Exclude(rdstMouseSelecting);
    } else {
      // Shift extends from the current selection start; otherwise the selection starts collapsed
      // at the hit.
      const bool fromAnchor = shiftHeld && anchorNo >= 0;
      SetSelectionBoundsInDrawItems(fromAnchor ? anchorNo : hitNo, fromAnchor ? anchorOffs : hitOffs, hitNo, hitOffs);
      StateBits.Include(rdstMouseSelecting);
      selectingInfo_.reset();
      // Left of the margin in left-to-right text, without Shift, whole lines are selected from the
      // first press.
      if (leftOfMargin && GetBiDiMode() != rdbdRightToLeft && !shiftHeld) {
        StateBits.Include(rdstLineSelecting);
        ExtendSelectionByLines(hitNo, hitOffs);
      } else if (style->SelectionMode == rdsmWord || style->SelectionMode == rdsmParagraph) {
        selectingInfo_ = std::make_unique<TRDSelectingInfo>();
        TRDSelectingInfo& info = *selectingInfo_;
        info.StartNo = selStartNo_;
        info.StartOffs = selStartOffs_;
        // Paragraph mode marks both ends as paragraph tracking. With Shift it widens to paragraphs
        // at once.
        if (style->SelectionMode == rdsmParagraph) {
          info.StartWordState = info.EndWordState = rdwsParagraph;
          if (shiftHeld) ExtendSelectionByCharacters(hitNo, hitOffs);
        } else if (!fromAnchor && GetWordBounds(hitNo, hitOffs, info.StartWordFirst, info.StartWordLast)) {
          info.StartWordState = rdwsInsideWord;
        }
      }
    }
  }
  // Also reached when selection is off or when the press hit nothing.
  AfterSelectionChanged(!StateBits.Contains(rdstLineSelecting));
  InvalidateOwner();
}

void TCustomRDFormattedData::MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  if (!GetStyle()) return;
  const bool hadSelection = SelectionExists();
  int docX = 0, docY = 0;
  ClientToDocument(x, y, docX, docY);
  if (!captureMouseItem_) {
    // Any release ends the block set by a double click.
    StateBits.Exclude(rdstSelectionBlocked);
    if (button == plat::mbLeft && StateBits.Contains(rdstMouseSelecting)) {
      const bool byLines = StateBits.Contains(rdstLineSelecting);
      // The selection gets its final extension to the release point before the mouse-selection
      // state is cleared.
      ExtendToPoint(x, y);
      StateBits.Exclude(rdstMouseSelecting).Exclude(rdstLineSelecting);
      selectingInfo_.reset();
      // The item under the mouse is looked up again for the release point.
      itemUnderMouse_ = FindDrawItemAtPoint(docX, docY);
      AfterMouseSelection();
      AfterSelectionChanged(!byLines);
      InvalidateOwner();
      DoSelect();
    }
  }
  if (button == plat::mbRight && GetOptions().Contains(rdoRClickDeselects)) {
    int offs = 0, hit = -1;
    FindDrawItemAtPos(docX, docY, false, offs, hit);
    // A right click outside the selection moves a collapsed selection there; inside, the selection
    // is kept.
    if (hit >= 0 && !IsPosInSelection(hit, offs)) {
      SetSelectionBoundsInDrawItems(hit, offs, hit, offs);
      AfterSelectionChanged(true);
      RefreshOwner();
      DoSelect();
    }
  }
  // A capturing item gets no focus, events or jump from the release.
  if (captureMouseItem_) return;
  const int drawItemNo = FindDrawItemAtPoint(docX, docY);
  const int itemNo = drawItemNo >= 0 ? drawItems_[drawItemNo]->ItemNo : -1;
  // The pressed jump and the mouse-down item are cleared on every release, so a later release
  // cannot act on an old press.
  const int pressed = pressedJump_;
  pressedJump_ = -1;
  mouseDownDrawItem_ = -1;
  // A click that leaves no selection focuses the clicked item.
  if ((button == plat::mbLeft || button == plat::mbRight) && itemNo >= 0 && !SelectionExists())
    FocusItemOnClick(itemNo);
  if (IsAssignedRDMouseUp()) DoRDMouseUp(button, shift, itemNo, x, y);
  if (button == plat::mbRight && IsAssignedRDRightClick()) {
    TCustomRDFormattedData* data = nullptr;
    int wordItem = -1, styleNo = -1, wordOffs = 0;
    std::string word;
    GetWordAt(x, y, data, wordItem, word, styleNo, wordOffs);
    const plat::TPoint screen = ClientToScreen(plat::TPoint(x, y));
    DoRDRightClick(word, styleNo, screen.X, screen.Y);
  }
  // A click on a jump: released over the jump that was pressed.
  if (button == plat::mbLeft && pressed >= 0 && IsAssignedJump() && !hadSelection) {
    const TRDJumpInfo* jump = JumpAtClientPoint(x, y);
    if (jump && jump->Id == pressed) ExecuteJumpNo(FirstJumpNo() + pressed);
  }
}

void TCustomRDFormattedData::DoDblClick() {
  if (!GetStyle()) return;
  const TRDOptions options = GetOptions();
  const bool selectsWord = options.Contains(rdoDblClickSelectsWord);
  const bool raisesEvent = !options.Contains(rdoSingleClick) && IsAssignedRDDblClick();
  if (!selectsWord && !raisesEvent) return;
  const plat::TPoint p = ScreenToClient(GetCursorPos());
  TCustomRDFormattedData* data = nullptr;
  int itemNo = -1, styleNo = -1, wordOffs = 0;
  std::string word;
  // A word, or a non-text item.
  const bool found = GetWordAt(p.X, p.Y, data, itemNo, word, styleNo, wordOffs) && (!word.empty() || styleNo < 0);
  if (selectsWord && options.Contains(rdoAllowSelection) && found) {
    // The word (or the whole non-text item) becomes the selection of the
    // data holding it, and mouse selection waits for the button's release.
    if (styleNo >= 0)
      data->SetSelectionBoundsItems(itemNo, wordOffs, itemNo, wordOffs + static_cast<int>(word.size()));
    else
      data->SetSelectionBoundsItems(itemNo, 0, itemNo, 1);
    // The block is set on the data holding the word and on this data, so MouseDown does not select
    // again until a release clears it.
    data->StateBits.Include(rdstSelectionBlocked);
    data->AfterSelectionChanged(true);
    data->InvalidateOwner();
    data->DoSelect();
    StateBits.Exclude(rdstMouseSelecting).Exclude(rdstLineSelecting);
    selectingInfo_.reset();
    if (IsAssignedRDDblClick()) DoRDDblClick(word, styleNo);
    StateBits.Include(rdstSelectionBlocked);
    return;
  }
  if (found && raisesEvent) DoRDDblClick(word, styleNo);
}

// ===========================================================================
// Hover and jumps
// ===========================================================================

void TCustomRDFormattedData::HoverJump(const TRDJumpInfo& jump) {
  // A jump that belongs to nested data names that data; this data's own jumps name none.
  TCustomRDFormattedData* data = jump.RDData ? jump.RDData : this;
  SetCursor(jump.Cursor);
  // The event and the unhover of the old jump happen only when a different jump is entered.
  // Passing false sends no -1 event in between.
  if (hoveredJumpData_ != data || data->hoveredJump_ != jump.Id) {
    DoRDMouseMove(FirstJumpNo() + jump.Id);
    UnhoverJump(false);
  }
  data->hoveredJump_ = jump.Id;
  hoveredJumpData_ = data;
  // The jump is repainted once, on entering, and not on every move over it.
  if (!data->StateBits.Contains(rdstJumpHovered)) {
    data->StateBits.Include(rdstJumpHovered);
    data->InvalidateJump(jump.Id);
  }
}

void TCustomRDFormattedData::UnhoverJump(bool notify) {
  // Falls back to this data when no hovered data is recorded.
  TCustomRDFormattedData* data = hoveredJumpData_ ? hoveredJumpData_ : this;
  const int id = data->hoveredJump_;
  // With nothing hovered there is no repaint and no event.
  if (id < 0 && !data->StateBits.Contains(rdstJumpHovered)) return;
  data->StateBits.Exclude(rdstJumpHovered);
  data->hoveredJump_ = -1;
  hoveredJumpData_ = nullptr;
  if (id >= 0) data->InvalidateJump(id);
  if (notify) DoRDMouseMove(-1);
}

void TCustomRDFormattedData::MouseLeave() {
  UnhoverJump(true);
  itemUnderMouse_ = -1;
}

void TCustomRDFormattedData::ClearHover() {
  auto clear = [](TCustomRDFormattedData& data) {
    // clear reports whether anything was hovered, and it also forgets a pressed jump.
    const bool hovered = data.hoveredJump_ >= 0 || data.StateBits.Contains(rdstJumpHovered);
    data.StateBits.Exclude(rdstJumpHovered);
    data.hoveredJump_ = -1;
    data.pressedJump_ = -1;
    return hovered;
  };
  bool hovered = false;
  // The other data is cleared first. The -1 event is sent once if either data had a hover.
  if (hoveredJumpData_ && hoveredJumpData_ != this) hovered = clear(*hoveredJumpData_);
  hovered = clear(*this) || hovered;
  hoveredJumpData_ = nullptr;
  if (hovered) DoRDMouseMove(-1);
}

void TCustomRDFormattedData::RestoreJumpHighlight() {
  if (!GetOwnerStateFlags().Contains(rdcfHyperlinksActive)) return;
  const int id = hoveredJump_;
  // The hover is forgotten first, so the repaint draws the jump unhovered.
  ClearHover();
  if (id >= 0) InvalidateJump(id);
}

void TCustomRDFormattedData::InvalidateJump(int id) {
  const TRDStyle* style = GetStyle();
  if (style && style->FullRedraw) {
    InvalidateOwner();
  } else {
    int ox = 0, oy = 0;
    GetOrigin(ox, oy);
    const int dx = ox + GetHOffs(), dy = oy + GetVOffs();
    for (const TRDJumpInfo& jump : jumps_) {
      if (jump.Id != id) continue;
      // Document to client coordinates subtract the origin and the scroll offsets, with 5 pixels
      // added on each side. Example: a jump at (100,400) of 50x20 with origin (0,0) and offsets
      // (0,380) gives (95,15)-(155,45).
      InvalidateRect(plat::TRect(jump.Left - dx - 5, jump.Top - dy - 5, jump.Left - dx + jump.Width + 5,
                                 jump.Top - dy + jump.Height + 5));
    }
  }
  UpdateOwner();
}

void TCustomRDFormattedData::ClearJumps() {
  jumps_.Clear();
  nextJumpNo_ = 0;
  ClearHover();
}

int TCustomRDFormattedData::FirstJumpNo() const {
  const TCustomRDData* root = GetRootData();
  // Nested data take the root's number, so the jump numbers in events count across the whole
  // document.
  return root != this ? root->FirstJumpNo() : firstJumpNo_;
}

void TCustomRDFormattedData::BuildJumps(int& firstNo, TRDList<TRDJumpInfo>* list) {
  TRDStyle* style = GetStyle();
  // Without a list, the data rebuilds its own list. With one, the caller collects the records and
  // numbering continues from firstNo.
  const bool own = !list;
  if (own) {
    ClearJumps();
    list = &jumps_;
  }
  if (!style) return;
  int ox = 0, oy = 0;
  GetOrigin(ox, oy);
  int running = 0, prevItem = -1;
  bool isJump = false;
  for (int i = 0; i < drawItems_.Count(); ++i) {
    const TRDDrawLineInfo& line = *drawItems_[i];
    // An id is given once per item, but every draw item of a jump gets its own record. Example:
    // firstNo 3, a jump item over two lines, a plain item, then a jump item: ids 3 (two records)
    // and 4, and firstNo becomes 5.
    if (line.ItemNo != prevItem) {
      prevItem = line.ItemNo;
      TCustomRDItemInfo& item = *GetItem(line.ItemNo);
      isJump = item.GetBoolValueInStyle(rdbpsJump, *style);
      if (isJump) item.JumpID = firstNo + running++;
    }
    if (!isJump) continue;
    std::unique_ptr<TRDJumpInfo> jump = MakeJumpRecord(i, GetItem(line.ItemNo)->JumpID);
    jump->Left = line.Left + ox;
    jump->Top = line.Top + oy;
    list->Add(std::move(jump));
  }
  firstNo += running;
  // A data building its own list keeps the number where its numbering ended.
  if (own) nextJumpNo_ = firstNo;
}

}  // namespace richdoc
