/*
 * Tests the report builder. It pairs IN and OUT time entries into time card rows, sums hours per
 * day, and lays out the time card and hours reports as styled items and paragraphs. It also checks
 * locale formats, errors on bad time files, and the reports built from a seeded core. ReportsTest
 * hands the builder its time files from an in-memory map through a loader callback and pins a
 * default locale for the test's length. SeederReportsTest builds each report kind over 3..14
 * January 2000, saves the text for reading, and checks with MissingLine that the expected lines
 * appear in order.
 */
#include <QDir>
#include <map>

#include "ServerFixture.h"
#include "TestSupport.h"
#include "common/TimeEntry.h"
#include "platform/core/Ansi.h"
#include "platform/core/Locale.h"
#include "server/core/EmployeeRecord.h"
#include "server/core/Reports.h"

namespace {

// Every test date falls in January 2000, so a day number here is also the day of the month shown
// in the reports, as in "1/3/2000".
plat::TDateTime Day(int day) { return plat::EncodeDate(2000, 1, day); }
// A moment is the day's date plus the time of day as a fraction of a day; for example, At(3, 8) is
// a third of a day after Day(3).
plat::TDateTime At(int day, int hour, int minute = 0) { return Day(day) + plat::EncodeTime(hour, minute, 0, 0); }
// In and Out build real time entry strings through MakeTimeEntry, so the tests read the same text
// a punch writes, with the IN or OUT flag constant.
std::string In(int day, int hour, int minute = 0) { return MakeTimeEntry(At(day, hour, minute), kTimeEntryIn); }
std::string Out(int day, int hour, int minute = 0) { return MakeTimeEntry(At(day, hour, minute), kTimeEntryOut); }

// A moment long after every range of these tests.
const plat::TDateTime kLater = plat::EncodeDate(2030, 1, 1);

// An entry as a hand edit leaves it: another flag character, or the other
// decimal separator.
std::string Flagged(std::string entry, char flag) {
  // The flag is the entry's last character. Replacing it keeps the number intact, so only the
  // flag's meaning is under test.
  entry.back() = flag;
  return entry;
}
std::string Separated(std::string entry, char separator) {
  // Index 5 holds the separator because these dates have five-digit day numbers, as in
  // "36528.3333333333000000".
  entry[5] = separator;
  return entry;
}

// Twelve fields in record order: password "pw" plus the file name, four empty address fields and
// an empty employee number, the time file at the ninth place, then the flag, the wage and the
// overtime wage. A flag of "0" leaves the employee out of the reports, as
// FrameHeadingsTagsAndPageBreaks shows.
std::string Record(const std::string& first, const std::string& last, const std::string& file,
                   const std::string& flag = "1") {
  return emp::JoinRecord({first, last, "pw" + file, "", "", "", "", "", file, flag, "12.5", "18.75"});
}

// A row in short: "day/hh:mm" per side ("AI"/"AO" before a range edge,
// "---" for a missing partner) and the hours with 3 decimals.
std::string Describe(const TTimeCardRow& row) {
  // A missing partner prints "---". A range edge prints its mark before the clipped time, so "AI
  // 3/00:00" means the IN was cut to the range start.
  auto side = [](TTimeCardRow::TSide s, plat::TDateTime t, const char* mark) {
    if (s == TTimeCardRow::Missing) return std::string("---");
    const plat::TimeParts tp = plat::DecodeTime(t);
    // Two digits per field are built by hand, so the text does not depend on the locale's time
    // format. Only the first five characters are used.
    char hm[8] = {char('0' + tp.Hour / 10), char('0' + tp.Hour % 10), ':', char('0' + tp.Minute / 10),
                  char('0' + tp.Minute % 10)};
    const std::string text = std::to_string(plat::DecodeDate(t).Day) + "/" + std::string(hm, 5);
    return s == TTimeCardRow::RangeEdge ? std::string(mark) + " " + text : text;
  };
  // Without hours the row ends in "| " with a trailing space. The expected strings such as "--- |
  // 3/09:00 | " keep that space.
  return side(row.InSide, row.In, "AI") + " | " + side(row.OutSide, row.Out, "AO") + " | " +
         (row.HasHours ? plat::FixedText(row.Hours, 3) : "");
}

// Each test builds its own TReportBuilder from files_, so nothing carries over between tests
// except the locale, which SetUp and TearDown manage.
class ReportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The locale is saved and replaced by default formats. Expected text such as "1/3/2000 8:00:00
    // AM" and "9.000" depends on those formats, and TearDown restores the saved ones so other
    // tests see what they started with.
    saved_ = plat::Locale();
    plat::SetLocale(plat::LocaleFormats{});
  }
  void TearDown() override { plat::SetLocale(saved_); }

  // now defaults to kLater, so every entry of a test lies in the past unless a case passes an
  // earlier moment of building.
  TReportBuilder Builder(std::vector<std::string> employees = {}, TReportOptions options = {},
                         plat::TDateTime now = kLater) {
    return TReportBuilder(
        std::move(employees), std::move(options),
        [this](const std::string& name) {
          auto it = files_.find(name);
          // An unknown name throws the file error the report lets through.
          // UnreadableTimeFileStopsTheReport expects this for "missing.emp".
          if (it == files_.end()) throw plat::EFileError("Cannot open file \"" + name + "\".");
          return plat::TStringList(it->second);
        },
        now);
  }
  // Rows pairs the entries over the days firstDay..lastDay and describes each row in short form.
  std::vector<std::string> Rows(const std::vector<std::string>& entries, int firstDay, int lastDay,
                                plat::TDateTime now = kLater) {
    TReportBuilder b = Builder({}, {}, now);
    b.SetTimeEntryList(plat::TStringList(entries));
    std::vector<std::string> rows;
    // The end passed is midnight after the last day, so a range 3..4 covers two whole days. An
    // entry at that midnight falls outside the range.
    for (const TTimeCardRow& row : b.PairEntries(Day(firstDay), Day(lastDay) + 1)) rows.push_back(Describe(row));
    return rows;
  }

  // Maps a time file name to its lines. Tests fill it before building a report.
  std::map<std::string, std::vector<std::string>> files_;
  plat::LocaleFormats saved_;
};

using Lines = std::vector<std::string>;

// A day line of an hours report (not the date range line).
bool IsDayLine(const std::string& l) { return l.rfind("1/", 0) == 0 && l.find(" - ") == std::string::npos; }
// Counts only lines that start with "1/" and are not the "a - b" range line. This fits January
// dates under the default locale and nothing else.
int DayLineCount(const Lines& lines) { return static_cast<int>(std::count_if(lines.begin(), lines.end(), IsDayLine)); }

// ---- Pairing ---------------------------------------------------------------------

