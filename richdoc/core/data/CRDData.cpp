/*
 * Holds a document's item list and the bookkeeping around it: checkpoints, list markers and the
 * settings that nested data read from their root. Settings and owner hooks are forwarded to the
 * root data (GetRootData), or to the outer root for file saving, and fall back to neutral values
 * where this data is its own root, so the chain always ends. Items enter through AppendItem or
 * InsertItem, both ending in InsertWithHooks, and leave through DeleteItems or Clear, which notify
 * the owner, unregister markers and checkpoints, then free the objects. Checkpoints are owned by
 * their items and are also linked in a doubly linked list kept in item order, with a count that
 * includes a pending checkpoint not yet attached. A data can view another's item list
 * (ShareItemsWith); DeleteItems, Clear and NotifyItemsDocParams leave such shared items alone.
 */
#include "richdoc/core/data/CRDData.h"

#include <algorithm>
#include <exception>

#include "platform/core/Files.h"
#include "richdoc/core/base/RDFuncs.h"
#include "richdoc/core/data/RDMarkerList.h"
#include "richdoc/core/items/RDControlItem.h"
#include "richdoc/core/style/RDStyle.h"

namespace richdoc {

namespace {

// Process-wide hook that Beep calls; while it is empty, Beep does nothing.
std::function<void()>& BeepHandler() {
  static std::function<void()> handler;
  return handler;
}

// Process-wide factory used by CreateMarkerList; while it is empty, the built-in TRDMarkerList is
// made.
TRDMarkerListFactory& MarkerListFactory() {
  static TRDMarkerListFactory factory;
  return factory;
}

}  // namespace

void SetRDBeepHandler(std::function<void()> handler) { BeepHandler() = std::move(handler); }

void SetMarkerListFactory(TRDMarkerListFactory factory) { MarkerListFactory() = std::move(factory); }

// Called by GetMarkers when the root first needs a marker list.
std::unique_ptr<IRDMarkerList> CreateMarkerList() {
  return MarkerListFactory() ? MarkerListFactory()() : std::make_unique<TRDMarkerList>();
}

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

TCustomRDData::TCustomRDData() : ownItems_(std::make_unique<TRDItemList>()), items_(ownItems_.get()) {}

// The qualified call runs this class's Clear, which frees owned items and the pending checkpoint;
// a shared list is left to its owner.
TCustomRDData::~TCustomRDData() { TCustomRDData::Clear(); }

// Clear runs while this data still owns its list, so its own items are freed first. Afterwards
// items_ points to the source's list without owning it, so the source must stay alive while it is
// shared.
void TCustomRDData::ShareItemsWith(TCustomRDData& source) {
  Clear();
  items_ = source.items_;
  sharing_ = true;
  ownItems_.reset();
}

// Gives this data a new empty list of its own; the source's items are untouched. Does nothing when
// the data is not sharing.
void TCustomRDData::ForgetSharedItems() {
  if (!sharing_) return;
  ownItems_ = std::make_unique<TRDItemList>();
  items_ = ownItems_.get();
  sharing_ = false;
}

// ---------------------------------------------------------------------------
// Settings and hooks: the root's, neutral at the root
// ---------------------------------------------------------------------------

TCustomRDData* TCustomRDData::OtherRoot() const {
  // Null when this data is its own root, so the forwarding methods below answer their neutral
  // value there instead of calling themselves.
  TCustomRDData* root = const_cast<TCustomRDData*>(this)->GetRootData();
  return root != this ? root : nullptr;
}

TRDOptions TCustomRDData::GetOptions() const {
  if (TCustomRDData* root = OtherRoot()) return root->GetOptions();
  return {};
}

void TCustomRDData::SetOptions(TRDOptions value) {
  if (TCustomRDData* root = OtherRoot()) root->SetOptions(value);
}

TRDFOptions TCustomRDData::GetRDFOptions() const {
  if (TCustomRDData* root = OtherRoot()) return root->GetRDFOptions();
  return {};
}

void TCustomRDData::SetRDFOptions(TRDFOptions value) {
  if (TCustomRDData* root = OtherRoot()) root->SetRDFOptions(value);
}

TRDRTFOptions TCustomRDData::GetRTFOptions() const {
  if (TCustomRDData* root = OtherRoot()) return root->GetRTFOptions();
  return {};
}

void TCustomRDData::SetRTFOptions(TRDRTFOptions value) {
  if (TCustomRDData* root = OtherRoot()) root->SetRTFOptions(value);
}

TRDLoadWarnings TCustomRDData::GetLoadWarnings() const {
  if (TCustomRDData* root = OtherRoot()) return root->GetLoadWarnings();
  return {};
}

void TCustomRDData::SetLoadWarnings(TRDLoadWarnings value) {
  if (TCustomRDData* root = OtherRoot()) root->SetLoadWarnings(value);
}

TRDFReaderStyleMode TCustomRDData::GetRDFTextStylesReadMode() const {
  if (TCustomRDData* root = OtherRoot()) return root->GetRDFTextStylesReadMode();
  return rdf_sIgnore;
}

TRDFReaderStyleMode TCustomRDData::GetRDFParaStylesReadMode() const {
  if (TCustomRDData* root = OtherRoot()) return root->GetRDFParaStylesReadMode();
  return rdf_sIgnore;
}

// Unlike the settings, the style sheet is found by walking the parent data rather than jumping to
// the root; with no parent the answer is null.
TRDStyle* TCustomRDData::GetStyle() const {
  TCustomRDData* parent = GetParentData();
  return parent ? parent->GetStyle() : nullptr;
}

const TRDLogPalette* TCustomRDData::GetRDLogPalette() const {
  if (TCustomRDData* root = OtherRoot()) return root->GetRDLogPalette();
  return nullptr;
}

TRDPaletteAction TCustomRDData::GetDoInPaletteMode() const {
  if (TCustomRDData* root = OtherRoot()) return root->GetDoInPaletteMode();
  return rdpaDoNothing;
}

TRDBiDiMode TCustomRDData::GetBiDiMode() const {
  if (TCustomRDData* root = OtherRoot()) return root->GetBiDiMode();
  return rdbdUnspecified;
}

std::string TCustomRDData::GetDelimiters() const {
  if (TCustomRDData* root = OtherRoot()) return root->GetDelimiters();
  // At the root, the built-in delimiter set is returned by value; IsDelimiter builds it again on
  // each call.
  return std::string(kDefaultDelimiters);
}

TRDHostControl* TCustomRDData::GetParentControl() const {
  if (TCustomRDData* root = OtherRoot()) return root->GetParentControl();
  return nullptr;
}

plat::TStringList* TCustomRDData::GetDocProperties() const {
  if (TCustomRDData* root = OtherRoot()) return root->GetDocProperties();
  return nullptr;
}

void TCustomRDData::ControlAction(TRDControlAction action, int itemNo, IRDControl* control) {
  if (TCustomRDData* root = OtherRoot()) root->ControlAction(action, itemNo, control);
}

std::string TCustomRDData::DoSaveComponentToFile(const std::string& path, IRDControl* control,
                                                 TRDSaveFormat format) {
  // File-saving hooks go to the outer root (GetOuterRootData), not the root the other hooks use;
  // at the outer root nothing is saved and the result is an empty name or false.
  TCustomRDData* outerRoot = GetOuterRootData();
  if (outerRoot != this) return outerRoot->DoSaveComponentToFile(path, control, format);
  return {};
}

bool TCustomRDData::DoSaveItemToFile(const std::string& path, TCustomRDData* rdData, int itemNo,
                                     TRDSaveFormat format, bool unicode, std::string& outStr) {
  TCustomRDData* outerRoot = GetOuterRootData();
  if (outerRoot != this) return outerRoot->DoSaveItemToFile(path, rdData, itemNo, format, unicode, outStr);
  return false;
}

void TCustomRDData::DoSaveImage2(const TGraphic& graphic, TRDSaveFormat format, const std::string& path,
                                 const std::string& imagePrefix, int& imageSaveNo, std::string& location,
                                 bool& doDefault) {
  if (TCustomRDData* root = OtherRoot())
    root->DoSaveImage2(graphic, format, path, imagePrefix, imageSaveNo, location, doDefault);
}

void TCustomRDData::DoWriteHyperlink(int id, TCustomRDData* rdData, int itemNo, TRDSaveFormat format,
                                     std::string& target, std::string& extras) {
  if (TCustomRDData* root = OtherRoot()) root->DoWriteHyperlink(id, rdData, itemNo, format, target, extras);
}

std::string TCustomRDData::DoSaveRTFExtra(TRDRTFSaveArea area, const TCustomRDInfo* obj, int index1, int index2,
                                          bool inStyleSheet) {
  if (TCustomRDData* root = OtherRoot()) return root->DoSaveRTFExtra(area, obj, index1, index2, inStyleSheet);
  return {};
}

TRDRTFReaderProperties* TCustomRDData::GetRTFReadProperties() const {
  if (TCustomRDData* root = OtherRoot()) return root->GetRTFReadProperties();
  return nullptr;
}

void TCustomRDData::GetItemHint(TRDItemOwner* rdData, int itemNo, std::string& hintText) {
  if (TCustomRDData* root = OtherRoot()) root->GetItemHint(rdData, itemNo, hintText);
}

void TCustomRDData::ShowHostHint(const std::string& hint) {
  if (TCustomRDData* root = OtherRoot()) root->ShowHostHint(hint);
}

int TCustomRDData::FirstJumpNo() const {
  if (TCustomRDData* root = OtherRoot()) return root->FirstJumpNo();
  return 0;
}

void TCustomRDData::ExecuteJumpNo(int jumpNo) {
  if (TCustomRDData* root = OtherRoot()) root->ExecuteJumpNo(jumpNo);
}

TCustomImageList* TCustomRDData::DoRDFImageListNeeded(int32_t imageListTag) {
  if (TCustomRDData* root = OtherRoot()) return root->DoRDFImageListNeeded(imageListTag);
  return nullptr;
}

std::unique_ptr<TGraphic> TCustomRDData::DoRDFPictureNeeded(const std::string& name, const TRDTag& tag) {
  if (TCustomRDData* root = OtherRoot()) return root->DoRDFPictureNeeded(name, tag);
  return nullptr;
}

std::unique_ptr<IRDControl> TCustomRDData::DoRDFControlNeeded(const std::string& name, const TRDTag& tag) {
  if (TCustomRDData* root = OtherRoot()) return root->DoRDFControlNeeded(name, tag);
  return nullptr;
}

// ---------------------------------------------------------------------------
// Item queries
// ---------------------------------------------------------------------------

int32_t TCustomRDData::ResolveStyleNo(int32_t styleNo, int32_t paraNo) const {
  return ResolveTextStyleNo(styleNo, paraNo, GetStyle());
}

// Length in characters: 1 for any non-text item. A text item marked rdioUnicodeText stores two
// bytes per character, so 6 stored bytes give 3.
int TCustomRDData::ItemTextLength(int itemNo) const {
  if (!IsTextItem(itemNo)) return 1;
  int bytes = static_cast<int>(GetItemTextRaw(itemNo).size());
  return GetItemOptions(itemNo).Contains(rdioUnicodeText) ? bytes / 2 : bytes;
}

// Offsets in a text item run from 1 to length + 1, so the offset after a 4-character item is 5; a
// non-text item's after-offset is 1.
int TCustomRDData::ItemOffsetAfter(int itemNo) const {
  return IsTextItem(itemNo) ? ItemTextLength(itemNo) + 1 : 1;
}

// Converts a 1-based character offset to a 1-based byte offset; with two-byte characters, offset 3
// gives (3 - 1) * 2 + 1 = 5. Invalid indices and non-text items return the offset unchanged.
int TCustomRDData::StoredItemOffs(int itemNo, int charOffs) const {
  if (itemNo < 0 || itemNo >= ItemCount() || !IsTextItem(itemNo)) return charOffs;
  const int charBytes = ItemCharBytes(GetItemOptions(itemNo));
  return (charOffs - 1) * charBytes + 1;
}

// Inverse of StoredItemOffs. With two-byte characters, byte offsets 5 and 6 both give 3, since
// integer division drops the odd byte.
int TCustomRDData::CharItemOffs(int itemNo, int storedOffs) const {
  if (itemNo < 0 || itemNo >= ItemCount() || !IsTextItem(itemNo)) return storedOffs;
  const int charBytes = ItemCharBytes(GetItemOptions(itemNo));
  return (storedOffs - 1) / charBytes + 1;
}

// Walks back to the item that starts the paragraph. Item 0 is returned when the walk reaches it,
// and an index of 0 or less comes back unchanged.
int TCustomRDData::FindParaStart(int itemNo) const {
  while (itemNo > 0 && !StartsParagraph(itemNo)) --itemNo;
  return itemNo;
}

int TCustomRDData::FindLineStart(int itemNo) const {
  while (itemNo > 0 && !StartsNewLine(itemNo)) --itemNo;
  return itemNo;
}

// paraLast is the last item before the next paragraph start. With paragraphs starting at items 0
// and 3 of 6 items, first 1 and last 3 give paraFirst 0 and paraLast 5.
void TCustomRDData::ExpandToParas(int first, int last, int& paraFirst, int& paraLast) const {
  paraFirst = FindParaStart(first);
  paraLast = last + 1;
  while (paraLast < ItemCount() && !StartsParagraph(paraLast)) ++paraLast;
  --paraLast;
}

// Same walk as ExpandToParas, but stopping at line starts, which include line breaks inside a
// paragraph.
void TCustomRDData::ExpandToLines(int first, int last, int& lineFirst, int& lineLast) const {
  lineFirst = FindLineStart(first);
  lineLast = last + 1;
  while (lineLast < ItemCount() && !StartsNewLine(lineLast)) ++lineLast;
  --lineLast;
}

bool TCustomRDData::GetPageBreakBefore(int itemNo) const {
  // An index outside the list throws. For an item right after a list marker, the marker's
  // page-break flag is read instead of the item's own.
  if (itemNo < 0 || itemNo >= ItemCount()) throw ERichDocError(errItemIndexOutOfBounds);
  if (itemNo > 0 && GetItem(itemNo - 1)->StyleNo == rdsListMarker) return ItemHasPageBreak(*GetItem(itemNo - 1));
  return ItemHasPageBreak(*GetItem(itemNo));
}

void TCustomRDData::SetPageBreakBefore(int itemNo, bool value) {
  if (itemNo < 0 || itemNo >= ItemCount()) throw ERichDocError(errItemIndexOutOfBounds);
  SetItemPageBreak(*GetItem(itemNo), value);
}

bool TCustomRDData::GetItemExtraIntProperty(int itemNo, int32_t prop, int32_t& value) const {
  return GetItem(itemNo)->GetExtraIntProperty(prop, value);
}

// Linear search by ownership; -1 when no item holds the control.
int TCustomRDData::FindControlItem(const IRDControl* control) const {
  for (int i = 0; i < ItemCount(); ++i)
    if (GetItem(i)->OwnsControl(control)) return i;
  return -1;
}

// Compares object identity, starting at start clamped to 0; -1 when the item is not found.
int TCustomRDData::FindItemFrom(int start, const TCustomRDItemInfo* item) const {
  for (int i = std::max(start, 0); i < ItemCount(); ++i)
    if (GetItem(i) == item) return i;
  return -1;
}

// An empty document gives EndItemNo -1 and leaves both offsets at their defaults.
TRDItemRange TCustomRDData::GetWholeRange() const {
  TRDItemRange range;
  range.EndItemNo = ItemCount() - 1;
  if (ItemCount() > 0) {
    range.StartOffs = ItemOffsetBefore(0);
    range.EndOffs = ItemOffsetAfter(range.EndItemNo);
  }
  return range;
}

// Base data has no enclosing item, so it reports null and -1.
void TCustomRDData::GetParentLocation(TCustomRDData*& parent, int& itemNo) const {
  parent = nullptr;
  itemNo = -1;
}

// Resolution order is the text style's mode, then its paragraph style's, then the document's;
// non-text items and a missing style sheet skip the first step.
TRDBiDiMode TCustomRDData::GetItemBiDiMode(int itemNo) const {
  if (const TRDStyle* style = GetStyle(); style && IsTextItem(itemNo)) {
    TRDBiDiMode mode = style->TextStyles().GetStyle(GetItemStyleNo(itemNo)).BiDiMode;
    if (mode != rdbdUnspecified) return mode;
  }
  return GetParaBiDiMode(GetItemParaNo(itemNo));
}

TRDBiDiMode TCustomRDData::GetParaBiDiMode(int32_t paraNo) const {
  if (const TRDStyle* style = GetStyle()) {
    TRDBiDiMode mode = style->ParaStyles().GetStyle(paraNo).BiDiMode;
    if (mode != rdbdUnspecified) return mode;
  }
  return GetBiDiMode();
}

// Charset 0 is used when there is no style sheet or the style number is negative (a non-text
// kind).
int TCustomRDData::GetStyleLanguage(int32_t styleNo) const {
  const TRDStyle* style = GetStyle();
  const int charset = style && styleNo >= 0 ? style->TextStyles().GetStyle(styleNo).Charset : 0;
  return CharsetToLanguage(charset);
}

bool TCustomRDData::IsDelimiter(char ch) const { return GetDelimiters().find(ch) != std::string::npos; }

// pos is 1-based; 0, negative values and positions past the end answer false.
bool TCustomRDData::IsDelimiterAt(std::string_view text, int pos) const {
  return pos >= 1 && pos <= static_cast<int>(text.size()) && IsDelimiter(text[static_cast<size_t>(pos - 1)]);
}

// Replaces every NUL byte with '?' and leaves all other bytes as they are.
std::string TCustomRDData::ReplaceDelimiterChar(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '\0', '?');
  return out;
}

