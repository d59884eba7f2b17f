#include <gtest/gtest.h>

#include "platform/core/DateTime.h"
#include "widgets/RangeCalendLogic.h"

namespace {

using namespace widgets;
using namespace widgets::calendar;
using plat::EncodeDate;

struct ShiftCase {
  int y, m, d, unit, amount, ey, em, ed;
};

TEST(RangeCalendLogic, ShiftDateClampsTheDay) {
  const ShiftCase cases[] = {
      {2001, 1, 31, suMonth, 1, 2001, 2, 28},    // Page Down from 31 January
      {2004, 1, 31, suMonth, 1, 2004, 2, 29},    // ... in a leap year
      {2000, 2, 29, suYear, 1, 2001, 2, 28},     // Ctrl+Page Down from 29 February 2000
      {2000, 2, 29, suYear, -4, 1996, 2, 29},    // a leap year keeps the 29th
      {2001, 3, 31, suMonth, -1, 2001, 2, 28},   // Page Up
      {2001, 12, 15, suMonth, 1, 2002, 1, 15},   // the year carried forward
      {2001, 1, 15, suMonth, -1, 2000, 12, 15},  // ... and back
      {2001, 5, 31, suMonth, 13, 2002, 6, 30},   // more than a year at once
      {2001, 1, 31, suDay, 1, 2001, 2, 1},       // Right on the last day
      {2001, 3, 1, suDay, -1, 2001, 2, 28},      // Left on the first
      {2001, 12, 28, suDay, 7, 2002, 1, 4},      // Down across the year
      {9999, 12, 31, suDay, 1, 9999, 12, 31},    // stays within 9999
      {1, 1, 1, suDay, -7, 1, 1, 1},
      {9999, 6, 15, suYear, 1, 9999, 6, 15},
      {1, 6, 15, suYear, -1, 1, 6, 15},
      {9999, 12, 10, suMonth, 1, 9999, 12, 10},
      {1, 1, 10, suMonth, -1, 1, 1, 10},
  };
  for (const auto& c : cases) {
    TDateTime got = ShiftDate(EncodeDate(c.y, c.m, c.d), c.unit, c.amount);
    EXPECT_EQ(got, EncodeDate(c.ey, c.em, c.ed))
        << c.y << "-" << c.m << "-" << c.d << " unit " << c.unit << " by " << c.amount;
  }
}

TEST(RangeCalendLogic, WholeDayDropsTheTime) {
  EXPECT_EQ(WholeDay(EncodeDate(2024, 5, 6) + 0.75), EncodeDate(2024, 5, 6));
  EXPECT_EQ(WholeDay(1e9), MaxDate());
  EXPECT_EQ(WholeDay(-1e9), MinDate());
}

TEST(RangeCalendLogic, FirstRowWeekNumberAndOffset) {
  struct Case {
    int y, m, offset, week;
  } cases[] = {
      {2024, 1, 1, 1},    // Monday 1 January
      {2024, 2, 4, 5},    // Thursday; 31 days + 1 - 1 = 31 -> 31/7 + 1
      {2023, 1, 0, 1},    // Sunday
      {2023, 12, 5, 48},  // Friday 1 December 2023: (334 + 0) / 7 + 1
      {2022, 3, 2, 10},   // 1 January 2022 is a Saturday: (59 + 6) / 7 + 1
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FirstWeekdayOffset(c.y, c.m), c.offset) << c.y << "-" << c.m;
    EXPECT_EQ(FirstRowWeekNumber(c.y, c.m), c.week) << c.y << "-" << c.m;
  }
}

TEST(RangeCalendLogic, FiftyFourthWeekShowsNextYearsWeek) {
  // 2000 starts on a Saturday and is a leap year: 31 December is a Sunday in
  // week 54; 1 January 2001 is a Monday, so that row shows 2.
  EXPECT_EQ(FirstRowWeekNumber(2000, 12), 49);
  EXPECT_EQ(WeekNumberForRow(2000, 12, 4).Number, 53);
  EXPECT_FALSE(WeekNumberForRow(2000, 12, 4).OtherMonth);
  WeekNumberCell w54 = WeekNumberForRow(2000, 12, 5);
  EXPECT_EQ(w54.Number, 2);
  EXPECT_TRUE(w54.OtherMonth);
  // 2005 starts on a Saturday; 31 December 2005 is a Saturday in week 53 and
  // 1 January 2006 a Sunday: the row after shows 1.
  EXPECT_EQ(FirstRowWeekNumber(2005, 12), 49);
  WeekNumberCell next = WeekNumberForRow(2005, 12, 5);
  EXPECT_EQ(next.Number, 1);
  EXPECT_TRUE(next.OtherMonth);
  // 9999 has no next year to ask: still answers.
  EXPECT_LE(WeekNumberForRow(9999, 12, 5).Number, 54);
}

