// The report builders: pairing of IN and OUT entries, hours of a day, and
// the lines of the time card and of the daily and weekly hours reports.
#include "server/core/Reports.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "common/StoredNumber.h"
#include "common/TimeEntry.h"
#include "platform/core/Locale.h"
#include "server/core/EditorCore.h"
#include "server/core/EmployeeRecord.h"

namespace {

constexpr char kDash = '\x97';  // the dash of code page 1252
// Same width as kGap, so the OUT column starts at the same place on every row; "AI" sits one
// character into the gap, which is where TimeCardRowText reports it.
constexpr const char* kInRangeStartGap = " AI       ";
constexpr const char* kGap = "          ";
// Three characters, like the three spaces used when there is no " AO", so the hours column stays
// aligned.
constexpr const char* kOutRangeEndGap = " AO";
// Width each IN and OUT column is padded to.
constexpr size_t kEntryColumn = 22;

// "%<width>.<decimals>f" and "%<width>.<decimals>m".
std::string F(size_t width, int decimals, double value) {
  // The value is right-aligned in a field of `width` characters; M does the same with currency
  // text.
  return plat::PadLeft(plat::FixedText(value, decimals), width);
}
std::string M(size_t width, int decimals, double value) {
  return plat::PadLeft(plat::CurrencyText(value, decimals), width);
}
std::string Spaces(size_t n) { return std::string(n, ' '); }
std::string Dashes(size_t n) { return std::string(n, kDash); }

// The hours over a limit (none below it).
double Excess(double hours, double limit) { return hours > limit ? hours - limit : 0; }

// "%.2f" and back.
double RoundTo2(double value) { return plat::StrToFloat(plat::FixedText(value, 2)); }

// Date, a space, then time: the text of an Entry or RangeEdge side in a time card column.
std::string DateTimeText(plat::TDateTime dt) { return plat::DateToStr(dt) + " " + plat::TimeToStr(dt); }

// TimeCard, and any value that matches no case, falls through to the time card title; NewReport
// range-checks its kind before casting, so only 0..3 reach the other cases.
const char* Title(TReportKind kind) {
  switch (kind) {
    case TReportKind::DailyOverTime:
      return "Daily OverTime Report";
    case TReportKind::Daily:
      return "Daily Report";
    case TReportKind::WeeklyOverTime:
      return "Weekly OverTime Report";
    case TReportKind::Weekly:
      return "Weekly Report";
    case TReportKind::TimeCard:
      break;
  }
  return "Time Card Report";
}

// The index of the first of the first `count` punches (in time order) at
// or after t; `count` when there is none.
size_t FirstAtOrAfter(const std::vector<TPunch>& punches, size_t count, plat::TDateTime t) {
  // `count` must not exceed punches.size(). lower_bound needs the punches in time order, which
  // SetTimeEntryList provides. Example: times 1, 2, 2, 3 with t = 2 give index 1; with t = 4 they
  // give `count`.
  const auto end = punches.begin() + static_cast<std::ptrdiff_t>(count);
  return static_cast<size_t>(
      std::lower_bound(punches.begin(), end, t, [](const TPunch& p, plat::TDateTime at) { return p.Time < at; }) -
      punches.begin());
}

// Called in HoursRows after all the day rows are added, so a bad wage throws and the whole report
// is lost, not just the totals.
double Wage(const std::string& text, const std::string& employee) {
  double v = 0;
  if (!TryStoredTextToFloat(text, v))
    throw std::invalid_argument("The wage '" + text + "' of " + employee + " is not a valid floating point value");
  return v;
}

}  // namespace

// ---- TReportDoc ---------------------------------------------------------------

void TReportDoc::Clear() {
  // Resets the page-break flag too, so a builder reused for another report starts from nothing;
  // BuildReport calls this first.
  items_.clear();
  PageBreaksBeforeEmployees = false;
}

// Tag 0, so these items never get a page break; only AddNLTag with kEmployeeTag produces one.
void TReportDoc::AddNL(std::string text, int style, int para) { AddNLTag(std::move(text), style, para, 0); }

void TReportDoc::AddNLTag(std::string text, int style, int para, int tag) {
  items_.push_back(TReportItem{std::move(text), style, para, tag});
}

