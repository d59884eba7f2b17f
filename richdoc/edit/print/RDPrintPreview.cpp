/*
 * Implements the print preview control: a scrolling window that shows one page of a print
 * component, scaled by a zoom and centred over a background, with a shadow, a border and,
 * optionally, the print-area rectangle. The zoom comes from the zoom mode (whole page, page width
 * or a fixed percent) and from clicks. SetZoom recomputes the zoomed page size, the scroll range
 * and the cursor. Paint draws into an off-screen bitmap and copies it to the window in one step.
 * TRDPrintPreview ties the control to a TCustomRDPrint: it reads the page size and count from it,
 * watches for its destruction, and can keep the drawn page as a metafile that is reused while the
 * page number, size and FormatCount stay the same.
 */
#include "richdoc/edit/print/RDPrintPreview.h"

#include <algorithm>

#include "platform/core/MathUtil.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/Cursors.h"

namespace richdoc {

using plat::MulDiv;
using plat::TCanvas;
using plat::TRect;

TRDMarginsPen::TRDMarginsPen() {
  // With psClear as the default, Paint skips the print-area rectangle until a visible pen style is
  // assigned.
  SetStyle(plat::psClear);
  SetColor(plat::clSilver);
}

// ---------------------------------------------------------------------------
// TCustomRDPrintPreview

TCustomRDPrintPreview::TCustomRDPrintPreview(QWidget* parent) : TRDScroller(parent) {
  // The magnifiers join the program's cursor table.
  if (auto in = plat::CursorResource("RD_ZOOMIN_CURSOR")) plat::SetScreenCursor(crRDZoomIn, *in);
  if (auto out = plat::CursorResource("RD_ZOOMOUT_CURSOR")) plat::SetScreenCursor(crRDZoomOut, *out);
  // Every pixel is painted by Paint: no background erase.
  SetOpaque(true);
  SetColor(plat::clBtnShadow);
  SetBorderStyle(plat::bsSingle);
  SetBounds(Left(), Top(), 100, 100);
}

TCustomRDPrintPreview::~TCustomRDPrintPreview() { MarkDestroying(); }

// --- Zoom ---

void TCustomRDPrintPreview::SetZoomMode(TRDZoomMode mode) {
  zoomMode_ = mode;
  UpdateZoom();
}

void TCustomRDPrintPreview::UpdateZoom() {
  // Without drawable pages there is no page size to divide by; SetRDPrint and
  // UpdateScrollBarsOnCreate compute the zoom again.
  if (!CanDraw()) return;
  const int margins = 2 * backgroundMargin_;
  switch (zoomMode_) {
    case rdzmFullPage:
      // The outer size less a scroll bar, so that the zoom does not depend
      // on whether bars are shown.
      SetZoom(std::min(MulDiv(Width() - VScrollBarWidth() - margins, 100, GetPageWidth()),
                       MulDiv(Height() - HScrollBarHeight() - margins, 100, GetPageHeight())));
      break;
    case rdzmPageWidth:
      // The client width is used here, so a shown vertical bar narrows the page.
      SetZoom(MulDiv(ClientWidth() - margins, 100, GetPageWidth()));
      break;
    case rdzmPercent:
      SetZoom(zoom_);
      break;
  }
}

void TCustomRDPrintPreview::SetZoom(int percent) {
  // A control smaller than its margins, or a page of no size, would give 0
  // or less: a page of no size and a click that switches back to nothing.
  percent = std::max(percent, 1);
  const int old = zoom_;
  // rememberedZoom_ keeps the zoom that 100 replaced.
  if (percent == 100 && zoom_ != 100) rememberedZoom_ = zoom_;
  zoom_ = percent;
  // zoom_ is stored even when the page cannot be drawn yet.
  if (!CanDraw()) return;
  zoomedWidth_ = MulDiv(GetPageWidth(), zoom_, 100);
  zoomedHeight_ = MulDiv(GetPageHeight(), zoom_, 100);
  InvalidatePage();
  ApplyScrollArea();
  UpdateCursor();
  // OnZoomChanged fires only on a real change; setting the same zoom again repaints without the
  // event.
  if (zoom_ != old && OnZoomChanged) OnZoomChanged(this);
}

plat::TSize TCustomRDPrintPreview::ScrollArea() const {
  const int margins = 2 * backgroundMargin_;
  switch (zoomMode_) {
    case rdzmFullPage:
      // In full-page mode the tiny area asks for no scrolling; in page-width mode only the height
      // scrolls.
      return {10, 10};
    case rdzmPageWidth:
      return {10, margins + zoomedHeight_};
    default:
      return {margins + zoomedWidth_, margins + zoomedHeight_};
  }
}

void TCustomRDPrintPreview::ApplyScrollArea() {
  // A scroll bar that comes or goes resizes the client area at once, and
  // the resize computes the zoom again; the area that holds at the end is
  // the one handed over.
  for (int pass = 0; pass < 2; ++pass) {
    const plat::TSize area = ScrollArea();
    const int unit = VerticalScrollUnit();
    // The height is rounded up to whole vertical units: 1005 pixels in units of 10 gives 101.
    UpdateScrollBars(area.cx, (area.cy + unit - 1) / unit, true, true);
    if (ScrollArea() == area) break;
  }
}

// --- Pages ---

void TCustomRDPrintPreview::InvalidatePage() { Viewport()->update(); }

void TCustomRDPrintPreview::SetPageNo(int pageNo) {
  pageNo_ = pageNo;
  InvalidatePage();
}

void TCustomRDPrintPreview::ShowFirstPage() { SetPageNo(1); }

void TCustomRDPrintPreview::ShowLastPage() {
  if (CanDraw()) SetPageNo(GetPagesCount());
}

void TCustomRDPrintPreview::ShowNextPage() {
  // Next stops at the last page, and Previous stops at page 1.
  if (CanDraw() && pageNo_ < GetPagesCount()) SetPageNo(pageNo_ + 1);
}

void TCustomRDPrintPreview::ShowPreviousPage() {
  if (pageNo_ > 1) SetPageNo(pageNo_ - 1);
}

// --- Properties ---

void TCustomRDPrintPreview::SetZoomInCursor(plat::TCursor value) {
  zoomInCursor_ = value;
  UpdateCursor();
}

void TCustomRDPrintPreview::SetZoomOutCursor(plat::TCursor value) {
  zoomOutCursor_ = value;
  UpdateCursor();
}

void TCustomRDPrintPreview::SetMarginsPen(const plat::TPen& pen) {
  // An equal pen causes no repaint.
  if (marginsPen_.SameAs(pen)) return;
  marginsPen_.Assign(pen);
  InvalidatePage();
}

void TCustomRDPrintPreview::SetClickMode(TRDClickMode value) {
  if (clickMode_ == value) return;
  clickMode_ = value;
  UpdateCursor();
}

namespace {
template <class T>
void SetAndRepaint(TCustomRDPrintPreview& preview, T& field, T value) {
  // The look setters use this, so an unchanged value causes no repaint.
  if (field == value) return;
  field = value;
  preview.InvalidatePage();
}
}  // namespace

void TCustomRDPrintPreview::SetPageBorderColor(plat::TColor value) { SetAndRepaint(*this, pageBorderColor_, value); }
void TCustomRDPrintPreview::SetShadowColor(plat::TColor value) { SetAndRepaint(*this, shadowColor_, value); }
void TCustomRDPrintPreview::SetShadowWidth(int value) { SetAndRepaint(*this, shadowWidth_, value); }
void TCustomRDPrintPreview::SetPageBorderWidth(int value) { SetAndRepaint(*this, pageBorderWidth_, value); }
void TCustomRDPrintPreview::SetBackgroundMargin(int value) { SetAndRepaint(*this, backgroundMargin_, value); }

void TCustomRDPrintPreview::UpdateCursor() {
  if (clickMode_ == rdcmNone)
    SetCursor(plat::crDefault);
  else
    SetCursor(zoom_ < SwitchTarget() ? zoomInCursor_ : zoomOutCursor_);
}

// --- Input ---

void TCustomRDPrintPreview::Loaded() {
  TRDScroller::Loaded();
  UpdateZoom();
}

void TCustomRDPrintPreview::Click() {
  TRDScroller::Click();
  if (clickMode_ != rdcmSwitchZoom) return;
  // A click leaves full-page or page-width mode, so the chosen percent holds on a resize.
  zoomMode_ = rdzmPercent;
  SetZoom(SwitchTarget());
}

void TCustomRDPrintPreview::MouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  // A click is a left press and release on the client area; the second
  // press of a double click starts none.
  if (button == plat::mbLeft) clicked_ = !(shift & plat::ssDouble);
  TRDScroller::MouseDown(button, shift, x, y);
  SetFocus();
}

