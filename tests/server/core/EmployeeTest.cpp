/*
 * Tests the layers under employee editing. These are splitting text on a divider, sorted insertion
 * by last name, password uniqueness, saving and loading the employee file with its snapshot,
 * checks on field text, and drawing free time file names. Rec builds twelve-field "@@"-joined
 * records in which only the names, the password and the time file name vary. The fixture gives
 * each test an empty list and snapshot.
 */
#include <stdexcept>

#include "ServerFixture.h"
#include "server/core/EmployeeRecord.h"
#include "server/core/Parser.h"

namespace {

// The fields are first name, last name, password, five empty fields, the time file name, check
// state "1" and the two numbers "10" and "15".
std::string Rec(const std::string& first, const std::string& last, const std::string& pw,
                const std::string& file = "1.emp") {
  return emp::JoinRecord({first, last, pw, "", "", "", "", "", file, "1", "10", "15"});
}

TEST(ParserTest, Splits) {
  struct Case {
    std::string text, divider;
    bool caseSensitive;
    std::vector<std::string> pieces;
  } cases[] = {
      {"a@@b", "@@", false, {"a", "b"}},
      {"a@@@@b", "@@", false, {"a", "", "b"}},
      {"a@@", "@@", false, {"a"}},
      {"@@a", "@@", false, {"", "a"}},
      {"", "@@", false, {}},
      {"xAbyabz", "ab", false, {"x", "y", "z"}},
      {"xAbyabz", "ab", true, {"xAby", "z"}},
      {"abc", "", false, {"abc"}},
  };
  // A trailing divider leaves no empty last piece, while a leading one gives an empty first piece.
  // Empty text gives no pieces, and an empty divider leaves the text whole. Without CaseSensitive,
  // "Ab" matches "ab".
  for (const Case& c : cases) {
    TParser p;
    p.DividingString = c.divider;
    p.CaseSensitive = c.caseSensitive;
    p.Split(c.text);
    EXPECT_EQ(p.Pieces.Lines(), c.pieces) << c.text;
  }
  // A record whose last field is empty gives 11 pieces; readers pad it.
  TParser p;
  p.DividingString = "@@";
  // Twelve fields joined by eleven dividers, with the last field empty. Because the splitter drops
  // the trailing empty piece, only eleven pieces come back.
  p.Split("a@@b@@c@@d@@e@@f@@g@@h@@1.emp@@1@@10@@");
  EXPECT_EQ(p.Pieces.Count(), 11);
  // SplitRecord pads any record to twelve fields, so indexing a named field never runs past the
  // end of a short record.
  EXPECT_EQ(emp::SplitRecord("a@@b").size(), 12u);
}

class EmployeeTest : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    core_.EmployeeList = std::make_unique<plat::TStringList>();
    core_.EmployeeSnapshot = std::make_unique<plat::TStringList>();
  }
  std::vector<std::string> LastNames() {
    std::vector<std::string> out;
    for (const std::string& r : *core_.EmployeeList) out.push_back(emp::SplitRecord(r)[emp::LastName]);
    return out;
  }
};

TEST_F(EmployeeTest, InsertionKeepsLastNameOrder) {
  struct Case {
    std::vector<std::string> before;
    std::string added;
    int index;
  } cases[] = {
      {{}, "Smith", 0},
      {{"Young"}, "Adams", 0},
      {{"Adams"}, "Young", 1},
      {{"Adams", "Smith", "Young"}, "smith", 2},  // after an equal name
      {{"Adams", "Smith", "Young"}, "Zed", 3},
      {{"b", "C"}, "a", 0},  // case folded
  };
  for (const Case& c : cases) {
    core_.EmployeeList->Clear();
    // The password equals the last name only to keep each record distinct.
    for (const std::string& last : c.before) core_.EmployeeList->Add(Rec("F", last, last));
    // Names compare with case folded, and an equal name goes after the existing one. So "smith"
    // lands at 2 after "Smith", and "a" goes before "b" whatever the case of "C".
    EXPECT_EQ(core_.InsertEmployeeRecord(Rec("N", c.added, "new")), c.index) << c.added;
    std::vector<std::string> expected = c.before;
    // The expected list is the old one with the name inserted at the expected index, so the
    // returned index and the resulting order are checked together.
    expected.insert(expected.begin() + c.index, c.added);
    EXPECT_EQ(LastNames(), expected);
  }
}

TEST_F(EmployeeTest, PasswordsAreUniqueExactly) {
  core_.EmployeeList->Add(Rec("A", "A", "pass", "1.emp"));
  core_.EmployeeList->Add(Rec("B", "B", "word", "2.emp"));
  core_.EmployeeList->Add("short@@record");  // too few fields never crashes
  EXPECT_FALSE(core_.UniquePassword("pass"));
  EXPECT_TRUE(core_.UniquePassword("PASS"));             // case matters
  // UniquePassword2 takes the editing record's time file name. Under "1.emp" the holder of "pass"
  // is the record itself, so the password counts as free; under "2.emp" it belongs to another
  // record.
  EXPECT_TRUE(core_.UniquePassword2("pass", "1.emp"));   // keeping one's own
  EXPECT_FALSE(core_.UniquePassword2("pass", "2.emp"));  // taking another's
}

