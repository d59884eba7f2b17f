/*
 * Implements the canvas primitives on a QPainter, either one supplied by the caller or one created
 * lazily on an attached QImage. Every primitive first calls Ready. Ready obtains the painter,
 * applies the canvas clip again when StateChanged, End or painter creation has marked it dirty,
 * and resets antialiasing and the composition mode. One-pixel lines, rectangle frames and polygon
 * edges are drawn pixel-exact with Bresenham and fillRect; wider pens and other shapes go through
 * Qt's path drawing. Colours pass through DeviceColor for the grayscale option. Text is placed
 * from the caller's advances by DrawGlyphs, which caches the raw font of the last font drawn.
 */
#include "platform/draw/QPainterCanvas.h"

#include <QGlyphRun>
#include <QImage>
#include <QRawFont>
#include <QPaintDevice>
#include <QPainterPath>
#include <QPolygon>
#include <cmath>
#include <numbers>

#include "platform/draw/Bitmap.h"
#include "platform/draw/FontMapping.h"

namespace plat {

namespace {

// Only the red, green and blue bytes are taken, so callers pass colours through ColorToRGB first
// when they may be system colours.
QColor ToQColor(TColor rgb) { return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)); }
// TRect's right and bottom are exclusive, so TRect(0, 0, 10, 5) becomes QRect(0, 0, 10, 5), which
// covers x 0 to 9.
QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

// The Qt pattern of a hatched brush; solid for the other styles. (Qt's
// diagonals lean the other way round.)
Qt::BrushStyle QtBrushStyle(TBrushStyle style) {
  switch (style) {
    case bsHorizontal:
      return Qt::HorPattern;
    case bsVertical:
      return Qt::VerPattern;
    case bsFDiagonal:
      return Qt::BDiagPattern;
    case bsBDiagonal:
      return Qt::FDiagPattern;
    case bsCross:
      return Qt::CrossPattern;
    case bsDiagCross:
      return Qt::DiagCrossPattern;
    case bsSolid:
    // bsClear also yields a solid pattern; callers check BrushVisible or the style before they
    // fill.
    case bsClear:
      break;
  }
  return Qt::SolidPattern;
}

// pmCopy, pmBlack, pmWhite and any other mode draw plainly over the destination; black and white
// are produced by the colour choice in DoLine and DoShape.
QPainter::CompositionMode ModeOf(TPenMode mode) {
  switch (mode) {
    case pmNot:
      return QPainter::RasterOp_NotDestination;
    case pmNotCopy:
      return QPainter::RasterOp_NotSource;
    case pmMergePenNot:
      return QPainter::RasterOp_SourceOrNotDestination;
    case pmMaskPenNot:
      return QPainter::RasterOp_SourceAndNotDestination;
    case pmMergeNotPen:
      return QPainter::RasterOp_NotSourceOrDestination;
    case pmMaskNotPen:
      return QPainter::RasterOp_NotSourceAndDestination;
    case pmMerge:
      return QPainter::RasterOp_SourceOrDestination;
    case pmNotMerge:
      return QPainter::RasterOp_NotSourceAndNotDestination;
    case pmMask:
      return QPainter::RasterOp_SourceAndDestination;
    case pmNotMask:
      return QPainter::RasterOp_NotSourceOrNotDestination;
    case pmXor:
      return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor:
      return QPainter::RasterOp_NotSourceXorDestination;
    default:
      return QPainter::CompositionMode_SourceOver;
  }
}

// Dash patterns of one-pixel pens (on, off, on, off ...).
std::vector<int> PatternOf(TPenStyle style) {
  switch (style) {
    case psDash:
      return {18, 6};
    case psDot:
      return {3, 3};
    case psDashDot:
      return {9, 6, 3, 6};
    case psDashDotDot:
      return {9, 3, 3, 3, 3, 3};
    default:
      return {};
  }
}

