/*
 * Keeps a document's list markers in document order and caches each marker's own index on the
 * marker, so lookups usually succeed at once. Markers added by InsertAfter are only referenced;
 * those made by LoadFromString are referenced and also owned through own_, and Remove or Clear
 * frees them. Renumber builds one TRenumbering per call. That walk computes each counter from
 * earlier markers of the same list style, then each text from its chain of parent markers, which
 * may reach into PrevMarkerList. The stored forms write and read ListNo, Level, Reset, StartFrom
 * and Counter per marker.
 */
#include "richdoc/core/data/RDMarkerList.h"

#include <algorithm>

#include "richdoc/core/base/RDFuncs.h"
#include "richdoc/core/style/RDStyle.h"

namespace richdoc {

namespace {

// 17 = ListNo 4 + Level 4 + Reset 1 + StartFrom 4 + Counter 4; the header is an int32 zero
// followed by the int32 count.
constexpr int kMarkerBytes = 17;
constexpr int kHeaderBytes = 8;

}  // namespace

// Clearing first detaches every marker, so markers that outlive the list keep no pointer to it.
TRDMarkerList::~TRDMarkerList() { Clear(); }

void TRDMarkerList::Forget(TRDMarkerItemInfo& marker) {
  marker.list_ = nullptr;
  marker.listIndex_ = -1;
}

void TRDMarkerList::Clear() {
  // Every marker is detached before own_ is emptied, because emptying own_ destroys the markers
  // the list created.
  for (TRDMarkerItemInfo* marker : markers_) Forget(*marker);
  markers_.clear();
  own_.clear();
}

int TRDMarkerList::IndexOfMarker(const TCustomRDItemInfo* item) {
  const auto* marker = dynamic_cast<const TRDMarkerItemInfo*>(item);
  if (!marker || marker->list_ != this) return -1;
  const int count = Count();
  // With an empty list the clamp range is [0, 0], the loop does not run and the answer is -1.
  const int start = std::clamp(static_cast<int>(marker->listIndex_), 0, std::max(count - 1, 0));
  // Markers move by a few places when others come and go before them.
  for (int d = 0; d < count; ++d) {
    // Example: cached index 5 while the marker now sits at 7; d=1 checks 4 and 6, d=2 checks 3 and
    // 7, and 7 is found and cached.
    for (int index : {start - d, start + d}) {
      if (index >= 0 && index < count && markers_[static_cast<size_t>(index)] == marker) {
        marker->listIndex_ = index;
        return index;
      }
    }
    // Stops once both sides of the search have left the list.
    if (start - d < 0 && start + d >= count) break;
  }
  return -1;
}

int TRDMarkerList::InsertAfter(TCustomRDItemInfo* item, TCustomRDItemInfo* previous) {
  auto* marker = dynamic_cast<TRDMarkerItemInfo*>(item);
  if (!marker) return -1;
  // A previous marker not held by this list gives -1 + 1, so the new marker goes to the front. The
  // cached indexes of later markers go stale, and IndexOfMarker's outward search corrects them.
  const int index = previous ? IndexOfMarker(previous) + 1 : 0;
  markers_.insert(markers_.begin() + index, marker);
  marker->list_ = this;
  marker->listIndex_ = index;
  return index;
}

void TRDMarkerList::Remove(int index) {
  // Items uses at(), so a bad index throws before anything changes.
  TRDMarkerItemInfo* marker = Items(index);
  markers_.erase(markers_.begin() + index);
  Forget(*marker);
  // This frees the marker only if the list created it. It runs after Forget, which must not touch
  // freed memory.
  std::erase_if(own_, [marker](const std::unique_ptr<TRDMarkerItemInfo>& p) { return p.get() == marker; });
}

// ---------------------------------------------------------------------------
// Renumbering
// ---------------------------------------------------------------------------

// One renumbering of the markers of list style listNo from a marker on.
// The parent of each marker whose text it computed is kept: a later marker
// of the same level meets that one (or one of its own level after it)
// before its parent, and takes the parent from it, so that long runs of
// sub-items do not walk back to their parent one by one.
class TRDMarkerList::TRenumbering {
 public:
  // parents_ and known_ hold one slot for each marker from fromIndex to the end, indexed by
  // position minus from_.
  TRenumbering(TRDMarkerList& list, int fromIndex, const TRDStyle& style, const TRDListInfo& info)
      : list_(list),
        from_(fromIndex),
        style_(style),
        info_(info),
        listNo_(list.markers_[static_cast<size_t>(fromIndex)]->ListNo),
        parents_(static_cast<size_t>(list.Count() - fromIndex)),
        known_(parents_.size(), false) {}