TEST_F(ReportsTest, PairingRules) {
  // One pairing case. Its rows are always for 3..4 January, and now is the moment of building the
  // report.
  struct Case {
    const char* what;
    Lines entries;
    Lines rows;  // for the range 3..4 January
    plat::TDateTime now = kLater;
  };
  // Worked clips: "IN before as the last entry" runs from the range start 3/00:00 to its end
  // 5/00:00, which is 48 hours. "IN without OUT at the end" runs from 4/20:00 to 5/00:00, which is
  // 4 hours.
  const Case cases[] = {
      {"IN and OUT inside", {In(3, 8), Out(3, 17)}, {"3/08:00 | 3/17:00 | 9.000"}},
      {"IN without OUT at the end",
       {In(3, 8), Out(3, 17), In(4, 20)},
       {"3/08:00 | 3/17:00 | 9.000", "4/20:00 | AO 5/00:00 | 4.000"}},
      {"IN inside, OUT after the range", {In(4, 22), Out(5, 6)}, {"4/22:00 | AO 5/00:00 | 2.000"}},
      {"OUT as the first entry", {Out(3, 9), In(3, 10), Out(3, 12)}, {"--- | 3/09:00 | ", "3/10:00 | 3/12:00 | 2.000"}},
      {"OUT after an OUT", {In(3, 8), Out(3, 12), Out(3, 13)}, {"3/08:00 | 3/12:00 | 4.000", "--- | 3/13:00 | "}},
      {"IN after an IN", {In(3, 8), In(3, 9), Out(3, 17)}, {"3/08:00 | --- | ", "3/09:00 | 3/17:00 | 8.000"}},
      {"IN before, OUT inside", {In(2, 22), Out(3, 6)}, {"AI 3/00:00 | 3/06:00 | 6.000"}},
      {"IN before as the last entry", {In(1, 8)}, {"AI 3/00:00 | AO 5/00:00 | 48.000"}},
      {"IN before, OUT after", {In(2, 8), Out(6, 8)}, {"AI 3/00:00 | AO 5/00:00 | 48.000"}},
      // An IN followed by an IN counts nothing, also around the range.
      {"IN before, IN after", {In(2, 8), In(6, 8)}, {}},
      {"IN before, IN inside", {In(2, 8), In(3, 9), Out(3, 17)}, {"3/09:00 | 3/17:00 | 8.000"}},
      {"IN before, OUT before", {In(2, 8), Out(2, 17)}, {}},
      {"entries outside only", {In(1, 8), Out(1, 17), In(6, 8), Out(6, 17)}, {}},
      {"lines that are no entries are skipped",
       {"", In(3, 8), "junk", Out(3, 17) + "x", Out(3, 17)},
       {"3/08:00 | 3/17:00 | 9.000"}},
      {"unsorted file", {Out(3, 17), In(3, 8)}, {"3/08:00 | 3/17:00 | 9.000"}},
      // Any flag but "0" is an OUT.
      {"flag 2 is an OUT", {In(3, 8), Flagged(Out(3, 17), '2')}, {"3/08:00 | 3/17:00 | 9.000"}},
      {"flag x is an OUT", {In(3, 8), Flagged(Out(3, 12), 'x')}, {"3/08:00 | 3/12:00 | 4.000"}},
      // Entries at or after the moment of building have not happened yet:
      // an IN whose OUT is still to come is open, counted to now.
      {"OUT later today", {In(4, 1), Out(4, 9)}, {"4/01:00 | AO 4/06:00 | 5.000"}, At(4, 6)},
      {"OUT tomorrow", {In(4, 1), Out(5, 9)}, {"4/01:00 | AO 4/06:00 | 5.000"}, At(4, 6)},
      {"IN later today", {In(4, 1), In(4, 9)}, {"4/01:00 | AO 4/06:00 | 5.000"}, At(4, 6)},
      {"OUT without IN later today", {In(3, 8), Out(3, 17), Out(4, 9)}, {"3/08:00 | 3/17:00 | 9.000"}, At(4, 6)},
      {"only future entries", {In(4, 8), Out(4, 17)}, {}, At(3, 10)},
      // A number that is no date is no entry.
      {"a line that is no date is skipped",
       {"-700000.00000000000000", In(3, 8), "2958466.00000000000001", Out(3, 17)},
       {"3/08:00 | 3/17:00 | 9.000"}},
      // Nor is a day before 18 May 1927: an IN and an OUT typed in for 30
      // December 1899, whose numbers would sort OUT first, leave no IN open.
      {"entries before 1927 are skipped", {"-0.0700000000000000000", "-0.4700000000000000001"}, {}},
      {"entries before 1927 among others",
       {"-0.0700000000000000000", In(3, 8), "-0.4700000000000000001", Out(3, 17)},
       {"3/08:00 | 3/17:00 | 9.000"}},
      // The midnight after the range's last day belongs to the day after.
      {"OUT at the midnight after the range", {In(2, 8), Out(5, 0)}, {"AI 3/00:00 | AO 5/00:00 | 48.000"}},
      {"IN at the midnight after the range", {In(3, 8), Out(3, 17), In(5, 0)}, {"3/08:00 | 3/17:00 | 9.000"}},
      // Both separators read; a file that mixes them pairs in time order,
      // though "," sorts before "." as text.
      {"the other separator", {Separated(In(3, 8), ','), Separated(Out(3, 17), ',')}, {"3/08:00 | 3/17:00 | 9.000"}},
      {"both separators in one file", {In(3, 8), Separated(Out(3, 17), ',')}, {"3/08:00 | 3/17:00 | 9.000"}},
  };
  // Each case is checked on its own, and its description names it in any failure.
  for (const Case& c : cases) EXPECT_EQ(Rows(c.entries, 3, 4, c.now), c.rows) << c.what;
}