std::vector<std::string> TReportDoc::Paragraphs() const {
  std::vector<std::string> lines;
  for (const TReportItem& item : items_) {
    // A continuing item appends to the previous line; a continuing item that comes first starts a
    // line of its own.
    if (item.Para == kParaContinue && !lines.empty())
      lines.back() += item.Text;
    else
      lines.push_back(item.Text);
  }
  return lines;
}

// ---- Options --------------------------------------------------------------------

TReportOptions ReadReportOptions(TEditorCore& core) {
  TReportOptions o;
  core.ReadOT(o.DailyOT, o.WeeklyOT);
  o.HideZeroHourDays = core.HideZeroHourDaysEnabled();
  o.IncludeCoInfo = core.IncludeCoInfo();
  core.ReadCoInfo(o.CoInfo[0], o.CoInfo[1], o.CoInfo[2]);
  // Only the exact text "TRUE" turns page breaks on; any other text leaves them off.
  o.PageBreaksForAllEmps = core.ReadPageBreaksForAllEmps() == "TRUE";
  return o;
}

// ---- TReportBuilder -------------------------------------------------------------

TReportBuilder::TReportBuilder(std::vector<std::string> employees, TReportOptions options, TTimeFileLoader loader,
                               plat::TDateTime now)
    : employees_(std::move(employees)), options_(std::move(options)), loader_(std::move(loader)), now_(now) {}

// With no EmployeeList the builder has no employees, and every report holds only its frame. The
// lambda keeps a reference to core, so the core must outlive the builder.
TReportBuilder::TReportBuilder(TEditorCore& core)
    : TReportBuilder(
          core.EmployeeList ? core.EmployeeList->Lines() : std::vector<std::string>(), ReadReportOptions(core),
          [&core](const std::string& name) { return core.LoadTimeFile(name); }, plat::Now()) {}

std::string TReportBuilder::HoursBetweenText(plat::TDateTime t1, plat::TDateTime t2) {
  // t2 - t1 is in days, so this yields hours: half a day gives 12. Going through text means
  // HoursBetween carries exactly the precision of the printed value.
  return plat::FloatToStr((t2 - t1) * 24 * 60 * 60 / 3600);
}

double TReportBuilder::HoursBetween(plat::TDateTime t1, plat::TDateTime t2) {
  return plat::StrToFloat(HoursBetweenText(t1, t2));
}

void TReportBuilder::SetTimeEntryList(plat::TStringList entries) {
  // This text sort is the order kept in timeEntryList_; the punches are then re-sorted by time
  // below.
  entries.Sort();
  std::vector<TPunch> punches;
  for (const std::string& entry : entries) {
    TTimeEntry e;
    switch (ReadTimeEntry(entry, e)) {
      case TTimeEntryRead::Entry:
        punches.push_back(TPunch{e.Time, e.Out});
        break;
      case TTimeEntryRead::NoEntry:
        break;
      case TTimeEntryRead::NoNumber:
        throw std::invalid_argument(TimeEntryError(entry));
    }
  }
  // In time order: the text order of a file that mixes both separators is
  // not. Equal times keep the text order (IN before OUT).
  std::stable_sort(punches.begin(), punches.end(), [](const TPunch& a, const TPunch& b) { return a.Time < b.Time; });
  // Entries at or after the moment of building have not happened yet.
  pastCount_ = FirstAtOrAfter(punches, punches.size(), now_);
  timeEntryList_ = std::move(entries);
  punches_ = std::move(punches);
}

