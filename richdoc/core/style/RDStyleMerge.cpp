// Comparison and similarity of text, paragraph and list styles, and the
// merge of loaded styles into the sheet.
#include "richdoc/core/style/RDStyleMerge.h"

#include <algorithm>
#include <array>
#include <vector>

#include "richdoc/core/base/RDFuncs.h"

namespace richdoc {

namespace {

// A reference of an appended style through the mapping (-1 past it).
void MapReference(int32_t& reference, const TRDIntegerList& mapping) {
  // Negative references mean none and stay as they are; any other reference is replaced by its
  // mapping entry, or by -1 when it lies at or past the mapping's end. For example, with mapping
  // {3, 0, 5}, reference 1 becomes 0 and reference 4 becomes -1.
  if (reference >= 0) reference = reference < mapping.Count() ? mapping.Get(reference) : -1;
}

// Whether a loaded style's reference agrees with the sheet entry's through
// the mapping built so far; a reference past it is reset and agrees.
bool ReferenceAgrees(int32_t& loadedReference, int32_t sheetReference, const TRDIntegerList& mapping) {
  // A negative loaded reference means none, so it agrees with any sheet value.
  if (loadedReference < 0) return true;
  // For example, with mapping {2, 7}, a loaded reference of 1 agrees only when the sheet entry
  // refers to 7.
  if (loadedReference < mapping.Count()) return mapping.Get(loadedReference) == sheetReference;
  // The reference points at a loaded style that has no mapping entry yet, so it cannot be checked;
  // it is cleared in the loaded style itself, which is a lasting side effect of the comparison.
  loadedReference = -1;
  return true;
}

// Every check whose property is not left out holds.
template <typename Set>
struct TChecks {
  // Properties whose differences do not count against equality.
  Set Ignore;
  // Starts true and can only turn false, so one failed check decides the result.
  bool Equal = true;
  void Check(typename Set::Enum property, bool same) {
    if (!same && !Ignore.Contains(property)) Equal = false;
  }
};

}  // namespace

// The base part maps only BaseStyleNo; textMapping is not used at this level.
void TCustomRDInfo::MergeReferences(const TRDIntegerList& mapping, const TRDIntegerList* /*textMapping*/) {
  MapReference(BaseStyleNo, mapping);
}

// ---------------------------------------------------------------------------
// Text styles
// ---------------------------------------------------------------------------

bool TFontInfo::IsEqual(const TFontInfo& o, TRDFontInfoProperties ignore) const {
  // Each property is compared on its own, so a caller can leave out any set of them through
  // ignore.
  TChecks<TRDFontInfoProperties> c{ignore};
  // Compares one bit of the two Style masks, so other bits never affect that check.
  auto sameStyle = [&](plat::TFontStyles bit) { return (Style & bit) == (o.Style & bit); };
  c.Check(rdfiSize, Size == o.Size);
  c.Check(rdfiCharset, Charset == o.Charset);
  c.Check(rdfiBold, sameStyle(plat::fsBold));
  c.Check(rdfiItalic, sameStyle(plat::fsItalic));
  c.Check(rdfiUnderline, sameStyle(plat::fsUnderline));
  c.Check(rdfiStrikeOut, sameStyle(plat::fsStrikeOut));
  c.Check(rdfiOverline, StyleEx.Contains(rdfsOverline) == o.StyleEx.Contains(rdfsOverline));
  c.Check(rdfiAllCaps, StyleEx.Contains(rdfsAllCaps) == o.StyleEx.Contains(rdfsAllCaps));
  c.Check(rdfiFontName, SameText(FontName, o.FontName));
  c.Check(rdfiVShift, VShift == o.VShift);
  c.Check(rdfiColor, Color == o.Color);
  c.Check(rdfiBackColor, BackColor == o.BackColor);
  c.Check(rdfiJump, Jump == o.Jump);
  // The hover fields are compared only when this style is a jump. When the other style's Jump
  // differs, the rdfiJump check has already failed unless it is ignored.
  if (Jump) {
    c.Check(rdfiHoverColor, HoverColor == o.HoverColor);
    c.Check(rdfiHoverBackColor, HoverBackColor == o.HoverBackColor);
    c.Check(rdfiJumpCursor, JumpCursor == o.JumpCursor);
  }
  c.Check(rdfiNextStyleNo, NextStyleNo == o.NextStyleNo);
  c.Check(rdfiProtection, Protection == o.Protection);
  c.Check(rdfiHTMLCode, Options.Contains(rdteoHTMLCode) == o.Options.Contains(rdteoHTMLCode));
  c.Check(rdfiRTFCode, Options.Contains(rdteoRTFCode) == o.Options.Contains(rdteoRTFCode));
  c.Check(rdfiCharScale, CharScale == o.CharScale);
  c.Check(rdfiCharSpacing, CharSpacing == o.CharSpacing);
  c.Check(rdfiBiDiMode, BiDiMode == o.BiDiMode);
  c.Check(rdfiBaseStyleNo, BaseStyleNo == o.BaseStyleNo);
  return c.Equal;
}

bool TFontInfo::IsSimpleEqual(const TCustomRDInfo& other, bool ignoreReferences) const {
  const auto* o = dynamic_cast<const TFontInfo*>(&other);
  if (!o) return false;
  // BaseStyleNo is always left out here. ignoreReferences also leaves out NextStyleNo, which
  // IsSimpleEqualEx then checks through the mapping.
  TRDFontInfoProperties ignore{rdfiBaseStyleNo};
  if (ignoreReferences) ignore += rdfiNextStyleNo;
  return IsEqual(*o, ignore);
}

bool TFontInfo::IsSimpleEqualEx(TCustomRDInfo& loaded, const TRDIntegerList& mapping) const {
  auto* l = dynamic_cast<TFontInfo*>(&loaded);
  // Short-circuiting means ReferenceAgrees, which may clear l->NextStyleNo, runs only after every
  // other property has matched.
  return l && IsSimpleEqual(*l, true) && ReferenceAgrees(l->NextStyleNo, NextStyleNo, mapping);
}

// Returns 0 for a style of another type. Otherwise it builds a weighted sum in which larger means
// more alike. Penalties can make the sum negative.
int64_t TFontInfo::SimilarityValue(const TCustomRDInfo& other) const {
  const auto* o = dynamic_cast<const TFontInfo*>(&other);
  if (!o) return 0;
  // The other style's value first (the scores are not symmetric).
  int64_t score = ValueSimilarity(o->Size, Size, 10000) + ValueSimilarity(o->VShift, VShift, 1000) +
                  ValueSimilarity(o->CharScale, CharScale, 300) + ValueSimilarity(o->CharSpacing, CharSpacing, 1000) +
                  ColorSimilarity(o->Color, Color, 3333, 3000) + ColorSimilarity(o->BackColor, BackColor, 10000, 50000);
  if (BiDiMode == o->BiDiMode) score += 10000;
  if (SameText(FontName, o->FontName)) score += 10000;
  // Each of these six attributes that is set the same way on both styles adds 50000.
  const bool same[] = {(Style & plat::fsBold) == (o->Style & plat::fsBold),
                       (Style & plat::fsItalic) == (o->Style & plat::fsItalic),
                       (Style & plat::fsUnderline) == (o->Style & plat::fsUnderline),
                       (Style & plat::fsStrikeOut) == (o->Style & plat::fsStrikeOut),
                       StyleEx.Contains(rdfsOverline) == o->StyleEx.Contains(rdfsOverline),
                       StyleEx.Contains(rdfsAllCaps) == o->StyleEx.Contains(rdfsAllCaps)};
  for (bool s : same)
    if (s) score += 50000;
  // A style is plain when it has no Style bits and no StyleEx flags. Agreeing on plainness earns a
  // further bonus on top of the per-bit scores.
  const bool plain = Style == 0 && StyleEx.Empty();
  const bool otherPlain = o->Style == 0 && o->StyleEx.Empty();
  if (plain == otherPlain) score += 50000;
  // Hover fields are scored only when both styles are jumps. Their colour scores are halved.
  if (Jump && o->Jump) {
    if (JumpCursor == o->JumpCursor) score += 5000;
    score += ColorSimilarity(o->HoverColor, HoverColor, 3333, 3000) / 2 +
             ColorSimilarity(o->HoverBackColor, HoverBackColor, 10000, 50000) / 2;
  }
  // A protection mismatch costs more than any single bonus in this function.
  if (Protection != o->Protection) score -= 100000;
  if (Options.Contains(rdteoHTMLCode) == o->Options.Contains(rdteoHTMLCode)) score += 50000;
  if (Options.Contains(rdteoRTFCode) == o->Options.Contains(rdteoRTFCode)) score += 50000;
  // Differing charsets still earn a quarter of the full bonus when either side is DEFAULT_CHARSET:
  // 12500 instead of 50000.
  if (Charset == o->Charset)
    score += 50000;
  else if (Charset == plat::DEFAULT_CHARSET || o->Charset == plat::DEFAULT_CHARSET)
    score += 12500;
  return score;
}

// Used by FindClosestStyle to limit candidates to styles of the same type with the same Jump flag.
bool TFontInfo::SameMergeGroup(const TCustomRDInfo& other) const {
  const auto* o = dynamic_cast<const TFontInfo*>(&other);
  return o && o->Jump == Jump;
}

// BaseStyleNo first, then NextStyleNo, both through the same text-style mapping.
void TFontInfo::MergeReferences(const TRDIntegerList& mapping, const TRDIntegerList* textMapping) {
  TCustomRDInfo::MergeReferences(mapping, textMapping);
  MapReference(NextStyleNo, mapping);
}

// Returns styleNo itself when it already has the charset. Otherwise it returns the first other
// style with that charset that matches in every property except charset and rdfiUnused3. It
// returns -1 when styleNo is out of range or when no style matches.
int TFontInfos::FindSimilarCharset(int styleNo, uint8_t charset) const {
  if (styleNo < 0 || styleNo >= Count()) return -1;
  const TFontInfo& style = (*this)[styleNo];
  if (style.Charset == charset) return styleNo;
  // BaseStyleNo is not in this set, so a candidate must also share the base style.
  const TRDFontInfoProperties ignore{rdfiCharset, rdfiUnused3};
  for (int i = 0; i < Count(); ++i) {
    const TFontInfo& candidate = (*this)[i];
    if (i != styleNo && candidate.Charset == charset && candidate.IsEqual(style, ignore)) return i;
  }
  return -1;
}

// ---------------------------------------------------------------------------
// Paragraph styles
// ---------------------------------------------------------------------------

namespace {

// Where the four sides of a rectangle record stand, in the order left,
// top, right, bottom.
template <typename Rect>
auto Sides(const Rect& r) {
  // Copying the four sides into an array lets callers loop over them by index. The language's
  // deduction rules require all four members to have one type.
  return std::array{r.Left, r.Top, r.Right, r.Bottom};
}

// A side counts as drawn only when the border style is not rdbNone and that side is visible.
int64_t BorderSimilarity(const TRDBorder& a, const TRDBorder& b) {
  const auto visibleA = Sides(a.VisibleBorders);
  const auto visibleB = Sides(b.VisibleBorders);
  const auto offsetsA = Sides(a.BorderOffsets);
  const auto offsetsB = Sides(b.BorderOffsets);
  int64_t score = 0;
  int both = 0;
  for (size_t side = 0; side < 4; ++side) {
    const bool drawnA = a.Style != rdbNone && visibleA[side];
    const bool drawnB = b.Style != rdbNone && visibleB[side];
    // Offsets matter only on sides both borders draw.
    if (drawnA && drawnB) {
      ++both;
      score += ValueSimilarity(offsetsA[side], offsetsB[side], 100);
    } else if (drawnA == drawnB) {
      score += 20000;
    } else {
      score -= 20000;
    }
  }
  // The shared properties are weighted by the number of sides drawn on both. For example, with no
  // common side they add nothing at all, and with four common sides they count four times.
  score += both * (ColorSimilarity(a.Color, b.Color, 3333, 3000) + ValueSimilarity(a.Width, b.Width, 1000) +
                   ValueSimilarity(a.InternalWidth, b.InternalWidth, 1000) + (a.Style == b.Style ? 1000 : 0));
  return score;
}

int64_t BackgroundSimilarity(const TRDBackgroundRect& a, const TRDBackgroundRect& b) {
  // Background colour plus the four offsets; unlike borders, no side is skipped.
  int64_t score = ColorSimilarity(a.Color, b.Color, 10000, 50000);
  const auto offsetsA = Sides(a.BorderOffsets);
  const auto offsetsB = Sides(b.BorderOffsets);
  for (size_t side = 0; side < 4; ++side) score += ValueSimilarity(offsetsA[side], offsetsB[side], 100);
  return score;
}

}  // namespace

// Compares paragraph properties one by one. BaseStyleNo is never compared here.
bool TParaInfo::IsEqual(const TParaInfo& o, TRDParaInfoProperties ignore) const {
  TChecks<TRDParaInfoProperties> c{ignore};
  c.Check(rdpiFirstIndent, FirstIndent == o.FirstIndent);
  c.Check(rdpiLeftIndent, LeftIndent == o.LeftIndent);
  c.Check(rdpiRightIndent, RightIndent == o.RightIndent);
  c.Check(rdpiSpaceBefore, SpaceBefore == o.SpaceBefore);
  c.Check(rdpiSpaceAfter, SpaceAfter == o.SpaceAfter);
  c.Check(rdpiAlignment, Alignment == o.Alignment);
  c.Check(rdpiNextParaNo, NextParaNo == o.NextParaNo);
  c.Check(rdpiDefStyleNo, DefStyleNo == o.DefStyleNo);
  c.Check(rdpiLineSpacing, LineSpacing == o.LineSpacing);
  c.Check(rdpiLineSpacingType, LineSpacingType == o.LineSpacingType);
  c.Check(rdpiBackgroundColor, Background.Color == o.Background.Color);
  c.Check(rdpiBorderColor, Border.Color == o.Border.Color);
  c.Check(rdpiBorderStyle, Border.Style == o.Border.Style);
  c.Check(rdpiBorderWidth, Border.Width == o.Border.Width);
  c.Check(rdpiBorderInternalWidth, Border.InternalWidth == o.Border.InternalWidth);
  const auto backA = Sides(Background.BorderOffsets), backB = Sides(o.Background.BorderOffsets);
  const auto offA = Sides(Border.BorderOffsets), offB = Sides(o.Border.BorderOffsets);
  const auto visA = Sides(Border.VisibleBorders), visB = Sides(o.Border.VisibleBorders);
  // The per-side properties are reached by adding the side index to the left-side property. This
  // takes the enum entries to follow one another in left, top, right, bottom order, as Sides does.
  for (size_t side = 0; side < 4; ++side) {
    const auto n = static_cast<uint8_t>(side);
    c.Check(static_cast<TRDParaInfoProperty>(rdpiBackgroundOffsetLeft + n), backA[side] == backB[side]);
    c.Check(static_cast<TRDParaInfoProperty>(rdpiBorderOffsetLeft + n), offA[side] == offB[side]);
    c.Check(static_cast<TRDParaInfoProperty>(rdpiBorderVisibleLeft + n), visA[side] == visB[side]);
  }
  // Each option value from rdpaoNoWrap to rdpaoKeepWithNext is added to rdpiNoWrap to get its
  // property.
  for (uint8_t option = rdpaoNoWrap; option <= rdpaoKeepWithNext; ++option) {
    const auto o1 = static_cast<TRDParaOption>(option);
    c.Check(static_cast<TRDParaInfoProperty>(rdpiNoWrap + option), Options.Contains(o1) == o.Options.Contains(o1));
  }
  c.Check(rdpiBiDiMode, BiDiMode == o.BiDiMode);
  return c.Equal;
}

bool TParaInfo::IsSimpleEqual(const TCustomRDInfo& other, bool ignoreReferences) const {
  const auto* o = dynamic_cast<const TParaInfo*>(&other);
  if (!o) return false;
  // Without ignoreReferences no property is left out. With it, both references are left out.
  TRDParaInfoProperties ignore;
  if (ignoreReferences) ignore = {rdpiNextParaNo, rdpiDefStyleNo};
  return IsEqual(*o, ignore);
}

bool TParaInfo::IsSimpleEqualEx(TCustomRDInfo& loaded, const TRDIntegerList& mapping) const {
  auto* l = dynamic_cast<TParaInfo*>(&loaded);
  // Only NextParaNo is checked through the mapping. DefStyleNo refers to text styles, whose
  // mapping is not passed here, so it is not checked at all.
  return l && IsSimpleEqual(*l, true) && ReferenceAgrees(l->NextParaNo, NextParaNo, mapping);
}

// Returns 0 for another type. Otherwise it returns a weighted sum like the text-style score;
// border mismatches and line spacing can lower it.
int64_t TParaInfo::SimilarityValue(const TCustomRDInfo& other) const {
  const auto* o = dynamic_cast<const TParaInfo*>(&other);
  if (!o) return 0;
  // This style's value first.
  int64_t score =
      ValueSimilarity(FirstIndent, o->FirstIndent, 1000) + ValueSimilarity(LeftIndent, o->LeftIndent, 1000) +
      ValueSimilarity(RightIndent, o->RightIndent, 1000) + ValueSimilarity(SpaceBefore, o->SpaceBefore, 1000) +
      ValueSimilarity(SpaceAfter, o->SpaceAfter, 1000) + BackgroundSimilarity(Background, o->Background) +
      BorderSimilarity(Border, o->Border);
  if (Alignment == o->Alignment) score += 50000;
  if (BiDiMode == o->BiDiMode) score += 10000;
  // Weights for agreeing on each option. Agreeing on read-only outweighs every other option
  // together.
  static constexpr struct {
    TRDParaOption Option;
    int Weight;
  } kOptions[] = {{rdpaoNoWrap, 1000},           {rdpaoReadOnly, 100000},
                  {rdpaoStyleProtect, 1000},     {rdpaoDoNotWantReturns, 10000},
                  {rdpaoKeepLinesTogether, 500}, {rdpaoKeepWithNext, 500}};
  for (const auto& option : kOptions)
    if (Options.Contains(option.Option) == o->Options.Contains(option.Option)) score += option.Weight;
  // Spacing values are compared only under the same spacing type. With different types, a
  // difference in ExtraLineSpacing() costs 20000; otherwise nothing is added.
  if (LineSpacingType == o->LineSpacingType)
    score += ValueSimilarity(LineSpacing, o->LineSpacing, 5000);
  else if (ExtraLineSpacing() != o->ExtraLineSpacing())
    score -= 20000;
  return score;
}

// NextParaNo goes through the paragraph mapping and DefStyleNo through the text-style mapping.
// Without textMapping, DefStyleNo is left unchanged.
void TParaInfo::MergeReferences(const TRDIntegerList& mapping, const TRDIntegerList* textMapping) {
  TCustomRDInfo::MergeReferences(mapping, textMapping);
  MapReference(NextParaNo, mapping);
  if (textMapping) MapReference(DefStyleNo, *textMapping);
}

// ---------------------------------------------------------------------------
// List styles
// ---------------------------------------------------------------------------

bool TRDListInfo::IsSimpleEqual(const TCustomRDInfo& other, bool ignoreReferences) const {
  // Styles of another type, with a different OneLevelPreview or with a different number of levels,
  // are never equal.
  const auto* o = dynamic_cast<const TRDListInfo*>(&other);
  if (!o || OneLevelPreview != o->OneLevelPreview || Levels.Count() != o->Levels.Count()) return false;
  // LstID counts only when references are not ignored.
  if (!ignoreReferences && LstID() != o->LstID()) return false;
  for (int i = 0; i < Levels.Count(); ++i)
    if (!Levels[i].IsEqual(o->Levels[i])) return false;
  return true;
}

// The mapping is not needed, and LstID is ignored, so a loaded list can match a sheet list with
// another identifier.
bool TRDListInfo::IsSimpleEqualEx(TCustomRDInfo& loaded, const TRDIntegerList& /*mapping*/) const {
  return IsSimpleEqual(loaded, true);
}

// Returns 0 for another type. Levels are scored pairwise up to the shorter count, and each extra
// level costs 100. For example, with 3 and 5 levels, three pairs are scored and 200 is subtracted.
int64_t TRDListInfo::SimilarityValue(const TCustomRDInfo& other) const {
  const auto* o = dynamic_cast<const TRDListInfo*>(&other);
  if (!o) return 0;
  int64_t score = 0;
  if (LstID() == o->LstID()) score += 50;
  if (OneLevelPreview == o->OneLevelPreview) score += 100;
  const int common = std::min(Levels.Count(), o->Levels.Count());
  for (int i = 0; i < common; ++i) score += Levels[i].SimilarityValue(o->Levels[i]);
  score -= 100 * static_cast<int64_t>(std::max(Levels.Count(), o->Levels.Count()) - common);
  return score;
}

// ---------------------------------------------------------------------------
// Merge
// ---------------------------------------------------------------------------

namespace {

// Mode 0: the sheet style of the same index, else the first equal one not
// taken exclusively; -1 when none.
int FindEqualStyle(const TCustomRDInfos& sheet, TCustomRDInfo& loaded, int index, const TRDIntegerList& mapping,
                   const std::vector<bool>& taken) {
  // Indices past the end of taken count as not taken, because taken grows only as far as the
  // highest index that has been taken.
  auto fits = [&](int i) {
    return !(i < static_cast<int>(taken.size()) && taken[static_cast<size_t>(i)]) &&
           sheet.Item(i)->IsSimpleEqualEx(loaded, mapping);
  };
  // The sheet style at the loaded style's own index is tried first. When it fails, the first
  // fitting style from the start wins.
  if (index < sheet.Count() && fits(index)) return index;
  for (int i = 0; i < sheet.Count(); ++i)
    if (fits(i)) return i;
  return -1;
}

// Mode 1: the sheet style most similar to loaded (the first on ties),
// among those of its group when there are any.
int FindClosestStyle(const TCustomRDInfos& sheet, const TCustomRDInfo& loaded) {
  // A first pass finds out whether any sheet style shares the loaded style's group. Without one,
  // every sheet style is a candidate.
  bool anyInGroup = false;
  for (int i = 0; i < sheet.Count() && !anyInGroup; ++i) anyInGroup = loaded.SameMergeGroup(*sheet.Item(i));
  int best = -1;
  int64_t bestScore = 0;
  for (int i = 0; i < sheet.Count(); ++i) {
    const TCustomRDInfo& candidate = *sheet.Item(i);
    if (anyInGroup && !loaded.SameMergeGroup(candidate)) continue;
    const int64_t score = loaded.SimilarityValue(candidate);
    // The best < 0 test makes the first candidate win even when its score is zero or negative. The
    // strict > keeps the earliest index on ties. An empty sheet gives -1.
    if (best < 0 || score > bestScore) {
      best = i;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace

// Fills mapping so that entry i holds the sheet index for loaded style i. Merge mode looks for an
// equal style and Map mode for the closest one. Outside Map mode an unmatched style is appended.
// References of appended styles are rewritten only after the whole mapping exists, so references
// to later loaded styles resolve.
void MergeStyleCollection(TCustomRDInfos& sheet, TCustomRDInfos& loaded, TRDStyleMergeMode mode,
                          TRDIntegerList& mapping, const TRDIntegerList* textMapping) {
  mapping.Clear();
  mapping.SetCapacity(loaded.Count());
  // Styles from this index onward are the ones appended by this call.
  const int firstAppended = sheet.Count();
  std::vector<bool> taken;  // sheet styles matched exclusively
  for (int i = 0; i < loaded.Count(); ++i) {
    TCustomRDInfo& style = *loaded.Item(i);
    int target = -1;
    if (mode == rdmmMerge)
      target = FindEqualStyle(sheet, style, i, mapping, taken);
    else if (mode == rdmmMap)
      target = FindClosestStyle(sheet, style);
    // In rdmmMap nothing is appended, so an entry stays -1 only when the sheet is empty. In any
    // mode other than Merge and Map, every loaded style is appended.
    if (target < 0 && mode != rdmmMap) {
      sheet.AddItem()->Assign(style);
      target = sheet.Count() - 1;
    }
    // Once taken, a sheet style, appended ones included, cannot be matched by later loaded styles
    // in Merge mode.
    if (target >= 0 && style.MergeTakesExclusively()) {
      if (static_cast<int>(taken.size()) <= target) taken.resize(static_cast<size_t>(target) + 1, false);
      taken[static_cast<size_t>(target)] = true;
    }
    mapping.Add(target);
  }
  // Appended copies still hold loaded-side indices; they are translated here through the finished
  // mapping.
  for (int i = firstAppended; i < sheet.Count(); ++i) {
    TCustomRDInfo& appended = *sheet.Item(i);
    appended.Standard = false;
    appended.MergeReferences(mapping, textMapping);
  }
}

bool MapLoadedStyle(const TRDIntegerList& mapping, int32_t loadedIndex, int32_t& sheetIndex) {
  // Out-of-range indices and unmatched entries return false and leave sheetIndex untouched. For
  // example, with mapping {4, -1}, index 0 gives 4, while index 1 and index 2 both give false.
  if (loadedIndex < 0 || loadedIndex >= mapping.Count() || mapping.Get(loadedIndex) < 0) return false;
  sheetIndex = mapping.Get(loadedIndex);
  return true;
}

}  // namespace richdoc
