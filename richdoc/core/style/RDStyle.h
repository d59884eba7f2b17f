// TRDStyle, the style sheet of rich documents: text styles (TFontInfos of
// TFontInfo), paragraph styles (TParaInfos of TParaInfo) and list styles
// (TRDListInfos of TRDListInfo), plus the colours, cursors and owner-draw
// hooks of the viewer and the editor. Items refer to styles by index only;
// a bad index yields the collection's substitute entry (text: white on red;
// paragraph: a red two-pixel border), never an error.
//
// Sizes of text are in points; indents, spacing, border widths and offsets
// in screen pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/StringList.h"
#include "platform/draw/Canvas.h"
#include "platform/draw/Cursors.h"
#include "platform/draw/Graphics.h"
#include "richdoc/core/base/RDFreeNotification.h"
#include "richdoc/core/base/RDFuncs.h"
#include "richdoc/core/base/RDGraphic.h"
#include "richdoc/core/base/RDHostControl.h"
#include "richdoc/core/base/RDLists.h"
#include "richdoc/core/base/RDSet.h"
#include "richdoc/core/base/RDTypes.h"
#include "richdoc/core/style/RDListStyle.h"
#include "richdoc/core/style/RDStyleBounds.h"

namespace plat {
class TIniFile;
}

namespace richdoc {

class TRDStyle;
class TCustomRDInfos;

// Where the keys of one style entry or list level stand in an INI file:
// its section, and the key of a property, Prefix + the property's key name
// + Suffix ("Font" + "Size" + "3"); Index is the entry's index in its
// collection, the number in Suffix (-1 for a list level).
struct TRDIniKeys {
  std::string Section;
  std::string Prefix;
  std::string Suffix;
  int Index = -1;
  std::string Key(std::string_view name) const { return Prefix + std::string(name) + Suffix; }
};
class TCustomRDData;  // the document data (passed through to hooks only)

// A style file larger than this is not read, and a save that would make
// it larger is not written (LoadINI and SaveINI throw plat::EFileError and
// leave the file as it is): real style files hold a few kilobytes
// (pictures of list levels perhaps some hundreds), and one of this size
// still opens in about a second.
inline constexpr size_t kMaxStyleFileSize = 16 * 1024 * 1024;
// The counts a style file may give: styles of each kind, and list levels
// of all lists together (a list has at most kMaxListLevels). Far more than
// any real sheet holds, and few enough that a file of these counts loads
// and saves back at once.
inline constexpr int kMaxIniStyles = 1000;
inline constexpr int kMaxIniListLevels = 10000;

using plat::TCursor;
// The sheet's cursors: the hand over hypertext and the flip arrow for
// selecting lines.
constexpr TCursor crJump = 101;
constexpr TCursor crRDFlipArrow = 106;

// ---------------------------------------------------------------------------
// Enumerations and sets of the styles
// ---------------------------------------------------------------------------

enum TRDFontStyle : uint8_t { rdfsOverline, rdfsAllCaps };
using TRDFontStyles = TRDSet<TRDFontStyle, uint8_t>;

enum TRDProtectOption : uint8_t {
  rdprStyleProtect,
  rdprModifyProtect,
  rdprDeleteProtect,
  rdprConcateProtect,
  rdprRDFInsertProtect,
  rdprDoNotAutoSwitch,
  rdprParaStartProtect,
  rdprSticking,
  rdprStickToTop,
  rdprStickToBottom
};
using TRDProtectOptions = TRDSet<TRDProtectOption, uint16_t>;

enum TRDTextOption : uint8_t { rdteoHTMLCode, rdteoRTFCode };
using TRDTextOptions = TRDSet<TRDTextOption, uint8_t>;

enum TRDAlignment : uint8_t { rdaLeft, rdaRight, rdaCenter, rdaJustify };

enum TRDLineSpacingType : uint8_t {
  rdlsPercent,       // LineSpacing is a percentage of the line height
  rdlsSpaceBetween,  // LineSpacing is pixels between lines
};

enum TRDParaOption : uint8_t {
  rdpaoNoWrap,
  rdpaoReadOnly,
  rdpaoStyleProtect,
  rdpaoDoNotWantReturns,
  rdpaoKeepLinesTogether,
  rdpaoKeepWithNext
};
using TRDParaOptions = TRDSet<TRDParaOption, uint8_t>;

enum TRDBorderStyle : uint8_t { rdbNone, rdbSingle, rdbDouble, rdbTriple, rdbThickInside, rdbThickOutside };

enum TRDSelectionMode : uint8_t { rdsmChar, rdsmWord, rdsmParagraph };
enum TRDSelectionStyle : uint8_t { rdssItems, rdssLines };

// The properties TFontInfo::IsEqual can leave out (bit 3 is not used).
enum TRDFontInfoProperty : uint8_t {
  rdfiFontName,
  rdfiSize,
  rdfiCharset,
  rdfiUnused3,
  rdfiBold,
  rdfiItalic,
  rdfiUnderline,
  rdfiStrikeOut,
  rdfiOverline,
  rdfiAllCaps,
  rdfiVShift,
  rdfiColor,
  rdfiBackColor,
  rdfiJump,
  rdfiHoverBackColor,
  rdfiHoverColor,
  rdfiJumpCursor,
  rdfiNextStyleNo,
  rdfiProtection,
  rdfiCharScale,
  rdfiBaseStyleNo,
  rdfiBiDiMode,
  rdfiCharSpacing,
  rdfiHTMLCode,
  rdfiRTFCode
};
using TRDFontInfoProperties = TRDSet<TRDFontInfoProperty, uint32_t>;

// The properties TParaInfo::IsEqual can leave out.
enum TRDParaInfoProperty : uint8_t {
  rdpiFirstIndent,
  rdpiLeftIndent,
  rdpiRightIndent,
  rdpiSpaceBefore,
  rdpiSpaceAfter,
  rdpiAlignment,
  rdpiNextParaNo,
  rdpiDefStyleNo,
  rdpiLineSpacing,
  rdpiLineSpacingType,
  rdpiBackgroundColor,
  rdpiBackgroundOffsetLeft,
  rdpiBackgroundOffsetTop,
  rdpiBackgroundOffsetRight,
  rdpiBackgroundOffsetBottom,
  rdpiBorderColor,
  rdpiBorderStyle,
  rdpiBorderWidth,
  rdpiBorderInternalWidth,
  rdpiBorderOffsetLeft,
  rdpiBorderOffsetTop,
  rdpiBorderOffsetRight,
  rdpiBorderOffsetBottom,
  rdpiBorderVisibleLeft,
  rdpiBorderVisibleTop,
  rdpiBorderVisibleRight,
  rdpiBorderVisibleBottom,
  rdpiNoWrap,
  rdpiReadOnly,
  rdpiStyleProtect,
  rdpiDoNotWantReturns,
  rdpiKeepLinesTogether,
  rdpiKeepWithNext,
  rdpiBiDiMode
};
using TRDParaInfoProperties = TRDSet<TRDParaInfoProperty, uint64_t>;

// ---------------------------------------------------------------------------
// Rectangles, borders, backgrounds
// ---------------------------------------------------------------------------

// Four int32 values (offsets of a border or background).
class TRDRect {
 public:
  int32_t Left = 0;
  int32_t Right = 0;
  int32_t Top = 0;
  int32_t Bottom = 0;
  void Assign(const TRDRect& source) { *this = source; }
  bool operator==(const TRDRect&) const = default;
  // Grows r by the offsets: left and top subtracted, right and bottom added;
  // with res, each offset first scaled to the device per axis.
  void InflateRect(plat::TRect& r) const;
  void InflateRectScaled(plat::TRect& r, const TRDResolution& res) const;
};

// Four booleans (which sides of a border are drawn); all True when made.
class TRDBooleanRect {
 public:
  bool Left = true;
  bool Right = true;
  bool Top = true;
  bool Bottom = true;
  void Assign(const TRDBooleanRect& source) { *this = source; }
  bool operator==(const TRDBooleanRect&) const = default;
};

// The border of a paragraph.
class TRDBorder {
 public:
  int32_t Width = 1;
  int32_t InternalWidth = 1;  // gap between the lines of a multi-line border
  TColor Color = clWindowText;
  TRDBorderStyle Style = rdbNone;
  TRDBooleanRect VisibleBorders;
  TRDRect BorderOffsets;  // how far the border lies outside the paragraph text

