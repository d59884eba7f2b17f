// The undo and redo lists: groups and their limit, group mode, the typing
// records, and the errors of a misuse; then the limit through the editor's
// operations.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "richdoc/core/base/RDError.h"
#include "richdoc/edit/editing/RDTyping.h"
#include "tests/richdoc/edit/TypingTestSupport.h"

namespace richdoc {
namespace {

using typingtest::TEditFixture;

// A record that changes nothing (only the list's bookkeeping is tested).
std::unique_ptr<TRDUndoInfo> Record(int itemNo) { return std::make_unique<TRDUndoTagInfo>(itemNo, TRDTag()); }

// The caret items of the groups, oldest first.
std::vector<int> GroupCarets(const TRDUndoList& list) {
  std::vector<int> out;
  for (int g = 0; g < list.Count(); ++g) out.push_back(list[g]->CaretItemNo);
  return out;
}

// Opens a group at caret item itemNo and puts one record into it.
void AddGroup(TRDUndoList& list, int itemNo) {
  ASSERT_TRUE(list.OpenGroup(rdutInsert, "", 1, itemNo));
  list.AppendRecord(Record(itemNo));
}

TEST(RDUndoList, TheLimitKeepsTheNewestGroupsAndTrimsAtOnceWhenSet) {
  TRDUndoList list(nullptr);
  EXPECT_EQ(list.Limit(), -1);
  for (int i = 0; i < 5; ++i) AddGroup(list, i);
  EXPECT_EQ(GroupCarets(list), (std::vector<int>{0, 1, 2, 3, 4}));
  // Setting a limit below the count trims at once.
  list.SetLimit(3);
  EXPECT_EQ(GroupCarets(list), (std::vector<int>{2, 3, 4}));
  // At the limit a new group drops the oldest.
  AddGroup(list, 5);
  EXPECT_EQ(GroupCarets(list), (std::vector<int>{3, 4, 5}));
  // A limit of 0 records nothing at all.
  list.SetLimit(0);
  EXPECT_TRUE(list.Empty());
  EXPECT_FALSE(list.OpenGroup(rdutInsert, "", 1, 0));
  list.RecordTypedChar(0, 1, false);
  EXPECT_EQ(list.LastGroupKind(), rdutNone);
}

TEST(RDUndoList, AnEmptyLastGroupGivesItsCaretAndCaptionToTheNext) {
  TRDUndoList list(nullptr);
  ASSERT_TRUE(list.OpenGroup(rdutDelete, "first", 7, 3));
  ASSERT_TRUE(list.OpenGroup(rdutInsert, "second", 1, 0));
  ASSERT_EQ(list.Count(), 1);
  const TRDUndoInfos& group = *list.Last();
  EXPECT_EQ(group.Kind, rdutInsert);
  EXPECT_EQ(group.Caption, "first");
  EXPECT_EQ(group.CaretItemNo, 3);
  EXPECT_EQ(group.CaretOffs, 7);
}

TEST(RDUndoList, GroupModeJoinsOperationsExceptIntoATypingGroup) {
  TRDUndoList list(nullptr);
  AddGroup(list, 0);
  ++list.GroupModeCount;
  AddGroup(list, 1);
  list.RecordTypedChar(5, 1, false);
  AddGroup(list, 2);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Last()->Count(), 4);
  --list.GroupModeCount;
  // A group of one typing record is never joined.
  list.RecordTypedChar(6, 1, false);
  ASSERT_EQ(list.Count(), 2);
  ++list.GroupModeCount;
  AddGroup(list, 3);
  EXPECT_EQ(list.Count(), 3);
  --list.GroupModeCount;
}

TEST(RDUndoList, TypingAtConsecutivePlacesIsOneRecord) {
  TRDUndoList list(nullptr);
  list.RecordTypedChar(2, 4, false);
  list.RecordTypedChar(2, 5, false);
  list.RecordTypedChar(2, 6, false);
  ASSERT_EQ(list.Count(), 1);
  const auto* typing = dynamic_cast<const TRDUndoTypingInfo*>(list.Last()->First());
  ASSERT_NE(typing, nullptr);
  EXPECT_EQ(typing->Offset, 4);
  EXPECT_EQ(typing->Length, 3);
  EXPECT_EQ(list.Last()->Kind, rdutTyping);
  EXPECT_EQ(list.Last()->CaretOffs, 6);
  // Elsewhere in the item, or in another item: a new group.
  list.RecordTypedChar(2, 2, false);
  list.RecordTypedChar(3, 3, false);
  EXPECT_EQ(list.Count(), 3);
}

TEST(RDUndoList, MisuseRaisesTheFixedErrors) {
  TEditFixture f;
  f.Load(R"(^"ab"+<pic>)", 0, 1);
  TRDEditRDData& d = f.Data();
  auto expectError = [](const std::function<void()>& call, const char* message, bool richDocError) {
    try {
      call();
      ADD_FAILURE() << "no error: " << message;
    } catch (const ERichDocError& e) {
      EXPECT_TRUE(richDocError) << message;
      EXPECT_STREQ(e.what(), message);
    } catch (const std::runtime_error& e) {
      EXPECT_FALSE(richDocError) << message;
      EXPECT_STREQ(e.what(), message);
    }
  };
  TRDUndoList list(nullptr);
  expectError([&] { list.AppendRecord(Record(0)); }, "Can't modify empty undo list", true);
  list.RecordTypedChar(0, 1, false);
  expectError([&] { list.AppendRecord(Record(0)); }, "Incorrect adding into undo list", true);
  expectError([&] { d.UndoList().PerformUndo(d); }, "Undo buffer is empty", true);
  expectError([&] { d.RedoList().PerformRedo(d); }, "Undo buffer is empty", true);
  expectError([&] { d.UndoableInsertSubstring(1, 1, "x"); }, "Undo error", false);
  d.BeginUndoGroup(rdutModifyItem);
  expectError([&] { d.UndoableDeleteCheckpoint(0); }, "Checkpoint error", true);
  d.UndoableAddCheckpoint(0, std::make_unique<TRDCPInfo>());
  expectError([&] { d.UndoableAddCheckpoint(0, std::make_unique<TRDCPInfo>()); }, "Checkpoint error", true);
}

TEST(RDUndoList, WithoutUndoTheEditsGoAheadUnrecorded) {
  TEditFixture f;
  f.Load(R"(^"ab")", 0, 3);
  TRDEditRDData& d = f.Data();
  d.UndoList().SetLimit(0);
  ASSERT_TRUE(TypeChar(d, 'c'));
  ASSERT_TRUE(InsertNewParagraph(d, false));
  ASSERT_TRUE(DeleteBackward(d, false));
  EXPECT_EQ(f.Doc(), R"(^"abc")");
  EXPECT_EQ(d.RecordDestination(), rdrdNone);
  EXPECT_EQ(d.UndoList().LastGroupKind(), rdutNone);
  f.ExpectLayoutAsFull("unrecorded edits");
}

TEST(RDUndoList, TheLimitDropsTheOldestEditsAndUndoStopsThere) {
  TEditFixture f;
  f.Load(R"(^"ab")", 0, 3);
  TRDEditRDData& d = f.Data();
  d.UndoList().SetLimit(2);
  // Three groups: typing, Enter, typing.
  ASSERT_TRUE(TypeChar(d, 'c'));
  ASSERT_TRUE(InsertNewParagraph(d, false));
  ASSERT_TRUE(TypeChar(d, 'd'));
  EXPECT_EQ(f.Doc(), R"(^"abc"^"d")");
  EXPECT_EQ(d.UndoList().Count(), 2);
  EXPECT_EQ(f.UndoAll(), 2);
  EXPECT_EQ(f.Doc(), R"(^"abc")");
  f.ExpectLayoutAsFull("undone to the limit");
  EXPECT_EQ(f.RedoAll(), 2);
  EXPECT_EQ(f.Doc(), R"(^"abc"^"d")");
}

}  // namespace
}  // namespace richdoc
