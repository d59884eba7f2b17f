// TCustomRDData: the document itself: an ordered list of items, each with
// its text, the chain of checkpoints (named anchors on items), the rules
// that decide where paragraphs and lines start, and the hooks through which
// the document asks its owner (settings, events). Formatting, the viewer's
// data and the savers build on it.
//
// Item i starts a line when its same-line bit is clear and a paragraph when
// its line-break bit is clear too; every item of a paragraph carries the
// ParaNo of its first item; the checkpoint chain is kept in item order.
//
// Hooks forward to the root data; a data object that is its own root (as
// every one in this system is) answers them with a neutral value unless a
// descendant binds them to its control.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/StringList.h"
#include "richdoc/core/base/RDError.h"
#include "richdoc/core/base/RDHostControl.h"
#include "richdoc/core/base/RDImageList.h"
#include "richdoc/core/base/RDLists.h"
#include "richdoc/core/base/RDTag.h"
#include "richdoc/core/base/RDTypes.h"
#include "richdoc/core/data/RDItemList.h"
#include "richdoc/core/data/RDMarkerHooks.h"
#include "richdoc/core/items/RDControl.h"
#include "richdoc/core/items/RDItem.h"

namespace richdoc {

class TRDStyle;
class TCustomRDInfo;
class TRDBackground;
class TRDRTFReaderProperties;
struct TRDLayoutInfo;

// The word delimiters of a viewer unless set: blank . ; , : ( ) { } " / \.
inline constexpr std::string_view kDefaultDelimiters = " .;,:(){}\"/\\";

// A range of the document: first and last item with the caret offsets in
// them (text: 1 before the first character .. length + 1; other items 0 or
// 1).
struct TRDItemRange {
  int StartItemNo = 0;
  int StartOffs = 0;
  int EndItemNo = -1;
  int EndOffs = 0;
  bool operator==(const TRDItemRange&) const = default;
};

// Makes the system's default beep (installed by the view layer; none in
// display-free use).
void SetRDBeepHandler(std::function<void()> handler);

class TCustomRDData : public TRDItemOwner {
 public:
  TCustomRDData();
  ~TCustomRDData() override;
  TCustomRDData(const TCustomRDData&) = delete;
  TCustomRDData& operator=(const TCustomRDData&) = delete;

  // --- Settings and owner hooks (forwarded to the root) ---
  TRDOptions GetOptions() const override;
  virtual void SetOptions(TRDOptions value);
  TRDFOptions GetRDFOptions() const override;
  virtual void SetRDFOptions(TRDFOptions value);
  virtual TRDRTFOptions GetRTFOptions() const;
  virtual void SetRTFOptions(TRDRTFOptions value);
  TRDLoadWarnings GetLoadWarnings() const override;
  void SetLoadWarnings(TRDLoadWarnings value) override;
  virtual TRDFReaderStyleMode GetRDFTextStylesReadMode() const;
  virtual TRDFReaderStyleMode GetRDFParaStylesReadMode() const;
  // The control's flags word (0 without a control).
  virtual TRDControlFlags GetOwnerStateFlags() const { return {}; }
  virtual void SetOwnerStateFlags(TRDControlFlags value) {}
  // The style sheet: asks the parent data (none here).
  TRDStyle* GetStyle() const override;
  virtual TCustomRDData* GetParentData() const { return nullptr; }
  virtual TCustomRDData* GetRootData() { return this; }
  virtual TCustomRDData* GetOuterParentData() const { return nullptr; }
  virtual TCustomRDData* GetOuterRootData() { return this; }
  const TCustomRDData* GetRootData() const { return const_cast<TCustomRDData*>(this)->GetRootData(); }
  // The palette given to the items' palette hook, and what to do with it.
  virtual const TRDLogPalette* GetRDLogPalette() const;
  virtual TRDPaletteAction GetDoInPaletteMode() const;
  virtual TRDBiDiMode GetBiDiMode() const;
  // The word delimiters.
  virtual std::string GetDelimiters() const;
  // The control hosting the document (parent of embedded controls).
  TRDHostControl* GetParentControl() const override;
  // The owner's list of document properties, or null.
  virtual plat::TStringList* GetDocProperties() const;

