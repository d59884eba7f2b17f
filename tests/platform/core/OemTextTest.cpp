// Text of the OEM code page in the ANSI code page.
#include <gtest/gtest.h>

#include "platform/core/OemText.h"

namespace plat {
namespace {

TEST(OemText, ConvertsLettersAndLineDrawingCharacters) {
  EXPECT_EQ(OemCharToUnicode('A'), u'A');
  EXPECT_EQ(OemCharToUnicode(0x82), u'\u00E9');
  EXPECT_EQ(OemCharToUnicode(0xE1), u'\u00DF');
  EXPECT_EQ(OemCharToUnicode(0xFF), u'\u00A0');
  // Letters the ANSI code page has keep their form; strokes and corners
  // become ASCII; Greek letters have no form there.
  EXPECT_EQ(OemToAnsi("Caf\x82 \x9C" "5"), "Caf\xE9 \xA3" "5");
  EXPECT_EQ(OemToAnsi("\xDA\xC4\xBF\xB3\xCD"), "+-+|=");
  EXPECT_EQ(OemToAnsi("\xE3"), "?");
  EXPECT_EQ(OemToAnsi(""), "");
}

}  // namespace
}  // namespace plat
