/*
 * Implements the recording canvas. Each Do* drawing hook builds a Record through Base, which
 * copies the pen, brush, font and clip state at the moment of the call. The hook then adds the
 * operation's own geometry and colour and appends the record to records_. Text measures come from
 * RecordingMetrics: the fixed metrics_, or, when a per-font function is set, whatever it returns
 * for the current font. DoCharWidth and DoMetrics scale by TFont::Width in the same way.
 * DoSetPixel also stores the colour in pixels_, so DoGetPixel reads back what was set.
 */
#include "platform/draw/RecordingCanvas.h"

#include "platform/core/Ansi.h"
#include "platform/draw/Bitmap.h"

namespace plat {

// Each UTF-16 unit is converted on its own, so the result has exactly one byte per unit, surrogate
// halves included.
std::string RecordingCanvas::Record::AnsiText() const {
  std::string out;
  out.reserve(Text.size());
  for (char16_t c : Text) out.push_back(static_cast<char>(UnicodeToAnsiChar(c)));
  return out;
}

RecordingCanvas::RecordingCanvas() = default;
RecordingCanvas::RecordingCanvas(const RecordingMetrics& metrics) : metrics_(metrics) {}

// The per-font function, when set, always takes precedence over metrics_ and is asked for the
// canvas's current font.
RecordingMetrics RecordingCanvas::Current() const { return metricsFor_ ? metricsFor_(Font()) : metrics_; }

// Colours are resolved to RGB here, so a record holds plain RGB whatever system colour the pen or
// brush used. An invisible pen or brush is recorded as clNone. Pen width and font height are the
// device-scaled values, not the logical ones.
RecordingCanvas::Record RecordingCanvas::Base(Op kind) const {
  Record r;
  r.Kind = kind;
  r.PenColor = PenVisible() ? ColorToRGB(Pen().Color()) : clNone;
  r.PenWidth = DevicePenWidth();
  r.PenStyle = Pen().Style();
  r.PenMode = Pen().Mode();
  r.BrushColor = BrushVisible() ? ColorToRGB(Brush().Color()) : clNone;
  r.BrushStyle = Brush().Style();
  r.FontName = Font().Name();
  r.FontHeight = DeviceFont().Height();
  r.FontStyle = Font().Style();
  r.HasClip = hasClip();
  if (hasClip()) {
    // A QRect's right and bottom are inclusive, so one is added to get the exclusive TRect form: a
    // region covering x 10..19 gives Left 10, Right 20. An empty region keeps the default
    // ClipBounds while HasClip stays true.
    QRect b = clip().boundingRect();
    if (!b.isEmpty()) r.ClipBounds = TRect(b.left(), b.top(), b.right() + 1, b.bottom() + 1);
  }
  return r;
}

std::vector<RecordingCanvas::Record> RecordingCanvas::RecordsOf(Op kind) const {
  std::vector<Record> out;
  for (const Record& r : records_)
    if (r.Kind == kind) out.push_back(r);
  return out;
}

std::vector<std::string> RecordingCanvas::Texts() const {
  std::vector<std::string> out;
  // Text records with empty text are left out, so Texts() can be shorter than RecordsOf(Op::Text).
  for (const Record& r : records_)
    if (r.Kind == Op::Text && !r.Text.empty()) out.push_back(r.AnsiText());
  return out;
}

void RecordingCanvas::DoLine(TPoint from, TPoint to, bool includeEnd) {
  Record r = Base(Op::Line);
  r.Points = {from, to};
  r.IncludeEnd = includeEnd;
  // A line's Color is the pen's RGB, clNone when the pen draws nothing.
  r.Color = r.PenColor;
  records_.push_back(std::move(r));
}

void RecordingCanvas::DoShape(ShapeKind kind, const TRect& box, std::span<const TPoint> pts, TSize corner) {
  // The default covers any ShapeKind the switch does not list.
  Op op = Op::Rectangle;
  switch (kind) {
    case ShapeKind::Rectangle:
      op = Op::Rectangle;
      break;
    case ShapeKind::Ellipse:
      op = Op::Ellipse;
      break;
    case ShapeKind::RoundRect:
      op = Op::RoundRect;
      break;
    case ShapeKind::Polygon:
      op = Op::Polygon;
      break;
    case ShapeKind::Pie:
      op = Op::Pie;
      break;
    case ShapeKind::Arc:
      op = Op::Arc;
      break;
  }
  Record r = Base(op);
  r.Box = box;
  r.Points.assign(pts.begin(), pts.end());
  r.Corner = corner;
  // For shapes, Color is the brush fill (clNone with a clear brush); the outline colour is in
  // PenColor.
  r.Color = r.BrushColor;
  records_.push_back(std::move(r));
}

void RecordingCanvas::DoFillRect(const TRect& box, TColor rgb) {
  Record r = Base(Op::FillRect);
  r.Box = box;
  r.Color = rgb;
  records_.push_back(std::move(r));
}

void RecordingCanvas::DoFrameRect(const TRect& box, TColor rgb) {
  Record r = Base(Op::FrameRect);
  r.Box = box;
  r.Color = rgb;
  records_.push_back(std::move(r));
}

void RecordingCanvas::DoFocusRect(const TRect& box) {
  Record r = Base(Op::FocusRect);
  r.Box = box;
  records_.push_back(std::move(r));
}

void RecordingCanvas::DoInvertRect(const TRect& box) {
  Record r = Base(Op::InvertRect);
  r.Box = box;
  records_.push_back(std::move(r));
}

// Only colours set through DoSetPixel since the last Clear are known; pixels covered by fills,
// lines or text read as clNone.
TColor RecordingCanvas::DoGetPixel(int x, int y) {
  auto it = pixels_.find({x, y});
  return it == pixels_.end() ? clNone : it->second;
}

void RecordingCanvas::DoSetPixel(int x, int y, TColor rgb) {
  Record r = Base(Op::SetPixel);
  r.Points = {TPoint(x, y)};
  r.Color = rgb;
  records_.push_back(std::move(r));
  // The last colour set at a coordinate overwrites any earlier one.
  pixels_[{x, y}] = rgb;
}

void RecordingCanvas::DoDrawBitmap(const TRect& dest, const TBitmap&, const TRect& source, TColor transparent,
                                   TColor replaceWith) {
  Record r = Base(Op::Bitmap);
  r.Box = dest;
  r.Source = source;
  r.Transparent = transparent;
  r.Color = replaceWith;
  records_.push_back(std::move(r));
}

void RecordingCanvas::DoText(int x, int y, std::u16string_view text, std::span<const int> advances,
                             const TRect* opaqueRect, TColor opaqueColor, const TRect* clipRect) {
  Record r = Base(Op::Text);
  r.Points = {TPoint(x, y)};
  r.Text = std::u16string(text);
  r.Advances.assign(advances.begin(), advances.end());
  // clNone is passed through as it is, because it has no RGB to resolve to.
  r.Color = Font().Color() == clNone ? clNone : ColorToRGB(Font().Color());
  if (opaqueRect) {
    r.Opaque = true;
    r.Box = *opaqueRect;
    // The record's BrushColor is replaced by the colour passed for the opaque box, not the canvas
    // brush.
    r.BrushColor = opaqueColor;
  }
  if (clipRect) {
    r.Clipped = true;
    r.ClipBox = *clipRect;
  }
  records_.push_back(std::move(r));
}

int RecordingCanvas::DoCharWidth(char16_t ch) {
  // Measured once per character: no copy of the fixed metrics.
  RecordingMetrics perFont;
  // Without a function, perFont stays unused and m refers to metrics_ directly.
  if (metricsFor_) perFont = metricsFor_(Font());
  const RecordingMetrics& m = metricsFor_ ? perFont : metrics_;
  auto it = m.CharWidths.find(ch);
  // Characters not listed in CharWidths fall back to CharWidth.
  const int w = it == m.CharWidths.end() ? m.CharWidth : it->second;
  // A font of another width scales every advance by its width over the
  // average width (CharWidth), rounded half up.
  if (Font().Width() > 0 && m.CharWidth > 0) return (2 * w * Font().Width() + m.CharWidth) / (2 * m.CharWidth);
  return w;
}

// Height is ascent plus descent, so internal leading lies inside it and the em square is the
// height minus that leading. Ascent 10, Descent 3 and InternalLeading 2 give tmHeight 13 and
// otmEMSquare 11.
TOutlineTextMetric RecordingCanvas::DoMetrics() {
  RecordingMetrics m = Current();
  TOutlineTextMetric o;
  TTextMetric& t = o.otmTextMetrics;
  t.tmAscent = m.Ascent;
  t.tmDescent = m.Descent;
  t.tmHeight = m.Ascent + m.Descent;
  t.tmInternalLeading = m.InternalLeading;
  t.tmExternalLeading = m.ExternalLeading;
  t.tmAveCharWidth = m.CharWidth;
  int maxWidth = m.CharWidth;
  // The maximum width is taken over CharWidth and every listed width.
  for (const auto& [c, w] : m.CharWidths) maxWidth = std::max(maxWidth, w);
  t.tmMaxCharWidth = maxWidth;
  // Uses the same rounding as DoCharWidth: CharWidth 8, widest 12 and Width 6 give (144 + 8) / 16
  // = 9. The average then becomes the font width itself.
  if (Font().Width() > 0 && m.CharWidth > 0) {
    t.tmMaxCharWidth = (2 * maxWidth * Font().Width() + m.CharWidth) / (2 * m.CharWidth);
    t.tmAveCharWidth = Font().Width();
  }
  t.tmWeight = (Font().Style() & fsBold) ? 700 : 400;
  t.tmItalic = (Font().Style() & fsItalic) ? 1 : 0;
  t.tmUnderlined = (Font().Style() & fsUnderline) ? 1 : 0;
  t.tmStruckOut = (Font().Style() & fsStrikeOut) ? 1 : 0;
  t.tmCharSet = Font().Charset();
  o.otmAscent = m.Ascent;
  // The outline descent has the opposite sign to tmDescent, which is positive.
  o.otmDescent = -m.Descent;
  o.otmsUnderscoreSize = m.UnderscoreSize;
  o.otmsUnderscorePosition = m.UnderscorePosition;
  o.otmsStrikeoutSize = 1;
  // Strikeout size and position are fixed (1 pixel, a third of the ascent) rather than taken from
  // RecordingMetrics.
  o.otmsStrikeoutPosition = m.Ascent / 3;
  o.otmEMSquare = t.tmHeight - t.tmInternalLeading;
  return o;
}

}  // namespace plat