  // Events raised to the owner (nothing here).
  void DoItemAction(TRDItemAction action, TCustomRDItemInfo* item, std::string& text) override {}
  void ControlAction(TRDControlAction action, int itemNo, IRDControl* control) override;
  // Asks the owner to save a control in a format; the answer is the text.
  std::string DoSaveComponentToFile(const std::string& path, IRDControl* control, TRDSaveFormat format) override;
  // Asks the owner for the hint of an item (hintText starts as its Extra),
  // and shows a hint on the host control (empty: cancels the shown hint).
  void GetItemHint(TRDItemOwner* rdData, int itemNo, std::string& hintText) override;
  void ShowHostHint(const std::string& hint) override;
  // Hyperlinks: the number of the first jump, and executing one.
  int FirstJumpNo() const override;
  void ExecuteJumpNo(int jumpNo) override;
  // Requests of the document-stream reader: an image list by tag, a picture
  // and a control by item text and tag (null when the owner has none).
  TCustomImageList* DoRDFImageListNeeded(int32_t imageListTag) override;
  std::unique_ptr<TGraphic> DoRDFPictureNeeded(const std::string& name, const TRDTag& tag) override;
  std::unique_ptr<IRDControl> DoRDFControlNeeded(const std::string& name, const TRDTag& tag) override;

  // The owner's replacement of an item's output in a saved format
  // (OnSaveItemToFile, forwarded to the outer root): true when it replaced
  // it, outStr then holding the output. Nothing here.
  virtual bool DoSaveItemToFile(const std::string& path, TCustomRDData* rdData, int itemNo, TRDSaveFormat format,
                                bool unicode, std::string& outStr);
  // The owner's saving of a picture (OnSaveImage2, forwarded to the root):
  // it clears doDefault when it saved the picture itself, location then
  // naming it. Nothing here.
  virtual void DoSaveImage2(const TGraphic& graphic, TRDSaveFormat format, const std::string& path,
                            const std::string& imagePrefix, int& imageSaveNo, std::string& location,
                            bool& doDefault);

  // The owner's target and extra field text of the hyperlink of item
  // itemNo of rdData with jump number id, for a saved format
  // (OnWriteHyperlink, forwarded to the root). Nothing here.
  virtual void DoWriteHyperlink(int id, TCustomRDData* rdData, int itemNo, TRDSaveFormat format,
                                std::string& target, std::string& extras);
  // The owner's extra RTF for an area of the output (OnSaveRTFExtra,
  // forwarded to the root): obj is the text style written (null for the
  // document), index1 its number, index2 the item (-1 in the style sheet
  // and the header). Empty here.
  virtual std::string DoSaveRTFExtra(TRDRTFSaveArea area, const TCustomRDInfo* obj, int index1, int index2,
                                     bool inStyleSheet);
  // The owner's settings of an RTF reader (RTFReadProperties), or null.
  virtual TRDRTFReaderProperties* GetRTFReadProperties() const;
  // A document stream read changed the background given to it (its style
  // and picture): the owner shows it. Nothing here.
  virtual void BackgroundLoaded(TRDBackground& background) {}

  // --- Output (defined with the writers, io/) ---
  // The range a saver writes: the selection when selectionOnly (the
  // formatted data keeps one), else GetRangeBounds.
  virtual TRDItemRange GetSaveRange(bool selectionOnly) const { return GetRangeBounds(); }
  // The document, or the selection, as plain text appended to stream
  // (RDPlainTextWriter.h); false when it failed (stream keeps what was
  // written).
  bool SaveTextToStream(const std::string& path, std::string& stream, int lineWidth, bool selectionOnly,
                        bool textOnly);
  // The same saved as a file (atomically); false when it failed, the file
  // then left as it was.
  bool SaveTextToFile(const std::string& fileName, int lineWidth, bool selectionOnly, bool textOnly);
  // The document, or the selection, as RTF appended to stream
  // (RDRTFWriter.h; path: the folder handed to the items and the owner;
  // color: the document colour, added to the colour table). An empty range
  // writes nothing. False when it failed (stream keeps what was written).
  // Every RTF output goes through it (file, copy, drag); the editing data
  // brings its hyperlink numbers up to date first.
  virtual bool SaveRTFToStream(const std::string& path, std::string& stream, bool selectionOnly,
                               const TRDBackground* background, TColor color);
  // The same saved as a file (atomically); false when it failed, the file
  // then left as it was.
  bool SaveRTFToFile(const std::string& fileName, bool selectionOnly, const TRDBackground* background,
                     TColor color);
  // Exports a picture for a document that refers to it (RDPictureExport.h):
  // the owner may save it (DoSaveImage2); otherwise it is written as a
  // bitmap file named by NextExportFileName (".bmp"), and location is the
  // folder of path followed by the file's name. File errors are thrown
  // (plat::EFileError).
  virtual void SavePictureToFile(const std::string& path, std::string& location, const TGraphic& graphic,
                                 TColor backColor, const std::string& imagesPrefix, int& imageSaveNo, bool overwrite);

