// The items of a document: TCustomRDItemInfo with the fields and flags every
// item has, the bases of the non-text kinds (TRDNonTextItemInfo,
// TRDFullLineItemInfo, TRDRectItemInfo), the checkpoint record TRDCPInfo,
// the numbered extra properties, the item option rules, and the factory that
// makes an item from its style number.
//
// The document data owns its items; an item knows its document only through
// TRDItemOwner, passed in while an operation runs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/Canvas.h"
#include "richdoc/core/base/RDFuncs.h"
#include "richdoc/core/base/RDGraphic.h"
#include "richdoc/core/base/RDLists.h"
#include "richdoc/core/base/RDTag.h"
#include "richdoc/core/base/RDTypes.h"
#include "richdoc/core/items/RDItemOwner.h"
#include "richdoc/core/items/RDItemStream.h"

namespace richdoc {

class TCustomRDItemInfo;
class TRDStyle;
class IRDControl;
class TRDDrawLineInfo;

// ---------------------------------------------------------------------------
// Extra properties
// ---------------------------------------------------------------------------

// Integer extra properties; their keys are the names in the document stream.
enum TRDExtraItemProperty : int32_t {
  rdepUnknown = 0,
  rdepVShift = 1,            // "vshift": vertical shift (rectangle items)
  rdepVShiftAbs = 2,         // "vshiftabs": the shift is in pixels
  rdepImageWidth = 3,        // "width": display width of a picture (0 = natural)
  rdepImageHeight = 4,       // "height"
  rdepTransparent = 5,       // "transparent": a bitmap drawn transparent
  rdepTransparentMode = 6,   // "tmode": 0 automatic, 1 fixed colour
  rdepTransparentColor = 7,  // "tcolor"
  rdepMinHeightOnPage = 8,   // "minheightonpage": smallest slice on a page (0 = never split)
  rdepSpacing = 9,           // "spacing": border around the content
  rdepResizable = 10,        // "resizable": the user may resize the control
  rdepDeleteProtect = 11,    // "unremovable": editing cannot delete the item
  rdepNoHTMLImageSize = 12,  // "nohtmlsize": HTML gives no size
};
constexpr int32_t kLastExtraIntProperty = rdepNoHTMLImageSize;

// String extra properties.
enum TRDExtraItemStrProperty : int32_t {
  rdespUnknown = 0,
  rdespHint = 1,           // "hint": the item's Extra
  rdespAlt = 2,            // "alt": alternative text of a picture
  rdespImageFileName = 3,  // "filename": the file a picture came from
};
constexpr int32_t kLastExtraStrProperty = rdespImageFileName;

// The key of a code ("" for an unknown code).
std::string_view ExtraIntPropertyName(int32_t code);
std::string_view ExtraStrPropertyName(int32_t code);
// The code of a key (exact, case-sensitive), or 0.
int32_t FindExtraIntProperty(std::string_view name);
int32_t FindExtraStrProperty(std::string_view name);
// The lines "key=value" of the document stream.
void WriteExtraIntProperty(IRDStreamWriter& stream, int32_t code, int32_t value);
void WriteExtraStrProperty(IRDStreamWriter& stream, int32_t code, std::string_view text);

// The extra properties an item writes, in order, as (code, value) pairs.
struct TRDExtraPropertyLine {
  bool IsString = false;
  int32_t Code = 0;
  int32_t IntValue = 0;
  std::string StrValue;
};
using TRDExtraPropertyLines = std::vector<TRDExtraPropertyLine>;

// The indents of a list level (screen pixels): the text's left indent, the
// first-line indent that with it says where the text after the marker
// starts, and where the marker starts.
struct TRDListLevelIndents {
  int32_t LeftIndent = 0;
  int32_t FirstIndent = 0;
  int32_t MarkerIndent = 0;
  bool operator==(const TRDListLevelIndents&) const = default;
};

// What the RTF writer hands to the items that write their own RTF.
struct TRDRTFSaveInfo {
  TRDRTFOptions Options;
  // Twips per screen pixel: every pixel measure is multiplied by it.
  double TwipsPerPixel = 15.0;
  // Table nesting level (0: the body).
  int Level = 0;
  // The colour table (its index 0 is the automatic colour), or null.
  const TRDColorList* Colors = nullptr;
  // The folder of the output.
  std::string Path;
};

// ---------------------------------------------------------------------------
// Checkpoints
// ---------------------------------------------------------------------------

// A named anchor on an item. The document data links checkpoints into a
// chain in item order; the item it stands on owns it.
class TRDCPInfo {
 public:
  std::string Name;
  // The viewer raises its checkpoint event when it scrolls into view.
  bool RaiseEvent = false;
  TRDTag Tag;
  // Survives the deletion of its item by moving to a neighbour.
  bool Persistent = false;