bool TCustomRDData::CanMergeTextItems(int itemNo, const TCustomRDItemInfo* item, bool forced,
                                      const TCustomRDItemInfo* next) const {
  // Only two text items can merge, and a null on either side refuses.
  if (!item || !next || item->StyleNo < 0 || next->StyleNo < 0) return false;
  const std::string& text = GetItemTextRaw(itemNo);
  // Next's text when it stands right after item; an item about to come in
  // counts as holding text.
  bool nextEmpty = itemNo + 1 < ItemCount() && GetItem(itemNo + 1) == next && GetItemTextRaw(itemNo + 1).empty();
  bool nextSameLine = ItemContinuesPrevious(*next);
  // An empty side merges whenever next stays on the same line or merging is forced, even across
  // different styles, tags or a checkpoint on next.
  if ((text.empty() || nextEmpty) && (forced || nextSameLine)) return true;
  // Otherwise both must share style, Extra and tag (SameTag), and next must be on the same line or
  // merging must be forced. Next must also carry no checkpoint, and the style must not be modify-
  // or concatenation-protected.
  if (item->StyleNo != next->StyleNo) return false;
  if (!forced && !nextSameLine) return false;
  if (item->Extra != next->Extra) return false;
  if (!SameTag(item->Tag, next->Tag)) return false;
  if (next->Checkpoint) return false;
  if (text.empty()) return true;
  if (const TRDStyle* style = GetStyle()) {
    // Protection is read from the style number ResolveItemStyleNo gives for the item, not from its
    // raw StyleNo.
    TRDProtectOptions protection = style->TextStyles().GetStyle(ResolveItemStyleNo(*item)).Protection;
    if (protection.Contains(rdprModifyProtect) || protection.Contains(rdprConcateProtect)) return false;
  }
  return true;
}

