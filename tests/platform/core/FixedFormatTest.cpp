#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>
#include <limits>

#include "platform/core/Locale.h"

namespace {

// The formats in force for one test, restored afterwards.
class FormatsGuard {
 public:
  explicit FormatsGuard(const plat::LocaleFormats& f) : saved_(plat::Locale()) { plat::SetLocale(f); }
  ~FormatsGuard() { plat::SetLocale(saved_); }

 private:
  plat::LocaleFormats saved_;
};

TEST(FixedFormatTest, FixedTextRoundsHalfAwayFromZero) {
  FormatsGuard guard{plat::LocaleFormats{}};
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {7.125, 2, "7.13"},         // a binary tie: the C library would print 7.12
      {7.135, 2, "7.14"},         // 7.13499999... in binary: 15 digits make it a tie
      {2.675, 2, "2.68"},         //
      {7.13 * 12.5, 2, "89.13"},  // 89.12499999999999 in binary
      {-0.005, 2, "-0.01"},       // away from zero on the negative side too
      {0.004, 2, "0.00"},         //
      {-0.004, 2, "0.00"},        // no minus sign on a zero
      {0.5, 0, "1"},              //
      {2.5, 0, "3"},              //
      {8.99999999993015, 3, "9.000"},
      {9.9995, 3, "10.000"},      // the carry runs through every digit
      {0, 2, "0.00"},             //
      {4.0833333333, 2, "4.08"},  //
      {53.25, 2, "53.25"},        //
      {1e20, 2, "100000000000000000000.00"},
      {1234567.891, 1, "1234567.9"},
      {0.000123, 5, "0.00012"},  //
      {12.5, 0, "13"},           //
  };
  for (const Case& c : cases) EXPECT_EQ(plat::FixedText(c.value, c.decimals), c.text) << c.value;

  EXPECT_EQ(plat::FixedText(std::numeric_limits<double>::quiet_NaN(), 2), "NAN");
  EXPECT_EQ(plat::FixedText(-std::numeric_limits<double>::infinity(), 2), "-INF");
}

TEST(FixedFormatTest, SeparatorsComeFromTheLocale) {
  plat::LocaleFormats f;
  f.DecimalSeparator = ',';
  f.ThousandSeparator = '.';
  f.CurrencyString = "\x80";  // the euro sign of code page 1252
  f.CurrencyFormat = 3;
  f.NegCurrFormat = 8;
  FormatsGuard guard(f);
  EXPECT_EQ(plat::FixedText(1234.5, 2), "1234,50");
  EXPECT_EQ(plat::CurrencyText(1234.5, 2), "1.234,50 \x80");
  EXPECT_EQ(plat::CurrencyText(-1234567.125, 2), "-1.234.567,13 \x80");
  EXPECT_EQ(plat::CurrencyText(999.999, 2), "1.000,00 \x80");
}

TEST(FixedFormatTest, CurrencyFormatsByCode) {
  plat::LocaleFormats f;
  f.CurrencyString = "$";
  f.ThousandSeparator = ',';
  const char* positive[] = {"$1,234.50", "1,234.50$", "$ 1,234.50", "1,234.50 $"};
  const char* negative[] = {"($1,234.50)", "-$1,234.50",  "$-1,234.50",   "$1,234.50-",  "(1,234.50$)", "-1,234.50$",
                            "1,234.50-$",  "1,234.50$-",  "-1,234.50 $",  "-$ 1,234.50", "1,234.50 $-", "$ 1,234.50-",
                            "$ -1,234.50", "1,234.50- $", "($ 1,234.50)", "(1,234.50 $)"};
  for (int i = 0; i < 4; ++i) {
    f.CurrencyFormat = i;
    FormatsGuard guard(f);
    EXPECT_EQ(plat::CurrencyText(1234.5, 2), positive[i]) << i;
  }
  for (int i = 0; i < 16; ++i) {
    f.NegCurrFormat = i;
    FormatsGuard guard(f);
    EXPECT_EQ(plat::CurrencyText(-1234.5, 2), negative[i]) << i;
  }
  // The locale's decimals when none are asked; no separator without one;
  // a negative amount that rounds to zero is shown as zero.
  f.CurrencyFormat = 0;
  f.NegCurrFormat = 0;
  f.CurrencyDecimals = 0;
  f.ThousandSeparator = '\0';
  FormatsGuard guard(f);
  EXPECT_EQ(plat::CurrencyText(1234.5), "$1235");
  EXPECT_EQ(plat::CurrencyText(-0.001, 2), "$0.00");
}

TEST(FixedFormatTest, Padding) {
  EXPECT_EQ(plat::PadLeft("9.000", 13), "        9.000");
  EXPECT_EQ(plat::PadRight("1/3/2000", 10), "1/3/2000  ");
  EXPECT_EQ(plat::PadLeft("", 13), std::string(13, ' '));
  EXPECT_EQ(plat::PadLeft("123456", 3), "123456");  // never cut
}

TEST(FixedFormatTest, CurrencyFormatsReadFromLocales) {
  struct Case {
    const char* locale;
    const char* symbol;
    int format, negFormat, decimals;
    char thousands;
  };
  const Case cases[] = {
      {"en_US", "$", 0, 0, 2, ','},         // "$1.00", "($1.00)"
      {"de_DE", "\x80", 3, 8, 2, '.'},      // "1,00 €", "-1,00 €"
      {"nl_NL", "\x80", 2, 14, 2, '.'},     // "€ 1,00", "(€ 1,00)"
      {"pt_BR", "R$", 2, 12, 2, '.'},       // "R$ 1,00", "R$ -1,00"
      {"ja_JP", "JPY", 0, 0, 0, ','},       // the full-width yen sign is not in code page 1252
      {"fr_FR", "\x80", 3, 15, 2, '\xA0'},  // a space between groups
  };
  for (const Case& c : cases) {
    plat::LocaleFormats f;
    plat::ReadCurrencyFormats(QLocale(QString::fromLatin1(c.locale)), f);
    EXPECT_EQ(f.CurrencyString, c.symbol) << c.locale;
    EXPECT_EQ(f.CurrencyFormat, c.format) << c.locale;
    EXPECT_EQ(f.NegCurrFormat, c.negFormat) << c.locale;
    EXPECT_EQ(f.CurrencyDecimals, c.decimals) << c.locale;
    EXPECT_EQ(f.ThousandSeparator, c.thousands) << c.locale;
  }
}

}  // namespace
