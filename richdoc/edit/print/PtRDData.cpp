/*
 * Draws a laid-out document one page at a time onto a printer or preview canvas, and lays out and
 * paginates the main printable document. DrawPage saves the canvas state and hands the page to a
 * TPagePainter, which walks the page's range of draw items: first the page background, then at
 * each paragraph start a background and border, then each item as text, as a direct print, or
 * through a bitmap filled with what lies behind it. While a page is drawn, the data holds the
 * current draw item, its canvas top, the page number and the page background bitmap, and the scope
 * in DrawPage resets all four afterwards. FormatPages creates a printer canvas, sets the page
 * geometry and runs Format, which does nothing unless layingOut_ is set; it then paginates into
 * pages_, which GetPageTop and GetDrawItemsRange read. TPrintableRDData adds millimetre margins, a
 * mirrored left margin on even pages, and the print component's prepaint and postpaint events.
 */
#include "richdoc/edit/print/PtRDData.h"

#include <QImage>
#include <QWidget>
#include <algorithm>
#include <climits>

#include "platform/core/MathUtil.h"
#include "platform/print/Printers.h"
#include "richdoc/core/base/RDError.h"
#include "richdoc/core/base/RDFuncs.h"
#include "richdoc/core/data/RDMarkerHooks.h"
#include "richdoc/core/items/RDItem.h"
#include "richdoc/core/layout/RDPrintParts.h"
#include "richdoc/core/style/RDStyle.h"
#include "richdoc/core/text/RDBackground.h"
#include "richdoc/core/text/RDText.h"
#include "richdoc/core/view/RDWidgetControl.h"
#include "richdoc/edit/print/PtblRD.h"
#include "richdoc/edit/print/RDPrint.h"

namespace richdoc {

using plat::TCanvas;
using plat::TRect;

namespace {

// The colour the page or a paragraph is filled with in a colour mode: the
// two black-and-white modes print on white paper.
TColor FillColor(TColor color, TRDColorMode mode) {
  // Every other mode goes through ApplyColorMode.
  if (mode == rdcmBlackAndWhite || mode == rdcmBlackOnWhite) return clWhite;
  return ApplyColorMode(color, mode);
}

// A control painted into a bitmap of its size: the widget of a widget
// control renders itself and its children.
std::unique_ptr<plat::TBitmap> ControlToBitmap(IRDControl& control) {
  // Only a TRDWidgetControl has a widget to render; any other control, or one with zero width or
  // height, gives null.
  auto* widgetControl = dynamic_cast<TRDWidgetControl*>(&control);
  QWidget* widget = widgetControl ? widgetControl->Widget() : nullptr;
  if (!widget || control.Width() <= 0 || control.Height() <= 0) return nullptr;
  // Filled white first, so parts the widget leaves unpainted print as white.
  QImage image(control.Width(), control.Height(), QImage::Format_RGB32);
  image.fill(Qt::white);
  widget->render(&image);
  return std::make_unique<plat::TBitmap>(image);
}

}  // namespace

// ===========================================================================
// Drawing one page
// ===========================================================================

// One run of DrawPage: the page's range of draw items drawn onto the
// canvas in printer pixels.
class TCustomPrintableRDData::TPagePainter {
 public:
  // Holds references to the data, canvas, style sheet and draw lines, so it must not outlive the
  // DrawPage call that makes it.
  TPagePainter(TCustomPrintableRDData& data, TCanvas& canvas, int pageNo, bool preview)
      : data_(data), canvas_(canvas), style_(*data.GetStyle()), lines_(data.DrawItems()), pageNo_(pageNo),
        preview_(preview) {}

  void Run(bool correction);

