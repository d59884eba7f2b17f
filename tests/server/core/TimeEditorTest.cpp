/*
 * Tests TTimeEditorCore, the editor for one employee's time file. The cases cover building
 * date-times from the dialog's values under 12- and 24-hour clocks, opening and listing rows,
 * adding, changing and deleting with sorting and the MaxEnt limit, the date range a time file can
 * hold, and the consecutive IN/OUT finder. Other cases cover noticing that a punch rewrote the
 * file while the editor was open. The fixture installs QuestionService as the message service, so
 * questions are recorded and answered from a queue. Each edit is checked by its Outcome and
 * SelectRow and by the file's lines on disk.
 */
#include <functional>

#include "ServerFixture.h"
#include "common/TimeEntry.h"
#include "platform/core/DateTime.h"
#include "platform/core/Locale.h"
#include "server/core/EmpTimeCore.h"

namespace {

// The time returned by the fake clock once SetClockForTesting(&FakeNow) is called; TearDown
// removes the fake.
plat::TDateTime gNow = 0;
plat::TDateTime FakeNow() { return gNow; }

// 3 January 2000 at the given time.
plat::TDateTime At(int hour, int minute = 0, int second = 0) {
  // A date-time is the day number plus the time as a fraction of a day, so adding the two values
  // gives one moment.
  return plat::EncodeDate(2000, 1, 3) + plat::EncodeTime(hour, minute, second, 0);
}
// Flag '0' lists as IN and '1' as OUT, as the rows checked in OpeningRowsAndSelection show.
std::string Entry(int hour, char flag) { return MakeTimeEntry(At(hour), flag); }

// hour is on a 12-hour clock unless the editor is in 24-hour mode; in defaults to true, which is
// stored as flag '0'.
TTimeValues Values(int hour, bool pm, int minute = 0, bool in = true) {
  TTimeValues v;
  v.Year = 2000;
  v.Month = 1;
  v.Day = 3;
  v.Hour = hour;
  v.Minute = minute;
  v.PM = pm;
  v.In = in;
  return v;
}

// Answers questions from a queue and runs an action while a question is
// open, as a punch arriving then would.
class QuestionService : public plat::RecordingMessageService {
 public:
  std::function<void()> WhileAsking;
  plat::MsgResult MessageBox(const std::string& text, const std::string& caption, plat::MsgButtons buttons,
                             plat::MsgIcon icon, plat::MsgResult defaultButton) override {
    // The action is moved out and cleared before it runs, so it runs for the first question only,
    // even if it shows a box itself.
    if (WhileAsking) {
      auto action = std::move(WhileAsking);
      WhileAsking = nullptr;
      action();
    }
    // The text is recorded and the answer returned by the base class, after the action has changed
    // the file.
    return RecordingMessageService::MessageBox(text, caption, buttons, icon, defaultButton);
  }
};

class TimeEditorTest : public DefaultLocaleCoreFixture {
 protected:
  void SetUp() override {
    DefaultLocaleCoreFixture::SetUp();
    plat::SetMessageService(&questions_);
    core_.OptionsIni = std::make_unique<TOptionsIni>();
    core_.EmployeeList = std::make_unique<plat::TStringList>(
        std::vector<std::string>{"Ann@@Adams@@secret@@@@@@@@@@E1@@1234.emp@@1@@10@@15"});
    // A copy of the list; the punch path used by ServerCheckPassword reads employees from this
    // snapshot.
    core_.EmployeeSnapshot = std::make_unique<plat::TStringList>(*core_.EmployeeList);
  }
  void TearDown() override {
    // Removes the fake clock so it does not leak into later tests.
    plat::SetClockForTesting(nullptr);
    DefaultLocaleCoreFixture::TearDown();
  }
  std::string Path() const { return TimeDir() + "1234.emp"; }
  void WriteFile(const std::vector<std::string>& lines) { plat::TStringList(lines).SaveToFile(Path()); }
  std::vector<std::string> FileLines() {
    plat::TStringList l;
    l.LoadFromFile(Path());
    return l.Lines();
  }
  // Opens the editor on a file of these lines.
  void Open(const std::vector<std::string>& lines, bool is24Hour = false) {
    WriteFile(lines);
    // Each call replaces the previous editor. The file is written first, so the new editor starts
    // from these exact bytes.
    editor_ = std::make_unique<TTimeEditorCore>(core_, is24Hour);
    ASSERT_TRUE(editor_->Open(0));
  }
  std::vector<std::string> Texts() { return questions_.Texts(); }

