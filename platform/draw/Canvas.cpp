/*
 * Gives the canvas its device-independent behaviour. Each public drawing, bitmap, text and
 * clipping call first checks whether anything would show (pen or brush visibility, empty
 * rectangles, clNone). It then maps logical coordinates to device ones through the TCoordMap that
 * Mapping() builds from the origins, extents and mapping mode, and hands the result to a pure
 * virtual Do* primitive. Text alignment, background boxes and the whole DrawText layout are worked
 * out here from the implementation's character widths and metrics. Clip and mapping state are
 * snapshotted by SaveDC and rolled back by RestoreDC. Changes to clip, origins or mapping mode
 * call StateChanged.
 */
#include "platform/draw/Canvas.h"

#include <algorithm>
#include <climits>

#include "platform/core/Ansi.h"
#include "platform/core/MathUtil.h"
#include "platform/draw/Bitmap.h"

namespace plat {

// The snapshot SaveDC pushes and RestoreDC reads back; the pen, brush, font and pen position are
// not part of it.
struct TCanvas::DCState {
  QRegion Clip;
  bool HasClip = false;
  TPoint WindowOrg;
  TPoint ViewportOrg;
  int MapMode = MM_TEXT;
  TSize WindowExt;
  TSize ViewportExt;
  unsigned TextAlign = 0;
  int CharExtra = 0;
  int BkMode = OPAQUE;
  TColor BkColor = clWhite;
};

TCanvas::TCanvas() {
  // Keeps the background mode and colour in step with the brush, so SetBkMode and SetBkColor only
  // last until the brush next changes.
  brush_.OnChange = [this] { Brushed(); };
}

TCanvas::~TCanvas() = default;

void TCanvas::Brushed() {
  // A brush of bsClear style or clNone colour gives TRANSPARENT; a clNone colour also becomes the
  // background colour, which TextAt treats as no background fill.
  bkMode_ = BrushVisible() ? OPAQUE : TRANSPARENT;
  bkColor_ = brush_.Color();
}

// Callers test this before drawing, so a clear, clNone or pmNop pen never reaches DoLine or
// DoShape.
bool TCanvas::PenVisible() const { return pen_.Style() != psClear && pen_.Color() != clNone && pen_.Mode() != pmNop; }

bool TCanvas::BrushVisible() const { return brush_.Style() != bsClear && brush_.Color() != clNone; }

// ---------------------------------------------------------------------------
// Mapping

namespace {
// A length along one axis, signs kept, never 0 unless it was 0.
int ScaleLength(int v, int num, int den) {
  // Example: v = 1 with num/den = 1/3 rounds to 0 in MulDiv, so the fallback answers 1; v = -1
  // answers -1.
  if (v == 0) return 0;
  const int s = MulDiv(v, num, den);
  if (s != 0) return s;
  // Gives ±1 with the sign that v * num / den would have, so a short nonzero length never vanishes
  // under a shrinking mapping.
  return (v < 0) == ((num < 0) != (den < 0)) ? 1 : -1;
}
}  // namespace

// Example: FromOrg.X = 10, ToOrg.X = 0, ToExt.cx = 2, FromExt.cx = 1 maps x = 15 to (15 - 10) * 2
// / 1 + 0 = 10.
int TCoordMap::X(int x) const { return MulDiv(x - FromOrg.X, ToExt.cx, FromExt.cx) + ToOrg.X; }
int TCoordMap::Y(int y) const { return MulDiv(y - FromOrg.Y, ToExt.cy, FromExt.cy) + ToOrg.Y; }

int TCoordMap::PenWidth(int width) const {
  // Widths 0 and 1 stay as they are; a width of 4 at a 1:3 ratio becomes 1, and no result goes
  // below 1.
  if (width <= 1 || !Scales()) return width;
  return std::max(1, std::abs(ScaleLength(width, ToExt.cx, FromExt.cx)));
}

TSize TCoordMap::Lengths(TSize size) const {
  return TSize(std::abs(ScaleLength(size.cx, ToExt.cx, FromExt.cx)), std::abs(ScaleLength(size.cy, ToExt.cy, FromExt.cy)));
}

TFont TCoordMap::Font(const TFont& font) const {
  if (!Scales()) return font;
  TFont f(font);
  // Absolute extents keep a mirrored vertical axis from flipping the height's sign, so a negative
  // height keeps its own meaning.
  f.SetHeight(ScaleLength(font.Height(), std::abs(ToExt.cy), std::abs(FromExt.cy)));
  // Only a positive width is scaled; a width of 0 is left at 0.
  if (font.Width() > 0) f.SetWidth(std::max(1, std::abs(ScaleLength(font.Width(), ToExt.cx, FromExt.cx))));
  return f;
}

std::vector<int> TCoordMap::Advances(int x, std::span<const int> advances) const {
  std::vector<int> out(advances.begin(), advances.end());
  // Without scaling the advances are differences of unscaled positions, so the origins do not
  // change them.
  if (!Scales()) return out;
  int logical = x, device = X(x);
  // Each advance becomes the difference of two mapped positions. Example at a 1:3 ratio from x = 0
  // with advances {1, 1, 1}: the positions map to 0, 0, 1, 1, giving {0, 1, 0}. Their total, 1,
  // matches where the text ends, whereas scaling each advance alone would give 0 three times.
  for (int& a : out) {
    logical += a;
    const int next = X(logical);
    a = next - device;
    device = next;
  }
  return out;
}

QRegion TCoordMap::Region(const QRegion& region) const {
  QRegion out;
  for (const QRect& q : region) {
    // QRect's right() and bottom() are inclusive, hence the + 1 to get the exclusive TRect the
    // mapping expects.
    TRect r = Map(TRect(q.left(), q.top(), q.right() + 1, q.bottom() + 1));
    // A mirroring extent reverses the mapped corners; they are put back in order and empty results
    // are dropped.
    if (r.Left > r.Right) std::swap(r.Left, r.Right);
    if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
    if (!r.IsEmpty()) out += QRect(r.Left, r.Top, r.Width(), r.Height());
  }
  return out;
}

TCoordMap TCanvas::Mapping() const {
  // In MM_TEXT the extents are forced to 1 x 1, so only the origins take effect.
  return {windowOrg_, viewportOrg_, mapMode_ == MM_TEXT ? TSize(1, 1) : windowExt_,
          mapMode_ == MM_TEXT ? TSize(1, 1) : viewportExt_};
}

TPoint TCanvas::LogicalToDevice(TPoint p) const { return Mapping().Map(p); }
// Under a scaling mapping the rounding can make a device-to-logical-to-device round trip land a
// pixel off.
TPoint TCanvas::DeviceToLogical(TPoint p) const { return Mapping().Inverse().Map(p); }
TRect TCanvas::LogicalToDevice(const TRect& r) const { return Mapping().Map(r); }

int TCanvas::DevicePenWidth() const { return Mapping().PenWidth(pen_.Width()); }
TFont TCanvas::DeviceFont() const { return Mapping().Font(font_); }

TPoint TCanvas::SetWindowOrg(int x, int y) {
  TPoint old = windowOrg_;
  windowOrg_ = {x, y};
  StateChanged();
  return old;
}
TPoint TCanvas::SetViewportOrg(int x, int y) {
  TPoint old = viewportOrg_;
  viewportOrg_ = {x, y};
  StateChanged();
  return old;
}
// Example: an origin of (0, 0) moved by (10, 5) becomes (-10, -5), so in MM_TEXT logical (0, 0)
// now lands on device (10, 5).
void TCanvas::MoveWindowOrg(int dx, int dy) { SetWindowOrg(windowOrg_.X - dx, windowOrg_.Y - dy); }

int TCanvas::SetMapMode(int mode) {
  // An unsupported mode answers 0 and leaves the state alone. MM_TEXT also resets both extents to
  // 1 x 1, so a later switch to MM_ANISOTROPIC starts unscaled.
  if (mode != MM_TEXT && mode != MM_ANISOTROPIC) return 0;
  const int old = mapMode_;
  mapMode_ = mode;
  if (mode == MM_TEXT) windowExt_ = viewportExt_ = TSize(1, 1);
  StateChanged();
  return old;
}

TSize TCanvas::SetWindowExt(int cx, int cy) {
  const TSize old = windowExt_;
  // The extents change only in MM_ANISOTROPIC, and a zero component is refused so that no mapping
  // divides by 0. Neither extent setter calls StateChanged.
  if (mapMode_ == MM_ANISOTROPIC && cx != 0 && cy != 0) windowExt_ = TSize(cx, cy);
  return old;
}

TSize TCanvas::SetViewportExt(int cx, int cy) {
  const TSize old = viewportExt_;
  if (mapMode_ == MM_ANISOTROPIC && cx != 0 && cy != 0) viewportExt_ = TSize(cx, cy);
  return old;
}

int TCanvas::DeviceCaps(int index) const {
  // Only these four indices are answered here; any other index gives 0 unless a subclass overrides
  // this.
  switch (index) {
    case LOGPIXELSX:
      return PixelsPerInchX();
    case LOGPIXELSY:
      return PixelsPerInchY();
    case HORZRES:
      return DeviceSize().cx;
    case VERTRES:
      return DeviceSize().cy;
    default:
      return 0;
  }
}

// ---------------------------------------------------------------------------
// Lines and shapes

void TCanvas::MoveTo(int x, int y) { penPos_ = {x, y}; }

void TCanvas::LineTo(int x, int y) {
  // The end pixel is left out (includeEnd false). The pen position moves even when the pen draws
  // nothing.
  if (PenVisible()) DoLine(LogicalToDevice(penPos_), LogicalToDevice(TPoint(x, y)), false);
  penPos_ = {x, y};
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (!PenVisible() && !BrushVisible()) return;
  // Drawn when either the pen or the brush shows. Under a mirroring mapping the rectangle may
  // reach DoShape reversed.
  DoShape(ShapeKind::Rectangle, LogicalToDevice(TRect(left, top, right, bottom)), {}, {});
}

void TCanvas::FillRect(const TRect& r) {
  // Emptiness is tested on the logical rectangle, before mapping.
  if (!BrushVisible() || r.IsEmpty()) return;
  DoFillRect(LogicalToDevice(r), ColorToRGB(brush_.Color()));
}

void TCanvas::FrameRect(const TRect& r) {
  if (!BrushVisible() || r.IsEmpty()) return;
  DoFrameRect(LogicalToDevice(r), ColorToRGB(brush_.Color()));
}

void TCanvas::Polygon(std::span<const TPoint> points) {
  // An empty point list draws nothing; the points are mapped one by one into device coordinates.
  if (points.empty() || (!PenVisible() && !BrushVisible())) return;
  std::vector<TPoint> dev;
  dev.reserve(points.size());
  for (TPoint p : points) dev.push_back(LogicalToDevice(p));
  DoShape(ShapeKind::Polygon, TRect(), dev, {});
}

void TCanvas::Polyline(std::span<const TPoint> points) {
  // A single point draws nothing, since each segment needs two points. Unlike LineTo, the pen
  // position is not changed.
  if (points.empty()) return;
  if (PenVisible())
    for (size_t i = 0; i + 1 < points.size(); ++i)
      DoLine(LogicalToDevice(points[i]), LogicalToDevice(points[i + 1]), false);
}

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
  if (!PenVisible() && !BrushVisible()) return;
  DoShape(ShapeKind::Ellipse, LogicalToDevice(TRect(left, top, right, bottom)), {}, {});
}

