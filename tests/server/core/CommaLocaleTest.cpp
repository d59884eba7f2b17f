// The server under a C library locale with a decimal comma, as a German or
// French user's desktop sets it: punches, the time editor, wages, overtime
// thresholds and the export write and read every number with the separator
// of our locale formats alone, whichever of "." and "," that is.
#include <QDir>
#include <memory>

#include "LoopbackSupport.h"
#include "ServerFixture.h"
#include "TestSupport.h"
#include "common/Base64.h"
#include "common/ScrambleText.h"
#include "common/TimeEntry.h"
#include "platform/core/DateTime.h"
#include "seeder/Seeder.h"
#include "server/core/EmpTimeCore.h"
#include "server/core/EmployeeRecord.h"
#include "server/core/ExportTimes.h"
#include "server/core/OptionsFormCore.h"
#include "server/core/PunchService.h"
#include "server/core/Reports.h"

namespace {

plat::TDateTime gNow = 0;
plat::TDateTime FakeNow() { return gNow; }

// Monday 4 March 2024 (day 45355) at the given time.
plat::TDateTime At(int hour, int minute = 0, int second = 0) {
  return plat::EncodeDate(2024, 3, 4) + plat::EncodeTime(hour, minute, second, 0);
}

class CommaCLibrary : public CoreFixture, public ::testing::WithParamInterface<char> {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    german_ = std::make_unique<testsupport::CLibraryCommaLocale>();
    ASSERT_TRUE(testsupport::CLibraryCommaLocale::Active()) << "no C library locale with a decimal comma";
    saved_ = plat::Locale();
    plat::LocaleFormats f;  // M/d/yyyy, h:mm:ss AP
    f.DecimalSeparator = GetParam();
    plat::SetLocale(f);
    core_.OptionsIni = std::make_unique<TOptionsIni>();
    core_.EmployeeList = std::make_unique<plat::TStringList>();
    core_.EmployeeSnapshot = std::make_unique<plat::TStringList>();
    plat::SetClockForTesting(&FakeNow);
  }
  void TearDown() override {
    core_.StopPunchService();
    plat::SetClockForTesting(nullptr);
    plat::SetLocale(saved_);
    german_.reset();
    CoreFixture::TearDown();
  }

  // A number as our formats write it: "." replaced by the separator.
  static std::string Num(const std::string& text) { return WithSeparator(text, GetParam()); }
  static std::string WithSeparator(std::string text, char separator) {
    for (char& c : text)
      if (c == '.') c = separator;
    return text;
  }
  // The separator of the other locale.
  static char Other() { return GetParam() == '.' ? ',' : '.'; }
  // The lines of a report built now.
  std::vector<std::string> Report(TReportKind kind, plat::TDateTime first, plat::TDateTime last) {
    return TReportBuilder(core_).Build(kind, first, last).Paragraphs();
  }
  static bool HasWarning(const std::vector<std::string>& lines) {
    return std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("*****", 0) == 0; });
  }
  void AddAnn(const std::string& wage = "10", const std::string& overtimeWage = "15") {
    core_.EmployeeList->Add("Ann@@Adams@@2047@@@@@@@@@@E1@@7.emp@@1@@" + wage + "@@" + overtimeWage);
    *core_.EmployeeSnapshot = *core_.EmployeeList;
  }
  std::string TimeFile() { return Bytes(TimeDir() + "7.emp"); }

  std::unique_ptr<testsupport::CLibraryCommaLocale> german_;
  plat::LocaleFormats saved_;
};

// Two punches over TCP, IN then OUT: two entries of 21 characters (five
// digits, our separator, fifteen decimals) and a flag.
TEST_P(CommaCLibrary, PunchInThenOutOverTcp) {
  AddAnn();
  plat::TStringList().SaveToFile(TimeDir() + "7.emp");
  core_.TCPServer1 = std::make_unique<TPunchService>(core_);
  core_.TCPServer1->BindAddress = "127.0.0.1";
  core_.TCPServer1->Start(0);
  const int port = core_.TCPServer1->Port();
  const std::string request = Base64EncodeMime(ScrambleText("password2047", ScrambleStartKey())) + "\r\n";

  auto punch = [&](plat::TDateTime at) {
    gNow = at;
    testsupport::LoopbackClient client(port);
    EXPECT_EQ(client.ReadLn(), "GoForIt:");
    client.Send(request);
    return client.ReadAll();
  };
  EXPECT_EQ(punch(At(8)), std::vector<std::string>{"Ann Adams, you have successfully checked in at 3/4/2024 8:00:00 AM"});
  EXPECT_EQ(punch(At(17, 30, 15)),
            std::vector<std::string>{"Ann Adams, you have successfully checked out at 3/4/2024 5:30:15 PM"});
  EXPECT_EQ(TimeFile(), Num("45355.333333333300000") + "0\r\n" + Num("45355.729340277800000") + "1\r\n");
}