  QuestionService questions_;
  std::unique_ptr<TTimeEditorCore> editor_;
};

// On a 12-hour clock, 12 AM gives 0, 12 PM gives 12 and 1 PM gives 13. On a 24-hour clock PM is
// ignored, so 13 with PM stays 13.
TEST(TimeEditorCompose, HoursOfBothClocks) {
  struct Case {
    int hour;
    bool pm;
    bool is24;
    int expected;
  } cases[] = {
      {12, false, false, 0},  {12, true, false, 12}, {1, true, false, 13},  {1, false, false, 1}, {11, true, false, 23},
      {11, false, false, 11}, {0, false, true, 0},   {13, false, true, 13}, {13, true, true, 13}, {23, false, true, 23},
  };
  for (const Case& c : cases) {
    const plat::TDateTime dt = ComposeDateTime(Values(c.hour, c.pm, 7), c.is24);
    const plat::TimeParts t = plat::DecodeTime(dt);
    EXPECT_EQ(t.Hour, c.expected) << c.hour << (c.pm ? " PM" : " AM") << (c.is24 ? " 24h" : "");
    EXPECT_EQ(t.Minute, 7);
    EXPECT_EQ(plat::DecodeDate(dt).Day, 3);
  }
  // Hour 0 does not exist on a 12-hour clock, and ComposeDateTime throws instead of guessing.
  EXPECT_THROW(ComposeDateTime(Values(0, false), false), std::invalid_argument);
}

// A LongTimeFormat with an AM/PM marker means 12-hour; "HH" or "H" without one means 24-hour. The
// saved locale is put back at the end.
TEST(TimeEditorCompose, TwentyFourHourClockFromLocale) {
  const plat::LocaleFormats saved = plat::Locale();
  plat::LocaleFormats f;
  f.LongTimeFormat = "h:mm:ss AP";
  plat::SetLocale(f);
  EXPECT_FALSE(Is24HourClock());
  f.LongTimeFormat = "HH:mm:ss";
  plat::SetLocale(f);
  EXPECT_TRUE(Is24HourClock());
  f.LongTimeFormat = "H.mm";
  plat::SetLocale(f);
  EXPECT_TRUE(Is24HourClock());
  plat::SetLocale(saved);
}

TEST_F(TimeEditorTest, OpeningRowsAndSelection) {
  // No selection, no file.
  TTimeEditorCore editor(core_, false);
  // -1 means no employee is selected; index 0 fails next because its time file has not been
  // written yet.
  EXPECT_FALSE(editor.Open(-1));
  EXPECT_FALSE(editor.Open(0));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Employee not selected!", "Time File Not Found!"}));

  // Rows in file order (not sorted), with the controls' values.
  const std::string late = MakeTimeEntry(At(13, 5, 9), '1');
  const std::string midnight = MakeTimeEntry(At(0, 30, 15), '0');
  Open({late, midnight});
  // Rows keep file order even though 13:05 comes after 00:30; each shows date, 12-hour time with
  // seconds, and IN or OUT.
  EXPECT_EQ(editor_->Rows(), (std::vector<std::string>{" 1/3/2000   1:05:09 PM  OUT", " 1/3/2000   12:30:15 AM  IN"}));
  TTimeSelection s = editor_->ListBoxTimeClick(0);
  ASSERT_TRUE(s.Valid);
  EXPECT_EQ(s.Values.Hour, 1);
  EXPECT_TRUE(s.Values.PM);
  EXPECT_EQ(s.Values.Minute, 5);
  EXPECT_EQ(s.Values.Second, 9);
  EXPECT_FALSE(s.Values.In);
  s = editor_->ListBoxTimeClick(1);
  EXPECT_EQ(s.Values.Hour, 12);
  EXPECT_FALSE(s.Values.PM);
  EXPECT_TRUE(s.Values.In);
  // Composing the shown values gives back the original line exactly, seconds included.
  EXPECT_EQ(editor_->ComposedEntry(s.Values), midnight);

  // A 24-hour editor on the same file reports 13 and 0 instead of 1 PM and 12 AM.
  TTimeEditorCore editor24(core_, true);
  ASSERT_TRUE(editor24.Open(0));
  EXPECT_EQ(editor24.ListBoxTimeClick(0).Values.Hour, 13);
  EXPECT_EQ(editor24.ListBoxTimeClick(1).Values.Hour, 0);

  // An empty file: an empty list and the calendar on today.
  gNow = plat::EncodeDate(2021, 6, 9) + 0.5;
  plat::SetClockForTesting(&FakeNow);
  Open({});
  EXPECT_EQ(editor_->Count(), 0);
  // Clicking in an empty list gives Empty, with the date set to the fake today.
  s = editor_->ListBoxTimeClick(0);
  EXPECT_TRUE(s.Empty);
  EXPECT_EQ(s.Values.Year, 2021);
  EXPECT_EQ(s.Values.Month, 6);
  EXPECT_EQ(s.Values.Day, 9);
}

// 12:xx PM is just after noon: selecting it and pressing Change keeps it.
TEST_F(TimeEditorTest, NoonEntryKeepsItsTimeThroughSelectAndChange) {
  const std::string noon = MakeTimeEntry(At(12, 34, 56), '1');
  Open({Entry(8, '0'), noon});
  const TTimeSelection s = editor_->ListBoxTimeClick(1);
  ASSERT_TRUE(s.Valid);
  EXPECT_EQ(s.Values.Hour, 12);
  EXPECT_TRUE(s.Values.PM);
  // Change with the values exactly as selected leaves the file byte for byte the same, and the row
  // stays at index 1.
  const TTimeEditResult r = editor_->ButtonChangeClick(1, s.Values);
  EXPECT_EQ(r.Outcome, TTimeEditResult::Changed);
  EXPECT_EQ(r.SelectRow, 1);
  EXPECT_EQ(FileLines(), (std::vector<std::string>{Entry(8, '0'), noon}));
  EXPECT_EQ(editor_->Rows()[1], " 1/3/2000   12:34:56 PM  OUT");
  EXPECT_TRUE(Texts().empty());
}

TEST_F(TimeEditorTest, AddKeepsSortedAndRespectsMaxEnt) {
  core_.WriteMaxEnt("3");
  Open({Entry(17, '1'), Entry(8, '0'), Entry(12, '1')});
  // Exactly MaxEnt entries: the add goes through, sorted, the new row selected.
  TTimeEditResult r = editor_->ButtonAddClick(Values(1, true));
  EXPECT_EQ(r.Outcome, TTimeEditResult::Changed);
  // 1 PM sorts between 12:00 and 17:00, so the new row is at index 2.
  EXPECT_EQ(r.SelectRow, 2);
  const std::vector<std::string> four = {Entry(8, '0'), Entry(12, '1'), Entry(13, '0'), Entry(17, '1')};
  EXPECT_EQ(FileLines(), four);
  EXPECT_EQ(editor_->Entries().Lines(), four);
  EXPECT_TRUE(Texts().empty());

  // MaxEnt + 1 entries: refused with the count 1; nothing changes.
  r = editor_->ButtonAddClick(Values(2, true));
  // Now four entries against a limit of 3: 4 - 3 = 1 is the count the message asks to delete.
  EXPECT_EQ(r.Outcome, TTimeEditResult::Unchanged);
  EXPECT_EQ(Texts(),
            std::vector<std::string>{
                "Too many entries! Delete 1 entries and try again. Or increase the maximum number of entries."});
  EXPECT_EQ(FileLines(), four);

  // An entry already there is not added twice; its row is selected.
  core_.WriteMaxEnt("10");
  // 12 PM with in=false is flag '1', the same as Entry(12, '1'), so nothing is added and its row 1
  // is selected.
  r = editor_->ButtonAddClick(Values(12, true, 0, false));
  EXPECT_EQ(r.SelectRow, 1);
  EXPECT_EQ(FileLines(), four);
}

TEST_F(TimeEditorTest, DatesOutsideTheTimeFileRangeAreRefused) {
  Open({Entry(8, '0')});
  // All four dates lie outside the range and are refused with the same message; the file is
  // unchanged.
  for (int year : {1900, 1927, 2173, 2174}) {
    TTimeValues v = Values(9, false);
    v.Year = year;
    v.Month = year == 1927 ? 5 : (year == 2173 ? 10 : 1);
    v.Day = year == 1927 ? 17 : (year == 2173 ? 14 : 1);  // the day before the first, after the last
    questions_.Clear();
    EXPECT_EQ(editor_->ButtonAddClick(v).Outcome, TTimeEditResult::Unchanged) << year;
    EXPECT_EQ(Texts(), std::vector<std::string>{
                           "The date must lie between 5/18/1927 and 10/13/2173: a time file cannot hold other dates."});
  }
  EXPECT_EQ(FileLines(), std::vector<std::string>{Entry(8, '0')});
  // The first and the last day are fine.
  TTimeValues first = Values(12, false);
  first.Year = 1927, first.Month = 5, first.Day = 18;
  TTimeValues last = Values(11, true, 59);
  last.Year = 2173, last.Month = 10, last.Day = 13;
  last.Second = 59;
  // The first allowed day sorts before 8:00, at row 0; the last allowed moment sorts after it, at
  // row 2.
  EXPECT_EQ(editor_->ButtonAddClick(first).SelectRow, 0);
  EXPECT_EQ(editor_->ButtonAddClick(last).SelectRow, 2);
  // Every line keeps the same 22-character length, even at both ends of the range.
  for (const std::string& line : FileLines()) EXPECT_EQ(line.size(), 22u) << line;
}

TEST_F(TimeEditorTest, ChangeReplacesTheCurrentRow) {
  Open({Entry(17, '1'), Entry(8, '0')});
  questions_.Clear();
  // Row 0 (17:00) becomes 4:30 PM OUT, which is 16:30 with flag '1'. After re-sorting it is at row
  // 1.
  TTimeEditResult r = editor_->ButtonChangeClick(0, Values(4, true, 30, false));
  EXPECT_EQ(r.Outcome, TTimeEditResult::Changed);
  EXPECT_EQ(r.SelectRow, 1);
  EXPECT_EQ(FileLines(), (std::vector<std::string>{Entry(8, '0'), MakeTimeEntry(At(16, 30), '1')}));

  Open({});
  // With an empty list there is no row to change, so nothing happens.
  EXPECT_EQ(editor_->ButtonChangeClick(0, Values(4, true)).Outcome, TTimeEditResult::Unchanged);
  EXPECT_EQ(Texts(), std::vector<std::string>{"A DateTime has not been selected."});
}

TEST_F(TimeEditorTest, DeleteSelectedPicksTheRowAfter) {
  struct Case {
    int current;
    std::vector<int> selected;
    std::vector<int> remaining;  // hours left
    int select;
  } cases[] = {
      {3, {3}, {8, 12, 13}, 2},   // the last row: the new last row
      {1, {1}, {8, 13, 17}, 1},   // a middle row: the same index
      {2, {0, 2, 3}, {12}, 0},    // the list became shorter than the index
      {0, {0, 1, 2, 3}, {}, -1},  // everything
  };
  for (const Case& c : cases) {
    Open({Entry(8, '0'), Entry(12, '1'), Entry(13, '0'), Entry(17, '1')});
    TTimeEditResult r = editor_->ButtonDelClick(c.current, c.selected);
    EXPECT_EQ(r.Outcome, TTimeEditResult::Changed);
    EXPECT_EQ(r.SelectRow, c.select) << c.current;
    std::vector<std::string> expected;
    // Flags follow the pattern Open wrote: 8 and 13 are IN, 12 and 17 are OUT.
    for (int h : c.remaining) expected.push_back(Entry(h, h == 8 || h == 13 ? '0' : '1'));
    EXPECT_EQ(FileLines(), expected);
  }
  Open({});
  EXPECT_EQ(editor_->ButtonDelClick(0, {0}).Outcome, TTimeEditResult::Unchanged);
  EXPECT_EQ(Texts(), std::vector<std::string>{"A DateTime has not been selected."});
}

TEST_F(TimeEditorTest, DeleteAllAsksFirst) {
  Open({});
  EXPECT_EQ(editor_->DeleteAllPopUpClick().Outcome, TTimeEditResult::Unchanged);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Nothing to Delete."});

  Open({Entry(8, '0'), Entry(17, '1')});
  questions_.Clear();
  // No leaves both entries; Yes empties the file to zero bytes. Each attempt shows the question
  // once.
  questions_.QueueAnswer(plat::MsgResult::No);
  EXPECT_EQ(editor_->DeleteAllPopUpClick().Outcome, TTimeEditResult::Unchanged);
  EXPECT_EQ(FileLines().size(), 2u);
  questions_.QueueAnswer(plat::MsgResult::Yes);
  EXPECT_EQ(editor_->DeleteAllPopUpClick().Outcome, TTimeEditResult::Changed);
  EXPECT_EQ(Bytes(Path()), "");
  EXPECT_EQ(editor_->Count(), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Are you sure you want to delete them all?",
                                               "Are you sure you want to delete them all?"}));
}