void TCanvas::RoundRect(int left, int top, int right, int bottom, int cx, int cy) {
  if (!PenVisible() && !BrushVisible()) return;
  // The mapping is built once and used both for the box and for the corner size; the corner goes
  // through Lengths, so it never collapses below 1 x 1 unless it was 0.
  const TCoordMap map = Mapping();
  DoShape(ShapeKind::RoundRect, map.Map(TRect(left, top, right, bottom)), {}, map.Lengths(TSize(cx, cy)));
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  // An arc has no interior, so only the pen decides whether it is drawn.
  if (!PenVisible()) return;
  TPoint pts[2] = {LogicalToDevice(TPoint(x3, y3)), LogicalToDevice(TPoint(x4, y4))};
  DoShape(ShapeKind::Arc, LogicalToDevice(TRect(x1, y1, x2, y2)), pts, {});
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  if (!PenVisible() && !BrushVisible()) return;
  TPoint pts[2] = {LogicalToDevice(TPoint(x3, y3)), LogicalToDevice(TPoint(x4, y4))};
  DoShape(ShapeKind::Pie, LogicalToDevice(TRect(x1, y1, x2, y2)), pts, {});
}

void TCanvas::DrawFocusRect(const TRect& r) {
  if (r.IsEmpty()) return;
  // Focus and invert rectangles ignore the pen and brush; only an empty rectangle is skipped.
  DoFocusRect(LogicalToDevice(r));
}