  void Assign(const TRDBorder& source) { *this = source; }
  bool operator==(const TRDBorder&) const = default;
  // Draws the border around the paragraph rectangle r (grown by
  // BorderOffsets); nothing for rdbNone. Colours by the colour mode.
  void Draw(const plat::TRect& r, plat::TCanvas& canvas, TRDColorMode colorMode = rdcmColor) const;
  // The same on a device of another resolution: offsets, widths and the
  // one-pixel gaps scaled from screen to device.
  void DrawScaled(const plat::TRect& r, plat::TCanvas& canvas, const TRDResolution& res,
                  TRDColorMode colorMode = rdcmColor) const;
  // The number of lines the style draws (0 for rdbNone).
  int LineCount() const;

 private:
  void DrawImpl(const plat::TRect& r, plat::TCanvas& canvas, const TRDResolution* res, TRDColorMode colorMode) const;
};

// The background of a paragraph.
class TRDBackgroundRect {
 public:
  TColor Color = clNone;
  TRDRect BorderOffsets;

  void Assign(const TRDBackgroundRect& source) { *this = source; }
  bool operator==(const TRDBackgroundRect&) const = default;
  // Fills r (grown by BorderOffsets, and one pixel more to the right and
  // bottom) with Color; nothing for clNone or when printing in a
  // black-and-white mode.
  void Draw(const plat::TRect& r, plat::TCanvas& canvas, bool printing, TRDColorMode colorMode) const;
  // The same with the offsets scaled to the device.
  void DrawScaled(const plat::TRect& r, plat::TCanvas& canvas, bool printing, TRDColorMode colorMode,
                  const TRDResolution& res) const;