  // --- Items sharing ---
  // Whether this object uses another data object's item list.
  virtual bool SharesItems() const { return sharing_; }
  // Clears this object and takes over source's item list (this object then
  // neither frees nor changes the list's entries on delete and clear).
  void ShareItemsWith(TCustomRDData& source);
  // The owner of the shared list is gone: this object takes an empty list of
  // its own without reading the old one (clear it afterwards).
  void ForgetSharedItems();

  // --- State ---
  // While 0, an item added as a new paragraph becomes a line break.
  uint8_t NewParaAllowed = 1;
  TRDStateBits StateBits;

  // --- Item list and queries ---
  TRDItemList& Items() { return *items_; }
  const TRDItemList& Items() const { return *items_; }
  int ItemCount() const { return items_->Count(); }
  TCustomRDItemInfo* GetItem(int itemNo) const { return items_->Item(itemNo); }
  const std::string& GetItemTextRaw(int itemNo) const { return items_->Text(itemNo); }
  TRDItemOptions GetItemOptions(int itemNo) const { return GetItem(itemNo)->ItemOptions; }
  int32_t GetItemParaNo(int itemNo) const { return GetItem(itemNo)->ParaNo; }
  const TRDTag& GetItemTag(int itemNo) const { return GetItem(itemNo)->Tag; }
  TRDCPInfo* GetItemCheckpoint(int itemNo) const { return GetItem(itemNo)->Checkpoint.get(); }
  // StyleNo, the default text style of the paragraph resolved.
  int32_t GetItemStyleNo(int itemNo) const { return ResolveItemStyleNo(*GetItem(itemNo)); }
  int32_t ResolveItemStyleNo(const TCustomRDItemInfo& item) const { return ResolveStyleNo(item.StyleNo, item.ParaNo); }
  int32_t ResolveStyleNo(int32_t styleNo, int32_t paraNo) const;
  bool IsTextItem(int itemNo) const { return GetItemStyleNo(itemNo) >= 0; }
  // Characters of a text item (bytes, or bytes / 2 for Unicode); 1 for
  // other items.
  int ItemTextLength(int itemNo) const;
  // Caret offsets before and after an item.
  int ItemOffsetBefore(int itemNo) const { return IsTextItem(itemNo) ? 1 : 0; }
  int ItemOffsetAfter(int itemNo) const;
  // Item offsets count characters; draw items and the selection layer
  // count the stored bytes, two a character in a Unicode item. These turn
  // the one into the other (an offset inside a character counts as
  // before it); other items' offsets are the same in both.
  int StoredItemOffs(int itemNo, int charOffs) const;
  int CharItemOffs(int itemNo, int storedOffs) const;
  bool StartsNewLine(int itemNo) const { return !GetItem(itemNo)->ItemOptions.Contains(rdioSameLineAsPrevious); }
  bool StartsParagraph(int itemNo) const { return ItemStartsPara(*GetItem(itemNo)); }
  int FindParaStart(int itemNo) const;
  int FindLineStart(int itemNo) const;
  // Widen first..last to whole paragraphs / lines.
  void ExpandToParas(int first, int last, int& paraFirst, int& paraLast) const;
  void ExpandToLines(int first, int last, int& lineFirst, int& lineLast) const;

