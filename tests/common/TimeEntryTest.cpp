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
  EXPECT_FALSE(TimeEntryIsOut(in));
  EXPECT_TRUE(TimeEntryIsOut(out));
  // Written entries of the same length sort as text in time order.
  EXPECT_LT(MakeTimeEntry(at - 1e-6, '1'), in);
}

TEST(TimeEntryTest, ReadsTheFirst21CharactersBack) {
  LocaleGuard dot('.');
  const plat::TDateTime at = plat::EncodeDate(2011, 7, 4) + plat::EncodeTime(9, 30, 15, 250);
  plat::TDateTime back = 0;
  ASSERT_TRUE(TryTimeEntryDateTime(MakeTimeEntry(at, '1'), back));
  EXPECT_NEAR(back, at, 1e-10);
  EXPECT_EQ(TimeEntryDateTime("36528.3333333333000000"), 36528.3333333333);
  EXPECT_TRUE(TryTimeEntryDateTime("00000.0000000000000001", back));
  EXPECT_EQ(back, 0.0);
  for (const char* bad : {"", "abc", "36528,333333333300000", "36528.33333333330000X1", "--------------------0"})
    EXPECT_FALSE(TryTimeEntryDateTime(bad, back)) << bad;
  EXPECT_THROW(TimeEntryDateTime("x"), std::invalid_argument);
  // Numbers that are no date of the calendar read as no entry.
  for (const char* far : {"-800000.00000000000000", "-693594.0000000000000", "2958466.0000000000000",
                          "9999999999999999999990", "1e300000000000000000001"})
    EXPECT_FALSE(TryTimeEntryDateTime(far, back)) << far;
  try {
    TimeEntryDateTime("-800000.000000000000000");
    ADD_FAILURE() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "'-800000.0000000000000' is not a valid date and time");
  }
}

TEST(TimeEntryTest, CommaLocaleWritesAndReadsComma) {
  LocaleGuard comma(',');
  EXPECT_EQ(MakeTimeEntry(36528 + 8.0 / 24, '0'), "36528,3333333333000000");
  plat::TDateTime back = 0;
  EXPECT_TRUE(TryTimeEntryDateTime("36528,3333333333000000", back));
  EXPECT_DOUBLE_EQ(back, 36528.3333333333);
  // A file written under the other separator does not read.
  EXPECT_FALSE(TryTimeEntryDateTime("36528.3333333333000000", back));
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