void TCustomRDData::MarkStylesInUse(TRDIntegerList& textUsed, TRDIntegerList& paraUsed,
                                    TRDIntegerList& listUsed) const {
  for (int i = 0; i < ItemCount(); ++i) GetItem(i)->MarkUsedStyles(textUsed, paraUsed, listUsed);
}

void TCustomRDData::NotifyItemsDocParams() {
  // Items of a shared list are left to the data that owns them.
  if (SharesItems()) return;
  for (int i = 0; i < ItemCount(); ++i)
    GetItem(i)->UpdatePalette(GetDoInPaletteMode(), false, GetRDLogPalette(), false);
}

void TCustomRDData::Beep() const {
  const TRDStyle* style = GetStyle();
  // Stays silent unless the style sheet enables UseSound and a handler has been set.
  if (style && style->UseSound && BeepHandler()) BeepHandler()();
}

void TCustomRDData::UnifyParaNo(int itemNo) {
  if (ItemCount() == 0) return;
  // The index is clamped into range first, so -5 acts as 0. The paragraph's first item then gives
  // its ParaNo to each later item of that paragraph.
  itemNo = FindParaStart(std::clamp(itemNo, 0, ItemCount() - 1));
  int32_t paraNo = GetItemParaNo(itemNo);
  for (int i = itemNo + 1; i < ItemCount() && !StartsParagraph(i); ++i) GetItem(i)->ParaNo = paraNo;
}

