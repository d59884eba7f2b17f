// The document data of the printable view (PtblRD.h): the source
// document's items laid out again at the printer's resolution, cut into
// pages, and any page drawn onto a printer canvas or, scaled, onto a
// preview canvas.
//
// - TCustomPrintableRDData: a data that shares its items with another
//   document and draws one page of its layout (DrawPage): the page
//   background, paragraph backgrounds and borders, text, and the items
//   that print themselves or through a bitmap (slices of items printed in
//   slices included). Its geometry is the print area's, kept here; it never
//   scrolls.
// - TCustomMainPtblRDData: the main page data: the page collection, the
//   printer's ratio and the margins in printer pixels, the layout on the
//   printer's device context and the pagination (FormatPages), the colour
//   mode and the transparent page.
// - TPrintableRDData: the page geometry from the printable view's margins
//   in millimetres (mirrored on even pages when asked) and the page events
//   of the print component.
//
// The printable data lays itself out only inside FormatPages, on the
// printer's canvas; any other request to format it (a resize of the view,
// a changed property) is passed over, so its layout is always a print
// layout.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/draw/Bitmap.h"
#include "platform/draw/Canvas.h"
#include "richdoc/core/base/RDGraphic.h"
#include "richdoc/core/view/RDRDData.h"
#include "richdoc/edit/print/pages/RDPages.h"

namespace richdoc {

class TCustomPrintableRD;
class TPrintableRD;
class TCustomRDPrint;
class TRDPrint;

class TCustomPrintableRDData : public TRichDocRDData {
 public:
  explicit TCustomPrintableRDData(TCustomRichDoc* owner);
  ~TCustomPrintableRDData() override;

  // The items are another document's (never created nor freed here).
  bool SharesItems() const override { return true; }

  // --- Page operations (neutral here; the main page data answers) ---
  // The document Y that the top of page pageNo's print area shows, less
  // the print area's top on the paper (printer pixels): an item at
  // document Y is drawn at Y - GetPageTop.
  virtual int GetPageTop(int pageNo) const { return 0; }
  // The same for the draw items after a slice that begins the page.
  virtual int GetPageTop2(int pageNo) const { return 0; }
  virtual int GetPrintAreaTop() const { return 0; }
  virtual int GetPrintAreaLeft(int pageNo) const { return 0; }
  // Before and after a page's content is drawn.
  virtual void DoPagePrepaint(plat::TCanvas& canvas, int pageNo, bool preview, bool correction) {}
  virtual void DoPagePostpaint(plat::TCanvas& canvas, int pageNo, bool preview) {}
  // The draw items of page pageNo: first, the slice it begins with
  // (firstPart, 0-based; -1 when none) and last.
  virtual void GetDrawItemsRange(int pageNo, int& first, int& firstPart, int& last) const;
  // Raises "Invalid page number is specified for printing" for a page
  // that is not there (nothing here).
  virtual void CheckPageNo(int pageNo) const {}
  virtual TRDColorMode GetColorMode() const { return rdcmPrinterColor; }
  // Draws page pageNo onto canvas in printer pixels (the canvas maps them
  // onto the paper or a preview). preview: drawn for a preview (pictures
  // kept for palettes are used); correction: text placed for the preview
  // (the canvas places every character where its printer position maps
  // to, so the text needs nothing more). Raises "Style of printable
  // TRichDoc component is not assigned" without a style sheet.
  virtual void DrawPage(int pageNo, plat::TCanvas& canvas, bool preview, bool correction);
  // Fills bitmap with what lies behind the draw item being drawn: the
  // page background picture at (left, top) (moved by the draw item's
  // scaled left and its Y on the page when relative), else the paragraph's
  // colour, else the page colour, else white.
  void DrawBackToBitmap(int left, int top, bool relative, const TRDScaleRatio& ratio, plat::TBitmap& bitmap);

  // The page being drawn (0 outside DrawPage).
  int DrawingPageNo() const { return pageNo_; }

