// The marker list of a document: markers entering it in document order,
// renumbering with and without level reset, restarts, legal numbering,
// parents found in a predecessor list, and the binary and hexadecimal
// stored forms.
#include <gtest/gtest.h>

#include <climits>

#include "../items/ItemTestSupport.h"
#include "richdoc/core/data/RDMarkerList.h"

namespace richdoc {
namespace {

using testing::TTestData;

class RDMarkerListTest : public ::testing::Test {
 protected:
  RDMarkerListTest() { data.Style = &sheet; }

  // A list style whose level n (0-based) has the format of the numbers of
  // levels 0..n each followed by a full stop ("%0:s.%1:s.").
  TRDListInfo& AddList(std::initializer_list<TRDListType> types) {
    TRDListInfo* list = sheet.ListStyles().Add();
    std::string format;
    for (TRDListType type : types) {
      TRDListLevel* level = list->Levels.Add();
      format += "%" + std::to_string(list->Levels.Count() - 1) + ":s.";
      level->ListType = type;
      level->FormatString = format;
    }
    return *list;
  }
  // A marker paragraph: the marker and a text after it.
  TRDMarkerItemInfo* Add(int listNo, int level, int startFrom = 0, bool reset = false) {
    auto marker = std::make_unique<TRDMarkerItemInfo>(&data, listNo, level, startFrom, reset);
    TRDMarkerItemInfo* raw = marker.get();
    data.AppendItem("", std::move(marker));
    data.AddTextItemNoTag("item", 0, -1);
    return raw;
  }
  TRDMarkerList& Markers() { return *static_cast<TRDMarkerList*>(data.GetMarkers(false)); }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (int i = 0; i < Markers().Count(); ++i) texts.push_back(Markers().Items(i)->DisplayString);
    return texts;
  }
  void RenumberAll() {
    for (int i = 0; i < Markers().Count(); ++i) Markers().Renumber(i, &sheet);
  }

