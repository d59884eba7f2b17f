// TCustomImageList: a small list of equal-sized images that bullets,
// hotspots and list levels draw from by index. Items refer to an image list
// without owning it; whoever keeps such a reference registers a free
// notification and drops the reference when the list goes away.
#pragma once

#include <functional>
#include <vector>

#include "platform/draw/Bitmap.h"
#include "platform/draw/Canvas.h"
#include "richdoc/core/base/RDFreeNotification.h"

namespace richdoc {

class TCustomImageList {
 public:
  explicit TCustomImageList(int width = 16, int height = 16);
  virtual ~TCustomImageList();
  TCustomImageList(const TCustomImageList&) = delete;
  TCustomImageList& operator=(const TCustomImageList&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Changing the size empties the list.
  void SetSize(int width, int height);
  int Count() const { return static_cast<int>(images_.size()); }

  // Appends an image (cut or padded to the list's size, keeping its
  // transparency); answers its index.
  int Add(const plat::TBitmap& image);
  // Appends an image whose pixels of maskColor are transparent.
  int AddMasked(const plat::TBitmap& image, plat::TColor maskColor);
  void Delete(int index);
  void Clear();
  // The image at index; false (and nothing copied) for a bad index.
  bool GetBitmap(int index, plat::TBitmap& image) const;
  // Draws image index at (x, y); nothing for a bad index.
  void Draw(plat::TCanvas& canvas, int x, int y, int index) const;
  // The extended draw: as Draw, with every drawn pixel blended half and
  // half with blendColor unless that is clNone.
  void DrawEx(plat::TCanvas& canvas, int x, int y, int index, plat::TColor blendColor) const;
  // A valid image index (0 .. Count-1).
  bool ValidIndex(int index) const { return index >= 0 && index < Count(); }

  // A number that identifies the list in stored documents.
  int Tag = 0;

  // Free notifications: called with the list when it is destroyed.
  int AddFreeNotification(std::function<void(TCustomImageList*)> callback);
  void RemoveFreeNotification(int id);

 private:
  int width_;
  int height_;
  std::vector<plat::TBitmap> images_;
  TRDFreeNotifications<TCustomImageList> notifications_;
};

// A reference to an image list that is not owned and drops itself (becomes
// null) when the image list is destroyed. Reads as the pointer.
using TRDImageListRef = TRDFreeRef<TCustomImageList>;

}  // namespace richdoc
