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
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/draw/Canvas.h"
#include "richdoc/core/base/RDFuncs.h"
#include "richdoc/core/base/RDLists.h"
#include "richdoc/core/base/RDTypes.h"
#include "richdoc/core/data/CRDData.h"
#include "richdoc/core/layout/RDDrawLines.h"
#include "richdoc/core/text/RDBackground.h"

namespace richdoc {

class TParaInfo;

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
struct TRDSoftPageBreak {
  int32_t ItemNo = 0;
  int32_t Offset = 0;
  // The position inside a multi-part item (0: at the item's top).
  int32_t ExtraData = 0;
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
  // The draw item for an item (printing makes multi-part draw items).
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

  // --- Selection (draw item and offset of both ends; -1, 0: none) ---
  int SelStartNo() const { return selStartNo_; }
  int SelStartOffs() const { return selStartOffs_; }
  int SelEndNo() const { return selEndNo_; }
  int SelEndOffs() const { return selEndOffs_; }
  void SetSelection(int startNo, int startOffs, int endNo, int endOffs);
  // The two ends, ordered start <= end when normalize.
  void GetSelBounds(int& startNo, int& endNo, int& startOffs, int& endOffs, bool normalize) const;
  bool SelectionExists() const;
  // Clears the selection (and notifies when asked).
  void Deselect(bool notify);
  // The selection as item positions, and back (the draw items holding
  // them).
  void StoreSelection(TRDItemPosition& start, TRDItemPosition& end) const;
  void RestoreSelection(const TRDItemPosition& start, const TRDItemPosition& end);
  // Draw item position <-> item position.
  TRDItemPosition DrawItemToItemPos(int drawItemNo, int drawOffs) const;
  void ItemToDrawItemPos(int itemNo, int itemOffs, int& drawItemNo, int& drawOffs) const;

  // --- Pointer and focus state (kept for hit testing and drawing) ---
  int HoveredJump() const { return hoveredJump_; }
  void SetHoveredJump(int id) { hoveredJump_ = id; }
  int FocusedItemNo() const { return focusedItemNo_; }
  void SetFocusedItemNo(int itemNo) { focusedItemNo_ = itemNo; }
  TCustomRDItemInfo* CaptureMouseItem() const { return captureMouseItem_; }
  void SetCaptureMouseItem(TCustomRDItemInfo* item) { captureMouseItem_ = item; }
  TCustomRDFormattedData* ActiveSubData() const { return activeSubData_; }

  // --- Soft page breaks (page starts of a print layout) ---
  std::vector<TRDSoftPageBreak>& SoftPageBreaks() { return softPageBreaks_; }
  const std::vector<TRDSoftPageBreak>& SoftPageBreaks() const { return softPageBreaks_; }
  // Drops them; answers whether there were any.
  bool ClearSoftPageBreaks();

  // --- The XOR marker ---
  TXorMarkerHandler XorMarkerHandler;
  // Stores the position and toggles.
  void ShowXorMarker(int x, int y);
  // Toggles when shown; answers whether it was shown.
  bool HideXorMarker();
  bool XorMarkerShown() const { return xorShown_; }

  // Drawing of the formatted document (defined by the drawing layer).
  void Draw(plat::TCanvas& canvas, const plat::TRect& rect);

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
  int itemUnderMouse_ = -1;
  int hoveredItem_ = -1;
  TCustomRDItemInfo* captureMouseItem_ = nullptr;
  TRDCPInfo* lastShownCheckpoint_ = nullptr;
  TCustomRDFormattedData* activeSubData_ = nullptr;
  std::vector<TRDSoftPageBreak> softPageBreaks_;
  int xorX_ = 0;
  int xorY_ = 0;
  bool xorShown_ = false;
};

}  // namespace richdoc