 private:
  void DrawImpl(const plat::TRect& r, plat::TCanvas& canvas, bool printing, TRDColorMode colorMode,
                const TRDResolution* res) const;
};

// ---------------------------------------------------------------------------
// Style entries and their collections
// ---------------------------------------------------------------------------

// The common part of every style entry.
class TCustomRDInfo {
 public:
  virtual ~TCustomRDInfo();
  TCustomRDInfo(const TCustomRDInfo&) = delete;
  TCustomRDInfo& operator=(const TCustomRDInfo&) = delete;

  std::string StyleName;
  int32_t BaseStyleNo = -1;
  bool Standard = true;

  // Copies the common fields; descendants also copy theirs when source is
  // of their class.
  virtual void Assign(const TCustomRDInfo& source);
  const std::string& DisplayName() const { return StyleName; }
  // The collection holding the entry (null while it stands alone), and its
  // index there (-1 alone).
  TCustomRDInfos* Collection() const { return collection_; }
  int Index() const;
  // The style sheet of the collection, or null.
  TRDStyle* Sheet() const;

  // --- Comparison and similarity (what the merge of loaded styles asks;
  // entries of another class are never equal and score 0) ---
  // Equal in every compared property; references to other styles
  // (NextStyleNo, NextParaNo, DefStyleNo; a list's identifier) left out
  // when asked.
  virtual bool IsSimpleEqual(const TCustomRDInfo& other, bool ignoreReferences) const { return false; }
  // Asked of a sheet entry about a loaded style while the merge builds
  // mapping (loaded index to sheet index): IsSimpleEqual without
  // references; then a loaded reference within the mapping must map to
  // this entry's, and one beyond it is reset to -1 in loaded. The sheet
  // entry is never changed.
  virtual bool IsSimpleEqualEx(TCustomRDInfo& loaded, const TRDIntegerList& mapping) const { return false; }
  // Higher is more alike; never overflows.
  virtual int64_t SimilarityValue(const TCustomRDInfo& other) const { return 0; }
  // For the merge: sheet entries of the same group are searched first for
  // the closest style (text styles: the same Jump value).
  virtual bool SameMergeGroup(const TCustomRDInfo& other) const { return true; }
  // For the merge: a sheet entry matched by this loaded style is not
  // matched again (list styles with numbered levels).
  virtual bool MergeTakesExclusively() const { return false; }
  // For the merge: translates the references of an appended copy through
  // mapping (a paragraph's DefStyleNo through textMapping, when given); a
  // reference past the mapping becomes -1.
  virtual void MergeReferences(const TRDIntegerList& mapping, const TRDIntegerList* textMapping);

  // --- INI files: the entry's keys (those that differ from their defaults,
  // and the few always written), and reading them back with those defaults ---
  virtual void SaveToINI(plat::TIniFile& ini, const TRDIniKeys& keys) const;
  virtual void LoadFromINI(const plat::TIniFile& ini, const TRDIniKeys& keys);

 protected:
  TCustomRDInfo() = default;

