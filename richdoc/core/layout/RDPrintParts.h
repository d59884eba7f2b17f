// Draw items of a print layout that show one item in slices over several
// pages: TRDMultiDrawItemInfo (a draw item that owns a list of slices,
// TRDMultiDrawItemPart) and, for pictures and controls that may be split,
// TRDMultiImagePrintInfo with its slices TRDImagePrintPart.
//
// A print layout (the layout flag rdcfPrintMultiPart) makes its draw items
// through the items (TCustomRDItemInfo::CreateDrawLine); a picture or
// control with minheightonpage set gets a TRDMultiImagePrintInfo, which
// gives the layout its printed size. Pagination then asks InitParts whether
// the item is split at all, CanSplitAt whether it may start on a page with
// a first slice of the room left, and SplitLastPart to cut the last slice
// at the room and carry the rest to the next page.
//
// The items' CreateDrawLine and DrawForPrint are defined in
// RDPrintParts.cpp, beside the records they make and read.
#pragma once

#include <cstdint>

#include "richdoc/core/base/RDFuncs.h"
#include "richdoc/core/base/RDLists.h"
#include "richdoc/core/layout/RDDrawLines.h"

namespace richdoc {

class TRDRectItemInfo;
class TRDStyle;

// One printed slice of a multi-part draw item.
class TRDMultiDrawItemPart {
 public:
  virtual ~TRDMultiDrawItemPart() = default;
  // Printed height of the slice (printer pixels).
  int32_t Height = 0;
  // Where a soft page break shown at the slice lies inside the item (0
  // here).
  virtual int GetSoftPageBreakInfo() const { return 0; }
};
using TRDMultiDrawItemPartsList = TRDList<TRDMultiDrawItemPart>;

// A draw item printed in slices. Splitting is refused here; the kinds that
// can be split override the three operations.
class TRDMultiDrawItemInfo : public TRDDrawLineInfo {
 public:
  TRDMultiDrawItemPartsList PartsList;

  // The draw item sizes itself (the layout takes its Width and Height).
  bool HasParts() const override { return true; }
  int PartCount() const override { return PartsList.Count(); }
  // The soft page break position of part partNo (0 outside the list).
  int GetPartPosition(int partNo) const override;

  // Whether the item is split at all; it then holds one part for the
  // whole item.
  virtual bool InitParts() { return false; }
  // Whether the item may start on the current page with a first slice of
  // height printer pixels.
  virtual bool CanSplitAt(int height) const { return false; }
  // Cuts the last slice to height printer pixels and appends the rest as a
  // new slice; false when it refuses.
  virtual bool SplitLastPart(int height) { return false; }
};

// A slice of a picture or control: its top and height in the picture's own
// (screen) pixels.
class TRDImagePrintPart : public TRDMultiDrawItemPart {
 public:
  int32_t ImgTop = 0;
  int32_t ImgHeight = 0;
  int GetSoftPageBreakInfo() const override { return ImgTop; }
};

// The draw item of a picture or control that may be split across pages
// (minheightonpage: the smallest slice, in picture pixels).
class TRDMultiImagePrintInfo : public TRDMultiDrawItemInfo {
 public:
  // scaling null: the device is the screen. Width and Height are the
  // printed size of the item (its outer size scaled to the device).
  TRDMultiImagePrintInfo(TRDRectItemInfo& item, TRDStyle& style, const TRDResolution* scaling);

  TRDRectItemInfo& Item() const { return *item_; }
  // The item's printed width and height (device pixels).
  int32_t PrintWidth = 0;
  int32_t PrintHeight = 0;
  // The resolutions the item was laid out with.
  const TRDResolution& Scaling() const { return scaling_; }
  // Part index (checked).
  TRDImagePrintPart& Part(int index) const;

  // With minheightonpage set: one part for the whole content height.
  bool InitParts() override;
  // height (printer pixels) in picture pixels is at least minheightonpage,
  // the item may be split, and either what remains below it is at least
  // minheightonpage or the whole item fits.
  bool CanSplitAt(int height) const override;
  // Raises "Internal printing error" when there are no parts.
  bool SplitLastPart(int height) override;

 private:
  int ContentHeight() const;
  int ToDevice(int pictureY) const { return DeviceY(pictureY, scaling_); }
  int ToPicture(int deviceY) const { return ScaleY(deviceY, scaling_); }

  TRDRectItemInfo* item_;
  TRDStyle* style_;
  TRDResolution scaling_;
};

}  // namespace richdoc
