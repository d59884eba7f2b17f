// The spin edit's text under a C library locale with a decimal comma: the
// options dialog's overtime hours and the employee dialog's wages come from
// this text, so it follows our separator alone.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/core/Locale.h"
#include "widgets/NumSpinLogic.h"

namespace {

using namespace widgets;
using namespace widgets::numspin;

TEST(NumSpinCLocale, TextFollowsOurSeparatorOnly) {
  testsupport::CLibraryCommaLocale german;
  ASSERT_TRUE(testsupport::CLibraryCommaLocale::Active()) << "no C library locale with a decimal comma";
  for (const char sep : {'.', ','}) {
    testsupport::LocaleGuard ours(sep);
    const std::string s(1, sep);
    EXPECT_EQ(ValueToText(2.5, vtFloat, 2), "2" + s + "50");
    EXPECT_EQ(ValueToText(37.75, vtFloat, 1), "37" + s + "8");
    EXPECT_EQ(ValueToText(-1234567.125, vtFloat, 3), "-1234567" + s + "125");
    EXPECT_EQ(ValueToText(1e15, vtFloat, 2), "1E+15");  // beyond 15 whole digits: general format
    EXPECT_EQ(ValueToText(1234567, vtInteger, 0), "1234567");
    EXPECT_EQ(ValueToText(-31, vtHex, 0), "-1F");
    EXPECT_EQ(TextToValue("7" + s + "5", vtFloat, 0), 7.5);
    EXPECT_EQ(TextToValue(ValueToText(16.875, vtFloat, 3), vtFloat, 0), 16.875);
    EXPECT_EQ(TextToValue("7" + s + "5x", vtFloat, 1), 1);  // left over: no number
  }
}

}  // namespace