// An open IN is counted to the earlier of the range end and the moment of building.
TEST_F(ReportsTest, OpenInIsCountedOnlyToThePresent) {
  // The range ends in the future: an employee still clocked in is counted
  // to the moment of building, still marked AO.
  EXPECT_EQ(Rows({In(4, 8)}, 3, 4, At(4, 12)), Lines{"4/08:00 | AO 4/12:00 | 4.000"});
  // The IN of 2 January 20:00 is clipped to the range start. With the report built at 3 January
  // 10:00, it counts 10 hours.
  EXPECT_EQ(Rows({In(2, 20)}, 3, 4, At(3, 10)), Lines{"AI 3/00:00 | AO 3/10:00 | 10.000"});
  // An OUT still to come counts to the present, too.
  EXPECT_EQ(Rows({In(4, 8), Out(5, 17)}, 3, 4, At(4, 9)), Lines{"4/08:00 | AO 4/09:00 | 1.000"});
  // An IN entered ahead of time takes no part yet.
  EXPECT_EQ(Rows({In(4, 8)}, 3, 4, At(3, 10)), Lines{});
  // Once the range has passed, to its end.
  EXPECT_EQ(Rows({In(4, 8)}, 3, 4, At(5, 0)), Lines{"4/08:00 | AO 5/00:00 | 16.000"});

  // One IN on 2 January 20:00, built at 4 January 12:00. Day 3 is covered whole (24 hours), day 4
  // up to noon (12 hours), and day 5 lies after the moment of building (0 hours).
  TReportBuilder b = Builder({}, {}, At(4, 12));
  b.SetTimeEntryList(plat::TStringList({In(2, 20)}));
  EXPECT_DOUBLE_EQ(b.CalcHours(Day(3), Day(3)), 24);
  EXPECT_DOUBLE_EQ(b.CalcHours(Day(4), Day(4)), 12);
  EXPECT_DOUBLE_EQ(b.CalcHours(Day(5), Day(5)), 0);
}

// CalcHours sums per day over the first to last date given, clipping each pair to midnight
// boundaries.
TEST_F(ReportsTest, CalcHoursOfADay) {
  TReportBuilder b = Builder();
  // A pair across midnight: each day gets its part; a day covers midnight
  // to midnight.
  b.SetTimeEntryList(plat::TStringList({In(3, 22), Out(4, 2), In(5, 0), Out(5, 23, 59)}));
  // The pair from 22:00 on day 3 to 02:00 on day 4 splits into 2 hours before midnight and 2 hours
  // after.
  EXPECT_DOUBLE_EQ(b.CalcHours(Day(3), Day(3)), 2);
  EXPECT_DOUBLE_EQ(b.CalcHours(Day(4), Day(4)), 2);
  EXPECT_DOUBLE_EQ(b.CalcHours(Day(3), Day(4)), 4);
  // From 0:00 to 23:59 is 23.9833 hours, which rounds to 23.98.
  EXPECT_DOUBLE_EQ(b.CalcHours(Day(5), Day(5)), 23.98);
  // Rounded to 2 decimals: 4 h 5 min.
  b.SetTimeEntryList(plat::TStringList({In(3, 9), Out(3, 13, 5)}));
  // 4 hours 5 minutes is 4.0833 hours, which rounds to 4.08.
  EXPECT_DOUBLE_EQ(b.CalcHours(Day(3), Day(3)), 4.08);
  // An IN followed by an IN two days later: nothing, not 24 hours.
  b.SetTimeEntryList(plat::TStringList({In(2, 8), In(4, 8)}));
  EXPECT_DOUBLE_EQ(b.CalcHours(Day(3), Day(3)), 0);

  // The text form of HoursBetween is FloatToStr of the day difference times 24, without the
  // 2-decimal rounding of CalcHours.
  EXPECT_EQ(TReportBuilder::HoursBetweenText(At(3, 8), At(3, 17)), plat::FloatToStr((At(3, 17) - At(3, 8)) * 24));
  EXPECT_DOUBLE_EQ(TReportBuilder::HoursBetween(Day(3), Day(4)), 24);
}

// ---- Time card lines ---------------------------------------------------------------

TEST_F(ReportsTest, TimeCardRowsAndMarkers) {
  // Built so that one file holds each marker and each warning case: an IN before the range,
  // consecutive INs (8 and 9), consecutive OUTs (17 and 18), and an IN with no OUT.
  files_["1.emp"] = {In(2, 22), Out(3, 6), In(3, 8), In(3, 9), Out(3, 17), Out(3, 18), In(4, 20)};
  TReportBuilder b = Builder({Record("Ann", "Adams", "1.emp")});
  const TReportDoc doc = b.OldReport(Day(3), Day(4));
  const Lines lines = doc.Paragraphs();
  const Lines expected = {
      "IN                              OUT                              HOURS",
      "",
      "",
      "********** WARNING - Consecutive IN or OUT entries Found. ***********",
      "********** Please use the Editor to correct the Date/Time ***********",
      "******************* entries for this employee. **********************",
      "",
      "1/3/2000 12:00:00 AM   AI       1/3/2000 6:00:00 AM              6.000",
      "1/3/2000 8:00:00 AM             ---------- 00:00:00                   ",
      "1/3/2000 9:00:00 AM             1/3/2000 5:00:00 PM              8.000",
      "---------- 00:00:00             1/3/2000 6:00:00 PM                   ",
      "1/4/2000 8:00:00 PM             1/5/2000 12:00:00 AM   AO        4.000",
      std::string(70, '_'),
      "TOTAL                                                            18.00",
      "",
  };
  // Only the tail of the document is compared. Everything before the column header is left to the
  // frame tests.
  ASSERT_GE(lines.size(), expected.size());
  EXPECT_EQ(Lines(lines.end() - static_cast<long>(expected.size()), lines.end()), expected);
  // Starts 7 lines after the header, past the two blanks, the three warning lines and one blank.
  // Stops before the final empty line, so the rows, the rule and the total must all be 70
  // characters wide.
  for (size_t i = lines.size() - expected.size() + 7; i < lines.size() - 1; ++i)
    EXPECT_EQ(lines[i].size(), 70u) << lines[i];

  // "AI" and "AO" are items of their own in style 8 on the row's line.
  std::vector<TReportItem> row;
  // Collects every marker, and after the first one every continuation item, so row[1] is the
  // normal text that follows "AI" on the same paragraph.
  for (const TReportItem& item : doc.Items())
    if (item.Style == rsMarker || (!row.empty() && item.Para == kParaContinue)) row.push_back(item);
  ASSERT_GE(row.size(), 4u);
  EXPECT_EQ(row[0], (TReportItem{"AI", rsMarker, kParaContinue, 0}));
  EXPECT_EQ(row[1].Text, "       1/3/2000 6:00:00 AM              6.000");
  EXPECT_EQ(row[1].Style, rsNormal);
  EXPECT_EQ(row[2], (TReportItem{"AO", rsMarker, kParaContinue, 0}));
  // The item before the first marker opens its paragraph (kParaLeft). It holds the IN column
  // padded to 23 characters with spaces.
  const auto first = std::find(doc.Items().begin(), doc.Items().end(), row[0]);
  ASSERT_NE(first, doc.Items().begin());
  EXPECT_EQ(*(first - 1), (TReportItem{"1/3/2000 12:00:00 AM   ", rsNormal, kParaLeft, 0}));
}

