// The print preview: a scrolling control that shows one page of a
// formatted print component at a zoom, centred on a coloured background
// with a drop shadow, a border and, when its pen is not clear, the margins.
//
// Zoom modes: the full page fits the control (the scroll area is then too
// small for scroll bars), the page width fits the client width (only the
// height scrolls), or a percentage of the page's size at 100 % (both
// scroll). A click switches between 100 % and the last other zoom; the
// cursor shows which way the next click goes.
//
// Sizes: the page is measured in screen pixels at 100 % (the print
// component's paper size). The scroll area is kept in pixels; its height
// reaches the scroller in vertical scroll units (rounded up), and the
// vertical position is turned back into pixels with the unit, so that the
// arrows and the wheel step by whole units.
//
// TCustomRDPrintPreview holds the zoom, paging and painting; what it shows
// comes from the overridable page queries. TRDPrintPreview answers them
// from a print component (not owned: forgotten when that component is
// destroyed) and keeps the shown page as a metafile, drawn again only when
// the page, the pagination (the component's FormatCount) or the page's
// size changes.
#pragma once

#include <QPointer>
#include <cstdint>
#include <memory>

#include "platform/draw/Graphics.h"
#include "platform/draw/Metafile.h"
#include "richdoc/core/view/RDScroller.h"
#include "richdoc/edit/print/RDPrint.h"

namespace richdoc {

// The pen of the margins rectangle: clear (no margins drawn) and silver at
// first.
class TRDMarginsPen : public plat::TPen {
 public:
  TRDMarginsPen();
};

// What a click on the preview does.
enum TRDClickMode : uint8_t { rdcmNone, rdcmSwitchZoom };

// The zoom modes.
enum TRDZoomMode : uint8_t { rdzmFullPage = 0, rdzmPageWidth = 1, rdzmPercent = 2 };

class TCustomRDPrintPreview : public TRDScroller {
  Q_OBJECT

 public:
  // Cursor numbers under which the magnifier pictures are registered.
  static constexpr plat::TCursor crRDZoomIn = 102;
  static constexpr plat::TCursor crRDZoomOut = 103;

  explicit TCustomRDPrintPreview(QWidget* parent = nullptr);
  ~TCustomRDPrintPreview() override;

  // --- Zoom ---
  // The zoom in percent (at least 1).
  int ZoomPercent() const { return zoom_; }
  // The zoom a click at 100 % goes back to.
  int RememberedZoom() const { return rememberedZoom_; }
  TRDZoomMode ZoomMode() const { return zoomMode_; }
  // Stores the mode and computes the zoom for it (UpdateZoom).
  void SetZoomMode(TRDZoomMode mode);
  // The zoom for the mode and the control's size: the full page fits the
  // control less a scroll bar, or the page width fits the client width,
  // each inside BackgroundMargin; a percentage stays. Runs on every resize;
  // nothing when the preview cannot draw.
  void UpdateZoom();
  // The page's size at the zoom (pixels).
  int ZoomedWidth() const { return zoomedWidth_; }
  int ZoomedHeight() const { return zoomedHeight_; }

  // --- Pages ---
  int PageNo() const { return pageNo_; }
  // Schedules a paint of the client area, where the page and everything
  // around it is drawn (a repaint of the control's frame does not reach
  // it).
  void InvalidatePage();
  // Shows a page (repaints).
  virtual void SetPageNo(int pageNo);
  void ShowFirstPage();
  // The last page (when the preview can draw).
  void ShowLastPage();
  // The next page, when below the page count; the previous one, when above
  // page 1.
  void ShowNextPage();
  void ShowPreviousPage();

  // --- What is shown (the base shows an empty page of no size) ---
  virtual bool CanDraw() const { return true; }
  // The page's size at 100 % in screen pixels (-1 without one).
  virtual int GetPageWidth() const { return -1; }
  virtual int GetPageHeight() const { return -1; }
  virtual int GetPagesCount() const { return 1; }

  // --- Properties ---
  plat::TCursor ZoomInCursor() const { return zoomInCursor_; }
  void SetZoomInCursor(plat::TCursor value);
  plat::TCursor ZoomOutCursor() const { return zoomOutCursor_; }
  void SetZoomOutCursor(plat::TCursor value);
  const TRDMarginsPen& MarginsPen() const { return marginsPen_; }
  // Takes the settings of the given pen.
  void SetMarginsPen(const plat::TPen& pen);
  TRDClickMode ClickMode() const { return clickMode_; }
  void SetClickMode(TRDClickMode value);
  plat::TColor PageBorderColor() const { return pageBorderColor_; }
  void SetPageBorderColor(plat::TColor value);
  plat::TColor ShadowColor() const { return shadowColor_; }
  void SetShadowColor(plat::TColor value);
  int ShadowWidth() const { return shadowWidth_; }
  void SetShadowWidth(int value);
  int PageBorderWidth() const { return pageBorderWidth_; }
  void SetPageBorderWidth(int value);
  int BackgroundMargin() const { return backgroundMargin_; }
  void SetBackgroundMargin(int value);

