#include "richdoc/edit/print/pages/RDPages.h"

#include <algorithm>
#include <climits>

#include "platform/core/MathUtil.h"
#include "richdoc/core/layout/RDPrintParts.h"
#include "richdoc/core/style/RDStyle.h"

namespace richdoc {

// ---------------------------------------------------------------------------
// Page geometry

int MMToPixels(int mm, int pixelsPerInch) { return plat::MulDiv(mm, 5 * pixelsPerInch, 127); }

TRDPageGeometry ComputePageGeometry(const TRDPageMarginsMM& margins, const plat::TCanvas& printer) {
  const int ppiX = plat::GetDeviceCaps(printer, plat::LOGPIXELSX);
  const int ppiY = plat::GetDeviceCaps(printer, plat::LOGPIXELSY);
  const int offsetX = plat::GetDeviceCaps(printer, plat::PHYSICALOFFSETX);
  const int offsetY = plat::GetDeviceCaps(printer, plat::PHYSICALOFFSETY);
  const int physicalWidth = plat::GetDeviceCaps(printer, plat::PHYSICALWIDTH);
  const int physicalHeight = plat::GetDeviceCaps(printer, plat::PHYSICALHEIGHT);
  const int pageWidth = plat::GetDeviceCaps(printer, plat::HORZRES);
  const int pageHeight = plat::GetDeviceCaps(printer, plat::VERTRES);
  TRDPageGeometry g;
  g.LeftMargin = std::max(MMToPixels(margins.Left, ppiX) - offsetX, 0);
  g.TopMargin = std::max(MMToPixels(margins.Top, ppiY) - offsetY, 0);
  g.RightMargin = std::max(MMToPixels(margins.Right, ppiX) + offsetX + pageWidth - physicalWidth, 0);
  g.BottomMargin = std::max(MMToPixels(margins.Bottom, ppiY) + offsetY + pageHeight - physicalHeight, 0);
  g.MirroredLeftMargin = std::max(MMToPixels(margins.Right, ppiX) - offsetX, 0);
  g.ClientWidth = pageWidth - g.LeftMargin - g.RightMargin;
  g.ClientHeight = pageHeight - g.TopMargin - g.BottomMargin;
  return g;
}

// ---------------------------------------------------------------------------
// Pagination

TRDPaginator::TRDPaginator(TCustomRDFormattedData& data, TRDPageCollection& pages, int room, int startAt)
    : data_(data),
      lines_(data.DrawItems()),
      style_(data.GetStyle()),
      ratio_(data.ScaleRatio()),
      pages_(pages),
      count_(data.DrawItems().Count()),
      room_(room),
      startAt_(startAt) {}

const TParaInfo& TRDPaginator::Para(int drawItemNo) const {
  return style_->ParaStyles().GetStyle(data_.GetItemParaNo(Line(drawItemNo).ItemNo));
}

int TRDPaginator::SpaceBefore(int drawItemNo) const { return ratio_.Y(Para(drawItemNo).SpaceBefore); }

int TRDPaginator::SpaceAfter(int drawItemNo) const { return ratio_.Y(Para(drawItemNo).SpaceAfter); }

bool TRDPaginator::IsParaStart(int i) const { return data_.IsParaStartDrawItem(i); }

int TRDPaginator::LineStart(int i) const {
  while (i > 0 && !Line(i).StartsScreenLine()) --i;
  return i;
}

int TRDPaginator::ParaStart(int i) const {
  while (i > 0 && !IsParaStart(i)) --i;
  return i;
}

bool TRDPaginator::ForcedBreak(int i) const {
  return i > 0 && Line(i).ItemNo != Line(i - 1).ItemNo &&
         data_.GetItem(Line(i).ItemNo)->ItemOptions.Contains(rdioPageBreakBefore) &&
         CurrentPage().StartDrawItemNo != i && pageBrokenFor_ != i;
}

TRDPageInfo& TRDPaginator::AddPage(int drawItemNo, int startY, int startPart) {
  pageBrokenFor_ = -1;
  TRDPageInfo* page = pages_.AddNew();
  page->StartDrawItemNo = drawItemNo;
  page->StartY = startY;
  page->StartPart = startPart;
  return *page;
}

// Where the page that draw item i does not fit on (or whose item breaks the
// page before it) ends: the start of i's line, or of its paragraph when the
// paragraph keeps its lines together, and further back over every
// paragraph before that keeps with the next one; never back to the page's
// own first draw item while nothing is carried onto the page (the last
// candidate before that holds, else the line's start). A page that would
// hold nothing ends at the first line start after its first draw item
// instead, so that it holds a line.
int TRDPaginator::ChooseBreak(int i) const {
  const int pageFirst = CurrentPage().StartDrawItemNo;
  const bool mayReachPageStart = carried_ > 0;
  auto allowed = [&](int candidate) { return candidate > pageFirst || mayReachPageStart; };
  int result = -1;
  int at = i;
  for (;;) {
    int candidate = LineStart(at);
    if (!allowed(candidate)) break;
    result = candidate;
    if (Para(at).Options.Contains(rdpaoKeepLinesTogether)) {
      candidate = ParaStart(at);
      if (!allowed(candidate)) break;
      result = candidate;
    }
    // Back over the paragraph before when it keeps with this one.
    if (result == 0 || !IsParaStart(result) || !Para(result - 1).Options.Contains(rdpaoKeepWithNext)) break;
    at = result - 1;
  }
  if (result < 0) result = LineStart(i);
  if (result <= pageFirst && !mayReachPageStart) {
    // The page would hold nothing: it ends at the next line start.
    result = pageFirst + 1;
    while (result < count_ && !Line(result).StartsScreenLine()) ++result;
  }
  return result;
}

void TRDPaginator::StartSlicePage(int drawItemNo, int startPart) {
  AddPage(drawItemNo, -SpaceBefore(drawItemNo), startPart);
  if (OnPageDone) OnPageDone(pages_.Count() - 1);
  carried_ = 0;
  pageStartY_ = 0;
  sliceRoom_ = room_ + CurrentPage().StartY - SpaceAfter(drawItemNo);
}

void TRDPaginator::ContinueSlices() {
  auto& item = static_cast<TRDMultiDrawItemInfo&>(*lines_.GetLine(next_));
  const int spaceBefore = SpaceBefore(next_);
  if (item.SplitLastPart(sliceRoom_)) {
    // The rest goes on a new page.
    const bool previousBeganHere = CurrentPage().StartDrawItemNo == next_ && CurrentPage().StartPart > 0;
    TRDPageInfo& previous = CurrentPage();
    if (previousBeganHere)
      previous.StartY2 = item.Top + item.Height - item.PartsList[item.PartCount() - 2]->Height - spaceBefore;
    StartSlicePage(next_, item.PartCount());
    return;
  }
  // The rest fits: the draw items after it follow on this page.
  TRDPageInfo& page = CurrentPage();
  if (page.StartDrawItemNo == next_) {
    page.StartY2 = item.Top + item.Height - item.PartsList.Last()->Height - spaceBefore;
    pageStartY_ = page.StartY2;
  }
  ++next_;
  sliceMode_ = false;
}

bool TRDPaginator::SplitPage() {
  if (done_) return false;
  if (!started_) {
    started_ = true;
    if (count_ == 0) {
      done_ = true;
      return false;
    }
    AddPage(0, 0, 0);
    carried_ = startAt_;
    pageStartY_ = 0;
    next_ = 0;
    sliceMode_ = false;
  }
  if (sliceMode_) {
    ContinueSlices();
    if (sliceMode_) return true;
  }
  for (int i = next_; i < count_; ++i) {
    TRDDrawLineInfo& line = *lines_.GetLine(i);
    const bool forced = ForcedBreak(i);
    auto* multi = dynamic_cast<TRDMultiDrawItemInfo*>(&line);
    if (multi && multi->InitParts()) {
      // An item printed in slices.
      const int spaceBefore = SpaceBefore(i);
      const bool pageBeginsHere = CurrentPage().StartDrawItemNo == i;
      if (pageBeginsHere) {
        CurrentPage().StartPart = 1;
        CurrentPage().StartY = -spaceBefore;
      }
      sliceRoom_ = room_ + pageStartY_ - carried_ - line.Top - SpaceAfter(i);
      next_ = i;
      if (!forced && (pageBeginsHere || multi->CanSplitAt(sliceRoom_))) {
        sliceMode_ = true;
        ContinueSlices();
        if (sliceMode_) return true;
        i = next_ - 1;
        continue;
      }
      StartSlicePage(i, 1);
      sliceMode_ = true;
      return true;
    }
    const int bottom = line.Top + line.Height + SpaceAfter(i);
    if (!forced && bottom <= room_ + pageStartY_ - carried_) continue;
    const int at = ChooseBreak(i);
    if (at >= count_) break;
    // The new page's start is the start for the test of what follows.
    pageStartY_ = data_.ScreenLineTop(at) - SpaceBefore(at);
    AddPage(at, pageStartY_, 0);
    // A page begun before i for i's own page break (the paragraphs kept
    // with i come along) is the page that break asked for.
    if (forced) pageBrokenFor_ = i;
    if (OnPageDone) OnPageDone(pages_.Count() - 1);
    carried_ = 0;
    next_ = at;
    return true;
  }
  endAt_ = Finish();
  done_ = true;
  return false;
}

int TRDPaginator::Finish() {
  const int lastLine = LineStart(count_ - 1);
  int used = INT_MIN;
  for (int j = lastLine; j < count_; ++j) used = std::max(used, Line(j).Top + Line(j).Height);
  used += SpaceAfter(count_ - 1);
  const TRDPageInfo& last = CurrentPage();
  int endAt = used - (last.StartPart > 0 ? last.StartY2 : last.StartY);
  if (pages_.Count() == 1) endAt += startAt_;
  if (OnPageDone) OnPageDone(pages_.Count());
  return endAt;
}

int TRDPaginator::Paginate() {
  while (SplitPage()) {
  }
  return endAt_;
}

}  // namespace richdoc