// The editor reads the entries back to their times and writes what it adds
// in the same form.
TEST_P(CommaCLibrary, TimeEditorReadsAndWrites) {
  AddAnn();
  plat::TStringList({Num("45355.333333333300000") + "0", Num("45355.729340277800000") + "1"})
      .SaveToFile(TimeDir() + "7.emp");
  TTimeEditorCore editor(core_, false);
  ASSERT_TRUE(editor.Open(0));
  EXPECT_EQ(editor.Rows(), (std::vector<std::string>{" 3/4/2024   8:00:00 AM  IN", " 3/4/2024   5:30:15 PM  OUT"}));
  const TTimeSelection s = editor.ListBoxTimeClick(1);
  ASSERT_TRUE(s.Valid);
  EXPECT_EQ(s.Values.Hour, 5);
  EXPECT_EQ(s.Values.Minute, 30);
  EXPECT_EQ(s.Values.Second, 15);
  EXPECT_TRUE(s.Values.PM);
  EXPECT_FALSE(s.Values.In);

  TTimeValues noon = s.Values;
  noon.Hour = 12;
  noon.Minute = 30;
  noon.In = true;
  EXPECT_EQ(editor.ButtonAddClick(noon).SelectRow, 1);
  EXPECT_EQ(TimeFile(), Num("45355.333333333300000") + "0\r\n" + Num("45355.521006944400000") + "0\r\n" +
                            Num("45355.729340277800000") + "1\r\n");
  EXPECT_TRUE(messages_.Texts().empty()) << messages_.Texts()[0];
}

// Wages keep their fraction both ways: stored from the dialog's values and
// read back into them.
TEST_P(CommaCLibrary, WagesKeepTheirFraction) {
  AddAnn(Num("12.5"), Num("18.75"));
  EXPECT_EQ(core_.ValuesOf(0).Wage, 12.5);
  EXPECT_EQ(core_.ValuesOf(0).OvertimeWage, 18.75);

  TEditorCore::TEmployeeValues v;
  v.FirstName = "Bea";
  v.LastName = "Brown";
  v.Password = "8125";
  v.Wage = 11.25;
  v.OvertimeWage = 16.875;
  const int at = core_.AddEmployee(v);
  const std::vector<std::string> fields = emp::SplitRecord((*core_.EmployeeList)[at]);
  EXPECT_EQ(fields[emp::Wage], Num("11.25"));
  EXPECT_EQ(fields[emp::OvertimeWage], Num("16.875"));
  EXPECT_EQ(core_.ValuesOf(at).Wage, 11.25);
  EXPECT_EQ(core_.ValuesOf(at).OvertimeWage, 16.875);
}

// The overtime thresholds of the options dialog go into the options file and
// come back with their fraction.
TEST_P(CommaCLibrary, OvertimeThresholdsKeepTheirFraction) {
  TOptionsFormCore form(core_);
  TOptionsValues v = form.Opening();
  EXPECT_EQ(v.DailyOT, 8);
  EXPECT_EQ(v.WeeklyOT, 40);
  v.DailyOT = 7.5;
  v.WeeklyOT = 37.75;
  form.Apply(v);

  core_.OptionsIni = std::make_unique<TOptionsIni>();
  ASSERT_TRUE(core_.LoadOptions());
  const std::vector<std::string> stored = ReadStored("init");
  EXPECT_NE(std::find(stored.begin(), stored.end(), "DOT=" + Num("7.5")), stored.end());
  EXPECT_NE(std::find(stored.begin(), stored.end(), "WOT=" + Num("37.75")), stored.end());
  double daily = 0, weekly = 0;
  core_.ReadOT(daily, weekly);
  EXPECT_EQ(daily, 7.5);
  EXPECT_EQ(weekly, 37.75);
}

