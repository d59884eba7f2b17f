// TCustomRDFormattedData: the document laid out in lines. Format turns the
// item list into a flat list of draw items (TRDDrawLines): rectangles in
// document coordinates, each showing one item or one line fragment of a
// text item. Drawing, hit testing, selection, focus and pagination work on
// that list; editing keeps it current with ReformatDrawItemRange, which
// re-lays out only the paragraphs an edit touched.
//
// The class is abstract: the geometry (margins, client size, text-width
// limits, scrolling) comes from the operations marked "geometry", which the
// viewer's data, the editor's data and the printable data answer.
// RDFixedGeometryData.h has a stand-in with fixed numbers for tests and
// benchmarks.
//
// Units: integer device units of the canvas formatted on. Style-sheet
// lengths are screen pixels and are scaled by the TRDScaleRatio of that
// canvas (horizontal by X, vertical by Y); on the screen the ratio is 1:1.
//
// Hit testing, selection, the mouse, jumps, copying to the clipboard, soft
// page breaks and the drop caret are declared here with the data and
// defined in the select/ folder; drawing is defined in paint/. Positions are
// (draw item, offset in it) or (item, offset in it): text offsets are
// 1-based caret positions (offset k is before character k), other items
// have 0 (before) and 1 (after).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/draw/Canvas.h"
#include "platform/draw/Cursors.h"
#include "platform/draw/MouseInput.h"
#include "richdoc/core/base/RDFuncs.h"
#include "richdoc/core/base/RDLists.h"
#include "richdoc/core/base/RDTypes.h"
#include "richdoc/core/data/CRDData.h"
#include "richdoc/core/layout/RDDrawLines.h"
#include "richdoc/core/style/RDStyle.h"
#include "richdoc/core/text/RDBackground.h"

namespace richdoc {

class TCustomRDFormattedData;

// Screen and canvas resolution of a pass, and the scaled left margin that
// Format writes. A ratio whose two pairs are equal is no scaling.
struct TRDScaleRatio : TRDResolution {
  int LeftMargin = 0;
  bool Scaling() const { return ScreenPPIX != DevicePPIX || ScreenPPIY != DevicePPIY; }
  // The resolution as handed to items and styles: null when no scaling.
  const TRDResolution* AsScaling() const { return Scaling() ? this : nullptr; }
  int X(int screenValue) const { return Scaling() ? DeviceX(screenValue, *this) : screenValue; }
  int Y(int screenValue) const { return Scaling() ? DeviceY(screenValue, *this) : screenValue; }
};

// A page start taken from a print layout, shown as a soft page break.
struct TRDSoftPageBreakInfo {
  // The first item of the page and the offset in it.
  int32_t ItemNo = 0;
  int32_t Offset = 0;
  // Where the page starts inside an item printed in slices (-1: the page
  // does not start inside one).
  int32_t ExtraData = -1;
};
using TRDSoftPageBreakList = std::vector<TRDSoftPageBreakInfo>;

// The page starts of a formatted print layout (the print component answers
// them): pages 1..PagesCount().
class IRDPageStarts {
 public:
  virtual ~IRDPageStarts() = default;
  virtual int PagesCount() const = 0;
  virtual void GetPageStart(int pageNo, int& itemNo, int& offset, int& extraData) const = 0;
};

// How the ends of a selection by words (or paragraphs) being made with the
// mouse follow the pointer.
enum TRDWordSelState : uint8_t {
  rdwsInsideWord = 0,  // still inside the word where it began (snaps to it)
  rdwsOutsideWord = 1,  // left that word (the end snaps to words)
  rdwsFree = 2,  // character by character
  rdwsParagraph = 3,  // whole paragraphs
};

// A selection by words or paragraphs in progress: where it began (the
// anchor's draw item and offset), the word it began in, the word the end
// stands in, and their states.
struct TRDSelectingInfo {
  int32_t StartOffs = 0;
  // The last offset the pointer had in the end word (to tell outward moves
  // from inward ones).
  int32_t EndOffs = 0;
  // Words as the offsets before their first and after their last
  // character.
  int32_t StartWordFirst = 0;
  int32_t StartWordLast = 0;
  int32_t EndWordFirst = 0;
  int32_t EndWordLast = 0;
  int32_t StartNo = -1;
  // The draw item of the end word (-1: the end is in no word).
  int32_t EndNo = -1;
  TRDWordSelState StartWordState = rdwsFree;
  TRDWordSelState EndWordState = rdwsFree;
};

// The caret shown where something dragged over the document would drop,
// kept by the root data while the drag is over it.
struct TRDDragDropCaretInfo {
  // Document coordinates in RDData.
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Height = 0;
  // The drop position.
  int32_t ItemNo = -1;
  int32_t Offset = 0;
  TCustomRDFormattedData* RDData = nullptr;
  int32_t Reserved = 0;
  // Drawn on the screen now (it is drawn by XOR).
  bool Shown = false;
};

// How FindDrawItemByY searches (see there).
enum TRDFindByYMode : int {
  rdfyFirst = 0,       // the first draw item whose Top >= Y
  rdfyLineBefore = 1,  // back to the start of the screen line before the one found
  rdfySecond = 2,      // 1 when the first draw item's Top < Y
  rdfyLast = 3,        // the last draw item when its Top < Y
};

// A position in the document as an item and an offset in it.
struct TRDItemPosition {
  int32_t ItemNo = -1;
  int32_t Offset = 0;
};

// Sets a state bit for the life of a scope and clears it however the scope
// is left (also when an exception passes).
class TRDStateBitScope {
 public:
  TRDStateBitScope(TRDStateBits& bits, TRDStateBit bit) : bits_(bits), bit_(bit) { bits_.Include(bit_); }
  ~TRDStateBitScope() { bits_.Exclude(bit_); }
  TRDStateBitScope(const TRDStateBitScope&) = delete;
  TRDStateBitScope& operator=(const TRDStateBitScope&) = delete;