 private:
  friend class TCustomRDInfos;
  TCustomRDInfos* collection_ = nullptr;
};

// A collection of style entries, owned by a style sheet (or standing
// alone). New entries are made by the collection's item factory, the
// "class" of its entries.
class TCustomRDInfos {
 public:
  using TItemFactory = std::function<std::unique_ptr<TCustomRDInfo>()>;
  TCustomRDInfos(TRDStyle* owner, TItemFactory factory);
  virtual ~TCustomRDInfos();
  TCustomRDInfos(const TCustomRDInfos&) = delete;
  TCustomRDInfos& operator=(const TCustomRDInfos&) = delete;

  TRDStyle* Owner() const { return owner_; }
  int Count() const { return items_.Count(); }
  // The entry at index (checked: ERDListError).
  TCustomRDInfo* Item(int index) const { return items_[index]; }
  int IndexOf(const TCustomRDInfo* item) const { return items_.IndexOf(item); }
  // Appends a new default entry of the collection's class.
  TCustomRDInfo* AddItem();
  void Delete(int index) { items_.Delete(index); }
  void Clear() { items_.Clear(); }
  // Moves an entry to another index.
  void MoveItem(int from, int to) { items_.Move(from, to); }
  // Empties the collection and takes a copy of every entry of source.
  void Assign(const TCustomRDInfos& source);
  // Fills the list with the StyleName of every entry in index order.
  void AssignTo(plat::TStringList& list) const;
  // A new entry of the collection's class, not yet in the collection.
  std::unique_ptr<TCustomRDInfo> NewItem() const;

 protected:
  // Lets an entry kept outside the list (a substitute) find the collection
  // and its sheet.
  void Adopt(TCustomRDInfo& item) const { item.collection_ = const_cast<TCustomRDInfos*>(this); }

 private:
  TRDStyle* owner_;
  TItemFactory factory_;
  TRDList<TCustomRDInfo> items_;
};

// Typed access to a collection of T entries.
template <typename T>
class TRDInfoCollection : public TCustomRDInfos {
 public:
  using TTypedFactory = std::function<std::unique_ptr<T>()>;
  explicit TRDInfoCollection(TRDStyle* owner, TTypedFactory factory = nullptr)
      : TCustomRDInfos(owner, Wrap(std::move(factory))) {}
  T* Items(int index) const { return static_cast<T*>(Item(index)); }
  T& operator[](int index) const { return *Items(index); }
  T* Add() { return static_cast<T*>(AddItem()); }
  std::unique_ptr<T> NewEntry() const { return std::unique_ptr<T>(static_cast<T*>(NewItem().release())); }

 private:
  static TItemFactory Wrap(TTypedFactory f) {
    if (!f) return [] { return std::unique_ptr<TCustomRDInfo>(std::make_unique<T>()); };
    return [f = std::move(f)] { return std::unique_ptr<TCustomRDInfo>(f()); };
  }
};

// A text style.
class TFontInfo : public TCustomRDInfo {
 public:
  TFontInfo();

  uint8_t Charset = plat::DEFAULT_CHARSET;
  std::string FontName = "Arial";
  int32_t Size = 10;  // points
  plat::TFontStyles Style = 0;
  int32_t VShift = 0;  // vertical shift of the text (formatting)
  TColor Color = clWindowText;
  TColor BackColor = clNone;
  TColor HoverBackColor = clNone;
  TColor HoverColor = clNone;
  TRDFontStyles StyleEx;
  bool Jump = false;  // hypertext
  TCursor JumpCursor = crJump;
  int32_t CharScale = 100;   // percent of the normal width
  int32_t CharSpacing = 0;   // extra pixels between characters
  int32_t NextStyleNo = -1;  // style after Enter (-1 = same)
  TRDBiDiMode BiDiMode = rdbdUnspecified;
  TRDProtectOptions Protection;
  TRDTextOptions Options;

  void Assign(const TCustomRDInfo& source) override;
  // Takes name, size, colour, style and charset of a plain font, and gives
  // them to one.
  void AssignFont(const plat::TFont& font);
  void AssignToFont(plat::TFont& font) const;
  // The obsolete stored property "SingleSymbols": True adds
  // rdprStyleProtect and rdprDoNotAutoSwitch.
  void ReadSingleSymbols(bool value);

