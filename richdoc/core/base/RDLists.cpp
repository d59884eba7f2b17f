/*
 * Fills in the integer list's inserting, deleting, searching and copying, and the colour list's
 * duplicate-free add. Bad indexes throw ERDListError.
 */
#include "richdoc/core/base/RDLists.h"

#include <algorithm>

namespace richdoc {

TRDIntegerList TRDIntegerList::CreateFilled(int count, int32_t value) {
  TRDIntegerList list;
  if (count > 0) list.items_.assign(static_cast<size_t>(count), value);
  return list;
}

void TRDIntegerList::Insert(int index, int32_t value) {
  // Index may equal Count, which appends, so a list of 3 accepts 0 to 3.
  if (index < 0 || index > Count()) throw ERDListError(index);
  items_.insert(items_.begin() + index, value);
}

void TRDIntegerList::Delete(int index) {
  Checked(index);
  items_.erase(items_.begin() + index);
}

int TRDIntegerList::IndexOf(int32_t value) const {
  auto it = std::find(items_.begin(), items_.end(), value);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

// A duplicate is not added again; the index of its first copy is answered.
int TRDIntegerList::AddUnique(int32_t value) {
  int i = IndexOf(value);
  return i >= 0 ? i : Add(value);
}

void TRDIntegerList::AssignList(const TRDIntegerList& other) {
  // Without this check, clearing would also empty the source.
  if (&other == this) return;
  items_.clear();
  items_.reserve(other.items_.size());
  items_.insert(items_.end(), other.items_.begin(), other.items_.end());
}

int TRDColorList::AddUniqueColor(TColor color) {
  // clNone is kept out so the list holds only real colours.
  if (color == clNone) return -1;
  return AddUnique(color);
}

}  // namespace richdoc