// A marker splits the line into items. The first item starts a paragraph and the rest continue it.
// A line that begins with a marker starts with the marker item, with no empty text item before it.
TEST_F(ReportsTest, AddMarkedReportLineSplitsAtTheMarkers) {
  TReportBuilder b = Builder();
  b.AddMarkedReportLine("x AI y AO z");
  b.AddMarkedReportLine("plain");
  b.AddMarkedReportLine("AO first");
  const std::vector<TReportItem> expected = {
      {"x ", rsNormal, kParaLeft, 0},     {"AI", rsMarker, kParaContinue, 0},     {" y ", rsNormal, kParaContinue, 0},
      {"AO", rsMarker, kParaContinue, 0}, {" z", rsNormal, kParaContinue, 0},     {"plain", rsNormal, kParaLeft, 0},
      {"AO", rsMarker, kParaLeft, 0},     {" first", rsNormal, kParaContinue, 0},
  };
  EXPECT_EQ(b.Doc().Items(), expected);
  // Paragraphs joins the items of each paragraph back into the original text.
  EXPECT_EQ(b.Doc().Paragraphs(), (Lines{"x AI y AO z", "plain", "AO first"}));
}

// An empty time file still gives a footer, with a total of 0.00.
TEST_F(ReportsTest, EmployeeWithoutEntriesGetsAZeroTotal) {
  files_["1.emp"] = {};
  TReportBuilder b = Builder({Record("Ann", "Adams", "1.emp")});
  const Lines lines = b.OldReport(Day(3), Day(3)).Paragraphs();
  const Lines tail(lines.end() - 3, lines.end());
  EXPECT_EQ(tail, (Lines{std::string(70, '_'), "TOTAL                                                             0.00",
                         ""}));
}

// ---- The frame -----------------------------------------------------------------------

TEST_F(ReportsTest, FrameHeadingsTagsAndPageBreaks) {
  files_["1.emp"] = {In(3, 8), Out(3, 16)};
  files_["2.emp"] = {In(3, 8), Out(3, 17)};
  // The company lines go in by index. CoInfo[1] stays empty and is left out of the heading.
  TReportOptions options;
  options.IncludeCoInfo = true;
  options.CoInfo[0] = "Small Company Inc.";
  options.CoInfo[2] = "Effortless, Washington 12345";  // the empty second line is left out
  // full fills every address field. partial lacks the street, state and employee number, so only
  // its city line is a candidate, and it is not shown.
  const std::string full = emp::JoinRecord(
      {"Bea", "Brown", "pw2", "1 Main Street", "Springfield", "WA", "98001", "E-2", "2.emp", "1", "12.5", "18.75"});
  const std::string partial =
      emp::JoinRecord({"Cid", "Cole", "pw3", "", "Springfield", "", "98001", "", "2.emp", "1", "10", "15"});
  TReportBuilder b =
      Builder({Record("Ann", "Adams", "1.emp"), Record("Not", "Shown", "9.emp", "0"), full, partial}, options);
  // Kind 1 titles its report "Daily Report". The range line and the company lines are centred
  // under it.
  const TReportDoc doc = b.NewReport(1, Day(3), Day(3));

  // The first nine items: the title, the range, two company lines, three blank lines, an empty
  // title-styled item, then the first employee's heading.
  const std::vector<TReportItem> head(doc.Items().begin(), doc.Items().begin() + 9);
  const std::vector<TReportItem> expectedHead = {
      {"Daily Report", rsTitle, kParaCentred, 0},
      {"1/3/2000 - 1/3/2000", rsDateRange, kParaCentred, 0},
      {"Small Company Inc.", rsCompany, kParaCentred, 0},
      {"Effortless, Washington 12345", rsCompany, kParaCentred, 0},
      {"", rsNormal, kParaLeft, 0},
      {"", rsNormal, kParaLeft, 0},
      {"", rsNormal, kParaLeft, 0},
      {"", rsTitle, kParaLeft, 0},
      {"Ann Adams", rsEmployee, kParaLeft, 0},
  };
  EXPECT_EQ(head, expectedHead);

  // Headings after the first carry the tag; the skipped employee takes no
  // part; only complete city lines are shown.
  std::vector<std::string> tagged, headings;
  // Every item is checked. A page break comes before an item exactly when that item carries the
  // employee tag, which the first heading does not carry.
  for (int i = 0; i < doc.ItemCount(); ++i) {
    if (doc.GetItemTag(i) == kEmployeeTag) tagged.push_back(doc.Item(i).Text);
    if (doc.Item(i).Style == rsEmployee) headings.push_back(doc.Item(i).Text);
    EXPECT_EQ(doc.PageBreakBefore(i), doc.GetItemTag(i) == kEmployeeTag);
  }
  // "Not Shown" has flag "0" and produces neither a heading nor a tag.
  EXPECT_EQ(tagged, (Lines{"Bea Brown", "Cid Cole"}));
  EXPECT_EQ(headings, (Lines{"Ann Adams", "Bea Brown", "E-2", "1 Main Street", "Springfield, WA 98001", "Cid Cole"}));
  EXPECT_TRUE(doc.PageBreaksBeforeEmployees);
  EXPECT_EQ(doc.Items().back(), (TReportItem{"", rsNormal, kParaLeft, 0}));

  // The employee's part: blank lines, heading, header, rows, footer.
  const Lines lines = doc.Paragraphs();
  const auto bea = std::find(lines.begin(), lines.end(), "Bea Brown");
  ASSERT_NE(bea, lines.end());
  // The employee's part starts three blank lines before the heading and runs to the two blanks
  // after the closing rule.
  const Lines part(bea - 3, bea + 17);
  const std::string dash(32, '\x97');
  EXPECT_EQ(part, (Lines{
                      "",
                      "",
                      "",
                      "Bea Brown",
                      "E-2",
                      "1 Main Street",
                      "Springfield, WA 98001",
                      "",
                      "Date                       Hours",
                      "",
                      "1/3/2000                    9.00",
                      dash,
                      "Total Hours                 9.00",
                      "Wages                     $12.50",
                      "Hours x Wages            $112.50",
                      dash,
                      "Gross Pay                $112.50",
                      dash,
                      "",
                      "",
                  }));

  // The options were copied into b, so this change reaches only noBreaks. With the option off, no
  // item gets a page break.
  options.PageBreaksForAllEmps = false;
  TReportBuilder noBreaks = Builder({Record("Ann", "Adams", "1.emp"), full}, options);
  const TReportDoc doc2 = noBreaks.OldReport(Day(3), Day(3));
  EXPECT_FALSE(doc2.PageBreaksBeforeEmployees);
  for (int i = 0; i < doc2.ItemCount(); ++i) EXPECT_FALSE(doc2.PageBreakBefore(i));
}