  // Selects the style's font into the canvas (CharScale builds a font of
  // scaled width) and sets the reading order and character extra.
  void ApplyToCanvas(plat::TCanvas& canvas, TRDBiDiMode defBiDiMode) const;
  // Sets the canvas's font colour and brush for the draw state.
  void ApplyColor(plat::TCanvas& canvas, TRDDrawStates drawState, bool printing, TRDColorMode colorMode) const;
  // Draws a run of text in this style (the canvas already has the style's
  // font and colours): background when printing, spreading to fill width,
  // special-character marks, the space-before area, underline and
  // overline. sheet gives the colours when the space-before area is
  // painted again unselected. s is item text of the given options (a
  // Unicode item's UTF-16 characters when they say so).
  void Draw(std::string_view s, plat::TCanvas& canvas, int styleNo, int spaceBefore, int left, int top, int width,
            int height, TRDStyle& sheet, TRDDrawStates drawState, bool printing, bool fillWidth, TRDColorMode colorMode,
            TRDBiDiMode defBiDiMode, TRDItemOptions itemOptions = {}) const;
  // The style's reading order, or defBiDiMode when unspecified.
  TRDBiDiMode EffectiveBiDiMode(TRDBiDiMode defBiDiMode) const {
    return BiDiMode == rdbdUnspecified ? defBiDiMode : BiDiMode;
  }

  // Size, charset, styles, name (without regard to case), vertical shift,
  // colours, Jump (and, for a jump, the hover colours and cursor), next
  // style unless ignoreReferences, protection, options, scale, spacing and
  // reading order.
  bool IsSimpleEqual(const TCustomRDInfo& other, bool ignoreReferences) const override;
  bool IsSimpleEqualEx(TCustomRDInfo& loaded, const TRDIntegerList& mapping) const override;
  // What IsSimpleEqual compares plus BaseStyleNo, each left out when its
  // bit is in ignore.
  bool IsEqual(const TFontInfo& other, TRDFontInfoProperties ignore) const;
  int64_t SimilarityValue(const TCustomRDInfo& other) const override;
  bool SameMergeGroup(const TCustomRDInfo& other) const override;
  void MergeReferences(const TRDIntegerList& mapping, const TRDIntegerList* textMapping) override;

  // A missing "Jump" key makes styles 4 and 5 hypertext with the sheet's
  // JumpCursor.
  void SaveToINI(plat::TIniFile& ini, const TRDIniKeys& keys) const override;
  void LoadFromINI(const plat::TIniFile& ini, const TRDIniKeys& keys) override;
};

// A paragraph style.
class TParaInfo : public TCustomRDInfo {
 public:
  TParaInfo();

  int32_t FirstIndent = 0;
  int32_t LeftIndent = 0;
  int32_t RightIndent = 0;
  int32_t SpaceBefore = 0;
  int32_t SpaceAfter = 0;
  TRDAlignment Alignment = rdaLeft;
  TRDBorder Border;
  TRDBackgroundRect Background;
  int32_t NextParaNo = -1;
  int32_t DefStyleNo = -1;  // text style for new text in the paragraph; -1 none
  int32_t LineSpacing = 100;
  TRDLineSpacingType LineSpacingType = rdlsPercent;
  TRDParaOptions Options;
  TRDBiDiMode BiDiMode = rdbdUnspecified;

  void Assign(const TCustomRDInfo& source) override;
  // Percent spacing of at least 101, or at least 1 pixel between lines.
  bool ExtraLineSpacing() const;

  // Alignment, indents and spacing, line spacing and its type, options,
  // reading order, next paragraph and default text style unless
  // ignoreReferences, background and border.
  bool IsSimpleEqual(const TCustomRDInfo& other, bool ignoreReferences) const override;
  bool IsSimpleEqualEx(TCustomRDInfo& loaded, const TRDIntegerList& mapping) const override;
  // What IsSimpleEqual compares, each left out when its bit is in ignore.
  bool IsEqual(const TParaInfo& other, TRDParaInfoProperties ignore) const;
  int64_t SimilarityValue(const TCustomRDInfo& other) const override;
  void MergeReferences(const TRDIntegerList& mapping, const TRDIntegerList* textMapping) override;

  void SaveToINI(plat::TIniFile& ini, const TRDIniKeys& keys) const override;
  void LoadFromINI(const plat::TIniFile& ini, const TRDIniKeys& keys) override;
};

// A list style: the levels of a bulleted or numbered list.
class TRDListInfo : public TCustomRDInfo {
 public:
  TRDListInfo();

  // Owned; assigning copies.
  TRDListLevelCollection Levels;
  bool OneLevelPreview = false;

  // The list's identifier: drawn at first need (1 .. 2147483646) and kept;
  // not copied by Assign.
  int32_t LstID() const;
  void SetLstID(int32_t value) { lstID_ = value; }
  // Whether the identifier has been drawn or set.
  bool HasLstID() const { return lstID_ != 0; }

