// The pages of a print layout: a document laid out at the printer's
// resolution (a print layout of TCustomRDFormattedData) is cut into pages
// that are recorded as start positions only (TRDPageInfo in a
// TRDPageCollection); drawing a page walks just its range of draw items.
//
// TRDPaginator does the cutting. A page ends where the next draw item would
// reach below the room of the page (its bottom plus its paragraph's space
// after), or before an item marked page-break-before. The break goes back
// to the start of the line, to the start of the paragraph when the
// paragraph keeps its lines together, and further back over a paragraph
// that keeps with the next one; it never goes back to the page's own
// start, so every page holds at least one line. A draw item that may be
// printed in slices (TRDMultiDrawItemInfo, RDPrintParts.h) is cut across
// pages instead of being moved.
//
// Units are printer pixels; the paragraphs' spacing is scaled from screen
// pixels by the layout's ratio. Page geometry (ComputePageGeometry) turns
// margins in millimetres into printer pixels from the printer's device
// capabilities.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/draw/Canvas.h"
#include "richdoc/core/base/RDLists.h"
#include "richdoc/core/layout/CRDFormattedData.h"

namespace richdoc {

// Progress of pagination and of printing: starting, a page done, finished.
enum TRDPrintingStep : uint8_t { rdpsStarting = 0, rdpsProceeding = 1, rdpsFinished = 2 };

// One page.
class TRDPageInfo {
 public:
  // The document Y (printer pixels) drawn at the top of the page's print
  // area.
  int32_t StartY = 0;
  // The page's first draw item.
  int32_t StartDrawItemNo = 0;
  // 0 when the page begins at the top of its first draw item; k >= 1 when
  // it begins with slice k (1-based) of an item printed in slices.
  int32_t StartPart = 0;
  // When the page begins with a slice: the document Y used for the draw
  // items after that item.
  int32_t StartY2 = 0;

  // Copies StartY and StartDrawItemNo only.
  void Assign(const TRDPageInfo& source) {
    StartY = source.StartY;
    StartDrawItemNo = source.StartDrawItemNo;
  }
};

// The pages in order: page n is entry n - 1.
using TRDPageCollection = TRDList<TRDPageInfo>;

// Millimetres to device pixels: MulDiv(mm, 5 * pixelsPerInch, 127).
int MMToPixels(int mm, int pixelsPerInch);

// Margins of the printed page in millimetres.
struct TRDPageMarginsMM {
  int Left = 20;
  int Top = 20;
  int Right = 20;
  int Bottom = 20;
};

// Where the print area lies on a page, in printer pixels of the printer's
// canvas (whose origin is the top-left of the printable area).
struct TRDPageGeometry {
  // The margins from the printable area's edges (never below 0).
  int LeftMargin = 0;
  int TopMargin = 0;
  int RightMargin = 0;
  int BottomMargin = 0;
  // The left margin of even pages when margins are mirrored (the right
  // margin in millimetres less the unprintable border on the left).
  int MirroredLeftMargin = 0;
  // The print area: the printable area less the margins.
  int ClientWidth = 0;
  int ClientHeight = 0;
  bool operator==(const TRDPageGeometry&) const = default;
};

// The geometry of a page with the given margins on the printer whose
// device context canvas is (its resolution, physical offsets and size, and
// printable area from GetDeviceCaps). A margin narrower than the
// printer's unprintable border is 0.
TRDPageGeometry ComputePageGeometry(const TRDPageMarginsMM& margins, const plat::TCanvas& printer);

// Cuts a print layout into pages. The layout's draw items are read (and
// the slices of items printed in slices are made); the pages are appended
// to the collection, which the caller clears first.
class TRDPaginator {
 public:
  // room: the height of a page's print area for the document (printer
  // pixels, without the document's top and bottom margins); startAt: how
  // much of the first page is used before the document starts.
  TRDPaginator(TCustomRDFormattedData& data, TRDPageCollection& pages, int room, int startAt);

  // Called each time a page is completed, with the number of completed
  // pages.
  std::function<void(int completedPages)> OnPageDone;

  // Places every draw item; answers the height used on the last page
  // (EndAt: from the last page's start to the bottom of the document,
  // plus startAt when there is one page only). Nothing for a layout
  // without draw items (0).
  int Paginate();

  // One step: places draw items up to the next page start; false once
  // every draw item is placed.
  bool SplitPage();

 private:
  const TRDDrawLineInfo& Line(int i) const { return *lines_.GetLine(i); }
  const TParaInfo& Para(int drawItemNo) const;
  int SpaceBefore(int drawItemNo) const;
  int SpaceAfter(int drawItemNo) const;
  bool IsParaStart(int drawItemNo) const;
  int LineStart(int drawItemNo) const;
  int ParaStart(int drawItemNo) const;
  // Whether draw item i starts a new page by its item's page-break-before
  // (not when the current page began for that break already).
  bool ForcedBreak(int i) const;
  // Where the page ends when draw item i does not fit (or breaks).
  int ChooseBreak(int i) const;
  TRDPageInfo& AddPage(int drawItemNo, int startY, int startPart);
  TRDPageInfo& CurrentPage() const { return *pages_.Last(); }
  // A new page that begins with slice startPart (1-based) of the item
  // drawItemNo; the room for its slices.
  void StartSlicePage(int drawItemNo, int startPart);
  // Slice mode: the next part of the item being cut.
  void ContinueSlices();
  // The end of the layout (EndAt).
  int Finish();

  TCustomRDFormattedData& data_;
  const TRDDrawLines& lines_;
  const TRDStyle* style_ = nullptr;
  TRDScaleRatio ratio_;
  TRDPageCollection& pages_;
  const int count_;
  const int room_;
  const int startAt_;

  bool started_ = false;
  bool done_ = false;
  int next_ = 0;
  int pageStartY_ = 0;
  int carried_ = 0;
  bool sliceMode_ = false;
  int sliceRoom_ = 0;
  int endAt_ = 0;
  // The draw item whose page-break-before began the current page, -1 when
  // it began otherwise.
  int pageBrokenFor_ = -1;
};

}  // namespace richdoc