// ---------------------------------------------------------------------------
// Adding
// ---------------------------------------------------------------------------

void TCustomRDData::AppendItem(std::string text, std::unique_ptr<TCustomRDItemInfo> item) {
  TCustomRDItemInfo* last = items_->Last();
  // ParaNo -1 asks to continue the last item's line. That holds only when a last item exists and
  // is not full-width, and the item then takes that item's paragraph number.
  if (item->ParaNo == -1 && last && !last->GetBoolValue(rdbpFullWidth)) {
    SetItemContinuesPrevious(*item, true);
    item->ParaNo = last->ParaNo;
  } else {
    if (last && last->StyleNo == rdsListMarker) {
      // A new paragraph after a marker: the marker's paragraph gets text.
      std::unique_ptr<TCustomRDItemInfo> filler = CreateDefaultTextItem(this);
      filler->StyleNo = 0;
      filler->ParaNo = -1;
      // The filler goes through the same rules with ParaNo -1, so it continues the marker's line
      // unless the marker is full-width.
      AppendItem(std::string(), std::move(filler));
    }
    SetItemContinuesPrevious(*item, false);
    // The first item always starts a paragraph.
    SetItemLineBreak(*item, (ItemHasLineBreak(*item) || NewParaAllowed == 0) && ItemCount() > 0);
    // A new paragraph given no number uses paragraph style 0.
    if (item->ParaNo == -1) item->ParaNo = 0;
  }
  // A checkpoint the item brings is passed to AddPendingCheckpoint by name, flag and tag. The
  // pending checkpoint is then attached to this item at the list's tail.
  if (item->Checkpoint) {
    std::unique_ptr<TRDCPInfo> carried = std::move(item->Checkpoint);
    AddPendingCheckpoint(carried->Name, carried->RaiseEvent, carried->Tag);
  }
  AttachPendingCheckpoint(*item);
  item->UpdatePalette(GetDoInPaletteMode(), false, GetRDLogPalette(), false);
  // Appending at ItemCount() keeps the checkpoint list in order, since the new item is last.
  InsertWithHooks(ItemCount(), std::move(text), std::move(item));
}

