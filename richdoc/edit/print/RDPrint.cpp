/*
 * Implements the print component: it hands a source document's shared items to its invisible
 * printable view, asks the view's page data to cut them into pages, and draws those pages onto the
 * printer or a preview canvas. SetDocumentSource copies the source's look and clears Ready.
 * FormatPages paginates and stores a fingerprint of the source (SourceStamp) in pagesStamp_.
 * PrintPages and DrawPreview compare a fresh fingerprint with the stored one and paginate again
 * first when they differ, while PagesCount answers 0 in that state. A destroyed source is noticed
 * through its destroyed signal, and the view then falls back to the empty item list noSource_.
 */
#include "richdoc/edit/print/RDPrint.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "platform/core/MathUtil.h"
#include "platform/print/Printers.h"
#include "richdoc/core/style/RDStyle.h"

namespace richdoc {

namespace {

// Mixes a value into a running fingerprint.
void Mix(uint64_t& stamp, uint64_t value) {
  // The stamp's own shifted bits are folded in with each value, so the result depends on the order
  // of the values as well as on the values themselves; swapping two items changes the stamp.
  stamp ^= value + 0x9E3779B97F4A7C15ull + (stamp << 6) + (stamp >> 2);
}

}  // namespace

// ===========================================================================
// TCustomRDPrint
// ===========================================================================

TCustomRDPrint::TCustomRDPrint(QObject* owner, const TRichDocFactory& createRichDoc) : QObject(owner) {
  // The factory makes the derived view (a TPrintableRD for TRDPrint). Until a source is set, the
  // page data shares the empty noSource_ list, so it has an item list to read from the start.
  richDoc_ = createRichDoc(this);
  richDoc_->PageData().SetItemSource(noSource_);
}

TCustomRDPrint::~TCustomRDPrint() {
  // The signal is cut first, so a source destroyed later cannot reach SourceDestroyed on a
  // component being torn down. The view is freed here while noSource_, which it may share, still
  // exists.
  QObject::disconnect(sourceConnection_);
  richDoc_.reset();
}

// These two properties are kept in the page data, not in the component.
bool TCustomRDPrint::TransparentBackground() const { return richDoc_->PageData().TransparentBackground; }

void TCustomRDPrint::SetTransparentBackground(bool value) { richDoc_->PageData().TransparentBackground = value; }

TRDColorMode TCustomRDPrint::ColorMode() const { return richDoc_->PageData().ColorMode; }

void TCustomRDPrint::SetColorMode(TRDColorMode value) { richDoc_->PageData().ColorMode = value; }

void TCustomRDPrint::SetDocumentSource(TCustomRichDoc* richDoc) {
  // Only the newest source's destruction should reach SourceDestroyed. Ready stays false until
  // FormatPages runs again, so the preview's CanDraw answers false meanwhile.
  QObject::disconnect(sourceConnection_);
  source_ = richDoc;
  ready_ = false;
  TCustomPrintableRD& view = *richDoc_;
  TCustomMainPtblRDData& data = view.PageData();
  // The page data lays out only for pages, so nothing set here formats it.
  if (!richDoc) {
    data.SetItemSource(noSource_);
    return;
  }
  // The source's list is shared, not copied.
  data.SetItemSource(richDoc->RDData());
  view.SetLeftMargin(richDoc->LeftMargin());
  view.SetRightMargin(richDoc->RightMargin());
  // The top and bottom margins go to the page data, which puts them on every page; the view's own
  // are 0.
  data.SetDocMargins(richDoc->TopMargin(), richDoc->BottomMargin());
  view.SetStyle(richDoc->Style());
  view.SetDoInPaletteMode(richDoc->DoInPaletteMode());
  const TGraphic* picture = richDoc->BackgroundBitmap();
  view.SetBackgroundBitmap(picture ? picture->Clone() : nullptr);
  view.SetBackgroundStyle(richDoc->BackgroundStyle());
  view.SetColor(richDoc->Color());
  view.SetBiDiMode(richDoc->BiDiMode());
  // The source's text-width limits are not taken: both are set to 0.
  view.SetMinTextWidth(0);
  view.SetMaxTextWidth(0);
  // The lambda has this as its context object, so Qt drops the connection if the component dies
  // first. The handle is kept so that the next SetDocumentSource or the destructor can cut it.
  sourceConnection_ = connect(richDoc, &QObject::destroyed, this, [this] { SourceDestroyed(); });
}

void TCustomRDPrint::SourceDestroyed() {
  // The source's items are gone already: the view shares nothing of them
  // any more, and its pages go with its layout.
  source_ = nullptr;
  ready_ = false;
  // The page data lets go of the dead list before it is pointed at noSource_. With ready_ false,
  // the preview stops drawing.
  richDoc_->PageData().ForgetSharedItems();
  richDoc_->PageData().SetItemSource(noSource_);
}

void TCustomRDPrint::FormatPages() {
  // The count wraps from 9999 to 0. A cached preview image records the count it was made with, so
  // a pagination since then shows as a different number.
  formatCount_ = formatCount_ >= 9999 ? 0 : formatCount_ + 1;
  // The pages are made with the sheet the source has now: one it was given
  // since SetDocumentSource, or none when its sheet was destroyed.
  if (source_) richDoc_->SetStyle(source_->Style());
  richDoc_->SetVScrollVisible(false);
  richDoc_->SetHScrollVisible(false);
  richDoc_->PageData().FormatPages();
  // The stamp is taken after pagination, from the same items and sheet the pages were made from; a
  // later mismatch makes SourceChanged true.
  pagesStamp_ = SourceStamp();
  ready_ = true;
}

int TCustomRDPrint::GetPageCount() const { return richDoc_->PageData().PageCount(); }

bool TCustomRDPrint::IsPrinterReady() const { return richDoc_->PageData().IsPrinterReady(); }

int TCustomRDPrint::GetPaperWidth() const {
  // Converts the page width from printer pixels to screen pixels. For example, 4960 printer pixels
  // at 600 PPI on a 96 PPI screen gives 4960*96/600 = 793. With no printer ratio (DevicePPIX 0)
  // the answer is 0 instead of a division by zero.
  const TRDScaleRatio& ratio = richDoc_->PageData().PrinterRatio();
  return ratio.DevicePPIX > 0 ? plat::MulDiv(richDoc_->PageData().FullPageWidth(), ratio.ScreenPPIX, ratio.DevicePPIX)
                              : 0;
}

int TCustomRDPrint::GetPaperHeight() const {
  const TRDScaleRatio& ratio = richDoc_->PageData().PrinterRatio();
  return ratio.DevicePPIY > 0 ? plat::MulDiv(richDoc_->PageData().FullPageHeight(), ratio.ScreenPPIY, ratio.DevicePPIY)
                              : 0;
}

// ---------------------------------------------------------------------------
// Printing

void TCustomRDPrint::Print(const std::string& title, int copies, bool collate) {
  PrintPages(1, GetPageCount(), title, copies, collate);
}

void TCustomRDPrint::PrintPages(int firstPageNo, int lastPageNo, const std::string& title, int copies, bool collate) {
  // Refreshing first makes the clamping below use the count of pages that match the source.
  RefreshIfSourceChanged();
  firstPageNo = std::max(firstPageNo, 1);
  lastPageNo = std::min(lastPageNo, GetPageCount());
  // For example, firstPageNo 5 with 3 pages: lastPageNo clamps to 3, 3 < 5, so nothing is printed
  // and no rdpsStarting is reported.
  if (lastPageNo < firstPageNo) return;
  copies = std::max(copies, 1);
  startAt_ = 0;
  DoSendingToPrinter(0, rdpsStarting);

  plat::TPrinter& printer = plat::Printer();
  printer.SetTitle(title);
  // The printer's own copy count and collation are saved before the job changes them.
  const int savedCopies = printer.Copies();
  const bool savedCollate = printer.Collate();
  bool settingsChanged = false;
  bool begun = false;
  // What the job changed of the printer's settings is put back however it
  // ends.
  auto restore = [&] {
    // Nothing is restored before the first setter has run, or while the printer still reports a
    // job in progress.
    if (!settingsChanged || printer.Printing()) return;
    printer.SetCopies(savedCopies);
    printer.SetCollate(savedCollate);
  };
  try {
    const bool printerCopies = (printer.Capabilities() & plat::pcCopies) != 0;
    // The flag is set before the setters, so a throw from either of them still leads to a restore.
    settingsChanged = true;
    // When the printer makes copies itself, each page is sent once (rounds 1). Otherwise the
    // printer is set to 1 copy and the loops repeat the pages copies times.
    printer.SetCopies(printerCopies ? copies : 1);
    printer.SetCollate(collate);
    const int rounds = printerCopies ? 1 : copies;
    printer.BeginDoc();
    begun = true;
    TCustomMainPtblRDData& data = richDoc_->PageData();
    // NewPage follows every sheet except the very last, so the job does not end with a blank page.
    auto send = [&](int pageNo, bool lastSheet) {
      data.DrawPage(pageNo, printer.Canvas(), false, false);
      DoSendingToPrinter(pageNo, rdpsProceeding);
      if (!lastSheet) printer.NewPage();
    };
    // With 2 copies of pages 1..3, collated sends 1,2,3,1,2,3 and uncollated sends 1,1,2,2,3,3.
    // When the printer makes the copies, rounds is 1 and both orders send 1,2,3.
    if (collate) {
      for (int round = 1; round <= rounds; ++round)
        for (int pageNo = firstPageNo; pageNo <= lastPageNo; ++pageNo)
          send(pageNo, round == rounds && pageNo == lastPageNo);
    } else {
      for (int pageNo = firstPageNo; pageNo <= lastPageNo; ++pageNo)
        for (int round = 1; round <= rounds; ++round) send(pageNo, round == rounds && pageNo == lastPageNo);
    }
    printer.EndDoc();
  } catch (...) {
    // Only a job that BeginDoc started and that is still running is aborted; after the settings
    // are restored, the exception is passed on.
    if (begun && printer.Printing()) printer.Abort();
    restore();
    throw;
  }
  restore();
  // rdpsFinished is reported only for a job that completed; a failed job ends with the rethrow
  // instead.
  DoSendingToPrinter(0, rdpsFinished);
}

// ---------------------------------------------------------------------------
// Preview

void TCustomRDPrint::DrawPreview(int pageNo, plat::TCanvas& canvas, const plat::TRect& r) {
  // Refreshing first makes the preview draw pages made from the source as it is now.
  RefreshIfSourceChanged();
  // The canvas's mapping, clip and pixels per inch are as they were
  // afterwards.
  struct TCanvasScope {
    plat::TCanvas& canvas;
    int level;
    int pixelsPerInch;
    ~TCanvasScope() {
      canvas.Font().SetPixelsPerInch(pixelsPerInch);
      canvas.RestoreDC(level);
    }
  } scope{canvas, canvas.SaveDC(), canvas.Font().PixelsPerInch()};
  // MM_TEXT is set for the fill, so r is read in canvas pixels before any scaling is set up.
  canvas.SetMapMode(plat::MM_TEXT);
  canvas.Brush().SetStyle(plat::bsSolid);
  canvas.Brush().SetColor(clWhite);
  canvas.Pen().SetColor(clWhite);
  canvas.FillRect(r);
  const int width = richDoc_->PageData().FullPageWidth();
  const int height = richDoc_->PageData().FullPageHeight();
  // The white fill still happens for a page of no size, for example before FormatPages or without
  // a printer.
  if (width <= 0 || height <= 0 || r.Width() <= 0 || r.Height() <= 0) return;
  // The page in printer pixels mapped onto r; fonts are made at the
  // printer's size inside the mapping.
  canvas.SetMapMode(plat::MM_ANISOTROPIC);
  // The window extent is the page in printer pixels and the viewport extent is r. For example, a
  // 4960x7016 page in a 496x701 rectangle scales by about 1/10, with each axis scaled on its own.
  canvas.SetWindowExt(width, height);
  canvas.SetViewportExt(r.Width(), r.Height());
  canvas.SetViewportOrg(r.Left, r.Top);
  // Fonts are sized at the printer's vertical PPI, so text is laid out at its printed size and
  // shrinks with the mapping.
  canvas.Font().SetPixelsPerInch(richDoc_->PageData().PrinterRatio().DevicePPIY);
  richDoc_->PageData().DrawPage(pageNo, canvas, true, previewCorrection_);
}

void TCustomRDPrint::DrawMarginsRect(plat::TCanvas& canvas, const plat::TRect& r, int pageNo) {
  const TCustomMainPtblRDData& data = richDoc_->PageData();
  const int width = data.FullPageWidth();
  const int height = data.FullPageHeight();
  if (width <= 0 || height <= 0) return;
  // The print area's left edge can vary by page. Each edge is scaled from printer pixels into r:
  // for example, left 472 of width 4960 into an r 496 wide gives 472*496/4960 = 47.
  const int left = data.GetPrintAreaLeft(pageNo);
  canvas.Rectangle(r.Left + plat::MulDiv(left, r.Width(), width), r.Top + plat::MulDiv(data.TmpTM(), r.Height(), height),
                   r.Left + plat::MulDiv(left + data.GetClientWidth(), r.Width(), width),
                   r.Top + plat::MulDiv(data.TmpTM() + data.GetClientHeight(), r.Height(), height));
}

// ---------------------------------------------------------------------------
// Page starts

int TCustomRDPrint::PagesCount() const { return SourceChanged() ? 0 : GetPageCount(); }

void TCustomRDPrint::GetPageStart(int pageNo, int& itemNo, int& offset, int& extraData) const {
  // These defaults mean "no page" and are kept whenever a check below fails.
  itemNo = -1;
  offset = 0;
  extraData = -1;
  const TCustomMainPtblRDData& data = richDoc_->PageData();
  if (pageNo < 1 || pageNo > data.PageCount()) return;
  // Pages are 1-based for callers and 0-based in the list.
  const TRDPageInfo& page = *data.Pages()[pageNo - 1];
  if (page.StartDrawItemNo < 0 || page.StartDrawItemNo >= data.DrawItems().Count()) return;
  const TRDDrawLineInfo& line = *data.DrawItems()[page.StartDrawItemNo];
  if (line.ItemNo < 0 || line.ItemNo >= data.ItemCount()) return;
  // Text items are converted at position 1 of their draw item, other items at 0.
  const TRDItemPosition pos =
      data.DrawItemPosToItemPos(page.StartDrawItemNo, data.IsTextItem(line.ItemNo) ? 1 : 0);
  itemNo = pos.ItemNo;
  offset = pos.Offset;
  // A StartPart above 0 marks a page that starts inside an item printed in slices, and part
  // StartPart-1 gives where that slice begins. A StartPart of 0 leaves extraData at -1.
  if (page.StartPart > 0) extraData = line.GetPartPosition(page.StartPart - 1);
}

// ---------------------------------------------------------------------------
// Changes of the source

uint64_t TCustomRDPrint::SourceStamp() const {
  const TCustomMainPtblRDData& data = richDoc_->PageData();
  uint64_t stamp = 0;
  // The list's address, the view's sheet and the source's current sheet are mixed in, so a
  // different list or a replaced sheet changes the stamp even when the items are the same.
  Mix(stamp, reinterpret_cast<uintptr_t>(&data.Items()));
  Mix(stamp, reinterpret_cast<uintptr_t>(data.GetStyle()));
  Mix(stamp, reinterpret_cast<uintptr_t>(source_ ? source_->Style() : nullptr));
  Mix(stamp, static_cast<uint64_t>(data.ItemCount()));
  const std::hash<std::string_view> hashText;
  // Each item's address, style number, paragraph number, options and raw text are mixed in. The
  // work grows with the item count and runs on each PagesCount call and each refreshing entry
  // point.
  for (int i = 0; i < data.ItemCount(); ++i) {
    const TCustomRDItemInfo* item = data.GetItem(i);
    Mix(stamp, reinterpret_cast<uintptr_t>(item));
    Mix(stamp, static_cast<uint32_t>(item->StyleNo));
    Mix(stamp, static_cast<uint32_t>(item->ParaNo));
    Mix(stamp, item->ItemOptions.Word());
    Mix(stamp, hashText(data.GetItemTextRaw(i)));
  }
  return stamp;
}

// Before the first FormatPages, or after a source change cleared ready_, this answers false.
bool TCustomRDPrint::SourceChanged() const { return ready_ && SourceStamp() != pagesStamp_; }

void TCustomRDPrint::RefreshIfSourceChanged() {
  if (SourceChanged()) FormatPages();
}

void TCustomRDPrint::Loaded() { richDoc_->UpdatePalette(); }

// ===========================================================================
// TRDPrint
// ===========================================================================

TRDPrint::TRDPrint(QObject* owner)
    : TCustomRDPrint(owner, [](TCustomRDPrint* print) { return std::make_unique<TPrintableRD>(print); }) {}

TRDPrint::~TRDPrint() = default;

void TRDPrint::DoFormatting(int pageCompleted, TRDPrintingStep step) {
  // The printable view is passed as Sender; an unset event is skipped.
  if (OnFormatting) OnFormatting(&RichDoc(), pageCompleted, step);
}

void TRDPrint::DoSendingToPrinter(int pageCompleted, TRDPrintingStep step) {
  if (OnSendingToPrinter) OnSendingToPrinter(&RichDoc(), pageCompleted, step);
}

}  // namespace richdoc