  // Kept by the document data.
  TRDCPInfo* Next = nullptr;
  TRDCPInfo* Prev = nullptr;
  TCustomRDItemInfo* ItemInfo = nullptr;
  int32_t ItemNo = -1;  // cached index, see RefreshCheckpointIndices

  // Copies the name, the raise-event and persistent flags and the tag.
  void AssignFromData(const TRDCPInfo& source);
};

// A new checkpoint holding what AssignFromData copies from source.
std::unique_ptr<TRDCPInfo> CreateCheckpointFromData(const TRDCPInfo& source);

// ---------------------------------------------------------------------------
// Items
// ---------------------------------------------------------------------------

class TCustomRDItemInfo {
 public:
  // rdData is the data the item is made for (it may be null).
  explicit TCustomRDItemInfo(TRDItemOwner* rdData);
  virtual ~TCustomRDItemInfo();
  TCustomRDItemInfo(const TCustomRDItemInfo&) = delete;
  TCustomRDItemInfo& operator=(const TCustomRDItemInfo&) = delete;

  // The virtual constructor: a new default item of the same class.
  virtual std::unique_ptr<TCustomRDItemInfo> NewInstance(TRDItemOwner* rdData) const = 0;

  // Kind code or text style index (see TRDItemKind).
  int32_t StyleNo = 0;
  // Paragraph style index.
  int32_t ParaNo = 0;
  // Change bits 0 to 2 through the option accessors below.
  TRDItemOptions ItemOptions;
  // The checkpoint standing on the item (owned), or null.
  std::unique_ptr<TRDCPInfo> Checkpoint;
  // The item's number among the hyperlinks (set by formatting).
  int32_t JumpID = 0;
  TRDTag Tag;
  // The item's first draw item (kept by formatting), -1 when made.
  int32_t DrawItemNo = -1;
  // Extra string property 1 ("hint").
  std::string Extra;

  // --- Size and layout ---
  // Narrowest width the item needs on a line (base 20); with a resolution
  // record, in device pixels.
  virtual int MinWidth(const TRDResolution* scaling, TRDStyle* style) const;
  // Size of the content without spacing (base 0).
  virtual int ContentWidth(TRDStyle* style) const { return 0; }
  virtual int ContentHeight(TRDStyle* style) const { return 0; }
  virtual int SpacingWidth() const { return 0; }
  virtual int SpacingHeight() const { return 0; }
  // The item is laid out (or the document width changed): docWidth is the
  // width it may take; canvas, style, scaling (the resolution record when
  // the canvas is a device of another resolution, null on the screen) and
  // rightToLeft (its paragraph reads right to left) say where, so that an
  // item can measure itself there. The item answers its descent below the
  // baseline and the horizontal shift of its box from its place in the
  // line: base 1 (its spacing) and 0, in screen pixels.
  virtual void DocWidthChanged(int docWidth, plat::TCanvas& canvas, TRDStyle& style, const TRDResolution* scaling,
                               bool rightToLeft, int& descent, int& hShift);

  // --- List markers (the marker item answers; every other item is neutral) ---
  // The indents of the item's list level, for line indents and minimal
  // widths; false when the item has no list level.
  virtual bool GetListLevelIndents(const TRDStyle& style, TRDListLevelIndents& indents) const { return false; }
  // How far the marker's box starts left of its anchor (in the units of
  // the canvas it was last measured on); a right-to-left line that begins
  // with the marker moves by its negation.
  virtual int GetMarkerBiDiOffset() const { return 0; }

