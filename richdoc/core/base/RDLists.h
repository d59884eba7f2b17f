// The engine's lists: TRDList<T>, a list that owns its objects, and
// TRDIntegerList / TRDColorList, lists of 32-bit numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "richdoc/core/base/RDTypes.h"

namespace richdoc {

// A list index outside 0..Count-1 (the lists' own error).
class ERDListError : public std::out_of_range {
 public:
  explicit ERDListError(int index)
      : std::out_of_range("List index out of bounds (" + std::to_string(index) + ")") {}
};

// A list that owns its objects: deleting an entry frees its object;
// clearing frees every object, in order, and then empties the list (while
// the objects are freed the list still has its length, each freed slot
// holding null); destroying the list clears it.
template <typename T>
class TRDList {
 public:
  TRDList() = default;
  TRDList(const TRDList&) = delete;
  TRDList& operator=(const TRDList&) = delete;
  TRDList(TRDList&&) noexcept = default;
  TRDList& operator=(TRDList&& other) noexcept {
    if (this != &other) {
      Clear();
      items_ = std::move(other.items_);
    }
    return *this;
  }
  ~TRDList() { Clear(); }

  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  // The object at index (checked).
  T* operator[](int index) const { return items_.at(Checked(index)).get(); }
  T* Items(int index) const { return (*this)[index]; }
  T* First() const { return (*this)[0]; }
  T* Last() const { return (*this)[Count() - 1]; }

  // Takes ownership; answers the new index.
  int Add(std::unique_ptr<T> item) {
    items_.push_back(std::move(item));
    return Count() - 1;
  }
  // Takes ownership of a new object made in place.
  template <typename U = T, typename... Args>
  U* AddNew(Args&&... args) {
    auto p = std::make_unique<U>(std::forward<Args>(args)...);
    U* raw = p.get();
    Add(std::move(p));
    return raw;
  }
  // Inserts at index (0..Count).
  void Insert(int index, std::unique_ptr<T> item) {
    if (index < 0 || index > Count()) throw ERDListError(index);
    items_.insert(items_.begin() + index, std::move(item));
  }
  // Frees the object at index and removes the entry.
  void Delete(int index) {
    Checked(index);
    items_[static_cast<size_t>(index)].reset();
    items_.erase(items_.begin() + index);
  }
  // Removes the entry at index without freeing its object, and hands the
  // object to the caller.
  std::unique_ptr<T> Extract(int index) {
    Checked(index);
    std::unique_ptr<T> p = std::move(items_[static_cast<size_t>(index)]);
    items_.erase(items_.begin() + index);
    return p;
  }
  // Replaces the object at index; the old one is freed.
  void Put(int index, std::unique_ptr<T> item) { items_.at(Checked(index)) = std::move(item); }
  // Index of the object, or -1.
  int IndexOf(const T* item) const {
    for (size_t i = 0; i < items_.size(); ++i)
      if (items_[i].get() == item) return static_cast<int>(i);
    return -1;
  }
  // Moves the entry at from to index to (objects are not freed).
  void Move(int from, int to) {
    std::unique_ptr<T> p = Extract(from);
    Insert(to, std::move(p));
  }
  void Exchange(int a, int b) { std::swap(items_.at(Checked(a)), items_.at(Checked(b))); }
  // Frees every object, then empties the list.
  void Clear() {
    for (auto& p : items_) p.reset();
    items_.clear();
  }
  void Reserve(int capacity) { items_.reserve(static_cast<size_t>(capacity < 0 ? 0 : capacity)); }

  // Iteration over the objects (T&).
  class Iterator {
   public:
    using Base = typename std::vector<std::unique_ptr<T>>::const_iterator;
    explicit Iterator(Base it) : it_(it) {}
    T& operator*() const { return **it_; }
    T* operator->() const { return it_->get(); }
    Iterator& operator++() {
      ++it_;
      return *this;
    }
    bool operator==(const Iterator&) const = default;

   private:
    Base it_;
  };
  Iterator begin() const { return Iterator(items_.begin()); }
  Iterator end() const { return Iterator(items_.end()); }

 private:
  size_t Checked(int index) const {
    if (index < 0 || index >= Count()) throw ERDListError(index);
    return static_cast<size_t>(index);
  }
  std::vector<std::unique_ptr<T>> items_;
};

// A list of 32-bit signed integers.
class TRDIntegerList {
 public:
  TRDIntegerList() = default;
  // Count copies of value.
  static TRDIntegerList CreateFilled(int count, int32_t value);

  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  int32_t Get(int index) const { return items_.at(Checked(index)); }
  void Put(int index, int32_t value) { items_.at(Checked(index)) = value; }
  int32_t operator[](int index) const { return Get(index); }
  int Add(int32_t value) {
    items_.push_back(value);
    return Count() - 1;
  }
  void Insert(int index, int32_t value);
  void Delete(int index);
  void Clear() { items_.clear(); }
  void SetCapacity(int capacity) { items_.reserve(static_cast<size_t>(capacity < 0 ? 0 : capacity)); }
  // Index of value, or -1.
  int IndexOf(int32_t value) const;
  // Index of value; appended first when absent.
  int AddUnique(int32_t value);
  // Cleared, then other's values in order.
  void AssignList(const TRDIntegerList& other);
  const std::vector<int32_t>& Values() const { return items_; }
  bool operator==(const TRDIntegerList&) const = default;

 private:
  size_t Checked(int index) const {
    if (index < 0 || index >= Count()) throw ERDListError(index);
    return static_cast<size_t>(index);
  }
  std::vector<int32_t> items_;
};

// A set of colours in insertion order.
class TRDColorList : public TRDIntegerList {
 public:
  // AddUnique, except that clNone is never added (answers -1 then).
  int AddUniqueColor(TColor color);
};

}  // namespace richdoc
