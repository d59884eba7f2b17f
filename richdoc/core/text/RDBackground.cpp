/*
 * Keeps the picture painted behind a document view and paints it with the view's colour. The
 * background owns the picture and, after PrepareImage with a palette, may also own a working copy
 * that carries the palette. PaintedImage gives painting that copy when there is one. SetImage
 * drops the copy, so PrepareImage must run again after a new picture is set. PaintBackground fills
 * the colour wherever the picture may leave gaps, then places the picture by style, with tiles
 * fixed either to the window or to the scrolled document.
 */
#include "richdoc/core/text/RDBackground.h"

namespace richdoc {

using plat::TCanvas;
using plat::TRect;

TRDBackground::TRDBackground(bool createBitmap) {
  if (createBitmap) image_ = std::make_unique<TBitmapGraphic>();
}

TRDBackground::~TRDBackground() = default;

void TRDBackground::SetImage(std::unique_ptr<TGraphic> image) {
  // The working copy belongs to the old picture; without this reset, PaintedImage would keep
  // answering the stale copy.
  working_.reset();
  image_ = std::move(image);
}

bool TRDBackground::ScrollNeedsRepaint() const {
  return image_ && !image_->Empty() && Style != bsNoBitmap && Style != bsTiledAndScrolled;
}

void TRDBackground::PrepareImage(TBackgroundStyle style, const TRDLogPalette* palette) {
  // Freed first, so that every early return below leaves PaintedImage on the original picture.
  working_.reset();
  if (!image_) return;
  if (palette == nullptr || image_->Empty()) return;
  if (style == bsStretched) {
    image_->SetPalette(*palette);
  } else if (style == bsTiled || style == bsTiledAndScrolled) {
    // If CreateGraphic yields null, working_ stays empty and tiles are painted from the original
    // picture, without the palette.
    working_ = CreateGraphic(image_->GraphicClass());
    if (working_) {
      working_->Assign(*image_);
      working_->SetPalette(*palette);
    }
  }
}

namespace {

// Division rounding down, so that tiles left of or above the origin are
// counted too.
int FloorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// Draws the picture into dest: opaque bitmaps as a block transfer, every
// other picture (transparent bitmaps included) through the canvas.
void Blit(TCanvas& canvas, const TGraphic& graphic, const TRect& dest) {
  const auto* raster = dynamic_cast<const TBitmapGraphic*>(&graphic);
  // The source rectangle is the whole bitmap, so CopyRect also scales it to dest (as stretching
  // needs); a block transfer cannot leave transparent pixels out, hence Draw for transparent
  // bitmaps.
  if (raster && !raster->Transparent())
    canvas.CopyRect(dest, raster->Bitmap(), plat::Rect(0, 0, raster->Width(), raster->Height()));
  else
    graphic.Draw(canvas, dest);
}

}  // namespace

void PaintBackground(const TRDBackground& background, TCanvas& canvas, TRect rect, bool clip, TColor color,
                     int clientHeight, int clientWidth, int offsetY, int offsetX, int scrollY, int scrollX) {
  const TGraphic* graphic = background.PaintedImage();
  int saved = 0;
  if (clip) {
    // SaveDC keeps the clip region and the origin, so RestoreDC at the end undoes both.
    saved = canvas.SaveDC();
    canvas.IntersectClipRect(rect);
    canvas.MoveWindowOrg(rect.Left, rect.Top);
  }
  // Placements below subtract rect.Left/Top to turn client positions into canvas positions; with
  // rect.Left 100 and offsetX 0, client x 0 lands at canvas x -100.
  rect.Offset(-offsetX, -offsetY);
  const bool hasPicture = graphic != nullptr && !graphic->Empty();
  const TBackgroundStyle style = background.Style;
  // A stretched or tiled opaque picture covers the whole rect, so the fill is skipped there; a
  // centred picture leaves borders that only the colour covers.
  if (color != clNone &&
      (!hasPicture || graphic->Transparent() || style == bsNoBitmap || style == bsCentered)) {
    canvas.Brush().SetColor(plat::ColorToRGB(color));
    canvas.Brush().SetStyle(plat::bsSolid);
    canvas.FillRect(plat::Rect(0, 0, rect.Width(), rect.Height()));
  }
  if (hasPicture) {
    const int w = graphic->Width();
    const int h = graphic->Height();
    switch (style) {
      case bsStretched:
        // The picture is stretched over the whole client area from client (0, 0), whatever part of
        // it rect is.
        Blit(canvas, *graphic, plat::Bounds(-rect.Left, -rect.Top, clientWidth, clientHeight));
        break;
      case bsTiled:
      case bsTiledAndScrolled: {
        // Guards FloorDiv against division by zero.
        if (w <= 0 || h <= 0) break;
        // Adding the scroll position anchors the tiles to the document; 0 anchors them to the
        // window.
        const int sx = style == bsTiledAndScrolled ? scrollX : 0;
        const int sy = style == bsTiledAndScrolled ? scrollY : 0;
        // Example: h 50, sy 0, rect.Top 120, rect.Bottom 230 gives rows 2 to 4, and the first row
        // is drawn at 100 - 120 = -20, partly above the canvas.
        for (int r = FloorDiv(sy + rect.Top, h); r <= FloorDiv(sy + rect.Bottom, h); ++r)
          for (int c = FloorDiv(sx + rect.Left, w); c <= FloorDiv(sx + rect.Right, w); ++c)
            Blit(canvas, *graphic, plat::Bounds(c * w - sx - rect.Left, r * h - sy - rect.Top, w, h));
        break;
      }
      case bsCentered:
        // Centred in the client area; integer division rounds an odd margin down.
        Blit(canvas, *graphic,
             plat::Bounds((clientWidth - w) / 2 - rect.Left, (clientHeight - h) / 2 - rect.Top, w, h));
        break;
      case bsNoBitmap:
        break;
    }
  }
  // Restored only when it was saved above.
  if (clip) canvas.RestoreDC(saved);
}

}  // namespace richdoc