  // --- Queries ---
  // Questions that do not depend on the style sheet (TRDItemBoolProp).
  virtual bool GetBoolValue(int code) const;
  // Questions that may (TRDItemBoolPropS).
  virtual bool GetBoolValueInStyle(int code, TRDStyle& style) const;
  // The picture of a picture item, null for other kinds.
  virtual const TGraphic* SelectedGraphic() const { return nullptr; }
  // Whether control is the item's own control.
  virtual bool OwnsControl(const IRDControl* control) const { return false; }

  // --- Painting, printing, export (each kind's own; RDItemPaint.cpp,
  // RDItemRTF.cpp, and layout/RDPrintParts.cpp for what needs the draw
  // items of printing) ---
  // Screen painting. State bits: rddsSelected, rddsHot (the current item),
  // rddsHoveredJump (the pointer is over it), rddsFocused (the control has
  // the focus: SelColor, else InactiveSelColor). A full-line item paints
  // from left to right at top; any other item has its rectangle (spacing
  // included) at (x, y).
  virtual void PaintFullLine(int left, int right, int top, TRDStyle& style, TRDDrawStates state,
                             plat::TCanvas& canvas) {}
  virtual void PaintObject(int x, int y, int baseline, TRDStyle& style, TRDDrawStates state, plat::TCanvas& canvas,
                           TRDItemOwner* rdData) {}
  // Printing through a bitmap: draws the item (the slice partIndex of it,
  // when drawLine is a draw item printed in slices and partIndex >= 0) into
  // bitmap, which holds what lies behind it; preview asks for the copy kept
  // for palette drawing. Answers whether it drew.
  virtual bool DrawForPrint(plat::TBitmap& bitmap, bool preview, int partIndex, TRDDrawLineInfo* drawLine,
                            TRDItemOwner* rdData) {
    return false;
  }
  // Printing straight onto the printer canvas at (x, y) (device pixels;
  // right: the print area's right edge, for full-line items), scaling
  // screen sizes by scaling and colours by colorMode.
  virtual void PrintDirect(plat::TCanvas& canvas, int x, int y, int right, TRDItemOwner* rdData,
                           const TRDResolution& scaling, TRDColorMode colorMode) {}
  // The draw item that formatting keeps for the item when printing (the
  // multi-part draw items of printing come from here).
  virtual std::unique_ptr<TRDDrawLineInfo> CreateDrawLine(const TRDResolution* scaling, TRDStyle& style);
  // HTML fragments: no HTML writer asks for them in this system.
  virtual void SaveHTML(std::string& stream, TRDItemOwner* rdData, int itemNo) {}
  // The item's own RTF, appended to stream.
  virtual void SaveRTF(std::string& stream, TRDItemOwner* rdData, int itemNo, const TRDRTFSaveInfo& info) {}
  // Drops or makes the copy of a picture kept for drawing with a palette.
  virtual void UpdatePalette(TRDPaletteAction action, bool recreate, const TRDLogPalette* palette, bool keep) {}
  // Adds the colours the item's RTF uses.
  virtual void AddRTFColors(TRDColorList& colors) const {}

  // --- Life in a document ---
  // Reports item action 0 with value; a control item also detaches its
  // control (a new parent: the owner's host control, or none).
  virtual void ReleaseFromData(TRDItemOwner* owner, const std::string& value, bool detach);
  // Reports item action 1 with an empty text.
  virtual void RequestText(TRDItemOwner* owner);
  // Called before the item goes into a document with its text, and after.
  virtual void Inserting(TRDItemOwner* rdData, std::string& text, bool safe) {}
  virtual void Inserted(TRDItemOwner* rdData, int itemNo) {}
  // Called before the item is read from a stream, and after it was added.
  virtual void BeforeLoading(TRDLoadFormat format) {}
  virtual void AfterLoading(TRDLoadFormat format, TRDItemOwner* rdData, int itemNo) {}
  // Before the item is deleted by editing: reports item action 4 with the
  // item's text.
  virtual void BeforeDelete(TRDItemOwner* rdData, int itemNo, const std::string& itemText);
  // The pointer rests over the item: shows its hint when the viewer asks
  // for item hints. Answers 0.
  virtual int ShowHint(TRDItemOwner* rdData, int itemNo);
  // Executes the item's hyperlink, when it is one.
  virtual void ExecuteJump(TRDItemOwner* rdData) {}