// Kind 3 ends each week with a block of totals. This test pins the styles the block's items use.
TEST_F(ReportsTest, StylesOfTheFooterAndBlocks) {
  files_["1.emp"] = {In(3, 8), Out(3, 17)};
  TReportBuilder b = Builder({Record("Ann", "Adams", "1.emp")});
  const TReportDoc doc = b.NewReport(3, Day(3), Day(3));
  // The block: the rule and the hours in style 7, then 26 spaces in style 7
  // continued by the dashes in style 5; the closing rule in style 5.
  const std::vector<TReportItem>& items = doc.Items();
  // The block starts with an item made of 26 spaces and 6 rule characters in rsTotal, as its own
  // paragraph.
  const auto block = std::find(items.begin(), items.end(),
                               TReportItem{std::string(26, ' ') + std::string(6, '\x97'), rsTotal, kParaLeft, 0});
  ASSERT_NE(block, items.end());
  EXPECT_EQ(*(block + 1), (TReportItem{std::string(26, ' ') + "  9.00", rsTotal, kParaLeft, 0}));
  // The rule that closes the block is split. Its spaces are rsTotal, and its rule characters
  // continue the same paragraph in rsHeader.
  EXPECT_EQ(*(block + 2), (TReportItem{std::string(26, ' '), rsTotal, kParaLeft, 0}));
  EXPECT_EQ(*(block + 3), (TReportItem{std::string(6, '\x97'), rsHeader, kParaContinue, 0}));
  // The item before the final empty one is the closing 32-character rule, in rsHeader.
  EXPECT_EQ(items[items.size() - 2], (TReportItem{std::string(32, '\x97'), rsHeader, kParaLeft, 0}));
  const auto header =
      std::find_if(items.begin(), items.end(), [](const TReportItem& i) { return i.Style == rsHeader; });
  EXPECT_EQ(header->Text, "Date                       Hours");
}

// The warning looks at the whole file, not just the range. bad.emp has its consecutive INs on 1
// January, before the 3 January range.
TEST_F(ReportsTest, WarningsOnlyForConsecutiveFlags) {
  files_["ok.emp"] = {In(3, 8), Out(3, 17)};
  files_["bad.emp"] = {In(1, 8), In(1, 9), Out(3, 8), Out(3, 17)};  // before the range, too
  // Two OUTs, though their flags differ.
  files_["outs.emp"] = {In(3, 8), Out(3, 12), Flagged(Out(3, 17), '2')};
  // Each warning block has three lines. The header lines of the frame never start with asterisks,
  // so the count is 3 or 0.
  for (const char* file : {"ok.emp", "bad.emp", "outs.emp"}) {
    TReportBuilder b = Builder({Record("Ann", "Adams", file)});
    const Lines lines = b.NewReport(1, Day(3), Day(3)).Paragraphs();
    const int warnings = static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.rfind("**********", 0) == 0 || l.rfind("*******************", 0) == 0;
    }));
    EXPECT_EQ(warnings, std::string(file) == "ok.emp" ? 0 : 3) << file;
  }
}

// With HideZeroHourDays, days and weeks of zero hours drop out of the hours reports.
TEST_F(ReportsTest, HiddenZeroDaysAndWeeks) {
  // Nothing in the first week (3..9 January), 9 hours on 11 January.
  files_["1.emp"] = {In(11, 8), Out(11, 17)};
  TReportOptions options;
  options.HideZeroHourDays = true;
  TReportBuilder b = Builder({Record("Ann", "Adams", "1.emp")}, options);

  // Weekly over 3..16 January. The first week has no hours, so its days and its block are gone,
  // and the header is followed only by day 11 and the second week's block.
  const Lines weekly = b.NewReport(3, Day(3), Day(16)).Paragraphs();
  const auto header = std::find(weekly.begin(), weekly.end(), "Date                       Hours");
  ASSERT_NE(header, weekly.end());
  const std::string dash6(6, '\x97');
  EXPECT_EQ(
      Lines(header, header + 8),
      (Lines{"Date                       Hours", "", "1/11/2000                   9.00", std::string(26, ' ') + dash6,
             std::string(26, ' ') + "  9.00", std::string(26, ' ') + dash6, "", std::string(32, '\x97')}));

  // Each overtime block has two 24-character rules, so a count of 2 means the empty week's block
  // was dropped. The day line pads its empty OT column with 19 spaces.
  const Lines weeklyOT = b.NewReport(2, Day(3), Day(16)).Paragraphs();
  EXPECT_EQ(std::count(weeklyOT.begin(), weeklyOT.end(), std::string(27, ' ') + std::string(24, '\x97')), 2);
  EXPECT_NE(std::find(weeklyOT.begin(), weeklyOT.end(), "1/11/2000                   9.00" + std::string(19, ' ')),
            weeklyOT.end());

  // Kind 0 splits day 11's 9 hours into 8.00 regular and 1.00 overtime. It is the only day line
  // left.
  const Lines daily = b.NewReport(0, Day(3), Day(16)).Paragraphs();
  EXPECT_EQ(DayLineCount(daily), 1);
  EXPECT_NE(std::find(daily.begin(), daily.end(), "1/11/2000                   8.00               1.00"), daily.end());

  // Shown when the option is off: every day, and both blocks.
  TReportBuilder shown = Builder({Record("Ann", "Adams", "1.emp")});
  const Lines all = shown.NewReport(3, Day(3), Day(16)).Paragraphs();
  EXPECT_EQ(DayLineCount(all), 14);
  EXPECT_EQ(std::count(all.begin(), all.end(), std::string(26, ' ') + "  0.00"), 1);
}

TEST_F(ReportsTest, OneDayRange) {
  // Each pair crosses a midnight: 23:00–01:00 gives day 3 one hour, and 23:00–02:00 gives day 3
  // another hour.
  files_["1.emp"] = {In(2, 23), Out(3, 1), In(3, 23), Out(4, 2)};
  TReportBuilder b = Builder({Record("Ann", "Adams", "1.emp")});
  const Lines lines = b.NewReport(2, Day(3), Day(3)).Paragraphs();
  // The range line is the second paragraph, after the title.
  EXPECT_EQ(lines[1], "1/3/2000 - 1/3/2000");
  // 1 hour after midnight and 1 before the next: 2 hours, one day, one block.
  const Lines expected = {"1/3/2000                    2.00" + std::string(19, ' '),
                          std::string(27, ' ') + std::string(24, '\x97'),
                          std::string(26, ' ') + "  2.00" + std::string(13, ' ') + "  0.00",
                          std::string(27, ' ') + std::string(24, '\x97'), ""};
  // A one-day range still gets a weekly block. Its 2 hours stay under any overtime, so OT shows
  // 0.00.
  const auto day = std::find(lines.begin(), lines.end(), expected[0]);
  ASSERT_NE(day, lines.end());
  EXPECT_EQ(Lines(day, day + 5), expected);
}