void TCustomRDPrintPreview::MouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  const bool click = button == plat::mbLeft && clicked_;
  if (button == plat::mbLeft) clicked_ = false;
  TRDScroller::MouseUp(button, shift, x, y);
  // Click fires only for a release inside the client area after a left press that started a click;
  // a release outside does nothing.
  if (click && TRect(0, 0, ClientWidth(), ClientHeight()).Contains(x, y)) Click();
}

void TCustomRDPrintPreview::Resized() {
  TRDScroller::Resized();
  // Sizes set before the window exists wait for it (window creation
  // computes the zoom).
  if (HandleAllocated()) UpdateZoom();
}

void TCustomRDPrintPreview::UpdateScrollBarsOnCreate() {
  // Once the pages can be drawn, the zoom decides the scroll bars; otherwise the scroller sets
  // them up its own way.
  if (CanDraw())
    UpdateZoom();
  else
    TRDScroller::UpdateScrollBarsOnCreate();
}

// --- Painting ---

TRect TCustomRDPrintPreview::PageRect() const {
  const plat::TSize area = ScrollArea();
  // The page is centred in the larger of the client and the scroll area, then moved by the scroll
  // position, whose vertical part is in units. For example, with a client 600 wide and a page 400
  // wide, the left edge is (600-400)/2 = 100.
  const int areaWidth = std::max(ClientWidth(), area.cx);
  const int areaHeight = std::max(ClientHeight(), area.cy);
  TRect r = plat::Bounds((areaWidth - zoomedWidth_) / 2, (areaHeight - zoomedHeight_) / 2, zoomedWidth_, zoomedHeight_);
  r.Offset(-HPos(), -VPos() * VerticalScrollUnit());
  return r;
}