std::vector<TTimeCardRow> TReportBuilder::PairEntries(plat::TDateTime rangeStart, plat::TDateTime rangeEnd) const {
  // An open IN is counted to the end of the range, or to now when the range
  // ends later (hours not yet worked are not counted); never back past
  // where it starts.
  const plat::TDateTime openEnd = std::min(rangeEnd, now_);
  auto openRow = [&](TTimeCardRow::TSide inSide, plat::TDateTime from) {
    TTimeCardRow row;
    row.InSide = inSide;
    row.In = from;
    row.OutSide = TTimeCardRow::RangeEdge;
    // When the range starts after now, `from` (the range start) is later than openEnd, so Out
    // equals In and the row counts 0 hours rather than negative ones.
    row.Out = std::max(from, openEnd);
    row.HasHours = true;
    row.Hours = HoursBetween(row.In, row.Out);
    return row;
  };

  // Only the entries that have happened pair. Of those, an entry followed
  // by one before the range gives no row, nor does one at or after the
  // range; so only the last entry before the range and those inside it
  // are looked at (for any order of the range's ends), and a day of a long
  // file costs what its own entries cost.
  const size_t n = pastCount_;
  const auto [low, high] = std::minmax(rangeStart, rangeEnd);
  // Steps back one to the last entry before `low`; when there is none, the index stays 0. Example:
  // times 5, 10, 15 with low = 12 give 2, so `first` is 1 (the entry at 10).
  const size_t first = std::max<size_t>(FirstAtOrAfter(punches_, n, low), 1) - 1;
  const size_t end = FirstAtOrAfter(punches_, n, high);

  std::vector<TTimeCardRow> rows;
  for (size_t i = first; i < end; ++i) {
    const TPunch& p = punches_[i];
    const TPunch* prev = i > 0 ? &punches_[i - 1] : nullptr;
    // `next` is bounded by pastCount_, so an OUT still in the future is not seen and its IN counts
    // as open.
    const TPunch* next = i + 1 < n ? &punches_[i + 1] : nullptr;
    const bool inRange = p.Time >= rangeStart && p.Time < rangeEnd;
    // The IN is still open at the end of the range: it is the last entry,
    // or its OUT lies after the range.
    const bool openAtEnd = !next || (next->Out && next->Time >= rangeEnd);

    // IN inside the range: open to the edge, paired with its following OUT (which then lies inside
    // the range), or followed by another IN, which gives a row with a missing OUT and no hours.
    if (!p.Out && inRange) {
      if (openAtEnd) {
        rows.push_back(openRow(TTimeCardRow::Entry, p.Time));
      } else if (next->Out) {
        TTimeCardRow row;
        row.In = p.Time;
        row.Out = next->Time;
        row.HasHours = true;
        row.Hours = HoursBetween(row.In, row.Out);
        rows.push_back(row);
      } else {
        TTimeCardRow row;
        row.In = p.Time;
        row.OutSide = TTimeCardRow::Missing;
        rows.push_back(row);
      }
    } else if (p.Out && inRange) {
      // An OUT with no IN before it, or after another OUT, gives a row with a missing IN and no
      // hours.
      if (!prev || prev->Out) {
        TTimeCardRow row;
        row.InSide = TTimeCardRow::Missing;
        row.Out = p.Time;
        rows.push_back(row);
      } else if (prev->Time < rangeStart) {
        TTimeCardRow row;
        row.InSide = TTimeCardRow::RangeEdge;
        row.In = rangeStart;
        row.Out = p.Time;
        row.HasHours = true;
        row.Hours = HoursBetween(row.In, row.Out);
        rows.push_back(row);
      }
      // After an IN inside the range the IN's row shows the pair.
    } else if (!p.Out && p.Time < rangeStart && openAtEnd) {
      // An IN before the range that spans all of it. An IN followed by
      // another IN counts nothing, wherever the second one lies.
      rows.push_back(openRow(TTimeCardRow::RangeEdge, rangeStart));
    }
  }
  return rows;
}

double TReportBuilder::CalcHours(plat::TDateTime fromDay, plat::TDateTime toDay) const {
  double sum = 0;
  // toDay + 1 makes the range cover all of the last day: fromDay = toDay = D covers [D, D + 1).
  for (const TTimeCardRow& row : PairEntries(fromDay, toDay + 1))
    if (row.HasHours) sum += row.Hours;
  // The per-row hours are summed first and only the sum is rounded.
  return RoundTo2(sum);
}

std::string TReportBuilder::TimeCardRowText(const TTimeCardRow& row, size_t* aiAt, size_t* aoAt) {
  auto column = [](TTimeCardRow::TSide side, plat::TDateTime dt) {
    return plat::PadRight(side == TTimeCardRow::Missing ? kMissingEntry : DateTimeText(dt), kEntryColumn);
  };
  std::string text = column(row.InSide, row.In);
  // The "A" of " AI" follows the 22-character IN column plus one space, so it is at position 23.
  if (aiAt) *aiAt = row.InSide == TTimeCardRow::RangeEdge ? text.size() + 1 : std::string::npos;
  text += row.InSide == TTimeCardRow::RangeEdge ? kInRangeStartGap : kGap;
  text += column(row.OutSide, row.Out);
  // 22 + 10 + 22 characters precede the " AO" gap, so "AO" starts at 55. The full row is 22 + 10 +
  // 22 + 3 + 13 = 70 characters, the width of the time card's rule.
  if (aoAt) *aoAt = row.OutSide == TTimeCardRow::RangeEdge ? text.size() + 1 : std::string::npos;
  text += row.OutSide == TTimeCardRow::RangeEdge ? kOutRangeEndGap : "   ";
  text += row.HasHours ? F(13, 3, row.Hours) : Spaces(13);
  return text;
}