  // Copies Levels, OneLevelPreview and the common entry properties.
  void Assign(const TCustomRDInfo& source) override;
  // Some level is counted (numbered, or the image counter).
  bool HasNumbering() const;
  // The index of the level a marker at level `level` uses: level, cut to
  // the last level; -1 when level is below 0, the list has no levels, or
  // the level so found lies beyond those a format string can name
  // (kMaxListLevels).
  int UsedLevelIndex(int level) const;

  // OneLevelPreview, the level count, the identifier (unless
  // ignoreReferences) and every level equal.
  bool IsSimpleEqual(const TCustomRDInfo& other, bool ignoreReferences) const override;
  bool IsSimpleEqualEx(TCustomRDInfo& loaded, const TRDIntegerList& mapping) const override;
  int64_t SimilarityValue(const TCustomRDInfo& other) const override;
  bool MergeTakesExclusively() const override { return HasNumbering(); }

  // With its levels ("List" + index + "Lvl" + key name + level index).
  void SaveToINI(plat::TIniFile& ini, const TRDIniKeys& keys) const override;
  // At most kMaxListLevels levels (no format string names more): a level
  // count that is no number or lies outside 0..kMaxListLevels throws
  // ERichDocError before anything changes.
  void LoadFromINI(const plat::TIniFile& ini, const TRDIniKeys& keys) override;
  // With the number of levels its count gives, read and checked by the
  // caller.
  void LoadFromINI(const plat::TIniFile& ini, const TRDIniKeys& keys, int levels);

 private:
  mutable int32_t lstID_ = 0;
};

// Text styles. An index outside the collection yields the substitute: a
// copy of style 0 as it was when first asked for (defaults when empty),
// white on red.
class TFontInfos : public TRDInfoCollection<TFontInfo> {
 public:
  using TRDInfoCollection::TRDInfoCollection;
  // The entry, or the substitute for a bad index.
  TFontInfo& GetStyle(int index) const;
  TFontInfo* AddStyle() { return Add(); }
  // Pixels per inch for font heights (0: the canvas font's).
  int PixelsPerInch = 0;
  // styleNo when its charset is charset; else the first other style with
  // that charset equal to it in all but the charset; else -1 (also for a
  // styleNo outside the collection).
  int FindSimilarCharset(int styleNo, uint8_t charset) const;

 private:
  mutable std::unique_ptr<TFontInfo> substitute_;
};

// Paragraph styles. An index outside the collection yields the substitute:
// a copy of paragraph style 0 with spacing and indents 1 and a red
// two-pixel single border one pixel out.
class TParaInfos : public TRDInfoCollection<TParaInfo> {
 public:
  using TRDInfoCollection::TRDInfoCollection;
  TParaInfo& GetStyle(int index) const;

 private:
  mutable std::unique_ptr<TParaInfo> substitute_;
};

// List styles (no substitute: a marker whose list is missing draws nothing).
class TRDListInfos : public TRDInfoCollection<TRDListInfo> {
 public:
  using TRDInfoCollection::TRDInfoCollection;
  // The level a marker of list style listNo at level `level` uses
  // (TRDListInfo::UsedLevelIndex), or null: no such list style or level.
  const TRDListLevel* UsedLevel(int listNo, int level) const;
};

// ---------------------------------------------------------------------------
// The style sheet
// ---------------------------------------------------------------------------

// The classes of the sheet's style entries (empty: the base classes).
struct TRDStyleClasses {
  std::function<std::unique_ptr<TFontInfo>()> TextStyle;
  std::function<std::unique_ptr<TParaInfo>()> ParaStyle;
  std::function<std::unique_ptr<TRDListInfo>()> ListStyle;
};

class TRDStyle {
 public:
  // Owner-draw hooks: raised first; the default drawing runs only when the
  // handler leaves doDefault true.
  using TApplyStyleEvent = std::function<void(TRDStyle& sender, plat::TCanvas& canvas, int styleNo, bool& doDefault)>;
  using TApplyStyleColorEvent = std::function<void(TRDStyle& sender, plat::TCanvas& canvas, int styleNo,
                                                   TRDDrawStates drawState, bool& doDefault)>;
  using TDrawStyleTextEvent =
      std::function<void(TRDStyle& sender, const std::string& s, plat::TCanvas& canvas, int styleNo, int spaceBefore,
                         int left, int top, int width, int height, TRDDrawStates drawState, bool& doDefault)>;
  using TStyleHoverSensitiveEvent = std::function<void(TRDStyle& sender, int styleNo, bool& sensitive)>;
  using TDrawTextBackEvent = std::function<void(TRDStyle& sender, plat::TCanvas& canvas, int styleNo, int left,
                                                int top, int width, int height, TRDDrawStates drawState,
                                                bool& doDefault)>;
  using TDrawCheckpointEvent =
      std::function<void(TRDStyle& sender, plat::TCanvas& canvas, int x, int y, int itemNo, int xShift,
                         bool raiseEvent, const TRDHostControl* control, bool& doDefault)>;
  using TDrawPageBreakEvent =
      std::function<void(TRDStyle& sender, plat::TCanvas& canvas, int y, int xShift, TRDPageBreakType pageBreakType,
                         const TRDHostControl* control, bool& doDefault)>;
  using TDrawParaBackEvent =
      std::function<void(TRDStyle& sender, plat::TCanvas& canvas, int paraNo, const plat::TRect& rect, bool& doDefault)>;