void TCustomRDData::LinkAfterTail(TRDCPInfo* cp) {
  // Appends to the doubly linked checkpoint list; on an empty list the checkpoint becomes the head
  // as well.
  cp->Prev = cpTail_;
  cp->Next = nullptr;
  if (cpTail_)
    cpTail_->Next = cp;
  else
    cpHead_ = cp;
  cpTail_ = cp;
}

void TCustomRDData::AttachPendingCheckpoint(TCustomRDItemInfo& item) {
  if (!pendingCP_) return;
  // The list links are plain pointers, and ownership moves to the item.
  TRDCPInfo* cp = pendingCP_.get();
  LinkAfterTail(cp);
  cp->ItemInfo = &item;
  item.Checkpoint = std::move(pendingCP_);
}

void TCustomRDData::AddTextItem(std::string_view text, int32_t styleNo, int32_t paraNo, const TRDTag& tag) {
  std::unique_ptr<TCustomRDItemInfo> item = CreateDefaultTextItem(this);
  // Negative style numbers mean the paragraph's default text style.
  item->StyleNo = styleNo < 0 ? rdsDefStyle : styleNo;
  item->ParaNo = paraNo;
  item->Tag = tag;
  const TRDStyle* style = GetStyle();
  // Tabs are expanded before the text is stored, using the style sheet's SpacesInTab, or 8 when no
  // style sheet is reachable.
  AppendItem(ExpandTabs(text, style ? style->SpacesInTab : 8), std::move(item));
}

