// Stored numbers at the far ends: the lowest 32-bit value in the options, and
// time-file lines whose number is no date of the calendar. Each gives a
// defined answer or a clear message, and nothing stored is lost.
#include <QDir>
#include <climits>

#include "ServerFixture.h"
#include "common/TimeEntry.h"
#include "platform/core/DateTime.h"
#include "server/core/EmpTimeCore.h"
#include "server/core/ExportTimes.h"
#include "server/core/OptionsFormCore.h"
#include "server/core/PunchService.h"
#include "server/core/Reports.h"

namespace {

plat::TDateTime gNow = 0;
plat::TDateTime FakeNow() { return gNow; }

class OutOfRangeTest : public DefaultLocaleCoreFixture {
 protected:
  void SetUp() override {
    DefaultLocaleCoreFixture::SetUp();
    core_.OptionsIni = std::make_unique<TOptionsIni>();
    core_.EmployeeList = std::make_unique<plat::TStringList>(
        std::vector<std::string>{"Ann@@Adams@@2047@@@@@@@@@@E1@@7.emp@@1@@10@@15"});
    core_.EmployeeSnapshot = std::make_unique<plat::TStringList>(*core_.EmployeeList);
    gNow = plat::EncodeDate(2024, 3, 4) + plat::EncodeTime(9, 0, 0, 0);
    plat::SetClockForTesting(&FakeNow);
  }
  void TearDown() override {
    plat::SetClockForTesting(nullptr);
    DefaultLocaleCoreFixture::TearDown();
  }
  std::string TimeFile() const { return TimeDir() + "7.emp"; }
  std::vector<std::string> TimeFileLines() {
    plat::TStringList l;
    l.LoadFromFile(TimeFile());
    return l.Lines();
  }
};

TEST_F(OutOfRangeTest, LowestIntegerInTheOptions) {
  WriteStored("init", {"[VantorNetT]", "PortNumber=-0x80000000", ""});
  ASSERT_TRUE(core_.LoadOptions());
  EXPECT_EQ(core_.PortNumberValue(), INT_MIN);
  try {
    core_.StartPunchService(core_.PortNumberValue());
    ADD_FAILURE() << "the service started";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Could not bind socket. Invalid port number -2147483648");
  }
}

// An entry limit below 1 would have every punch drop the punch before it:
// such a stored MaxEnt is as unreadable as one that is no number. The load
// says so and uses 7300; punches keep the earlier punches, the time editor
// adds, the options dialog opens with 7300 and a save keeps that limit.
TEST_F(OutOfRangeTest, MaxEntBelowOneIsNoLimit) {
  for (const std::string stored : {"0", "-5", "-$80000000", "-99999999999", "lots"}) {
    SCOPED_TRACE(stored);
    messages_.Clear();
    core_.MaxEntries = 12;  // what an earlier load left
    WriteStored("init", {"[VantorNetT]", "MaxEnt=" + stored, ""});
    ASSERT_TRUE(core_.LoadOptions());
    EXPECT_EQ(messages_.Texts(),
              std::vector<std::string>{"The option MaxEnt in the file \"" + ResDir() + "init\" holds \"" + stored +
                                       "\", which is not a whole number of at least 1; 7300 is used."});
    EXPECT_EQ(core_.MaxEntries.load(), 7300);

    plat::TStringList().SaveToFile(TimeFile());
    std::vector<std::string> punched;
    for (int i = 0; i < 4; ++i) {
      gNow = plat::EncodeDate(2024, 3, 4) + plat::EncodeTime(9 + i, 0, 0, 0);
      const std::string reply = core_.ServerCheckPassword("2047");
      EXPECT_EQ(reply.rfind(i % 2 ? "Ann Adams, you have successfully checked out at "
                                  : "Ann Adams, you have successfully checked in at ",
                            0),
                0u)
          << reply;
      punched.push_back(MakeTimeEntry(gNow, i % 2 ? '1' : '0'));
    }
    EXPECT_EQ(TimeFileLines(), punched);

    TTimeEditorCore editor(core_, false);
    ASSERT_TRUE(editor.Open(0));
    TTimeValues v;
    v.Year = 2024;
    v.Month = 3;
    v.Day = 5;
    EXPECT_EQ(editor.ButtonAddClick(v).Outcome, TTimeEditResult::Changed);
    EXPECT_EQ(TimeFileLines().size(), 5u);

    EXPECT_EQ(TOptionsFormCore(core_).Opening().MaxEnt, 7300);
    core_.SaveOptions();
    EXPECT_EQ(core_.MaxEntries.load(), 7300);
    EXPECT_EQ(messages_.Texts().size(), 1u);
  }
}

// Overtime limits beyond what the options dialog takes (0 to 24 hours a day,
// 0 to 400 a week) are as unreadable as no number: the load says so, and the
// reports and the dialog use 8 and 40. Two days of 9 hours at wages 10 and
// 15.
TEST_F(OutOfRangeTest, OvertimeLimitsOutsideTheDialogsRange) {
  plat::TStringList({MakeTimeEntry(plat::EncodeDate(2024, 2, 5) + 8.0 / 24, '0'),
                     MakeTimeEntry(plat::EncodeDate(2024, 2, 5) + 17.0 / 24, '1'),
                     MakeTimeEntry(plat::EncodeDate(2024, 2, 6) + 8.0 / 24, '0'),
                     MakeTimeEntry(plat::EncodeDate(2024, 2, 6) + 17.0 / 24, '1')})
      .SaveToFile(TimeFile());
  struct Case {
    std::string Key, Stored;
    bool Unusable;                          // the load's message, and the default
    double Limit;                           // the hours in force
    const char *Regular, *Over, *GrossPay;  // the report's totals
  };
  const Case cases[] = {
      {"DOT", "-1", true, 8, "16.00", "2.00", "$190.00"},
      {"DOT", "25", true, 8, "16.00", "2.00", "$190.00"},
      {"DOT", "401", true, 8, "16.00", "2.00", "$190.00"},
      {"DOT", "abc", true, 8, "16.00", "2.00", "$190.00"},
      {"DOT", "24", false, 24, "18.00", "0.00", "$180.00"},
      {"DOT", "0", false, 0, "0.00", "18.00", "$270.00"},
      {"WOT", "-1", true, 40, "18.00", "0.00", "$180.00"},
      {"WOT", "401", true, 40, "18.00", "0.00", "$180.00"},
      {"WOT", "abc", true, 40, "18.00", "0.00", "$180.00"},
      {"WOT", "25", false, 25, "18.00", "0.00", "$180.00"},
      {"WOT", "400", false, 400, "18.00", "0.00", "$180.00"},
      {"WOT", "10,5", false, 10.5, "10.50", "7.50", "$217.50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Key + "=" + c.Stored);
    messages_.Clear();
    WriteStored("init", {"[VantorNetT]", c.Key + "=" + c.Stored, ""});
    ASSERT_TRUE(core_.LoadOptions());
    const bool daily = c.Key == "DOT";
    std::vector<std::string> expected;
    if (c.Unusable)
      expected.push_back("The option " + c.Key + " in the file \"" + ResDir() + "init\" holds \"" + c.Stored +
                         "\", which is not a number of hours from 0 to " + (daily ? "24" : "400") + "; " +
                         (daily ? "8" : "40") + " is used.");
    EXPECT_EQ(messages_.Texts(), expected);

    double dailyOT = 0, weeklyOT = 0;
    core_.ReadOT(dailyOT, weeklyOT);
    EXPECT_EQ(daily ? dailyOT : weeklyOT, c.Limit);
    EXPECT_EQ(daily ? weeklyOT : dailyOT, daily ? 40 : 8);
    const TOptionsValues opening = TOptionsFormCore(core_).Opening();
    EXPECT_EQ(daily ? opening.DailyOT : opening.WeeklyOT, c.Limit);

    const TReportKind kind = daily ? TReportKind::DailyOverTime : TReportKind::WeeklyOverTime;
    const std::vector<std::string> lines =
        TReportBuilder(core_).Build(kind, plat::EncodeDate(2024, 2, 5), plat::EncodeDate(2024, 2, 11)).Paragraphs();
    for (const std::string& line : {"Total Hours" + plat::PadLeft(c.Regular, 21) + plat::PadLeft(c.Over, 19),
                                    "Gross Pay" + plat::PadLeft(c.GrossPay, 42)})
      EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    EXPECT_EQ(messages_.Texts(), expected);  // the dialog and the reports add none
  }
}

// "-800000.00000000000000" reads as a number but is no date, and a time of
// 30 December 1899 typed in by hand ("-0.07...", "-0.47...") is no day a
// time file holds: the punch passes them over and keeps them, the editor
// shows them as they stand, the export reports the employee instead of
// writing nonsense.
TEST_F(OutOfRangeTest, TimeFileLinesThatAreNoDate) {
  const std::vector<std::string> odd = {"-0.0700000000000000000", "-0.4700000000000000001", "-800000.00000000000000",
                                        "1e300000000000000000000", "99999999999999999999990"};
  plat::TStringList(odd).SaveToFile(TimeFile());

  EXPECT_EQ(core_.ServerCheckPassword("2047"), "Ann Adams, you have successfully checked in at 3/4/2024 9:00:00 AM");
  std::vector<std::string> stored = odd;
  stored.insert(stored.begin() + 4, MakeTimeEntry(gNow, '0'));  // sorted as text
  EXPECT_EQ(TimeFileLines(), stored);

  TTimeEditorCore editor(core_, false);
  ASSERT_TRUE(editor.Open(0));
  for (int row : {0, 1, 2}) {
    EXPECT_EQ(editor.Rows()[row], odd[row]);
    EXPECT_FALSE(editor.ListBoxTimeClick(row).Valid);
  }
  EXPECT_EQ(editor.Rows()[4], " 3/4/2024   9:00:00 AM  IN");

  const std::string out = root_ + "out/";
  QDir().mkpath(QString::fromStdString(out));
  const TExportReport report = ExportTimesToCSV(core_, out);
  const std::string noEntry = "'-0.0700000000000000000' is not a valid time entry in the time file 7.emp of Ann Adams";
  EXPECT_TRUE(report.NotRead.empty());
  EXPECT_EQ(report.NoEntry, std::vector<std::string>{noEntry});
  EXPECT_TRUE(report.Written.empty());
  EXPECT_EQ(messages_.Texts().back(),
            "Export finished. Files saved to the " + out + " folder.\r\nNot exported, " + noEntry + ".");
}

}  // namespace
