// IRDMarkerList: the marker list of a document (its list-marker items in
// document order, not owned) as the document data uses it. A root document
// data makes its list through the factory when the first marker arrives:
// the engine's TRDMarkerList (RDMarkerList.h) unless another maker is
// installed.
#pragma once

#include <functional>
#include <memory>

namespace richdoc {

class TCustomRDItemInfo;
class TRDStyle;

class IRDMarkerList {
 public:
  virtual ~IRDMarkerList() = default;
  virtual int Count() const = 0;
  virtual TCustomRDItemInfo* Marker(int index) const = 0;
  // The marker's index in the list, or -1.
  virtual int IndexOfMarker(const TCustomRDItemInfo* marker) = 0;
  // Inserts marker right after previous (at 0 when previous is null);
  // answers its index.
  virtual int InsertAfter(TCustomRDItemInfo* marker, TCustomRDItemInfo* previous) = 0;
  virtual void Remove(int index) = 0;
  // Recomputes counters and texts from index on.
  virtual void Renumber(int fromIndex, TRDStyle* style) = 0;
  // The list style number of the marker at index.
  virtual int ListNoAt(int index) const = 0;
};

using TRDMarkerListFactory = std::function<std::unique_ptr<IRDMarkerList>()>;

// Installs the maker of marker lists (an empty function restores the
// default, which makes a TRDMarkerList).
void SetMarkerListFactory(TRDMarkerListFactory factory);
std::unique_ptr<IRDMarkerList> CreateMarkerList();

}  // namespace richdoc
