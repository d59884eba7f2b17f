// The print component: TRDPrint prints a rich document. It holds an
// invisible viewer of its own, the printable view (PtblRD.h), which shares
// the item list of a source viewer or editor (SetDocumentSource), lays it
// out again at the printer's resolution and cuts it into pages
// (FormatPages), and draws any page onto the printer (Print, PrintPages)
// or, scaled, onto a preview canvas (DrawPreview). Page geometry is set in
// millimetres and turned into printer pixels from the current printer's
// device context (plat::Printer()).
//
// Pages stay valid while the source document is unchanged; callers format
// the pages again after a change. Should a caller forget, the drawing
// entry points (DrawPreview, PrintPages) notice that the source's items
// or its style sheet changed since the pages were made and format the
// pages again first, and the page starts answer no pages until then.
//
// Window thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/draw/Bitmap.h"
#include "platform/draw/Canvas.h"
#include "richdoc/core/items/RDControl.h"
#include "richdoc/core/layout/CRDFormattedData.h"
#include "richdoc/core/view/RichDoc.h"
#include "richdoc/edit/print/PtblRD.h"
#include "richdoc/edit/print/pages/RDPages.h"

namespace richdoc {

class TCustomRDPrint;
class TRDPrint;

// The picture of an embedded control that is printed: the handler may put
// one into ComponentImage (else the control is painted into a bitmap).
using TRDPrintComponentEvent =
    std::function<void(TCustomRDPrint* Sender, IRDControl* PrintMe, std::unique_ptr<plat::TBitmap>& ComponentImage)>;
// Progress of pagination and of printing (Sender: the printable view).
using TRDPrintingEvent = std::function<void(TCustomRichDoc* Sender, int PageCompleted, TRDPrintingStep Step)>;
// Before and after a page's content is drawn: the canvas in printer pixels,
// the whole page and its print area.
using TRDPagePrepaintEvent = std::function<void(TRDPrint* Sender, int PageNo, plat::TCanvas& Canvas, bool Preview,
                                                const plat::TRect& PageRect, const plat::TRect& PrintAreaRect)>;

class TCustomRDPrint : public QObject, public IRDPageStarts {
  Q_OBJECT

 public:
  ~TCustomRDPrint() override;

  // --- Properties ---
  // Text placed for the preview when a page is drawn for preview (True
  // when made).
  bool PreviewCorrection() const { return previewCorrection_; }
  void SetPreviewCorrection(bool value) { previewCorrection_ = value; }
  // The page colour is not painted (False when made).
  bool TransparentBackground() const;
  void SetTransparentBackground(bool value);
  // How colours print (rdcmPrinterColor when made).
  TRDColorMode ColorMode() const;
  void SetColorMode(TRDColorMode value);
  // True once FormatPages has run.
  bool Ready() const { return ready_; }
  // Extra offset of the document's start on the first page (printer
  // pixels); printing sets it to 0.
  int StartAt() const { return startAt_; }
  void SetStartAt(int value) { startAt_ = value; }
  // The height used on the last page (printer pixels; set by pagination).
  int EndAt() const { return endAt_; }
  void SetEndAt(int value) { endAt_ = value; }
  // 0..9999: raised by one at each FormatPages (after 9999 it becomes 0),
  // so that a page image made for one pagination is known to be old.
  int FormatCount() const { return formatCount_; }

  // The printable view (owned, made with the component, never replaced).
  TCustomPrintableRD& RichDoc() const { return *richDoc_; }

  // --- The document ---
  // Shares the source's item list (not copied, not freed here) and copies
  // its left and right margins, its top and bottom margins (put on every
  // page), style sheet, palette mode, background picture and style, colour
  // and reading order. Earlier pages are dropped; nothing is paginated.
  // The source must outlive the pages (a source destroyed first leaves the
  // component without a document).
  void SetDocumentSource(TCustomRichDoc* richDoc);
  TCustomRichDoc* DocumentSource() const { return source_.data(); }

  // --- Pages ---
  // Raises FormatCount, lays the document out for the current printer and
  // cuts it into pages (GetPageCount reads how many); sets Ready. The
  // printable view first takes the source's style sheet as it is now (a
  // sheet destroyed since leaves it none); without a sheet there are no
  // pages.
  void FormatPages();
  // Pages of the last FormatPages (0 before, without a printer, or for an
  // empty document).
  int GetPageCount() const;
  // Whether the last FormatPages had a printer device context.
  bool IsPrinterReady() const;
  // The whole paper in screen pixels (the preview's page size at 100 %).
  int GetPaperWidth() const;
  int GetPaperHeight() const;

  // --- Printing ---
  // PrintPages (1, GetPageCount(), ...).
  void Print(const std::string& title, int copies, bool collate);
  // Prints pages firstPageNo..lastPageNo (1-based; clamped to the pages
  // there are; nothing when the range is empty) on the current printer as
  // one job named title: copies (at least 1) made by the printer when it
  // can, else by repeating the pages, collated as asked. The printer's
  // copy count and collation are restored afterwards, also when printing
  // fails (the job is then aborted and the error passed on).
  void PrintPages(int firstPageNo, int lastPageNo, const std::string& title, int copies, bool collate);