void TReportBuilder::AddMarkedReportLine(const std::string& text) {
  const size_t ai = text.find("AI");
  // "AO" is looked for only after the "AI", so the two markers are split in order.
  const size_t ao = text.find("AO", ai == std::string::npos ? 0 : ai + 2);
  AddMarkedReportLine(text, ai, ao);
}

void TReportBuilder::AddMarkedReportLine(const std::string& text, size_t aiAt, size_t aoAt) {
  // The first piece starts the line, the others continue it.
  int para = kParaLeft;
  size_t from = 0;
  // Emits text[from, to) in `style`, skipping empty pieces, and moves `from` to `to`; every piece
  // after the first continues the line.
  auto add = [&](size_t to, int style) {
    if (to > from) {
      doc_.AddNL(text.substr(from, to - from), style, para);
      para = kParaContinue;
    }
    from = to;
  };
  for (size_t at : {aiAt, aoAt}) {
    // A marker that is missing, overlaps the previous one or would run past the text is left in
    // normal style.
    if (at == std::string::npos || at < from || at + 2 > text.size()) continue;
    add(at, rsNormal);
    add(at + 2, rsMarker);
  }
  add(text.size(), rsNormal);
  // An empty text still adds one empty line.
  if (para == kParaLeft) doc_.AddNL("", rsNormal, kParaLeft);
}

bool TReportBuilder::HasConsecutiveFlags() const {
  // Every punch is checked, including those not yet happened: two neighbours in time order with
  // the same IN/OUT flag trigger the warning.
  for (size_t i = 1; i < punches_.size(); ++i)
    if (punches_[i].Out == punches_[i - 1].Out) return true;
  return false;
}

TReportDoc TReportBuilder::Build(TReportKind kind, plat::TDateTime startDay, plat::TDateTime endDay) {
  if (kind == TReportKind::TimeCard) return OldReport(startDay, endDay);
  // Kinds 0..3 map onto NewReport's integer kinds.
  return NewReport(static_cast<int>(kind), startDay, endDay);
}

TReportDoc TReportBuilder::BuildReport(const char* title, plat::TDateTime startDay, plat::TDateTime endDay,
                                       const char* header,
                                       const std::function<void(const std::vector<std::string>& fields)>& rows) {
  doc_.Clear();
  doc_.AddNL(title, rsTitle, kParaCentred);
  doc_.AddNL(plat::DateToStr(startDay) + " - " + plat::DateToStr(endDay), rsDateRange, kParaCentred);
  if (options_.IncludeCoInfo)
    for (const std::string& line : options_.CoInfo)
      if (!line.empty()) doc_.AddNL(line, rsCompany, kParaCentred);
  doc_.AddNL("", rsNormal, kParaLeft);

  bool first = true;
  for (const std::string& record : employees_) {
    const std::vector<std::string> f = emp::SplitRecord(record);
    // Only the exact text "0" leaves an employee out; any other value, including an empty field,
    // includes them.
    if (f[emp::ReportFlag] == "0") continue;
    doc_.AddNL("", rsNormal, kParaLeft);
    doc_.AddNL("", rsNormal, kParaLeft);
    doc_.AddNL("", rsTitle, kParaLeft);
    // The first employee gets tag 0, so no page break comes before the first heading.
    doc_.AddNLTag(f[emp::FirstName] + " " + f[emp::LastName], rsEmployee, kParaLeft, first ? 0 : kEmployeeTag);
    first = false;
    if (!f[emp::EmployeeNumber].empty()) doc_.AddNL(f[emp::EmployeeNumber], rsEmployee, kParaLeft);
    if (!f[emp::Street].empty()) doc_.AddNL(f[emp::Street], rsEmployee, kParaLeft);
    // The city line appears only when city, state and zip are all non-empty.
    if (!f[emp::City].empty() && !f[emp::State].empty() && !f[emp::Zip].empty())
      doc_.AddNL(f[emp::City] + ", " + f[emp::State] + " " + f[emp::Zip], rsEmployee, kParaLeft);
    doc_.AddNL("", rsNormal, kParaLeft);
    doc_.AddNL(header, rsHeader, kParaLeft);
    doc_.AddNL("", rsNormal, kParaLeft);

    try {
      // A loader failure other than std::invalid_argument passes through unchanged; a bad entry
      // line is rethrown with the employee's error text.
      SetTimeEntryList(loader_(f[emp::TimeFile]));
    } catch (const std::invalid_argument& e) {
      throw std::invalid_argument(emp::TimeFileErrorText(e.what(), f));
    }
    if (HasConsecutiveFlags()) {
      doc_.AddNL("", rsNormal, kParaLeft);
      doc_.AddNL("********** WARNING - Consecutive IN or OUT entries Found. ***********", rsNormal, kParaLeft);
      doc_.AddNL("********** Please use the Editor to correct the Date/Time ***********", rsNormal, kParaLeft);
      doc_.AddNL("******************* entries for this employee. **********************", rsNormal, kParaLeft);
      doc_.AddNL("", rsNormal, kParaLeft);
    }
    rows(f);
  }

  doc_.AddNL("", rsNormal, kParaLeft);
  // The flag only tells the window whether to break before items tagged kEmployeeTag.
  doc_.PageBreaksBeforeEmployees = options_.PageBreaksForAllEmps;
  return doc_;
}