  // --- Copying ---
  // Copies StyleNo, ParaNo, ItemOptions and Extra; each kind copies its own
  // fields when source is of its class.
  virtual void AssignFrom(const TCustomRDItemInfo& source);

  // --- Text ---
  // The item as plain text for a line of lineWidth characters.
  virtual std::string AsText(int lineWidth, TRDItemOwner* rdData, const std::string& path);

  // --- Styles ---
  // Sets 1 in the tables at the styles the item uses.
  virtual void MarkUsedStyles(TRDIntegerList& textUsed, TRDIntegerList& paraUsed, TRDIntegerList& listUsed) const;
  // Renumbers by the tables of removed styles (entry = new index + 1).
  virtual void RemapStyles(const TRDIntegerList& textMap, const TRDIntegerList& paraMap,
                           const TRDIntegerList& listMap);

  // --- Extra properties ---
  virtual bool SetExtraIntProperty(int32_t code, int32_t value) { return false; }
  virtual bool GetExtraIntProperty(int32_t code, int32_t& value) const { return false; }
  virtual bool SetExtraStrProperty(int32_t code, const std::string& text);
  virtual bool GetExtraStrProperty(int32_t code, std::string& text) const;
  // A property line of the stream whose key is not a known key.
  virtual void UnknownExtraProperty(const std::string& name, const std::string& value) {}
  // Applies one "key=value" line of the stream; a line without "=" and a
  // refused property are ignored.
  void ReadExtraPropertyLine(std::string_view line);
  // The properties that differ from their defaults, as the stream writes
  // them (one line each).
  int ExtraPropertyCount() const;
  void WriteExtraProperties(IRDStreamWriter& stream) const;

  // --- Document stream records ---
  // The kind-specific tail of the header line.
  virtual std::string HeaderExtra(TRDItemOwner* rdData) const { return {}; }
  // Reads that tail; false when it is malformed (the load then fails).
  virtual bool ReadHeaderExtra(std::string_view rest, TRDItemOwner* rdData) { return true; }
  // Reads data line lineNo (0-based) of lineCount of the item's record.
  // Line 0 is the item text (itemText receives it); readBinaryNext asks the
  // reader to take the next line as a binary chunk. False fails the load.
  virtual bool ReadDataLine(std::string_view line, TRDItemOwner* rdData, IRDStreamReader& reader, int lineNo,
                            int lineCount, int dataMode, std::string& itemText, bool& readBinaryNext);
  // Writes the item's record (non-text kinds; text records are written by
  // the document stream itself).
  virtual void SaveToDocumentStream(IRDStreamWriter& stream, TRDItemOwner* rdData, int itemNo,
                                    const std::string& itemText, bool continuePara) const {}

 protected:
  // Adds the properties the kind writes (each kind calls its base first).
  virtual void ListExtraProperties(TRDExtraPropertyLines& lines) const;
  // Asks rdData to execute the item's hyperlink.
  void JumpTo(TRDItemOwner* rdData) const;
  // The header line of a record.
  void WriteRecordHeader(IRDStreamWriter& stream, TRDItemOwner* rdData, int lineCount, int dataMode,
                         bool continuePara) const;
};

// Items that are not text.
class TRDNonTextItemInfo : public TCustomRDItemInfo {
 public:
  using TCustomRDItemInfo::TCustomRDItemInfo;
  // Editing cannot delete the item (extra integer property 11).
  bool unremovable = false;

