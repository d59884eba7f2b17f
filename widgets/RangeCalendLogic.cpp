/*
 * Date arithmetic and grid geometry for the range calendar. Dates are truncated to whole days and
 * clamped between 1 January 1 and 31 December 9999, and months are stepped through one
 * year*12+month index. Selections can widen to weeks, and CalendarGeometry maps day numbers
 * relative to the shown month to cells and pixels and back.
 */
#include "widgets/RangeCalendLogic.h"

#include <algorithm>
#include <cmath>

namespace widgets::calendar {

using plat::DateParts;
using plat::DayOfWeek;
using plat::DaysInMonth;
using plat::DecodeDate;
using plat::EncodeDate;

TDateTime MinDate() { return EncodeDate(1, 1, 1); }
TDateTime MaxDate() { return EncodeDate(9999, 12, 31); }

TDateTime WholeDay(TDateTime dt) {
  // NaN maps to the earliest date instead of reaching the clamp.
  if (std::isnan(dt)) return MinDate();
  return std::clamp(std::trunc(dt), MinDate(), MaxDate());
}

namespace {

TDateTime Compose(long long year, int month, int day) {
  // The year is clamped before narrowing to int, and the day is limited to the month's length: day
  // 31 in February 2023 gives 28.
  year = std::clamp<long long>(year, 1, 9999);
  int y = static_cast<int>(year);
  return EncodeDate(y, month, std::clamp(day, 1, DaysInMonth(y, month)));
}

}  // namespace

TDateTime StepMonths(TDateTime date, int months) {
  DateParts p = DecodeDate(WholeDay(date));
  // Example: March 2024 plus 11 months gives index 2024*12+2+11 = 24301, which is year 24301/12 =
  // 2025 and month 24301%12+1 = 2, so February 2025.
  long long index = static_cast<long long>(p.Year) * 12 + (p.Month - 1) + months;
  index = std::clamp<long long>(index, 1 * 12, 9999LL * 12 + 11);
  return Compose(index / 12, static_cast<int>(index % 12) + 1, p.Day);
}

TDateTime ShiftDate(TDateTime date, int unit, int amount) {
  date = WholeDay(date);
  switch (unit) {
    case suYear: {
      DateParts p = DecodeDate(date);
      return Compose(static_cast<long long>(p.Year) + amount, p.Month, p.Day);
    }
    case suMonth:
      return StepMonths(date, amount);
    case suDay:
      return std::clamp(date + amount, MinDate(), MaxDate());
    default:
      return date;
  }
}

TDateTime WithDay(TDateTime date, int day) {
  DateParts p = DecodeDate(WholeDay(date));
  return Compose(p.Year, p.Month, day);
}

TDateTime CombineMonthAndDay(TDateTime monthSource, TDateTime daySource) {
  DateParts m = DecodeDate(WholeDay(monthSource));
  DateParts d = DecodeDate(WholeDay(daySource));
  return Compose(m.Year, m.Month, d.Day);
}

// The offset is 0 when the first of the month has DayOfWeek value 1.
int FirstWeekdayOffset(int year, int month) { return DayOfWeek(EncodeDate(year, month, 1)) - 1; }

int FirstRowWeekNumber(int year, int month) {
  TDateTime jan1 = EncodeDate(year, 1, 1);
  TDateTime first = EncodeDate(year, month, 1);
  // Counts days since 1 January plus that day's offset in its row, in whole weeks. With a 1
  // January DayOfWeek of 3 and February: (31+2)/7+1 = 5.
  return (static_cast<int>(first - jan1) + DayOfWeek(jan1) - 1) / 7 + 1;
}

WeekNumberCell WeekNumberForRow(int year, int month, int row) {
  int n = FirstRowWeekNumber(year, month) + row;
  if (n <= 53) return {n, false};
  // Weekday of 1 January of the next year, from 31 December of this one.
  int nextJan1 = DayOfWeek(EncodeDate(year, 12, 31)) % 7 + 1;
  // Rows past week 53 belong to the next year, flagged true.
  return {nextJan1 == 1 ? 1 : 2, true};
}

SelRange SelectionRange(TDateTime date, TDateTime anchor, TCaSelectType type) {
  TDateTime start = std::min(date, anchor);
  TDateTime end = std::max(date, anchor);
  if (type == stWeek) {
    // stWeek widens both ends to DayOfWeek 1..7; stWorkWeek below uses 2..6.
    start = start - DayOfWeek(start) + 1;
    end = end - DayOfWeek(end) + 7;
  } else if (type == stWorkWeek) {
    start = start - DayOfWeek(start) + 2;
    end = end - DayOfWeek(end) + 6;
  }
  return {start, end};
}

bool IsDaySelected(TDateTime day, TDateTime date, TDateTime anchor, bool multiSelect, TCaSelectType type) {
  // Without multiSelect the anchor is ignored, so only the date, widened by type, counts.
  SelRange r = SelectionRange(date, multiSelect ? anchor : date, type);
  return r.Start <= day && day <= r.End;
}

CellRect CalendarGeometry::Cell(int column, int row) const {
  int left = Frame + (column + (WeekColumn ? 1 : 0)) * CellWidth;
  int top = Frame + row * CellHeight;
  return {left, top, left + CellWidth, top + CellHeight};
}

CellRect CalendarGeometry::DayCell(int day) const {
  int index = day + Offset - 1;
  // The +2 skips the title and day-name rows. Day 1 with Offset 3 is column 3, row 2.
  return Cell(index % 7, index / 7 + 2);
}

CellRect CalendarGeometry::TitleRect() const {
  return {Frame, Frame, Frame + Columns() * CellWidth, Frame + CellHeight};
}

CellRect CalendarGeometry::DaysArea() const {
  CellRect first = Cell(0, 2);
  return {first.Left, first.Top, first.Left + 7 * CellWidth, first.Top + 6 * CellHeight};
}

bool CalendarGeometry::InDaysArea(int x, int y) const {
  CellRect a = DaysArea();
  return CellWidth > 0 && CellHeight > 0 && x >= a.Left && x < a.Right && y >= a.Top && y < a.Bottom;
}

int CalendarGeometry::DayAt(int x, int y) const {
  if (!InDaysArea(x, y)) return kNone;
  // This row still counts the two header rows; DayInRow subtracts them.
  int row = (y - Frame) / CellHeight;
  return DayInRow(x, row);
}

int CalendarGeometry::DayInRow(int x, int row) const {
  if (CellWidth <= 0) return kNone;
  int column = (x - DaysArea().Left) / CellWidth;
  column = std::clamp(column, 0, 6);
  return column + 7 * (row - 2) - Offset + 1;
}

AutoScrollStep AutoScrollForTrack(int trackPos) {
  static constexpr AutoScrollStep kSteps[7] = {{-12, 100}, {-4, 150}, {-1, 200}, {0, 0}, {1, 200}, {4, 150}, {12, 100}};
  // Position 3 is the resting thumb, so it and out-of-range positions give no step.
  if (trackPos < 0 || trackPos > 6) return {0, 0};
  return kSteps[trackPos];
}

}  // namespace widgets::calendar