// A pair typed in for 30 December 1899 gives no hours in the reports of a
// later week: no open IN counted from the range's start.
TEST_F(ReportsTest, EntriesBefore1927GiveNoHours) {
  // These two numbers lie before 1927 and are skipped. The report then has no IN to carry open
  // into the 2020 range.
  files_["1.emp"] = {"-0.0700000000000000000", "-0.4700000000000000001"};
  TReportBuilder b = Builder({Record("Ann", "Adams", "1.emp")});
  const plat::TDateTime first = plat::EncodeDate(2020, 1, 1), last = plat::EncodeDate(2020, 1, 7);
  // The time card ends with the header, a blank, the rule and a zero total, with no row in
  // between.
  const Lines card = b.OldReport(first, last).Paragraphs();
  ASSERT_GE(card.size(), 5u);
  EXPECT_EQ(Lines(card.end() - 5, card.end()),
            (Lines{"IN                              OUT                              HOURS", "", std::string(70, '_'),
                   "TOTAL                                                             0.00", ""}));
  // The daily report still lists all seven days at 0.00, and the pay comes to $0.00 at the 12.50
  // wage.
  const Lines daily = b.NewReport(1, first, last).Paragraphs();
  const auto header = std::find(daily.begin(), daily.end(), "Date                       Hours");
  ASSERT_NE(header, daily.end());
  const std::string rule(32, '\x97');
  EXPECT_EQ(
      Lines(header, daily.end()),
      (Lines{"Date                       Hours", "", "1/1/2020                    0.00",
             "1/2/2020                    0.00", "1/3/2020                    0.00", "1/4/2020                    0.00",
             "1/5/2020                    0.00", "1/6/2020                    0.00", "1/7/2020                    0.00",
             rule, "Total Hours                 0.00", "Wages                     $12.50",
             "Hours x Wages              $0.00", rule, "Gross Pay                  $0.00", rule, ""}));
}

TEST_F(ReportsTest, UnreadableTimeFileStopsTheReport) {
  // The loader's file error is not caught by the report. It stops OldReport.
  TReportBuilder b = Builder({Record("Ann", "Adams", "missing.emp")});
  EXPECT_THROW(b.OldReport(Day(3), Day(4)), plat::EFileError);
  // A letter after the separator makes the line no entry. Unlike the pairing cases, a bad line in
  // a report's file raises an error.
  files_["1.emp"] = {"36528.x333333333000000"};
  TReportBuilder bad = Builder({Record("Ann", "Adams", "1.emp")});
  try {
    bad.OldReport(Day(3), Day(4));
    ADD_FAILURE() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "'36528.x333333333000000' is not a valid time entry in the time file 1.emp of Ann Adams");
  }
  // A NUL in the line is shown, so the whole line can be found.
  files_["1.emp"] = {std::string(1, '\0') + "6528.3333333333000000"};
  try {
    bad.OldReport(Day(3), Day(4));
    ADD_FAILURE() << "no error";
  } catch (const std::invalid_argument& e) {
    // The NUL is written as \x00 in the message, so the rest of the line after it still shows.
    EXPECT_STREQ(e.what(),
                 "'\\x006528.3333333333000000' is not a valid time entry in the time file 1.emp of Ann Adams");
  }
  files_["1.emp"] = {In(3, 8), Out(3, 17)};
  // A wage that is no number fails when the hours report needs it.
  TReportBuilder badWage = Builder({emp::JoinRecord({"A", "B", "p", "", "", "", "", "", "1.emp", "1", "x", "1"})});
  EXPECT_THROW(badWage.NewReport(1, Day(3), Day(4)), std::invalid_argument);
  // Kind 4 is not a report kind that NewReport accepts.
  EXPECT_THROW(Builder().NewReport(4, Day(3), Day(4)), std::invalid_argument);
}

TEST_F(ReportsTest, LocaleFormatsOfNumbersAndMoney) {
  // Formats with a comma as decimal separator, a dot as thousands separator, day-first dates and
  // 24-hour times. The expected lines show the amount, a space, then the currency string.
  plat::LocaleFormats f;
  f.DecimalSeparator = ',';
  f.ThousandSeparator = '.';
  f.ShortDateFormat = "dd.MM.yyyy";
  f.LongTimeFormat = "HH:mm:ss";
  f.CurrencyString = "\x80";
  f.CurrencyFormat = 3;
  f.NegCurrFormat = 8;
  plat::SetLocale(f);
  files_["1.emp"] = {};
  // Twelve days from 7:00 to 17:00. That is 10 hours a day, and kind 0 splits each day into 8
  // regular hours and 2 overtime hours.
  for (int d = 3; d <= 14; ++d) {
    files_["1.emp"].push_back(In(d, 7));
    files_["1.emp"].push_back(Out(d, 17));
  }
  // The wages are written with the locale's comma and must be read under it.
  TReportBuilder b = Builder({emp::JoinRecord({"A", "B", "p", "", "", "", "", "", "1.emp", "1", "12,5", "18,75"})});
  const Lines lines = b.NewReport(0, Day(3), Day(14)).Paragraphs();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "03.01.2000" + std::string(17, ' ') + " 8,00" + std::string(14, ' ') + " 2,00"),
            lines.end());
  // 12 days times 8 is 96 hours, and 12 days times 2 is 24 overtime hours.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Total Hours                96,00              24,00"), lines.end());
  // 96 times 12.5 is 1,200, and 24 times 18.75 is 450. The gross pay is 1,650.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Hours x Wages         1.200,00 \x80           450,00 \x80"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Gross Pay                                1.650,00 \x80"),
            lines.end());
  const Lines card = b.OldReport(Day(3), Day(3)).Paragraphs();
  // The time card's hours keep 3 decimals in the locale's format: 10,000.
  EXPECT_NE(
      std::find(card.begin(), card.end(), "03.01.2000 07:00:00             03.01.2000 17:00:00             10,000"),
      card.end());
}

