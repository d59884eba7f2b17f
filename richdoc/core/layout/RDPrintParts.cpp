/*
 * Splits pictures and controls that may break across pages into slices, and draws items into print
 * bitmaps. CreateDrawLine gives a splittable picture or control a TRDMultiImagePrintInfo, and
 * other items a plain draw item. Pagination fills that record through InitParts, CanSplitAt and
 * SplitLastPart. Each slice keeps its top and height in picture pixels, and its Height is that
 * height converted to device pixels through the stored scaling. DrawForPrint later draws the item
 * shifted up by the slice's ImgTop, so the slice lands at the top of the bitmap.
 */
#include "richdoc/core/layout/RDPrintParts.h"

#include <memory>

#include "richdoc/core/base/RDError.h"
#include "richdoc/core/items/RDBulletItem.h"
#include "richdoc/core/items/RDControlItem.h"
#include "richdoc/core/items/RDGraphicItem.h"
#include "richdoc/core/style/RDStyle.h"

namespace richdoc {

using plat::TBitmap;

// --- The records -------------------------------------------------------------------------

int TRDMultiDrawItemInfo::GetPartPosition(int partNo) const {
  // Negative or too-large part numbers answer 0 rather than failing.
  if (partNo < 0 || partNo >= PartsList.Count()) return 0;
  return PartsList[partNo]->GetSoftPageBreakInfo();
}

TRDMultiImagePrintInfo::TRDMultiImagePrintInfo(TRDRectItemInfo& item, TRDStyle& style, const TRDResolution* scaling)
    : item_(&item), style_(&style), scaling_(scaling ? *scaling : TRDResolution()) {
  // The draw item's Width and Height start as the printed outer size, so the layout places the
  // whole item before any split.
  PrintWidth = DeviceX(item.OuterWidth(&style), scaling_);
  PrintHeight = DeviceY(item.OuterHeight(&style), scaling_);
  Width = PrintWidth;
  Height = PrintHeight;
}

TRDImagePrintPart& TRDMultiImagePrintInfo::Part(int index) const {
  return static_cast<TRDImagePrintPart&>(*PartsList[index]);
}

int TRDMultiImagePrintInfo::ContentHeight() const { return item_->ContentHeight(style_); }

bool TRDMultiImagePrintInfo::InitParts() {
  // Without a minimum slice height the item is not split, and PartsList is left untouched.
  if (item_->minheightonpage == 0) return false;
  PartsList.Clear();
  auto* part = PartsList.AddNew<TRDImagePrintPart>();
  part->ImgTop = 0;
  part->ImgHeight = ContentHeight();
  part->Height = ToDevice(part->ImgHeight);
  return true;
}

// Example in picture pixels: content 300, minimum 50. Room 120 leaves 180 below, so it may split.
// Room 280 leaves 20 and the item does not fit, so it may not. Room 400 holds the whole item.
bool TRDMultiImagePrintInfo::CanSplitAt(int height) const {
  if (height <= 0) return false;
  if (!item_->GetBoolValueInStyle(rdbpsCanBeSplit, *style_)) return false;
  const int room = ToPicture(height);
  const int minHeight = item_->minheightonpage;
  if (minHeight <= 0 || minHeight > room) return false;
  const int content = ContentHeight();
  return content - room >= minHeight || content < room;
}

bool TRDMultiImagePrintInfo::SplitLastPart(int height) {
  const int minHeight = item_->minheightonpage;
  if (minHeight <= 0) return false;
  if (PartsList.Empty()) throw ERichDocError(errInternalPrinting);
  TRDImagePrintPart& last = Part(PartsList.Count() - 1);
  // A last slice no taller than the minimum cannot give two slices that each reach it.
  if (minHeight >= last.ImgHeight) return false;
  const int first = ToPicture(height);
  const int rest = last.ImgHeight - first;
  // Example: minimum 50, last slice at ImgTop 0 with height 300, first 120. The last slice becomes
  // 0..120 and a new slice starts at ImgTop 120 with height 180.
  if (first < minHeight || rest < minHeight) return false;
  last.ImgHeight = first;
  last.Height = ToDevice(first);
  auto* next = PartsList.AddNew<TRDImagePrintPart>();
  next->ImgTop = last.ImgTop + first;
  next->ImgHeight = rest;
  next->Height = ToDevice(rest);
  return true;
}

// --- Draw items of the items -----------------------------------------------------------

namespace {

// A picture or control that may be split across pages.
bool PrintsInSlices(TRDRectItemInfo& item, TRDStyle& style) {
  return item.minheightonpage != 0 && item.GetBoolValueInStyle(rdbpsCanBeSplit, style);
}

// How far the slice partIndex of drawLine lies below the item's top, as the
// offset to draw the item at (0 without slices).
int SliceOffset(const TRDDrawLineInfo* drawLine, int partIndex) {
  const auto* info = dynamic_cast<const TRDMultiImagePrintInfo*>(drawLine);
  if (!info || partIndex < 0 || partIndex >= info->PartCount()) return 0;
  // Negative, so drawing the item at this y brings the slice's top to the bitmap's top.
  return -info->Part(partIndex).ImgTop;
}

plat::TRect WholeBitmap(const TBitmap& bitmap) { return plat::Rect(0, 0, bitmap.Width(), bitmap.Height()); }

}  // namespace

std::unique_ptr<TRDDrawLineInfo> TCustomRDItemInfo::CreateDrawLine(const TRDResolution* /*scaling*/,
                                                                   TRDStyle& /*style*/) {
  return std::make_unique<TRDDrawLineInfo>();
}

std::unique_ptr<TRDDrawLineInfo> TRDGraphicItemInfo::CreateDrawLine(const TRDResolution* scaling, TRDStyle& style) {
  // A picture is sliced only when its height is unset or equals the image's own height, so a
  // vertically stretched picture is never sliced.
  if (PrintsInSlices(*this, style) && (height <= 0 || (Image && height == Image->Height())))
    return std::make_unique<TRDMultiImagePrintInfo>(*this, style, scaling);
  return TRDRectItemInfo::CreateDrawLine(scaling, style);
}

std::unique_ptr<TRDDrawLineInfo> TRDControlItemInfo::CreateDrawLine(const TRDResolution* scaling, TRDStyle& style) {
  if (PrintsInSlices(*this, style)) return std::make_unique<TRDMultiImagePrintInfo>(*this, style, scaling);
  return TRDRectItemInfo::CreateDrawLine(scaling, style);
}

// --- Printing through a bitmap ---------------------------------------------------------------

bool TRDGraphicItemInfo::DrawForPrint(TBitmap& bitmap, bool preview, int partIndex, TRDDrawLineInfo* drawLine,
                                      TRDItemOwner* /*rdData*/) {
  if (!Image) return false;
  const int offset = SliceOffset(drawLine, partIndex);
  const TGraphic* copy = preview ? ImageCopy.get() : nullptr;
  plat::TCanvas& canvas = bitmap.Canvas();
  // With no size set, the picture is drawn as it is, shifted to the slice.
  if (width <= 0 && height <= 0) {
    (copy ? copy : Image.get())->Draw(canvas, 0, offset);
    return true;
  }
  if (copy) {
    copy->Draw(canvas, WholeBitmap(bitmap));
    return true;
  }
  // A content size equal to the image size needs no resampling, so the picture fills the bitmap.
  if (ContentWidth(nullptr) == Image->Width() && ContentHeight(nullptr) == Image->Height()) {
    Image->Draw(canvas, WholeBitmap(bitmap));
    return true;
  }
  // The picture at its own size (printing stretches the bitmap); a
  // transparent picture keeps what lies behind it, stretched to the new
  // size.
  const bool transparent = Image->Transparent();
  TBitmap background;
  // Taken before the bitmap is resized, so the stretch below draws the old contents at the new
  // size.
  if (transparent) background = bitmap;
  // With slices only the width changes; the height stays that of the slice.
  if (partIndex < 0)
    bitmap.SetSize(Image->Width(), Image->Height());
  else
    bitmap.SetWidth(Image->Width());
  if (transparent) bitmap.Canvas().StretchDraw(WholeBitmap(bitmap), background);
  Image->Draw(bitmap.Canvas(), 0, offset);
  return true;
}

bool TRDBulletItemInfo::DrawForPrint(TBitmap& bitmap, bool /*preview*/, int /*partIndex*/,
                                     TRDDrawLineInfo* /*drawLine*/, TRDItemOwner* /*rdData*/) {
  const TCustomImageList* list = ImageList();
  if (!list || !list->ValidIndex(ImageIndex)) return false;
  list->Draw(bitmap.Canvas(), 0, 0, ImageIndex);
  return true;
}

bool TRDControlItemInfo::DrawForPrint(TBitmap& bitmap, bool /*preview*/, int partIndex, TRDDrawLineInfo* drawLine,
                                      TRDItemOwner* rdData) {
  if (!Control || !rdData) return false;
  const std::unique_ptr<TBitmap> image = rdData->GetControlPrintImage(*Control);
  if (!image) return false;
  // A sliced control is drawn shifted to its slice, not centered.
  if (minheightonpage > 0) {
    bitmap.Canvas().Draw(0, SliceOffset(drawLine, partIndex), *image);
    return true;
  }
  // Unsliced: the bitmap grows to hold the image, which is then centered. Example: bitmap 100×40
  // and image 80×20 give (10, 10).
  if (bitmap.Width() < image->Width()) bitmap.SetWidth(image->Width());
  if (bitmap.Height() < image->Height()) bitmap.SetHeight(image->Height());
  bitmap.Canvas().Draw((bitmap.Width() - image->Width()) / 2, (bitmap.Height() - image->Height()) / 2, *image);
  return true;
}

}  // namespace richdoc
