// TRDMarkerList: the list markers of one document data in document order
// (not owned, except those its own stored form created), with their
// numbering: Renumber recomputes the counters and texts of one list style's
// markers from a changed marker on. A list may be linked to a predecessor
// list whose markers count as coming before its own when the parent levels
// of a numbered marker's text are looked up.
//
// Stored form (little-endian): [int32 17 * count + 8, only when asked for],
// int32 0, int32 count, then per marker 17 bytes: int32 ListNo, int32
// Level, byte Reset (0/1), int32 StartFrom, int32 Counter. The hexadecimal
// form is the same bytes without the length, two upper-case digits a byte.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "richdoc/core/data/RDMarkerHooks.h"
#include "richdoc/core/items/RDMarkerItem.h"

namespace richdoc {

class TRDMarkerList : public IRDMarkerList {
 public:
  TRDMarkerList() = default;
  ~TRDMarkerList() override;
  TRDMarkerList(const TRDMarkerList&) = delete;
  TRDMarkerList& operator=(const TRDMarkerList&) = delete;

  int Count() const override { return static_cast<int>(markers_.size()); }
  TRDMarkerItemInfo* Items(int index) const { return markers_.at(static_cast<size_t>(index)); }
  TCustomRDItemInfo* Marker(int index) const override { return Items(index); }
  // The marker's cached index when the list still holds it there, else
  // found by a search outward from there (and cached); -1 when the list
  // does not hold it.
  int IndexOfMarker(const TCustomRDItemInfo* marker) override;
  // Inserts marker at 0 when previous is null, else right after previous;
  // answers its index (-1 for an item that is no list marker).
  int InsertAfter(TCustomRDItemInfo* marker, TCustomRDItemInfo* previous) override;
  // Takes the marker at index out of the list (one the list created is
  // freed).
  void Remove(int index) override;
  // For every marker from fromIndex on that has the list style of the
  // marker there: its Counter (its StartFrom when Reset, else from the
  // earlier markers of the list) and its DisplayString. Nothing when
  // fromIndex is not in the list, its marker has no list (ListNo below 0)
  // or there is no style sheet.
  void Renumber(int fromIndex, TRDStyle* style) override;
  int ListNoAt(int index) const override { return Items(index)->ListNo; }
  // Forgets every marker (those the list created are freed).
  void Clear();

  // The list whose markers come before this list's own (not owned).
  TRDMarkerList* PrevMarkerList = nullptr;

  // --- Stored forms ---
  // The first count markers (cut to the list), with the length first when
  // asked.
  void SaveBinary(std::string& stream, int count, bool withLength) const;
  // All markers, without the length, in hexadecimal.
  std::string SaveAsHexLine() const;
  // Clears the list and reads markers of its own from the binary form
  // (without the length); false, and the list empty, when the bytes end
  // before the markers they announce.
  bool LoadFromString(std::string_view bytes);
  // The hexadecimal form, decoded up to a bad digit or an odd end.
  bool LoadFromHex(std::string_view hex);

 private:
  // A place in this list or a predecessor (List null: none).
  struct TPlace {
    const TRDMarkerList* List = nullptr;
    int Index = -1;
  };
  class TRenumbering;
  void Forget(TRDMarkerItemInfo& marker);

  std::vector<TRDMarkerItemInfo*> markers_;
  std::vector<std::unique_ptr<TRDMarkerItemInfo>> own_;
};

}  // namespace richdoc