// Under the formats the locales themselves give (a four-digit year), the
// longest dates and times of en_US and de_DE keep the columns: a time card
// row is as long as its header with the OUT column under "OUT", a day line
// as long as its header with the hours under "Hours".
TEST_F(ReportsTest, ColumnsLineUpWithTheLocalesLongestDatesAndTimes) {
  // The pair runs 26 hours 1 minute 1 second, which is 26.017 hours. Day 30 holds 13:01:02, which
  // rounds to 13.02, and day 31 holds 12:59:59, which rounds to 13.00.
  const plat::TDateTime in = plat::EncodeDate(2000, 12, 30) + plat::EncodeTime(10, 58, 58, 0);
  const plat::TDateTime out = plat::EncodeDate(2000, 12, 31) + plat::EncodeTime(12, 59, 59, 0);
  files_["1.emp"] = {MakeTimeEntry(in, kTimeEntryIn), MakeTimeEntry(out, kTimeEntryOut)};
  struct Case {
    const char* locale;
    const char* range;
    const char* row;
    Lines days;
  } cases[] = {
      {"en_US",
       "12/30/2000 - 12/31/2000",
       "12/30/2000 10:58:58 AM          12/31/2000 12:59:59 PM          26.017",
       {"12/30/2000                 13.02", "12/31/2000                 13.00"}},
      {"de_DE",
       "30.12.2000 - 31.12.2000",
       "30.12.2000 10:58:58             31.12.2000 12:59:59             26,017",
       {"30.12.2000                 13,02", "31.12.2000                 13,00"}},
  };
  const std::string cardHeader = "IN                              OUT                              HOURS";
  const std::string dayHeader = "Date                       Hours";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    // The formats come from the named locale, so the real date and time widths are tested.
    plat::SetLocale(plat::FormatsOfLocale(c.locale));
    TReportBuilder b = Builder({emp::JoinRecord(
        {"Ann", "Adams", "pw", "", "", "", "", "", "1.emp", "1", plat::FloatToStr(12.5), plat::FloatToStr(18.75)})});
    const Lines card = b.OldReport(in, out).Paragraphs();
    EXPECT_EQ(card[1], c.range);
    const auto row = std::find(card.begin(), card.end(), c.row);
    ASSERT_NE(row, card.end());
    EXPECT_EQ(row->size(), cardHeader.size());
    // The OUT column starts where "OUT" starts in the header, at character 32.
    EXPECT_EQ(row->find(c.row + 32), cardHeader.find("OUT"));

    const Lines daily = b.NewReport(1, in, out).Paragraphs();
    const auto first = std::find(daily.begin(), daily.end(), c.days[0]);
    ASSERT_NE(first, daily.end());
    EXPECT_EQ(*(first + 1), c.days[1]);
    for (const std::string& day : c.days) {
      EXPECT_EQ(day.size(), dayHeader.size());
      // The hours start where "Hours" starts in the header. Ten date characters plus 17 spaces put
      // that at character 27.
      EXPECT_EQ(day.find_last_of(' ') + 1, dayHeader.find("Hours"));
    }
  }
}

// ---- The seeder's files ---------------------------------------------------------------

// Is `expected` a subsequence of `lines`? Answers the first line not found.
std::string MissingLine(const Lines& lines, const Lines& expected) {
  // Each expected line is searched for after the match before it, so order counts but other lines
  // may come between. The result names the first line not found.
  auto at = lines.begin();
  for (const std::string& e : expected) {
    at = std::find(at, lines.end(), e);
    if (at == lines.end()) return e;
    ++at;
  }
  return std::string();
}

class SeederReportsTest : public SeederCoreFixture {
 protected:
  // Builds the report over 3..14 January 2000 and writes its text (UTF-8)
  // for a person to read.
  Lines Report(TReportKind kind, const std::string& name) {
    // The builder reads its employees, options and files from the fixture's core.
    TReportBuilder builder(core_);
    const TReportDoc doc = builder.Build(kind, plat::EncodeDate(2000, 1, 3), plat::EncodeDate(2000, 1, 14));
    const Lines lines = doc.Paragraphs();
    std::string text;
    // Each line is converted to UTF-8 so the saved file reads correctly in an editor.
    for (const std::string& l : lines) text += plat::AnsiToUtf8(l) + "\n";
    const std::string dir = testsupport::OutputDir() + "/reports";
    QDir().mkpath(QString::fromStdString(dir));
    plat::SaveFileAtomically(dir + "/" + name, text);
    // The seeded core's options break pages before employees in every kind.
    EXPECT_TRUE(doc.PageBreaksBeforeEmployees);
    return lines;
  }
};

TEST_F(SeederReportsTest, TimeCard) {
  // Lee's total is the sum of the 3-decimal rows. The three 4:05-style days add up to 16.25
  // exactly, which gives 53.25.
  const Lines lines = Report(TReportKind::TimeCard, "time-card.txt");
  const Lines expected = {
      "Time Card Report",
      "1/3/2000 - 1/14/2000",
      "Lee Example",
      "E-8125",
      "2 Oak Avenue",
      "Springfield, WA 98001",
      "IN                              OUT                              HOURS",
      "1/3/2000 9:00:00 AM             1/3/2000 3:00:00 PM              6.000",
      "1/4/2000 9:00:00 AM             1/4/2000 2:00:00 PM              5.000",
      "1/5/2000 9:00:00 AM             1/5/2000 1:15:00 PM              4.250",
      "1/6/2000 9:00:00 AM             1/6/2000 2:15:00 PM              5.250",
      "1/7/2000 9:00:00 AM             1/7/2000 3:15:00 PM              6.250",
      "1/10/2000 9:00:00 AM            1/10/2000 1:15:00 PM             4.250",
      "1/11/2000 9:00:00 AM            1/11/2000 1:05:00 PM             4.083",
      "1/12/2000 9:00:00 AM            1/12/2000 2:05:00 PM             5.083",
      "1/13/2000 9:00:00 AM            1/13/2000 4:05:00 PM             7.083",
      "1/14/2000 9:00:00 AM            1/14/2000 3:00:00 PM             6.000",
      std::string(70, '_'),
      "TOTAL                                                            53.25",
      "Pat Sample",
      "E-2047",
      "1 Main Street",
      "Springfield, WA 98001",
      "IN                              OUT                              HOURS",
      "1/3/2000 8:00:00 AM             1/3/2000 5:00:00 PM              9.000",
      "1/14/2000 8:00:00 AM            1/14/2000 5:00:00 PM             9.000",
      std::string(70, '_'),
      "TOTAL                                                            90.00",
  };
  EXPECT_EQ(MissingLine(lines, expected), "");
  // Each of the two employees has a header, ten rows, a rule and a total at 70 characters, so 13
  // lines each.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.size() == 70; }),
            2 * (1 + 10 + 2));  // header, rows, rule, total
  // No seeded file holds consecutive IN or OUT entries, so no warning appears.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("*****", 0) == 0; }),
            0);
}

// The day lines of a report (kinds 1 and 3), one per day 3..14 January.
Lines DayLines(const std::vector<const char*>& hours, const std::string& tail = "") {
  // Each label is padded to 10 characters, followed by 17 spaces, so the 5-character hours start
  // at column 27. The tail pads an empty OT column.
  const char* days[] = {"1/3/2000  ", "1/4/2000  ", "1/5/2000  ", "1/6/2000  ", "1/7/2000  ", "1/8/2000  ",
                        "1/9/2000  ", "1/10/2000 ", "1/11/2000 ", "1/12/2000 ", "1/13/2000 ", "1/14/2000 "};
  Lines out;
  for (size_t i = 0; i < 12; ++i) out.push_back(std::string(days[i]) + std::string(17, ' ') + hours[i] + tail);
  return out;
}

