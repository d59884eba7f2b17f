// List styles: their levels with defaults and copies, the image-list
// reference, the number texts of the list types, our own formatter of
// marker format strings, and the equality and similarity of levels.
#include <gtest/gtest.h>

#include <memory>

#include "richdoc/core/style/RDStyle.h"

namespace richdoc {
namespace {

TEST(RDListLevel, DefaultsNamesAndCopies) {
  TRDStyle sheet;
  TRDListInfo* list = sheet.ListStyles().Add();
  EXPECT_EQ(list->StyleName, "List Style");
  EXPECT_FALSE(list->OneLevelPreview);
  TRDListLevel* level = list->Levels.Add();
  EXPECT_EQ(level->ListType, rdlstBullet);
  EXPECT_EQ(level->StartFrom, 1);
  EXPECT_EQ(level->ImageList(), nullptr);
  EXPECT_EQ(level->ImageIndex, 0);
  EXPECT_EQ(level->FormatString, "\xB7");
  EXPECT_EQ(level->LeftIndent, 0);
  EXPECT_EQ(level->FirstIndent, 10);
  EXPECT_EQ(level->MarkerIndent, 0);
  EXPECT_EQ(level->MarkerAlignment, rdmaLeft);
  EXPECT_EQ(level->Options, (TRDListLevelOptions{rdloContinuous, rdloLevelReset}));
  EXPECT_EQ(level->Picture(), nullptr);
  EXPECT_FALSE(level->HasFont());
  EXPECT_EQ(level->MarkerFont().Name(), "Arial");
  EXPECT_EQ(level->MarkerFont().Size(), 8);
  list->Levels.Add();
  EXPECT_EQ(list->Levels[1].DisplayName(), "List Level 1");
  EXPECT_EQ(list->Levels[1].Collection()->Owner(), list);

  // The font is made on first read; an empty picture frees the level's.
  level->Font().SetName("Symbol");
  EXPECT_TRUE(level->HasFont());
  EXPECT_FALSE(level->Font().StoresHeight());
  EXPECT_TRUE(level->Font().StoresName());
  TBitmapGraphic picture(plat::TBitmap(4, 3));
  level->SetPicture(&picture);
  ASSERT_NE(level->Picture(), nullptr);
  EXPECT_TRUE(level->Picture()->Transparent());
  TBitmapGraphic empty;
  TRDListLevel other;
  other.SetPicture(&picture);
  other.SetPicture(&empty);
  EXPECT_EQ(other.Picture(), nullptr);

  // A copy of a list style copies its levels by value but draws its own
  // identifier.
  list->OneLevelPreview = true;
  list->SetLstID(77);
  TRDListInfo* copy = sheet.ListStyles().Add();
  copy->Assign(*list);
  EXPECT_TRUE(copy->OneLevelPreview);
  ASSERT_EQ(copy->Levels.Count(), 2);
  EXPECT_EQ(copy->Levels[0].MarkerFont().Name(), "Symbol");
  EXPECT_NE(copy->Levels[0].Picture(), list->Levels[0].Picture());
  EXPECT_TRUE(copy->Levels[0].IsEqual(list->Levels[0]));
  EXPECT_FALSE(copy->HasLstID());
  const int32_t id = copy->LstID();
  EXPECT_GE(id, 1);
  EXPECT_LE(id, 2147483646);
  EXPECT_EQ(copy->LstID(), id);
  // Copying a level without a font or picture frees the copy's own.
  copy->Levels[0].Assign(list->Levels[1]);
  EXPECT_FALSE(copy->Levels[0].HasFont());
  EXPECT_EQ(copy->Levels[0].Picture(), nullptr);

  // The whole collection of the sheet copies too.
  TRDStyle other2;
  other2.SetListStyles(sheet.ListStyles());
  ASSERT_EQ(other2.ListStyles().Count(), 2);
  EXPECT_TRUE(other2.ListStyles()[0].IsSimpleEqual(sheet.ListStyles()[0], true));
}

TEST(RDListLevel, ImageListReferenceIsDroppedWhenTheListGoes) {
  TRDListLevel level;
  auto images = std::make_unique<TCustomImageList>();
  level.SetImageList(images.get());
  TRDListLevel copy;
  copy.Assign(level);
  EXPECT_EQ(copy.ImageList(), images.get());
  images.reset();
  EXPECT_EQ(level.ImageList(), nullptr);
  EXPECT_EQ(copy.ImageList(), nullptr);
}

TEST(RDListLevel, FormatStringCode) {
  TRDListLevel level;
  EXPECT_FALSE(level.StoresFormatString());
  level.FormatString = "%0:s.\xE9";
  EXPECT_TRUE(level.StoresFormatString());
  EXPECT_EQ(level.FormatStringCode(), "25303A732EE9");
  level.SetFormatStringCode("41426x43");  // decoded up to the bad digit
  EXPECT_EQ(level.FormatString, "AB");
  level.SetFormatStringCode("414");
  EXPECT_EQ(level.FormatString, "A");
}

TEST(RDListNumbers, TextsOfEveryType) {
  struct Row {
    int32_t n;
    TRDListType type;
    const char* text;
  };
  const Row rows[] = {
      {1, rdlstDecimal, "1"},
      {-5, rdlstDecimal, "-5"},
      {0, rdlstDecimal, "0"},
      {12, rdlstImageListCounter, "12"},
      {1, rdlstLowerAlpha, "a"},
      {26, rdlstLowerAlpha, "z"},
      {27, rdlstLowerAlpha, "aa"},
      {28, rdlstUpperAlpha, "AB"},
      {702, rdlstUpperAlpha, "ZZ"},
      {703, rdlstUpperAlpha, "AAA"},
      {0, rdlstUpperAlpha, ""},
      {-3, rdlstLowerAlpha, ""},
      {2147483647, rdlstUpperAlpha, "FXSHRXW"},
      {1994, rdlstUpperRoman, "MCMXCIV"},
      {4, rdlstLowerRoman, "iv"},
      {3999, rdlstUpperRoman, "MMMCMXCIX"},
      {0, rdlstUpperRoman, "?"},
      {-1, rdlstLowerRoman, "?"},
      {2147483647, rdlstUpperRoman, "?"},
      {3, rdlstBullet, ""},
      {3, rdlstPicture, ""},
      {3, rdlstImageList, ""},
  };
  for (const Row& row : rows) EXPECT_EQ(ListNumberText(row.n, row.type), row.text) << row.n << " " << int(row.type);
  EXPECT_EQ(ListNumberText(4000, rdlstUpperRoman), "MMMM");
  EXPECT_EQ(ListNumberText(kMaxRomanNumber, rdlstUpperRoman).substr(0, 3), "MMM");
}

TEST(RDListNumbers, FormatStringsAreFormattedByOurOwnRules) {
  const std::vector<std::string> args = {"1", "2", "3"};
  struct Row {
    const char* format;
    const char* text;
  };
  const Row rows[] = {
      {"%s.", "1."},
      {"%s.%s.", "1.2."},
      {"%0:s.%1:s.", "1.2."},
      {"%1:s-%s", "2-3"},  // the next argument follows the indexed one
      {"%2:s%s%s", "3"},   // past the arguments: empty
      {"%300:s|%99999999999999999999:s|", "||"},
      {"100%%", "100%"},
      {"%d %x %5s %-s %", "%d %x %5s %-s %"},  // unknown conversions stay
      {"%1x:s", "%1x:s"},
      {"%S", "1"},
      {"", ""},
  };
  for (const Row& row : rows) EXPECT_EQ(FormatMarkerText(row.format, args), row.text) << row.format;
  EXPECT_EQ(FormatMarkerText("(%s)", {}), "()");
}

TEST(RDListLevel, EqualityAndSimilarity) {
  TRDListLevel a, b;
  EXPECT_TRUE(a.IsEqual(b));
  EXPECT_EQ(a.SimilarityValue(b), 5000 + 10 * 100 + 200);
  // A missing font is the default one: an own default font is equal.
  b.Font();
  EXPECT_TRUE(a.IsEqual(b));
  b.Font().SetName("ARIAL");
  EXPECT_TRUE(a.IsEqual(b));
  b.Font().SetSize(9);
  EXPECT_FALSE(a.IsEqual(b));
  EXPECT_EQ(a.SimilarityValue(b), 5000 + 9 * 100 + 200);
  b.SetFont(nullptr);
  // Pictures by class, size and bytes.
  TBitmapGraphic red(plat::TBitmap(2, 2));
  a.SetPicture(&red);
  EXPECT_FALSE(a.IsEqual(b));
  b.SetPicture(&red);
  EXPECT_TRUE(a.IsEqual(b));
  b.FormatString = "\xB7 ";
  b.FirstIndent = 20;
  b.ListType = rdlstDecimal;
  EXPECT_FALSE(a.IsEqual(b));
  EXPECT_EQ(a.SimilarityValue(b), 9 * 100);
}

}  // namespace
}  // namespace richdoc