  // Registers the screen cursors 101 and 106, sets the defaults, creates
  // the collections with the given entry classes, then resets the
  // paragraph styles and the text styles.
  explicit TRDStyle(TRDStyleClasses classes = {});
  virtual ~TRDStyle();
  TRDStyle(const TRDStyle&) = delete;
  TRDStyle& operator=(const TRDStyle&) = delete;

  // --- Styles ---
  TFontInfos& TextStyles() { return *textStyles_; }
  const TFontInfos& TextStyles() const { return *textStyles_; }
  TParaInfos& ParaStyles() { return *paraStyles_; }
  const TParaInfos& ParaStyles() const { return *paraStyles_; }
  TRDListInfos& ListStyles() { return *listStyles_; }
  const TRDListInfos& ListStyles() const { return *listStyles_; }
  // Assigning copies.
  void SetTextStyles(const TFontInfos& value) { textStyles_->Assign(value); }
  void SetParaStyles(const TParaInfos& value) { paraStyles_->Assign(value); }
  void SetListStyles(const TRDListInfos& value) { listStyles_->Assign(value); }
  // The default text styles (six) and paragraph styles (two).
  void ResetTextStyles();
  void ResetParaStyles();

  // --- INI files ---
  // Saves the sheet into the section of the named file: the file is read
  // (one that is not there is made), the section alone is replaced, and
  // the file is written atomically. Throws plat::EFileError when the file
  // cannot be read (or is larger than kMaxStyleFileSize) or written, or
  // would be larger than kMaxStyleFileSize with the new section (nothing
  // is written then).
  void SaveINI(const std::string& fileName, const std::string& section) const;
  // Loads the sheet from the section of the named file; a missing file or
  // section gives the defaults of every key. Throws plat::EFileError when
  // the file is there but cannot be read or is larger than
  // kMaxStyleFileSize. Throws ERichDocError, changing nothing, when the
  // section counts no text style or no paragraph style, or gives a count
  // that is no number or lies outside 0..kMaxIniStyles (list levels:
  // 0..kMaxListLevels a list, kMaxIniListLevels in all): such a section
  // is damaged, and a sheet loaded from it would lose the styles of its
  // section when saved back. Missing counts take their defaults; the load
  // takes time in proportion to the styles it makes. A number outside
  // what the layout takes (a text size above kMaxStyleFontSize, a
  // negative border width, ...: RDStyleBounds.h), and a font name longer
  // than kMaxStyleFontNameLength, load as their keys' defaults.
  void LoadINI(const std::string& fileName, const std::string& section);
  // The same on a file held in memory.
  void SaveToINI(plat::TIniFile& ini, const std::string& section) const;
  void LoadFromINI(const plat::TIniFile& ini, const std::string& section);

  // --- Settings ---
  int16_t SpacesInTab = 8;          // blanks that replace a tab character
  TCursor JumpCursor = crJump;      // over hypertext
  TCursor LineSelectCursor = crRDFlipArrow;  // for selecting lines
  bool FullRedraw = false;
  bool UseSound = true;  // a refused edit beeps
  TColor Color = clWindow;
  TColor HoverColor = clNone;
  TColor CurrentItemColor = clNone;
  TColor SelColor = clHighlight;
  TColor SelTextColor = clHighlightText;
  TColor InactiveSelColor = clHighlight;
  TColor InactiveSelTextColor = clHighlightText;
  // The selection colours in force: the active ones while the control has
  // the focus (rddsFocused), else the inactive ones.
  TColor SelectionColor(TRDDrawStates state) const {
    return state.Contains(rddsFocused) ? SelColor : InactiveSelColor;
  }
  TColor SelectionTextColor(TRDDrawStates state) const {
    return state.Contains(rddsFocused) ? SelTextColor : InactiveSelTextColor;
  }
  TColor CheckpointColor = 0x008000;
  TColor CheckpointEvColor = 0x00FF00;
  TColor PageBreakColor = clBtnShadow;
  TColor SoftPageBreakColor = clBtnFace;
  TRDSelectionMode SelectionMode = rdsmWord;
  TRDSelectionStyle SelectionStyle = rdssItems;
  uint32_t DefCodePage = 0;  // code page for converting text