void TCustomRDPrintPreview::DrawMargins(TCanvas& canvas, const TRect& r, int pageNo) {
  canvas.Pen().Assign(marginsPen_);
  canvas.Brush().SetStyle(plat::bsClear);
}

void TCustomRDPrintPreview::Paint() {
  const int width = ClientWidth();
  const int height = ClientHeight();
  if (width <= 0 || height <= 0) return;
  // Everything is drawn off-screen so that the background, shadow and page reach the window
  // together.
  plat::TBitmap buffer(width, height);
  TCanvas& canvas = buffer.Canvas();
  canvas.Brush().SetStyle(plat::bsSolid);
  canvas.Brush().SetColor(Color());
  canvas.FillRect(TRect(0, 0, width, height));
  if (CanDraw()) {
    const TRect page = PageRect();
    if (shadowWidth_ > 0) {
      TRect shadow = page;
      // The shadow is the page rectangle shifted right and down; the page drawn next covers all of
      // it except its right and bottom strips.
      shadow.Offset(shadowWidth_, shadowWidth_);
      canvas.Brush().SetColor(shadowColor_);
      canvas.FillRect(shadow);
    }
    canvas.SaveDC();
    // The page image is clipped to the page rectangle, so anything drawn beyond it stays inside
    // the border.
    canvas.IntersectClipRect(page);
    DrawPageImage(canvas, page);
    canvas.RestoreDC();
    canvas.Pen().SetStyle(plat::psSolid);
    canvas.Pen().SetWidth(pageBorderWidth_);
    canvas.Pen().SetColor(pageBorderColor_);
    canvas.Brush().SetStyle(plat::bsClear);
    canvas.Rectangle(page);
    // DrawMargins is skipped entirely while the margins pen is clear.
    if (marginsPen_.Style() != plat::psClear) DrawMargins(canvas, page, pageNo_);
  }
  Canvas().Draw(0, 0, buffer);
}

// ---------------------------------------------------------------------------
// TRDPrintPreview

TRDPrintPreview::TRDPrintPreview(QWidget* parent) : TCustomRDPrintPreview(parent) {}

TRDPrintPreview::~TRDPrintPreview() { MarkDestroying(); }

void TRDPrintPreview::SetRDPrint(TCustomRDPrint* value) {
  if (rdPrint_ != value) {
    // Only this preview's connections to the old component are cut.
    if (rdPrint_) disconnect(rdPrint_, nullptr, this, nullptr);
    // The image of another component's page is not this one's.
    pageImage_.reset();
    rdPrint_ = value;
    if (value) connect(value, &QObject::destroyed, this, [this] { PrintRemoved(); });
  }
  // Palette mode and zoom are taken again even when the same component is set a second time.
  if (value) TakePaletteMode();
  UpdateZoom();
}

