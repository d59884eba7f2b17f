/*
 * Tests the export of each checked employee's time file to a CSV file in a chosen folder. The
 * folder is first proved writable, then each record with check state "1" whose time file can be
 * read is written out with its entries sorted. A single final message sums up the result. File
 * names are "First Last" followed by the first and last entry dates, with reserved characters
 * turned into "-" and a " (n)" suffix for repeats. ExportTimesToCSV also returns a report that
 * lists which employees were not read and not written, and the files that were written.
 */
#include <QDir>

#include "ServerFixture.h"
#include "common/TimeEntry.h"
#include "platform/core/Locale.h"
#include "seeder/Seeder.h"
#include "server/core/ExportTimes.h"

namespace {

class ExportTimesTest : public DefaultLocaleCoreFixture {
 protected:
  void SetUp() override {
    DefaultLocaleCoreFixture::SetUp();
    core_.EmployeeList = std::make_unique<plat::TStringList>();
    // Every export in this fixture goes to a separate "out/" folder, created up front.
    out_ = root_ + "out/";
    QDir().mkpath(QString::fromStdString(out_));
  }
  void AddEmployee(const std::string& first, const std::string& last, const std::string& file,
                   const std::string& flag = "1") {
    // The record is built by hand. The password is "pw" plus the file name so that each one
    // differs. The eighth field is "E", the ninth holds the time file, and the tenth holds the
    // check flag that decides export.
    core_.EmployeeList->Add(first + "@@" + last + "@@pw" + file + "@@@@@@@@@@E@@" + file + "@@" + flag + "@@10@@15");
  }
  std::vector<std::string> OutFiles() {
    QStringList names = QDir(QString::fromStdString(out_)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    std::vector<std::string> out;
    for (const QString& n : names) out.push_back(n.toStdString());
    return out;
  }
  // The single message expected when every file is written.
  std::string Complete() { return "Export Complete. Files saved to the " + out_ + " folder."; }

  std::string out_;
};

// The sample files as the export writes them, built from their schedule.
std::string ExpectedCsv(const char* inTime, const std::vector<std::string>& outTimes) {
  // The expected bytes are a header, then for each of ten weekdays an IN line at inTime and an OUT
  // line at that day's out time, all with CRLF line ends.
  const char* days[] = {"1/3/2000",  "1/4/2000",  "1/5/2000",  "1/6/2000",  "1/7/2000",
                        "1/10/2000", "1/11/2000", "1/12/2000", "1/13/2000", "1/14/2000"};
  std::string s = "Date,Time,Status\r\n";
  for (int i = 0; i < 10; ++i) {
    s += std::string(days[i]) + "," + inTime + ",IN\r\n";
    s += std::string(days[i]) + "," + outTimes[static_cast<size_t>(i)] + ",OUT\r\n";
  }
  return s;
}

TEST_F(ExportTimesTest, SeederFilesByteForByte) {
  seeder::WriteSampleTimeFiles(TimeDir());
  AddEmployee("Ann", "Adams", "2047.emp");
  // Carl shares Ann's time file, but his flag "0" keeps him out of the export.
  AddEmployee("Carl", "Cole", "2047.emp", "0");  // not checked: no file
  AddEmployee("Bea", "Brown", "8125.emp");
  // The folder is passed without a trailing slash.
  EXPECT_TRUE(ExportEmployeeTimesToFolder(core_, root_ + "out"));  // the slash is added

  // The date range in each name runs from the first entry to the last, with the date's "/" shown
  // as "-".
  EXPECT_EQ(OutFiles(),
            (std::vector<std::string>{"Ann Adams 1-3-2000 to 1-14-2000.CSV", "Bea Brown 1-3-2000 to 1-14-2000.CSV"}));
  EXPECT_EQ(Bytes(out_ + "Ann Adams 1-3-2000 to 1-14-2000.CSV"),
            ExpectedCsv("8:00:00 AM", std::vector<std::string>(10, "5:00:00 PM")));
  EXPECT_EQ(Bytes(out_ + "Bea Brown 1-3-2000 to 1-14-2000.CSV"),
            ExpectedCsv("9:00:00 AM", {"3:00:00 PM", "2:00:00 PM", "1:15:00 PM", "2:15:00 PM", "3:15:00 PM",
                                       "1:15:00 PM", "1:05:00 PM", "2:05:00 PM", "4:05:00 PM", "3:00:00 PM"}));
  EXPECT_EQ(messages_.Texts(), std::vector<std::string>{Complete()});
}

TEST_F(ExportTimesTest, SortedEntriesNamesAndCollisions) {
  // Unsorted entries come out sorted; a name's reserved characters become
  // "-"; equal names get distinct files.
  plat::TStringList({MakeTimeEntry(plat::EncodeDate(2001, 2, 3) + 0.75, '1'),
                     MakeTimeEntry(plat::EncodeDate(2001, 2, 3) + 0.25, '0')})
      .SaveToFile(TimeDir() + "1.emp");
  plat::SaveFileAtomically(TimeDir() + "2.emp", "");
  AddEmployee("Jo", "Doe", "1.emp");
  AddEmployee("Jo", "Doe", "1.emp");
  // Three records share one time file. The second "Jo Doe" gets " (2)", and "jo DOE" gets " (3)",
  // so repeats are counted with case folded.
  AddEmployee("jo", "DOE", "1.emp");
  // All seventeen reserved characters turn into "-". With no entries the date part is empty, which
  // leaves "Empty .CSV".
  AddEmployee("A\"%&()*,./:;<>?\\^|Z", "Empty", "2.emp");
  EXPECT_TRUE(ExportEmployeeTimesToFolder(core_, out_));

  const std::string name = "Jo Doe 2-3-2001 to 2-3-2001";
  // The listing is sorted by name, and " (2).CSV" comes before ".CSV" because a space sorts before
  // a dot.
  EXPECT_EQ(OutFiles(), (std::vector<std::string>{"A-----------------Z Empty .CSV", name + " (2).CSV", name + ".CSV",
                                                  "jo DOE 2-3-2001 to 2-3-2001 (3).CSV"}));
  const std::string csv = "Date,Time,Status\r\n2/3/2001,6:00:00 AM,IN\r\n2/3/2001,6:00:00 PM,OUT\r\n";
  EXPECT_EQ(Bytes(out_ + name + ".CSV"), csv);
  EXPECT_EQ(Bytes(out_ + name + " (2).CSV"), csv);
  // An empty time file gives an empty file.
  EXPECT_EQ(Bytes(out_ + "A-----------------Z Empty .CSV"), "");
  EXPECT_EQ(messages_.Texts(), std::vector<std::string>{Complete()});

  // A second export of the same day overwrites the same files.
  messages_.Clear();
  EXPECT_TRUE(ExportEmployeeTimesToFolder(core_, out_));
  // The repeat counter starts over in each export, so the same four names are reused and
  // overwritten.
  EXPECT_EQ(OutFiles().size(), 4u);
}

TEST_F(ExportTimesTest, UnwritableFolderStopsAtTheTest) {
  // "plain" is a file, so "plain/sub/" can never be created.
  plat::SaveFileAtomically(root_ + "plain", "x");
  AddEmployee("Ann", "Adams", "2047.emp");
  seeder::WriteSampleTimeFiles(TimeDir());
  for (const std::string& folder : {root_ + "missing/", root_ + "plain/sub/"}) {
    messages_.Clear();
    // Each bad folder fails at the write test with one message, and no employee file is tried.
    EXPECT_FALSE(ExportEmployeeTimesToFolder(core_, folder));
    EXPECT_EQ(messages_.Texts(), std::vector<std::string>{"Unable to write to Folder " + folder});
  }
  // The failed test does not create the missing folder.
  EXPECT_FALSE(plat::DirectoryExists(root_ + "missing"));
}

TEST_F(ExportTimesTest, ExistingTestFileIsLeftAlone) {
  plat::SaveFileAtomically(out_ + "t3x5x3t.t3t", "keep me");
  // A file already at the test name keeps its contents, and the test adds no file of its own.
  EXPECT_TRUE(TestExportFolder(out_));
  EXPECT_EQ(Bytes(out_ + "t3x5x3t.t3t"), "keep me");
  EXPECT_EQ(OutFiles(), std::vector<std::string>{"t3x5x3t.t3t"});
  EXPECT_TRUE(messages_.Texts().empty());
}

TEST_F(ExportTimesTest, FinalMessageNamesWhatFailed) {
  seeder::WriteSampleTimeFiles(TimeDir());
  AddEmployee("Ann", "Adams", "2047.emp");
  AddEmployee("Bea", "Brown", "8125.emp");
  // Cy's time file does not exist. Di's file field is a path rather than a time file name. Both
  // end up in NotRead, in record order.
  AddEmployee("Cy", "Gone", "77.emp");          // no time file
  AddEmployee("Di", "Path", "../AppRes/init");  // not a time file name
  // Time files that hold a line that is no entry: the message names the
  // first such line (in sorted order), as a report does, control
  // characters shown.
  AddEmployee("Ed", "Bad", "3.emp");
  plat::TStringList({MakeTimeEntry(plat::EncodeDate(2000, 1, 3) + 0.5, '0'), "not an entry"})
      .SaveToFile(TimeDir() + "3.emp");
  AddEmployee("Flo", "Tab", "4.emp");
  // The tab inside this line is quoted as "\x09" in the final message.
  plat::TStringList({"36528.5\t00000000000000"}).SaveToFile(TimeDir() + "4.emp");
  // A line one character longer than an entry: no entry, as for the reports.
  AddEmployee("Gus", "Long", "5.emp");
  plat::TStringList({"36530,4000000000000000X"}).SaveToFile(TimeDir() + "5.emp");
  // A folder in the way of Bea's file.
  QDir().mkpath(QString::fromStdString(out_ + "Bea Brown 1-3-2000 to 1-14-2000.CSV"));
  const TExportReport report = ExportTimesToCSV(core_, out_);
  EXPECT_EQ(report.NotRead, (std::vector<std::string>{"Cy Gone", "Di Path"}));
  EXPECT_EQ(report.NotWritten, std::vector<std::string>{"Bea Brown"});
  EXPECT_EQ(messages_.Texts(),
            (std::vector<std::string>{
                "Unable to save " + out_ + "Bea Brown 1-3-2000 to 1-14-2000.CSV",
                "Export finished. Files saved to the " + out_ + " folder." +
                    "\r\nNot exported, time file could not be read: Cy Gone, Di Path." +
                    "\r\nNot exported, 'not an entry' is not a valid time entry in the time file 3.emp of Ed Bad." +
                    "\r\nNot exported, '36528.5\\x0900000000000000' is not a valid time entry in the time file "
                    "4.emp of Flo Tab." +
                    "\r\nNot exported, '36530,4000000000000000X' is not a valid time entry in the time file "
                    "5.emp of Gus Long." +
                    "\r\nNot exported, file could not be written: Bea Brown."}));
  EXPECT_TRUE(plat::FileExists(out_ + "Ann Adams 1-3-2000 to 1-14-2000.CSV"));
  // Written holds full paths, and only of the files that were actually saved.
  EXPECT_EQ(report.Written, std::vector<std::string>{out_ + "Ann Adams 1-3-2000 to 1-14-2000.CSV"});
}

TEST_F(ExportTimesTest, LinesFollowTheLocale) {
  plat::LocaleFormats f;
  // Comma decimals, day.month.year dates and 24-hour times.
  f.DecimalSeparator = ',';
  f.ShortDateFormat = "dd.MM.yyyy";
  f.LongTimeFormat = "HH:mm:ss";
  plat::SetLocale(f);
  plat::TStringList entries({MakeTimeEntry(plat::EncodeDate(2000, 1, 3) + 0.5, '0'),
                             MakeTimeEntry(plat::EncodeDate(2000, 1, 4) + 0.75, '1')});
  // Dates and times follow the locale, while the field separator stays ",".
  EXPECT_EQ(ExportLines(entries).Lines(),
            (std::vector<std::string>{"Date,Time,Status", "03.01.2000,12:00:00,IN", "04.01.2000,18:00:00,OUT"}));
  // The file name uses the same date format, with the "." separator turned into "-".
  EXPECT_EQ(ExportFileName("Ann", "Lee", entries), "Ann Lee 03-01-2000 to 04-01-2000");
}

}  // namespace