int TCustomRDData::AddPendingCheckpoint(const std::string& name, bool raiseEvent, const TRDTag& tag) {
  // Only one checkpoint can be pending. A second call before the next append changes nothing and
  // returns the same index. cpCount_ already includes the pending one, so with two attached
  // checkpoints the first call returns 2.
  if (!pendingCP_) {
    pendingCP_ = std::make_unique<TRDCPInfo>();
    pendingCP_->Name = name;
    pendingCP_->RaiseEvent = raiseEvent;
    pendingCP_->Tag = tag;
    ++cpCount_;
  }
  return cpCount_ - 1;
}

bool TCustomRDData::InsertItem(int index, std::string text, std::unique_ptr<TCustomRDItemInfo> item) {
  InsertWithHooks(index, std::move(text), std::move(item));
  // Always true; an index outside 0..ItemCount() throws from InsertWithHooks.
  return true;
}

void TCustomRDData::InsertWithHooks(int index, std::string text, std::unique_ptr<TCustomRDItemInfo> item) {
  if (index < 0 || index > ItemCount()) throw ERichDocError(errItemIndexOutOfBounds);
  // The pointer is kept before the unique_ptr moves into the list, so the hooks after Insert can
  // still reach the item.
  TCustomRDItemInfo* inserted = item.get();
  inserted->Inserting(this, text, false);
  items_->Insert(index, std::move(text), std::move(item));
  inserted->Inserted(this, index);
  // Runs after Insert because AddMarkerToList reads the item at index and searches the items
  // before it.
  AddMarkerToList(index);
}

// ---------------------------------------------------------------------------
// Deleting
// ---------------------------------------------------------------------------

void TCustomRDData::DeleteItems(int first, int count) {
  // Ignores a shared list, an invalid first index or a count of zero or less. count is clipped, so
  // first 3 and count 5 on 6 items deletes items 3 to 5.
  if (SharesItems() || first < 0 || first >= ItemCount() || count <= 0) return;
  count = std::min(count, ItemCount() - first);
  // Each object is notified and freed before Remove drops the slots, so indices stay valid during
  // the loop.
  for (int i = first; i < first + count; ++i) DeleteItemObject(i, false);
  items_->Remove(first, count);
}

void TCustomRDData::DeleteItemObject(int itemNo, bool clearing) {
  TCustomRDItemInfo* item = GetItem(itemNo);
  if (!item) return;
  std::string text = GetItemTextRaw(itemNo);
  // The owner gets a copy of the text, taken before the item leaves the list.
  DoItemAction(rdiaRemoving, item, text);
  if (auto* controlItem = dynamic_cast<TRDControlItemInfo*>(item))
    ControlAction(rdcaRemoved, itemNo, controlItem->Control.get());
  // clearing is passed on so that removing a marker skips renumbering.
  FreeItem(items_->Release(itemNo), clearing);
}

void TCustomRDData::FreeItem(std::unique_ptr<TCustomRDItemInfo> item, bool clearing) {
  if (!item) return;
  // The marker and the checkpoint are unregistered before the object is destroyed, so neither list
  // is left pointing at it.
  if (item->StyleNo == rdsListMarker) RemoveMarkerFromList(item.get(), clearing);
  if (item->Checkpoint) FreeCheckpoint(item->Checkpoint, true, true);
  item.reset();
}