TEST_F(EmployeeTest, FileRoundTripKeepsRecordsAndSnapshot) {
  // A non-ASCII byte in the password shows that bytes pass through save and load unchanged.
  core_.EmployeeList->Add(Rec("Ann", "Adams", "p\xE9", "1.emp"));
  // An empty line between records has to come back from save and load as its own empty line.
  core_.EmployeeList->Add("");
  core_.EmployeeList->Add(Rec("Bob", "Brown", "q", "2.emp"));
  core_.SaveEmployeeFile();
  // Saving copies the list into the snapshot.
  EXPECT_EQ(core_.EmployeeSnapshot->Lines(), core_.EmployeeList->Lines());
  plat::TStringList stored;
  stored.LoadFromFile(ResDir() + "Emps204.Data");
  ASSERT_EQ(stored.Count(), 3);
  EXPECT_EQ(stored[1], "");  // empty lines stay empty
  EXPECT_EQ(ReadStored("Emps204.Data"), core_.EmployeeList->Lines());

  // A second core reading the same data folder gets the same list, and loading sets its snapshot
  // to match.
  TEditorCore again;
  ASSERT_TRUE(again.SetDataDir());
  again.EmployeeList = std::make_unique<plat::TStringList>();
  again.EmployeeSnapshot = std::make_unique<plat::TStringList>();
  ASSERT_TRUE(again.LoadEmployeeFile());
  EXPECT_EQ(again.EmployeeList->Lines(), core_.EmployeeList->Lines());
  EXPECT_EQ(again.EmployeeSnapshot->Lines(), core_.EmployeeList->Lines());
}

TEST_F(EmployeeTest, EmptyFileLoadsAsEmptyListAndMissingFileSaysSo) {
  // A missing file still loads as success and shows one message. An empty file loads silently as
  // zero records.
  ASSERT_TRUE(core_.LoadEmployeeFile());
  EXPECT_EQ(messages_.Texts(), std::vector<std::string>{"Unable to find Employee Data."});
  plat::SaveFileAtomically(ResDir() + "Emps204.Data", "");
  messages_.Clear();
  ASSERT_TRUE(core_.LoadEmployeeFile());
  EXPECT_TRUE(messages_.Texts().empty());
  EXPECT_EQ(core_.EmployeeList->Count(), 0);
}

TEST_F(EmployeeTest, TimeFileNamesAreFree) {
  for (int i = 0; i < 20; ++i) {
    // Each draw ends in ".emp" and names no existing file. The file is then created, so later
    // draws have to avoid it.
    std::string name = core_.ChooseTimeFileName();
    ASSERT_TRUE(name.size() > 4 && name.substr(name.size() - 4) == ".emp");
    EXPECT_FALSE(plat::FileExists(TimeDir() + name));
    plat::SaveFileAtomically(TimeDir() + name, "");
  }
}

// A record whose time file has gone missing still owns its name: a new
// employee must never be handed it, or two employees would punch into one
// file and deleting one would delete both histories.
TEST_F(EmployeeTest, TimeFileNamesHeldByRecordsAreNotDrawn) {
  // Records hold every name from 0.emp to 9998.emp except 5000.emp, and 9999.emp exists only as a
  // file. That leaves 5000.emp as the one free name. Once a record holds it too, drawing throws
  // runtime_error.
  for (int n = 0; n < 10000; ++n)
    if (n != 5000 && n != 9999)
      core_.EmployeeList->Add(Rec("A", "B", "p" + std::to_string(n), std::to_string(n) + ".emp"));
  plat::SaveFileAtomically(TimeDir() + "9999.emp", "");
  EXPECT_EQ(core_.ChooseTimeFileName(), "5000.emp");
  core_.EmployeeList->Add(Rec("A", "B", "p", "5000.emp"));
  EXPECT_THROW(core_.ChooseTimeFileName(), std::runtime_error);
}

TEST(EmployeeRecordTest, FieldTextCheck) {
  EXPECT_EQ(emp::CheckFieldText("FIRST NAME", "Ann"), "");
  EXPECT_NE(emp::CheckFieldText("FIRST NAME", "A@@nn"), "");
  EXPECT_NE(emp::CheckFieldText("CITY", "x\r\ny"), "");
  EXPECT_NE(emp::CheckFieldText("CITY", "x\ny"), "");
  // A single "@" is allowed. Only the "@@" divider and line breaks are refused.
  EXPECT_EQ(emp::CheckFieldText("CITY", "a@b"), "");
}

}  // namespace