 private:
  TRDStateBits& bits_;
  const TRDStateBit bit_;
};

class TCustomRDFormattedData : public TCustomRDData {
 public:
  TCustomRDFormattedData();
  ~TCustomRDFormattedData() override;

  // Handler of the marker drawn by XOR at the mouse position: called with
  // the data, 0 and the stored position.
  using TXorMarkerHandler = std::function<void(TCustomRDFormattedData& sender, int reserved, int x, int y)>;

  // ---------------------------------------------------------------------
  // Virtual operations (in this order after those of the document data)
  // ---------------------------------------------------------------------

  // An item that is deleted stops being the item that captured the mouse.
  void FreeItem(std::unique_ptr<TCustomRDItemInfo> item, bool clearing) override;

  // Resize handles of the editing data (nothing here).
  virtual void DrawSelectionDecorations(plat::TCanvas& canvas, int offsetX, int lastDrawItem, int firstDrawItem,
                                        int offsetY) {}
  // The nested document being edited: deselects, stores it, notifies.
  virtual void SetActiveSubData(TCustomRDFormattedData* sub);
  // Fills the ratio from the canvas (the scaled left margin is Format's).
  virtual void GetScaleRatio(plat::TCanvas& canvas, TRDScaleRatio& ratio);
  // The list number and level a printed range continues (-1, -1, false:
  // none).
  virtual bool GetExtraRange(int& listNo, int& level) {
    listNo = -1;
    level = -1;
    return false;
  }
  // Frees every draw item and jump record and forgets everything tied to
  // them (see the .cpp).
  virtual void ResetFormatting();
  // Where the document area starts in the control (vertical alignment).
  virtual void GetOrigin(int& x, int& y) const {
    x = 0;
    y = 0;
  }
  // --- Geometry ---
  // Width of the document area as the control keeps it.
  virtual int GetAreaWidth() const = 0;
  virtual int GetLeftMargin() const = 0;
  virtual int GetRightMargin() const = 0;
  virtual int GetTopMargin() const = 0;
  virtual int GetBottomMargin() const = 0;
  virtual int GetMinTextWidth() const = 0;
  // 0 or less: no limit.
  virtual int GetMaxTextWidth() const = 0;
  virtual int GetClientWidth() const = 0;
  virtual int GetClientHeight() const = 0;
  // Hands the size of the document area (margins included) to the control.
  virtual void SetDocumentAreaSize(int width, int height, bool redraw) = 0;
  // Keeps the scroll range within the scroll bar's limits.
  virtual void AdjustScrollStep() = 0;
  // Scroll position (document units).
  virtual int GetHOffs() const { return 0; }
  virtual int GetVOffs() const { return 0; }
  virtual void ScrollTo(int y, bool redraw) = 0;
  virtual void HScrollTo(int x) = 0;
  virtual int GetVSmallStep() const = 0;
  virtual TRDBackground* GetBackground() const = 0;
  // The canvas Format measures on (the control's canvas).
  virtual plat::TCanvas* GetFormatCanvas() = 0;
  virtual TColor GetColor() const = 0;
  // Paints rect with the background: the colour, the client size, the
  // scroll offsets plus the origin.
  virtual void DrawBackground(plat::TCanvas& canvas, const plat::TRect& rect);
  // Calls the marker handler (when assigned) at the stored position and
  // flips the shown flag.
  virtual void ToggleXorMarker();
  // Lays out the document (see the .cpp). keepPosition keeps the selection
  // and the top visible item; reformat forces a new layout when the widths
  // did not change; notifyFlag is handed on to the items; onlyTail lays out
  // only the items after the last formatted one (appending); canvas null
  // means GetFormatCanvas(); depth is 0 from outside and 1 for the one
  // repeat when scroll bars came or went; noScroll leaves the scroll
  // position alone.
  virtual void Format(bool keepPosition, bool reformat, bool notifyFlag, bool onlyTail, plat::TCanvas* canvas,
                      int depth, bool noScroll);