TEST_F(TimeEditorTest, PunchWhileOpenMakesTheNextChangeAsk) {
  Open({Entry(8, '0')});
  // Our own saves renew the stamp: no question.
  editor_->ButtonAddClick(Values(5, true, 0, false));
  EXPECT_TRUE(Texts().empty());

  // A punch rewrites the file; No closes the editor and keeps the punch.
  const std::string reply = core_.ServerCheckPassword("secret");
  ASSERT_NE(reply.find("successfully"), std::string::npos) << reply;
  const std::string punched = Bytes(Path());
  questions_.QueueAnswer(plat::MsgResult::No);
  // Answering No closes the dialog without writing, so the punched bytes stay.
  EXPECT_EQ(editor_->ButtonChangeClick(0, Values(9, false)).Outcome, TTimeEditResult::CloseDialog);
  EXPECT_EQ(Texts(), std::vector<std::string>{TTimeEditorCore::kOverwriteQuestion});
  EXPECT_EQ(Bytes(Path()), punched);
}

TEST_F(TimeEditorTest, PunchWhileTheQuestionIsOpenIsAskedAbout) {
  Open({Entry(8, '0')});
  core_.ServerCheckPassword("secret");
  // The first question is answered Yes, but another punch came meanwhile:
  // the user is asked again before anything is written.
  questions_.WhileAsking = [this] { core_.ServerCheckPassword("secret"); };
  questions_.QueueAnswer(plat::MsgResult::Yes);
  questions_.QueueAnswer(plat::MsgResult::No);
  const std::string before = Bytes(Path());
  EXPECT_EQ(editor_->ButtonAddClick(Values(9, false)).Outcome, TTimeEditResult::CloseDialog);
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{TTimeEditorCore::kOverwriteQuestion, TTimeEditorCore::kOverwriteQuestion}));
  EXPECT_NE(Bytes(Path()), before);   // the second punch is there
  EXPECT_EQ(FileLines().size(), 3u);  // 8:00 and both punches

  // Yes to a file that stays as it was asked about: the change overwrites
  // it, and the next change asks nothing.
  Open({Entry(8, '0')});
  core_.ServerCheckPassword("secret");
  questions_.Clear();
  questions_.QueueAnswer(plat::MsgResult::Yes);
  EXPECT_EQ(editor_->ButtonAddClick(Values(9, false)).Outcome, TTimeEditResult::Changed);
  EXPECT_EQ(FileLines(), (std::vector<std::string>{Entry(8, '0'), Entry(9, '0')}));
  EXPECT_EQ(editor_->ButtonAddClick(Values(10, false)).Outcome, TTimeEditResult::Changed);
  EXPECT_EQ(Texts(), std::vector<std::string>{TTimeEditorCore::kOverwriteQuestion});
}