  void Run() {
    for (int i = from_; i < list_.Count(); ++i) {
      TRDMarkerItemInfo& marker = *list_.markers_[static_cast<size_t>(i)];
      if (marker.ListNo != listNo_) continue;
      const int level = marker.LevelIndex(style_);
      if (level < 0) {
        marker.DisplayString.clear();
        continue;
      }
      // Counters are set in forward order before the texts, so each later marker reads counters
      // and parents already updated by this run.
      marker.Counter = marker.Reset ? marker.StartFrom : CounterFromEarlier(i, level);
      marker.DisplayString = MarkerText(i, level);
    }
  }

 private:
  const TRDListLevel& LevelAt(int index) const { return info_.Levels[index]; }

  // The level a marker of this list uses, or -1 (another list, or none).
  int LevelOf(const TRDMarkerItemInfo& marker) const {
    return marker.ListNo == listNo_ ? marker.LevelIndex(style_) : -1;
  }

  // Searches back through this list only. The nearest same-level marker gives its Counter + 1.
  // Example: the nearest is a level-1 marker with Counter 3, so the answer is 4. A shallower
  // marker restarts at StartFrom when the level has rdloLevelReset; otherwise the search passes
  // it. Deeper markers met with no same-level marker before the start give StartFrom + 1.
  int32_t CounterFromEarlier(int index, int level) const {
    const TRDListLevel& own = LevelAt(level);
    int32_t counter = own.StartFrom;
    for (int j = index - 1; j >= 0; --j) {
      const TRDMarkerItemInfo& earlier = *list_.markers_[static_cast<size_t>(j)];
      const int earlierLevel = LevelOf(earlier);
      if (earlierLevel < 0) continue;
      if (earlierLevel == level) return AddWrapping(earlier.Counter, 1);
      if (earlierLevel < level) {
        if (own.Options.Contains(rdloLevelReset)) return own.StartFrom;
        continue;
      }
      counter = AddWrapping(own.StartFrom, 1);
    }
    return counter;
  }

  // Only places in this list at or after from_ can hold a parent already found in this run; places
  // in predecessor lists never do.
  bool Processed(const TPlace& place) const {
    return place.List == &list_ && place.Index >= from_ && known_[static_cast<size_t>(place.Index - from_)];
  }

  // The nearest marker of this list before place with a level below
  // childLevel (the level of the marker at place), in this list and then
  // in its predecessors.
  TPlace FindParent(TPlace place, int childLevel) const {
    // A marker whose parent was found earlier in this run answers from the cache.
    if (Processed(place)) return parents_[static_cast<size_t>(place.Index - from_)];
    const TRDMarkerList* list = place.List;
    int j = place.Index;
    while (true) {
      --j;
      // The loop skips empty predecessor lists; an empty TPlace means no parent anywhere.
      while (j < 0) {
        list = list->PrevMarkerList;
        if (!list) return {};
        j = list->Count() - 1;
      }
      const int level = LevelOf(*list->markers_[static_cast<size_t>(j)]);
      if (level < 0 || level > childLevel) continue;
      const TPlace found{list, j};
      if (level < childLevel) return found;
      // A processed same-level marker shares its parent, so long runs of siblings avoid walking
      // back step by step.
      if (Processed(found)) return parents_[static_cast<size_t>(j - from_)];
    }
  }

  std::string StartText(int level) const { return ListNumberText(LevelAt(level).StartFrom, LevelAt(level).ListType); }

  std::string MarkerText(int index, int level) {
    const TRDListLevel& own = LevelAt(level);
    if (own.ListType == rdlstBullet) return own.FormatString;
    if (!IsNumberedTextListType(own.ListType)) return {};
    const TRDMarkerItemInfo& marker = *list_.markers_[static_cast<size_t>(index)];
    // One slot per level from 0 to this marker's level, filled from the marker upward.
    std::vector<std::string> args(static_cast<size_t>(level) + 1);
    args[static_cast<size_t>(level)] = ListNumberText(marker.Counter, own.ListType);
    const bool legal = own.Options.Contains(rdloLegalStyleNumbering);
    TPlace place{&list_, index};
    int child = level;
    bool first = true;
    while (child > 0) {
      const TPlace parent = FindParent(place, child);
      if (first) {
        // Only the direct parent is cached, because later markers of this level look it up.
        parents_[static_cast<size_t>(index - from_)] = parent;
        known_[static_cast<size_t>(index - from_)] = true;
        first = false;
      }
      if (!parent.List) {
        // Without a parent, every remaining shallower level shows its StartFrom text.
        for (int l = 0; l < child; ++l) args[static_cast<size_t>(l)] = StartText(l);
        break;
      }
      const TRDMarkerItemInfo& parentMarker = *parent.List->markers_[static_cast<size_t>(parent.Index)];
      const int parentLevel = LevelOf(parentMarker);
      TRDListType type = LevelAt(parentLevel).ListType;
      // With legal numbering, alpha and roman parent numbers are shown in decimal.
      if (legal && IsAlphaOrRomanListType(type)) type = rdlstDecimal;
      args[static_cast<size_t>(parentLevel)] = ListNumberText(parentMarker.Counter, type);
      // Levels skipped between parent and child show their StartFrom text. Example: a level-2
      // marker with Counter 3, a level-0 parent with Counter 2, and level 1 starting at 1 (all
      // decimal) give args "2", "1", "3".
      for (int l = parentLevel + 1; l < child; ++l) args[static_cast<size_t>(l)] = StartText(l);
      child = parentLevel;
      place = parent;
    }
    if (first) {
      // A level-0 marker enters no loop and is recorded with an empty parent.
      known_[static_cast<size_t>(index - from_)] = true;  // level 0: no parent
    }
    return FormatMarkerText(own.FormatString, args);
  }

