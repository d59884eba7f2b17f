// TMetafile: a recorded picture. A TMetafileCanvas records what is drawn on
// it, at device level (points, pens and fonts as they reach the device),
// into a metafile; any canvas plays it back with Draw or StretchDraw, the
// same operations at another place and scale. Played back at its own size,
// a metafile draws exactly what was drawn into it, moved.
//
// Measuring on a metafile canvas is the screen's (FontMapping.h), at the
// resolution given to it: a font of the same height measures the same as on
// any QPainterCanvas.
#pragma once

#include <QRegion>
#include <string>
#include <vector>

#include "platform/draw/Bitmap.h"
#include "platform/draw/Canvas.h"

namespace plat {

// One recorded drawing operation with the state it was drawn in.
struct TMetafileRecord {
  enum class Kind { Line, Shape, FillRect, FrameRect, FocusRect, InvertRect, Pixel, Bitmap, Text };
  Kind What = Kind::Line;
  int Shape = 0;  // the canvas's shape kind, for Kind::Shape
  TRect Box;      // shape box, rectangle, bitmap destination
  std::vector<TPoint> Points;
  TSize Corner;
  bool IncludeEnd = false;
  TColor Color = clNone;        // fill, frame, pixel, opaque text background
  TColor Transparent = clNone;  // bitmap
  TColor Replace = clNone;      // bitmap
  TBitmap Picture;              // bitmap: the source part only
  std::u16string Text;
  std::vector<int> Advances;
  bool HasOpaqueRect = false;
  TRect OpaqueRect;
  bool HasTextClip = false;
  TRect TextClip;
  // State in force.
  TPen Pen;  // width at device scale
  TBrush Brush;
  TFont Font;  // at device scale
  int BkMode = OPAQUE;
  TColor BkColor = clWhite;
  bool HasClip = false;
  QRegion Clip;
};

class TMetafile {
 public:
  // The size of the picture in pixels (what Draw covers).
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetWidth(int width) { width_ = width; }
  void SetHeight(int height) { height_ = height; }
  // No recorded drawing.
  bool Empty() const { return records_.empty(); }
  // Drops the drawing (the size stays).
  void Clear() { records_.clear(); }
  const std::vector<TMetafileRecord>& Records() const { return records_; }

 private:
  friend class TMetafileCanvas;
  int width_ = 0;
  int height_ = 0;
  std::vector<TMetafileRecord> records_;
};

// A canvas that records into a metafile (not owned; it must outlive the
// canvas). Creating it drops what the metafile held. Its device is the
// metafile: DeviceSize is the metafile's size, pixels read back as clNone.
class TMetafileCanvas : public TCanvas {
 public:
  explicit TMetafileCanvas(TMetafile& metafile, int pixelsPerInch = kScreenPixelsPerInch);

  int PixelsPerInchX() const override { return ppi_; }
  int PixelsPerInchY() const override { return ppi_; }
  TSize DeviceSize() const override { return TSize(metafile_.Width(), metafile_.Height()); }

 protected:
  void DoLine(TPoint from, TPoint to, bool includeEnd) override;
  void DoShape(ShapeKind kind, const TRect& box, std::span<const TPoint> pts, TSize corner) override;
  void DoFillRect(const TRect& r, TColor rgb) override;
  void DoFrameRect(const TRect& r, TColor rgb) override;
  void DoFocusRect(const TRect& r) override;
  void DoInvertRect(const TRect& r) override;
  TColor DoGetPixel(int x, int y) override;
  void DoSetPixel(int x, int y, TColor rgb) override;
  void DoDrawBitmap(const TRect& dest, const TBitmap& bitmap, const TRect& source, TColor transparent,
                    TColor replaceWith) override;
  void DoText(int x, int y, std::u16string_view text, std::span<const int> advances, const TRect* opaqueRect,
              TColor opaqueColor, const TRect* clipRect) override;
  int DoCharWidth(char16_t ch) override;
  TOutlineTextMetric DoMetrics() override;

 private:
  TMetafileRecord& Add(TMetafileRecord::Kind kind);
  TMetafile& metafile_;
  int ppi_;
};

}  // namespace plat