void TCanvas::InvertRect(const TRect& r) {
  if (r.IsEmpty()) return;
  DoInvertRect(LogicalToDevice(r));
}

TColor TCanvas::Pixel(int x, int y) {
  // Reading a pixel does not consult the clip.
  TPoint d = LogicalToDevice(TPoint(x, y));
  return DoGetPixel(d.X, d.Y);
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  if (color == clNone) return;
  TPoint d = LogicalToDevice(TPoint(x, y));
  // The clip is tested in device coordinates; a pixel outside it is dropped before the primitive
  // is called.
  if (hasClip_ && !clip_.contains(QPoint(d.X, d.Y))) return;
  DoSetPixel(d.X, d.Y, ColorToRGB(color));
}

// ---------------------------------------------------------------------------
// Bitmaps

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  if (bitmap.Empty()) return;
  // The key applies only when the bitmap is marked Transparent. With replaceWith set to clNone,
  // keyed pixels are left out rather than recoloured.
  TColor transparent = bitmap.Transparent() ? bitmap.TransparentColor() : clNone;
  // The destination is the bitmap's own size at (x, y) in logical units, so a scaling mapping
  // stretches it.
  DoDrawBitmap(LogicalToDevice(Bounds(x, y, bitmap.Width(), bitmap.Height())), bitmap,
               TRect(0, 0, bitmap.Width(), bitmap.Height()), transparent == clNone ? clNone : ColorToRGB(transparent),
               clNone);
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap& bitmap) {
  if (bitmap.Empty() || dest.IsEmpty()) return;
  TColor transparent = bitmap.Transparent() ? bitmap.TransparentColor() : clNone;
  DoDrawBitmap(LogicalToDevice(dest), bitmap, TRect(0, 0, bitmap.Width(), bitmap.Height()),
               transparent == clNone ? clNone : ColorToRGB(transparent), clNone);
}

// The bitmap's own Transparent flag and colour are ignored here; only transparentColor decides
// which pixels are left out.
void TCanvas::DrawTransparent(int x, int y, const TBitmap& bitmap, TColor transparentColor) {
  if (bitmap.Empty()) return;
  DoDrawBitmap(LogicalToDevice(Bounds(x, y, bitmap.Width(), bitmap.Height())), bitmap,
               TRect(0, 0, bitmap.Width(), bitmap.Height()),
               transparentColor == clNone ? clNone : ColorToRGB(transparentColor), clNone);
}

void TCanvas::CopyRect(const TRect& dest, const TBitmap& bitmap, const TRect& source) {
  if (bitmap.Empty() || dest.IsEmpty() || source.IsEmpty()) return;
  DoDrawBitmap(LogicalToDevice(dest), bitmap, source, clNone, clNone);
}

void TCanvas::BrushCopy(const TRect& dest, const TBitmap& bitmap, const TRect& source, TColor color) {
  if (bitmap.Empty() || dest.IsEmpty() || source.IsEmpty()) return;
  // With a clear brush the replacement is clNone, so pixels of color are left out instead of being
  // painted in the brush colour.
  TColor replace = BrushVisible() ? ColorToRGB(brush_.Color()) : clNone;
  TColor key = color == clNone ? clNone : ColorToRGB(color);
  DoDrawBitmap(LogicalToDevice(dest), bitmap, source, key, replace);
}