void TCustomRDData::Clear() {
  // The previous rdstClearing value is restored at the end, so a Clear nested inside another
  // clearing leaves the flag set for the outer one.
  const bool wasClearing = StateBits.Contains(rdstClearing);
  StateBits.Include(rdstClearing).Exclude(rdstRangeStartsInPara).Exclude(rdstRangeEndsInPara);
  if (!SharesItems()) {
    // With clearing true, each marker is removed without renumbering the rest.
    for (int i = 0; i < ItemCount(); ++i) DeleteItemObject(i, true);
    items_->Clear();
  }
  // The pending checkpoint sits in no list, so it is only freed and uncounted. Head and tail are
  // reset afterwards, since the attached checkpoints went with their items.
  FreeCheckpoint(pendingCP_, false, true);
  cpHead_ = nullptr;
  cpTail_ = nullptr;
  // GetDocProperties forwards to the root, so this clears the root's property list.
  if (plat::TStringList* properties = GetDocProperties()) properties->Clear();
  StateBits.Set(rdstClearing, wasClearing);
}

// ---------------------------------------------------------------------------
// Checkpoints
// ---------------------------------------------------------------------------

void TCustomRDData::UnlinkCheckpoint(TRDCPInfo* cp, bool decrement) {
  if (!cp) return;
  // Detaches the checkpoint from its item and neighbours, moving head or tail past it. decrement
  // is optional because FreeCheckpoint does its own counting.
  cp->ItemInfo = nullptr;
  if (cpHead_ == cp) cpHead_ = cp->Next;
  if (cpTail_ == cp) cpTail_ = cp->Prev;
  if (cp->Prev) cp->Prev->Next = cp->Next;
  if (cp->Next) cp->Next->Prev = cp->Prev;
  cp->Prev = nullptr;
  cp->Next = nullptr;
  if (decrement) --cpCount_;
}

void TCustomRDData::FreeCheckpoint(std::unique_ptr<TRDCPInfo>& cp, bool unlink, bool decrement) {
  if (!cp) return;
  // Unlinks without counting, then counts once here, so a checkpoint is never subtracted twice.
  if (unlink) UnlinkCheckpoint(cp.get(), false);
  if (decrement) --cpCount_;
  cp.reset();
}

void TCustomRDData::RefreshCheckpointIndices() {
  // ItemNo values go stale after insertions and deletions. The rescan stops after cpCount_
  // checkpoints are seen; a pending one is counted but sits on no item, so while it exists the
  // scan runs to the end.
  if (cpCount_ == 0) return;
  int found = 0;
  for (int i = 0; i < ItemCount() && found < cpCount_; ++i) {
    if (TRDCPInfo* cp = GetItemCheckpoint(i)) {
      cp->ItemNo = i;
      ++found;
    }
  }
}

TRDCPInfo* TCustomRDData::FindCheckpointBefore(int itemNo) {
  RefreshCheckpointIndices();
  // Relies on the list being in item order. Returns the last checkpoint whose item comes before
  // itemNo, or null when none does.
  if (!cpHead_ || cpHead_->ItemNo >= itemNo) return nullptr;
  TRDCPInfo* cp = cpHead_;
  while (cp->Next && cp->Next->ItemNo < itemNo) cp = cp->Next;
  return cp;
}

void TCustomRDData::InsertCheckpointSorted(TRDCPInfo* cp, int itemNo) {
  if (itemNo == -1 || !cp) return;
  // Shortcut for the last item, where linking at the tail keeps the order. The cpTail_ check keeps
  // a checkpoint that is already the tail from being linked to itself.
  if (itemNo == ItemCount() - 1 && cpTail_ != cp) {
    // On the last item: after every other checkpoint (a reader appending
    // items needs no walk over the document for each one).
    cp->ItemNo = itemNo;
    LinkAfterTail(cp);
    return;
  }
  // Other positions need fresh indices to compare against.
  RefreshCheckpointIndices();
  cp->ItemNo = itemNo;
  if (!cpHead_) {
    cp->Prev = cp->Next = nullptr;
    cpHead_ = cpTail_ = cp;
  } else if (itemNo < cpHead_->ItemNo) {
    cp->Prev = nullptr;
    cp->Next = cpHead_;
    cpHead_->Prev = cp;
    cpHead_ = cp;
  } else if (itemNo < cpTail_->ItemNo) {
    // Walks to the first checkpoint on a later item, so one on the same item goes after the
    // existing ones. With checkpoints on items 2, 5 and 9, a new one on item 5 goes before 9. The
    // walk always stops, since the tail's item is later.
    TRDCPInfo* after = cpHead_;
    while (after->ItemNo <= itemNo) after = after->Next;
    cp->Next = after;
    cp->Prev = after->Prev;
    after->Prev->Next = cp;
    after->Prev = cp;
  } else {
    cp->Next = nullptr;
    cp->Prev = cpTail_;
    cpTail_->Next = cp;
    cpTail_ = cp;
  }
}

