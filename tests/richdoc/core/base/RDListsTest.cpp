// The owning list, the integer and colour lists, the set template and tags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richdoc/core/base/RDLists.h"
#include "richdoc/core/base/RDTag.h"
#include "richdoc/core/base/RDTypes.h"

namespace richdoc {
namespace {

// Logs its destruction and what the list looked like at that moment.
struct Tracked {
  Tracked(std::string name, std::vector<std::string>* log, const TRDList<Tracked>* list = nullptr)
      : Name(std::move(name)), Log(log), List(list) {}
  ~Tracked() { Log->push_back(Name + (List ? "@" + std::to_string(List->Count()) : "")); }
  std::string Name;
  std::vector<std::string>* Log;
  const TRDList<Tracked>* List;
};

TEST(RDList, OwnsItsObjects) {
  std::vector<std::string> log;
  {
    TRDList<Tracked> list;
    list.AddNew("a", &log, &list);
    list.AddNew("b", &log, &list);
    list.AddNew("c", &log, &list);
    list.Delete(1);
    EXPECT_EQ(log, std::vector<std::string>{"b@3"});  // freed before its entry goes
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list[1]->Name, "c");

    // Extract hands the object over without freeing it.
    std::unique_ptr<Tracked> a = list.Extract(0);
    EXPECT_EQ(list.Count(), 1);
    a->List = nullptr;
    a.reset();
    EXPECT_EQ(log.back(), "a");

    list.AddNew("d", &log, &list);
    list.Insert(0, std::make_unique<Tracked>("e", &log, &list));
    std::vector<std::string> names;
    for (const Tracked& t : list) names.push_back(t.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"e", "c", "d"}));

    // Clearing frees every object in order while the list keeps its length,
    // then empties it.
    log.clear();
    list.Clear();
    EXPECT_EQ(log, (std::vector<std::string>{"e@3", "c@3", "d@3"}));
    EXPECT_EQ(list.Count(), 0);
    list.AddNew("f", &log, &list);
    log.clear();
  }
  EXPECT_EQ(log, std::vector<std::string>{"f@1"});  // destroying the list clears it
}

TEST(RDList, BadIndexesAreTheListsError) {
  TRDList<int> list;
  list.Add(std::make_unique<int>(1));
  EXPECT_THROW(list[1], ERDListError);
  EXPECT_THROW(list.Delete(-1), ERDListError);
  EXPECT_THROW(list.Insert(2, std::make_unique<int>(2)), ERDListError);
  EXPECT_EQ(list.Count(), 1);
}

TEST(RDIntegerList, FillUniqueAndAssign) {
  TRDIntegerList list = TRDIntegerList::CreateFilled(3, -7);
  EXPECT_EQ(list.Values(), (std::vector<int32_t>{-7, -7, -7}));
  list.Put(1, 5);
  list.Insert(0, 9);
  EXPECT_EQ(list.Values(), (std::vector<int32_t>{9, -7, 5, -7}));
  EXPECT_EQ(list.AddUnique(5), 2);
  EXPECT_EQ(list.AddUnique(42), 4);
  EXPECT_EQ(list.Count(), 5);
  EXPECT_THROW(list.Get(5), ERDListError);
  TRDIntegerList copy;
  copy.Add(1);
  copy.AssignList(list);
  EXPECT_EQ(copy, list);

  TRDColorList colors;
  EXPECT_EQ(colors.AddUniqueColor(clRed), 0);
  EXPECT_EQ(colors.AddUniqueColor(clWhite), 1);
  EXPECT_EQ(colors.AddUniqueColor(clRed), 0);
  EXPECT_EQ(colors.AddUniqueColor(clNone), -1);
  EXPECT_EQ(colors.Values(), (std::vector<int32_t>{clRed, clWhite}));
}

TEST(RDSet, BitsOfTheStoredWords) {
  TRDOptions options = kDefaultRDOptions;
  EXPECT_TRUE(options.Contains(rdoAllowSelection));
  EXPECT_FALSE(options.Contains(rdoTagsArePChars));
  options.Include(rdoTagsArePChars);
  EXPECT_EQ(options.Word(), 64805u + 128u);
  options -= rdoAllowSelection;
  EXPECT_FALSE(options.Contains(rdoAllowSelection));
  EXPECT_EQ(TRDFOptions::FromWord(49219).Contains(rdfoSaveBinary), true);
  EXPECT_TRUE((TRDItemOptions{rdioSameLineAsPrevious, rdioUnicodeText}).Word() == (rdioSameLineMask | rdioUnicodeMask));
  EXPECT_TRUE(kEditorControlFlags.ContainsAll({rdcfEditor, rdcfRoot}));
  EXPECT_TRUE((TRDStateBits{rdstRangeStartsInPara}).Word() == 0x200000u);
  EXPECT_EQ((TRDDrawStates{rddsSelected, rddsFocused, rddsShowSpecialChars}).Word(), 0xC1);
  // A word read from a file keeps bits beyond the enumeration.
  EXPECT_EQ(TRDLoadWarnings::FromWord(0xFF).Word(), 0xFF);
}

TEST(RDTag, NumbersAndOwnedStrings) {
  EXPECT_TRUE(TRDTag().Empty());
  EXPECT_TRUE(TRDTag::String("").Empty());
  EXPECT_TRUE(SameTag(TRDTag(), TRDTag::String("")));
  EXPECT_TRUE(SameTag(TRDTag(100), TRDTag(100)));
  EXPECT_FALSE(SameTag(TRDTag(100), TRDTag(101)));
  EXPECT_FALSE(SameTag(TRDTag(100), TRDTag()));
  EXPECT_TRUE(SameTag(TRDTag::String("emp"), TRDTag::String("emp")));
  EXPECT_FALSE(SameTag(TRDTag::String("emp"), TRDTag::String("emp2")));
  EXPECT_FALSE(SameTag(TRDTag::String("100"), TRDTag(100)));
  EXPECT_EQ(TRDTag::String("x").AsNumber(), 0);
  EXPECT_EQ(TRDTag(7).AsString(), "");

  // A copy owns its own string: changing or freeing one leaves the other.
  auto original = std::make_unique<TRDTag>(TRDTag::String(std::string(100, 'a')));
  TRDTag copy = *original;
  *original = TRDTag::String("b");
  original.reset();
  EXPECT_EQ(copy.AsString(), std::string(100, 'a'));
  // A number tag stays a number whatever the document's mode.
  TRDTag number(42);
  TRDTag numberCopy = number;
  EXPECT_FALSE(numberCopy.IsString());
  EXPECT_EQ(numberCopy.AsNumber(), 42);
}

}  // namespace
}  // namespace richdoc
