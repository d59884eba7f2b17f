/*
 * Keeps a list of images that all share one cell size, addressed by index. Add copies an image
 * onto a fresh cell of that size, and AddMasked builds on Add, then marks a mask colour as
 * transparent. Draw and DrawEx paint a cell, and skip any index outside the list. Destroying the
 * list calls its free notifications, so holders of a reference can drop it.
 */
#include "richdoc/core/base/RDImageList.h"

#include <algorithm>
#include <utility>

namespace richdoc {

using plat::TBitmap;

// Sizes below 1 are raised to 1, so (0, 20) gives a 1x20 list.
TCustomImageList::TCustomImageList(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {}

// The destructor body runs before the members are destroyed, so the callbacks still see the
// images.
TCustomImageList::~TCustomImageList() { notifications_.Notify(this); }

void TCustomImageList::SetSize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // An unchanged size keeps the images; any change drops every cell, since none fits the new size.
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  images_.clear();
}

int TCustomImageList::Add(const TBitmap& image) {
  TBitmap cell(width_, height_);
  // Only the overlap is copied: a 20x10 image in a 16x16 list copies 16x10, and the rest of the
  // cell stays as the new bitmap had it.
  cell.Canvas().CopyRect(plat::Rect(0, 0, std::min(width_, image.Width()), std::min(height_, image.Height())), image,
                         plat::Rect(0, 0, std::min(width_, image.Width()), std::min(height_, image.Height())));
  if (image.TransparentMode() == plat::tmFixed) cell.SetTransparentColor(image.TransparentColor());
  cell.SetTransparent(image.Transparent());
  images_.push_back(std::move(cell));
  return Count() - 1;
}

int TCustomImageList::AddMasked(const TBitmap& image, plat::TColor maskColor) {
  const int index = Add(image);
  // Add has just appended the cell, so the last entry is the one to mask.
  TBitmap& cell = images_.back();
  cell.SetTransparentColor(maskColor);
  cell.SetTransparent(true);
  return index;
}

void TCustomImageList::Delete(int index) {
  if (ValidIndex(index)) images_.erase(images_.begin() + index);
}

void TCustomImageList::Clear() { images_.clear(); }

bool TCustomImageList::GetBitmap(int index, TBitmap& image) const {
  if (!ValidIndex(index)) return false;
  image = images_[static_cast<size_t>(index)];
  return true;
}

void TCustomImageList::Draw(plat::TCanvas& canvas, int x, int y, int index) const {
  if (!ValidIndex(index)) return;
  canvas.Draw(x, y, images_[static_cast<size_t>(index)]);
}

void TCustomImageList::DrawEx(plat::TCanvas& canvas, int x, int y, int index, plat::TColor blendColor) const {
  if (!ValidIndex(index)) return;
  const TBitmap& image = images_[static_cast<size_t>(index)];
  if (blendColor == plat::clNone) {
    canvas.Draw(x, y, image);
    return;
  }
  // The stored cell stays unblended; only this copy is changed.
  TBitmap blended(image);
  const plat::TColor rgb = plat::ColorToRGB(blendColor);
  const plat::TColor transparent = image.Transparent() ? plat::ColorToRGB(image.TransparentColor()) : plat::clNone;
  // The transparent colour stays as it is, so that those pixels are still
  // left out.
  if (transparent != plat::clNone) blended.SetTransparentColor(transparent);
  QImage& pixels = blended.MutableImage();
  for (int py = 0; py < pixels.height(); ++py) {
    auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(py));
    for (int px = 0; px < pixels.width(); ++px) {
      const QRgb p = line[px];
      // Pixels of the transparent colour keep their value, so they are still left out when drawn.
      if (plat::RGB(qRed(p), qGreen(p), qBlue(p)) == transparent) continue;
      // Each channel is averaged with the blend colour: a red of 200 with 100 gives 150.
      line[px] = qRgb((qRed(p) + plat::GetRValue(rgb)) / 2, (qGreen(p) + plat::GetGValue(rgb)) / 2,
                      (qBlue(p) + plat::GetBValue(rgb)) / 2);
    }
  }
  blended.Changed();
  canvas.Draw(x, y, blended);
}

int TCustomImageList::AddFreeNotification(std::function<void(TCustomImageList*)> callback) {
  return notifications_.Add(std::move(callback));
}

void TCustomImageList::RemoveFreeNotification(int id) { notifications_.Remove(id); }

}  // namespace richdoc
