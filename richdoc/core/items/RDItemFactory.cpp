// The item factory: built-in kinds, the registry of further kinds and the
// class of text items.
#include <utility>
#include <vector>

#include "richdoc/core/items/RDBreakItem.h"
#include "richdoc/core/items/RDBulletItem.h"
#include "richdoc/core/items/RDControlItem.h"
#include "richdoc/core/items/RDGraphicItem.h"
#include "richdoc/core/items/RDItem.h"
#include "richdoc/core/items/RDMarkerItem.h"
#include "richdoc/core/items/RDTextItem.h"

namespace richdoc {

namespace {

// Pairs a style number with the callable that creates items of that kind; kinds are found by a
// linear scan over these entries.
struct TKindEntry {
  int32_t StyleNo;
  TRDItemClass Class;
};

template <typename T>
std::unique_ptr<TCustomRDItemInfo> Make(TRDItemOwner* rdData) {
  return std::make_unique<T>(rdData);
}

// The built-in table is searched before the registry, so a kind registered under a built-in style
// number is never reached by CreateItemByStyleNo.
const std::vector<TKindEntry>& BuiltInKinds() {
  static const std::vector<TKindEntry> kinds = {
      {rdsBreak, Make<TRDBreakItemInfo>},     {rdsPicture, Make<TRDGraphicItemInfo>},
      {rdsHotspot, Make<TRDHotspotItemInfo>}, {rdsComponent, Make<TRDControlItemInfo>},
      {rdsBullet, Make<TRDBulletItemInfo>},   {rdsHotPicture, Make<TRDHotGraphicItemInfo>},
      {rdsListMarker, Make<TRDMarkerItemInfo>},
  };
  return kinds;
}

// Function-local statics are created on first use, so registering from other static initialisers
// works regardless of initialisation order.
std::vector<TKindEntry>& KindRegistry() {
  static std::vector<TKindEntry> registry;
  return registry;
}

TRDItemClass& DefaultTextClass() {
  static TRDItemClass textClass = Make<TRDTextItemInfo>;
  return textClass;
}

// Returns the first match, pointing into the vector; the pointer is valid only until that vector
// changes.
const TRDItemClass* FindKind(const std::vector<TKindEntry>& kinds, int32_t styleNo) {
  for (const TKindEntry& entry : kinds)
    if (entry.StyleNo == styleNo) return &entry.Class;
  return nullptr;
}

}  // namespace

// Duplicates are not checked; the earliest entry for a number wins in lookups, and
// UnregisterItemKind removes every entry with it.
void RegisterItemKind(int32_t styleNo, TRDItemClass itemClass) {
  KindRegistry().push_back({styleNo, std::move(itemClass)});
}

void UnregisterItemKind(int32_t styleNo) {
  std::erase_if(KindRegistry(), [styleNo](const TKindEntry& e) { return e.StyleNo == styleNo; });
}

// An empty callable restores the built-in text class, so the default class stays callable.
void SetDefaultTextItemClass(TRDItemClass itemClass) {
  DefaultTextClass() = itemClass ? std::move(itemClass) : TRDItemClass(Make<TRDTextItemInfo>);
}

std::unique_ptr<TCustomRDItemInfo> CreateDefaultTextItem(TRDItemOwner* rdData) {
  return DefaultTextClass()(rdData);
}

// Example: style 3 creates a text item with StyleNo 3, rdsPicture creates a graphic item, and an
// unknown negative number returns null.
std::unique_ptr<TCustomRDItemInfo> CreateItemByStyleNo(int32_t styleNo, TRDItemOwner* rdData) {
  const TRDItemClass* itemClass = nullptr;
  if (styleNo >= 0) {
    itemClass = &DefaultTextClass();
  } else {
    itemClass = FindKind(BuiltInKinds(), styleNo);
    if (!itemClass) itemClass = FindKind(KindRegistry(), styleNo);
  }
  // A kind registered with an empty callable also gives null.
  if (!itemClass || !*itemClass) return nullptr;
  std::unique_ptr<TCustomRDItemInfo> item = (*itemClass)(rdData);
  // The requested number overrides whatever the constructor set.
  if (item) item->StyleNo = styleNo;
  return item;
}

std::unique_ptr<TCustomRDItemInfo> CloneItem(const TCustomRDItemInfo& item, TRDItemOwner* rdData,
                                             bool withCheckpoint) {
  // NewInstance gives an item of the source's own type, and AssignFrom then copies its properties;
  // the checkpoint is copied only when asked.
  std::unique_ptr<TCustomRDItemInfo> copy = item.NewInstance(rdData);
  copy->StyleNo = item.StyleNo;
  copy->AssignFrom(item);
  if (withCheckpoint && item.Checkpoint) copy->Checkpoint = CreateCheckpointFromData(*item.Checkpoint);
  copy->Tag = item.Tag;
  return copy;
}

}  // namespace richdoc