TEST(RangeCalendLogic, SelectionShapes) {
  TDateTime wed = EncodeDate(2024, 5, 15);  // a Wednesday
  struct Case {
    TCaSelectType type;
    TDateTime start, end;
  } cases[] = {
      {stOneDay, wed, wed},
      {stWeek, EncodeDate(2024, 5, 12), EncodeDate(2024, 5, 18)},
      {stWorkWeek, EncodeDate(2024, 5, 13), EncodeDate(2024, 5, 17)},
  };
  for (const auto& c : cases) {
    SelRange r = SelectionRange(wed, wed, c.type);
    EXPECT_EQ(r.Start, c.start) << c.type;
    EXPECT_EQ(r.End, c.end) << c.type;
    EXPECT_TRUE(IsDaySelected(c.start, wed, wed, false, c.type));
    EXPECT_TRUE(IsDaySelected(c.end, wed, wed, false, c.type));
    EXPECT_FALSE(IsDaySelected(c.start - 1, wed, wed, false, c.type));
    EXPECT_FALSE(IsDaySelected(c.end + 1, wed, wed, false, c.type));
  }
  // A range in either order, widened at both ends.
  SelRange r = SelectionRange(EncodeDate(2024, 5, 5), EncodeDate(2024, 5, 2), stOneDay);
  EXPECT_EQ(r.Start, EncodeDate(2024, 5, 2));
  EXPECT_EQ(r.End, EncodeDate(2024, 5, 5));
  r = SelectionRange(EncodeDate(2024, 5, 22), EncodeDate(2024, 5, 8), stWeek);
  EXPECT_EQ(r.Start, EncodeDate(2024, 5, 5));
  EXPECT_EQ(r.End, EncodeDate(2024, 5, 25));
  // Without MultiSelect the anchor is ignored.
  EXPECT_FALSE(IsDaySelected(EncodeDate(2024, 5, 8), wed, EncodeDate(2024, 5, 8) - 1, false, stOneDay));
  EXPECT_TRUE(IsDaySelected(EncodeDate(2024, 5, 8), wed, EncodeDate(2024, 5, 7), true, stOneDay));
}

TEST(RangeCalendLogic, HitTest) {
  CalendarGeometry g;
  g.Frame = 1;
  g.CellWidth = 30;
  g.CellHeight = 20;
  g.Offset = 3;  // the 1st is a Wednesday
  struct Case {
    bool weekColumn;
    int x, y, day;
  } cases[] = {
      {false, 1, 41, -2},                                 // top-left cell: the previous month's last Sunday
      {false, 1 + 3 * 30, 41, 1},                         // the 1st
      {false, 1 + 3 * 30 + 29, 41 + 19, 1},               // its last pixel
      {false, 1 + 6 * 30, 41 + 20, 11},                   // Saturday of the second row
      {false, 1 + 6 * 30 + 29, 41 + 6 * 20 - 1, 39},      // last cell
      {false, 0, 50, CalendarGeometry::kNone},            // on the frame
      {false, 1 + 7 * 30, 50, CalendarGeometry::kNone},   // right of the grid
      {false, 50, 40, CalendarGeometry::kNone},           // day-name row
      {false, 50, 5, CalendarGeometry::kNone},            // title
      {false, 50, 41 + 6 * 20, CalendarGeometry::kNone},  // below the grid
      {false, -40, 50, CalendarGeometry::kNone},
      {true, 15, 50, CalendarGeometry::kNone},  // week-number column
      {true, 1 + 30, 41, -2},
      {true, 1 + 4 * 30, 41, 1},
      {true, 1 + 8 * 30, 50, CalendarGeometry::kNone},
  };
  for (const auto& c : cases) {
    g.WeekColumn = c.weekColumn;
    EXPECT_EQ(g.DayAt(c.x, c.y), c.day) << c.weekColumn << " " << c.x << "," << c.y;
    if (c.day != CalendarGeometry::kNone) {
      CellRect r = g.DayCell(c.day);
      EXPECT_TRUE(c.x >= r.Left && c.x < r.Right && c.y >= r.Top && c.y < r.Bottom);
    }
  }
  g.WeekColumn = true;
  EXPECT_EQ(g.Width(), 8 * 30 + 2);
  EXPECT_EQ(g.Height(), 8 * 20 + 2);
}

TEST(RangeCalendLogic, AutoScrollTable) {
  const AutoScrollStep expected[7] = {{-12, 100}, {-4, 150}, {-1, 200}, {0, 0}, {1, 200}, {4, 150}, {12, 100}};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(AutoScrollForTrack(i).Months, expected[i].Months) << i;
    EXPECT_EQ(AutoScrollForTrack(i).IntervalMs, expected[i].IntervalMs) << i;
  }
}

TEST(RangeCalendLogic, PopupMonthSteps) {
  EXPECT_EQ(StepMonths(EncodeDate(2001, 3, 31), -1), EncodeDate(2001, 2, 28));
  EXPECT_EQ(StepMonths(EncodeDate(2001, 3, 31), 12), EncodeDate(2002, 3, 31));
  EXPECT_EQ(StepMonths(EncodeDate(2001, 3, 31), -12), EncodeDate(2000, 3, 31));
  EXPECT_EQ(CombineMonthAndDay(EncodeDate(2001, 2, 1), EncodeDate(2001, 5, 31)), EncodeDate(2001, 2, 28));
}

}  // namespace