TReportDoc TReportBuilder::OldReport(plat::TDateTime startDay, plat::TDateTime endDay) {
  // Dropping the time of day makes the range start at midnight of startDay.
  startDay = std::floor(startDay);
  endDay = std::floor(endDay);
  return BuildReport(Title(TReportKind::TimeCard), startDay, endDay, kTimeCardHeader,
                     [&](const std::vector<std::string>&) { TimeCardRows(startDay, endDay); });
}

void TReportBuilder::TimeCardRows(plat::TDateTime startDay, plat::TDateTime endDay) {
  double total = 0;
  for (const TTimeCardRow& row : PairEntries(startDay, endDay + 1)) {
    // The markers are found where the row puts them, never inside a date.
    size_t ai = 0, ao = 0;
    const std::string text = TimeCardRowText(row, &ai, &ao);
    AddMarkedReportLine(text, ai, ao);
    if (row.HasHours) total += row.Hours;
  }
  doc_.AddNL(std::string(70, '_'), rsTotal, kParaLeft);
  // "TOTAL" plus a 65-wide field gives 70 characters, matching the rule above.
  doc_.AddNL("TOTAL" + F(65, 2, total), rsTotal, kParaLeft);
}

TReportDoc TReportBuilder::NewReport(int kind, plat::TDateTime startDay, plat::TDateTime endDay) {
  if (kind < 0 || kind > 3) throw std::invalid_argument("Unknown report kind " + std::to_string(kind));
  startDay = std::floor(startDay);
  endDay = std::floor(endDay);
  // Kinds 0 and 2 get the second column for overtime hours.
  const bool overtime = kind == 0 || kind == 2;
  return BuildReport(
      Title(static_cast<TReportKind>(kind)), startDay, endDay,
      overtime ? "Date                       Hours           OT Hours" : "Date                       Hours",
      [&](const std::vector<std::string>& f) { HoursRows(kind, startDay, endDay, f); });
}