void TRDPrintPreview::PrintRemoved() {
  // Runs on the component's destroyed signal: the pointer and the image are dropped and the page
  // is repainted without them.
  rdPrint_ = nullptr;
  pageImage_.reset();
  InvalidatePage();
}

void TRDPrintPreview::TakePaletteMode() {
  if (rdPrint_) SetDoInPaletteMode(rdPrint_->RichDoc().DoInPaletteMode());
}

void TRDPrintPreview::SetCachePageImage(bool value) {
  if (cachePageImage_ == value) return;
  cachePageImage_ = value;
  // Turning caching off frees the kept image at once.
  if (!value) pageImage_.reset();
  InvalidatePage();
}

void TRDPrintPreview::SetZoomPercent(int percent) {
  // Percent mode is set first, so later UpdateZoom calls keep this zoom.
  SetZoomMode(rdzmPercent);
  SetZoom(percent);
}

void TRDPrintPreview::SetPageNo(int pageNo) {
  // Palette mode is read from the component each time a page is shown.
  TakePaletteMode();
  TCustomRDPrintPreview::SetPageNo(pageNo);
}

// Drawing happens only after FormatPages has run with a printer device context.
bool TRDPrintPreview::CanDraw() const { return rdPrint_ && rdPrint_->Ready() && rdPrint_->IsPrinterReady(); }

// Without a component the base's answers.
int TRDPrintPreview::GetPageWidth() const {
  return rdPrint_ ? rdPrint_->GetPaperWidth() : TCustomRDPrintPreview::GetPageWidth();
}

int TRDPrintPreview::GetPageHeight() const {
  return rdPrint_ ? rdPrint_->GetPaperHeight() : TCustomRDPrintPreview::GetPageHeight();
}

int TRDPrintPreview::GetPagesCount() const {
  return rdPrint_ ? rdPrint_->GetPageCount() : TCustomRDPrintPreview::GetPagesCount();
}

void TRDPrintPreview::Loaded() {
  TCustomRDPrintPreview::Loaded();
  UpdatePalette();
}

void TRDPrintPreview::DrawPageImage(TCanvas& canvas, const TRect& r) {
  if (!cachePageImage_) {
    if (rdPrint_) rdPrint_->DrawPreview(PageNo(), canvas, r);
    return;
  }
  // The image is recorded at the origin and drawn at r's corner, so scrolling keeps it; a size
  // change makes it be recorded again.
  const TRect atOrigin(0, 0, r.Width(), r.Height());
  // Pages made before their source changed are made again by the drawing
  // (FormatCount moves on then): an image of them is old.
  const bool pagesOutdated = rdPrint_ && rdPrint_->PagesCount() != rdPrint_->GetPageCount();
  const bool current = pageImage_ && rdPrint_ && !pagesOutdated && imagePageNo_ == PageNo() &&
                       imageRect_ == atOrigin && imageFormatCount_ == rdPrint_->FormatCount();
  if (!current) {
    pageImage_.reset();
    if (!rdPrint_) return;
    auto image = std::make_unique<plat::TMetafile>();
    image->SetWidth(atOrigin.Width());
    image->SetHeight(atOrigin.Height());
    {
      // The recording canvas lives only in this block, so recording ends before the image is
      // stored and drawn.
      plat::TMetafileCanvas recorder(*image);
      rdPrint_->DrawPreview(PageNo(), recorder, atOrigin);
    }
    pageImage_ = std::move(image);
    imagePageNo_ = PageNo();
    imageRect_ = atOrigin;
    imageFormatCount_ = rdPrint_->FormatCount();
  }
  canvas.Draw(r.Left, r.Top, *pageImage_);
}

void TRDPrintPreview::DrawMargins(TCanvas& canvas, const TRect& r, int pageNo) {
  TCustomRDPrintPreview::DrawMargins(canvas, r, pageNo);
  // The base sets the pen and brush, and the component draws the print-area rectangle scaled into
  // the page rectangle with them.
  if (rdPrint_) rdPrint_->DrawMarginsRect(canvas, r, pageNo);
}

}  // namespace richdoc
