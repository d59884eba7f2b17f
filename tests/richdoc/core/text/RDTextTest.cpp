// Text measurement, item text helpers, code pages, and text in visual
// order, on the recording canvas.
#include <gtest/gtest.h>

#include "platform/draw/RecordingCanvas.h"
#include "richdoc/core/text/RDText.h"

namespace richdoc {
namespace {

using plat::RecordingCanvas;
using Op = RecordingCanvas::Op;

RecordingCanvas FixedCanvas() {
  plat::RecordingMetrics m;
  m.CharWidth = 8;
  return RecordingCanvas(m);
}

std::string Utf16Bytes(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

TEST(RDTextMeasure, FitCountAndWidths) {
  RecordingCanvas canvas = FixedCanvas();
  std::vector<int> dx{99};
  EXPECT_EQ(TextFitCount(canvas, "hello", 20, &dx), 2);
  EXPECT_EQ(dx, (std::vector<int>{8, 16, 24, 32, 40}));
  EXPECT_EQ(TextFitCount(canvas, "hello", 40, nullptr), 5);
  EXPECT_EQ(TextFitCount(canvas, "", 40, &dx), 0);
  EXPECT_TRUE(dx.empty());
  EXPECT_EQ(TextFitCountRaw(canvas, "hello", 3, 100, &dx), 3);
  EXPECT_EQ(dx.size(), 3u);
  EXPECT_EQ(TextFitCountRaw(canvas, "hi", 10, 100, nullptr), 2);  // never past the buffer
  EXPECT_EQ(TextFitCountRaw(canvas, "hi", -1, 100, nullptr), 0);
  canvas.SetTextCharacterExtra(2);
  EXPECT_EQ(TextWidth("abc", canvas), 30);
}

// The bytes of a fragment its room shows: all but the blanks that end it
// past the room, in characters (two bytes each in a Unicode item), and all
// of them when a blank takes no room. Blanks a million pixels wide: a run
// of 3000 passes what 32 bits can sum, and is cut as any other.
TEST(RDTextMeasure, ShownLengthLeavesOutTheBlanksPastTheRoom) {
  plat::RecordingMetrics wide;
  wide.CharWidths[u' '] = 1 << 20;
  plat::RecordingMetrics none;
  none.CharWidths[u' '] = 0;
  struct TCase {
    plat::RecordingMetrics Metrics;
    std::string Text;
    int Room;
    int Shown;  // characters
  };
  const TCase cases[] = {
      {{}, "abc", 10, 3},  // no blank at the end: all, whatever the room
      {{}, "abc  ", 40, 5},
      {{}, "abc  ", 39, 4},
      {{}, "a b  ", 16, 3},
      {{}, "abc  ", 10, 3},  // the text before the blanks is always shown
      {{}, "    ", 17, 2},
      {none, "abc  ", 24, 5},
      {wide, "abc" + std::string(3000, ' '), 24, 3},
      {wide, "abc" + std::string(3000, ' '), 24 + 2 * (1 << 20) + 5, 5},
  };
  for (const TCase& c : cases) {
    RecordingCanvas canvas(c.Metrics);
    EXPECT_EQ(ShownLength(canvas, c.Text, c.Room), c.Shown) << c.Text.size() << " " << c.Room;
    const TRDItemOptions unicode{rdioUnicodeText};
    EXPECT_EQ(ShownLength(canvas, AnsiToUnicodeRaw(0, c.Text), c.Room, unicode), 2 * c.Shown)
        << c.Text.size() << " " << c.Room;
  }
}

TEST(RDTextItems, CopyDeleteInsertAndBlanks) {
  struct CopyCase {
    int from, count;
    std::string out;
  };
  const CopyCase copies[] = {{1, 3, "abc"}, {4, 10, "def"}, {0, 2, "a"},  {-3, 5, "a"},
                             {7, 1, ""},    {6, 1, "f"},    {2, 0, ""},   {3, -1, ""}};
  for (const CopyCase& c : copies) EXPECT_EQ(CopyItemText("abcdef", c.from, c.count), c.out) << c.from << "," << c.count;

  struct DeleteCase {
    int from, count;
    std::string out;
  };
  const DeleteCase deletes[] = {{2, 2, "adef"}, {5, 99, "abcd"}, {0, 2, "abcdef"}, {7, 1, "abcdef"}, {1, 6, ""}};
  for (const DeleteCase& c : deletes) {
    std::string s = "abcdef";
    DeleteItemChars(s, c.from, c.count);
    EXPECT_EQ(s, c.out) << c.from << "," << c.count;
  }
  std::string s = "ace";
  InsertItemChars("b", s, 2);
  InsertItemChars("d", s, 4);
  InsertItemChars("f", s, 99);
  InsertItemChars(">", s, -5);
  EXPECT_EQ(s, ">abcdef");
  EXPECT_EQ(ItemTextLen(s), 7);
  EXPECT_TRUE(IsSpaceAt("a b", 2));
  EXPECT_FALSE(IsSpaceAt("a b", 1));
  EXPECT_FALSE(IsSpaceAt("a b", 0));
  EXPECT_FALSE(IsSpaceAt("a b", 4));
}

TEST(RDTextCodePages, AnsiToUnicode) {
  EXPECT_EQ(AnsiToUnicodeRaw(1252, ""), "");
  EXPECT_EQ(AnsiToUnicodeRaw(0, "A\x80\xE9"), Utf16Bytes(u"A\u20AC\u00E9"));
  EXPECT_EQ(AnsiToUnicodeRaw(1251, "A\x80"), Utf16Bytes(u"A\u20AC"));  // falls back to the ANSI code page
  EXPECT_EQ(AnsiToUnicodeRaw(1252, std::string("\x01\x81", 2)), Utf16Bytes(u"\u0001\u0081"));
  EXPECT_TRUE(IsNTFamily());
}

TEST(RDTextBiDi, DrawsTheRangeRunByRunInVisualOrder) {
  RecordingCanvas canvas = FixedCanvas();
  // Left-to-right text: one run.
  ASSERT_TRUE(DrawBiDiTextRange(100, 50, 48, {}, 4, 2, canvas, "abcdef", 20));
  auto texts = canvas.RecordsOf(Op::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].AnsiText(), "abcdef");
  EXPECT_EQ(texts[0].Points[0], plat::TPoint(100, 50));
  EXPECT_TRUE(texts[0].Opaque);
  EXPECT_TRUE(texts[0].Clipped);
  EXPECT_EQ(texts[0].ClipBox, plat::Rect(108, 50, 132, 70));

  // Mixed text: "ab" then two Hebrew letters shown reversed; the range b..alef
  // is two runs on screen.
  canvas.Clear();
  const std::string mixed = Utf16Bytes(u"ab\u05D0\u05D1");
  ASSERT_TRUE(DrawBiDiTextRange(0, 0, 32, TRDItemOptions{rdioUnicodeText}, 3, 2, canvas, mixed, 13));
  texts = canvas.RecordsOf(Op::Text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].Text, u"ab\u05D1\u05D0");
  EXPECT_EQ(texts[0].ClipBox, plat::Rect(8, 0, 16, 13));
  EXPECT_EQ(texts[1].ClipBox, plat::Rect(24, 0, 32, 13));

