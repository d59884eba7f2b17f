// TRDControlData: the formatted document of a control, with the keyboard
// focus among its items. Tab (or Ctrl+Tab, as the control's TabNavigation
// says) moves through the items that can take the focus: hyperlinks (text,
// hot pictures, hotspots) and embedded controls that are windowed, have
// their tab stop set and can take the focus. A focused hyperlink is shown
// with a focus rectangle and Enter executes it; a focused embedded control
// holds the keyboard focus itself. Past the last (or before the first)
// focusable item the focus goes on to the next control of the window.
//
// Two positions are kept: the focus position (the base class's
// FocusedItemNo: the item at which navigation stands) and the focused item
// with the data holding it. No item kind of this engine holds a nested
// document, so the focused data is always this one and the two positions
// name the same item while an item is focused; the focus position alone
// survives a new layout (ResetFormatting forgets the focused item).
//
// The owning control answers the window questions: where the focus came
// from (TRDFocusOrigin, given to FocusNextItem), giving itself the keyboard
// focus (SetControlFocus) and handing it to the next control of its window
// (FocusNextControl). It also owns the buffered painting (PaintBuffered),
// which draws the focus rectangle over the document.
#pragma once

#include "platform/draw/Canvas.h"
#include "platform/draw/MouseInput.h"
#include "richdoc/core/base/RDTypes.h"
#include "richdoc/core/items/RDControl.h"
#include "richdoc/core/layout/CRDFormattedData.h"

namespace richdoc {

// The window that had the keyboard focus before a navigation step, as the
// control showing the document describes it.
struct TRDFocusOrigin {
  // A window had the focus (false: none did, or the step asks for none).
  bool Given = false;
  // It is the control showing the document.
  bool IsOwner = false;
  // It stands on another form (top-level window) than that control.
  bool OtherForm = false;
  // The embedded control of the document it is or lies in (null: none).
  const IRDControl* Embedded = nullptr;

  static TRDFocusOrigin None() { return {}; }
  static TRDFocusOrigin Owner() { return {true, true, false, nullptr}; }
};

class TRDControlData : public TCustomRDFormattedData {
 public:
  TRDControlData() = default;

  // The key that moves through the items (kept here, the control's
  // TabNavigation reads and writes it).
  TRDTabNavigationType TabNavigation = rdtnTab;
  // A click may focus an item (a click that selected nothing on a
  // focusable item).
  bool AllowFocus = true;

  // The focused item and the data holding it (-1 and null: none).
  int FocusedItem() const { return focusedItem_; }
  TCustomRDFormattedData* FocusedData() const { return focusedData_; }
  // Stores the focus position, the focused data and item.
  virtual void SetFocusedItem(int position, TCustomRDFormattedData* data, int itemNo);

  // The next item after (forward) or before from that can take the focus,
  // -1 when none; itemNo and data name the focused item it gives. from -1
  // starts at the document's start (forward) or end (backward); an item at
  // from that is focusable as a whole is passed over. A focus position
  // outside the item range becomes -1 first.
  int FindFocusableItem(int from, bool forward, int& itemNo, TCustomRDFormattedData*& data);
  // Tells the item at the focus position that it loses the focus (an
  // out-of-range position becomes -1 first).
  void UnfocusItem() override;
  // One navigation step: to the next focusable item (the previous one when
  // backward), or, past the last, to the next control of the window. from
  // says where the keyboard focus was; a step runs once more from the
  // control when it finds nothing at all, and only once.
  void FocusNextItem(bool backward, const TRDFocusOrigin& from);
  // Enter: the focused item executes (a hyperlink raises OnJump).
  void ExecuteFocusedItem();
  // The focus rectangle around every draw item of the focused item (grown
  // by 1 on each side, client coordinates), drawn by XOR: drawing twice
  // erases it. Nothing without a focused item or for an item that gets no
  // rectangle (embedded controls).
  void DrawItemFocusRect(plat::TCanvas& canvas);
  // Repaints where the focus rectangle stands (shown or hidden by the next
  // paint, which draws it when an item is focused).
  void InvalidateFocusRect();

  // Paints the canvas's clip rectangle through one off-screen bitmap, the
  // XOR marker and the focus rectangle drawn over it.
  void PaintBuffered(plat::TCanvas& screen);

  // With draw items: the item loses the focus and the focused item is
  // forgotten (the focus position stays); then the base reset.
  void ResetFormatting() override;
  // Unfocuses the item (repainting when one was focused) and forgets it,
  // then the base deselect.
  void Deselect(TCustomRDFormattedData* newActiveSub, bool notify) override;
  // The focus rectangle is repainted around the base handling (a click may
  // focus another item).
  void MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  // A click focuses an item that is focusable as a whole (when AllowFocus).
  void FocusItemOnClick(int itemNo) override;

  // --- Hooks answered by the owning control ---
  // Gives the keyboard focus to the next control of the control's window
  // (the previous one when backward), passing over the control and
  // everything inside it; false when there is none.
  virtual bool FocusNextControl(bool backward) { return false; }

 private:
  void FocusStep(bool backward, const TRDFocusOrigin& from, bool repeated);
  // The item is focusable as a whole.
  bool ItemFocusable(int itemNo) const;
  // Calls f with every draw item of the focused item in client
  // coordinates.
  template <typename F>
  void ForEachFocusedDrawItem(F f) const;
  // The focus position, checked against the item range.
  int CheckedFocusPosition();

  int focusedItem_ = -1;
  TCustomRDFormattedData* focusedData_ = nullptr;
};

}  // namespace richdoc
