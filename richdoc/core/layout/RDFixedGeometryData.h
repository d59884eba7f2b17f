// TRDFixedGeometryData: a formatted document data whose geometry is a set
// of plain numbers, for tests and benchmarks (no control behind it). The
// style sheet, the canvas and every setting are the caller's; the size
// hand-over and the repaints asked for are recorded, and a test can make
// scroll bars come and go by changing the client size from
// OnDocumentAreaSize.
#pragma once

#include <functional>
#include <vector>

#include "richdoc/core/layout/CRDFormattedData.h"
#include "richdoc/core/style/RDStyle.h"

namespace richdoc {

class TRDFixedGeometryData : public TCustomRDFormattedData {
 public:
  TRDFixedGeometryData(TRDStyle* style, plat::TCanvas* canvas) : style_(style), canvas_(canvas) {}
  ~TRDFixedGeometryData() override { Clear(); }

  // --- Settings (plain fields; change them, then Format) ---
  int LeftMargin = 5;
  int RightMargin = 5;
  int TopMargin = 5;
  int BottomMargin = 5;
  int MinTextWidth = 0;
  int MaxTextWidth = 0;
  int ClientWidth = 300;
  int ClientHeight = 200;
  TRDOptions Options;
  TRDControlFlags Flags = kViewerControlFlags;
  TRDBiDiMode BiDiMode = rdbdUnspecified;
  TColor Color = clWindow;
  bool HasControls = false;
  int VOffs = 0;
  int HOffs = 0;

  // What the last hand-over of the document size said, and how many there
  // were; OnDocumentAreaSize runs at each (it may change ClientWidth and
  // ClientHeight, as a scroll bar would).
  int AreaWidth = 0;
  int AreaHeight = 0;
  int AreaSizeCalls = 0;
  std::function<void(TRDFixedGeometryData& data, int width, int height)> OnDocumentAreaSize;
  // Notifications received.
  int FormattedCalls = 0;
  bool LastFormattedPartial = false;
  int LastFormattedFirst = -1;
  int LastFormattedLast = -1;
  // Repaints asked for: of the whole client area, and of rectangles of it
  // (client coordinates).
  int Invalidates = 0;
  std::vector<plat::TRect> InvalidRects;

  void SetStyle(TRDStyle* style) { style_ = style; }
  void SetCanvas(plat::TCanvas* canvas) { canvas_ = canvas; }
  TRDBackground& Background() { return background_; }

  // --- The document data's settings ---
  TRDStyle* GetStyle() const override { return style_; }
  TRDOptions GetOptions() const override { return Options; }
  void SetOptions(TRDOptions value) override { Options = value; }
  TRDControlFlags GetOwnerStateFlags() const override { return Flags; }
  void SetOwnerStateFlags(TRDControlFlags value) override { Flags = value; }
  TRDBiDiMode GetBiDiMode() const override { return BiDiMode; }

  // --- Geometry ---
  int GetAreaWidth() const override { return AreaWidth; }
  int GetLeftMargin() const override { return LeftMargin; }
  int GetRightMargin() const override { return RightMargin; }
  int GetTopMargin() const override { return TopMargin; }
  int GetBottomMargin() const override { return BottomMargin; }
  int GetMinTextWidth() const override { return MinTextWidth; }
  int GetMaxTextWidth() const override { return MaxTextWidth; }
  int GetClientWidth() const override { return ClientWidth; }
  int GetClientHeight() const override { return ClientHeight; }
  void SetDocumentAreaSize(int width, int height, bool /*redraw*/) override {
    AreaWidth = width;
    AreaHeight = height;
    ++AreaSizeCalls;
    if (OnDocumentAreaSize) OnDocumentAreaSize(*this, width, height);
  }
  void AdjustScrollStep() override {}
  int GetHOffs() const override { return HOffs; }
  int GetVOffs() const override { return VOffs; }
  void ScrollTo(int y, bool /*redraw*/) override { VOffs = y; }
  void HScrollTo(int x) override { HOffs = x; }
  int GetVSmallStep() const override { return 10; }
  TRDBackground* GetBackground() const override { return &background_; }
  plat::TCanvas* GetFormatCanvas() override { return canvas_; }
  TColor GetColor() const override { return Color; }
  bool OwnerHasControls() const override { return HasControls; }
  void InvalidateOwner() override { ++Invalidates; }
  void InvalidateRect(const plat::TRect& rect) override { InvalidRects.push_back(rect); }
  void Formatted(int firstItemNo, int lastItemNo, bool partial) override {
    ++FormattedCalls;
    LastFormattedFirst = firstItemNo;
    LastFormattedLast = lastItemNo;
    LastFormattedPartial = partial;
  }

 private:
  TRDStyle* style_;
  plat::TCanvas* canvas_;
  mutable TRDBackground background_{false};
};

}  // namespace richdoc