  // --- Hooks answered by the owning control's data (neutral here) ---
  // The control has child controls (PlaceControls moves them).
  virtual bool OwnerHasControls() const { return false; }
  // The control has the keyboard focus.
  virtual bool OwnerFocused() const { return false; }
  // The item the editing data marks as current (-1: none).
  virtual int GetCurrentItemNo() const { return -1; }
  // Items laid out (partial: only first..last were re-laid out).
  virtual void Formatted(int firstItemNo, int lastItemNo, bool partial) {}
  // Invalidates a client rectangle of the control; the whole control;
  // repaints now; updates it; lets it update its scroll bars.
  virtual void InvalidateRect(const plat::TRect& rect) {}
  virtual void InvalidateOwner() {}
  virtual void RefreshOwner() {}
  virtual void UpdateOwner() {}
  virtual void UpdateScrollBars() {}
  // The selection changed (OnSelect); the hovered jump changed
  // (OnRDMouseMove with the jump number, -1 for none).
  virtual void DoSelect() {}
  virtual void DoRDMouseMove(int jumpNo) {}
  // The viewer's mouse events (OnRDMouseDown, OnRDMouseUp: client
  // coordinates, itemNo -1 when over no item; OnRDRightClick: screen
  // coordinates; OnRDDblClick) and OnCopy, raised only when assigned, and
  // whether they are.
  virtual void DoRDMouseDown(plat::TMouseButton button, plat::TShiftState shift, int itemNo, int x, int y) {}
  virtual void DoRDMouseUp(plat::TMouseButton button, plat::TShiftState shift, int itemNo, int x, int y) {}
  virtual void DoRDRightClick(const std::string& clickedWord, int styleNo, int x, int y) {}
  virtual void DoRDDblClick(const std::string& clickedWord, int styleNo) {}
  virtual void DoCopy() {}
  // The progress of a long operation (OnProgress), raised only when
  // assigned.
  virtual void DoProgress(TRDLongOperation operation, TRDProgressStage stage, uint8_t percentDone) {}
  virtual bool IsAssignedRDMouseDown() const { return false; }
  virtual bool IsAssignedRDMouseUp() const { return false; }
  virtual bool IsAssignedRDRightClick() const { return false; }
  virtual bool IsAssignedRDDblClick() const { return false; }
  virtual bool IsAssignedJump() const { return false; }
  virtual bool IsAssignedCopy() const { return false; }
  virtual bool IsAssignedProgress() const { return false; }
  // The checkpoint-visible notification (OnCheckpointVisible: the
  // checkpoint, null for none), raised only when assigned; whether it is;
  // the kind the control asks for.
  virtual void DoCheckpointVisible(const TRDCPInfo* checkpoint) {}
  virtual bool IsAssignedCheckpointVisible() const { return false; }
  virtual TRDCPEventKind GetCPEventKind() const { return rdcpeNone; }
  // Jumps: ExecuteJumpNo (TRDItemOwner) raises OnJump with the number;
  // FirstJumpNo answers the number the first jump of the root has.
  // The cursor the control shows, and its own cursor (its Cursor
  // property).
  virtual void SetCursor(plat::TCursor cursor) {}
  virtual plat::TCursor GetControlCursor() const { return plat::crDefault; }
  // The root control takes the keyboard focus.
  virtual void SetControlFocus() {}
  // Client <-> screen coordinates of the control; the pointer's screen
  // position.
  virtual plat::TPoint ClientToScreen(plat::TPoint p) const { return p; }
  virtual plat::TPoint ScreenToClient(plat::TPoint p) const { return p; }
  virtual plat::TPoint GetCursorPos() const { return {}; }
  // An item's in-place editor is open (mouse selection then only selects
  // the clicked draw item).
  virtual bool InplaceEditorActive() const { return false; }
  // Asks the root control to start dragging the selection (posted, so that
  // the mouse-down handling ends first).
  virtual void PostDragStart() {}
  // Dragging: whether the selection may be dragged now (drag source
  // allowed, none running); whether a drag from this control runs.
  // Forwarded to the root data.
  virtual bool CanStartDrag() { return false; }
  virtual bool IsDragging() const { return StateBits.Contains(rdstDragging); }
  // The item focus (kept by the control data): released at a click on no
  // item; a click that selected nothing offers the clicked item the focus
  // (the control data gives it when the item takes the focus on clicks).
  virtual void UnfocusItem() {}
  virtual void FocusItemOnClick(int itemNo) {}
  // After the selection was set or extended (byCharacters: false after a
  // selection by lines), and after a mouse selection ended. The editing
  // data places its caret here.
  virtual void AfterSelectionChanged(bool byCharacters) {}
  virtual void AfterMouseSelection() {}
  // The document range the savers write: with selectionOnly the selection
  // (as items; an empty range when there is none), otherwise the whole
  // document.
  TRDItemRange GetSaveRange(bool selectionOnly) const override;
  // The start of the selection (an empty selection is dropped first; -1, 0
  // without one). The editing data answers its caret.
  virtual void GetSelectionStart(int& drawItemNo, int& offs);
  // The selection's start (fromStart) or end as an item position; without
  // a selection the first visible item's start or the last visible item's
  // end; never below 0.
  virtual void GetSelectionRangeForCommand(bool fromStart, int& itemNo, int& offs);
  // Selects length characters of a draw item from offs, forward (toEnd)
  // or backward, and scrolls it into view.
  virtual void SelectDrawItemRange(int drawItemNo, int offs, bool toEnd, int length);
  // Clears the selection (unless a deselect runs), the selecting and
  // line-mode bits and the focus position; makes newActiveSub the active
  // nested document; raises OnSelect when notify.
  virtual void Deselect(TCustomRDFormattedData* newActiveSub, bool notify);
  // The old active nested document leaves its editing state and is
  // forgotten; sub becomes the active one.
  virtual void ChangeActiveSubData(TCustomRDFormattedData* sub);
  // Scrolls so that a document rectangle is visible.
  virtual void ShowRect(int x, int y, int height, int width);
  // The mouse (client coordinates of the control).
  virtual void MouseMove(plat::TShiftState shift, int x, int y);
  virtual void MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y);
  virtual void MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y);
  // A double click of the control (the pointer's position is read).
  virtual void DoDblClick();
  // While the mouse selects: extends the selection to a client point
  // (clamped into the client area unless the layout flags say not to), by
  // lines in line mode, else by characters and words; runs the selection
  // hook and refreshes the control when it changed. The viewer calls it
  // from its auto-scroll timer.
  bool ExtendSelectionToPoint(int x, int y);
  // The drop caret record of the root data (null while nothing is dragged
  // over the control).
  virtual TRDDragDropCaretInfo* GetDragDropCaretInfo();
  // Deselects (with notification) before the items go.
  void DeleteItems(int first, int count) override;
  // The draw item for an item: with the layout flag rdcfPrintMultiPart the
  // item's own (TCustomRDItemInfo::CreateDrawLine, at the pass's scaling),
  // else a plain one.
  virtual std::unique_ptr<TRDDrawLineInfo> CreateDrawLine(int itemNo);
  // Sets the needs-reformat state bit.
  virtual void MarkNeedsReformat() { StateBits.Include(rdstNeedsReformat); }
  // The item numbers of the draw items at the top and the bottom edge of
  // the client area (-1 for an empty document).
  virtual int GetFirstVisibleItem() const;
  virtual int GetLastVisibleItem() const;
  // Clearing: drops the soft page breaks, deselects, resets formatting,
  // clears the items.
  void Clear() override;

  // ---------------------------------------------------------------------
  // Formatting
  // ---------------------------------------------------------------------

  // Format (false, true, notifyFlag, false, GetFormatCanvas()).
  void FormatOnOwnCanvas(bool notifyFlag);
  // Re-lays out draw items first..last after an edit that inserted
  // (itemDelta > 0) or deleted (< 0) items: the items of whole paragraphs
  // from first's item to last's item + itemDelta are laid out again in
  // place, and the following draw items are shifted once.
  void ReformatDrawItemRange(int firstDrawItem, int lastDrawItem, bool keepPosition, int itemDelta);
  // Widens the range to whole paragraphs (first back to its paragraph's
  // first line, last forward to the draw item before the next paragraph)
  // and runs ReformatDrawItemRange.
  void GetReformatRange(int firstDrawItem, int lastDrawItem, int itemDelta);
  // Widens a range to whole paragraphs, one paragraph further back:
  // firstItem is the first item of the paragraph before fromItem's,
  // lastDrawItem the last draw item of drawItem's paragraph.
  void ExpandToParagraphRange(int fromItem, int drawItem, int& firstItem, int& lastDrawItem) const;

  bool IsFormattingInProgress() const { return StateBits.Contains(rdstFormatting); }
  void BeginFormatting() { StateBits.Include(rdstFormatting); }
  void EndFormatting() { StateBits.Exclude(rdstFormatting); }

  // --- Minimal widths ---
  // The widest line start of the document (scaled when ratio scales).
  int CalcMinDocWidth(const TRDScaleRatio* ratio, plat::TCanvas& canvas);
  // The widest line run touching items first..last (the outer runs partly).
  int CalcMinRangeWidth(int first, int last);
  int CalcMinItemsWidth(int first, int last);
  int CalcMinItemWidth(int itemNo);
  int CalcMinItemWidthOnCanvas(int itemNo, plat::TCanvas& canvas, const TRDScaleRatio* ratio);

  // --- Lookups ---
  // By mode (TRDFindByYMode); 0 for an empty list.
  int FindDrawItemByY(int y, int mode) const;
  // Linear search; -1 when the item has no draw item.
  int FindFirstDrawItemOfItem(int itemNo) const;
  // The index the item keeps (-1 for itemNo -1).
  int FirstDrawItemOfItem(int itemNo) const;
  void GetScreenLineRange(int drawItem, int& first, int& last) const;
  // The top of the screen line that holds the draw item: the smallest top
  // of its draw items.
  int ScreenLineTop(int drawItem) const;
  // The draw item whose rectangle holds the point (document coordinates),
  // or -1.
  int FindDrawItemAtPoint(int x, int y) const;

  // Jump records get their draw items' positions plus the origin.
  void UpdateJumpPositions();
  // Moves the controls of embedded control items to their draw items
  // (unless printing, without child controls, or while controls are kept
  // in place).
  void PlaceControls();

  // ---------------------------------------------------------------------
  // State
  // ---------------------------------------------------------------------

  TRDDrawLines& DrawItems() { return drawItems_; }
  const TRDDrawLines& DrawItems() const { return drawItems_; }
  TRDList<TRDJumpInfo>& Jumps() { return jumps_; }
  const TRDList<TRDJumpInfo>& Jumps() const { return jumps_; }
  int NextJumpNo() const { return nextJumpNo_; }
  // Width of the document area without margins; the width at which lines
  // wrap; the full height including margins and the last space-after.
  int DocumentWidth() const { return FDocumentWidth; }
  int TextWidth() const { return FTextWidth; }
  int DocumentHeight() const { return FDocumentHeight; }
  // The last item that has draw items (-1: none).
  int LastFormattedItem() const { return FLastFormattedItem; }
  // The ratio of the last pass (its LeftMargin is the scaled left margin).
  const TRDScaleRatio& ScaleRatio() const { return scaleRatio_; }

  // ---------------------------------------------------------------------
  // Positions and hit testing
  // ---------------------------------------------------------------------

  // Draw item position <-> item position. A position that falls into
  // characters no draw item shows (a space dropped at the start of a line
  // after a line break) moves to the start of the next draw item; a
  // position at the end of one fragment and the start of the next stays
  // with the earlier (so the positions among blanks hanging at a wrap stay
  // on the line they hang at).
  TRDItemPosition DrawItemPosToItemPos(int drawItemNo, int drawOffs) const;
  void ItemPosToDrawItemPos(int itemNo, int itemOffs, int& drawItemNo, int& drawOffs) const;
  // The draw item and offset at a document point (-1 when none). strict:
  // only a draw item whose rectangle holds the point; otherwise the
  // nearest of the line at the point's height, and a list marker gives the
  // start of what follows it.
  void FindDrawItemAtPos(int x, int y, bool strict, int& offset, int& drawItemNo);
  // Left and top of the item's first draw item (false when it has none);
  // the same in client coordinates.
  bool GetItemCoords(int itemNo, int& left, int& top) const;
  bool GetItemClientCoords(int itemNo, int& left, int& top) const;
  // Words (delimited by the root's Delimiters) inside a text draw item:
  // whether the offset touches a word, and the word's offsets before its
  // first and after its last character.
  bool IsInsideWord(int drawItemNo, int offs) const;
  bool GetWordBounds(int drawItemNo, int offs, int& first, int& last) const;
  // The word under a client point (strict), or a non-text item's text:
  // the data holding it, the item, the word, its style number and the
  // offset where the word starts. False when there is none.
  bool GetWordAt(int x, int y, TCustomRDFormattedData*& rdData, int& itemNo, std::string& word, int& styleNo,
                 int& wordOffs);

  // ---------------------------------------------------------------------
  // Selection (draw item and offset of both ends; -1, 0: none; the start
  // is the anchor and may lie after the end)
  // ---------------------------------------------------------------------

  int SelStartNo() const { return selStartNo_; }
  int SelStartOffs() const { return selStartOffs_; }
  int SelEndNo() const { return selEndNo_; }
  int SelEndOffs() const { return selEndOffs_; }
  // The two ends, start <= end when ordered.
  void SelectionBoundsInDrawItems(int& startNo, int& startOffs, int& endNo, int& endOffs, bool ordered) const;
  // Stores both ends as they are (no checks, no notification).
  void SetSelectionBoundsInDrawItems(int startNo, int startOffs, int endNo, int endOffs);
  // The ends as items (-1, 0 without a selection); stores ends given as
  // items.
  void GetSelectionBoundsItems(int& startItem, int& startOffs, int& endItem, int& endOffs, bool ordered) const;
  void SetSelectionBoundsItems(int startItem, int startOffs, int endItem, int endOffs);
  // Selects from an item position to another: checks both ("Item index is
  // out of bounds"), stores, normalizes, runs the selection hook, raises
  // OnSelect.
  void SetSelection(int startItem, int startOffs, int endItem, int endOffs);
  // Clamps both offsets into their draw items.
  void NormalizeSelection();
  // Both ends set and different.
  bool SelectionExists() const;
  // SelectionExists (or, with checkActiveSub, a selection in the active
  // nested document); an empty selection is dropped when deselectIfEmpty
  // (never while the mouse selects).
  bool SelectionExistsInRange(bool deselectIfEmpty, bool checkActiveSub);
  bool SelectionIsForward() const;
  // Inside the ordered, non-empty selection, ends included.
  bool IsPosInSelection(int drawItemNo, int offs) const;
  // Whether the selection spans the item position.
  bool CheckSelectionProtection(int itemNo, int offs) const;
  // The graphic of the one non-text item the selection is made of, or null.
  const TGraphic* GetSingleSelectedItem() const;
  // The selection as plain text (lines of 80 characters for items that
  // render as text): code page 1252, or UTF-16 code units when unicode.
  std::string GetSelectedText(bool unicode);
  // Widens the selection to whole screen lines (singleLine: the line of
  // its end only) / whole paragraphs (onlyIfSpanning: only when it spans a
  // paragraph start).
  void ExpandSelectionToLines(bool singleLine);
  void ExpandSelectionToParagraphs(bool onlyIfSpanning);
  bool SelectionSpansParagraphs() const;
  bool IsParaStartDrawItem(int drawItemNo) const;
  bool IsParaEndDrawItem(int drawItemNo) const;
  bool IsLineStartDrawItem(int drawItemNo) const;
  // The selection as item positions, and back (the draw items holding
  // them).
  void StoreSelection(TRDItemPosition& start, TRDItemPosition& end) const;
  void RestoreSelection(const TRDItemPosition& start, const TRDItemPosition& end);
  // The selection by words or paragraphs the mouse is making (null when
  // none).
  const TRDSelectingInfo* SelectingInfo() const { return selectingInfo_.get(); }

  // ---------------------------------------------------------------------
  // Protection (editing asks)
  // ---------------------------------------------------------------------

  // Text items: the option in their style's Protection; other items only
  // answer rdprDeleteProtect (their own flag).
  bool ItemHasProtection(int itemNo, TRDProtectOption option) const;
  bool ParaHasOption(int paraNo, TRDParaOption option) const;
  bool IsParaReadOnly(int itemNo) const;
  // The boundary after itemNo (-1: the document start) is protected by
  // sticking items; beeps unless noBeep.
  bool IsBoundaryProtected(int itemNo, bool noBeep) const;
  bool CanEditAtPosition(int itemNo, int offs) const;

  // ---------------------------------------------------------------------
  // Pointer state and jumps
  // ---------------------------------------------------------------------

  int HoveredJump() const { return hoveredJump_; }
  void SetHoveredJump(int id) { hoveredJump_ = id; }
  int PressedJump() const { return pressedJump_; }
  // The data holding the hovered jump (kept by the root data).
  TCustomRDFormattedData* HoveredJumpData() const { return hoveredJumpData_; }
  // The draw item under the mouse (-1: none) and of the last mouse-down.
  int DrawItemUnderMouse() const { return itemUnderMouse_; }
  int MouseDownDrawItem() const { return mouseDownDrawItem_; }
  int FocusedItemNo() const { return focusedItemNo_; }
  void SetFocusedItemNo(int itemNo) { focusedItemNo_ = itemNo; }
  TCustomRDItemInfo* CaptureMouseItem() const { return captureMouseItem_; }
  void SetCaptureMouseItem(TCustomRDItemInfo* item) { captureMouseItem_ = item; }
  TCustomRDFormattedData* ActiveSubData() const { return activeSubData_; }
  // The number of the root's first hyperlink (added to a jump's number
  // when it is executed); jump numbers themselves start at 0 at the root.
  int FirstJumpNo() const override;
  void SetFirstJumpNo(int value) { firstJumpNo_ = value; }
  // Rebuilds the jump records without formatting, numbering from firstNo
  // (advanced by the count); list null means the data's own.
  void BuildJumps(int& firstNo, TRDList<TRDJumpInfo>* list);
  void ClearJumps();
  // The hovered jump is hovered no more (OnRDMouseMove -1).
  void ClearHover();
  // Repaints the hovered jump un-hovered.
  void RestoreJumpHighlight();
  // Repaints the areas of jump id.
  void InvalidateJump(int id);
  // The pointer left the control: hover ends.
  void MouseLeave();

  // ---------------------------------------------------------------------
  // Clipboard (the formats are offered by the writers registered in
  // select/RDCopy.h)
  // ---------------------------------------------------------------------

  // Copies the selection in the formats the options enable (OnCopy
  // first); answers whether it did.
  bool CopyToClipboard(TColor color, const TRDBackground* background);
  void CopyText();
  void CopyImage();
  void CopyDocumentStream(TColor color, const TRDBackground* background);
  void CopyRTF(TColor color, const TRDBackground* background);

  // ---------------------------------------------------------------------
  // Soft page breaks (page starts of a print layout)
  // ---------------------------------------------------------------------

  void TakeSoftPageBreaksFromPrint(const IRDPageStarts& print);
  TRDSoftPageBreakList& SoftPageBreaks() { return softPageBreaks_; }
  const TRDSoftPageBreakList& SoftPageBreaks() const { return softPageBreaks_; }
  // Drops them; answers whether there were any.
  bool ClearSoftPageBreaks();

  // ---------------------------------------------------------------------
  // The drop caret (document coordinates unless said)
  // ---------------------------------------------------------------------

  // Makes and frees the root's record (a drag enters and leaves).
  TRDDragDropCaretInfo& CreateDragDropCaretInfo();
  void FreeDragDropCaretInfo();
  // The drop position at a point (not strict unless asked); noDrop when the
  // item refuses drops.
  void FindDropPosition(int x, int y, bool& noDrop, bool strict, int& offs, int& itemNo,
                        TCustomRDFormattedData*& rdData);
  // Moves the caret to a client point and scrolls it into view.
  void SetDragCaretAtPoint(int x, int y);
  // Places the caret at a position of rdData.
  void SetDragCaret(TCustomRDFormattedData* rdData, int itemNo, int offs);
  // Draws (or erases) the caret on the format canvas.
  void ToggleDragCaret();
  void DrawDragCaret(plat::TCanvas& canvas, bool nested);

  // --- The XOR marker ---
  TXorMarkerHandler XorMarkerHandler;
  // Stores the position and toggles.
  void ShowXorMarker(int x, int y);
  // Toggles when shown; answers whether it was shown.
  bool HideXorMarker();
  bool XorMarkerShown() const { return xorShown_; }

  // Drawing of the formatted document (defined by the drawing layer).
  void Draw(plat::TCanvas& canvas, const plat::TRect& rect);
  // After a vertical scroll: reports the checkpoint the kind asks for
  // (defined by the drawing layer).
  void CheckVisibleCheckpoints();

 protected:
  // Recorded by Format and ReformatDrawItemRange.
  int FDocumentWidth = 0;
  int FTextWidth = 0;
  int FDocumentHeight = 0;
  int FLastFormattedItem = -1;
  // Set while the document-area size is handed to the control.
  uint8_t FSizingGuard = 0;

  // Scaled paragraph lengths.
  int ScaledSpaceBefore(int paraNo, const TRDScaleRatio& ratio) const;
  int ScaledSpaceAfter(int paraNo, const TRDScaleRatio& ratio) const;
  const TParaInfo& ParaStyle(int paraNo) const;

 private:
  class TFormatter;
  friend class TFormatter;

  // What a layout of a range left behind: one past its last draw item, the
  // draw-item count before, and the top of the line after the range before
  // and after (INT_MIN when the range reaches the end).
  struct TRangeResult {
    int EndIndex = 0;
    int OldCount = 0;
    int OldNextTop = 0;
    int NewNextTop = 0;
  };
  // Lays out items firstItem..lastItem (whole paragraphs) in place of draw
  // items firstDI..lastDI (none when lastDI < firstDI), below the line
  // before firstDI; sets the document height when the range reaches the
  // end.
  TRangeResult LayOutRange(plat::TCanvas& canvas, const TRDScaleRatio& ratio, int firstItem, int lastItem, int firstDI,
                           int lastDI);
  // The bottom (without its spacing extra) and the spacing extra of the
  // screen line that ends at draw item lastOfLine.
  void LineBottom(int lastOfLine, int& bottom, int& extra) const;
  // The lowest extent of that line: its bottom with its spacing extra.
  int LineExtentBottom(int lastOfLine) const;
  // The least document width the client area gives (client width less the
  // margins, at least the minimal text width), and the document and wrap
  // widths for a widest line start of minDocWidth.
  int WidthFloor(const TRDScaleRatio& ratio) const;
  void GetWidths(const TRDScaleRatio& ratio, int minDocWidth, int& docWidth, int& textWidth) const;
  // The size hand-over of Format, guarded; answers whether the client size
  // changed.
  bool HandOverDocumentSize(bool redraw);
  // The jump records of draw items firstDI..newEnd - 1, in place of those
  // of the draw items firstDI..oldLastDI before a layout (hyperlinks active
  // only; none otherwise); the numbers after them follow.
  void BuildJumps(int firstDI, int oldLastDI, int newEnd);
  // Mouse selection, hover (select/): selection extended to a draw item
  // position by characters (with the word rules) or by lines, answering
  // whether it changed; the jump record and the draw item under a client
  // point (the cached draw item while it holds the point); the hovered
  // jump changing (notify: raise OnRDMouseMove -1 when hover ends).
  bool ExtendSelectionByCharacters(int drawItemNo, int offs);
  bool ExtendSelectionByLines(int drawItemNo, int offs);
  // ExtendSelectionToPoint without the hook and the refresh.
  bool ExtendToPoint(int x, int y);
  void ClientToDocument(int x, int y, int& docX, int& docY) const;
  TRDJumpInfo* JumpAtClientPoint(int x, int y);
  int DrawItemAtClientPoint(int x, int y);
  void HoverJump(const TRDJumpInfo& jump);
  void UnhoverJump(bool notify);
  // The jump record of a draw item of a hyperlink item (its position
  // follows with UpdateJumpPositions).
  std::unique_ptr<TRDJumpInfo> MakeJumpRecord(int drawItemNo, int id);
  // UpdateJumpPositions for the records from draw item fromDrawItem on.
  void UpdateJumpPositions(int fromDrawItem);
  // Tells a rectangle item where it is laid out (DocWidthChanged: the
  // width its paragraph gives it, the canvas and its paragraph's direction)
  // and answers its descent and the horizontal shift of its box, in the
  // canvas's units.
  void NotifyRectItem(TCustomRDItemInfo& item, plat::TCanvas& canvas, const TRDScaleRatio& ratio, int& descent,
                      int& hShift);
  // The minimal width of the line run that starts at item start (items up
  // to last at most), and where the next run starts.
  int MinRunWidth(int start, int last, int& next, const TRDScaleRatio* ratio, plat::TCanvas* canvas);
  // The widest of the line runs that start from item from to item to
  // (each measured up to item lastItem at most).
  int MinRunsWidth(int from, int to, int lastItem, const TRDScaleRatio* ratio, plat::TCanvas* canvas);

  TRDDrawLines drawItems_;
  TRDList<TRDJumpInfo> jumps_;
  int nextJumpNo_ = 0;
  TRDScaleRatio scaleRatio_;
  // The widest line start at the last Format.
  int minDocWidth_ = 0;

  int selStartNo_ = -1;
  int selStartOffs_ = 0;
  int selEndNo_ = -1;
  int selEndOffs_ = 0;
  int focusedItemNo_ = -1;
  int hoveredJump_ = -1;
  int pressedJump_ = -1;
  TCustomRDFormattedData* hoveredJumpData_ = nullptr;
  int itemUnderMouse_ = -1;
  int mouseDownDrawItem_ = -1;
  int hoveredItem_ = -1;
  int firstJumpNo_ = 0;
  TCustomRDItemInfo* captureMouseItem_ = nullptr;
  // The checkpoint CheckVisibleCheckpoints reported last (null: none).
  TRDCPInfo* lastShownCheckpoint_ = nullptr;
  TCustomRDFormattedData* activeSubData_ = nullptr;
  std::unique_ptr<TRDSelectingInfo> selectingInfo_;
  std::unique_ptr<TRDDragDropCaretInfo> dragDropCaret_;
  TRDSoftPageBreakList softPageBreaks_;
  int xorX_ = 0;
  int xorY_ = 0;
  bool xorShown_ = false;
};

}  // namespace richdoc