  // --- Preview ---
  // Draws page pageNo scaled into r (canvas pixels): the rectangle is
  // filled white, then the page is drawn through a scaling mapping.
  // Nothing for a page that is not there.
  void DrawPreview(int pageNo, plat::TCanvas& canvas, const plat::TRect& r);
  // The print area of page pageNo scaled into r, drawn with the canvas's
  // pen and brush.
  void DrawMarginsRect(plat::TCanvas& canvas, const plat::TRect& r, int pageNo);

  // --- Page starts (the viewer's soft page breaks) ---
  // GetPageCount(), or 0 while the source changed since the pages were
  // made.
  int PagesCount() const override;
  // Item and offset where page pageNo starts; extraData -1, or where
  // inside an item printed in slices the page begins. -1, 0, -1 for a page
  // that is not there.
  void GetPageStart(int pageNo, int& itemNo, int& offset, int& extraData) const override;

  // After being set up in code: the printable view refreshes its palette
  // information.
  virtual void Loaded();

  // The picture of a printed control (see TRDPrintComponentEvent).
  TRDPrintComponentEvent OnPrintComponent;

 protected:
  // Makes the printable view (the virtual constructor of the view).
  using TRichDocFactory = std::function<std::unique_ptr<TCustomPrintableRD>(TCustomRDPrint* owner)>;
  TCustomRDPrint(QObject* owner, const TRichDocFactory& createRichDoc);

  // Progress of pagination and of printing (nothing here; TRDPrint raises
  // its events).
  virtual void DoFormatting(int pageCompleted, TRDPrintingStep step) {}
  virtual void DoSendingToPrinter(int pageCompleted, TRDPrintingStep step) {}

 private:
  friend class TCustomMainPtblRDData;
  // Pagination progress from the page data.
  void Formatting(int pageCompleted, TRDPrintingStep step) { DoFormatting(pageCompleted, step); }
  // A fingerprint of the source's items (their objects, kinds, paragraphs,
  // options and text) and of the style sheets (the view's and the
  // source's).
  uint64_t SourceStamp() const;
  bool SourceChanged() const;
  // Formats the pages again when the source changed since they were made.
  void RefreshIfSourceChanged();
  // The source went away: the view forgets its items.
  void SourceDestroyed();

  // The empty item list the view shares while it has no source.
  TCustomRDData noSource_;
  std::unique_ptr<TCustomPrintableRD> richDoc_;
  QPointer<TCustomRichDoc> source_;
  QMetaObject::Connection sourceConnection_;
  bool previewCorrection_ = true;
  bool ready_ = false;
  int startAt_ = 0;
  int endAt_ = 0;
  int formatCount_ = 0;
  uint64_t pagesStamp_ = 0;
};

class TRDPrint : public TCustomRDPrint {
  Q_OBJECT

 public:
  explicit TRDPrint(QObject* owner = nullptr);
  ~TRDPrint() override;

  TPrintableRD& RichDoc() const { return static_cast<TPrintableRD&>(TCustomRDPrint::RichDoc()); }

  // --- Properties ---
  // Drawing of a page is clipped to its print area (False when made).
  bool ClipMargins() const { return clipMargins_; }
  void SetClipMargins(bool value) { clipMargins_ = value; }
  // Kept in the printable view: mirrored margins (even pages take the
  // right margin as their left one) and the margins in millimetres (20
  // each when made).
  bool MirrorMargins() const { return RichDoc().MirrorMargins; }
  void SetMirrorMargins(bool value) { RichDoc().MirrorMargins = value; }
  int LeftMarginMM() const { return RichDoc().LeftMarginMM; }
  void SetLeftMarginMM(int value) { RichDoc().LeftMarginMM = value; }
  int RightMarginMM() const { return RichDoc().RightMarginMM; }
  void SetRightMarginMM(int value) { RichDoc().RightMarginMM = value; }
  int TopMarginMM() const { return RichDoc().TopMarginMM; }
  void SetTopMarginMM(int value) { RichDoc().TopMarginMM = value; }
  int BottomMarginMM() const { return RichDoc().BottomMarginMM; }
  void SetBottomMarginMM(int value) { RichDoc().BottomMarginMM = value; }
  // Kept in the page data: distance of a header and a footer from the
  // paper's edges (10 each; no header or footer is ever attached, so they
  // change nothing).
  int HeaderYMM() const { return RichDoc().PageData().HeaderYMM; }
  void SetHeaderYMM(int value) { RichDoc().PageData().HeaderYMM = value; }
  int FooterYMM() const { return RichDoc().PageData().FooterYMM; }
  void SetFooterYMM(int value) { RichDoc().PageData().FooterYMM = value; }

  // --- Events ---
  // Progress of pagination and of printing: step rdpsStarting with 0,
  // rdpsProceeding with each completed page, rdpsFinished.
  TRDPrintingEvent OnFormatting;
  TRDPrintingEvent OnSendingToPrinter;
  // Around the content of every page drawn (printed or previewed).
  TRDPagePrepaintEvent OnPagePrepaint;
  TRDPagePrepaintEvent OnPagePostpaint;

 protected:
  void DoFormatting(int pageCompleted, TRDPrintingStep step) override;
  void DoSendingToPrinter(int pageCompleted, TRDPrintingStep step) override;

 private:
  bool clipMargins_ = false;
};

}  // namespace richdoc