TEST_F(TimeEditorTest, RewriteOfTheSameSizeIsNoticed) {
  Open({Entry(8, '0')});
  // The rewrite has the same size, so the editor must notice more than a change of size.
  WriteFile({Entry(9, '0')});  // same size, maybe within the same clock tick
  questions_.QueueAnswer(plat::MsgResult::No);
  EXPECT_EQ(editor_->DeleteAllPopUpClick().Outcome, TTimeEditResult::CloseDialog);
  EXPECT_EQ(FileLines(), std::vector<std::string>{Entry(9, '0')});
}

TEST_F(TimeEditorTest, VanishedFileClosesTheEditor) {
  Open({Entry(8, '0')});
  ASSERT_TRUE(plat::DeleteFile(Path()));
  // The editor closes instead of recreating the missing file.
  EXPECT_EQ(editor_->ButtonDelClick(0, {0}).Outcome, TTimeEditResult::CloseDialog);
  EXPECT_EQ(Texts(), std::vector<std::string>{"File " + TimeDir() + "1234.emp" + "Not Found."});
  EXPECT_FALSE(plat::FileExists(Path()));
}

TEST_F(TimeEditorTest, ConsecutiveFinder) {
  struct Case {
    std::string flags;
    int row;
  } cases[] = {{"0101", -1}, {"0110", 2}, {"0010", 1}, {"", -1},   {"1", -1},
               {"01011", 4}, {"012", 2},  {"0x0", -1}, {"02x0", 2}};  // any flag but "0" is an OUT
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    // Hours 6, 7, 8 and so on keep the lines in file order, one per flag.
    for (size_t i = 0; i < c.flags.size(); ++i) lines.push_back(Entry(static_cast<int>(i) + 6, c.flags[i]));
    Open(lines);
    questions_.Clear();
    EXPECT_EQ(editor_->ButtonCCheckClick(), c.row) << c.flags;
    if (c.row < 0)
      EXPECT_EQ(Texts(), std::vector<std::string>{"No Consecutive IN/OUT Entries Found"});
    else
      EXPECT_TRUE(Texts().empty());
  }
}

}  // namespace
