#include <gtest/gtest.h>

#include "TestSupport.h"
#include "common/TimeEntry.h"
#include "platform/core/DateTime.h"
#include "platform/core/Locale.h"

namespace {

using testsupport::LocaleGuard;

struct FixedCase {
  double Value;
  const char* Text;
};

// Expected texts worked out by hand from the exact decimal value of each
// double: 15 significant digits, a halfway digit rounded up, 15 decimals.
const FixedCase kFixedCases[] = {
    {36528 + 8.0 / 24, "36528.333333333300000"},                         // 3 Jan 2000 08:00
    {36528 + 17.0 / 24, "36528.708333333300000"},                        // 17:00
    {36536 + (13 * 3600 + 5 * 60) / 86400.0, "36536.545138888900000"},   // 13:05
    {36532 + (15 * 3600 + 15 * 60) / 86400.0, "36532.635416666700000"},  // 15:15
    {36539.625, "36539.625000000000000"},
    {36528.99999999999, "36529.000000000000000"},   // the carry runs into the day
    {36528 + 1.0 / 2048, "36528.000488281300000"},  // exactly halfway: up
    {0.0, "0.000000000000000"},
    {-1.5, "-1.500000000000000"},
    {6e-16, "0.000000000000001"},  // no more than 15 decimals
    {1e-17, "0.000000000000000"},
    {123456.789, "123456.789000000000000"},
};

TEST(TimeEntryTest, FixedFormatTable) {
  LocaleGuard dot('.');
  for (const FixedCase& c : kFixedCases) EXPECT_EQ(TimeEntryDateText(c.Value), c.Text) << c.Value;
}

TEST(TimeEntryTest, EntryIs22CharactersWithFlagLast) {
  LocaleGuard dot('.');
  const plat::TDateTime at = plat::EncodeDate(2024, 2, 29) + plat::EncodeTime(23, 59, 59, 999);
  const std::string in = MakeTimeEntry(at, kTimeEntryIn);
  const std::string out = MakeTimeEntry(at, kTimeEntryOut);
  ASSERT_EQ(in.size(), kTimeEntryLength);
  EXPECT_EQ(in.substr(0, 21), out.substr(0, 21));
  EXPECT_EQ(in.back(), '0');
  EXPECT_EQ(out.back(), '1');
  // Written entries of the same length sort as text in time order.
  EXPECT_LT(MakeTimeEntry(at - 1e-6, '1'), in);
}

// The one reading of a line, under either locale: a line of 22 characters,
// the first 21 with "." or "," as the separator, character 22 the flag ("0"
// IN, any other OUT).
TEST(TimeEntryTest, ReadingTable) {
  using R = TTimeEntryRead;
  struct Case {
    const char* line;
    R result;
    double time = 0;     // Entry
    bool out = false;    // Entry
    char separator = 0;  // Entry
  };
  const Case cases[] = {
      {"36528.3333333333000000", R::Entry, 36528.3333333333, false, '.'},
      {"36528,3333333333000001", R::Entry, 36528.3333333333, true, ','},
      {"36528.3333333333000002", R::Entry, 36528.3333333333, true, '.'},  // hand-edited flags are OUT
      {"36528,333333333300000x", R::Entry, 36528.3333333333, true, ','},
      {"000000000000000365280", R::NoEntry},  // 21 characters: no flag
      {"", R::NoEntry},
      // Longer lines, whatever their first 22 characters.
      {"36528.3333333333000000 ", R::NoEntry},
      {"36530,4000000000000000X", R::NoEntry},
      {"36528.x333333333000000x", R::NoEntry},
      {"0000000000000000365280", R::Entry, 36528, false, 0},  // no separator at all
      // Only the five-digit day serials, 18 May 1927 to 13 October 2173, are
      // entries: the days of the lines of 22 characters that writers make.
      {"10000.0000000000000000", R::Entry, 10000, false, '.'},
      {"99999,9999999999000001", R::Entry, 99999.9999999999, true, ','},
      {"9999.99999999999000000", R::NoEntry},
      {"09999.9999999999000000", R::NoEntry},
      {"00000.0000000000000001", R::NoEntry},
      {"0000000000000003652800", R::NoEntry},  // 365280: the year 2900
      {"100000.000000000000000", R::NoEntry},
      // A time of 30 December 1899 typed in by hand: its negative serial
      // counts its fraction forward, so the numbers of the two would sort
      // OUT before IN.
      {"-0.0700000000000000000", R::NoEntry},
      {"-0.4700000000000000001", R::NoEntry},
      // Numbers that are no date and time of the calendar.
      {"-700000.00000000000000", R::NoEntry},
      {"-693594.00000000000000", R::NoEntry},
      {"2958466.00000000000000", R::NoEntry},
      {"9999999999999999999990", R::NoEntry},
      // No numbers.
      {"36528.x333333333000000", R::NoNumber},
      {"1e30000000000000000000", R::NoNumber},  // beyond a double
      {"36528,3333.33333000000", R::NoNumber},  // both separators
      {"36528;3333333333000000", R::NoNumber},
      {"--------------------0", R::NoEntry},  // too short to be read
      {"---------------------0", R::NoNumber},
  };
  for (const char separator : {'.', ','}) {
    LocaleGuard locale(separator);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string("locale '") + separator + "', line '" + c.line + "'");
      TTimeEntry e;
      e.Time = -1;
      ASSERT_EQ(ReadTimeEntry(c.line, e), c.result);
      if (c.result != R::Entry) {
        EXPECT_EQ(e.Time, -1) << "set for no entry";
        continue;
      }
      EXPECT_DOUBLE_EQ(e.Time, c.time);
      EXPECT_EQ(e.Out, c.out);
      EXPECT_EQ(e.Separator, c.separator);
    }
  }
}

