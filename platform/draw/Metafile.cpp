/*
 * Records drawing into a TMetafile and plays it back on another canvas. TMetafileCanvas overrides
 * each device primitive so that it draws nothing and instead appends a TMetafileRecord. The record
 * holds the call's arguments and a snapshot of the pen, brush, device font, background and clip,
 * taken by Add. TCanvas::PlayMetafile walks the records in order and maps their device coordinates
 * from the metafile's size onto the destination rectangle. For each record it installs the
 * recorded state on the playing canvas and calls that canvas's own primitive, then it restores the
 * canvas's saved state.
 */
#include "platform/draw/Metafile.h"

#include <algorithm>

#include "platform/draw/FontMapping.h"

namespace plat {

// ---------------------------------------------------------------------------
// Recording

TMetafileCanvas::TMetafileCanvas(TMetafile& metafile, int pixelsPerInch)
    : metafile_(metafile), ppi_(pixelsPerInch > 0 ? pixelsPerInch : kScreenPixelsPerInch) {
  // Only the records are dropped; the width and height set on the metafile beforehand stay and
  // become this canvas's DeviceSize.
  metafile_.Clear();
  // The font converts its size at this resolution, and DoCharWidth and DoMetrics measure that
  // font.
  Font().SetPixelsPerInch(ppi_);
}

// Every primitive starts here. The pen is stored with its device width and the font as DeviceFont,
// so at playback only the map from metafile size to destination scales them. The returned
// reference points into records_ and is valid only until the next record is added, so each caller
// fills it at once.
TMetafileRecord& TMetafileCanvas::Add(TMetafileRecord::Kind kind) {
  TMetafileRecord& r = metafile_.records_.emplace_back();
  r.What = kind;
  r.Pen = Pen();
  r.Pen.SetWidth(DevicePenWidth());
  r.Brush = Brush();
  r.Font = DeviceFont();
  r.BkMode = BkMode();
  r.BkColor = BkColor();
  r.HasClip = hasClip();
  if (r.HasClip) r.Clip = clip();
  return r;
}

void TMetafileCanvas::DoLine(TPoint from, TPoint to, bool includeEnd) {
  TMetafileRecord& r = Add(TMetafileRecord::Kind::Line);
  r.Points = {from, to};
  r.IncludeEnd = includeEnd;
}

void TMetafileCanvas::DoShape(ShapeKind kind, const TRect& box, std::span<const TPoint> pts, TSize corner) {
  TMetafileRecord& r = Add(TMetafileRecord::Kind::Shape);
  r.Shape = static_cast<int>(kind);
  r.Box = box;
  r.Points.assign(pts.begin(), pts.end());
  r.Corner = corner;
}

void TMetafileCanvas::DoFillRect(const TRect& rect, TColor rgb) {
  TMetafileRecord& r = Add(TMetafileRecord::Kind::FillRect);
  r.Box = rect;
  r.Color = rgb;
}

void TMetafileCanvas::DoFrameRect(const TRect& rect, TColor rgb) {
  TMetafileRecord& r = Add(TMetafileRecord::Kind::FrameRect);
  r.Box = rect;
  r.Color = rgb;
}

void TMetafileCanvas::DoFocusRect(const TRect& rect) { Add(TMetafileRecord::Kind::FocusRect).Box = rect; }

void TMetafileCanvas::DoInvertRect(const TRect& rect) { Add(TMetafileRecord::Kind::InvertRect).Box = rect; }

// A recording has no pixels to read back, so every read answers clNone.
TColor TMetafileCanvas::DoGetPixel(int, int) { return clNone; }

void TMetafileCanvas::DoSetPixel(int x, int y, TColor rgb) {
  TMetafileRecord& r = Add(TMetafileRecord::Kind::Pixel);
  r.Points = {TPoint(x, y)};
  r.Color = rgb;
}

void TMetafileCanvas::DoDrawBitmap(const TRect& dest, const TBitmap& bitmap, const TRect& source, TColor transparent,
                                   TColor replaceWith) {
  TMetafileRecord& r = Add(TMetafileRecord::Kind::Bitmap);
  r.Box = dest;
  // Only the source part is copied into the record, so later changes to the bitmap do not alter
  // the recording, and playback can treat the whole Picture as its source.
  r.Picture = TBitmap(bitmap.Image().copy(source.Left, source.Top, source.Width(), source.Height()));
  r.Transparent = transparent;
  r.Replace = replaceWith;
}

void TMetafileCanvas::DoText(int x, int y, std::u16string_view text, std::span<const int> advances,
                             const TRect* opaqueRect, TColor opaqueColor, const TRect* clipRect) {
  TMetafileRecord& r = Add(TMetafileRecord::Kind::Text);
  r.Points = {TPoint(x, y)};
  // The text is copied into the record, because the caller's view need not outlive this call.
  r.Text = text;
  r.Advances.assign(advances.begin(), advances.end());
  r.Color = opaqueColor;
  r.HasOpaqueRect = opaqueRect != nullptr;
  if (opaqueRect) r.OpaqueRect = *opaqueRect;
  r.HasTextClip = clipRect != nullptr;
  if (clipRect) r.TextClip = *clipRect;
}

int TMetafileCanvas::DoCharWidth(char16_t ch) { return FontCharWidth(Font(), ch); }

TOutlineTextMetric TMetafileCanvas::DoMetrics() { return FontMetrics(Font()); }

// ---------------------------------------------------------------------------
// Playing back

void TCanvas::Draw(int x, int y, const TMetafile& metafile) {
  // Draw covers the metafile's own size at (x, y). For example, a 100 by 50 metafile drawn at (10,
  // 20) plays into Bounds(10, 20, 100, 50), converted to device coordinates.
  PlayMetafile(LogicalToDevice(Bounds(x, y, metafile.Width(), metafile.Height())), metafile);
}

void TCanvas::StretchDraw(const TRect& dest, const TMetafile& metafile) {
  PlayMetafile(LogicalToDevice(dest), metafile);
}

void TCanvas::PlayMetafile(const TRect& dest, const TMetafile& metafile) {
  // An empty metafile, a non-positive size or an empty destination returns before any state is
  // saved or changed.
  if (metafile.Empty() || metafile.Width() <= 0 || metafile.Height() <= 0 || dest.IsEmpty()) return;
  // Every record is drawn through this canvas's own primitives at device
  // level: the state the record was drawn in replaces this canvas's for the
  // moment (mapping MM_TEXT, so that nothing is scaled twice), and its clip
  // is narrowed by this canvas's clip.
  const TCoordMap map{TPoint(0, 0), dest.TopLeft(), TSize(metafile.Width(), metafile.Height()),
                      TSize(dest.Width(), dest.Height())};
  // Pen, brush, font and pen position are members that each record overwrites directly, so they
  // are saved by hand. The outer clip is kept so that every record is narrowed by the canvas's
  // original clip, not by the previous record's.
  const TPen savedPen(pen_);
  const TBrush savedBrush(brush_);
  const TFont savedFont(font_);
  const TPoint savedPenPos = penPos_;
  const QRegion outerClip = clip_;
  const bool outerHasClip = hasClip_;
  SaveDC();
  SetMapMode(MM_TEXT);
  SetWindowOrg(0, 0);
  SetViewportOrg(0, 0);
  // The same restore runs on normal exit and before a rethrow, so an exception in a primitive
  // never leaves the canvas in a record's state.
  auto restore = [&] {
    pen_.Assign(savedPen);
    brush_.Assign(savedBrush);
    font_.Assign(savedFont);
    penPos_ = savedPenPos;
    RestoreDC(-1);  // clip, mapping, background mode and colour
  };
  try {
    for (const TMetafileRecord& r : metafile.Records()) {
      pen_.Assign(r.Pen);
      pen_.SetWidth(map.PenWidth(r.Pen.Width()));
      brush_.Assign(r.Brush);
      font_.Assign(map.Font(r.Font));
      bkMode_ = r.BkMode;
      bkColor_ = r.BkColor;
      // There are four cases. Record clip and outer clip give their intersection; only an outer
      // clip gives the outer clip; only a record clip gives the record clip; neither leaves
      // hasClip_ false.
      QRegion c = r.HasClip ? map.Region(r.Clip) : QRegion();
      if (outerHasClip) c = r.HasClip ? c.intersected(outerClip) : outerClip;
      clip_ = c;
      hasClip_ = r.HasClip || outerHasClip;
      // The playing canvas learns that its state was replaced; QPainterCanvas, for one, marks its
      // clip to be applied again before the next drawing.
      StateChanged();
      std::vector<TPoint> pts;
      pts.reserve(r.Points.size());
      for (TPoint p : r.Points) pts.push_back(map.Map(p));
      const TRect box = map.Map(r.Box);
      switch (r.What) {
        case TMetafileRecord::Kind::Line:
          DoLine(pts[0], pts[1], r.IncludeEnd);
          break;
        case TMetafileRecord::Kind::Shape:
          DoShape(static_cast<ShapeKind>(r.Shape), box, pts, map.Lengths(r.Corner));
          break;
        case TMetafileRecord::Kind::FillRect:
          DoFillRect(box, r.Color);
          break;
        case TMetafileRecord::Kind::FrameRect:
          DoFrameRect(box, r.Color);
          break;
        case TMetafileRecord::Kind::FocusRect:
          DoFocusRect(box);
          break;
        case TMetafileRecord::Kind::InvertRect:
          DoInvertRect(box);
          break;
        case TMetafileRecord::Kind::Pixel:
          // The pixel is set only inside the combined clip; with no clip it is always set.
          if (!hasClip_ || clip_.contains(QPoint(pts[0].X, pts[0].Y))) DoSetPixel(pts[0].X, pts[0].Y, r.Color);
          break;
        case TMetafileRecord::Kind::Bitmap:
          // Picture already holds only the recorded source part, so its whole area is the source.
          DoDrawBitmap(box, r.Picture, TRect(0, 0, r.Picture.Width(), r.Picture.Height()), r.Transparent, r.Replace);
          break;
        case TMetafileRecord::Kind::Text: {
          const TRect opaque = map.Map(r.OpaqueRect), textClip = map.Map(r.TextClip);
          // The advances are mapped from the unmapped recorded x, together with the recorded
          // advances.
          DoText(pts[0].X, pts[0].Y, r.Text, map.Advances(r.Points[0].X, r.Advances),
                 r.HasOpaqueRect ? &opaque : nullptr, r.Color, r.HasTextClip ? &textClip : nullptr);
          break;
        }
      }
    }
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

}  // namespace plat