  // The cursor for the click mode: none, or the magnifier of the way the
  // next click changes the zoom.
  void UpdateCursor();

  // The page's rectangle in client coordinates (at the scroll position).
  plat::TRect PageRect() const;

  // After the properties are set: the zoom for the mode.
  void Loaded() override;
  // Fires OnClick, then with rdcmSwitchZoom switches to 100 % or back to
  // the remembered zoom (percentage mode).
  void Click() override;

  plat::TNotifyEvent OnZoomChanged;

 protected:
  // The core of every zoom change (never below 1 %): going to 100 %
  // remembers the zoom it leaves; with a page to draw the zoomed size,
  // scroll area and cursor follow and OnZoomChanged reports a change.
  void SetZoom(int percent);

  // Draws the page's content into r (base: nothing).
  virtual void DrawPageImage(plat::TCanvas& canvas, const plat::TRect& r) {}
  // Selects the margins pen and a clear brush; a subclass draws the
  // margins rectangle of the page shown in r.
  virtual void DrawMargins(plat::TCanvas& canvas, const plat::TRect& r, int pageNo);

  // Double-buffered: background, shadow, page, border, margins.
  void Paint() override;
  void Resized() override;
  void UpdateScrollBarsOnCreate() override;
  void MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;
  void MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) override;

 private:
  // The scroll area in pixels for the mode and the zoomed page.
  plat::TSize ScrollArea() const;
  // Hands the scroll area to the scroller (the height in whole units).
  void ApplyScrollArea();
  // The zoom a click switches to.
  int SwitchTarget() const { return zoom_ == 100 ? rememberedZoom_ : 100; }

  plat::TCursor zoomInCursor_ = crRDZoomIn;
  plat::TCursor zoomOutCursor_ = crRDZoomOut;
  TRDMarginsPen marginsPen_;
  TRDClickMode clickMode_ = rdcmSwitchZoom;
  plat::TColor pageBorderColor_ = plat::clHighlight;
  plat::TColor shadowColor_ = plat::cl3DDkShadow;
  int shadowWidth_ = 4;
  int pageBorderWidth_ = 2;
  int backgroundMargin_ = 20;
  int rememberedZoom_ = 50;
  int zoom_ = 100;
  TRDZoomMode zoomMode_ = rdzmFullPage;
  int pageNo_ = 1;
  int zoomedWidth_ = 0;
  int zoomedHeight_ = 0;
  // A left press on the client area, not yet released (a click).
  bool clicked_ = false;
};

// The preview of a print component's pages.
class TRDPrintPreview : public TCustomRDPrintPreview {
  Q_OBJECT

 public:
  explicit TRDPrintPreview(QWidget* parent = nullptr);
  ~TRDPrintPreview() override;

  TCustomRDPrint* RDPrint() const { return rdPrint_; }
  // Binds the print component (none: the preview paints its background
  // only), takes its printable view's palette mode and computes the zoom.
  void SetRDPrint(TCustomRDPrint* value);
  bool CachePageImage() const { return cachePageImage_; }
  void SetCachePageImage(bool value);
  // Percentage mode at the given zoom.
  void SetZoomPercent(int percent);

  void SetPageNo(int pageNo) override;

  // A print component that is formatted, with a printer.
  bool CanDraw() const override;
  int GetPageWidth() const override;
  int GetPageHeight() const override;
  int GetPagesCount() const override;

  // The cached page image (null when none is kept) and what it was made
  // for.
  const plat::TMetafile* PageImage() const { return pageImage_.get(); }

  void Loaded() override;

 protected:
  void DrawPageImage(plat::TCanvas& canvas, const plat::TRect& r) override;
  void DrawMargins(plat::TCanvas& canvas, const plat::TRect& r, int pageNo) override;

 private:
  // The bound component went away.
  void PrintRemoved();
  // Takes the palette mode of the component's printable view.
  void TakePaletteMode();

  QPointer<TCustomRDPrint> rdPrint_;
  bool cachePageImage_ = true;
  std::unique_ptr<plat::TMetafile> pageImage_;
  int imagePageNo_ = 0;
  plat::TRect imageRect_;
  int imageFormatCount_ = -1;
};

}  // namespace richdoc