  // A placement that does not match the measured width draws nothing.
  canvas.Clear();
  EXPECT_TRUE(DrawBiDiTextRange(0, 0, 47, {}, 6, 1, canvas, "abcdef", 13));  // off by one: fine
  EXPECT_FALSE(DrawBiDiTextRange(0, 0, 46, {}, 6, 1, canvas, "abcdef", 13));
  EXPECT_FALSE(DrawBiDiTextRangeIf(false, 0, 0, 48, {}, 6, 1, canvas, "abcdef", 13));
  EXPECT_EQ(canvas.RecordsOf(Op::Text).size(), 1u);
  plat::RecordingMetrics flat;
  flat.Ascent = 0;
  flat.Descent = 0;
  RecordingCanvas noHeight(flat);
  EXPECT_FALSE(DrawBiDiTextRange(0, 0, 48, {}, 6, 1, noHeight, "abcdef", 13));
}

TEST(RDTextBiDi, CaretPositionsFromTheVisualLayout) {
  RecordingCanvas canvas = FixedCanvas();
  std::vector<int> positions;
  ASSERT_TRUE(GetBiDiCaretPositions(canvas, "abc", positions, 24, {}));
  EXPECT_EQ(positions, (std::vector<int>{0, 9, 17, 25}));
  ASSERT_TRUE(GetBiDiCaretPositions(canvas, Utf16Bytes(u"\u05D0\u05D1"), positions, 16,
                                    TRDItemOptions{rdioUnicodeText}));
  EXPECT_EQ(positions, (std::vector<int>{16, 8, 0}));
  positions = {1, 2};
  EXPECT_FALSE(GetBiDiCaretPositions(canvas, "abc", positions, 30, {}));
  EXPECT_EQ(positions, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace richdoc