  // Page break before item itemNo (the marker's bit for the text right
  // after a list marker). Raise "Item index is out of bounds" for a bad
  // index.
  bool GetPageBreakBefore(int itemNo) const;
  void SetPageBreakBefore(int itemNo, bool value);
  // Item itemNo as T; raises "Can't get or set this kind of information for
  // this item" when it is of another class.
  template <typename T>
  T& CheckItemClass(int itemNo) const {
    auto* item = dynamic_cast<T*>(GetItem(itemNo));
    if (!item) throw ERichDocError(errWrongItemInfo);
    return *item;
  }
  bool GetItemExtraIntProperty(int itemNo, int32_t prop, int32_t& value) const;
  // The first item that owns control, or -1.
  int FindControlItem(const IRDControl* control) const;
  // The index of item at or after start, or -1.
  int FindItemFrom(int start, const TCustomRDItemInfo* item) const;
  // The whole document as a range.
  TRDItemRange GetWholeRange() const;
  // The range the savers write (here: the whole document).
  virtual TRDItemRange GetRangeBounds() const { return GetWholeRange(); }
  // No parent: index -1.
  virtual void GetParentLocation(TCustomRDData*& parent, int& itemNo) const;
  TRDBiDiMode GetItemBiDiMode(int itemNo) const;
  TRDBiDiMode GetParaBiDiMode(int32_t paraNo) const;
  // The locale identifier of the charset of text style styleNo, or of
  // charset 0 without a style sheet or for styleNo < 0.
  int GetStyleLanguage(int32_t styleNo) const;
  bool IsDelimiter(char ch) const;
  // Whether the character at 1-based pos of text is a delimiter.
  bool IsDelimiterAt(std::string_view text, int pos) const;
  // Every NUL character replaced by "?".
  static std::string ReplaceDelimiterChar(std::string_view text);
  // Whether next may be joined onto item (item itemNo, next right after it).
  bool CanMergeTextItems(int itemNo, const TCustomRDItemInfo* item, bool forced, const TCustomRDItemInfo* next) const;
  // Lets every item mark the styles it uses.
  virtual void MarkStylesInUse(TRDIntegerList& textUsed, TRDIntegerList& paraUsed, TRDIntegerList& listUsed) const;
  // Hands the document's palette to every item.
  void NotifyItemsDocParams();
  // The default beep, when the style sheet's UseSound is on.
  void Beep() const;
  // Gives every item of the paragraph of itemNo the paragraph's ParaNo.
  void UnifyParaNo(int itemNo);

  // --- Adding ---
  // Appends an item (see the rules of paragraphs, checkpoints, markers).
  void AppendItem(std::string text, std::unique_ptr<TCustomRDItemInfo> item);
  // Appends a text item of the default text class: a negative styleNo
  // becomes the paragraph's default style; tabs become blanks; paraNo -1
  // continues the current paragraph.
  void AddTextItem(std::string_view text, int32_t styleNo, int32_t paraNo, const TRDTag& tag);
  void AddTextItemNoTag(std::string_view text, int32_t styleNo, int32_t paraNo) {
    AddTextItem(text, styleNo, paraNo, TRDTag());
  }
  // Makes the pending checkpoint (it attaches to the next item added);
  // answers CheckpointCount - 1.
  int AddPendingCheckpoint(const std::string& name, bool raiseEvent, const TRDTag& tag);
  // Inserts an item at index (0..ItemCount); answers true.
  virtual bool InsertItem(int index, std::string text, std::unique_ptr<TCustomRDItemInfo> item);

  // --- Deleting ---
  // Deletes count items at first (cut at the end; nothing when first is
  // not an item or the items are shared).
  virtual void DeleteItems(int first, int count);
  // Tells the owner and frees the object of item itemNo (its entry stays,
  // holding null, until the caller removes it).
  void DeleteItemObject(int itemNo, bool clearing);
  // Frees an item: its marker entry, its checkpoint, the item.
  virtual void FreeItem(std::unique_ptr<TCustomRDItemInfo> item, bool clearing);
  // Frees every item and checkpoint.
  virtual void Clear();

