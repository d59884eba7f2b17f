// TRDBackground: the picture behind a document view with its placement
// (stretched over the window, tiled fixed to the window, tiled moving with
// the document, centred), and PaintBackground, which paints it with the
// view's colour.
#pragma once

#include <memory>

#include "platform/draw/Canvas.h"
#include "richdoc/core/base/RDGraphic.h"
#include "richdoc/core/base/RDTypes.h"

namespace richdoc {

enum TBackgroundStyle : uint8_t { bsNoBitmap, bsStretched, bsTiled, bsTiledAndScrolled, bsCentered };

class TRDBackground {
 public:
  // With createBitmap an empty bitmap becomes the image.
  explicit TRDBackground(bool createBitmap);
  ~TRDBackground();
  TRDBackground(const TRDBackground&) = delete;
  TRDBackground& operator=(const TRDBackground&) = delete;

  // The picture (null when none); the background owns it.
  TGraphic* GetImage() const { return image_.get(); }
  void SetImage(std::unique_ptr<TGraphic> image);
  TBackgroundStyle Style = bsNoBitmap;

  // True when the picture is shown and stays fixed to the window while the
  // document scrolls, so that scrolling must repaint rather than move
  // pixels.
  bool ScrollNeedsRepaint() const;
  // Readies the picture for a style and a palette: a stretched picture
  // takes the palette itself; a tiled one gets a working copy that takes
  // it. Any earlier working copy is freed.
  void PrepareImage(TBackgroundStyle style, const TRDLogPalette* palette);
  // The picture painting uses: the working copy when there is one.
  const TGraphic* PaintedImage() const { return working_ ? working_.get() : image_.get(); }

 private:
  std::unique_ptr<TGraphic> image_;
  std::unique_ptr<TGraphic> working_;
};

// Paints rect (client coordinates of the view) with the background: the
// colour where no opaque picture covers it, then the picture by its style.
// The canvas shows rect at its (0, 0): with clip the canvas is clipped to
// rect and its origin moved there for the painting (and restored);
// without, the caller's canvas must already be so (an off-screen bitmap of
// rect's size). offsetX/offsetY move the pattern (printing); scrollX/
// scrollY are the document's scroll position (tiles that move with it).
void PaintBackground(const TRDBackground& background, plat::TCanvas& canvas, plat::TRect rect, bool clip,
                     TColor color, int clientHeight, int clientWidth, int offsetY, int offsetX, int scrollY,
                     int scrollX);

}  // namespace richdoc
