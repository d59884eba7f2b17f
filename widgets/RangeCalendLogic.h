// Display-free arithmetic of the month calendar (RangeCalend): date steps,
// week numbers, selection shapes, the cell grid and its hit test, and the
// month/year selector's steps. The control calls these; tests use them as
// plain tables.
#pragma once

#include "platform/core/DateTime.h"

namespace widgets {

enum TCaSelectType { stOneDay, stWeek, stWorkWeek };

namespace calendar {

using plat::TDateTime;

// The first and last day the calendar can show (1 January 0001 and
// 31 December 9999).
TDateTime MinDate();
TDateTime MaxDate();
// The whole day of a date-time, limited to MinDate()..MaxDate().
TDateTime WholeDay(TDateTime dt);

// Units of ShiftDate.
enum TShiftUnit { suYear = 1, suMonth = 2, suDay = 3 };

// Moves date by whole years, months (the year carried) or days; the day is
// limited to the resulting month's length and the result stays within the
// years 1..9999.
TDateTime ShiftDate(TDateTime date, int unit, int amount);
// The same day in the month n months away (day limited, years 1..9999).
TDateTime StepMonths(TDateTime date, int months);
// The date with its day replaced (limited to the month's length).
TDateTime WithDay(TDateTime date, int day);
// Year and month of the first, the day of the second, limited.
TDateTime CombineMonthAndDay(TDateTime monthSource, TDateTime daySource);

// Weekday of the 1st of the month: Sunday 0 .. Saturday 6.
int FirstWeekdayOffset(int year, int month);
// Week number of the first row of the month's grid: weeks start on Sunday,
// week 1 holds 1 January.
int FirstRowWeekNumber(int year, int month);

// What the week-number column shows in a row: the number and whether it is
// drawn in the neighbouring-month colour (a 54th week is the first or second
// week of the next year).
struct WeekNumberCell {
  int Number;
  bool OtherMonth;
};
WeekNumberCell WeekNumberForRow(int year, int month, int row);  // row 0..5

// Start (first) and end (second) of a selection.
struct SelRange {
  TDateTime Start;
  TDateTime End;
};
// The range between date and anchor, widened by the selection shape:
// stWeek to Sunday..Saturday, stWorkWeek to Monday..Friday.
SelRange SelectionRange(TDateTime date, TDateTime anchor, TCaSelectType type);
// Whether day is selected: with multiSelect the widened range between date
// and anchor; otherwise the day of date, its week or its work week.
bool IsDaySelected(TDateTime day, TDateTime date, TDateTime anchor, bool multiSelect, TCaSelectType type);

// A rectangle with exclusive right and bottom edges.
struct CellRect {
  int Left, Top, Right, Bottom;
};

// The cell grid: a title row, a day-name row and six week rows, seven day
// columns after an optional week-number column, inside a frame.
struct CalendarGeometry {
  int Frame = 1;
  int CellWidth = 0;
  int CellHeight = 0;
  bool WeekColumn = false;
  int Offset = 0;  // weekday of the 1st, Sunday 0

  static constexpr int kRows = 8;
  static constexpr int kNone = -100;  // "no day" (as the focused cell)

  int Columns() const { return WeekColumn ? 8 : 7; }
  // Cell of a day column (0..6, -1 for the week-number column) and row.
  CellRect Cell(int column, int row) const;
  // Cell of day d of the shown month (d may lie outside 1..length for the
  // neighbouring months' cells, as long as it is inside the 42 cells).
  CellRect DayCell(int day) const;
  CellRect TitleRect() const;  // row 0, all columns
  // The days area: rows 2..7 of the day columns.
  CellRect DaysArea() const;
  bool InDaysArea(int x, int y) const;
  // The day (of the shown month) whose cell holds the point, or kNone for
  // points outside the days area (the week-number column included).
  int DayAt(int x, int y) const;
  // The day of the column under x in the given row (no check of x).
  int DayInRow(int x, int row) const;
  int Width() const { return Columns() * CellWidth + 2 * Frame; }
  int Height() const { return kRows * CellHeight + 2 * Frame; }
};

// Auto-scroll of the month selector while its thumb is dragged: months per
// tick and the tick interval for a track position 0..6 (0 months: stop).
struct AutoScrollStep {
  int Months;
  int IntervalMs;
};
AutoScrollStep AutoScrollForTrack(int trackPos);

}  // namespace calendar
}  // namespace widgets
