// TRDItemList: the items of a document in order, each entry holding the
// item's text (a byte string: code page 1252, or UTF-16 code units for an
// item with the Unicode option) and the item object, which the list owns.
// Index access is constant time; insertion and removal move the tail once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "richdoc/core/items/RDItem.h"

namespace richdoc {

class TRDItemList {
 public:
  struct TEntry {
    std::string Text;
    std::unique_ptr<TCustomRDItemInfo> Item;
  };

  TRDItemList() = default;
  TRDItemList(const TRDItemList&) = delete;
  TRDItemList& operator=(const TRDItemList&) = delete;

  int Count() const { return static_cast<int>(entries_.size()); }
  bool Empty() const { return entries_.empty(); }

  // Unchecked access (callers keep 0 <= index < Count()).
  const std::string& Text(int index) const { return entries_[static_cast<size_t>(index)].Text; }
  std::string& MutableText(int index) { return entries_[static_cast<size_t>(index)].Text; }
  TCustomRDItemInfo* Item(int index) const { return entries_[static_cast<size_t>(index)].Item.get(); }
  // The last item, or null.
  TCustomRDItemInfo* Last() const { return entries_.empty() ? nullptr : entries_.back().Item.get(); }

  void Add(std::string text, std::unique_ptr<TCustomRDItemInfo> item) {
    entries_.push_back({std::move(text), std::move(item)});
  }
  void Insert(int index, std::string text, std::unique_ptr<TCustomRDItemInfo> item) {
    entries_.insert(entries_.begin() + index, TEntry{std::move(text), std::move(item)});
  }
  // Takes the object out of its entry (the entry stays, holding null).
  std::unique_ptr<TCustomRDItemInfo> Release(int index) {
    return std::move(entries_[static_cast<size_t>(index)].Item);
  }
  // Removes count entries at first in one move (their objects must have
  // been released; anything left is freed).
  void Remove(int first, int count) {
    entries_.erase(entries_.begin() + first, entries_.begin() + first + count);
  }
  void Clear() { entries_.clear(); }
  void Reserve(int capacity) { entries_.reserve(static_cast<size_t>(capacity < 0 ? 0 : capacity)); }

 private:
  std::vector<TEntry> entries_;
};

}  // namespace richdoc