  // The picture shown in place of an unreadable one: a copy of the
  // broken-picture bitmap, made on first read.
  TGraphic& InvalidPicture();
  // Null frees the sheet's picture (the next read makes it again); any other
  // picture is copied.
  void SetInvalidPicture(const TGraphic* value);

  // --- Owner-draw entry points ---
  void ApplyStyle(plat::TCanvas& canvas, int styleNo, TRDBiDiMode defBiDiMode);
  void ApplyStyleColor(plat::TCanvas& canvas, int styleNo, TRDDrawStates drawState, bool printing,
                       TRDColorMode colorMode);
  // s is upper-cased first when the style has rdfsAllCaps. itemNo, rdData
  // and offsetInItem are kept for the handler while it runs. s is item
  // text of the given options (the handler gets it in that form).
  void DrawStyleText(std::string_view s, plat::TCanvas& canvas, int itemNo, int offsetInItem, int styleNo,
                     TCustomRDData* rdData, int spaceBefore, int left, int top, int width, int height,
                     TRDDrawStates drawState, bool printing, bool fillWidth, TRDColorMode colorMode,
                     TRDBiDiMode defBiDiMode, TRDItemOptions itemOptions = {});
  bool StyleHoverSensitive(int styleNo);
  void DrawTextBack(plat::TCanvas& canvas, int itemNo, int styleNo, TCustomRDData* rdData, int left, int top,
                    int width, int height, TRDDrawStates drawState);
  void DrawCheckpoint(plat::TCanvas& canvas, int x, int y, int itemNo, int xShift, bool raiseEvent,
                      const TRDHostControl* control);
  void DrawPageBreak(plat::TCanvas& canvas, int y, int xShift, TRDPageBreakType pageBreakType,
                     const TRDHostControl* control);
  void DrawParaBack(plat::TCanvas& canvas, int paraNo, const plat::TRect& rect, bool printing,
                    TRDColorMode colorMode);

  // Free notifications: called with the sheet when it is destroyed (a
  // control showing a document drops its reference to the sheet there).
  int AddFreeNotification(std::function<void(TRDStyle*)> callback) { return notifications_.Add(std::move(callback)); }
  void RemoveFreeNotification(int id) { notifications_.Remove(id); }

  // Values kept while DrawStyleText and DrawTextBack raise their events.
  int ItemNo() const { return itemNo_; }
  TCustomRDData* RDData() const { return rdData_; }
  int OffsetInItem() const { return offsetInItem_; }

  TApplyStyleEvent OnApplyStyle;
  TApplyStyleColorEvent OnApplyStyleColor;
  TDrawStyleTextEvent OnDrawStyleText;
  TStyleHoverSensitiveEvent OnStyleHoverSensitive;
  TDrawTextBackEvent OnDrawTextBack;
  TDrawCheckpointEvent OnDrawCheckpoint;
  TDrawPageBreakEvent OnDrawPageBreak;
  TDrawParaBackEvent OnDrawParaBack;

 private:
  std::unique_ptr<TFontInfos> textStyles_;
  std::unique_ptr<TParaInfos> paraStyles_;
  std::unique_ptr<TRDListInfos> listStyles_;
  std::unique_ptr<TGraphic> invalidPicture_;
  TRDFreeNotifications<TRDStyle> notifications_;
  int itemNo_ = -1;
  TCustomRDData* rdData_ = nullptr;
  int offsetInItem_ = 0;
};

// s in upper case (code page 1252, one character for one) when the style
// has rdfsAllCaps, else s. s is item text of the given options: in a
// Unicode item the characters of the code page take its upper case, the
// others stay as they are.
std::string ApplyCapsStyle(std::string_view s, const TFontInfo& textStyle, TRDItemOptions itemOptions = {});

}  // namespace richdoc