// ---------------------------------------------------------------------------
// Text

std::u16string TCanvas::Widen(std::string_view ansi) const {
  std::u16string out;
  out.reserve(ansi.size());
  // One UTF-16 unit per byte, so character indices in the ANSI and widened strings match.
  for (unsigned char c : ansi) out.push_back(AnsiCharToUnicode(c));
  return out;
}

int TCanvas::CharWidthW(char16_t ch) { return DoCharWidth(ch); }

const TCanvas::TFontMeasures& TCanvas::FontMeasures() {
  constexpr size_t kKept = 16;
  // Two fonts count as the same when every field compared here matches; the colour is not
  // compared.
  auto sameFont = [this](const TFont& f) {
    return f.Height() == font_.Height() && f.Width() == font_.Width() && f.Style() == font_.Style() &&
           f.Charset() == font_.Charset() && f.Pitch() == font_.Pitch() &&
           f.PixelsPerInch() == font_.PixelsPerInch() && f.Name() == font_.Name();
  };
  for (size_t i = 0; i < measures_.size(); ++i) {
    if (!sameFont(measures_[i].first)) continue;
    if (i > 0) std::swap(measures_[i], measures_[i - 1]);  // the busiest fonts move to the front
    // After the swap, the found entry sits at i - 1, or at 0 when it was already first.
    return *measures_[i > 0 ? i - 1 : 0].second;
  }
  // On a miss, every 1252 character is measured through DoCharWidth and the metrics are read once.
  auto m = std::make_unique<TFontMeasures>();
  for (int c = 0; c < 256; ++c)
    m->AnsiWidths[static_cast<size_t>(c)] = DoCharWidth(AnsiCharToUnicode(static_cast<unsigned char>(c)));
  m->Metrics = DoMetrics().otmTextMetrics;
  // When 16 entries are kept, the last one (the least promoted) is destroyed before the new font
  // is appended. A new font therefore starts at the back, first in line for eviction until it is
  // hit again.
  if (measures_.size() >= kKept) measures_.pop_back();
  measures_.emplace_back(font_, std::move(m));
  return *measures_.back().second;
}

TTextMetric TCanvas::GetTextMetrics() { return DoMetrics().otmTextMetrics; }
TOutlineTextMetric TCanvas::GetOutlineTextMetrics() { return DoMetrics(); }

std::vector<int> TCanvas::GetCharWidth(unsigned char first, unsigned char last) {
  std::vector<int> out;
  // The counter is an int, so last = 255 still ends the loop; when first > last the result is
  // empty.
  for (int c = first; c <= last; ++c) out.push_back(DoCharWidth(AnsiCharToUnicode(static_cast<unsigned char>(c))));
  return out;
}

std::vector<int> TCanvas::GetCharWidthW(char16_t first, char16_t last) {
  std::vector<int> out;
  for (int c = first; c <= last; ++c) out.push_back(DoCharWidth(static_cast<char16_t>(c)));
  return out;
}

int TCanvas::TextWidthW(std::u16string_view text) {
  int w = 0;
  // The character extra is added after every character, the last included. Example: advances 5 and
  // 6 with an extra of 1 give 13.
  for (char16_t c : text) w += DoCharWidth(c) + charExtra_;
  return w;
}
// The text is not looked at, so even an empty string measures the font's tmHeight.
int TCanvas::TextHeightW(std::u16string_view) { return DoMetrics().otmTextMetrics.tmHeight; }
TSize TCanvas::TextExtentW(std::u16string_view text) { return TSize(TextWidthW(text), TextHeightW(text)); }
int TCanvas::TextWidth(std::string_view ansi) { return TextWidthW(Widen(ansi)); }
int TCanvas::TextHeight(std::string_view ansi) { return TextHeightW(Widen(ansi)); }
TSize TCanvas::TextExtent(std::string_view ansi) { return TextExtentW(Widen(ansi)); }

TSize TCanvas::GetTextExtentExPointW(std::u16string_view text, int maxExtent, int* fit, std::vector<int>* dx) {
  int sum = 0, count = 0;
  bool fitting = true;
  if (dx) dx->clear();
  // Example: advances 5, 6 and 7, no extra, maxExtent 11 give dx {5, 11, 18}, fit 2 and a width of
  // 18. Once one prefix overflows, no later character counts as fitting.
  for (char16_t c : text) {
    sum += DoCharWidth(c) + charExtra_;
    if (dx) dx->push_back(sum);
    if (fitting && sum <= maxExtent)
      ++count;
    else
      fitting = false;
  }
  if (fit) *fit = count;
  return TSize(sum, DoMetrics().otmTextMetrics.tmHeight);
}

TSize TCanvas::GetTextExtentExPoint(std::string_view ansi, int maxExtent, int* fit, std::vector<int>* dx) {
  return GetTextExtentExPointW(Widen(ansi), maxExtent, fit, dx);
}

unsigned TCanvas::SetTextAlign(unsigned align) {
  unsigned old = textAlign_;
  textAlign_ = align;
  return old;
}
int TCanvas::SetTextCharacterExtra(int extra) {
  int old = charExtra_;
  charExtra_ = extra;
  return old;
}
int TCanvas::SetBkMode(int mode) {
  int old = bkMode_;
  // Any value other than TRANSPARENT or OPAQUE is ignored, but the previous mode is still
  // answered.
  if (mode == TRANSPARENT || mode == OPAQUE) bkMode_ = mode;
  return old;
}
TColor TCanvas::SetBkColor(TColor color) {
  TColor old = bkColor_;
  bkColor_ = color;
  return old;
}

