#include "richdoc/core/focus/RDControlData.h"

#include "richdoc/core/paint/RDPaint.h"
#include "richdoc/core/style/RDStyle.h"

namespace richdoc {

// ---------------------------------------------------------------------------
// The focused item

void TRDControlData::SetFocusedItem(int position, TCustomRDFormattedData* data, int itemNo) {
  SetFocusedItemNo(position);
  focusedData_ = data;
  focusedItem_ = data ? itemNo : -1;
}

int TRDControlData::CheckedFocusPosition() {
  const int position = FocusedItemNo();
  if (position < -1 || position >= ItemCount()) SetFocusedItemNo(-1);
  return FocusedItemNo();
}

bool TRDControlData::ItemFocusable(int itemNo) const {
  TRDStyle* style = GetStyle();
  return style && GetItem(itemNo)->GetBoolValueInStyle(rdbpsAllowsFocus, *style);
}

int TRDControlData::FindFocusableItem(int from, bool forward, int& itemNo, TCustomRDFormattedData*& data) {
  CheckedFocusPosition();
  itemNo = -1;
  data = nullptr;
  const int count = ItemCount();
  if (from < -1 || from > count) from = -1;
  if (forward) {
    const int start = from < 0 || (from < count && ItemFocusable(from)) ? from + 1 : from;
    for (int i = start; i < count; ++i) {
      if (!ItemFocusable(i)) continue;
      itemNo = i;
      data = this;
      return i;
    }
  } else {
    if (from < 0) from = count;
    const int start = from == count || ItemFocusable(from) ? from - 1 : from;
    for (int i = start; i >= 0; --i) {
      if (!ItemFocusable(i)) continue;
      itemNo = i;
      data = this;
      return i;
    }
  }
  return -1;
}

void TRDControlData::UnfocusItem() {
  const int position = CheckedFocusPosition();
  if (position >= 0) GetItem(position)->LoseFocus();
}

// ---------------------------------------------------------------------------
// Navigation

void TRDControlData::FocusNextItem(bool backward, const TRDFocusOrigin& from) { FocusStep(backward, from, false); }

void TRDControlData::FocusStep(bool backward, const TRDFocusOrigin& from, bool repeated) {
  if (StateBits.Contains(rdstSkipTabNavigation)) {
    // The focus came from no window (a click): the items stay as they are.
    StateBits.Exclude(rdstSkipTabNavigation);
    return;
  }
  if (from.Given && from.OtherForm) return;
  const int positionAtStart = CheckedFocusPosition();
  if (positionAtStart >= 0 && !from.Given) return;

  if (from.Given && from.Embedded) {
    // Tab left an embedded control of the document: navigation goes on
    // from its item.
    int owner = positionAtStart >= 0 && GetItem(positionAtStart)->OwnsControl(from.Embedded)
                    ? positionAtStart
                    : FindControlItem(from.Embedded);
    if (owner >= 0) {
      InvalidateFocusRect();
      UnfocusItem();
      SetFocusedItemNo(owner);
      // The control held the keyboard focus itself: it was the focused item.
      if (GetItem(owner)->GetBoolValue(rdbpImmediateControlOwner)) SetFocusedItem(owner, this, owner);
      InvalidateFocusRect();
    }
  }

  InvalidateFocusRect();
  int itemNo = -1;
  TCustomRDFormattedData* data = nullptr;
  const int found = FindFocusableItem(FocusedItemNo(), !backward, itemNo, data);
  if (found < 0) {
    focusedItem_ = -1;
    focusedData_ = nullptr;
  }
  if (!from.IsOwner && found < 0 && FocusedItemNo() < 0) {
    SetControlFocus();
    return;
  }

  SetFocusedItemNo(found);
  if (found >= 0) {
    SetFocusedItem(found, data, itemNo);
    data->GetItem(itemNo)->TakeFocus();
    InvalidateFocusRect();
    const int drawItemNo = data->FirstDrawItemOfItem(itemNo);
    if (drawItemNo >= 0 && drawItemNo < data->DrawItems().Count()) {
      const TRDDrawLineInfo& line = *data->DrawItems()[drawItemNo];
      data->ShowRect(line.Left, line.Top, line.Height, line.Width);
    }
    return;
  }
  // Past the last focusable item: on to the next control of the window.
  // When there is none and navigation stood nowhere, the step runs once
  // more from the control; once only, so that a window whose only control
  // is a document with nothing focusable does not loop.
  if (!FocusNextControl(backward) && positionAtStart < 0 && !repeated)
    FocusStep(backward, TRDFocusOrigin::Owner(), true);
}

void TRDControlData::ExecuteFocusedItem() {
  TCustomRDFormattedData* data = focusedData_;
  if (!data || focusedItem_ < 0 || focusedItem_ >= data->ItemCount()) return;
  data->GetItem(focusedItem_)->Execute(data);
}

void TRDControlData::FocusItemOnClick(int itemNo) {
  if (!AllowFocus || itemNo < 0 || itemNo >= ItemCount() || !ItemFocusable(itemNo)) return;
  InvalidateFocusRect();
  if (itemNo != CheckedFocusPosition()) UnfocusItem();
  SetFocusedItem(itemNo, this, itemNo);
  InvalidateFocusRect();
}

// ---------------------------------------------------------------------------
// The focus rectangle

template <typename F>
void TRDControlData::ForEachFocusedDrawItem(F f) const {
  const TCustomRDFormattedData* data = focusedData_;
  if (!data || focusedItem_ < 0 || focusedItem_ >= data->ItemCount()) return;
  TRDStyle* style = data->GetStyle();
  if (!style || !data->GetItem(focusedItem_)->GetBoolValueInStyle(rdbpsShowHotCursor, *style)) return;
  // Client coordinates of this data: the focused data's draw items moved by
  // the difference of the two origins.
  int ox = 0, oy = 0, fx = 0, fy = 0;
  GetOrigin(ox, oy);
  data->GetOrigin(fx, fy);
  const int dx = fx - ox - GetHOffs(), dy = fy - oy - GetVOffs();
  const TRDDrawLines& lines = data->DrawItems();
  for (int i = data->FirstDrawItemOfItem(focusedItem_); i >= 0 && i < lines.Count(); ++i) {
    const TRDDrawLineInfo& line = *lines[i];
    if (line.ItemNo != focusedItem_) break;
    f(plat::TRect(line.Left + dx - 1, line.Top + dy - 1, line.Right() + dx + 1, line.Bottom() + dy + 1));
  }
}

void TRDControlData::DrawItemFocusRect(plat::TCanvas& canvas) {
  bool prepared = false;
  ForEachFocusedDrawItem([&](const plat::TRect& r) {
    if (!prepared) {
      canvas.Font().SetColor(clBlack);
      canvas.Brush().SetStyle(plat::bsSolid);
      prepared = true;
    }
    canvas.DrawFocusRect(r);
  });
}

void TRDControlData::InvalidateFocusRect() {
  ForEachFocusedDrawItem([&](const plat::TRect& r) { InvalidateRect(r); });
}

void TRDControlData::PaintBuffered(plat::TCanvas& screen) {
  // The screen shows a fresh copy of the clip rectangle: the XOR marker is
  // hidden while the document is drawn, and the marker and the focus
  // rectangle are drawn over the copy.
  bool markerShown = false;
  TRDBufferedPaintHooks hooks;
  hooks.HideXorDrawings = [&] { markerShown = HideXorMarker(); };
  hooks.ShowXorDrawings = [&] {
    if (markerShown) ToggleXorMarker();
    DrawItemFocusRect(screen);
  };
  richdoc::PaintBuffered(*this, screen, hooks);
}

// ---------------------------------------------------------------------------
// Overrides

void TRDControlData::ResetFormatting() {
  if (DrawItems().Count() > 0) {
    UnfocusItem();
    focusedItem_ = -1;
    focusedData_ = nullptr;
  }
  TCustomRDFormattedData::ResetFormatting();
}

void TRDControlData::Deselect(TCustomRDFormattedData* newActiveSub, bool notify) {
  if (!StateBits.Contains(rdstDeselecting)) {
    TRDStateBitScope deselecting(StateBits, rdstDeselecting);
    UnfocusItem();
    if (focusedItem_ >= 0) InvalidateOwner();
    focusedItem_ = -1;
    focusedData_ = nullptr;
  }
  TCustomRDFormattedData::Deselect(newActiveSub, notify);
}

void TRDControlData::MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  InvalidateFocusRect();
  TCustomRDFormattedData::MouseUp(button, shift, x, y);
  InvalidateFocusRect();
}

}  // namespace richdoc
