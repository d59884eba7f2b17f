// The reports: the time card (every IN/OUT pair with its hours) and the
// daily and weekly hours, each with or without overtime, with wages and
// gross pay. A report is built as a TReportDoc, a list of styled text items
// in the order the report window adds them to its document; building needs
// no window, so every report can be built and checked without a display.
//
// Each report covers the employees whose report flag is not "0", in
// EmployeeList order, over the days from S to E: the half-open interval
// from S to E + 1 day. Time files are read one employee at a time through
// the loader (under ServerLock for the server's files).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/core/StringList.h"

class TEditorCore;

// ---- The report document ------------------------------------------------------

// Text styles of the report window's style sheet that the report uses.
enum TReportStyle : int {
  rsNormal = 0,     // ordinary lines, warnings, time card rows
  rsTitle = 1,      // the title, and the blank line before each employee
  rsDateRange = 2,  // the date range line
  rsCompany = 3,    // the company lines
  rsEmployee = 4,   // the employee's heading lines
  rsHeader = 5,     // the column header and the closing rules
  rsTotal = 7,      // totals and rules
  rsMarker = 8,     // "AI" and "AO" inside time card rows
};

// Paragraph of an item: 0 starts a left-aligned line, 1 a centred one, -1
// continues the current line.
inline constexpr int kParaLeft = 0;
inline constexpr int kParaCentred = 1;
inline constexpr int kParaContinue = -1;

// The tag of every employee heading after the first.
inline constexpr int kEmployeeTag = 100;

struct TReportItem {
  std::string Text;  // code page 1252
  int Style = rsNormal;
  int Para = kParaLeft;
  int Tag = 0;
  bool operator==(const TReportItem&) const = default;
};

// The report as the report window receives it. The window adds each item in
// order with its style, paragraph and tag, and, when
// PageBreaksBeforeEmployees is set, sets a page break before every item
// whose tag is kEmployeeTag.
class TReportDoc {
 public:
  void Clear();
  void AddNL(std::string text, int style, int para);
  void AddNLTag(std::string text, int style, int para, int tag);

  int ItemCount() const { return static_cast<int>(items_.size()); }
  const TReportItem& Item(int index) const { return items_.at(static_cast<size_t>(index)); }
  int GetItemTag(int index) const { return Item(index).Tag; }
  const std::vector<TReportItem>& Items() const { return items_; }

  bool PageBreaksBeforeEmployees = false;
  bool PageBreakBefore(int index) const { return PageBreaksBeforeEmployees && GetItemTag(index) == kEmployeeTag; }

  // The text of each line (paragraph): its items joined.
  std::vector<std::string> Paragraphs() const;

 private:
  std::vector<TReportItem> items_;
};

// ---- Building -------------------------------------------------------------------

// NewReport's kinds are 0..3; the time card is OldReport.
enum class TReportKind { DailyOverTime = 0, Daily = 1, WeeklyOverTime = 2, Weekly = 3, TimeCard = 4 };

// The options a report reads.
struct TReportOptions {
  double DailyOT = 8;    // hours a day before overtime
  double WeeklyOT = 40;  // hours a week before overtime
  bool HideZeroHourDays = false;
  bool IncludeCoInfo = false;
  std::string CoInfo[3];
  bool PageBreaksForAllEmps = true;
};
TReportOptions ReadReportOptions(TEditorCore& core);

// One entry of a time file.
struct TPunch {
  plat::TDateTime Time = 0;
  bool Out = false;
};

// One time card row. A side shows an entry, the edge of the range (the start
// " AI", or where an open IN is counted to " AO"), or the placeholder of a
// missing partner.
struct TTimeCardRow {
  enum TSide { Entry, RangeEdge, Missing };
  TSide InSide = Entry;
  TSide OutSide = Entry;
  plat::TDateTime In = 0;   // Entry or RangeEdge
  plat::TDateTime Out = 0;  // Entry or RangeEdge
  bool HasHours = false;
  double Hours = 0;
};

class TReportBuilder {
 public:
  // Answers the stored lines of a time file; throws (plat::EFileError) when
  // it cannot be read.
  using TTimeFileLoader = std::function<plat::TStringList(const std::string& timeFileName)>;