 private:
  const TRDDrawLineInfo& Line(int i) const { return *lines_.GetLine(i); }
  bool IsParaStart(int i) const { return data_.IsParaStartDrawItem(i); }
  // The draw item i begins the page with one of its slices.
  bool BeginsWithSlice(int i) const { return i == first_ && firstPart_ >= 0; }
  // The slice of draw item i that this page shows (-1: the whole item).
  int SliceOf(int i) const {
    // A draw item split into parts that does not begin the page starts at its first part (0); a
    // draw item without parts is drawn whole (-1).
    if (BeginsWithSlice(i)) return firstPart_;
    return Line(i).HasParts() && Line(i).PartCount() > 0 ? 0 : -1;
  }
  // The printed height of draw item i on this page (printer pixels).
  int HeightOnPage(int i) const;
  // The draw item's top on the canvas.
  int CanvasTop(int i) const { return BeginsWithSlice(i) ? -pageTop_ : Line(i).Top - pageTop_; }

  void PaintPageBackground();
  void PaintParagraph(int i);
  void PaintText(int i);
  void PaintNonText(int i);

  TCustomPrintableRDData& data_;
  TCanvas& canvas_;
  TRDStyle& style_;
  const TRDDrawLines& lines_;
  const int pageNo_;
  const bool preview_;
  TRDScaleRatio ratio_;
  TRDColorMode mode_ = rdcmPrinterColor;
  int first_ = 0;
  int firstPart_ = -1;
  int last_ = -1;
  int pageTop_ = 0;
  int areaLeft_ = 0;
  TBitmapGraphic itemBitmap_;
};

int TCustomPrintableRDData::TPagePainter::HeightOnPage(int i) const {
  const int slice = SliceOf(i);
  const auto* multi = dynamic_cast<const TRDMultiDrawItemInfo*>(&Line(i));
  // Example: slice 1 of a multi-part item with part heights 300 and 200 gives 200; a slice index
  // past the parts list falls back to the whole line height.
  if (slice >= 0 && multi && slice < multi->PartsList.Count()) return multi->PartsList[slice]->Height;
  return Line(i).Height;
}

void TCustomPrintableRDData::TPagePainter::Run(bool correction) {
  // The correction of text for the preview is the canvas's own: every
  // character is placed where its printer position maps to.
  data_.GetScaleRatio(canvas_, ratio_);
  // The base class gives the whole document with no slice; the main data reads the range from
  // pages_.
  data_.GetDrawItemsRange(pageNo_, first_, firstPart_, last_);
  pageTop_ = data_.GetPageTop(pageNo_);
  areaLeft_ = data_.GetPrintAreaLeft(pageNo_);
  mode_ = data_.GetColorMode();
  canvas_.Brush().SetStyle(plat::bsClear);
  PaintPageBackground();
  data_.DoPagePrepaint(canvas_, pageNo_, preview_, correction);
  // Clamped to the draw item count, and the loop starts at 0 or later, so the walk stays inside
  // the draw items.
  last_ = std::min(last_, lines_.Count() - 1);
  for (int i = std::max(first_, 0); i <= last_; ++i) {
    // Published so DrawBackToBitmap knows which draw item's position and paragraph colour to use.
    data_.drawItemNo_ = i;
    // The page's first draw item also paints its paragraph, so a paragraph that continues from the
    // previous page keeps its background and border.
    if (i == first_ || IsParaStart(i)) PaintParagraph(i);
    if (data_.IsTextItem(Line(i).ItemNo))
      PaintText(i);
    else
      PaintNonText(i);
    // Once the opening slice is drawn, the later draw items are placed from the page's second
    // start (StartY2) instead of its first.
    if (i == first_ && BeginsWithSlice(i)) pageTop_ = data_.GetPageTop2(pageNo_);
  }
  // Reset so calls made after the page do not use a stale draw item.
  data_.drawItemNo_ = -1;
  data_.DoPagePostpaint(canvas_, pageNo_, preview_);
}

// The page colour, or the background picture painted at screen size over
// the print area and printed stretched to it (kept for the items that
// print through a bitmap).
void TCustomPrintableRDData::TPagePainter::PaintPageBackground() {
  // The print area in printer pixels: the page's left (mirrored or not), the print area top, and
  // the client size.
  const TRect area = plat::Bounds(areaLeft_, data_.GetPrintAreaTop(), data_.GetClientWidth(), data_.GetClientHeight());
  const TColor color = data_.GetColor();
  const TRDBackground* background = data_.GetBackground();
  const TGraphic* picture = background ? background->GetImage() : nullptr;
  if (picture && !picture->Empty() && background->Style != bsNoBitmap) {
    const int width = ScaleX(area.Width(), ratio_);
    const int height = ScaleY(area.Height(), ratio_);
    // At least 1×1, so an empty area still gives a valid bitmap.
    auto bitmap = std::make_unique<plat::TBitmap>(std::max(width, 1), std::max(height, 1));
    // A background that moves with the document stands still on paper.
    PaintBackground(*background, bitmap->Canvas(), plat::Rect(0, 0, width, height), false,
                    color == clNone ? clNone : FillColor(color, mode_), height, width, 0, 0, 0, 0);
    PrintBitmap(canvas_, area.Left, area.Top, true, TBitmapGraphic(*bitmap), ratio_, height, width);
    // Kept until the page ends; the scope in DrawPage releases it.
    data_.pageBackground_ = std::move(bitmap);
  } else if (color != clNone) {
    canvas_.Brush().SetStyle(plat::bsSolid);
    canvas_.Brush().SetColor(FillColor(color, mode_));
    canvas_.FillRect(area);
    // The brush goes back to clear, so later text is drawn without a filled box behind it.
    canvas_.Brush().SetStyle(plat::bsClear);
  }
}

// The background and border of the paragraph that draw item i starts (or
// that the page begins inside).
void TCustomPrintableRDData::TPagePainter::PaintParagraph(int i) {
  const TCustomRDItemInfo& item = *data_.GetItem(Line(i).ItemNo);
  // A break item has no paragraph box to paint.
  if (item.StyleNo == rdsBreak) return;
  const TParaInfo& para = style_.ParaStyles().GetStyle(item.ParaNo);
  // Nothing to draw: no border, no background colour and no OnDrawParaBack handler.
  if (para.Border.Style == rdbNone && para.Background.Color == clNone && !style_.OnDrawParaBack) return;
  TRect r;
  // A negative first indent (a hanging indent) extends the box left. Example: LeftIndent 20 and
  // FirstIndent -10 place the left edge at margin + 10, scaled to printer pixels.
  r.Left = areaLeft_ + ratio_.X(data_.GetLeftMargin() + para.LeftIndent) + ratio_.X(std::min(para.FirstIndent, 0));
  r.Right = areaLeft_ + data_.GetClientWidth() - ratio_.X(data_.GetRightMargin() + para.RightIndent);
  if (BeginsWithSlice(i)) {
    // The page begins inside the item: the slice alone.
    r.Top = -pageTop_;
    r.Bottom = r.Top + HeightOnPage(i);
  } else {
    r.Top = Line(i).Top - pageTop_;
    // The bottom is the lowest bottom among this paragraph's draw items on the page, stopping at
    // the next paragraph start or the page's last draw item.
    int bottom = INT_MIN;
    for (int j = i; j <= last_ && (j == i || !IsParaStart(j)); ++j)
      bottom = std::max(bottom, Line(j).Top + HeightOnPage(j));
    r.Bottom = bottom - pageTop_;
  }
  bool doDefault = true;
  // A handler that clears doDefault skips only the background fill; the border is still drawn.
  if (style_.OnDrawParaBack) style_.OnDrawParaBack(style_, canvas_, item.ParaNo, r, doDefault);
  if (doDefault) para.Background.DrawScaled(r, canvas_, true, mode_, ratio_);
  para.Border.DrawScaled(r, canvas_, ratio_, mode_);
  canvas_.Brush().SetStyle(plat::bsClear);
}

void TCustomPrintableRDData::TPagePainter::PaintText(int i) {
  const TRDDrawLineInfo& line = Line(i);
  const int itemNo = line.ItemNo;
  const int styleNo = data_.GetItemStyleNo(itemNo);
  const TFontInfo& font = style_.TextStyles().GetStyle(styleNo);
  const TRDBiDiMode paraBiDi = data_.GetParaBiDiMode(data_.GetItemParaNo(itemNo));
  TRDDrawStates state;
  if (style_.OnDrawStyleText) {
    // The draw state is worked out only when OnDrawStyleText is assigned; an offset of 1 or less
    // marks the draw item as starting its item.
    if (line.Offset <= 1) state += rddsStart;
    // The draw item ends its item when its offset plus length passes the raw text's size.
    if (line.Offset + line.Length > static_cast<int>(data_.GetItemTextRaw(itemNo).size())) state += rddsEnd;
    state += rddsDrawnFromStart;
    state += rddsDrawnToEnd;
  }
  style_.ApplyStyle(canvas_, styleNo, paraBiDi);
  style_.ApplyStyleColor(canvas_, styleNo, state, true, mode_);
  // The character spacing in printer pixels, as the layout measured it.
  if (font.CharSpacing != 0 && ratio_.Scaling() && font.BiDiMode == rdbdUnspecified &&
      data_.GetItemBiDiMode(itemNo) == rdbdUnspecified)
    canvas_.SetTextCharacterExtra(ratio_.X(font.CharSpacing));
  const int left = line.Left + areaLeft_;
  const int top = line.Top - pageTop_;
  if (style_.OnDrawTextBack)
    style_.DrawTextBack(canvas_, itemNo, styleNo, &data_, left, top, line.Width, line.Height, state);
  // Blanks that hang past the draw item's width at the end of its line are
  // not printed (whole characters: two bytes each in a Unicode item).
  const TRDItemOptions options = data_.GetItemOptions(itemNo);
  // The width is measured on the caps-styled text, so it matches what is printed; JustifyExtra is
  // taken off because DrawStyleText adds it back as justification spacing.
  std::string text = lines_.GetLineText(i, data_.Items());
  text.resize(static_cast<size_t>(
      ShownLength(canvas_, ApplyCapsStyle(text, font, options), line.Width - line.JustifyExtra, options)));
  style_.DrawStyleText(text, canvas_, itemNo, line.Offset, styleNo, &data_, line.JustifyExtra, left, top, line.Width,
                       line.Height, state, true, false, mode_, paraBiDi, options);
}

void TCustomPrintableRDData::TPagePainter::PaintNonText(int i) {
  TRDDrawLineInfo& line = *lines_.GetLine(i);
  TCustomRDItemInfo& item = *data_.GetItem(line.ItemNo);
  // A draw item that begins the page with a slice sits at -pageTop_; any other item sits at its
  // own top, less the page top.
  const int y = CanvasTop(i);
  // Read by DrawBackToBitmap when it places the bitmap against the page background.
  data_.drawItemY_ = y;
  // A full-width item is stretched across the print area, from its own left to the right margin.
  const bool fullLine = item.GetBoolValue(rdbpFullWidth);
  const int areaRight = areaLeft_ + data_.GetClientWidth();
  // A list marker is measured on the printer's canvas: it draws itself
  // there at its device size.
  if (item.StyleNo == rdsListMarker || !item.GetBoolValueInStyle(rdbpsCanBeSplit, style_)) {
    // Drawn straight onto the page.
    item.PrintDirect(canvas_, line.Left + areaLeft_, y, areaRight, &data_, ratio_, mode_);
    return;
  }
  // Drawn into a bitmap of its screen size (the slice's, for a slice) over
  // what lies behind it, then printed stretched to its place.
  const int slice = SliceOf(i);
  // A full-width item's width is the room up to the right margin, converted back to screen size
  // with ScaleX.
  int width = fullLine ? ScaleX(areaRight - ratio_.X(data_.GetRightMargin()) - line.Left - areaLeft_, ratio_)
                       : item.ContentWidth(&style_);
  // A slice is as tall as its part on this page; a whole item uses its content height.
  int height = slice >= 0 ? ScaleY(HeightOnPage(i), ratio_) : item.ContentHeight(&style_);
  // An item with no area prints nothing.
  if (width <= 0 || height <= 0) return;
  plat::TBitmap& bitmap = itemBitmap_.MutableBitmap();
  bitmap.SetSize(width, height);
  const int spacingX = item.SpacingWidth();
  const int spacingY = item.SpacingHeight();
  // The bitmap gets the item's backdrop, offset by the item's spacing and placed relative to the
  // current draw item.
  data_.DrawBackToBitmap(spacingX, spacingY, true, ratio_, bitmap);
  // When DrawForPrint answers false, nothing is printed for the item.
  if (!item.DrawForPrint(bitmap, preview_, slice, &line, &data_)) return;
  // Printed at the item's left plus its spacing, scaled to printer pixels, and stretched from the
  // bitmap's screen size.
  PrintBitmap(canvas_, line.Left + areaLeft_ + ratio_.X(spacingX), y + ratio_.Y(spacingY), true, itemBitmap_, ratio_,
              height, width);
}

// ===========================================================================
// TCustomPrintableRDData
// ===========================================================================

TCustomPrintableRDData::TCustomPrintableRDData(TCustomRichDoc* owner) : TRichDocRDData(owner) {}

TCustomPrintableRDData::~TCustomPrintableRDData() = default;

// The base class treats the whole document as one page and ignores pageNo.
void TCustomPrintableRDData::GetDrawItemsRange(int /*pageNo*/, int& first, int& firstPart, int& last) const {
  first = 0;
  firstPart = -1;
  last = DrawItems().Count() - 1;
}

void TCustomPrintableRDData::DrawPage(int pageNo, TCanvas& canvas, bool preview, bool correction) {
  pageNo_ = pageNo;
  if (!GetStyle()) throw ERichDocError(errPrintStyleNotAssigned);
  // The page leaves the canvas's clip, mapping and text state as it found
  // them, and nothing of the page behind, also when drawing fails.
  struct TPageScope {
    TCustomPrintableRDData& data;
    TCanvas& canvas;
    int level;
    // Runs also when painting throws: it restores the canvas to the level SaveDC gave and clears
    // the page state.
    ~TPageScope() {
      canvas.RestoreDC(level);
      data.pageBackground_.reset();
      data.drawItemNo_ = -1;
      data.drawItemY_ = 0;
      data.pageNo_ = 0;
    }
  } scope{*this, canvas, canvas.SaveDC()};
  TPagePainter(*this, canvas, pageNo, preview).Run(correction);
}

void TCustomPrintableRDData::DrawBackToBitmap(int left, int top, bool relative, const TRDScaleRatio& ratio,
                                              plat::TBitmap& bitmap) {
  // With relative set, the origin moves to the current draw item's left and its top below the
  // print area, both scaled to screen size.
  if (relative && drawItemNo_ >= 0 && drawItemNo_ < DrawItems().Count()) {
    left += ScaleX(DrawItems()[drawItemNo_]->Left, ratio);
    top += ScaleY(drawItemY_ - GetPrintAreaTop(), ratio);
  }
  TColor paraColor = clNone;
  if (drawItemNo_ >= 0 && drawItemNo_ < DrawItems().Count())
    paraColor = GetStyle()->ParaStyles().GetStyle(GetItemParaNo(DrawItems()[drawItemNo_]->ItemNo)).Background.Color;
  TCanvas& canvas = bitmap.Canvas();
  const TRect whole = plat::Rect(0, 0, bitmap.Width(), bitmap.Height());
  // No paragraph colour but a page picture: the matching part of the page bitmap is copied in as
  // the backdrop.
  if (paraColor == clNone && pageBackground_) {
    canvas.CopyRect(whole, *pageBackground_, plat::Bounds(left, top, bitmap.Width(), bitmap.Height()));
    return;
  }
  TColor color = paraColor != clNone ? paraColor : GetColor();
  // Otherwise the fill is the paragraph colour, else the page colour, else white, run through the
  // colour mode.
  color = color == clNone ? clWhite : FillColor(color, GetColorMode());
  canvas.Brush().SetStyle(plat::bsSolid);
  canvas.Brush().SetColor(color);
  canvas.FillRect(whole);
}

// ===========================================================================
// TCustomMainPtblRDData
// ===========================================================================

TCustomMainPtblRDData::TCustomMainPtblRDData(TCustomRichDoc* owner) : TCustomPrintableRDData(owner) {}

// Clear also empties pages_ and resets the list continuation.
TCustomMainPtblRDData::~TCustomMainPtblRDData() { Clear(); }

TCustomPrintableRD& TCustomMainPtblRDData::PrintableView() const { return static_cast<TCustomPrintableRD&>(*RichDoc()); }

TCustomRDPrint* TCustomMainPtblRDData::PrintComponent() const { return PrintableView().PrintComponent(); }

std::unique_ptr<TCanvas> TCustomMainPtblRDData::CreatePrinterCanvas() {
  // Null without an installed printer; FormatPages then lays out nothing and gives 0 pages.
  if (!plat::PrinterInstalled()) return nullptr;
  return plat::Printer().CreateDC();
}

void TCustomMainPtblRDData::PreparePageGeometry(TCanvas& printer) {
  TRDScaleRatio ratio;
  TCustomRDFormattedData::GetScaleRatio(printer, ratio);
  // Stored so GetScaleRatio always answers the printer's ratio, whatever canvas it is handed.
  printerRatio_ = ratio;
  docTopMarginPx_ = ratio.Y(docTopMargin_);
  docBottomMarginPx_ = ratio.Y(docBottomMargin_);
  // No printer margins at this level, so the client size is the printer's whole printable area;
  // TPrintableRDData replaces both.
  SetPrinterMargins(0, 0, 0, 0);
  SetClientSize(plat::GetDeviceCaps(printer, plat::HORZRES), plat::GetDeviceCaps(printer, plat::VERTRES));
}

void TCustomMainPtblRDData::SetPrinterMargins(int left, int top, int right, int bottom) {
  tmpLM_ = left;
  tmpTM_ = top;
  tmpRM_ = right;
  tmpBM_ = bottom;
}

void TCustomMainPtblRDData::ReportProgress(int pageCompleted, TRDPrintingStep step) {
  if (TCustomRDPrint* print = PrintComponent()) print->Formatting(pageCompleted, step);
}

int TCustomMainPtblRDData::FormatPages() {
  ReportProgress(0, rdpsStarting);
  std::unique_ptr<TCanvas> printer = CreatePrinterCanvas();
  printerReady_ = printer != nullptr;
  // Old pages are dropped before layout, so none survive a failed or empty layout.
  pages_.Clear();
  if (printer) PreparePageGeometry(*printer);
  if (printer && GetStyle()) {
    struct TLayoutScope {
      TCustomMainPtblRDData& data;
      ~TLayoutScope() {
        data.layingOut_ = false;
        data.printerCanvas_ = nullptr;
      }
    } scope{*this};
    // layingOut_ opens Format (which otherwise returns at once) and printerCanvas_ makes
    // GetFormatCanvas answer the printer; the scope closes both again, also when Format throws.
    layingOut_ = true;
    printerCanvas_ = printer.get();
    Format(false, true, false, false, printer.get(), 0, false);
  } else {
    // No printer, or no style sheet to lay out with: no draw items, so no
    // pages (those of an earlier layout go with it).
    ResetFormatting();
  }
  // No draw items, no pages.
  if (DrawItems().Count() == 0) return 0;
  // The height each page offers to the document. Example: a client height of 6000 with document
  // margins of 300 and 300 leaves 5400.
  const int room = GetClientHeight() - docTopMarginPx_ - docBottomMarginPx_;
  ReportProgress(0, rdpsProceeding);
  TCustomRDPrint* print = PrintComponent();
  // The first page starts StartAt pixels down when a print component sets it.
  TRDPaginator paginator(*this, pages_, room, print ? print->StartAt() : 0);
  paginator.OnPageDone = [this](int completed) { ReportProgress(completed, rdpsProceeding); };
  const int endAt = paginator.Paginate();
  // Where the last page's content ends, kept on the print component.
  if (print) print->SetEndAt(endAt);
  ReportProgress(PageCount(), rdpsFinished);
  return PageCount();
}

int TCustomMainPtblRDData::PageTopOf(int pageNo, int startY) const {
  // Example: StartY 0, tmpTM_ 200, docTopMarginPx_ 100 and StartAt 50 give -350 on page 1, so an
  // item whose top is 0 is drawn 350 pixels down.
  int top = startY - tmpTM_ - docTopMarginPx_;
  if (pageNo == 1)
    if (const TCustomRDPrint* print = PrintComponent()) top -= print->StartAt();
  return top;
}

int TCustomMainPtblRDData::GetPageTop(int pageNo) const {
  // Page numbers out of range give 0.
  return pageNo < 1 || pageNo > PageCount() ? 0 : PageTopOf(pageNo, pages_[pageNo - 1]->StartY);
}

int TCustomMainPtblRDData::GetPageTop2(int pageNo) const {
  return pageNo < 1 || pageNo > PageCount() ? 0 : PageTopOf(pageNo, pages_[pageNo - 1]->StartY2);
}

void TCustomMainPtblRDData::GetDrawItemsRange(int pageNo, int& first, int& firstPart, int& last) const {
  // pageNo must lie in 1..PageCount; DrawPage checks that first. StartPart is 1-based: StartPart 0
  // gives -1 (the page starts with a whole item), and StartPart 2 gives slice 1.
  const TRDPageInfo& page = *pages_[pageNo - 1];
  first = page.StartDrawItemNo;
  firstPart = page.StartPart - 1;
  if (pageNo == PageCount()) {
    last = DrawItems().Count() - 1;
    return;
  }
  const TRDPageInfo& next = *pages_[pageNo];
  last = next.StartDrawItemNo - 1;
  // When the next page starts partway into a draw item, that item is split over both pages, so it
  // is included here too. Example: the next page starts at draw item 40 part 3, so last is 40.
  if (next.StartPart > 1) ++last;
}

void TCustomMainPtblRDData::CheckPageNo(int pageNo) const {
  if (pageNo < 1 || pageNo > PageCount()) throw ERichDocError(errInvalidPrintPage);
}

void TCustomMainPtblRDData::DrawPage(int pageNo, TCanvas& canvas, bool preview, bool correction) {
  // Out-of-range pages draw nothing and do not throw, unlike CheckPageNo.
  if (pageNo < 1 || pageNo > PageCount()) return;
  TCustomPrintableRDData::DrawPage(pageNo, canvas, preview, correction);
}

void TCustomMainPtblRDData::GetScaleRatio(TCanvas& /*canvas*/, TRDScaleRatio& ratio) { ratio = printerRatio_; }

bool TCustomMainPtblRDData::GetExtraRange(int& listNo, int& level) {
  // Only a range that begins inside a paragraph uses the stored list continuation.
  if (!StateBits.Contains(rdstRangeStartsInPara)) return TCustomPrintableRDData::GetExtraRange(listNo, level);
  listNo = continuedListNo_;
  level = continuedLevel_;
  // True only when a list was stored (listNo 0 or more).
  return listNo >= 0;
}

void TCustomMainPtblRDData::SetContinuation(bool startsInPara, int listNo, int level, bool endsInPara) {
  StateBits.Set(rdstRangeStartsInPara, startsInPara);
  StateBits.Set(rdstRangeEndsInPara, endsInPara);
  // Without a start inside a paragraph, both values go back to -1.
  continuedListNo_ = startsInPara ? listNo : -1;
  continuedLevel_ = startsInPara ? level : -1;
}

TColor TCustomMainPtblRDData::GetColor() const {
  // A transparent background gives no page fill, so backdrops fall back to the paragraph colour or
  // white.
  return TransparentBackground ? clNone : TCustomPrintableRDData::GetColor();
}

void TCustomMainPtblRDData::Format(bool keepPosition, bool reformat, bool notifyFlag, bool onlyTail, TCanvas* canvas,
                                   int depth, bool noScroll) {
  // Layout runs only inside FormatPages.
  if (!layingOut_) return;
  TCustomPrintableRDData::Format(keepPosition, reformat, notifyFlag, onlyTail, canvas, depth, noScroll);
}

TCanvas* TCustomMainPtblRDData::GetFormatCanvas() {
  return printerCanvas_ ? printerCanvas_ : TCustomPrintableRDData::GetFormatCanvas();
}

void TCustomMainPtblRDData::Clear() {
  pages_.Clear();
  TCustomPrintableRDData::Clear();
  // Reset after the base Clear, so no list continuation carries over into the next layout.
  continuedListNo_ = -1;
  continuedLevel_ = -1;
}

void TCustomMainPtblRDData::SetItemSource(TCustomRDData& source) {
  // While ShareItemsWith runs, itemSource_ is null, so GetMarkers answers null.
  itemSource_ = nullptr;
  ShareItemsWith(source);
  itemSource_ = &source;
}

IRDMarkerList* TCustomMainPtblRDData::GetMarkers(bool /*create*/) {
  // Markers come from the source document and are never created here.
  return itemSource_ ? itemSource_->GetMarkers(false) : nullptr;
}

std::unique_ptr<plat::TBitmap> TCustomMainPtblRDData::GetControlPrintImage(IRDControl& control) {
  // The OnPrintComponent handler is asked first; if it gives no image, the widget renders itself
  // instead.
  if (TCustomRDPrint* print = PrintComponent(); print && print->OnPrintComponent) {
    std::unique_ptr<plat::TBitmap> image;
    print->OnPrintComponent(print, &control, image);
    if (image) return image;
  }
  return ControlToBitmap(control);
}

// ===========================================================================
// TPrintableRDData
// ===========================================================================

TPrintableRDData::TPrintableRDData(TCustomRichDoc* owner) : TCustomMainPtblRDData(owner) {}

TPrintableRD& TPrintableRDData::View() const { return static_cast<TPrintableRD&>(PrintableView()); }

void TPrintableRDData::PreparePageGeometry(TCanvas& printer) {
  // The base geometry (ratio and document margins) first, then the page margins in millimetres
  // replace its zero printer margins and full client size.
  TCustomMainPtblRDData::PreparePageGeometry(printer);
  const TPrintableRD& view = View();
  TRDPageMarginsMM margins;
  margins.Left = view.LeftMarginMM;
  margins.Top = view.TopMarginMM;
  margins.Right = view.RightMarginMM;
  margins.Bottom = view.BottomMarginMM;
  const TRDPageGeometry g = ComputePageGeometry(margins, printer);
  SetPrinterMargins(g.LeftMargin, g.TopMargin, g.RightMargin, g.BottomMargin);
  mirroredLeftMargin_ = g.MirroredLeftMargin;
  SetClientSize(g.ClientWidth, g.ClientHeight);
}

int TPrintableRDData::GetPrintAreaLeft(int pageNo) const {
  // With MirrorMargins, even pages use the mirrored left margin.
  if (View().MirrorMargins && pageNo % 2 == 0) return mirroredLeftMargin_;
  return TCustomMainPtblRDData::GetPrintAreaLeft(pageNo);
}

void TPrintableRDData::PageRects(int pageNo, TRect& pageRect, TRect& printAreaRect) const {
  printAreaRect = plat::Bounds(GetPrintAreaLeft(pageNo), TmpTM(), GetClientWidth(), GetClientHeight());
  pageRect = plat::Rect(0, 0, FullPageWidth(), FullPageHeight());
}

void TPrintableRDData::DoPagePrepaint(TCanvas& canvas, int pageNo, bool preview, bool /*correction*/) {
  auto* print = dynamic_cast<TRDPrint*>(PrintComponent());
  if (!print) return;
  TRect pageRect, printAreaRect;
  PageRects(pageNo, pageRect, printAreaRect);
  if (print->OnPagePrepaint) print->OnPagePrepaint(print, pageNo, canvas, preview, pageRect, printAreaRect);
  // Clipped after the prepaint handler, so the handler can still draw in the margins; the
  // RestoreDC in DrawPage removes the clip.
  if (print->ClipMargins()) canvas.IntersectClipRect(printAreaRect);
}

void TPrintableRDData::DoPagePostpaint(TCanvas& canvas, int pageNo, bool preview) {
  auto* print = dynamic_cast<TRDPrint*>(PrintComponent());
  if (!print || !print->OnPagePostpaint) return;
  TRect pageRect, printAreaRect;
  PageRects(pageNo, pageRect, printAreaRect);
  print->OnPagePostpaint(print, pageNo, canvas, preview, pageRect, printAreaRect);
}

}  // namespace richdoc