// The pixels of a line from a to b (Bresenham), the end pixel included when
// asked.
template <typename F>
void RasterLine(TPoint a, TPoint b, bool includeEnd, F&& plot) {
  // Example: from (0,0) to (3,1) gives dx 3, dy -1 and err 2. The steps plot (0,0), (1,0), (2,1),
  // and (3,1) only when includeEnd is set.
  int dx = std::abs(b.X - a.X), dy = -std::abs(b.Y - a.Y);
  int sx = a.X < b.X ? 1 : -1, sy = a.Y < b.Y ? 1 : -1;
  int err = dx + dy;
  int x = a.X, y = a.Y;
  for (;;) {
    bool atEnd = x == b.X && y == b.Y;
    // A line whose ends coincide plots nothing unless its end is included.
    if (atEnd && !includeEnd) break;
    plot(x, y);
    if (atEnd) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

}  // namespace

// Holds the last QFont drawn and its QRawFont, so DrawGlyphs rebuilds the raw font only when the
// font changes.
struct QPainterCanvas::TGlyphFont {
  QFont Font;
  QRawFont Raw;
};

// Without an image or painter, Painter answers null and every drawing primitive returns at once.
// Measuring needs no device.
QPainterCanvas::QPainterCanvas() {}

QPainterCanvas::QPainterCanvas(QImage* image, int pixelsPerInch) : image_(image) {
  // A non-positive resolution falls back to kScreenPixelsPerInch in SetPixelsPerInch.
  SetPixelsPerInch(pixelsPerInch, pixelsPerInch);
}

QPainterCanvas::QPainterCanvas(QPainter* painter, int pixelsPerInch) : external_(painter) {
  SetPixelsPerInch(pixelsPerInch, pixelsPerInch);
}

// Only a painter this canvas created on its image is ended; an external painter stays active.
QPainterCanvas::~QPainterCanvas() { End(); }

void QPainterCanvas::SetPixelsPerInch(int x, int y) {
  ppiX_ = x > 0 ? x : kScreenPixelsPerInch;
  ppiY_ = y > 0 ? y : kScreenPixelsPerInch;
  // The font's pixel size follows the vertical resolution.
  Font().SetPixelsPerInch(ppiY_);
}

void QPainterCanvas::Attach(QImage* image) {
  // Detaching first ends any painter open on the previous image before the new device is taken.
  Detach();
  image_ = image;
}

void QPainterCanvas::Attach(QPainter* painter) {
  Detach();
  external_ = painter;
}

void QPainterCanvas::Detach() {
  End();
  image_ = nullptr;
  external_ = nullptr;
  // Every saved state is popped until RestoreDC reports none is left. The clip and origins are
  // then reset, so the next device starts from defaults.
  while (RestoreDC(-1)) {
  }
  SelectClipRect(nullptr);
  SetWindowOrg(0, 0);
  SetViewportOrg(0, 0);
}

// clipDirty_ is set so that the next painter, which starts unclipped, receives the canvas clip in
// Ready.
void QPainterCanvas::End() {
  if (own_) {
    if (own_->isActive()) own_->end();
    own_.reset();
  }
  clipDirty_ = true;
}

bool QPainterCanvas::HasDevice() const { return external_ != nullptr || (image_ && !image_->isNull()); }

// An external painter takes precedence over an image. The own painter is created on first use and
// kept until End; a missing or null image answers null.
QPainter* QPainterCanvas::Painter() {
  if (external_) return external_;
  if (!image_ || image_->isNull()) return nullptr;
  if (!own_) {
    own_ = std::make_unique<QPainter>(image_);
    clipDirty_ = true;
  }
  return own_.get();
}

TSize QPainterCanvas::DeviceSize() const {
  if (image_) return TSize(image_->width(), image_->height());
  if (external_ && external_->device()) return TSize(external_->device()->width(), external_->device()->height());
  return TSize();
}

void QPainterCanvas::StateChanged() { clipDirty_ = true; }

QColor QPainterCanvas::DeviceColor(TColor rgb) const {
  const QColor color = ToQColor(rgb);
  // With the grayscale option, the colour becomes the gray of qGray's weighting of red, green and
  // blue.
  if (!grayscale_) return color;
  const int gray = qGray(color.rgb());
  return QColor(gray, gray, gray);
}

// The clip is pushed to the painter only when it is marked dirty. Antialiasing and composition
// mode are reset on every call, so each primitive starts from plain, unsmoothed drawing.
QPainter* QPainterCanvas::Ready() {
  QPainter* p = Painter();
  if (!p) return nullptr;
  if (clipDirty_) {
    if (hasClip())
      p->setClipRegion(clip());
    else
      p->setClipping(false);
    clipDirty_ = false;
  }
  p->setRenderHint(QPainter::Antialiasing, false);
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  return p;
}

void QPainterCanvas::DoLine(TPoint from, TPoint to, bool includeEnd) {
  QPainter* p = Ready();
  if (!p) return;
  const TColor rgb = ColorToRGB(Pen().Color());
  const QColor color = DeviceColor(rgb);
  p->setCompositionMode(ModeOf(Pen().Mode()));
  if (Pen().Mode() == pmBlack || Pen().Mode() == pmWhite) {
    // handled through the colour below
  }
  // pmBlack and pmWhite fix the colour rather than use a raster operation; ModeOf gives them plain
  // drawing.
  const QColor drawColor = Pen().Mode() == pmBlack   ? QColor(0, 0, 0)
                           : Pen().Mode() == pmWhite ? QColor(255, 255, 255)
                                                     : color;
  const int penWidth = DevicePenWidth();
  // Wider pens draw a round-capped Qt line through the pixel centres, ignoring the pen style. A
  // zero-length line draws a dot only when its end is included.
  if (penWidth > 1) {
    QPen pen(drawColor, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    if (from == to) {
      if (includeEnd) p->drawPoint(QPointF(from.X + 0.5, from.Y + 0.5));
    } else {
      p->drawLine(QPointF(from.X + 0.5, from.Y + 0.5), QPointF(to.X + 0.5, to.Y + 0.5));
    }
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return;
  }
  const std::vector<int> pattern = PatternOf(Pen().Style());
  if (pattern.empty()) {
    if (from.Y == to.Y && from.X != to.X) {
      int x1 = std::min(from.X, to.X), x2 = std::max(from.X, to.X);
      // Example: from (5,2) to (2,2) without the end gives x1 2 and x2 5. The end lies on the
      // left, so x1 becomes 3 and pixels 3 to 5 are filled.
      if (!includeEnd) (to.X > from.X) ? --x2 : ++x1;
      p->fillRect(QRect(x1, from.Y, x2 - x1 + 1, 1), drawColor);
    } else if (from.X == to.X && from.Y != to.Y) {
      int y1 = std::min(from.Y, to.Y), y2 = std::max(from.Y, to.Y);
      if (!includeEnd) (to.Y > from.Y) ? --y2 : ++y1;
      p->fillRect(QRect(from.X, y1, 1, y2 - y1 + 1), drawColor);
    } else {
      RasterLine(from, to, includeEnd, [&](int x, int y) { p->fillRect(QRect(x, y, 1, 1), drawColor); });
    }
  } else {
    // Pattern positions count pixels from the start of each line, so every line restarts its
    // pattern. With psDash, for example, the period is 24: pixels 0 to 17 are on and 18 to 23 off.
    int period = 0;
    for (int v : pattern) period += v;
    const bool opaque = BkMode() == OPAQUE && BkColor() != clNone;
    const QColor bk = DeviceColor(ColorToRGB(BkColor()));
    int index = 0;
    RasterLine(from, to, includeEnd, [&](int x, int y) {
      // The loop finds the segment holding pos and flips on for each segment passed. With
      // psDashDot and pos 16, it passes 9 (off) and 6 (on again), then stops in the 3-pixel dot.
      int pos = index++ % period, seg = 0;
      bool on = true;
      for (int v : pattern) {
        if (pos < seg + v) break;
        seg += v;
        on = !on;
      }
      if (on)
        p->fillRect(QRect(x, y, 1, 1), drawColor);
      else if (opaque)
        p->fillRect(QRect(x, y, 1, 1), bk);
    });
  }
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void QPainterCanvas::DoShape(ShapeKind kind, const TRect& box, std::span<const TPoint> pts, TSize corner) {
  QPainter* p = Ready();
  if (!p) return;
  const bool penOn = PenVisible();
  // Arcs are never filled, whatever the brush.
  const bool brushOn = BrushVisible() && kind != ShapeKind::Arc;
  // A pen width of zero draws as one pixel.
  const int w = std::max(1, DevicePenWidth());

  // Brush.
  QBrush brush(Qt::NoBrush);
  if (brushOn) {
    QColor c = DeviceColor(ColorToRGB(Brush().Color()));
    brush = QBrush(c, QtBrushStyle(Brush().Style()));
  }

  if (kind == ShapeKind::Rectangle && (w == 1 || !penOn)) {
    // Exact pixels: a one-pixel frame around, brush inside; without a pen the
    // filled area is one pixel smaller to the right and bottom.
    if (!penOn) {
      TRect inner(box.Left, box.Top, box.Right - 1, box.Bottom - 1);
      if (brushOn && !inner.IsEmpty()) {
        // Under a hatched brush in opaque mode, the background is filled first and the pattern
        // drawn over it, so the gaps show BkColor.
        if (Brush().Style() != bsSolid && BkMode() == OPAQUE && BkColor() != clNone)
          p->fillRect(ToQRect(inner), DeviceColor(ColorToRGB(BkColor())));
        p->fillRect(ToQRect(inner), brush);
      }
      return;
    }
    // With a pen, the fill stays inside the one-pixel frame.
    TRect inner(box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1);
    if (brushOn && !inner.IsEmpty()) {
      if (Brush().Style() != bsSolid && BkMode() == OPAQUE && BkColor() != clNone)
        p->fillRect(ToQRect(inner), DeviceColor(ColorToRGB(BkColor())));
      p->fillRect(ToQRect(inner), brush);
    }
    // Each frame pixel is drawn exactly once, so raster modes such as pmXor do not cancel at the
    // corners. For box (0,0,4,3): top (0,0)-(3,0), right (3,1)-(3,2), bottom (2,2)-(0,2), left
    // (0,1)-(0,1). The guards drop edges for boxes one pixel high or wide.
    if (box.Width() <= 0 || box.Height() <= 0) return;
    const int r = box.Right - 1, b = box.Bottom - 1;
    DoLine(TPoint(box.Left, box.Top), TPoint(r, box.Top), true);
    if (b > box.Top) {
      DoLine(TPoint(r, box.Top + 1), TPoint(r, b), true);
      if (r > box.Left) DoLine(TPoint(r - 1, b), TPoint(box.Left, b), true);
      if (b - 1 > box.Top) DoLine(TPoint(box.Left, b - 1), TPoint(box.Left, box.Top + 1), true);
    }
    return;
  }

  QPen pen(Qt::NoPen);
  if (penOn) {
    QColor c = DeviceColor(ColorToRGB(Pen().Color()));
    if (Pen().Mode() == pmBlack) c = QColor(0, 0, 0);
    if (Pen().Mode() == pmWhite) c = QColor(255, 255, 255);
    Qt::PenStyle style = Qt::SolidLine;
    if (w == 1) {
      switch (Pen().Style()) {
        case psDash:
          style = Qt::DashLine;
          break;
        case psDot:
          style = Qt::DotLine;
          break;
        case psDashDot:
          style = Qt::DashDotLine;
          break;
        case psDashDotDot:
          style = Qt::DashDotDotLine;
          break;
        default:
          break;
      }
    }
    // Width 0 is Qt's one-pixel cosmetic pen. Dash styles apply only to one-pixel pens; wider pens
    // are always solid.
    pen = QPen(c, w == 1 ? 0 : w, style, Qt::RoundCap, Qt::MiterJoin);
  }
  p->setPen(pen);
  p->setBrush(brush);
  p->setCompositionMode(ModeOf(Pen().Mode()));

  // The outline runs through the pixel centres of the box's outer pixels;
  // an inside-frame pen keeps its whole width within the box.
  QRectF rf(box.Left + 0.5, box.Top + 0.5, box.Width() - 1.0, box.Height() - 1.0);
  if (penOn && w > 1) {
    // An inside-frame pen is inset by half its width less half a pixel on each side; a width of 5
    // insets the outline by 2.
    if (Pen().Style() == psInsideFrame) rf.adjust(w / 2.0 - 0.5, w / 2.0 - 0.5, -(w / 2.0 - 0.5), -(w / 2.0 - 0.5));
  }
  switch (kind) {
    case ShapeKind::Rectangle:
      p->drawRect(rf);
      break;
    case ShapeKind::Ellipse:
      p->drawEllipse(rf);
      break;
    case ShapeKind::RoundRect:
      // corner gives the full ellipse size of the rounding, while Qt takes radii, hence the
      // halves.
      p->drawRoundedRect(rf, corner.cx / 2.0, corner.cy / 2.0, Qt::AbsoluteSize);
      break;
    case ShapeKind::Polygon: {
      QPolygonF poly;
      for (TPoint pt : pts) poly << QPointF(pt.X + 0.5, pt.Y + 0.5);
      if (penOn && w == 1) {
        // Exact pixels, as lines draw them: the brush fills, then each edge
        // is a line without its end point, so every corner is drawn as the
        // start of an edge.
        if (brushOn) {
          // The fill is drawn without a pen, because the outline is drawn by the DoLine calls
          // below.
          p->setPen(Qt::NoPen);
          p->drawPolygon(poly, Qt::OddEvenFill);
        }
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        // The last point is joined back to the first, so n points give n edges. DoLine sets the
        // pen mode itself.
        for (size_t i = 0; i < pts.size(); ++i) DoLine(pts[i], pts[(i + 1) % pts.size()], false);
        return;
      }
      p->drawPolygon(poly, Qt::OddEvenFill);
      break;
    }
    case ShapeKind::Pie:
    case ShapeKind::Arc: {
      // With fewer than two points, a pie or arc draws nothing.
      if (pts.size() < 2) break;
      const double cx = (box.Left + box.Right) / 2.0, cy = (box.Top + box.Bottom) / 2.0;
      // Angles are counterclockwise from the positive x axis; y is negated because device y grows
      // downward. The span is forced into (0, 360], so equal points give a full circle. Example:
      // a1 90 and a2 0 give span 270, start 1440 and length 4320 in Qt's sixteenths of a degree.
      auto angle = [&](TPoint pt) { return std::atan2(-(pt.Y - cy), pt.X - cx) * 180.0 / std::numbers::pi; };
      double a1 = angle(pts[0]), a2 = angle(pts[1]);
      double span = a2 - a1;
      while (span <= 0) span += 360.0;
      int start = static_cast<int>(std::lround(a1 * 16)), len = static_cast<int>(std::lround(span * 16));
      if (kind == ShapeKind::Pie)
        p->drawPie(rf, start, len);
      else
        p->drawArc(rf, start, len);
      break;
    }
  }
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void QPainterCanvas::DoFillRect(const TRect& r, TColor rgb) {
  QPainter* p = Ready();
  if (!p) return;
  // A hatched brush draws its pattern in rgb, over the background in opaque mode; solid and clear
  // brushes fill plainly with rgb.
  if (Brush().Style() != bsSolid && Brush().Style() != bsClear) {
    if (BkMode() == OPAQUE && BkColor() != clNone) p->fillRect(ToQRect(r), DeviceColor(ColorToRGB(BkColor())));
    p->fillRect(ToQRect(r), QBrush(DeviceColor(rgb), QtBrushStyle(Brush().Style())));
    return;
  }
  p->fillRect(ToQRect(r), DeviceColor(rgb));
}

void QPainterCanvas::DoFrameRect(const TRect& r, TColor rgb) {
  QPainter* p = Ready();
  if (!p) return;
  const QColor c = DeviceColor(rgb);
  // The frame is four one-pixel bars. Their corners overlap, which has no effect with plain fills.
  p->fillRect(QRect(r.Left, r.Top, r.Width(), 1), c);
  p->fillRect(QRect(r.Left, r.Bottom - 1, r.Width(), 1), c);
  p->fillRect(QRect(r.Left, r.Top, 1, r.Height()), c);
  p->fillRect(QRect(r.Right - 1, r.Top, 1, r.Height()), c);
}

void QPainterCanvas::DoFocusRect(const TRect& r) {
  QPainter* p = Ready();
  if (!p) return;
  // White is XORed onto every frame pixel whose x + y is even, so drawing the same rectangle twice
  // restores the pixels. The checkerboard follows device coordinates.
  p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  const QColor white(255, 255, 255);
  auto dot = [&](int x, int y) {
    if (((x + y) & 1) == 0) p->fillRect(QRect(x, y, 1, 1), white);
  };
  for (int x = r.Left; x < r.Right; ++x) {
    dot(x, r.Top);
    // The guards keep a rectangle one pixel high or wide from XORing the same pixels twice, which
    // would cancel them.
    if (r.Bottom - 1 > r.Top) dot(x, r.Bottom - 1);
  }
  for (int y = r.Top + 1; y < r.Bottom - 1; ++y) {
    dot(r.Left, y);
    if (r.Right - 1 > r.Left) dot(r.Right - 1, y);
  }
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void QPainterCanvas::DoInvertRect(const TRect& r) {
  QPainter* p = Ready();
  if (!p) return;
  // NotDestination inverts the pixels; the fill colour plays no part.
  p->setCompositionMode(QPainter::RasterOp_NotDestination);
  p->fillRect(ToQRect(r), QColor(0, 0, 0));
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

TColor QPainterCanvas::DoGetPixel(int x, int y) {
  // Pixels are read from the attached image, or from an external painter whose device is a QImage.
  // Any other device, and any point outside the image, gives clNone.
  const QImage* img = image_;
  if (!img && external_ && external_->device() && external_->device()->devType() == QInternal::Image)
    img = static_cast<const QImage*>(external_->device());
  if (!img || x < 0 || y < 0 || x >= img->width() || y >= img->height()) return clNone;
  QRgb px = img->pixel(x, y);
  return RGB(qRed(px), qGreen(px), qBlue(px));
}

void QPainterCanvas::DoSetPixel(int x, int y, TColor rgb) {
  QPainter* p = Ready();
  if (!p) return;
  p->fillRect(QRect(x, y, 1, 1), DeviceColor(rgb));
}

void QPainterCanvas::DoDrawBitmap(const TRect& dest, const TBitmap& bitmap, const TRect& source, TColor transparent,
                                  TColor replaceWith) {
  // Take the picture before touching the painter: the bitmap may be the
  // one this canvas paints on.
  QImage src = bitmap.Image().copy(ToQRect(source));
  QPainter* p = Ready();
  if (!p) return;
  // Pixels whose RGB equals the key become the replacement colour, which is opaque because qRgb
  // sets full alpha. Without a replacement they become 0, fully transparent.
  if (transparent != clNone) {
    src = src.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = qRgb(GetRValue(transparent), GetGValue(transparent), GetBValue(transparent)) & 0xFFFFFF;
    const QRgb repl =
        replaceWith == clNone ? 0 : qRgb(GetRValue(replaceWith), GetGValue(replaceWith), GetBValue(replaceWith));
    for (int y = 0; y < src.height(); ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(src.scanLine(y));
      for (int x = 0; x < src.width(); ++x)
        if ((line[x] & 0xFFFFFF) == key) line[x] = repl;
    }
  }
  // Gray conversion keeps each pixel's alpha, so transparent keyed pixels stay transparent.
  if (grayscale_) {
    src = src.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < src.height(); ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(src.scanLine(y));
      for (int x = 0; x < src.width(); ++x) {
        const int gray = qGray(line[x]);
        line[x] = qRgba(gray, gray, gray, qAlpha(line[x]));
      }
    }
  }
  // Smoothing is turned off, so a stretched bitmap repeats pixels rather than blending them.
  p->setRenderHint(QPainter::SmoothPixmapTransform, false);
  p->drawImage(ToQRect(dest), src);
}

namespace {

// Draws the characters of text with their left edges at x plus the
// advances before them, on the baseline: in one run of glyphs when the
// font has them all (no shaping, so each glyph stands exactly where its
// advance puts it), otherwise, and for a font of set width or text with
// surrogate pairs, character by character (the toolkit's font fallback
// then finds characters the font lacks). Blanks and control characters
// draw nothing. Answers the width drawn (the sum of the advances).
int DrawGlyphs(QPainter& p, const QFont& font, bool setWidth, int x, int baseline, std::u16string_view text,
               std::span<const int> advances, QFont& lastFont, QRawFont& raw) {
  const QString string = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
  QList<quint32> glyphs;
  if (!setWidth) {
    // The raw font of the last font drawn: runs of one font follow one
    // another.
    if (!raw.isValid() || lastFont != font) {
      lastFont = font;
      raw = QRawFont::fromFont(font);
    }
    glyphs = raw.isValid() ? raw.glyphIndexesForString(string) : QList<quint32>();
    // The glyph run is used only when there is one glyph per UTF-16 unit; otherwise the text falls
    // through to character-by-character drawing.
    if (glyphs.size() == string.size()) {
      QList<quint32> indexes;
      QList<QPointF> positions;
      indexes.reserve(glyphs.size());
      positions.reserve(glyphs.size());
      int xx = x;
      bool whole = true;
      for (qsizetype i = 0; i < string.size(); ++i) {
        const char16_t c = text[static_cast<size_t>(i)];
        // Blanks and control characters get no glyph, but their advance still moves xx.
        if (c > 0x20) {
          // A missing glyph (index 0) or a surrogate abandons the run for the whole string, which
          // is then drawn character by character.
          if (glyphs[i] == 0 || QChar::isSurrogate(c)) {
            whole = false;
            break;
          }
          indexes.push_back(glyphs[i]);
          positions.push_back(QPointF(xx, baseline));
        }
        // Characters beyond the given advances advance by zero.
        xx += static_cast<size_t>(i) < advances.size() ? advances[static_cast<size_t>(i)] : 0;
      }
      if (whole) {
        if (!indexes.isEmpty()) {
          QGlyphRun run;
          run.setRawFont(raw);
          run.setGlyphIndexes(indexes);
          run.setPositions(positions);
          // The positions are absolute, so the run is drawn at the origin.
          p.drawGlyphRun(QPointF(0, 0), run);
        }
        // The width is the sum of the advances; advances {7, 3, 7} give 17.
        return xx - x;
      }
    }
  }
  int xx = x;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c > 0x20) p.drawText(QPointF(xx, baseline), QString(QChar(c)));
    xx += i < advances.size() ? advances[i] : 0;
  }
  return xx - x;
}

}  // namespace

void QPainterCanvas::DoText(int x, int y, std::u16string_view text, std::span<const int> advances,
                            const TRect* opaqueRect, TColor opaqueColor, const TRect* clipRect) {
  QPainter* p = Ready();
  if (!p) return;
  // The text clip narrows the canvas clip for this call only and is replaced again at the end.
  if (clipRect) {
    QRegion region(ToQRect(*clipRect));
    if (hasClip()) region = region.intersected(clip());
    p->setClipRegion(region);
    clipDirty_ = true;
  }
  // The opaque rectangle is filled before the text, inside any text clip.
  if (opaqueRect && opaqueColor != clNone) p->fillRect(ToQRect(*opaqueRect), DeviceColor(opaqueColor));
  const TFont font = DeviceFont();
  const TColor fc = font.Color();
  if (fc != clNone && !text.empty()) {
    const TOutlineTextMetric m = FontMetrics(font);
    QFont f = ToQFont(font);
    // Underline and strike-out are drawn by hand below, so their length equals the sum of the
    // advances.
    f.setUnderline(false);
    f.setStrikeOut(false);
    p->setFont(f);
    const QColor color = DeviceColor(ColorToRGB(fc));
    p->setPen(color);
    // y is the top of the text cell; the baseline lies one ascent below it.
    const int baseline = y + m.otmTextMetrics.tmAscent;
    if (!glyphFont_) glyphFont_ = std::make_unique<TGlyphFont>();
    const int width =
        DrawGlyphs(*p, f, font.Width() > 0, x, baseline, text, advances, glyphFont_->Font, glyphFont_->Raw);
    if (font.Style() & fsUnderline) {
      int size = m.otmsUnderscoreSize;
      // The position is measured upward from the baseline, and the bar is centred on it. Example:
      // baseline 20, position 2 and size 2 give top 17, so rows 17 and 18 are filled.
      int top = baseline - m.otmsUnderscorePosition - size / 2;
      p->fillRect(QRect(x, top, width, size), color);
    }
    if (font.Style() & fsStrikeOut) {
      int size = m.otmsStrikeoutSize;
      int top = baseline - m.otmsStrikeoutPosition - size / 2;
      p->fillRect(QRect(x, top, width, size), color);
    }
  }
  // The canvas clip is put back, and the flag is cleared because the painter now matches it.
  if (clipRect) {
    if (hasClip())
      p->setClipRegion(clip());
    else
      p->setClipping(false);
    clipDirty_ = false;
  }
}

int QPainterCanvas::DoCharWidth(char16_t ch) { return FontCharWidth(Font(), ch); }

TOutlineTextMetric QPainterCanvas::DoMetrics() { return FontMetrics(Font()); }

// A single canvas without a device, created on first call. It serves measuring through the font
// functions; its drawing primitives do nothing.
TCanvas& ScreenCanvas() {
  static QPainterCanvas canvas;
  return canvas;
}

}  // namespace plat