void TCanvas::TextAt(int x, int y, unsigned options, const TRect* rect, std::u16string_view text,
                     std::span<const int> dx) {
  std::vector<int> adv(text.size());
  // Explicit advances are used for as many characters as dx covers; the rest take the font advance
  // plus the character extra.
  for (size_t i = 0; i < text.size(); ++i) adv[i] = i < dx.size() ? dx[i] : DoCharWidth(text[i]) + charExtra_;
  int width = 0;
  for (int a : adv) width += a;
  const TOutlineTextMetric m = DoMetrics();
  const TTextMetric& tm = m.otmTextMetrics;

  const bool updateCP = (textAlign_ & TA_UPDATECP) != 0;
  // With TA_UPDATECP the given x and y are ignored and the text starts at the pen position.
  if (updateCP) x = penPos_.X, y = penPos_.Y;
  int left = x;
  // The horizontal alignment is read through the TA_CENTER mask, and centring is tested before
  // TA_RIGHT. Example: a width of 30 centred at x = 100 gives left = 85.
  const unsigned h = textAlign_ & TA_CENTER;
  if (h == TA_CENTER)
    left = x - width / 2;
  else if (h == TA_RIGHT)
    left = x - width;
  int top = y;
  const unsigned v = textAlign_ & TA_BASELINE;
  // Example: with tmAscent 12, a baseline at y = 50 puts the cell top at 38.
  if (v == TA_BASELINE)
    top = y - tm.tmAscent;
  else if (v == TA_BOTTOM)
    top = y - tm.tmHeight;
  // Left-aligned text moves the pen position to its right end and right-aligned text to its left
  // end; centred text leaves it.
  if (updateCP) {
    if (h == TA_RIGHT)
      penPos_.X = x - width;
    else if (h != TA_CENTER)
      penPos_.X = x + width;
  }

  // Alignment is worked out in logical units and only then mapped to the device.
  const TCoordMap map = Mapping();
  TRect devRect;
  const TRect* clipRect = nullptr;
  if (rect) devRect = map.Map(*rect);
  // The text is clipped only when ETO_CLIPPED comes with a rectangle.
  if ((options & ETO_CLIPPED) && rect) clipRect = &devRect;
  TPoint origin = map.Map(TPoint(left, top));
  TRect opaque;
  const TRect* opaqueRect = nullptr;
  TColor bk = bkColor_ == clNone ? clNone : ColorToRGB(bkColor_);
  // ETO_OPAQUE with a rectangle fills the whole rectangle, even for empty text. Otherwise OPAQUE
  // mode fills only the text's cell box, cut to the clip rectangle.
  if ((options & ETO_OPAQUE) && rect) {
    opaque = devRect;
    opaqueRect = &opaque;
  } else if (bkMode_ == OPAQUE && !text.empty()) {
    // Example: left 85, top 38, width 30 and tmHeight 16 give the logical box (85, 38)-(115, 54)
    // before mapping.
    opaque = map.Map(TRect(left, top, left + width, top + tm.tmHeight));
    if (clipRect) IntersectRect(opaque, opaque, *clipRect);
    opaqueRect = &opaque;
  }
  // A clNone background colour cancels any fill; empty text with no fill then returns without
  // calling DoText.
  if (bk == clNone) opaqueRect = nullptr;
  if (text.empty() && !opaqueRect) return;
  // The advances are mapped from the logical left edge, so glyph positions follow the mapping
  // without drift.
  DoText(origin.X, origin.Y, text, map.Advances(left, adv), opaqueRect, bk, clipRect);
}

void TCanvas::TextOut(int x, int y, std::string_view ansi) { TextAt(x, y, 0, nullptr, Widen(ansi), {}); }
void TCanvas::TextOutW(int x, int y, std::u16string_view text) { TextAt(x, y, 0, nullptr, text, {}); }

void TCanvas::TextRect(const TRect& r, int x, int y, std::string_view ansi) { TextRectW(r, x, y, Widen(ansi)); }

void TCanvas::TextRectW(const TRect& r, int x, int y, std::u16string_view text) {
  unsigned options = ETO_CLIPPED;
  // In OPAQUE mode the whole of r is filled, not only the text's cell box.
  if (bkMode_ == OPAQUE) options |= ETO_OPAQUE;
  TextAt(x, y, options, &r, text, {});
}

void TCanvas::ExtTextOut(int x, int y, unsigned options, const TRect* rect, std::string_view ansi,
                         std::span<const int> dx) {
  TextAt(x, y, options, rect, Widen(ansi), dx);
}
void TCanvas::ExtTextOutW(int x, int y, unsigned options, const TRect* rect, std::u16string_view text,
                          std::span<const int> dx) {
  TextAt(x, y, options, rect, text, dx);
}

int TCanvas::DrawText(std::string_view ansi, TRect& r, unsigned format) { return DrawTextImpl(Widen(ansi), r, format); }
int TCanvas::DrawTextW(std::u16string_view text, TRect& r, unsigned format) { return DrawTextImpl(text, r, format); }