  // employees: EmployeeRecord lines in list order; now: the moment of
  // building (an open IN is counted at most to it).
  TReportBuilder(std::vector<std::string> employees, TReportOptions options, TTimeFileLoader loader,
                 plat::TDateTime now);
  // The core's employee list and options, its time files under ServerLock,
  // and the present moment.
  explicit TReportBuilder(TEditorCore& core);

  // The report of a kind for the days startDay..endDay. Throws what the
  // loader throws, and std::invalid_argument for a wage, or a time-file line
  // of 22 characters, that is no number; no report is then shown.
  TReportDoc Build(TReportKind kind, plat::TDateTime startDay, plat::TDateTime endDay);
  // The time card report.
  TReportDoc OldReport(plat::TDateTime startDay, plat::TDateTime endDay);
  // Kind 0 daily overtime, 1 daily, 2 weekly overtime, 3 weekly.
  TReportDoc NewReport(int kind, plat::TDateTime startDay, plat::TDateTime endDay);

  // The entries of the employee being reported; CalcHours reads them.
  // Sorts them; lines that are not 22 characters long, and those that are
  // no date of the calendar, are left out of every figure. Throws
  // std::invalid_argument for a line of 22 characters that is no number.
  void SetTimeEntryList(plat::TStringList entries);
  const plat::TStringList& TimeEntryList() const { return timeEntryList_; }

  // Hours worked from fromDay to the end of toDay, rounded to 2 decimals.
  double CalcHours(plat::TDateTime fromDay, plat::TDateTime toDay) const;
  // The time card rows of the entries for the range [rangeStart, rangeEnd).
  // Entries at or after `now` have not happened yet and take no part: an IN
  // whose OUT is still to come is open.
  std::vector<TTimeCardRow> PairEntries(plat::TDateTime rangeStart, plat::TDateTime rangeEnd) const;

  // Adds a time card row to the report being built: a new line in style 0,
  // with "AI" and "AO" in style 8.
  void AddMarkedReportLine(const std::string& text);
  // (t2 - t1) x 24 x 60 x 60 / 3600 as the shortest float text, and that
  // text read back.
  static std::string HoursBetweenText(plat::TDateTime t1, plat::TDateTime t2);
  static double HoursBetween(plat::TDateTime t1, plat::TDateTime t2);

  // The row text: IN column "%-22s", the gap (" AI       " at the start of
  // the range), OUT column "%-22s", " AO" or 3 spaces, hours "%13.3f" or 13
  // spaces. aiAt and aoAt, when given, receive where "AI" and "AO" stand
  // (npos: not in this row).
  static std::string TimeCardRowText(const TTimeCardRow& row, size_t* aiAt = nullptr, size_t* aoAt = nullptr);

  // The document being built.
  const TReportDoc& Doc() const { return doc_; }

  static constexpr const char* kTimeCardHeader =
      "IN                              OUT                              HOURS";
  static constexpr const char* kMissingEntry = "---------- 00:00:00";

 private:
  // The frame every report shares: title, range, company lines, and per
  // included employee the heading, the column header, the warnings and what
  // `rows` adds for the employee's entries.
  TReportDoc BuildReport(const char* title, plat::TDateTime startDay, plat::TDateTime endDay, const char* header,
                         const std::function<void(const std::vector<std::string>& fields)>& rows);
  void TimeCardRows(plat::TDateTime startDay, plat::TDateTime endDay);
  void HoursRows(int kind, plat::TDateTime startDay, plat::TDateTime endDay, const std::vector<std::string>& fields);
  void AddMarkedReportLine(const std::string& text, size_t aiAt, size_t aoAt);
  bool HasConsecutiveFlags() const;

  std::vector<std::string> employees_;
  TReportOptions options_;
  TTimeFileLoader loader_;
  plat::TDateTime now_;
  plat::TStringList timeEntryList_;
  std::vector<TPunch> punches_;  // the 22-character entries, read, in time order
  size_t pastCount_ = 0;         // those before now: the first ones
  TReportDoc doc_;
};
