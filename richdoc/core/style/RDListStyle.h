// The levels of list styles: TRDListLevel (how the marker of one level of a
// bulleted or numbered list looks and where it stands), their collection
// TRDListLevelCollection, the marker font TRDMarkerFont, and the texts of
// numbered markers: a counter as a number text of its list type, and the
// level's format string applied to the numbers of the levels.
//
// The list style that owns the levels (TRDListInfo) is an entry of the
// style sheet (RDStyle.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/Graphics.h"
#include "richdoc/core/base/RDGraphic.h"
#include "richdoc/core/base/RDImageList.h"
#include "richdoc/core/base/RDLists.h"
#include "richdoc/core/base/RDSet.h"

namespace plat {
class TIniFile;
}

namespace richdoc {

struct TRDIniKeys;
class TRDListInfo;
class TRDListLevelCollection;

// What a level's marker shows.
enum TRDListType : uint8_t {
  rdlstBullet,            // the text of FormatString
  rdlstPicture,           // the level's picture
  rdlstImageList,         // image ImageIndex of ImageList
  rdlstDecimal,           // numbered text: 1, 2, 3
  rdlstLowerAlpha,        // a, b, ... z, aa, ab
  rdlstUpperAlpha,        // A, B, ...
  rdlstLowerRoman,        // i, ii, iii
  rdlstUpperRoman,        // I, II, III
  rdlstImageListCounter,  // image ImageIndex + counter - 1 of ImageList
};

// How the marker stands around its place: all of it after (left), all of
// it before (right), or split in two (centre).
enum TRDMarkerAlignment : uint8_t { rdmaLeft, rdmaRight, rdmaCenter };

enum TRDListLevelOption : uint8_t { rdloContinuous, rdloLevelReset, rdloLegalStyleNumbering };
using TRDListLevelOptions = TRDSet<TRDListLevelOption, uint8_t>;

// The levels of a list can have at most this many arguments in their
// format strings (level 0 .. 255).
constexpr int kMaxListLevels = 256;

// A level's marker is drawn as text in its marker font (bullet and the
// numbered types).
constexpr bool IsTextListType(TRDListType t) { return t == rdlstBullet || (t >= rdlstDecimal && t <= rdlstUpperRoman); }
// A level counts its markers (the numbered types and the image counter).
constexpr bool IsCountedListType(TRDListType t) { return t >= rdlstDecimal && t <= rdlstImageListCounter; }
// The numbered text types.
constexpr bool IsNumberedTextListType(TRDListType t) { return t >= rdlstDecimal && t <= rdlstUpperRoman; }
// Letters or Roman numerals (written in decimal under legal numbering).
constexpr bool IsAlphaOrRomanListType(TRDListType t) { return t >= rdlstLowerAlpha && t <= rdlstUpperRoman; }
// A level's marker is an image of its image list.
constexpr bool IsImageListType(TRDListType t) { return t == rdlstImageList || t == rdlstImageListCounter; }

// --- Number texts and marker format strings ------------------------------------

// The text of counter n in a list type: decimal for rdlstDecimal and
// rdlstImageListCounter; letters in bijective base 26 ("a" .. "z", "aa",
// ...; nothing for n of 0 or less); Roman numerals, "?" for n of 0 or less
// and for n above kMaxRomanNumber; other types an empty text.
std::string ListNumberText(int32_t n, TRDListType type);
// Roman numerals are written up to this value (greedy numerals of larger
// counters would be thousands of "M"s long).
constexpr int32_t kMaxRomanNumber = 99999;

// Our own formatter of marker format strings (they come from documents, so
// never the C library's): "%s" takes the next argument, "%N:s" argument N
// (and the next one after it is N + 1), "%%" is one percent sign. An
// argument past the list gives an empty text; a percent sign that starts
// no such conversion stays as it is.
std::string FormatMarkerText(std::string_view format, const std::vector<std::string>& args);

// --- The marker font ---------------------------------------------------------------

// The font of a level's text marker: "Arial", 8 points when made.
class TRDMarkerFont : public plat::TFont {
 public:
  TRDMarkerFont();
  using plat::TFont::operator=;
  // The stored form keeps the name only when it is not "Arial", and the
  // height only when the size is not 8.
  bool StoresName() const { return Name() != "Arial"; }
  bool StoresHeight() const { return Size() != 8; }
};

// --- List levels -------------------------------------------------------------------------

class TRDListLevel {
 public:
  TRDListLevel();
  ~TRDListLevel();
  TRDListLevel(const TRDListLevel&) = delete;
  TRDListLevel& operator=(const TRDListLevel&) = delete;

