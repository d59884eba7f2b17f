/*
 * Tests how the editor core validates, adds, updates and deletes employees, checking the in-memory
 * list, the stored "Emps204.Data" file and each record's time file against each other. Before any
 * call, the fixture gives each test an empty employee list and snapshot. Values builds a value set
 * with fixed wages. Lines renders the list through the core's own ListLine, so a change of name
 * order shows up. Validation results are compared as ordered lists of messages, so a new check has
 * to keep its place in that order.
 */
#include "ServerFixture.h"
#include "server/core/EmployeeRecord.h"

namespace {

class EmployeeEditingTest : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    // The core's list and snapshot start unset, and the add, update, delete and save calls below
    // work on both of them.
    core_.EmployeeList = std::make_unique<plat::TStringList>();
    core_.EmployeeSnapshot = std::make_unique<plat::TStringList>();
  }
  static TEditorCore::TEmployeeValues Values(const std::string& first, const std::string& last, const std::string& pw) {
    TEditorCore::TEmployeeValues v;
    v.FirstName = first;
    v.LastName = last;
    v.Password = pw;
    // Fixed wages let the tests see how a double is written into a record, for example 12.5 stored
    // as the text "12.5".
    v.Wage = 12.5;
    v.OvertimeWage = 18.75;
    return v;
  }
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (const std::string& r : *core_.EmployeeList) out.push_back(core_.ListLine(r));
    return out;
  }
};

TEST_F(EmployeeEditingTest, ValidationMessagesInOrder) {
  core_.AddEmployee(Values("Ann", "Adams", "pw"));
  // Kept so the end of the test can show that checking values leaves the time file name alone.
  const std::string annFile = core_.ValuesOf(0).FileName;
  struct Case {
    TEditorCore::TEmployeeValues values;
    bool editing;
    std::vector<std::string> messages;
  } cases[] = {
      {Values("", "", ""),
       false,
       {"A First Name is Required", "A Last Name is Required", "A Unique Password is Required"}},
      {Values("Bob", "", "x"), false, {"A Last Name is Required"}},
      {Values("Bob", "Brown", "pw"), false, {"A Unique Password is Required"}},  // taken
      {Values("Bob", "Brown", "PW"), false, {}},                                 // case differs
      {Values("Bob", "Br@@own", "x"), false, {"The LAST NAME may not contain \"@@\"."}},
      {Values("Bob", "Brown", std::string(50, 'p')), false, {"The PASSWORD may be at most 49 characters long."}},
  };
  // Every case runs as an add, where a password held by any record fails. Ann's "pw" is taken, but
  // "PW" passes because the comparison is case sensitive. Fifty characters fail because the limit
  // is 49.
  for (const Case& c : cases) EXPECT_EQ(core_.CheckEmployeeValues(c.values, c.editing), c.messages);

  // Editing: keeping one's own password is fine; taking another's is not.
  core_.AddEmployee(Values("Bob", "Brown", "bob"));
  TEditorCore::TEmployeeValues ann = core_.ValuesOf(0);
  // Ann's values as read back carry her own file name. In edit mode her own password is accepted,
  // but Bob's is refused.
  EXPECT_TRUE(core_.CheckEmployeeValues(ann, true).empty());
  ann.Password = "bob";
  EXPECT_EQ(core_.CheckEmployeeValues(ann, true), std::vector<std::string>{"A Unique Password is Required"});
  EXPECT_EQ(ann.FileName, annFile);
}

TEST_F(EmployeeEditingTest, AddEditDeleteKeepOrderFileAndTimeFiles) {
  // Add returns the sorted index. Yan goes in at 0, Ann then takes 0 ahead of Young, and Sam lands
  // at 1 between Adams and Young.
  EXPECT_EQ(core_.AddEmployee(Values("Yan", "Young", "y")), 0);
  EXPECT_EQ(core_.AddEmployee(Values("Ann", "Adams", "a")), 0);
  EXPECT_EQ(core_.AddEmployee(Values("Sam", "Smith", "s")), 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Ann Adams", "Sam Smith", "Yan Young"}));
  // Each add saves at once, so the stored file matches the list line for line.
  EXPECT_EQ(ReadStored("Emps204.Data"), core_.EmployeeList->Lines());
  const TEditorCore::TEmployeeValues sam = core_.ValuesOf(1);
  EXPECT_EQ(sam.CheckState, "1");
  EXPECT_EQ(sam.Wage, 12.5);
  // Adding an employee also creates an empty time file under the record's file name.
  EXPECT_EQ(Bytes(TimeDir() + sam.FileName), "");  // an empty time file
  EXPECT_EQ(emp::SplitRecord((*core_.EmployeeList)[1])[emp::Wage], "12.5");

  // A new last name moves the record; its time file and check state stay.
  core_.StoreCheckState(1, false);
  TEditorCore::TEmployeeValues v = sam;
  v.LastName = "Zorn";
  // The update ignores this file name and keeps the record's existing time file.
  v.FileName = "ignored.emp";
  // Renaming Smith to Zorn re-sorts the list: the record leaves index 1 and is reinserted after
  // Young at index 2.
  EXPECT_EQ(core_.UpdateEmployee(1, v), 2);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Ann Adams", "Yan Young", "Sam Zorn"}));
  EXPECT_EQ(core_.ValuesOf(2).FileName, sam.FileName);
  EXPECT_EQ(core_.ValuesOf(2).CheckState, "0");
  EXPECT_EQ(ReadStored("Emps204.Data"), core_.EmployeeList->Lines());

  // LastNameFirst changes only how lines are rendered ("Last, First"); the records keep their
  // order.
  core_.LastNameFirst = true;
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Adams, Ann", "Young, Yan", "Zorn, Sam"}));

  core_.DeleteEmployee(2);
  // Deleting a record removes its time file as well.
  EXPECT_FALSE(plat::FileExists(TimeDir() + sam.FileName));
  core_.DeleteEmployee(0);
  core_.DeleteEmployee(0);
  EXPECT_EQ(core_.EmployeeList->Count(), 0);
  // Deleting the last record still saves, which leaves an empty file rather than no file.
  EXPECT_EQ(Bytes(ResDir() + "Emps204.Data"), "");
}

TEST_F(EmployeeEditingTest, DeleteNeverRemovesAFileOutsideTheTimeFolder) {
  plat::SaveFileAtomically(ResDir() + "keep.txt", "x");
  // The record goes straight into the list without validation, so its file field can hold a path
  // that climbs out of the time folder into the resource folder.
  core_.EmployeeList->Add(emp::JoinRecord({"A", "B", "p", "", "", "", "", "", "../AppRes/keep.txt", "1", "0", "0"}));
  core_.DeleteEmployee(0);
  EXPECT_TRUE(plat::FileExists(ResDir() + "keep.txt"));
}

}  // namespace