// Wages and the options' hours stored under either separator (a data folder
// moved, or the machine's locale changed) read as their values under ours;
// the reports use them, and Employee Properties and the options dialog
// closed with OK without a change keep them.
TEST_P(CommaCLibrary, StoredNumbersOfEitherSeparator) {
  plat::TStringList({MakeTimeEntry(At(8), '0'), MakeTimeEntry(At(16, 30), '1')}).SaveToFile(TimeDir() + "7.emp");
  gNow = At(18);
  struct Case {
    const char* Wage;          // 12.5
    const char* OvertimeWage;  // 18.75
    const char* DailyOT;       // 7.5
    const char* WeeklyOT;      // 6.5
  };
  for (const Case& c : {Case{"12.5", "18.75", "7.5", "6.5"}, Case{"12,5", "18,75", "7,5", "6,5"},
                        Case{"12.5", "18,75", "7,5", "6.5"}}) {
    SCOPED_TRACE(std::string(c.Wage) + " " + c.OvertimeWage + " " + c.DailyOT + " " + c.WeeklyOT);
    messages_.Clear();
    core_.EmployeeList->Clear();
    AddAnn(c.Wage, c.OvertimeWage);
    const std::string record = (*core_.EmployeeList)[0];
    WriteStored("init", {"[VantorNetT]", std::string("DOT=") + c.DailyOT, std::string("WOT=") + c.WeeklyOT, ""});
    core_.OptionsIni = std::make_unique<TOptionsIni>();
    ASSERT_TRUE(core_.LoadOptions());

    // Read as their values.
    const TEditorCore::TEmployeeValues values = core_.ValuesOf(0);
    EXPECT_EQ(values.Wage, 12.5);
    EXPECT_EQ(values.OvertimeWage, 18.75);
    double daily = 0, weekly = 0;
    core_.ReadOT(daily, weekly);
    EXPECT_EQ(daily, 7.5);
    EXPECT_EQ(weekly, 6.5);
    const TOptionsValues opening = TOptionsFormCore(core_).Opening();
    EXPECT_EQ(opening.DailyOT, 7.5);
    EXPECT_EQ(opening.WeeklyOT, 6.5);

    // The overtime reports: 8.5 hours, 7.5 (a day) or 6.5 (a week) of
    // them regular, at these wages.
    const std::string wages =
        "Wages" + std::string(21, ' ') + "$" + Num("12.50") + std::string(13, ' ') + "$" + Num("18.75");
    struct Expected {
      TReportKind Kind;
      std::string TotalHours, GrossPay;
    };
    for (const Expected& e :
         {Expected{TReportKind::DailyOverTime, Num("7.50") + std::string(15, ' ') + Num("1.00"), Num("112.50")},
          Expected{TReportKind::WeeklyOverTime, Num("6.50") + std::string(15, ' ') + Num("2.00"), Num("118.75")}}) {
      std::vector<std::string> lines;
      ASSERT_NO_THROW(lines = Report(e.Kind, At(0), At(0) + 6));
      for (const std::string& line : {"Total Hours" + std::string(17, ' ') + e.TotalHours, wages,
                                      "Gross Pay" + std::string(35, ' ') + "$" + e.GrossPay})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }

    // Employee Properties closed with OK unchanged gives back the values it
    // was given (the window's test): the record keeps its texts.
    core_.UpdateEmployee(0, values);
    EXPECT_EQ((*core_.EmployeeList)[0], record);
    EXPECT_EQ(ReadStored("Emps204.Data"), std::vector<std::string>{record});
    // A changed wage is written with our separator; the other keeps its text.
    TEditorCore::TEmployeeValues raised = values;
    raised.Wage = 13.25;
    core_.UpdateEmployee(0, raised);
    const std::vector<std::string> fields = emp::SplitRecord((*core_.EmployeeList)[0]);
    EXPECT_EQ(fields[emp::Wage], Num("13.25"));
    EXPECT_EQ(fields[emp::OvertimeWage], c.OvertimeWage);

    // The options dialog closed with OK unchanged keeps the hours (written
    // with our separator).
    TOptionsFormCore(core_).Apply(opening);
    core_.OptionsIni = std::make_unique<TOptionsIni>();
    ASSERT_TRUE(core_.LoadOptions());
    core_.ReadOT(daily, weekly);
    EXPECT_EQ(daily, 7.5);
    EXPECT_EQ(weekly, 6.5);
    EXPECT_TRUE(messages_.Texts().empty()) << messages_.Texts()[0];
  }
}

// The export shows each entry's own time, not midnight.
TEST_P(CommaCLibrary, ExportShowsTheTimes) {
  AddAnn();
  plat::TStringList({Num("45355.333333333300000") + "0", Num("45355.729340277800000") + "1"})
      .SaveToFile(TimeDir() + "7.emp");
  const std::string out = root_ + "out/";
  QDir().mkpath(QString::fromStdString(out));
  ASSERT_TRUE(ExportEmployeeTimesToFolder(core_, out));
  EXPECT_EQ(Bytes(out + "Ann Adams 3-4-2024 to 3-4-2024.CSV"),
            "Date,Time,Status\r\n3/4/2024,8:00:00 AM,IN\r\n3/4/2024,5:30:15 PM,OUT\r\n");
}