  // Content size plus twice the spacing (base 0).
  virtual int OuterHeight(TRDStyle* style) const { return 0; }
  virtual int OuterWidth(TRDStyle* style) const { return 0; }
  virtual int Descent() const { return 0; }
  // Places an embedded control (empty for other kinds).
  virtual void PlaceControl(int left, int top, bool restore) {}

  bool SetExtraIntProperty(int32_t code, int32_t value) override;
  bool GetExtraIntProperty(int32_t code, int32_t& value) const override;
  void AssignFrom(const TCustomRDItemInfo& source) override;

 protected:
  void ListExtraProperties(TRDExtraPropertyLines& lines) const override;
};

// Items that take a whole line.
class TRDFullLineItemInfo : public TRDNonTextItemInfo {
 public:
  using TRDNonTextItemInfo::TRDNonTextItemInfo;
  bool GetBoolValue(int code) const override;
};

// Vertical alignment of a rectangle item.
enum TRDVAlign : uint8_t { rdvaBaseline = 0, rdvaMiddle = 1 };

// Items that stand in a line as a rectangle: pictures, bullets, controls,
// list markers.
class TRDRectItemInfo : public TRDNonTextItemInfo {
 public:
  explicit TRDRectItemInfo(TRDItemOwner* rdData);

  // Smallest slice height when split across pages; 0 = never split
  // (controls and pictures accept it as a property).
  int32_t minheightonpage = 0;
  TRDVAlign VAlign = rdvaBaseline;
  int32_t vshift = 0;
  bool vshiftabs = false;
  // Empty border around the content on every side (never below 0).
  int32_t spacing = 1;

  int GetSpacing() const { return spacing; }
  // The frames of the current item (one pixel outside the rectangle at
  // (x, y) of the item's outer size, in CurrentItemColor) and, when
  // withSelection, of the selection (on it); nothing in clNone.
  void PaintFrames(int x, int y, TRDStyle& style, TRDDrawStates state, plat::TCanvas& canvas, bool withSelection);
  int MinWidth(const TRDResolution* scaling, TRDStyle* style) const override;
  int SpacingWidth() const override { return spacing; }
  int SpacingHeight() const override { return spacing; }
  int OuterHeight(TRDStyle* style) const override { return ContentHeight(style) + 2 * spacing; }
  int OuterWidth(TRDStyle* style) const override { return ContentWidth(style) + 2 * spacing; }

  bool SetExtraIntProperty(int32_t code, int32_t value) override;
  bool GetExtraIntProperty(int32_t code, int32_t& value) const override;
  void AssignFrom(const TCustomRDItemInfo& source) override;
  std::string HeaderExtra(TRDItemOwner* rdData) const override;
  bool ReadHeaderExtra(std::string_view rest, TRDItemOwner* rdData) override;

 protected:
  void ListExtraProperties(TRDExtraPropertyLines& lines) const override;
  // minheightonpage as a property: for the kinds that accept it.
  bool SetMinHeightOnPage(int32_t code, int32_t value);
  bool GetMinHeightOnPage(int32_t code, int32_t& value) const;