namespace {

// One output line of DrawText, with the accelerator position carried through the layout steps.
struct Line {
  std::u16string Text;
  int Underline = -1;  // index of the accelerator character in Text
};

}  // namespace

int TCanvas::DrawTextImpl(std::u16string_view source, TRect& r, unsigned format) {
  // 1. Prefix characters.
  std::u16string text;
  int underline = -1;
  // Example: "&File" becomes "File" with underline 0, and "a&&b" becomes "a&b" with none. A
  // trailing "&" is dropped, and only the last marker is kept.
  if (format & DT_NOPREFIX) {
    text = source;
  } else {
    for (size_t i = 0; i < source.size(); ++i) {
      if (source[i] == u'&') {
        if (i + 1 < source.size() && source[i + 1] == u'&') {
          text.push_back(u'&');
          ++i;
        } else if (i + 1 < source.size()) {
          underline = static_cast<int>(text.size());
        }
        continue;
      }
      text.push_back(source[i]);
    }
  }
  // 2. Tabs.
  if (format & DT_EXPANDTABS) {
    // Tab stops fall every 8 characters and the column restarts after CR or LF. Example: "ab\tc"
    // puts 6 spaces after "ab", so c lands in column 8. The accelerator index is moved into the
    // expanded text.
    std::u16string expanded;
    int col = 0, under = -1;
    for (size_t i = 0; i < text.size(); ++i) {
      if (static_cast<int>(i) == underline) under = static_cast<int>(expanded.size());
      char16_t c = text[i];
      if (c == u'\t') {
        int n = 8 - col % 8;
        expanded.append(static_cast<size_t>(n), u' ');
        col += n;
      } else {
        expanded.push_back(c);
        col = (c == u'\n' || c == u'\r') ? 0 : col + 1;
      }
    }
    text = expanded;
    underline = under;
  }
  // 3. Lines.
  std::vector<Line> lines;
  // Line widths are measured with TextWidthW in logical units, the character extra included.
  const int maxWidth = r.Width();
  auto widthOf = [this](std::u16string_view s) { return TextWidthW(s); };
  // In single-line mode CR and LF are dropped rather than breaking the line.
  if (format & DT_SINGLELINE) {
    Line l;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == u'\r' || text[i] == u'\n') continue;
      if (static_cast<int>(i) == underline) l.Underline = static_cast<int>(l.Text.size());
      l.Text.push_back(text[i]);
    }
    lines.push_back(l);
  } else {
    size_t start = 0;
    // The <= makes empty text give one empty line, and a text ending in a line break gives an
    // empty last line. CR followed by LF counts as one break.
    while (start <= text.size()) {
      size_t end = start;
      while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
      std::u16string_view para(text.data() + start, end - start);
      // The accelerator index is moved to paragraph-relative coordinates, or -1 when it lies in
      // another paragraph.
      int paraUnder = (underline >= static_cast<int>(start) && underline < static_cast<int>(end))
                          ? underline - static_cast<int>(start)
                          : -1;
      if (!(format & DT_WORDBREAK) || para.empty()) {
        lines.push_back({std::u16string(para), paraUnder});
      } else {
        size_t pos = 0;
        while (pos < para.size()) {
          // Take words while they fit; a first word that does not fit stays
          // whole on its line.
          size_t lineEnd = pos, best = pos;
          // Each word is its leading spaces plus the run of non-spaces after them. Example: a
          // width of 50 with 10-unit characters splits "aa bbb cc" into "aa", "bbb" and "cc". A
          // first word wider than the line stays whole, since the second check stops only after
          // accepting it.
          while (lineEnd < para.size()) {
            size_t wordEnd = lineEnd;
            while (wordEnd < para.size() && para[wordEnd] == u' ') ++wordEnd;
            while (wordEnd < para.size() && para[wordEnd] != u' ') ++wordEnd;
            if (widthOf(para.substr(pos, wordEnd - pos)) > maxWidth && best > pos) break;
            best = wordEnd;
            lineEnd = wordEnd;
            if (widthOf(para.substr(pos, wordEnd - pos)) > maxWidth) break;
          }
          // Trailing spaces are cut from the line and leading spaces of the next one are skipped;
          // an accelerator on a trimmed space is lost.
          size_t trimmed = best;
          while (trimmed > pos && para[trimmed - 1] == u' ') --trimmed;
          Line l{std::u16string(para.substr(pos, trimmed - pos)), -1};
          if (paraUnder >= static_cast<int>(pos) && paraUnder < static_cast<int>(trimmed))
            l.Underline = paraUnder - static_cast<int>(pos);
          lines.push_back(l);
          pos = best;
          while (pos < para.size() && para[pos] == u' ') ++pos;
        }
      }
      if (end >= text.size()) break;
      if (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ++end;
      start = end + 1;
    }
  }
  // 4. Ellipsis.
  if (format & DT_END_ELLIPSIS) {
    // Characters are dropped from the end until the text plus "..." fits. If none fit the line is
    // just "...", which may still be too wide. An accelerator that was cut off is cleared.
    for (Line& l : lines) {
      if (widthOf(l.Text) <= maxWidth) continue;
      std::u16string s = l.Text;
      while (!s.empty() && widthOf(s + u"...") > maxWidth) s.pop_back();
      l.Text = s + u"...";
      if (l.Underline >= static_cast<int>(s.size())) l.Underline = -1;
    }
  }
  const TOutlineTextMetric m = DoMetrics();
  // The external leading is added only with DT_EXTERNALLEADING.
  const int lineHeight =
      m.otmTextMetrics.tmHeight + ((format & DT_EXTERNALLEADING) ? m.otmTextMetrics.tmExternalLeading : 0);
  const int total = lineHeight * static_cast<int>(lines.size());

  // Only Right and Bottom move and nothing is drawn; the vertical alignment flags are not applied
  // here.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Line& l : lines) widest = std::max(widest, widthOf(l.Text));
    r.Right = r.Left + widest;
    r.Bottom = r.Top + total;
    return total;
  }

  int top = r.Top;
  if (format & DT_SINGLELINE) {
    // Example: a single line of height 16 centred in a rectangle of height 40 starting at 0 gets
    // top 12.
    if (format & DT_VCENTER)
      top = r.Top + (r.Height() - lineHeight) / 2;
    else if (format & DT_BOTTOM)
      top = r.Bottom - lineHeight;
  }
  // TA_LEFT | TA_TOP makes TextAt treat (x, y) as the cell's top-left and clears TA_UPDATECP, so
  // the pen position is left alone. The caller's alignment is restored after the loop.
  const unsigned oldAlign = SetTextAlign(TA_LEFT | TA_TOP);
  // No ETO_OPAQUE is passed, so any background comes from OPAQUE mode and covers each line's cell
  // only.
  const unsigned options = (format & DT_NOCLIP) ? 0u : static_cast<unsigned>(ETO_CLIPPED);
  int y = top;
  for (const Line& l : lines) {
    const int w = widthOf(l.Text);
    int x = r.Left;
    if (format & DT_CENTER)
      x = r.Left + (r.Width() - w) / 2;
    else if (format & DT_RIGHT)
      x = r.Right - w;
    TextAt(x, y, options, &r, l.Text, {});
    if (l.Underline >= 0 && !(format & DT_HIDEPREFIX) && font_.Color() != clNone) {
      int ux = x + widthOf(std::u16string_view(l.Text).substr(0, static_cast<size_t>(l.Underline)));
      int uw = DoCharWidth(l.Text[static_cast<size_t>(l.Underline)]);
      // The underline is one pixel high, one pixel below the ascent, and as wide as the
      // accelerator's advance without the character extra.
      int uy = y + m.otmTextMetrics.tmAscent + 1;
      TRect u(ux, uy, ux + uw, uy + 1);
      // The underline is clipped to r in logical units before mapping, just as the text is.
      if (options & ETO_CLIPPED) IntersectRect(u, u, r);
      if (!u.IsEmpty()) DoFillRect(LogicalToDevice(u), ColorToRGB(font_.Color()));
    }
    y += lineHeight;
  }
  SetTextAlign(oldAlign);
  // Example: top 12 with a total of 16 answers 28. Without DT_SINGLELINE, top equals r.Top, so
  // this is the total.
  if (format & (DT_VCENTER | DT_BOTTOM)) return top - r.Top + total;
  return total;
}