// A time file written under the other separator (a data folder moved, or a
// locale changed), used under ours: the punch, the editor, the report and
// the export read it with the right IN and OUT, and what the punch and the
// editor add keeps the file's separator, so its text order stays its time
// order.
TEST_P(CommaCLibrary, FileOfTheOtherSeparator) {
  AddAnn();
  auto other = [](const char* number, char flag) { return WithSeparator(number, Other()) + flag + "\r\n"; };
  plat::SaveFileAtomically(TimeDir() + "7.emp", other("45355.333333333300000", '0'));
  gNow = At(17);
  EXPECT_EQ(core_.ServerCheckPassword("2047"), "Ann Adams, you have successfully checked out at 3/4/2024 5:00:00 PM");
  EXPECT_EQ(TimeFile(), other("45355.333333333300000", '0') + other("45355.708333333300000", '1'));

  // The editor shows the entries and adds a lunch break in the same form.
  TTimeEditorCore editor(core_, false);
  ASSERT_TRUE(editor.Open(0));
  EXPECT_EQ(editor.Rows(), (std::vector<std::string>{" 3/4/2024   8:00:00 AM  IN", " 3/4/2024   5:00:00 PM  OUT"}));
  TTimeValues v = editor.ListBoxTimeClick(1).Values;
  EXPECT_FALSE(v.In);
  v.Hour = 12;
  EXPECT_EQ(editor.ButtonAddClick(v).SelectRow, 1);
  v.Minute = 30;
  v.In = true;
  EXPECT_EQ(editor.ButtonAddClick(v).SelectRow, 2);
  EXPECT_EQ(TimeFile(), other("45355.333333333300000", '0') + other("45355.500000000000000", '1') +
                            other("45355.520833333300000", '0') + other("45355.708333333300000", '1'));
  EXPECT_EQ(editor.ButtonCCheckClick(), -1);
  messages_.Clear();

  gNow = At(18);
  const std::vector<std::string> daily = Report(TReportKind::Daily, At(0), At(0));
  EXPECT_NE(std::find(daily.begin(), daily.end(), "3/4/2024" + std::string(20, ' ') + Num("8.50")), daily.end());
  EXPECT_FALSE(HasWarning(daily));
  const std::vector<std::string> card = Report(TReportKind::TimeCard, At(0), At(0));
  EXPECT_NE(std::find(card.begin(), card.end(),
                      "3/4/2024 12:30:00 PM" + std::string(12, ' ') + "3/4/2024 5:00:00 PM" + std::string(14, ' ') +
                          Num("4.500")),
            card.end());

  const std::string out = root_ + "out/";
  QDir().mkpath(QString::fromStdString(out));
  ASSERT_TRUE(ExportEmployeeTimesToFolder(core_, out));
  EXPECT_EQ(Bytes(out + "Ann Adams 3-4-2024 to 3-4-2024.CSV"),
            "Date,Time,Status\r\n3/4/2024,8:00:00 AM,IN\r\n3/4/2024,12:00:00 PM,OUT\r\n3/4/2024,12:30:00 PM,IN\r\n"
            "3/4/2024,5:00:00 PM,OUT\r\n");
  EXPECT_EQ(messages_.Texts(), std::vector<std::string>{"Export Complete. Files saved to the " + out + " folder."});
}

// The sample files (those of the seeder and of the demo) in either
// separator: reported, exported and punched into under ours.
TEST_P(CommaCLibrary, SampleFilesOfEitherSeparator) {
  AddAnn();
  for (const char written : {'.', ','}) {
    SCOPED_TRACE(std::string("written with '") + written + "'");
    seeder::SampleTimeFile2047(written).SaveToFile(TimeDir() + "7.emp");
    gNow = At(9);
    core_.LastPunchTime = 0;
    const std::vector<std::string> weekly =
        Report(TReportKind::Weekly, plat::EncodeDate(2000, 1, 3), plat::EncodeDate(2000, 1, 14));
    EXPECT_NE(std::find(weekly.begin(), weekly.end(), "Total Hours" + std::string(16, ' ') + Num("90.00")),
              weekly.end());
    EXPECT_FALSE(HasWarning(weekly));

    messages_.Clear();
    const std::string out = root_ + "out" + written + "/";
    QDir().mkpath(QString::fromStdString(out));
    ASSERT_TRUE(ExportEmployeeTimesToFolder(core_, out));
    plat::TStringList csvFile;
    csvFile.LoadFromFile(out + "Ann Adams 1-3-2000 to 1-14-2000.CSV");
    const std::vector<std::string>& csv = csvFile.Lines();
    ASSERT_EQ(csv.size(), 21u);
    EXPECT_EQ(csv[1], "1/3/2000,8:00:00 AM,IN");
    EXPECT_EQ(csv[20], "1/14/2000,5:00:00 PM,OUT");

    EXPECT_EQ(core_.ServerCheckPassword("2047"), "Ann Adams, you have successfully checked in at 3/4/2024 9:00:00 AM");
    const std::string file = TimeFile();
    EXPECT_EQ(file.substr(file.size() - 24), WithSeparator("45355.375000000000000", written) + "0\r\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Separators, CommaCLibrary, ::testing::Values('.', ','),
                         [](const ::testing::TestParamInfo<char>& info) {
                           return std::string(info.param == '.' ? "OursDot" : "OursComma");
                         });

}  // namespace