void TReportBuilder::HoursRows(int kind, plat::TDateTime startDay, plat::TDateTime endDay,
                               const std::vector<std::string>& f) {
  const bool weekly = kind == 2 || kind == 3;
  const bool hide = options_.HideZeroHourDays;
  double regular = 0, overtime = 0;  // totals (kinds 1 and 3: all hours in `regular`)
  double block = 0;
  int blockDays = 0;

  // Each CalcHours call pairs that day's entries afresh, so a day costs only its own entries.
  for (plat::TDateTime day = startDay; day <= endDay; day += 1) {
    const double hours = CalcHours(day, day);
    // 10 + 17 characters put the hours at column 27, under the header's "Hours".
    std::string line = plat::PadRight(plat::DateToStr(day), 10) + Spaces(17);
    if (kind == 0) {
      const double over = Excess(hours, options_.DailyOT);
      // Hours up to DailyOT count as regular and the rest as overtime: 10 hours with DailyOT 8
      // give 8.00 and 2.00.
      line += F(5, 2, std::min(hours, options_.DailyOT)) + Spaces(14) + F(5, 2, over);
      regular += std::min(hours, options_.DailyOT);
      overtime += over;
    } else if (kind == 2) {
      // Kind 2 adds nothing to the totals per day; its totals come from the weekly blocks below.
      line += F(5, 2, hours) + Spaces(19);
    } else {
      line += F(5, 2, hours);
      regular += hours;
    }
    // A hidden zero-hour day still advances the block, so weeks keep their seven-day length.
    if (!(hide && hours == 0)) doc_.AddNL(line, rsNormal, kParaLeft);
    if (!weekly) continue;

    block += hours;
    // A block closes after seven days or on endDay: a ten-day range gives blocks of 7 and 3, and
    // the short last block is still measured against the full WeeklyOT.
    if (++blockDays < 7 && day + 1 <= endDay) continue;
    // A hidden zero block is still reset below.
    if (!(hide && block == 0)) {
      if (kind == 3) {
        doc_.AddNL(Spaces(26) + Dashes(6), rsTotal, kParaLeft);
        doc_.AddNL(Spaces(26) + F(6, 2, block), rsTotal, kParaLeft);
        doc_.AddNL(Spaces(26), rsTotal, kParaLeft);
        // The dashes continue the line of 26 spaces in header style, closing the week's total.
        doc_.AddNL(Dashes(6), rsHeader, kParaContinue);
      } else {
        // A block of 45 hours with WeeklyOT 40 gives 40.00 regular and 5.00 overtime.
        const double over = Excess(block, options_.WeeklyOT);
        doc_.AddNL(Spaces(27) + Dashes(24), rsTotal, kParaLeft);
        doc_.AddNL(Spaces(26) + F(6, 2, std::min(block, options_.WeeklyOT)) + Spaces(13) + F(6, 2, over), rsTotal,
                   kParaLeft);
        doc_.AddNL(Spaces(27), rsTotal, kParaLeft);
        doc_.AddNL(Dashes(24), rsHeader, kParaContinue);
        regular += std::min(block, options_.WeeklyOT);
        overtime += over;
      }
      doc_.AddNL("", rsNormal, kParaLeft);
    }
    block = 0;
    blockDays = 0;
  }

  const std::string employee = f[emp::FirstName] + " " + f[emp::LastName];
  const double wage = Wage(f[emp::Wage], employee);
  // Kinds 1 and 3: a single column of 32 characters, with label plus field width always summing to
  // 32; gross pay is regular hours times wage.
  if (kind == 1 || kind == 3) {
    doc_.AddNL(Dashes(32), rsTotal, kParaLeft);
    doc_.AddNL("Total Hours" + F(21, 2, regular), rsTotal, kParaLeft);
    doc_.AddNL("Wages" + M(27, 2, wage), rsTotal, kParaLeft);
    doc_.AddNL("Hours x Wages" + M(19, 2, regular * wage), rsTotal, kParaLeft);
    doc_.AddNL(Dashes(32), rsTotal, kParaLeft);
    doc_.AddNL("Gross Pay" + M(23, 2, regular * wage), rsTotal, kParaLeft);
    doc_.AddNL(Dashes(32), rsHeader, kParaLeft);
  } else {
    // The overtime wage is parsed only for kinds 0 and 2, so a bad one fails only those reports.
    // The labelled lines are 51 characters wide, matching the rules.
    const double overtimeWage = Wage(f[emp::OvertimeWage], employee);
    doc_.AddNL(Dashes(51), rsTotal, kParaLeft);
    doc_.AddNL("Total Hours" + F(21, 2, regular) + F(19, 2, overtime), rsTotal, kParaLeft);
    doc_.AddNL("Wages" + M(27, 2, wage) + M(19, 2, overtimeWage), rsTotal, kParaLeft);
    doc_.AddNL("Hours x Wages" + M(19, 2, regular * wage) + M(19, 2, overtime * overtimeWage), rsTotal, kParaLeft);
    doc_.AddNL(Dashes(51), rsTotal, kParaLeft);
    doc_.AddNL("Gross Pay" + M(42, 2, regular * wage + overtime * overtimeWage), rsTotal, kParaLeft);
    doc_.AddNL(Dashes(51), rsHeader, kParaLeft);
  }
}
