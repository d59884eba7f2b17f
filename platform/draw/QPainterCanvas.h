// QPainterCanvas: TCanvas over a QPainter, on a QImage, a widget being
// painted, or any other paint device (printer). Without a device it still
// measures text (fonts do not depend on the device) and draws nothing.
#pragma once

#include <QPainter>
#include <memory>

#include "platform/draw/Canvas.h"

class QImage;
class QPaintDevice;

namespace plat {

class QPainterCanvas : public TCanvas {
 public:
  // A canvas with no device: measures, draws nothing.
  QPainterCanvas();
  // A canvas on an image (not owned; must outlive the painting). The
  // painter opens at the first drawing and stays open until End().
  explicit QPainterCanvas(QImage* image, int pixelsPerInch = kScreenPixelsPerInch);
  // A canvas on an open painter (not owned), e.g. in a paintEvent.
  explicit QPainterCanvas(QPainter* painter, int pixelsPerInch = kScreenPixelsPerInch);
  ~QPainterCanvas() override;

  // Points the canvas at another target; pen, brush, font stay; clip,
  // origins and saved states are reset.
  void Attach(QImage* image);
  void Attach(QPainter* painter);
  void Detach();
  // Ends the painter the canvas opened itself (on an image); drawing again
  // opens a new one.
  void End();
  bool HasDevice() const;
  // The painter in use (opened on demand); null without a device.
  QPainter* Painter();

  // Draws every colour as its grey (Qt's qGray), pictures included: for a
  // device that is to print in grey but would not make the colours grey
  // itself. Off when made.
  bool Grayscale() const { return grayscale_; }
  void SetGrayscale(bool value) { grayscale_ = value; }

  int PixelsPerInchX() const override { return ppiX_; }
  int PixelsPerInchY() const override { return ppiY_; }
  void SetPixelsPerInch(int x, int y);
  TSize DeviceSize() const override;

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
  void StateChanged() override;

 private:
  QPainter* Ready();  // painter with clip applied, or null
  // The colour as drawn (grey when Grayscale).
  QColor DeviceColor(TColor rgb) const;
  QImage* image_ = nullptr;
  QPainter* external_ = nullptr;
  std::unique_ptr<QPainter> own_;
  bool clipDirty_ = true;
  // The font text was last drawn in and its glyphs (made at the first
  // text drawn).
  struct TGlyphFont;
  std::unique_ptr<TGlyphFont> glyphFont_;
  int ppiX_ = kScreenPixelsPerInch;
  int ppiY_ = kScreenPixelsPerInch;
  bool grayscale_ = false;
};

// A device-free canvas that measures text as the screen does (the screen's
// text metrics). Its font is the caller's to set.
TCanvas& ScreenCanvas();

}  // namespace plat
