#include <gtest/gtest.h>

#include "TestSupport.h"
#include "common/StoredNumber.h"

namespace {

using testsupport::LocaleGuard;

// The one reading of a stored decimal number, under a locale with a decimal
// point and one with a comma: either separator, one at most.
TEST(StoredNumberTest, EitherSeparatorUnderEitherLocale) {
  struct Case {
    const char* Text;
    bool Number;
    double Value = 0;
    char Separator = 0;
  };
  const Case cases[] = {
      {"12.5", true, 12.5, '.'},     {"12,5", true, 12.5, ','},       {"18", true, 18, 0},
      {"-0,25", true, -0.25, ','},   {"1.5E+3", true, 1500, '.'},     {" 7,5 ", true, 7.5, ','},
      {"1.234,5", false},            {"1,234.5", false},              {"1.2.3", false},
      {"12,5 h", false},             {"", false},                     {"abc", false},
      {",", false},
  };
  for (const char locale : {'.', ','}) {
    LocaleGuard guard(locale);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string("locale '") + locale + "', text '" + c.Text + "'");
      double value = -1;
      char separator = 'x';
      EXPECT_EQ(TryStoredTextToFloat(c.Text, value, &separator), c.Number);
      if (c.Number) {
        EXPECT_EQ(value, c.Value);
        EXPECT_EQ(separator, c.Separator);
      } else {
        EXPECT_EQ(value, -1);  // left as it was
      }
    }
  }
}

}  // namespace
