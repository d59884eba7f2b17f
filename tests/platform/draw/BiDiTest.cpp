// Visual order of mixed-direction text and the character placement.
#include <gtest/gtest.h>

#include "platform/draw/BiDi.h"
#include "platform/draw/RecordingCanvas.h"

namespace plat {
namespace {

TEST(BiDi, VisualOrderOfMixedText) {
  struct Case {
    const char16_t* text;
    bool rtl;
    std::vector<int> visualToLogical;
  };
  const Case cases[] = {
      {u"abc", false, {0, 1, 2}},
      {u"abc \u05D0\u05D1\u05D2", false, {0, 1, 2, 3, 6, 5, 4}},
      {u"\u05D0\u05D1 abc", true, {3, 4, 5, 2, 1, 0}},
      {u"\u05D0 12", false, {2, 3, 1, 0}},            // numbers keep their order inside
      {u"\u0627\u0644 12", false, {3, 4, 2, 1, 0}},   // after Arabic letters: Arabic numbers
      {u"a \u05D0\u05D1 b", false, {0, 1, 3, 2, 4, 5}},  // neutrals between two directions: the base
      {u"\u05D0 ", false, {0, 1}},                    // trailing blank at the base level
      {u"12.5 ab", true, {5, 6, 4, 0, 1, 2, 3}},
      {u"", false, {}},
  };
  for (const Case& c : cases) {
    const std::u16string text(c.text);
    // The failure message narrows each UTF-16 unit to one char, which is enough to tell the ASCII
    // part of a case apart, and then adds the base direction.
    EXPECT_EQ(VisualToLogical(BiDiLevels(text, c.rtl)), c.visualToLogical)
        << std::string(text.begin(), text.end()) << (c.rtl ? " rtl" : " ltr");
  }
}

TEST(BiDi, StrongDirectionOfCharacters) {
  EXPECT_EQ(CharDirection(u'a'), TCharDirection::LeftToRight);
  EXPECT_EQ(CharDirection(u'\u05D0'), TCharDirection::RightToLeft);
  EXPECT_EQ(CharDirection(u'\u0627'), TCharDirection::RightToLeft);
  // Digits, the blank, punctuation and the currency sign all report Neutral; only the letters
  // carry a strong direction.
  for (char16_t c : {u'1', u' ', u'.', u'-', u'$'}) EXPECT_EQ(CharDirection(c), TCharDirection::Neutral);
}

// Every character is 8 wide except 'i', which is 3, and one extra unit is added per character. Dx
// holds the plain widths {3, 8, 8, 8}, and the width in Size is their sum, 27, plus one extra unit
// for each of the 4 characters. Only the Hebrew pair is reversed at first; with TA_RTLREADING the
// base becomes right-to-left and the whole line reverses.
TEST(BiDi, PlacementUsesTheCanvasWidthsAndReadingOrder) {
  RecordingMetrics m;
  m.CharWidth = 8;
  m.CharWidths[u'i'] = 3;
  RecordingCanvas canvas(m);
  canvas.SetTextCharacterExtra(1);
  TCharacterPlacement p;
  ASSERT_TRUE(GetCharacterPlacement(canvas, u"i \u05D0\u05D1", p));
  EXPECT_EQ(p.Order, (std::vector<int>{0, 1, 3, 2}));
  EXPECT_EQ(p.Dx, (std::vector<int>{3, 8, 8, 8}));
  EXPECT_EQ(p.Class, (std::vector<uint8_t>{GCPCLASS_LATIN, GCPCLASS_NEUTRAL, GCPCLASS_HEBREW, GCPCLASS_HEBREW}));
  EXPECT_EQ(p.Size, TSize(27 + 4, 13));
  canvas.SetTextAlign(TA_RTLREADING);
  ASSERT_TRUE(GetCharacterPlacement(canvas, u"i \u05D0\u05D1", p));
  EXPECT_EQ(p.Order, (std::vector<int>{3, 2, 1, 0}));
}

}  // namespace
}  // namespace plat