// What a writer makes of a date-time is read back as an entry when it is a
// line of 22 characters, a day from 18 May 1927 to 13 October 2173; any
// other line it would make, a negative serial among them, is no entry.
TEST(TimeEntryTest, WrittenEntriesOfTheirDaysReadBack) {
  LocaleGuard dot('.');
  const struct {
    double time;
    size_t length;  // of the written entry
    bool entry;
  } cases[] = {
      {9999.5, 21, false},
      {9999.9999999999996, 22, true},  // rounded up to day 10000
      {10000, 22, true},
      {plat::EncodeDate(1927, 5, 18), 22, true},
      {plat::EncodeDate(2173, 10, 13) + plat::EncodeTime(23, 59, 59, 999), 22, true},
      {99999.99999999999, 23, false},  // rounded up to day 100000
      {100000, 23, false},
      {-0.07, 19, false},
      {-1234.5, 22, false},
  };
  for (const auto& c : cases) {
    const std::string written = MakeTimeEntry(c.time, kTimeEntryOut);
    SCOPED_TRACE(written);
    EXPECT_EQ(written.size(), c.length);
    TTimeEntry e;
    EXPECT_EQ(IsTimeEntry(written, e), c.entry);
  }
  EXPECT_EQ(plat::DateToStr(kTimeEntryFirstDay), "5/18/1927");
  EXPECT_EQ(plat::DateToStr(kTimeEntryEndDay), "10/14/2173");
}

TEST(TimeEntryTest, ReadsWhatEitherLocaleWrote) {
  const plat::TDateTime at = plat::EncodeDate(2011, 7, 4) + plat::EncodeTime(9, 30, 15, 250);
  for (const char written : {'.', ','}) {
    for (const char reading : {'.', ','}) {
      std::string entry;
      {
        LocaleGuard locale(written);
        entry = MakeTimeEntry(at, kTimeEntryOut);
      }
      LocaleGuard locale(reading);
      EXPECT_EQ(entry[5], written);
      const TTimeEntry e = TimeEntryOf(entry);
      EXPECT_NEAR(e.Time, at, 1e-10);
      EXPECT_TRUE(e.Out);
      EXPECT_EQ(e.Separator, written);
    }
  }
}

TEST(TimeEntryTest, WritesTheSeparatorItIsGiven) {
  LocaleGuard comma(',');
  EXPECT_EQ(MakeTimeEntry(36528 + 8.0 / 24, '0'), "36528,3333333333000000");
  EXPECT_EQ(MakeTimeEntry(36528 + 8.0 / 24, '0', '.'), "36528.3333333333000000");
  EXPECT_EQ(TimeEntryDateText(-1.5, '.'), "-1.500000000000000");
  // The separator of a new file: the locale's when it is one of ours, ","
  // under any other.
  EXPECT_EQ(LocaleTimeEntrySeparator(), ',');
  for (const char separator : {'.', '\''}) {
    LocaleGuard other(separator);
    EXPECT_EQ(LocaleTimeEntrySeparator(), separator == '.' ? '.' : ',');
    EXPECT_EQ(MakeTimeEntry(36528.5, '1')[5], LocaleTimeEntrySeparator());
  }
}

TEST(TimeEntryTest, FileSeparatorIsThatOfItsFirstEntry) {
  LocaleGuard comma(',');
  const std::vector<std::string> dotFile = {"junk", "36528.3333333333000000", "36529,3333333333000000"};
  EXPECT_EQ(TimeFileSeparator(dotFile), '.');
  const std::vector<std::string_view> commaFile = {"", "36528,3333333333000000", "36529.3333333333000000"};
  EXPECT_EQ(TimeFileSeparator(commaFile), ',');
  // No entry with a separator: the locale's.
  EXPECT_EQ(TimeFileSeparator(std::vector<std::string>{}), ',');
  EXPECT_EQ(TimeFileSeparator(std::vector<std::string>{"-700000.00000000000000", "0000000000000000365280"}), ',');
  LocaleGuard dot('.');
  EXPECT_EQ(TimeFileSeparator(std::vector<std::string>{"x"}), '.');
}

TEST(TimeEntryTest, ErrorShowsTheLineWhole) {
  EXPECT_THROW(TimeEntryOf("x"), std::invalid_argument);
  EXPECT_THROW(TimeEntryOf("-700000.00000000000000"), std::invalid_argument);
  const std::string withNul = "36528.3" + std::string(1, '\0') + "33333330000000";
  try {
    TimeEntryOf(withNul);
    ADD_FAILURE() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "'36528.3\\x0033333330000000' is not a valid time entry");
  }
  EXPECT_EQ(TimeEntryError(std::string("a\tb\x7F") + "c\xE9"), "'a\\x09b\\x7Fc\xE9' is not a valid time entry");
}

TEST(TimeEntryTest, FloatToStrFixedPrecisionAndDigits) {
  LocaleGuard dot('.');
  EXPECT_EQ(plat::FloatToStrFixed(2.5, 1, 0), "3");
  EXPECT_EQ(plat::FloatToStrFixed(1234.5678, 6, 2), "1234.57");
  EXPECT_EQ(plat::FloatToStrFixed(1234.5678, 3, 2), "1230.00");
  EXPECT_EQ(plat::FloatToStrFixed(0.125, 15, 2), "0.13");
  EXPECT_EQ(plat::FloatToStrFixed(-0.001, 15, 2), "0.00");
  EXPECT_EQ(plat::FloatToStrFixed(99.96, 15, 1), "100.0");
}

}  // namespace