Lines Concat(std::initializer_list<Lines> parts) {
  Lines out;
  for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The hours are rounded to 2 decimals per day. 8 and 9 January show 0.00.
const std::vector<const char*> kLeeHours = {" 6.00", " 5.00", " 4.25", " 5.25", " 6.25", " 0.00",
                                            " 0.00", " 4.25", " 4.08", " 5.08", " 7.08", " 6.00"};
const std::vector<const char*> kPatHours = {" 9.00", " 9.00", " 9.00", " 9.00", " 9.00", " 0.00",
                                            " 0.00", " 9.00", " 9.00", " 9.00", " 9.00", " 9.00"};

TEST_F(SeederReportsTest, Daily) {
  const std::string dash(32, '\x97');
  const Lines lines = Report(TReportKind::Daily, "daily.txt");
  EXPECT_EQ(MissingLine(lines,
                        Concat({{"Daily Report", "Lee Example", "Date                       Hours"},
                                DayLines(kLeeHours),
                                {dash, "Total Hours                53.24", "Wages                     $12.50",
                                 "Hours x Wages            $665.50", dash, "Gross Pay                $665.50", dash,
                                 "Pat Sample"},
                                DayLines(kPatHours),
                                {dash, "Total Hours                90.00", "Wages                     $12.50",
                                 "Hours x Wages          $1,125.00", dash, "Gross Pay              $1,125.00", dash}})),
            "");
}

// Lee has no day over 8 hours, so OT stays at 0.00. Pat's 9-hour days split into 8 plus 1: 80
// hours times 12.50 is 1,000, and 10 hours times 18.75 is 187.50.
TEST_F(SeederReportsTest, DailyOverTime) {
  const std::string dash(51, '\x97');
  const Lines lines = Report(TReportKind::DailyOverTime, "daily-overtime.txt");
  Lines pat;
  for (const char* d : {"1/3/2000  ", "1/4/2000  ", "1/5/2000  ", "1/6/2000  ", "1/7/2000  "})
    pat.push_back(std::string(d) + std::string(17, ' ') + " 8.00" + std::string(14, ' ') + " 1.00");
  pat.push_back("1/8/2000                    0.00               0.00");
  EXPECT_EQ(MissingLine(lines, Concat({{"Daily OverTime Report", "Lee Example",
                                        "Date                       Hours           OT Hours",
                                        "1/13/2000                   7.08               0.00", dash,
                                        "Total Hours                53.24               0.00",
                                        "Wages                     $12.50             $18.75",
                                        "Hours x Wages            $665.50              $0.00", dash,
                                        "Gross Pay                                   $665.50", dash, "Pat Sample"},
                                       pat,
                                       {"1/14/2000                   8.00               1.00", dash,
                                        "Total Hours                80.00              10.00",
                                        "Wages                     $12.50             $18.75",
                                        "Hours x Wages          $1,000.00            $187.50", dash,
                                        "Gross Pay                                 $1,187.50", dash}})),
            "");
}

TEST_F(SeederReportsTest, Weekly) {
  const std::string rule = std::string(26, ' ') + std::string(6, '\x97');
  const std::string dash(32, '\x97');
  const Lines lines = Report(TReportKind::Weekly, "weekly.txt");
  const Lines lee = DayLines(kLeeHours), pat = DayLines(kPatHours);
  EXPECT_EQ(MissingLine(lines, Concat({{"Weekly Report", "Lee Example"},
                                       Lines(lee.begin(), lee.begin() + 7),
                                       {rule, std::string(26, ' ') + " 26.75", rule, ""},
                                       Lines(lee.begin() + 7, lee.end()),
                                       {rule, std::string(26, ' ') + " 26.49", rule, "", dash,
                                        "Total Hours                53.24", "Hours x Wages            $665.50",
                                        "Gross Pay                $665.50", "Pat Sample"},
                                       Lines(pat.begin(), pat.begin() + 7),
                                       {rule, std::string(26, ' ') + " 45.00", rule, ""},
                                       Lines(pat.begin() + 7, pat.end()),
                                       {rule, std::string(26, ' ') + " 45.00", rule, "", dash,
                                        "Total Hours                90.00", "Gross Pay              $1,125.00"}})),
            "");
}

// Overtime is counted per week here, above 40 hours. Pat's 45-hour weeks give 40 plus 5, the day
// lines leave the OT column blank, and Lee's weeks stay under 40.
TEST_F(SeederReportsTest, WeeklyOverTime) {
  const std::string rule = std::string(27, ' ') + std::string(24, '\x97');
  const std::string dash(51, '\x97');
  const Lines lines = Report(TReportKind::WeeklyOverTime, "weekly-overtime.txt");
  const std::string tail(19, ' ');
  const Lines lee = DayLines(kLeeHours, tail), pat = DayLines(kPatHours, tail);
  EXPECT_EQ(
      MissingLine(lines, Concat({{"Weekly OverTime Report", "Lee Example",
                                  "Date                       Hours           OT Hours"},
                                 Lines(lee.begin(), lee.begin() + 7),
                                 {rule, std::string(26, ' ') + " 26.75" + std::string(13, ' ') + "  0.00", rule, ""},
                                 Lines(lee.begin() + 7, lee.end()),
                                 {rule, std::string(26, ' ') + " 26.49" + std::string(13, ' ') + "  0.00", rule, "",
                                  dash, "Total Hours                53.24               0.00",
                                  "Gross Pay                                   $665.50", "Pat Sample"},
                                 Lines(pat.begin(), pat.begin() + 7),
                                 {rule, std::string(26, ' ') + " 40.00" + std::string(13, ' ') + "  5.00", rule, ""},
                                 Lines(pat.begin() + 7, pat.end()),
                                 {rule, std::string(26, ' ') + " 40.00" + std::string(13, ' ') + "  5.00", rule, "",
                                  dash, "Total Hours                80.00              10.00",
                                  "Wages                     $12.50             $18.75",
                                  "Hours x Wages          $1,000.00            $187.50", dash,
                                  "Gross Pay                                 $1,187.50", dash}})),
      "");
  // Every line of the hours part is 51 characters wide.
  for (const std::string& l : lines) {
    // Lines are picked by prefix or by equality with the week rule. A day line, a footer line or a
    // rule must fill all 51 columns.
    if (IsDayLine(l) || l.rfind("Total", 0) == 0 || l.rfind("Wages", 0) == 0 || l.rfind("Hours", 0) == 0 ||
        l.rfind("Gross", 0) == 0 || l == rule) {
      EXPECT_EQ(l.size(), 51u) << l;
    }
  }
}

}  // namespace