  // --- Geometry: the print area (printer pixels), no scrolling ---
  int GetClientWidth() const override { return clientWidth_; }
  int GetClientHeight() const override { return clientHeight_; }
  int GetAreaWidth() const override { return areaWidth_; }
  void SetDocumentAreaSize(int width, int height, bool redraw) override { areaWidth_ = width; }
  void AdjustScrollStep() override {}
  void GetOrigin(int& x, int& y) const override {
    x = 0;
    y = 0;
  }
  int GetHOffs() const override { return 0; }
  int GetVOffs() const override { return 0; }
  void ScrollTo(int y, bool redraw) override {}
  void HScrollTo(int x) override {}
  void UpdateScrollBars() override {}
  void SetClientSize(int width, int height) {
    clientWidth_ = width;
    clientHeight_ = height;
  }

 private:
  class TPagePainter;
  friend class TPagePainter;

  int clientWidth_ = 0;
  int clientHeight_ = 0;
  int areaWidth_ = 0;
  // While a page is drawn: its background picture (or none), the draw item
  // being drawn and its Y, the page.
  std::unique_ptr<plat::TBitmap> pageBackground_;
  int drawItemNo_ = -1;
  int drawItemY_ = 0;
  int pageNo_ = 0;
};

class TCustomMainPtblRDData : public TCustomPrintableRDData {
 public:
  explicit TCustomMainPtblRDData(TCustomRichDoc* owner);
  ~TCustomMainPtblRDData() override;

  // --- Pages ---
  TRDPageCollection& Pages() { return pages_; }
  const TRDPageCollection& Pages() const { return pages_; }
  int PageCount() const { return pages_.Count(); }
  // Lays the document out on a device context of the current printer and
  // cuts it into pages; answers the page count (0 without a printer or
  // for an empty document). Progress goes to the print component.
  int FormatPages();
  // Whether the last FormatPages had a printer device context.
  bool IsPrinterReady() const { return printerReady_; }

  // --- Geometry of the last FormatPages (printer pixels) ---
  int TmpLM() const { return tmpLM_; }
  int TmpTM() const { return tmpTM_; }
  int TmpRM() const { return tmpRM_; }
  int TmpBM() const { return tmpBM_; }
  // The whole page: the print area and the margins around it.
  int FullPageWidth() const { return GetClientWidth() + tmpLM_ + tmpRM_; }
  int FullPageHeight() const { return GetClientHeight() + tmpTM_ + tmpBM_; }
  // Screen and printer pixels per inch.
  const TRDScaleRatio& PrinterRatio() const { return printerRatio_; }
  // The document's top and bottom margins: in screen pixels as the source
  // has them (SetDocumentSource), and in printer pixels of the last layout.
  int DocTopMargin() const { return docTopMargin_; }
  int DocBottomMargin() const { return docBottomMargin_; }
  void SetDocMargins(int top, int bottom) {
    docTopMargin_ = top;
    docBottomMargin_ = bottom;
  }
  int DocTopMarginPx() const { return docTopMarginPx_; }
  int DocBottomMarginPx() const { return docBottomMarginPx_; }

  // --- Settings of the print component ---
  // The page colour is not painted.
  bool TransparentBackground = false;
  TRDColorMode ColorMode = rdcmPrinterColor;

  // --- A printed range that continues a list (from a stored layout) ---
  // startsInPara: the range starts inside a paragraph, continuing list
  // listNo at level (-1, -1: none); endsInPara: it ends inside one.
  void SetContinuation(bool startsInPara, int listNo, int level, bool endsInPara);