// ---------------------------------------------------------------------------
// List markers
// ---------------------------------------------------------------------------

IRDMarkerList* TCustomRDData::GetMarkers(bool create) {
  // Only the root holds the marker list, and nested data reach it through OtherRoot. create asks
  // for the list to be made if it does not exist yet.
  if (TCustomRDData* root = OtherRoot()) return root->GetMarkers(create);
  if (!markers_ && create) markers_ = CreateMarkerList();
  return markers_.get();
}

void TCustomRDData::DestroyMarkers() {
  if (TCustomRDData* root = OtherRoot())
    root->DestroyMarkers();
  else
    markers_.reset();
}

void TCustomRDData::AddMarkerToList(int itemNo) {
  TCustomRDItemInfo* marker = GetItem(itemNo);
  // Non-markers and markers already registered are ignored.
  if (marker->StyleNo != rdsListMarker) return;
  IRDMarkerList* list = GetMarkers(true);
  if (!list || list->IndexOfMarker(marker) >= 0) return;
  // The marker is placed after the nearest earlier marker in the document, so the list follows
  // document order; renumbering then starts from its position.
  int index = list->InsertAfter(marker, itemNo > 0 ? FindPreviousMarker(itemNo - 1) : nullptr);
  list->Renumber(index, GetStyle());
}

void TCustomRDData::RemoveMarkerFromList(TCustomRDItemInfo* marker, bool clearing) {
  IRDMarkerList* list = GetMarkers(false);
  if (!list) return;
  int index = list->IndexOfMarker(marker);
  if (index < 0) return;
  const int listNo = list->ListNoAt(index);
  list->Remove(index);
  // An emptied list is destroyed at the root.
  if (list->Count() == 0) {
    DestroyMarkers();
    return;
  }
  if (clearing) return;
  // The markers after it in its own list count again (those of other lists
  // do not depend on it).
  for (int i = index; i < list->Count(); ++i) {
    // After Remove, index points at the marker that followed. Renumber is called once, at the
    // first later marker of the same list.
    if (list->ListNoAt(i) == listNo) {
      list->Renumber(i, GetStyle());
      break;
    }
  }
}

TCustomRDItemInfo* TCustomRDData::FindPreviousMarker(int itemNo) const {
  // The start is clipped to the last item; null when no marker lies at or before it.
  for (int i = std::min(itemNo, ItemCount() - 1); i >= 0; --i)
    if (GetItem(i)->StyleNo == rdsListMarker) return GetItem(i);
  return nullptr;
}

int TCustomRDData::FindLastMarkerOfLists(int markerIndex, const TRDIntegerList& listNos) {
  IRDMarkerList* list = GetMarkers(false);
  if (!list) return -1;
  // Scans from the end down to just after markerIndex for a marker whose list number is in
  // listNos; -1 otherwise, and also when there is no marker list.
  for (int i = list->Count() - 1; i > markerIndex; --i)
    if (listNos.IndexOf(list->ListNoAt(i)) >= 0) return i;
  return -1;
}

bool TCustomRDData::SaveOutputToFile(const std::string& fileName,
                                     const std::function<bool(const std::string& path, std::string& out)>& write) {
  std::string out;
  // write receives the directory of fileName and fills out; when it returns false, nothing is
  // written. A failed atomic save, reported as a std::exception, also answers false.
  if (!write(plat::ExtractFilePath(fileName), out)) return false;
  try {
    plat::SaveFileAtomically(fileName, out);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// ---------------------------------------------------------------------------

std::string ReplaceAllText(std::string_view text, std::string_view oldText, std::string_view newText) {
  std::string result(text);
  // An empty oldText would match everywhere, so the text is returned as it is.
  if (oldText.empty()) return result;
  // Restarting at the beginning after each replacement finds the same
  // occurrence as restarting just before the replaced place: text before
  // it held no occurrence and is unchanged. When newText contains oldText
  // that would never end; then one pass from left to right is made.
  const bool onePass = newText.find(oldText) != std::string_view::npos;
  size_t from = 0;
  for (size_t pos; (pos = result.find(oldText, from)) != std::string::npos;) {
    result.replace(pos, oldText.size(), newText);
    // Stepping back oldText.size() - 1 bytes lets a match that spans the end of the replacement be
    // found: "aabb" with old "ab" and new "" becomes "ab", then "". In one-pass mode, old "a" and
    // new "aa" turn "ab" into "aab".
    from = onePass ? pos + newText.size() : (pos >= oldText.size() - 1 ? pos - (oldText.size() - 1) : 0);
  }
  return result;
}

}  // namespace richdoc