  // Records of pictures and controls: the item text, with a body also the
  // class name; the extra property lines; with a body last the body.
  enum class TBodyRecordLine { ItemText, ClassName, Property, Body, Invalid };
  // What line lineNo of such a record holds; in binary mode the line before
  // the body asks for a binary chunk.
  static TBodyRecordLine BodyRecordLine(int lineNo, int lineCount, int dataMode, bool& readBinaryNext);
  // Reads a line of such a record (the ReadDataLine of pictures and
  // controls): the content comes from the owner (ContentNeeded) when the
  // record has no body, else from the class line and the body.
  bool ReadBodyRecordLine(std::string_view line, TRDItemOwner* rdData, IRDStreamReader& reader, int lineNo,
                          int lineCount, int dataMode, std::string& itemText, bool& readBinaryNext);
  virtual void ContentNeeded(const std::string& itemText, TRDItemOwner* rdData) {}
  virtual bool ReadContentClass(std::string_view className, TRDItemOwner* rdData) { return true; }
  virtual bool ReadContentBody(std::string_view body, bool binary, TRDItemOwner* rdData, IRDStreamReader& reader) {
    return true;
  }
  // Writes such a record; writeBody writes the body (binary or hexadecimal)
  // when withBody.
  void SaveBodyRecord(IRDStreamWriter& stream, TRDItemOwner* rdData, const std::string& itemText,
                      bool continuePara, bool withBody, const std::string& className,
                      const std::function<void(bool binary)>& writeBody) const;
};

// Codes 1, 2 and 4 of GetBoolValueInStyle: the questions a hyperlink
// answers true.
constexpr bool IsHyperlinkQuery(int code) {
  return code == rdbpsJump || code == rdbpsAllowsFocus || code == rdbpsShowHotCursor;
}

// ---------------------------------------------------------------------------
// Item options
// ---------------------------------------------------------------------------

bool ItemContinuesPrevious(const TCustomRDItemInfo& item);
// Setting clears the page-break and line-break bits.
void SetItemContinuesPrevious(TCustomRDItemInfo& item, bool value);
bool ItemHasPageBreak(const TCustomRDItemInfo& item);
// Setting clears the same-line and line-break bits.
void SetItemPageBreak(TCustomRDItemInfo& item, bool value);
bool ItemHasLineBreak(const TCustomRDItemInfo& item);
// Setting clears the same-line bit; refused (the bit cleared instead) for
// an item that takes a whole line.
void SetItemLineBreak(TCustomRDItemInfo& item, bool value);
// Neither same-line nor line break.
bool ItemStartsPara(const TCustomRDItemInfo& item);
// The options the stream stores: with continuePara the same-line bit set
// and the page-break and line-break bits cleared.
TRDItemOptions StreamItemOptions(TRDItemOptions options, bool continuePara);

// Style usage tables (one entry per style of a collection): marks index as
// used; renumbers index by a table of removed styles (entry = the shift +
// 1). An index outside the table (drawn with the substitute style) is left
// alone.
void MarkStyleUsed(TRDIntegerList& used, int32_t index);
void RemapStyleIndex(int32_t& index, const TRDIntegerList& map);

// StyleNo, or for rdsDefStyle the paragraph style's DefStyleNo (0 when it
// is negative or there is no style sheet).
int32_t ResolveTextStyleNo(int32_t styleNo, int32_t paraNo, const TRDStyle* style);
inline int32_t GetTextItemStyleNo(const TCustomRDItemInfo& item, const TRDStyle* style) {
  return ResolveTextStyleNo(item.StyleNo, item.ParaNo, style);
}

// ---------------------------------------------------------------------------
// Factory
// ---------------------------------------------------------------------------

// An item class: makes a new default item for a data object.
using TRDItemClass = std::function<std::unique_ptr<TCustomRDItemInfo>(TRDItemOwner*)>;

// Registers a further negative kind (searched in registration order after
// the built-in kinds); a later registration of the same number does not
// replace an earlier one.
void RegisterItemKind(int32_t styleNo, TRDItemClass itemClass);
void UnregisterItemKind(int32_t styleNo);
// The class of text items (TRDTextItemInfo unless replaced; an empty
// function restores it).
void SetDefaultTextItemClass(TRDItemClass itemClass);
std::unique_ptr<TCustomRDItemInfo> CreateDefaultTextItem(TRDItemOwner* rdData);

// A new item of the kind's class with StyleNo stored; null for an unknown
// negative kind. 0 or more makes an item of the default text class.
std::unique_ptr<TCustomRDItemInfo> CreateItemByStyleNo(int32_t styleNo, TRDItemOwner* rdData);
// A new item of item's class with StyleNo and the fields of AssignFrom, its
// tag copied, and (when asked and item has one) a copy of its checkpoint.
std::unique_ptr<TCustomRDItemInfo> CloneItem(const TCustomRDItemInfo& item, TRDItemOwner* rdData,
                                             bool withCheckpoint);

}  // namespace richdoc