  TRDStyle sheet;
  TTestData data;
};

using Strings = std::vector<std::string>;

TEST_F(RDMarkerListTest, NumbersWithAndWithoutLevelReset) {
  TRDListInfo& list = AddList({rdlstDecimal, rdlstDecimal});
  for (int level : {0, 1, 1, 0, 1}) Add(0, level);
  EXPECT_EQ(Texts(), (Strings{"1.", "1.1.", "1.2.", "2.", "2.1."}));
  list.Levels[1].Options.Exclude(rdloLevelReset);
  Markers().Renumber(4, &sheet);
  EXPECT_EQ(Markers().Items(4)->Counter, 3);
  EXPECT_EQ(Markers().Items(4)->DisplayString, "2.3.");
}

TEST_F(RDMarkerListTest, AListThatBeginsBelowItsFirstLevel) {
  AddList({rdlstDecimal, rdlstLowerAlpha});
  Add(0, 1);
  Add(0, 0);
  // The level-1 marker has no parent: level 0 reads its start value. The
  // level-0 marker counts the deeper one before it.
  EXPECT_EQ(Texts(), (Strings{"1.a.", "2."}));
  sheet.ListStyles()[0].Levels[0].StartFrom = 5;
  RenumberAll();
  EXPECT_EQ(Texts(), (Strings{"5.a.", "6."}));
}

TEST_F(RDMarkerListTest, LevelsTypesRestartsAndLegalNumbering) {
  TRDListInfo& list = AddList({rdlstUpperRoman, rdlstUpperAlpha, rdlstLowerRoman});
  Add(0, 0);
  Add(0, 5);  // past the last level: level 2, parents from levels 0 and 1
  Add(0, 1);
  Add(0, 1, 27, true);  // restarts at 27
  Add(0, 1);
  EXPECT_EQ(Texts(), (Strings{"I.", "I.A.i.", "I.A.", "I.AA.", "I.AB."}));
  list.Levels[2].Options.Include(rdloLegalStyleNumbering);
  RenumberAll();
  // Numbers of parent markers in decimal; levels filled from their start
  // value keep their type.
  EXPECT_EQ(Markers().Items(1)->DisplayString, "1.A.i.");
  list.Levels[1].Options.Include(rdloLegalStyleNumbering);
  RenumberAll();
  // The marker's own number keeps its type.
  EXPECT_EQ(Texts(), (Strings{"I.", "1.A.i.", "1.A.", "1.AA.", "1.AB."}));
}

TEST_F(RDMarkerListTest, ListsCountApartAndInsertionsRenumberWhatFollows) {
  AddList({rdlstDecimal});
  TRDListInfo& bullets = *sheet.ListStyles().Add();
  bullets.Levels.Add();  // a bullet level: its text is its format string
  Add(0, 0);
  Add(1, 0);
  Add(0, 0);
  Add(1, 0);
  Add(0, 0);
  EXPECT_EQ(Texts(), (Strings{"1.", "\xB7", "2.", "\xB7", "3."}));
  // A marker inserted before the second paragraph.
  auto marker = std::make_unique<TRDMarkerItemInfo>(&data, 0, 0, 0, false);
  TRDMarkerItemInfo* inserted = marker.get();
  data.InsertItem(2, "", std::move(marker));
  EXPECT_EQ(Markers().IndexOfMarker(inserted), 1);
  EXPECT_EQ(Texts(), (Strings{"1.", "2.", "\xB7", "3.", "\xB7", "4."}));
  // The markers after it are found although their cached places moved.
  EXPECT_EQ(Markers().IndexOfMarker(data.GetItem(9)), 5);
  EXPECT_EQ(Markers().IndexOfMarker(data.GetItem(1)), -1);  // not a marker
}

// Nested lists in a document: markers added, inserted and deleted renumber
// what follows in their own list, and give their texts as plain text.
TEST_F(RDMarkerListTest, NestedListsRenumberAsMarkersComeAndGo) {
  TRDListInfo& numbered = *sheet.ListStyles().Add();
  TRDListLevel& top = *numbered.Levels.Add();
  top.ListType = rdlstDecimal;
  top.FormatString = "%s.";
  TRDListLevel& sub = *numbered.Levels.Add();
  sub.ListType = rdlstLowerAlpha;
  sub.FormatString = "%1:s.";
  sheet.ListStyles().Add()->Levels.Add();  // bullets
  Add(0, 0);
  Add(1, 0);
  Add(0, 0);
  Add(0, 1);
  Add(0, 1);
  TRDMarkerItemInfo* last = Add(0, 0);
  Add(0, 1);
  EXPECT_EQ(Texts(), (Strings{"1.", "\xB7", "2.", "a.", "b.", "3.", "a."}));
  std::string plain;
  for (int i = 0; i < Markers().Count(); ++i) plain += Markers().Items(i)->AsText(80, &data, "") + "|";
  EXPECT_EQ(plain, "1. |\xB7 |2. |a. |b. |3. |a. |");

  // A top-level marker inserted before the last top-level paragraph.
  auto marker = std::make_unique<TRDMarkerItemInfo>(&data, 0, 0, 0, false);
  TRDMarkerItemInfo* inserted = marker.get();
  data.InsertItem(data.FindItemFrom(0, last), "", std::move(marker));
  EXPECT_EQ(Texts(), (Strings{"1.", "\xB7", "2.", "a.", "b.", "3.", "4.", "a."}));
  // Deleting the first marker, followed by a bullet of another list: the
  // numbers of its own list after it follow.
  data.DeleteItems(0, 1);
  EXPECT_EQ(Texts(), (Strings{"\xB7", "1.", "a.", "b.", "2.", "3.", "a."}));
  // Deleting the top-level markers after the sub-items joins the sub-items
  // of the last one to them.
  data.DeleteItems(data.FindItemFrom(0, inserted), 1);
  EXPECT_EQ(Texts(), (Strings{"\xB7", "1.", "a.", "b.", "2.", "a."}));
  data.DeleteItems(data.FindItemFrom(0, last), 1);
  EXPECT_EQ(Texts(), (Strings{"\xB7", "1.", "a.", "b.", "c."}));
}

TEST_F(RDMarkerListTest, MarkersWithoutAListOrLevelCountForNothing) {
  AddList({rdlstDecimal});
  Add(0, 0);
  TRDMarkerItemInfo* noList = Add(3, 0);
  TRDMarkerItemInfo* noLevel = Add(0, -1);
  TRDMarkerItemInfo* negative = Add(-1, 0);
  Add(0, 0);
  RenumberAll();
  EXPECT_EQ(Texts(), (Strings{"1.", "", "", "", "2."}));
  EXPECT_EQ(noList->LevelIndex(sheet), -1);
  EXPECT_EQ(noLevel->LevelIndex(sheet), -1);
  EXPECT_EQ(negative->GetLevelInfo(sheet), nullptr);
}

// Every level beyond the list's last is the last, also past the 256 levels
// that a format string can name.
TEST_F(RDMarkerListTest, LevelsBeyondTheLastAreTheLast) {
  AddList({rdlstDecimal, rdlstLowerAlpha});
  Add(0, 0);
  for (int level : {1, 5, 255, 256, 1000, INT32_MAX}) Add(0, level);
  EXPECT_EQ(Texts(), (Strings{"1.", "1.a.", "1.b.", "1.c.", "1.d.", "1.e.", "1.f."}));
  EXPECT_EQ(Markers().Items(4)->LevelIndex(sheet), 1);
  EXPECT_EQ(Markers().Items(6)->GetLevelInfo(sheet), &sheet.ListStyles()[0].Levels[1]);
}

TEST_F(RDMarkerListTest, ParentsComeFromThePredecessorList) {
  AddList({rdlstDecimal, rdlstDecimal});
  TRDMarkerItemInfo parent(nullptr, 0, 0, 0, false), other(nullptr, 1, 0, 0, false), child(nullptr, 0, 1, 0, false);
  TRDMarkerList earlier, later;
  later.PrevMarkerList = &earlier;
  parent.Counter = 3;
  earlier.InsertAfter(&parent, nullptr);
  later.InsertAfter(&other, nullptr);
  later.InsertAfter(&child, &other);
  later.Renumber(1, &sheet);
  EXPECT_EQ(child.DisplayString, "3.1.");
  // Numbering itself counts only the list's own markers.
  later.PrevMarkerList = nullptr;
  later.Renumber(1, &sheet);
  EXPECT_EQ(child.DisplayString, "1.1.");
  later.Remove(0);
  EXPECT_EQ(later.Count(), 1);
  EXPECT_EQ(later.IndexOfMarker(&child), 0);
  EXPECT_EQ(later.IndexOfMarker(&other), -1);
}

TEST_F(RDMarkerListTest, LongRunsOfSubItemsKeepTheirParent) {
  AddList({rdlstDecimal, rdlstDecimal, rdlstDecimal});
  Add(0, 0);
  for (int i = 0; i < 300; ++i) Add(0, i % 7 == 6 ? 2 : 1);
  Add(0, 0);
  Add(0, 2);
  RenumberAll();
  EXPECT_EQ(Markers().Items(1)->DisplayString, "1.1.");
  EXPECT_EQ(Markers().Items(7)->DisplayString, "1.6.1.");
  EXPECT_EQ(Markers().Items(300)->DisplayString, "1.258.");
  EXPECT_EQ(Markers().Items(301)->DisplayString, "2.");
  EXPECT_EQ(Markers().Items(302)->DisplayString, "2.1.1.");
  // A renumbering from the middle gives the same texts.
  const Strings all = Texts();
  Markers().Renumber(150, &sheet);
  EXPECT_EQ(Texts(), all);
}

TEST_F(RDMarkerListTest, BinaryAndHexadecimalForms) {
  AddList({rdlstDecimal});
  Add(0, 0);
  Add(0, 2, 7, true);
  std::string bytes;
  Markers().SaveBinary(bytes, Markers().Count(), true);
  ASSERT_EQ(bytes.size(), 46u);  // 4 + 8 + 2 x 17
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x2A\0\0\0", 4));
  const std::string expected = std::string("\0\0\0\0\x02\0\0\0", 8) +
                               std::string("\0\0\0\0\0\0\0\0\0\0\0\0\0\x01\0\0\0", 17) +
                               std::string("\0\0\0\0\x02\0\0\0\x01\x07\0\0\0\x07\0\0\0", 17);
  EXPECT_EQ(bytes.substr(4), expected);
  EXPECT_EQ(Markers().SaveAsHexLine(), BytesToHex(expected));
  bytes.clear();
  Markers().SaveBinary(bytes, 1, false);
  EXPECT_EQ(bytes.size(), 25u);

  TRDMarkerList loaded;
  ASSERT_TRUE(loaded.LoadFromHex(Markers().SaveAsHexLine()));
  ASSERT_EQ(loaded.Count(), 2);
  const TRDMarkerItemInfo& second = *loaded.Items(1);
  EXPECT_EQ(second.StyleNo, rdsListMarker);
  EXPECT_EQ(second.Level, 2);
  EXPECT_TRUE(second.Reset);
  EXPECT_EQ(second.StartFrom, 7);
  EXPECT_EQ(second.Counter, 7);
  EXPECT_EQ(loaded.SaveAsHexLine(), Markers().SaveAsHexLine());
  EXPECT_TRUE(loaded.LoadFromString(expected));
  EXPECT_EQ(loaded.Count(), 2);

  // Ends early: fails and keeps nothing. Hexadecimal is decoded up to a
  // bad digit or an odd end.
  EXPECT_FALSE(loaded.LoadFromString(expected.substr(0, 41)));
  EXPECT_EQ(loaded.Count(), 0);
  EXPECT_FALSE(loaded.LoadFromString(std::string("\0\0\0\0\xFF\xFF\xFF\xFF", 8)));
  EXPECT_FALSE(loaded.LoadFromString(std::string(7, '\0')));
  std::string hex = BytesToHex(expected);
  EXPECT_FALSE(loaded.LoadFromHex(hex.substr(0, hex.size() - 1)));
  hex[20] = 'G';
  EXPECT_FALSE(loaded.LoadFromHex(hex));
  const std::string one = std::string("\0\0\0\0\x01\0\0\0", 8) + expected.substr(8, 17);
  EXPECT_TRUE(loaded.LoadFromHex(BytesToHex(one) + "zz"));
  EXPECT_EQ(loaded.Count(), 1);
  EXPECT_TRUE(loaded.LoadFromString(std::string(8, '\0')));
  EXPECT_EQ(loaded.Count(), 0);
}

}  // namespace
}  // namespace richdoc