  TRDMarkerList& list_;
  const int from_;
  const TRDStyle& style_;
  const TRDListInfo& info_;
  const int32_t listNo_;
  std::vector<TPlace> parents_;
  std::vector<bool> known_;
};

void TRDMarkerList::Renumber(int fromIndex, TRDStyle* style) {
  if (!style || fromIndex < 0 || fromIndex >= Count()) return;
  const int32_t listNo = markers_[static_cast<size_t>(fromIndex)]->ListNo;
  // The range check keeps Items(listNo) valid.
  if (listNo < 0 || listNo >= style->ListStyles().Count()) return;
  TRenumbering(*this, fromIndex, *style, *style->ListStyles().Items(listNo)).Run();
}

// ---------------------------------------------------------------------------
// Stored forms
// ---------------------------------------------------------------------------

void TRDMarkerList::SaveBinary(std::string& stream, int count, bool withLength) const {
  count = std::clamp(count, 0, Count());
  // Example: 3 markers give a length of 17 * 3 + 8 = 59.
  if (withLength) AppendInt32LE(stream, kMarkerBytes * count + kHeaderBytes);
  AppendInt32LE(stream, 0);
  AppendInt32LE(stream, count);
  for (int i = 0; i < count; ++i) {
    const TRDMarkerItemInfo& marker = *markers_[static_cast<size_t>(i)];
    AppendInt32LE(stream, marker.ListNo);
    AppendInt32LE(stream, marker.Level);
    stream += static_cast<char>(marker.Reset ? 1 : 0);
    AppendInt32LE(stream, marker.StartFrom);
    AppendInt32LE(stream, marker.Counter);
  }
}

std::string TRDMarkerList::SaveAsHexLine() const {
  std::string bytes;
  SaveBinary(bytes, Count(), false);
  return BytesToHex(bytes);
}

bool TRDMarkerList::LoadFromString(std::string_view bytes) {
  Clear();
  // Clear runs first, so every failure leaves the list empty.
  if (bytes.size() < static_cast<size_t>(kHeaderBytes)) return false;
  const int32_t count = Int32LEAt(bytes, 4);
  // Dividing the remaining bytes, not multiplying the count, keeps a huge count from overflowing.
  // Example: 42 bytes hold (42 - 8) / 17 = 2 markers. Trailing bytes are ignored.
  if (count < 0 || (bytes.size() - kHeaderBytes) / kMarkerBytes < static_cast<size_t>(count)) return false;
  markers_.reserve(static_cast<size_t>(count));
  own_.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const size_t at = kHeaderBytes + static_cast<size_t>(i) * kMarkerBytes;
    // Byte offsets within a record: ListNo 0, Level 4, Reset 8, StartFrom 9, Counter 13.
    auto marker = std::make_unique<TRDMarkerItemInfo>(nullptr, Int32LEAt(bytes, at), Int32LEAt(bytes, at + 4),
                                                      Int32LEAt(bytes, at + 9), bytes[at + 8] != 0);
    marker->Counter = Int32LEAt(bytes, at + 13);
    marker->list_ = this;
    marker->listIndex_ = i;
    markers_.push_back(marker.get());
    own_.push_back(std::move(marker));
  }
  return true;
}

bool TRDMarkerList::LoadFromHex(std::string_view hex) {
  std::string bytes;
  // The binary read then enforces the announced count against the bytes decoded.
  HexToBytes(hex, bytes);
  return LoadFromString(bytes);
}

}  // namespace richdoc
