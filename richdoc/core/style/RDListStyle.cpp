/*
 * Turns list counters into marker texts, fills marker format strings with level numbers, and
 * implements list levels, their collection and the levels part of TRDListInfo. A level holds
 * optional owned copies of its picture and marker font. Without a font of its own, a level's
 * markers use one shared default font. Assign, IsEqual and SimilarityValue each go through the
 * level's properties to copy or compare them. Add gives each level a pointer back to its
 * collection, and Index relies on that pointer. A list style draws a random nonzero list ID the
 * first time it is read and keeps it from then on.
 */
#include "richdoc/core/style/RDListStyle.h"

#include <algorithm>
#include <random>

#include "platform/core/Locale.h"
#include "richdoc/core/base/RDFuncs.h"
#include "richdoc/core/style/RDStyle.h"

namespace richdoc {

// ---------------------------------------------------------------------------
// Number texts and format strings
// ---------------------------------------------------------------------------

namespace {

// Bijective base 26: 1 is taken off before each digit, so there is no zero digit. Example: 28
// gives 27 % 26 = 1, so "b", and n becomes 1; then 0 % 26 = 0, so "a", which makes "ab". 26 gives
// "z".
std::string Letters(int32_t n, char first) {
  std::string text;
  while (n > 0) {
    text.insert(text.begin(), static_cast<char>(first + (n - 1) % 26));
    n = (n - 1) / 26;
  }
  return text;
}

std::string Roman(int32_t n, bool lower) {
  // Greedy over the pairs, including the subtractive ones. Example: 1994 gives M, CM, XC, IV,
  // which is "MCMXCIV". All letters are upper-case ASCII, so shifting each one gives lower case.
  if (n <= 0 || n > kMaxRomanNumber) return "?";
  static constexpr struct {
    int32_t Value;
    const char* Text;
  } kPairs[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
                {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
  std::string text;
  for (const auto& pair : kPairs) {
    for (; n >= pair.Value; n -= pair.Value) text += pair.Text;
  }
  if (lower)
    for (char& c : text) c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

std::string ListNumberText(int32_t n, TRDListType type) {
  switch (type) {
    case rdlstDecimal:
    case rdlstImageListCounter:
      return plat::IntToStr(n);
    case rdlstLowerAlpha:
      return Letters(n, 'a');
    case rdlstUpperAlpha:
      return Letters(n, 'A');
    case rdlstLowerRoman:
      return Roman(n, true);
    case rdlstUpperRoman:
      return Roman(n, false);
    // Bullet, picture and plain image list markers have no number text.
    default:
      return {};
  }
}

// Example: "%1:s.%s" with args {"3","7","2"} gives "7.2", because %1:s takes args[1] and sets next
// to 2. "%d" is copied unchanged.
std::string FormatMarkerText(std::string_view format, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(format.size());
  size_t next = 0;  // the argument "%s" takes
  size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    if (c != '%') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      i += 2;
      continue;
    }
    // "%s" or "%N:s"; anything else stays as it is.
    size_t j = i + 1;
    size_t index = next;
    if (j < format.size() && format[j] >= '0' && format[j] <= '9') {
      size_t value = 0;
      while (j < format.size() && format[j] >= '0' && format[j] <= '9') {
        // Past the arguments is past them, however far.
        value = std::min<size_t>(value * 10 + static_cast<size_t>(format[j] - '0'), kMaxListLevels);
        ++j;
      }
      // Digits with no ':' after them: the percent sign is emitted and scanning resumes at the
      // digits, which are then copied as text.
      if (j >= format.size() || format[j] != ':') {
        out += c;
        ++i;
        continue;
      }
      index = value;
      ++j;
    }
    if (j < format.size() && (format[j] == 's' || format[j] == 'S')) {
      if (index < args.size()) out += args[index];
      next = index + 1;
      i = j + 1;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// Marker font
// ---------------------------------------------------------------------------

TRDMarkerFont::TRDMarkerFont() {
  // StoresName and StoresHeight compare against these same values.
  SetName("Arial");
  SetSize(8);
}

namespace {

const TRDMarkerFont& DefaultMarkerFont() {
  // Built once and shared by every level without a font of its own.
  static const TRDMarkerFont font;
  return font;
}

bool SameMarkerFont(const plat::TFont& a, const plat::TFont& b) {
  // Compares height rather than size, and the name through SameText.
  return a.Height() == b.Height() && a.Style() == b.Style() && a.Color() == b.Color() && a.Charset() == b.Charset() &&
         SameText(a.Name(), b.Name());
}

bool SamePicture(const TGraphic* a, const TGraphic* b) {
  // Two nulls are equal and one null is not. The && order tests class and size before the costly
  // comparison of saved bytes.
  if (!a || !b) return a == b;
  return a->ClassName() == b->ClassName() && a->Width() == b->Width() && a->Height() == b->Height() &&
         a->SaveToBytes() == b->SaveToBytes();
}

}  // namespace

// ---------------------------------------------------------------------------
// TRDListLevel
// ---------------------------------------------------------------------------

TRDListLevel::TRDListLevel() = default;

TRDListLevel::~TRDListLevel() = default;

void TRDListLevel::SetPicture(const TGraphic* value) {
  // Returns early for the level's own picture. Any other non-empty picture is cloned, so the
  // caller keeps its own.
  if (value == picture_.get()) return;
  if (!value || value->Empty()) {
    picture_.reset();
    return;
  }
  picture_ = value->Clone();
  picture_->SetTransparent(true);
}

TRDMarkerFont& TRDListLevel::Font() {
  // Reading Font creates the level's own font and makes HasFont true; MarkerFont reads without
  // creating one.
  if (!font_) font_ = std::make_unique<TRDMarkerFont>();
  return *font_;
}

void TRDListLevel::SetFont(const plat::TFont* value) {
  if (!value) {
    font_.reset();
    return;
  }
  // The level's own font is left as it is; any other font is copied into it, which creates it if
  // needed.
  if (value != font_.get()) Font().Assign(*value);
}

const plat::TFont& TRDListLevel::MarkerFont() const {
  if (font_) return *font_;
  return DefaultMarkerFont();
}

void TRDListLevel::Assign(const TRDListLevel& source) {
  // collection_ is not copied, so the level stays in its own collection. A source with no picture
  // or font frees this level's own.
  if (&source == this) return;
  ListType = source.ListType;
  StartFrom = source.StartFrom;
  SetImageList(source.imageList_);
  ImageIndex = source.ImageIndex;
  FormatString = source.FormatString;
  LeftIndent = source.LeftIndent;
  FirstIndent = source.FirstIndent;
  MarkerIndent = source.MarkerIndent;
  MarkerAlignment = source.MarkerAlignment;
  SetPicture(source.picture_.get());
  SetFont(source.font_.get());
  Options = source.Options;
}

std::string TRDListLevel::DisplayName() const { return "List Level " + std::to_string(Index()); }

// -1 when the level belongs to no collection.
int TRDListLevel::Index() const { return collection_ ? collection_->IndexOf(this) : -1; }

std::string TRDListLevel::FormatStringCode() const { return BytesToHex(FormatString); }

void TRDListLevel::SetFormatStringCode(std::string_view hex) { HexToBytes(hex, FormatString); }

bool TRDListLevel::IsEqual(const TRDListLevel& other) const {
  // Image lists are compared by identity, not by content.
  return ListType == other.ListType && StartFrom == other.StartFrom && imageList_.Get() == other.imageList_.Get() &&
         ImageIndex == other.ImageIndex && FormatString == other.FormatString && LeftIndent == other.LeftIndent &&
         FirstIndent == other.FirstIndent && MarkerIndent == other.MarkerIndent &&
         MarkerAlignment == other.MarkerAlignment && Options == other.Options &&
         SameMarkerFont(MarkerFont(), other.MarkerFont()) && SamePicture(Picture(), other.Picture());
}

int64_t TRDListLevel::SimilarityValue(const TRDListLevel& other) const {
  // The highest score is 6200: type 5000, ten other properties at 100 each, and first indent 200.
  // The same type with every property equal except the font scores 6100.
  int64_t score = ListType == other.ListType ? 5000 : 0;
  const bool same[] = {StartFrom == other.StartFrom,
                       imageList_.Get() == other.imageList_.Get(),
                       ImageIndex == other.ImageIndex,
                       FormatString == other.FormatString,
                       LeftIndent == other.LeftIndent,
                       MarkerIndent == other.MarkerIndent,
                       MarkerAlignment == other.MarkerAlignment,
                       Options == other.Options,
                       SameMarkerFont(MarkerFont(), other.MarkerFont()),
                       SamePicture(Picture(), other.Picture())};
  for (bool s : same)
    if (s) score += 100;
  if (FirstIndent == other.FirstIndent) score += 200;
  return score;
}

// ---------------------------------------------------------------------------
// TRDListLevelCollection
// ---------------------------------------------------------------------------

TRDListLevel* TRDListLevelCollection::Add() {
  TRDListLevel* level = levels_.AddNew();
  // This back pointer is what Index and Collection read.
  level->collection_ = this;
  return level;
}

void TRDListLevelCollection::Assign(const TRDListLevelCollection& source) {
  // The guard matters because Clear would otherwise empty the source before it is copied.
  if (&source == this) return;
  Clear();
  for (const TRDListLevel& level : source) Add()->Assign(level);
}

// ---------------------------------------------------------------------------
// TRDListInfo
// ---------------------------------------------------------------------------

namespace {

int32_t DrawListID() {
  // One engine is seeded once. IDs run from 1, never 0, so LstID can use 0 to mean "not drawn
  // yet".
  static std::mt19937 engine{std::random_device{}()};
  std::uniform_int_distribution<int32_t> ids(1, 2147483646);
  return ids(engine);
}

}  // namespace

TRDListInfo::TRDListInfo() : Levels(this) { StyleName = "List Style"; }

void TRDListInfo::Assign(const TCustomRDInfo& source) {
  if (&source == this) return;
  TCustomRDInfo::Assign(source);
  const auto* list = dynamic_cast<const TRDListInfo*>(&source);
  // The base part is always copied; levels and OneLevelPreview only when the source is a list
  // style. The list ID is not copied.
  if (list == nullptr) return;
  Levels.Assign(list->Levels);
  OneLevelPreview = list->OneLevelPreview;
}

int32_t TRDListInfo::LstID() const {
  // Drawn on first read and fixed after that.
  if (lstID_ == 0) lstID_ = DrawListID();
  return lstID_;
}

int TRDListInfo::UsedLevelIndex(int level) const {
  if (level < 0 || Levels.Count() == 0) return -1;
  // A level past the last one uses the last. Example: 3 levels and level 7 give index 2. A
  // negative level, no levels, or an index of kMaxListLevels or more gives -1.
  const int index = std::min(level, Levels.Count() - 1);
  return index < kMaxListLevels ? index : -1;
}

const TRDListLevel* TRDListInfos::UsedLevel(int listNo, int level) const {
  // Null for a list number out of range or a level with no usable index.
  if (listNo < 0 || listNo >= Count()) return nullptr;
  const TRDListInfo& list = *Items(listNo);
  const int index = list.UsedLevelIndex(level);
  return index < 0 ? nullptr : list.Levels.Items(index);
}

bool TRDListInfo::HasNumbering() const {
  // True for any counted level, numbered or image counter.
  for (const TRDListLevel& level : Levels)
    if (level.HasNumbers()) return true;
  return false;
}

}  // namespace richdoc
