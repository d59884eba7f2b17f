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
#include "platform/core/DateTime.h"
#include "server/core/EmpTimeCore.h"
#include "server/core/EmployeeRecord.h"
#include "server/core/ExportTimes.h"
#include "server/core/OptionsFormCore.h"
#include "server/core/PunchService.h"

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
  static std::string Num(std::string text) {
    for (char& c : text)
      if (c == '.') c = GetParam();
    return text;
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
  core_.StartPunchService(0);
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

INSTANTIATE_TEST_SUITE_P(Separators, CommaCLibrary, ::testing::Values('.', ','),
                         [](const ::testing::TestParamInfo<char>& info) {
                           return std::string(info.param == '.' ? "OursDot" : "OursComma");
                         });

}  // namespace