  TRDListType ListType = rdlstBullet;
  int32_t StartFrom = 1;  // the first counter value
  int32_t ImageIndex = 0;
  // The bullet text, or the format of a numbered marker.
  std::string FormatString = "\xB7";
  int32_t LeftIndent = 0;    // of the paragraph text (pixels)
  int32_t FirstIndent = 10;  // with LeftIndent: where the text after the marker starts
  int32_t MarkerIndent = 0;  // where the marker starts
  TRDMarkerAlignment MarkerAlignment = rdmaLeft;
  TRDListLevelOptions Options{rdloContinuous, rdloLevelReset};

  // The image list the image types draw from (not owned; dropped when the
  // image list goes away).
  TCustomImageList* ImageList() const { return imageList_; }
  void SetImageList(TCustomImageList* value) { imageList_.Set(value); }

  // The level's picture, or null.
  const TGraphic* Picture() const { return picture_.get(); }
  // Null or an empty picture frees the level's picture; any other is
  // copied and made transparent.
  void SetPicture(const TGraphic* value);

  // The level's own marker font, made on first read.
  TRDMarkerFont& Font();
  bool HasFont() const { return font_ != nullptr; }
  // Null frees the level's own font; any other font is copied.
  void SetFont(const plat::TFont* value);
  // The font markers of this level are drawn in: its own, or the default
  // "Arial" 8.
  const plat::TFont& MarkerFont() const;

  // Copies every property (picture and font by value; an empty picture or
  // a missing font frees the level's own).
  void Assign(const TRDListLevel& source);

  // "List Level %d" with the level's index.
  std::string DisplayName() const;
  // Index in its collection (-1 alone), and the collection.
  int Index() const;
  TRDListLevelCollection* Collection() const { return collection_; }

  // The marker is drawn as text / is counted.
  bool IsTextDrawn() const { return IsTextListType(ListType); }
  bool HasNumbers() const { return IsCountedListType(ListType); }

  // The stored form of FormatString ("FormatStringCode"): its bytes in
  // upper-case hexadecimal; written only when FormatString is not the
  // default bullet. Reading decodes up to a bad digit.
  std::string FormatStringCode() const;
  void SetFormatStringCode(std::string_view hex);
  bool StoresFormatString() const { return FormatString != "\xB7"; }

  // Equal in every property that shows (fonts: a missing font counts as
  // the default one; pictures: same class, size and saved bytes).
  bool IsEqual(const TRDListLevel& other) const;
  // Higher is more alike (equal type 5000, equal first indent 200, every
  // other equal property 100).
  int64_t SimilarityValue(const TRDListLevel& other) const;

  // The level's keys in an INI file (RDStyle.h's TRDIniKeys): picture data
  // as hexadecimal in pieces of 500 characters, the own marker font as one
  // text "name,height,styles,pitch,colour,charset". A "Font" text that
  // cannot be read leaves the level without a font of its own; a picture
  // that cannot be read leaves it without a picture.
  void SaveToINI(plat::TIniFile& ini, const TRDIniKeys& keys) const;
  void LoadFromINI(const plat::TIniFile& ini, const TRDIniKeys& keys);

 private:
  friend class TRDListLevelCollection;
  TRDImageListRef imageList_;
  std::unique_ptr<TGraphic> picture_;
  std::unique_ptr<TRDMarkerFont> font_;
  TRDListLevelCollection* collection_ = nullptr;
};

// The levels of a list style, owned; assigning copies.
class TRDListLevelCollection {
 public:
  explicit TRDListLevelCollection(TRDListInfo* owner = nullptr) : owner_(owner) {}
  TRDListLevelCollection(const TRDListLevelCollection&) = delete;
  TRDListLevelCollection& operator=(const TRDListLevelCollection&) = delete;

  TRDListInfo* Owner() const { return owner_; }
  int Count() const { return levels_.Count(); }
  TRDListLevel* Items(int index) const { return levels_[index]; }
  TRDListLevel& operator[](int index) const { return *levels_[index]; }
  int IndexOf(const TRDListLevel* level) const { return levels_.IndexOf(level); }
  // Appends a level with the defaults.
  TRDListLevel* Add();
  void Delete(int index) { levels_.Delete(index); }
  void Clear() { levels_.Clear(); }
  // Empties the collection and takes a copy of every level of source.
  void Assign(const TRDListLevelCollection& source);

  TRDList<TRDListLevel>::Iterator begin() const { return levels_.begin(); }
  TRDList<TRDListLevel>::Iterator end() const { return levels_.end(); }

 private:
  TRDListInfo* owner_;
  TRDList<TRDListLevel> levels_;
};

}  // namespace richdoc