  // --- Overrides ---
  int GetPageTop(int pageNo) const override;
  int GetPageTop2(int pageNo) const override;
  int GetPrintAreaTop() const override { return tmpTM_; }
  int GetPrintAreaLeft(int pageNo) const override { return tmpLM_; }
  void GetDrawItemsRange(int pageNo, int& first, int& firstPart, int& last) const override;
  void CheckPageNo(int pageNo) const override;
  TRDColorMode GetColorMode() const override { return ColorMode; }
  // Draws nothing for a page outside 1..PageCount().
  void DrawPage(int pageNo, plat::TCanvas& canvas, bool preview, bool correction) override;
  // The printer's ratio of the last layout, whatever the canvas.
  void GetScaleRatio(plat::TCanvas& canvas, TRDScaleRatio& ratio) override;
  bool GetExtraRange(int& listNo, int& level) override;
  // clNone with TransparentBackground.
  TColor GetColor() const override;
  // Lays out only inside FormatPages (see the file comment).
  void Format(bool keepPosition, bool reformat, bool notifyFlag, bool onlyTail, plat::TCanvas* canvas, int depth,
              bool noScroll) override;
  plat::TCanvas* GetFormatCanvas() override;
  // Also forgets the pages and the continued list.
  void Clear() override;
  // Shares the items of source (ShareItemsWith), whose marker list then
  // serves as this data's.
  void SetItemSource(TCustomRDData& source);
  // The marker list of the shared items: the source's own (a list of this
  // copy would take the markers away from it), never made nor freed here.
  IRDMarkerList* GetMarkers(bool create) override;
  void DestroyMarkers() override {}
  // The print component's image of the control (OnPrintComponent), else
  // the control painted into a bitmap.
  std::unique_ptr<plat::TBitmap> GetControlPrintImage(IRDControl& control) override;

  // The printable view and its print component.
  TCustomPrintableRD& PrintableView() const;
  TCustomRDPrint* PrintComponent() const;

 protected:
  // A device context of the current printer, or none.
  virtual std::unique_ptr<plat::TCanvas> CreatePrinterCanvas();
  // The page geometry on the printer's canvas: the ratio, the document
  // margins in printer pixels, the margins (0 here) and the print area.
  virtual void PreparePageGeometry(plat::TCanvas& printer);
  // Progress of pagination (the print component's OnFormatting).
  virtual void ReportProgress(int pageCompleted, TRDPrintingStep step);
  void SetPrinterMargins(int left, int top, int right, int bottom);

 private:
  // The page top of page pageNo whose start is startY.
  int PageTopOf(int pageNo, int startY) const;
  // The document whose items are shared (null: none).
  TCustomRDData* itemSource_ = nullptr;
  int docTopMarginPx_ = 0;
  int docBottomMarginPx_ = 0;
  plat::TCanvas* printerCanvas_ = nullptr;
  TRDScaleRatio printerRatio_;
  TRDPageCollection pages_;
  int docTopMargin_ = 0;
  int docBottomMargin_ = 0;
  int tmpLM_ = 0;
  int tmpTM_ = 0;
  int tmpRM_ = 0;
  int tmpBM_ = 0;
  int continuedListNo_ = -1;
  int continuedLevel_ = -1;
  bool printerReady_ = false;
  bool layingOut_ = false;
};

class TPrintableRDData : public TCustomMainPtblRDData {
 public:
  explicit TPrintableRDData(TCustomRichDoc* owner);

  // The left margin of even pages with mirrored margins (printer pixels).
  int MirroredLeftMargin() const { return mirroredLeftMargin_; }
  // Distance of a header and a footer from the paper's edges; no header or
  // footer document is ever attached, so they change nothing.
  int HeaderYMM = 10;
  int FooterYMM = 10;

  // With MirrorMargins, even pages take the mirrored left margin.
  int GetPrintAreaLeft(int pageNo) const override;
  // OnPagePrepaint (then the clip to the print area with ClipMargins) and
  // OnPagePostpaint of the print component.
  void DoPagePrepaint(plat::TCanvas& canvas, int pageNo, bool preview, bool correction) override;
  void DoPagePostpaint(plat::TCanvas& canvas, int pageNo, bool preview) override;

  TPrintableRD& View() const;

 protected:
  // The margins from the printable view's millimetres.
  void PreparePageGeometry(plat::TCanvas& printer) override;

 private:
  // The page rectangle and the print area of page pageNo (printer pixels).
  void PageRects(int pageNo, plat::TRect& pageRect, plat::TRect& printAreaRect) const;
  int mirroredLeftMargin_ = 0;
};

}  // namespace richdoc
