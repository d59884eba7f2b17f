// Comparison, similarity and merge of text, paragraph and list styles: what
// pasting and loading a document with its own styles does to the sheet.
#include <gtest/gtest.h>

#include "richdoc/core/style/RDStyleMerge.h"

namespace richdoc {
namespace {

std::vector<int32_t> Values(const TRDIntegerList& list) { return list.Values(); }

TEST(RDStyleCompare, TextStylesEqualAndWhatTheyLeaveOut) {
  TFontInfo a, b;
  EXPECT_TRUE(a.IsSimpleEqual(b, false));
  b.FontName = "ARIAL";
  b.BaseStyleNo = 4;  // only IsEqual looks at it
  EXPECT_TRUE(a.IsSimpleEqual(b, false));
  EXPECT_FALSE(a.IsEqual(b, {}));
  EXPECT_TRUE(a.IsEqual(b, {rdfiBaseStyleNo}));
  // Hover colours count only for hypertext.
  b.HoverColor = clRed;
  EXPECT_TRUE(a.IsSimpleEqual(b, false));
  a.Jump = b.Jump = true;
  EXPECT_FALSE(a.IsSimpleEqual(b, false));
  EXPECT_TRUE(a.IsEqual(b, {rdfiBaseStyleNo, rdfiHoverColor}));
  b.HoverColor = clNone;
  b.NextStyleNo = 2;
  EXPECT_FALSE(a.IsSimpleEqual(b, false));
  EXPECT_TRUE(a.IsSimpleEqual(b, true));
  // One bit per property, bit 3 unused.
  struct Row {
    TRDFontInfoProperty bit;
    void (*change)(TFontInfo&);
  };
  const Row rows[] = {
      {rdfiFontName, [](TFontInfo& f) { f.FontName = "Courier New"; }},
      {rdfiSize, [](TFontInfo& f) { f.Size = 11; }},
      {rdfiCharset, [](TFontInfo& f) { f.Charset = 204; }},
      {rdfiBold, [](TFontInfo& f) { f.Style = plat::fsBold; }},
      {rdfiStrikeOut, [](TFontInfo& f) { f.Style = plat::fsStrikeOut; }},
      {rdfiAllCaps, [](TFontInfo& f) { f.StyleEx = {rdfsAllCaps}; }},
      {rdfiBackColor, [](TFontInfo& f) { f.BackColor = clRed; }},
      {rdfiProtection, [](TFontInfo& f) { f.Protection = {rdprModifyProtect}; }},
      {rdfiCharSpacing, [](TFontInfo& f) { f.CharSpacing = 2; }},
      {rdfiRTFCode, [](TFontInfo& f) { f.Options = {rdteoRTFCode}; }},
  };
  for (const Row& row : rows) {
    TFontInfo x, y;
    row.change(y);
    EXPECT_FALSE(x.IsEqual(y, {})) << int(row.bit);
    EXPECT_TRUE(x.IsEqual(y, {row.bit})) << int(row.bit);
  }
}

TEST(RDStyleCompare, ParagraphStylesEqualAndWhatTheyLeaveOut) {
  TParaInfo a, b;
  EXPECT_TRUE(a.IsSimpleEqual(b, false));
  b.DefStyleNo = 3;
  EXPECT_FALSE(a.IsSimpleEqual(b, false));
  EXPECT_TRUE(a.IsSimpleEqual(b, true));
  b.DefStyleNo = -1;
  struct Row {
    TRDParaInfoProperty bit;
    void (*change)(TParaInfo&);
  };
  const Row rows[] = {
      {rdpiFirstIndent, [](TParaInfo& p) { p.FirstIndent = 5; }},
      {rdpiAlignment, [](TParaInfo& p) { p.Alignment = rdaJustify; }},
      {rdpiBackgroundOffsetTop, [](TParaInfo& p) { p.Background.BorderOffsets.Top = 2; }},
      {rdpiBorderOffsetRight, [](TParaInfo& p) { p.Border.BorderOffsets.Right = 2; }},
      {rdpiBorderVisibleBottom, [](TParaInfo& p) { p.Border.VisibleBorders.Bottom = false; }},
      {rdpiBorderInternalWidth, [](TParaInfo& p) { p.Border.InternalWidth = 3; }},
      {rdpiKeepWithNext, [](TParaInfo& p) { p.Options = {rdpaoKeepWithNext}; }},
      {rdpiNoWrap, [](TParaInfo& p) { p.Options = {rdpaoNoWrap}; }},
      {rdpiBiDiMode, [](TParaInfo& p) { p.BiDiMode = rdbdRightToLeft; }},
  };
  for (const Row& row : rows) {
    TParaInfo x, y;
    row.change(y);
    EXPECT_FALSE(x.IsEqual(y, {})) << int(row.bit);
    EXPECT_TRUE(x.IsEqual(y, {row.bit})) << int(row.bit);
  }
  // Styles of another class are never equal.
  TFontInfo text;
  EXPECT_FALSE(a.IsSimpleEqual(text, true));
  EXPECT_EQ(a.SimilarityValue(text), 0);
}

TEST(RDStyleCompare, ListStylesEqualWithOrWithoutTheirIdentifier) {
  TRDListInfo a, b;
  a.Levels.Add()->ListType = rdlstDecimal;
  b.Levels.Add()->ListType = rdlstDecimal;
  a.SetLstID(5);
  b.SetLstID(6);
  EXPECT_FALSE(a.IsSimpleEqual(b, false));
  EXPECT_TRUE(a.IsSimpleEqual(b, true));
  b.Levels.Add();
  EXPECT_FALSE(a.IsSimpleEqual(b, true));
  // 100 for the preview flag, the first levels alike, 100 off for the
  // level only b has; the identifiers differ.
  EXPECT_EQ(a.SimilarityValue(b), 100 + (5000 + 1000 + 200) - 100);
  b.SetLstID(5);
  EXPECT_EQ(a.SimilarityValue(b), 50 + 100 + 6200 - 100);
}

TEST(RDStyleCompare, FindSimilarCharset) {
  TRDStyle sheet;
  TFontInfos& styles = sheet.TextStyles();
  TFontInfo* cyrillic = styles.Add();
  cyrillic->Assign(styles[1]);  // Heading, charset 204
  cyrillic->Charset = 204;
  TFontInfo* greekOther = styles.Add();  // not like Heading
  greekOther->Charset = 161;
  EXPECT_EQ(styles.FindSimilarCharset(1, 1), 1);
  EXPECT_EQ(styles.FindSimilarCharset(1, 204), 6);
  EXPECT_EQ(styles.FindSimilarCharset(1, 161), -1);
  EXPECT_EQ(styles.FindSimilarCharset(6, 1), 1);
  EXPECT_EQ(styles.FindSimilarCharset(99, 1), -1);
}

TEST(RDStyleSimilarity, ScoresOfDefaultStylesAndTheirParts) {
  TFontInfo f1, f2;
  // 12300 sizes and scales, 3000 + 80000 colours, 20000 reading order and
  // name, 300000 six style flags, 50000 plain, 100000 codes, 50000 charset.
  EXPECT_EQ(f1.SimilarityValue(f2), 615300);
  // A charset of DEFAULT_CHARSET on one side adds 12500, not 50000.
  f1.Charset = 0;
  EXPECT_EQ(f1.SimilarityValue(f2), 615300 - 50000 + 12500);
  f2.Charset = 204;
  EXPECT_EQ(f1.SimilarityValue(f2), 615300 - 50000);
  // Sizes score from the other style's value: not symmetric.
  TFontInfo small, big;
  big.Size = 20;
  EXPECT_EQ(small.SimilarityValue(big), 615300 - 5000);   // (1 - 10 / 20) of 10000
  EXPECT_EQ(big.SimilarityValue(small), 615300 - 10000);  // (1 - 10 / 10) of 10000
  // Protection that differs costs 100000.
  big.Size = 10;
  big.Protection = {rdprDeleteProtect};
  EXPECT_EQ(small.SimilarityValue(big), 615300 - 100000);

  TParaInfo p1, p2;
  // 5000 indents, 80400 background, 80000 border sides drawn in neither,
  // 60000 alignment and reading order, 113000 options, 5000 line spacing.
  EXPECT_EQ(p1.SimilarityValue(p2), 343400);
  const int64_t base = p1.SimilarityValue(p2);
  p1.Border.Style = rdbSingle;  // drawn in one only on four sides
  EXPECT_EQ(p1.SimilarityValue(p2) - base, -160000);
  p2.Border.Style = rdbSingle;
  p2.Border.Width = 2;  // four sides drawn in both: colour 3000, widths 0 + 1000, style 1000, offsets 100
  EXPECT_EQ(p1.SimilarityValue(p2) - base, -80000 + 4 * (3000 + 0 + 1000 + 1000) + 4 * 100);
  p2.Border.VisibleBorders.Left = false;
  EXPECT_EQ(p1.SimilarityValue(p2) - base, -80000 - 20000 + 3 * 5000 + 3 * 100);
  TParaInfo spaced;
  spaced.LineSpacing = 150;
  TParaInfo between;
  between.LineSpacingType = rdlsSpaceBetween;
  between.LineSpacing = 0;
  // Another spacing type: nothing when neither has extra spacing, -20000
  // when one has.
  EXPECT_EQ(TParaInfo().SimilarityValue(between), 343400 - 5000);
  EXPECT_EQ(spaced.SimilarityValue(between), 343400 - 5000 - 20000);
}

class RDStyleMergeTest : public ::testing::Test {
 protected:
  TRDStyle sheet;
  TRDStyle document;  // the styles a document brings
  TRDIntegerList mapping;
};

TEST_F(RDStyleMergeTest, ReuseEqualStylesOrAppend) {
  TFontInfos& loaded = document.TextStyles();
  loaded.Clear();
  // An equal style: mapped to sheet style 3, not appended; its reference
  // past the mapping built so far is reset.
  TFontInfo* keywords = loaded.Add();
  keywords->Assign(sheet.TextStyles()[3]);
  keywords->StyleName = "Loaded keywords";
  keywords->NextStyleNo = 5;
  // A new style, appended: Standard False, references through the mapping.
  TFontInfo* big = loaded.Add();
  big->Size = 20;
  big->NextStyleNo = 0;
  big->BaseStyleNo = 0;
  // A new style whose reference lies past every loaded style.
  TFontInfo* odd = loaded.Add();
  odd->Size = 7;
  odd->NextStyleNo = 9;
  // Equal to sheet style 0 (same index first).
  loaded.Add();

  MergeStyleCollection(sheet.TextStyles(), loaded, rdmmMerge, mapping);
  EXPECT_EQ(Values(mapping), (std::vector<int32_t>{3, 6, 7, 0}));
  ASSERT_EQ(sheet.TextStyles().Count(), 8);
  EXPECT_EQ(keywords->NextStyleNo, -1);
  EXPECT_EQ(sheet.TextStyles()[3].StyleName, "Keywords");
  const TFontInfo& appended = sheet.TextStyles()[6];
  EXPECT_EQ(appended.Size, 20);
  EXPECT_FALSE(appended.Standard);
  EXPECT_EQ(appended.NextStyleNo, 3);
  EXPECT_EQ(appended.BaseStyleNo, 3);
  EXPECT_EQ(sheet.TextStyles()[7].NextStyleNo, -1);
  EXPECT_TRUE(sheet.TextStyles()[5].Standard);
}

TEST_F(RDStyleMergeTest, AReferenceThatMapsElsewhereIsNotEqual) {
  sheet.TextStyles()[1].NextStyleNo = 1;
  TFontInfos& loaded = document.TextStyles();  // the default six
  loaded[1].NextStyleNo = 0;                   // loaded 0 maps to sheet 0, not 1
  MergeStyleCollection(sheet.TextStyles(), loaded, rdmmMerge, mapping);
  EXPECT_EQ(Values(mapping), (std::vector<int32_t>{0, 6, 2, 3, 4, 5}));
  EXPECT_EQ(sheet.TextStyles()[6].NextStyleNo, 0);
}

TEST_F(RDStyleMergeTest, ClosestHypertextStyleForAHypertextStyle) {
  TFontInfos& loaded = document.TextStyles();
  loaded.Clear();
  TFontInfo* link = loaded.Add();  // plain black text, but a jump
  link->Jump = true;
  TFontInfo* boldRed = loaded.Add();
  boldRed->Style = plat::fsBold;
  boldRed->Color = 0xFF0000;
  ASSERT_GT(link->SimilarityValue(sheet.TextStyles()[0]), link->SimilarityValue(sheet.TextStyles()[4]));
  MergeStyleCollection(sheet.TextStyles(), loaded, rdmmMap, mapping);
  EXPECT_EQ(Values(mapping), (std::vector<int32_t>{4, 1}));  // the first of the equal jumps
  EXPECT_EQ(sheet.TextStyles().Count(), 6);

  // Without hypertext in the sheet every style is searched.
  for (int i = 0; i < sheet.TextStyles().Count(); ++i) sheet.TextStyles()[i].Jump = false;
  MergeStyleCollection(sheet.TextStyles(), loaded, rdmmMap, mapping);
  EXPECT_EQ(mapping.Get(0), 0);

  // An empty sheet maps to -1, which is no style at all.
  TRDStyle empty;
  empty.TextStyles().Clear();
  MergeStyleCollection(empty.TextStyles(), loaded, rdmmMap, mapping);
  EXPECT_EQ(Values(mapping), (std::vector<int32_t>{-1, -1}));
  int32_t styleNo = 99;
  EXPECT_FALSE(MapLoadedStyle(mapping, 0, styleNo));
  EXPECT_FALSE(MapLoadedStyle(mapping, 2, styleNo));
  EXPECT_EQ(styleNo, 99);
  mapping.Put(1, 4);
  EXPECT_TRUE(MapLoadedStyle(mapping, 1, styleNo));
  EXPECT_EQ(styleNo, 4);
}

TEST_F(RDStyleMergeTest, AppendAllAndTranslateParagraphReferences) {
  TParaInfos& loaded = document.ParaStyles();
  loaded[0].NextParaNo = 1;
  loaded[1].DefStyleNo = 2;
  loaded[1].NextParaNo = 4;  // past the loaded styles
  TRDIntegerList textMapping;
  for (int32_t v : {10, 11, 12}) textMapping.Add(v);
  MergeStyleCollection(sheet.ParaStyles(), loaded, rdmmAppend, mapping, &textMapping);
  EXPECT_EQ(Values(mapping), (std::vector<int32_t>{2, 3}));
  ASSERT_EQ(sheet.ParaStyles().Count(), 4);
  EXPECT_EQ(sheet.ParaStyles()[2].NextParaNo, 3);
  EXPECT_EQ(sheet.ParaStyles()[3].DefStyleNo, 12);
  EXPECT_EQ(sheet.ParaStyles()[3].NextParaNo, -1);
  EXPECT_FALSE(sheet.ParaStyles()[2].Standard);

  // The closest paragraph style; nothing appended.
  TParaInfos& more = document.ParaStyles();
  more.Clear();
  more.Add()->Alignment = rdaCenter;
  MergeStyleCollection(sheet.ParaStyles(), more, rdmmMap, mapping);
  EXPECT_EQ(Values(mapping), (std::vector<int32_t>{1}));
}

TEST_F(RDStyleMergeTest, NumberedListStylesAreNotSharedByTwoLoadedLists) {
  auto addList = [](TRDListInfos& lists, TRDListType type) {
    TRDListInfo* list = lists.Add();
    list->Levels.Add()->ListType = type;
    return list;
  };
  addList(sheet.ListStyles(), rdlstDecimal);
  addList(sheet.ListStyles(), rdlstBullet);
  TRDListInfos& loaded = document.ListStyles();
  addList(loaded, rdlstDecimal);
  addList(loaded, rdlstDecimal);
  addList(loaded, rdlstBullet);
  addList(loaded, rdlstBullet);
  MergeStyleCollection(sheet.ListStyles(), loaded, rdmmMerge, mapping);
  // The second numbered list gets a list of its own; bullets share.
  EXPECT_EQ(Values(mapping), (std::vector<int32_t>{0, 2, 1, 1}));
  ASSERT_EQ(sheet.ListStyles().Count(), 3);
  EXPECT_FALSE(sheet.ListStyles()[2].Standard);
}

}  // namespace
}  // namespace richdoc
