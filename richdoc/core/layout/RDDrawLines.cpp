/*
 * Implements the gap-aware list of owned draw items: MarkDeleted frees a range and keeps its
 * slots, InsertLine refills them from the front, DeleteLine lets the slot before the gap join it,
 * and CloseGap erases the leftover slots. The text helpers copy a fragment's characters from the
 * item list.
 */
#include "richdoc/core/layout/RDDrawLines.h"

#include <algorithm>

#include "richdoc/core/text/RDText.h"

namespace richdoc {

void TRDDrawLines::AddLine(std::unique_ptr<TRDDrawLineInfo> line) { lines_.push_back(std::move(line)); }

void TRDDrawLines::MarkDeleted(int first, int last) {
  // Any earlier gap is erased first, so first and last index the list after that erase.
  CloseGap();
  first = std::max(first, 0);
  last = std::min(last, Count() - 1);
  // An empty range still records gapStart_, with no slots.
  if (first > last) {
    gapStart_ = first;
    gapCount_ = 0;
    return;
  }
  for (int i = first; i <= last; ++i) lines_[static_cast<size_t>(i)].reset();
  gapStart_ = first;
  gapCount_ = last - first + 1;
}

void TRDDrawLines::InsertLine(int index, std::unique_ptr<TRDDrawLineInfo> line) {
  if (gapCount_ > 0) {
    // The slot at index is overwritten, not inserted, and the gap then begins one slot later.
    lines_[static_cast<size_t>(index)] = std::move(line);
    ++gapStart_;
    --gapCount_;
    return;
  }
  lines_.insert(lines_.begin() + index, std::move(line));
}

void TRDDrawLines::DeleteLine(int index) {
  if (gapStart_ >= 0 && index == gapStart_ - 1) {
    // The draw item just before the gap joins it.
    lines_[static_cast<size_t>(index)].reset();
    ++gapCount_;
    --gapStart_;
    return;
  }
  lines_.erase(lines_.begin() + index);
  // Keeps gapStart_ on the same slot after an earlier slot is erased.
  if (gapStart_ > index) --gapStart_;
}

void TRDDrawLines::CloseGap() {
  if (gapCount_ > 0) {
    const auto first = lines_.begin() + gapStart_;
    lines_.erase(first, first + gapCount_);
  }
  gapStart_ = -1;
  gapCount_ = 0;
}

void TRDDrawLines::Clear() {
  lines_.clear();
  gapStart_ = -1;
  gapCount_ = 0;
}

std::string TRDDrawLines::GetLineText(int index, const TRDItemList& items) const {
  const TRDDrawLineInfo& line = *GetLine(index);
  return CopyItemText(items.Text(line.ItemNo), line.Offset, line.Length);
}

std::string TRDDrawLines::GetLineSubText(int index, const TRDItemList& items, int from, int count) const {
  const TRDDrawLineInfo& line = *GetLine(index);
  if (from < 1) {
    // For example, from=-1 and count=5 become from=1 and count=3.
    count += from - 1;
    from = 1;
  }
  // For example, Length=4, from=3 and count=10 give count=2.
  count = std::min(count, line.Length - from + 1);
  if (count <= 0) return std::string();
  return CopyItemText(items.Text(line.ItemNo), line.Offset + from - 1, count);
}

}  // namespace richdoc
