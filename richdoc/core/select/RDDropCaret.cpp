// The caret shown where something dragged over the document would drop,
// and the soft page breaks taken from a print layout.
#include <vector>

#include "richdoc/core/layout/CRDFormattedData.h"
#include "richdoc/core/select/RDSelectSupport.h"

namespace richdoc {

// ===========================================================================
// The drop caret
// ===========================================================================

TRDDragDropCaretInfo* TCustomRDFormattedData::GetDragDropCaretInfo() {
  // When the root is formatted data the caret info lives there, so every nested data shares one
  // caret. Otherwise this data keeps its own.
  TCustomRDData* root = GetRootData();
  if (root != this)
    if (auto* formatted = dynamic_cast<TCustomRDFormattedData*>(root)) return formatted->GetDragDropCaretInfo();
  return dragDropCaret_.get();
}

TRDDragDropCaretInfo& TCustomRDFormattedData::CreateDragDropCaretInfo() {
  // Created once on demand; later calls return the same object.
  if (!dragDropCaret_) dragDropCaret_ = std::make_unique<TRDDragDropCaretInfo>();
  return *dragDropCaret_;
}

void TCustomRDFormattedData::FreeDragDropCaretInfo() {
  // The caret is drawn with a NOT pen, so toggling it once more erases it from the screen before
  // the info goes.
  if (dragDropCaret_ && dragDropCaret_->Shown) ToggleDragCaret();
  dragDropCaret_.reset();
}

void TCustomRDFormattedData::FindDropPosition(int x, int y, bool& noDrop, bool strict, int& offs, int& itemNo,
                                              TCustomRDFormattedData*& rdData) {
  // Defaults when no draw item is found: no item (-1), offset 0, this data, and drop allowed.
  noDrop = false;
  offs = 0;
  itemNo = -1;
  rdData = this;
  int drawOffs = 0, drawItemNo = -1;
  FindDrawItemAtPos(x, y, strict, drawOffs, drawItemNo);
  if (drawItemNo < 0) return;
  const TRDItemPosition pos = DrawItemPosToItemPos(drawItemNo, drawOffs);
  itemNo = pos.ItemNo;
  offs = pos.Offset;
  // The item's own kItemRefusesDrop value decides whether it refuses a drop.
  noDrop = GetItem(itemNo)->GetBoolValue(kItemRefusesDrop);
}

void TCustomRDFormattedData::SetDragCaretAtPoint(int x, int y) {
  TRDDragDropCaretInfo* info = GetDragDropCaretInfo();
  if (!info) info = &CreateDragDropCaretInfo();
  // A NOT drawing must be undone at its old place before the caret moves.
  if (info->Shown) ToggleDragCaret();
  bool noDrop = false;
  int offs = 0, itemNo = -1;
  TCustomRDFormattedData* data = nullptr;
  // Client point to document coordinates by adding the scroll offsets. The non-strict search also
  // accepts a point that is not directly on a draw item.
  FindDropPosition(x + GetHOffs(), y + GetVOffs(), noDrop, false, offs, itemNo, data);
  SetDragCaret(data, itemNo, offs);
  ToggleDragCaret();
  // When dropping is allowed and the caret has an item, the data holding the caret is asked to
  // show its place.
  if (!noDrop && info->RDData && info->ItemNo >= 0) info->RDData->ShowRect(info->X, info->Y, info->Height, 2);
}

void TCustomRDFormattedData::SetDragCaret(TCustomRDFormattedData* rdData, int itemNo, int offs) {
  TRDDragDropCaretInfo* info = GetDragDropCaretInfo();
  if (!info) info = &CreateDragDropCaretInfo();
  info->RDData = rdData;
  info->ItemNo = itemNo;
  info->Offset = offs;
  // Reset first, so a caret without a place has zero height and DrawDragCaret draws nothing.
  info->X = info->Y = info->Height = 0;
  if (!rdData) return;
  int drawItemNo = -1, drawOffs = 0;
  rdData->ItemPosToDrawItemPos(itemNo, offs, drawItemNo, drawOffs);
  if (drawItemNo < 0) return;
  const TRDDrawLineInfo& line = *rdData->DrawItems()[drawItemNo];
  info->Y = line.Top;
  info->Height = line.Height;
  info->X = line.Left;
  // Non-text items and empty text lines keep the caret at the left edge. A non-text item at offset
  // 1 or more puts it at the right edge instead.
  if (!rdData->IsTextItem(line.ItemNo) || line.Length == 0) {
    if (drawOffs >= 1 && !rdData->IsTextItem(line.ItemNo)) info->X = line.Right();
    return;
  }
  std::vector<int> positions;
  // Offsets count bytes from 1, and dividing by the item's bytes per character gives a character
  // index. Example: two-byte characters with drawOffs 7 give (7-1)/2 = 3, so X = Left +
  // JustifyExtra + positions[3]. An offset of 1 stays at Left.
  const int before = (drawOffs - 1) / ItemCharBytes(rdData->GetItemOptions(line.ItemNo));  // characters
  if (drawOffs > 1 && GetTextCaretPositions(*rdData, drawItemNo, positions) &&
      before < static_cast<int>(positions.size()))
    info->X = line.Left + line.JustifyExtra + positions[static_cast<size_t>(before)];
}

void TCustomRDFormattedData::ToggleDragCaret() {
  TRDDragDropCaretInfo* info = GetDragDropCaretInfo();
  if (!info || !info->RDData) return;
  // Drawing twice with a NOT pen restores the pixels, so the same call both shows and hides. Shown
  // flips even when no canvas is at hand.
  if (plat::TCanvas* canvas = GetFormatCanvas()) DrawDragCaret(*canvas, false);
  info->Shown = !info->Shown;
}

void TCustomRDFormattedData::DrawDragCaret(plat::TCanvas& canvas, bool nested) {
  TRDDragDropCaretInfo* info = GetDragDropCaretInfo();
  if (!info || !info->RDData || info->Height <= 0) return;
  TCustomRDFormattedData& data = *info->RDData;
  // A nested data's caret is drawn by that data on its own canvas. Passing nested=true keeps that
  // call from forwarding again.
  if (&data != this && !nested) {
    // Another data's caret is drawn on its own canvas.
    if (plat::TCanvas* own = data.GetFormatCanvas()) data.DrawDragCaret(*own, true);
    return;
  }
  // Client coordinates of the data holding the caret.
  const int x = info->X - data.GetHOffs();
  const int top = info->Y - data.GetVOffs();
  plat::TPen& pen = canvas.Pen();
  pen.SetMode(plat::pmNot);
  pen.SetWidth(1);
  pen.SetStyle(plat::psDot);
  canvas.Brush().SetStyle(plat::bsClear);
  // Two-pixel strokes on even rows make a dotted bar. Example: top 10 and height 5 give rows 10,
  // 12 and 14.
  for (int y = top; y < top + info->Height; ++y) {
    if (y % 2 != 0) continue;
    canvas.MoveTo(x, y);
    canvas.LineTo(x + 2, y);
  }
  pen.SetStyle(plat::psSolid);
  // The pen goes back to solid copy mode for whatever draws next on this canvas.
  pen.SetMode(plat::pmCopy);
}

// ===========================================================================
// Soft page breaks
// ===========================================================================

void TCustomRDFormattedData::TakeSoftPageBreaksFromPrint(const IRDPageStarts& print) {
  softPageBreaks_.clear();
  const int pages = print.PagesCount();
  // A negative page count reserves nothing and the loop below does not run.
  softPageBreaks_.reserve(static_cast<size_t>(pages > 0 ? pages : 0));
  // Pages count from 1, and each page start becomes one soft break with its item, offset and extra
  // data.
  for (int page = 1; page <= pages; ++page) {
    TRDSoftPageBreakInfo info;
    print.GetPageStart(page, info.ItemNo, info.Offset, info.ExtraData);
    softPageBreaks_.push_back(info);
  }
  // The owner is repainted only when page breaks are shown.
  if (GetOptions().Contains(rdoShowPageBreaks)) InvalidateOwner();
}

bool TCustomRDFormattedData::ClearSoftPageBreaks() {
  const bool had = !softPageBreaks_.empty();
  softPageBreaks_.clear();
  // The memory is released too. The result tells whether any breaks existed.
  softPageBreaks_.shrink_to_fit();
  return had;
}

}  // namespace richdoc