  // --- Checkpoints ---
  TRDCPInfo* CheckpointHead() const { return cpHead_; }
  TRDCPInfo* CheckpointTail() const { return cpTail_; }
  TRDCPInfo* PendingCheckpoint() const { return pendingCP_.get(); }
  // Takes the pending checkpoint away from the data (count unchanged).
  std::unique_ptr<TRDCPInfo> ReleasePendingCheckpoint() { return std::move(pendingCP_); }
  void SetPendingCheckpoint(std::unique_ptr<TRDCPInfo> cp) { pendingCP_ = std::move(cp); }
  int CheckpointCount() const { return cpCount_; }
  void SetCheckpointCount(int value) { cpCount_ = value; }
  // Takes cp out of the chain (and the count when asked).
  void UnlinkCheckpoint(TRDCPInfo* cp, bool decrement);
  // Frees cp (unlinked first when asked) and sets it null.
  void FreeCheckpoint(std::unique_ptr<TRDCPInfo>& cp, bool unlink, bool decrement);
  // Links cp (standing on item itemNo) into the chain in item order; after
  // checkpoints of an equal index.
  void InsertCheckpointSorted(TRDCPInfo* cp, int itemNo);
  // Stores each checkpoint's item index in it.
  void RefreshCheckpointIndices();
  // The last checkpoint on an item before itemNo, or null.
  TRDCPInfo* FindCheckpointBefore(int itemNo);

  // --- List markers ---
  // The root's marker list (made on request when asked and a maker of
  // marker lists is installed).
  virtual IRDMarkerList* GetMarkers(bool create);
  virtual void DestroyMarkers();
  // Enters item itemNo, when it is a marker not yet listed, after the
  // marker before it and renumbers its list from there.
  void AddMarkerToList(int itemNo);
  // Takes a marker out of the list; unless clearing, the markers of its
  // list style after it are renumbered.
  void RemoveMarkerFromList(TCustomRDItemInfo* marker, bool clearing);
  // The last marker item at or before itemNo, or null.
  TCustomRDItemInfo* FindPreviousMarker(int itemNo) const;
  // Index in the marker list of the last marker after markerIndex whose
  // list style is in listNos, or -1.
  int FindLastMarkerOfLists(int markerIndex, const TRDIntegerList& listNos);

  // --- The document stream (defined with its writer and reader, io/) ---
  // Appends the whole document, or the selection (GetSaveRange) when
  // selectionOnly, in the document stream; layout, background and color are
  // the owner's (null: none). Nothing for an empty document. False when
  // writing failed (stream keeps what was written).
  bool WriteDocumentStream(std::string& stream, bool selectionOnly, const TRDLayoutInfo* layout,
                           const TRDBackground* background, TColor color);
  // Reads a document stream and inserts its items at index (see
  // io/RDStreamReader.h for inserting, replacing and the first-paragraph
  // rule); index becomes where the first item went in and count the number
  // of items inserted. True only when the stream was read to the end of a
  // complete record; what was inserted before a fault stays.
  bool ReadDocumentStream(std::string_view stream, int& index, int& count, bool inserting, bool replacing,
                          int32_t firstParaNo, TRDBackground* background, TColor& color, TRDLayoutInfo* layout);

 private:
  // The root data when it is another object, else null.
  TCustomRDData* OtherRoot() const;
  void AttachPendingCheckpoint(TCustomRDItemInfo& item);
  // Links cp into the chain after its last checkpoint.
  void LinkAfterTail(TRDCPInfo* cp);
  // Inserts at index with the item's hooks and the marker registration.
  void InsertWithHooks(int index, std::string text, std::unique_ptr<TCustomRDItemInfo> item);
  // Saves fileName atomically with what write appends to an empty string
  // (handed the file's folder); false when write fails or the file cannot
  // be saved, the file then left as it was.
  static bool SaveOutputToFile(const std::string& fileName,
                               const std::function<bool(const std::string& path, std::string& out)>& write);

  std::unique_ptr<TRDItemList> ownItems_;
  TRDItemList* items_;
  bool sharing_ = false;
  TRDCPInfo* cpHead_ = nullptr;
  TRDCPInfo* cpTail_ = nullptr;
  std::unique_ptr<TRDCPInfo> pendingCP_;
  int cpCount_ = 0;
  std::unique_ptr<IRDMarkerList> markers_;
};

// Replaces every occurrence of oldText in text by newText, the search
// starting again before each replacement's place, so that an occurrence
// that a replacement forms is replaced too (when newText itself contains
// oldText, one left-to-right pass).
std::string ReplaceAllText(std::string_view text, std::string_view oldText, std::string_view newText);

}  // namespace richdoc