// ---------------------------------------------------------------------------
// Clipping

namespace {
QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }
// A single rectangle is SIMPLEREGION and several are COMPLEXREGION.
int RegionKind(const QRegion& r) {
  if (r.isEmpty()) return NULLREGION;
  return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
}  // namespace

int TCanvas::IntersectClipRect(int left, int top, int right, int bottom) {
  TRect d = LogicalToDevice(TRect(left, top, right, bottom));
  // An empty rectangle leaves an empty clip, where nothing is visible. With no clip before, the
  // rectangle alone becomes the clip.
  QRegion rect = d.IsEmpty() ? QRegion() : QRegion(ToQRect(d));
  clip_ = hasClip_ ? clip_.intersected(rect) : rect;
  hasClip_ = true;
  StateChanged();
  return RegionKind(clip_);
}

int TCanvas::ExcludeClipRect(int left, int top, int right, int bottom) {
  TRect d = LogicalToDevice(TRect(left, top, right, bottom));
  if (!hasClip_) {
    // With no clip, the exclusion starts from the device area, or from a very large square around
    // the origin when the device has no size.
    TSize size = DeviceSize();
    if (size.cx > 0 && size.cy > 0)
      clip_ = QRegion(0, 0, size.cx, size.cy);
    else
      clip_ = QRegion(-(1 << 24), -(1 << 24), 1 << 25, 1 << 25);
  }
  if (!d.IsEmpty()) clip_ = clip_.subtracted(QRegion(ToQRect(d)));
  hasClip_ = true;
  StateChanged();
  return RegionKind(clip_);
}

int TCanvas::SelectClipRect(const TRect* r) {
  // Removing the clip always answers SIMPLEREGION.
  if (!r) {
    hasClip_ = false;
    clip_ = QRegion();
    StateChanged();
    return SIMPLEREGION;
  }
  TRect d = LogicalToDevice(*r);
  clip_ = d.IsEmpty() ? QRegion() : QRegion(ToQRect(d));
  hasClip_ = true;
  StateChanged();
  return RegionKind(clip_);
}

int TCanvas::SelectClipRgn(const QRegion* deviceRegion) {
  if (!deviceRegion) {
    hasClip_ = false;
    clip_ = QRegion();
    StateChanged();
    return SIMPLEREGION;
  }
  // The region is taken in device coordinates as it is, with no mapping.
  clip_ = *deviceRegion;
  hasClip_ = true;
  StateChanged();
  return RegionKind(clip_);
}

