// RecordingCanvas: a TCanvas with fixed, configurable text metrics that
// records every drawing operation as data, so that tests check layout and
// painting as numbers, without fonts or pixels.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/draw/Canvas.h"

namespace plat {

// Text metrics of the recording canvas.
struct RecordingMetrics {
  // A font with a Width (TFont::Width) scales every advance by Width /
  // CharWidth, rounded half up.
  int CharWidth = 8;                   // advance of every character...
  std::map<char16_t, int> CharWidths;  // ...unless listed here
  int Ascent = 10;
  int Descent = 3;
  int InternalLeading = 0;
  int ExternalLeading = 0;
  int UnderscoreSize = 1;
  int UnderscorePosition = -1;  // above the baseline (negative: below)
};

class RecordingCanvas : public TCanvas {
 public:
  enum class Op {
    Line,        // Points: from, to (IncludeEnd tells whether the end pixel is drawn)
    Rectangle,   // Box
    Ellipse,     // Box
    RoundRect,   // Box, Corner
    Polygon,     // Points
    Pie,         // Box, Points (the two radial points)
    Arc,         // Box, Points
    FillRect,    // Box, Color
    FrameRect,   // Box, Color
    FocusRect,   // Box
    InvertRect,  // Box
    SetPixel,    // Points[0], Color
    Bitmap,      // Box (dest), Source, Transparent, Color (replacement)
    Text         // Points[0] (top-left of the first cell), Text, Advances,
                 // Color (font colour), Box (opaque rect when Opaque), Clip
  };
  struct Record {
    Op Kind = Op::Line;
    TRect Box;                   // device coordinates
    std::vector<TPoint> Points;  // device coordinates
    TSize Corner;
    bool IncludeEnd = false;
    TColor Color = clNone;     // fill/frame/pixel/text colour (RGB resolved)
    TColor PenColor = clNone;  // RGB of the pen (clNone when the pen draws nothing)
    int PenWidth = 1;  // at device scale
    TPenStyle PenStyle = psSolid;
    TPenMode PenMode = pmCopy;
    TColor BrushColor = clNone;  // RGB of the brush (clNone when clear)
    TBrushStyle BrushStyle = bsSolid;
    std::u16string Text;
    std::vector<int> Advances;
    bool Opaque = false;
    bool Clipped = false;  // text clipped to ClipBox by the call itself
    TRect ClipBox;         // text: the clip rectangle of ETO_CLIPPED
    std::string FontName;
    int FontHeight = 0;  // at device scale
    TFontStyles FontStyle = 0;
    TRect Source;  // bitmap source rectangle
    TColor Transparent = clNone;
    bool HasClip = false;  // a clip region was in force
    TRect ClipBounds;      // its bounding box (device)
    // Text as ANSI (code page 1252) for easy comparison.
    std::string AnsiText() const;
  };

  RecordingCanvas();
  explicit RecordingCanvas(const RecordingMetrics& metrics);

  // Metrics used for every font, unless a per-font function is set.
  void SetMetrics(const RecordingMetrics& metrics) {
    metrics_ = metrics;
    ForgetFontMeasures();
  }
  const RecordingMetrics& Metrics() const { return metrics_; }
  void SetMetricsFunction(std::function<RecordingMetrics(const TFont&)> f) {
    metricsFor_ = std::move(f);
    ForgetFontMeasures();
  }
  // A device size for ClipRect() and DeviceSize() (default 0 x 0: none).
  void SetDeviceSize(TSize size) { size_ = size; }
  void SetPixelsPerInch(int x, int y) { ppiX_ = x, ppiY_ = y; }
  int PixelsPerInchX() const override { return ppiX_; }
  int PixelsPerInchY() const override { return ppiY_; }
  TSize DeviceSize() const override { return size_; }

  const std::vector<Record>& Records() const { return records_; }
  // Records of one kind.
  std::vector<Record> RecordsOf(Op kind) const;
  // All text drawn, in order, as ANSI.
  std::vector<std::string> Texts() const;
  void Clear() {
    records_.clear();
    pixels_.clear();
  }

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
  Record Base(Op kind) const;
  RecordingMetrics Current() const;
  RecordingMetrics metrics_;
  std::function<RecordingMetrics(const TFont&)> metricsFor_;
  std::vector<Record> records_;
  std::map<std::pair<int, int>, TColor> pixels_;
  TSize size_;
  int ppiX_ = kScreenPixelsPerInch;
  int ppiY_ = kScreenPixelsPerInch;
};

}  // namespace plat