TRect TCanvas::ClipRect() const {
  TRect d;
  if (hasClip_) {
    QRect b = clip_.boundingRect();
    // QRect's inclusive right and bottom are turned into exclusive edges; an empty clip gives an
    // empty rectangle.
    if (!b.isEmpty()) d = TRect(b.left(), b.top(), b.right() + 1, b.bottom() + 1);
  } else {
    TSize size = DeviceSize();
    d = TRect(0, 0, size.cx, size.cy);
  }
  if (d.IsEmpty()) return TRect();
  // The corners are mapped back one by one, so a mirroring mapping can give a reversed rectangle.
  return TRect(DeviceToLogical(d.TopLeft()), DeviceToLogical(d.BottomRight()));
}

bool TCanvas::RectVisible(const TRect& r) const {
  if (r.IsEmpty()) return false;
  TRect d = LogicalToDevice(r);
  if (hasClip_) return clip_.intersects(ToQRect(d));
  TSize size = DeviceSize();
  // When nothing clips and the device has no size, every non-empty rectangle counts as visible.
  if (size.cx <= 0 || size.cy <= 0) return true;
  TRect tmp;
  return IntersectRect(tmp, d, TRect(0, 0, size.cx, size.cy));
}

// ---------------------------------------------------------------------------
// Saved states

int TCanvas::SaveDC() {
  saved_.push_back(DCState{clip_, hasClip_, windowOrg_, viewportOrg_, mapMode_, windowExt_, viewportExt_, textAlign_,
                           charExtra_, bkMode_, bkColor_});
  // The level is the stack depth after the push, so the first save answers 1.
  return static_cast<int>(saved_.size());
}

bool TCanvas::RestoreDC(int level) {
  // A positive level n selects index n - 1, and -1 selects the last. Example: after three saves,
  // RestoreDC(2) restores the second and discards the second and third. Level 0 answers false.
  int index = level < 0 ? static_cast<int>(saved_.size()) + level : level - 1;
  if (index < 0 || index >= static_cast<int>(saved_.size())) return false;
  const DCState& s = saved_[static_cast<size_t>(index)];
  clip_ = s.Clip;
  hasClip_ = s.HasClip;
  windowOrg_ = s.WindowOrg;
  viewportOrg_ = s.ViewportOrg;
  mapMode_ = s.MapMode;
  windowExt_ = s.WindowExt;
  viewportExt_ = s.ViewportExt;
  textAlign_ = s.TextAlign;
  charExtra_ = s.CharExtra;
  bkMode_ = s.BkMode;
  bkColor_ = s.BkColor;
  // The restored snapshot is popped as well, so the same level cannot be restored twice.
  saved_.resize(static_cast<size_t>(index));
  StateChanged();
  return true;
}

// ---------------------------------------------------------------------------
// Check box frame

void TCanvas::DrawCheckBoxFrame(const TRect& r, int state, bool flat, bool enabled) {
  // The pen and brush are copied here and assigned back at the end, so the caller's drawing
  // objects come back as they were.
  TPen savedPen(pen_);
  TBrush savedBrush(brush_);
  pen_.SetStyle(psSolid);
  pen_.SetWidth(1);
  pen_.SetMode(pmCopy);
  brush_.SetStyle(bsSolid);
  TRect box = r;
  // A greyed check (state 2) or a disabled box gets the button face; otherwise the window colour.
  const TColor face = (state == 2 || !enabled) ? clBtnFace : clWindow;
  // The flat style is one shadow-coloured frame; the sunken style is two nested frames. The box
  // shrinks by one pixel per frame before the fill.
  if (flat) {
    brush_.SetColor(clBtnShadow);
    FrameRect(box);
    box.Inflate(-1, -1);
  } else {
    // Because each LineTo leaves out its end, the top-right and bottom-left corner pixels take the
    // bottom-right colour.
    auto frame = [this](TRect b, TColor tl, TColor br) {
      pen_.SetColor(tl);
      MoveTo(b.Left, b.Bottom - 2);
      LineTo(b.Left, b.Top);
      LineTo(b.Right - 1, b.Top);
      pen_.SetColor(br);
      MoveTo(b.Left, b.Bottom - 1);
      LineTo(b.Right - 1, b.Bottom - 1);
      LineTo(b.Right - 1, b.Top - 1);
    };
    frame(box, clBtnShadow, clBtnHighlight);
    box.Inflate(-1, -1);
    frame(box, cl3DDkShadow, cl3DLight);
    box.Inflate(-1, -1);
  }
  brush_.SetColor(face);
  FillRect(box);
  if (state == 1 || state == 2) {
    pen_.SetColor((state == 2 || !enabled) ? clBtnShadow : clWindowText);
    // A seven-pixel check mark, three pixels thick, centred in the box.
    int x = box.Left + (box.Width() - 7) / 2;
    int y = box.Top + (box.Height() - 7) / 2 + 2;
    // Each pass goes down-right two pixels, then up-right five; three passes one row apart give
    // the thickness. Example: a 13 x 13 flat box at (0, 0) fills (1, 1)-(12, 12), and the strokes
    // start at (3, 5), (3, 6) and (3, 7).
    for (int i = 0; i < 3; ++i) {
      MoveTo(x, y + i);
      LineTo(x + 2, y + 2 + i);
      LineTo(x + 7, y - 3 + i);
    }
  }
  pen_.Assign(savedPen);
  brush_.Assign(savedBrush);
}

}  // namespace plat
