// Positions: the hit test of document points, draw item <-> item positions
// across spaces at wraps, and words.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "richdoc/core/select/SelectTestSupport.h"

namespace richdoc {
namespace {

using layouttest::TBoxItem;
using namespace selecttest;

struct THit {
  int Offset = -1;
  int DrawItemNo = -1;
  bool operator==(const THit&) const = default;
};

void PrintTo(const THit& h, std::ostream* os) { *os << "draw item " << h.DrawItemNo << " offset " << h.Offset; }

THit HitAt(TSelectDoc& doc, int x, int y, bool strict) {
  THit hit;
  doc.Data.FindDrawItemAtPos(x, y, strict, hit.Offset, hit.DrawItemNo);
  return hit;
}

// "abc def ghi jkl" wraps after "ghi " (the space hangs at the line's end,
// without room): draw item 0 "abc def ghi " at (5, 5), 88 wide; draw item 1
// "jkl" at (5, 18).
class RDHitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.Add("abc def ghi jkl");
    doc.Format();
    ASSERT_EQ(doc.Describe(),
              "0 | 0:1+12 'abc def ghi ' 5,5 88x13\n"
              "1 | 0:13+3 'jkl' 5,18 24x13\n");
  }
  TSelectDoc doc;
};

struct TPointCase {
  const char* what;
  int x, y;
  bool strict;
  THit expected;
};

// Points over "abc def ghi jkl" wrapped after "ghi".
const TPointCase kTextLinePoints[] = {
    {"right of the last character of a line: after it", 200, 10, false, {12, 0}},
    {"right of the last character, strict: nothing", 200, 10, true, {-1, -1}},
    {"left of the first draw item of a line: before it", 0, 10, false, {1, 0}},
    {"left of the second line", 0, 22, false, {1, 1}},
    {"right of the second line", 300, 22, false, {4, 1}},
    {"in the left part of 'c': before it", CaretX(3) + 3, 10, true, {3, 0}},
    {"halfway in 'c': the first of equal distances", CaretX(3) + 4, 10, true, {3, 0}},
    {"in the right part of 'c': after it", CaretX(3) + 5, 10, true, {4, 0}},
    {"on the last pixel of the draw item, strict", 5 + 87, 10, true, {12, 0}},
    {"one pixel right of the draw item, strict (right edge exclusive)", 5 + 88, 10, true, {-1, -1}},
    {"on the bottom edge, strict (bottom edge inclusive)", 6, 18, true, {1, 1}},
    {"above the document: the first line", 30, -40, false, {4, 0}},
    {"below the document: the last line", 14, 500, false, {2, 1}},
    {"below the document, strict: nothing", 14, 500, true, {-1, -1}},
};

TEST_F(RDHitTest, PointsOnTextLines) {
  for (const TPointCase& c : kTextLinePoints) EXPECT_EQ(HitAt(doc, c.x, c.y, c.strict), c.expected) << c.what;
}

// The same text in a Unicode item: the same places, before the same
// characters, at the offsets of their first bytes (the first draw item
// holds the 12 characters of "abc def ghi ", its space hanging).
TEST(RDHitTestUnicode, PointsOnTextLinesAnswerTheBytesBeforeTheSameCharacters) {
  TSelectDoc doc;
  doc.AddUnicode("abc def ghi jkl");
  doc.Format();
  ASSERT_EQ(doc.Data.DrawItems().Count(), 2);
  EXPECT_EQ(doc.Data.DrawItems()[0]->Length, 24);
  EXPECT_EQ(doc.Data.DrawItems()[0]->Width, 88);
  EXPECT_EQ(doc.Data.DrawItems()[1]->Offset, 25);
  for (THit hit : {HitAt(doc, CaretX(3) + 3, 10, true), HitAt(doc, CaretX(3) + 5, 10, true)})
    EXPECT_EQ(hit.Offset % 2, 1) << "a whole character";
  for (const TPointCase& c : kTextLinePoints) {
    THit expected = c.expected;
    if (expected.Offset > 0) expected.Offset = 2 * expected.Offset - 1;
    EXPECT_EQ(HitAt(doc, c.x, c.y, c.strict), expected) << c.what;
  }
}

TEST(RDHitTestLayout, BetweenLinesTheUpperLineAnswers) {
  TSelectDoc doc;
  TParaInfo* spaced = doc.Style.ParaStyles().Add();
  spaced->SpaceBefore = 10;
  doc.Add("abc");
  doc.Add("def", 0, spaced->Index());
  doc.Format();
  ASSERT_EQ(doc.Describe(), "0 | 0:1+3 'abc' 5,5 24x13\n1 | 1:1+3 'def' 5,28 24x13\n");
  EXPECT_EQ(HitAt(doc, 200, 22, false), (THit{4, 0}));
  EXPECT_EQ(HitAt(doc, 6, 27, false), (THit{1, 0}));
  EXPECT_EQ(HitAt(doc, 6, 28, false), (THit{1, 1}));
  EXPECT_EQ(HitAt(doc, 6, 22, true), (THit{-1, -1}));
  // An empty document has nothing.
  TSelectDoc empty;
  empty.Format();
  EXPECT_EQ(HitAt(empty, 6, 6, false), (THit{-1, -1}));
}

TEST(RDHitTestLayout, NonTextItemsAndListMarkers) {
  TSelectDoc doc;
  auto marker = std::make_unique<TBoxItem>(&doc.Data, 10, 10);  // 12 x 12 with its spacing
  marker->StyleNo = rdsListMarker;
  doc.Data.AppendItem("", std::move(marker));
  doc.Data.AddTextItemNoTag("ab", 0, -1);
  auto box = std::make_unique<TBoxItem>(&doc.Data, 20, 10);  // 22 x 12
  box->ParaNo = -1;
  doc.Data.AppendItem("", std::move(box));
  doc.Format();
  ASSERT_EQ(doc.Describe(),
            "0 | 0:0+0 '#' 5,5 12x12\n"
            "1   1:1+2 'ab' 17,6 16x13\n"
            "2   2:0+0 '#' 33,5 22x12\n");
  // The halves of a picture: the right half counts from Left + Width / 2,
  // exclusive.
  EXPECT_EQ(HitAt(doc, 33 + 11, 10, true), (THit{0, 2}));
  EXPECT_EQ(HitAt(doc, 33 + 12, 10, true), (THit{1, 2}));
  EXPECT_EQ(HitAt(doc, 300, 10, false), (THit{1, 2}));
  // On a list marker: the start of the text after it, unless strict.
  EXPECT_EQ(HitAt(doc, 7, 10, false), (THit{1, 1}));
  EXPECT_EQ(HitAt(doc, 0, 10, false), (THit{1, 1}));
  EXPECT_EQ(HitAt(doc, 7, 10, true), (THit{0, 0}));
}

TEST(RDHitTestLayout, RightToLeftParagraphsSearchInVisualOrder) {
  TSelectDoc doc(200);
  TParaInfo* rtl = doc.Style.ParaStyles().Add();
  rtl->BiDiMode = rdbdRightToLeft;
  rtl->Alignment = rdaRight;
  doc.Add("abc", 0, rtl->Index());
  auto box = std::make_unique<TBoxItem>(&doc.Data, 20, 10);
  box->ParaNo = -1;
  doc.Data.AppendItem("", std::move(box));
  doc.Format();
  // Right to left: the picture stands left of the text.
  const TRDDrawLineInfo& text = *doc.Data.DrawItems()[0];
  const TRDDrawLineInfo& picture = *doc.Data.DrawItems()[1];
  ASSERT_LT(picture.Left, text.Left) << doc.Describe();
  // Left of everything: the leftmost draw item; in a right-to-left
  // paragraph its left half is after it.
  EXPECT_EQ(HitAt(doc, 0, 10, false), (THit{1, 1}));
  EXPECT_EQ(HitAt(doc, picture.Left + picture.Width - 1, 10, true), (THit{0, 1}));
  EXPECT_EQ(HitAt(doc, text.Left + 1, 10, false), (THit{1, 0}));
  EXPECT_EQ(HitAt(doc, 300, 10, false), (THit{4, 0}));
}

// Every draw-item position converts to an item position and back to itself
// (but the start of a fragment that continues the one before, which is that
// one's end); the positions around spaces at wraps, which hang at the ends
// of their lines, stay there; a position in a space that no draw item shows
// (one that begins a line after a line break) moves to the start of the
// fragment after it.
TEST(RDPositionsTest, ItemAndDrawItemPositionsAcrossHangingSpaces) {
  TSelectDoc doc;
  doc.Add("abc def ghi jkl");
  doc.Data.AddTextItemNoTag("xy", 0, -1);
  doc.Add("abcdefghijkl");
  doc.Data.AddTextItemNoTag(" xyz", 0, -1);
  doc.Add("ab");
  doc.Data.AddTextItemNoTag("cdefghij ", 0, -1);
  doc.Data.AddTextItemNoTag("klm", 0, -1);
  doc.Add("no");
  doc.Data.AddTextItemNoTag(" uv", 0, -1);
  SetItemLineBreak(*doc.Data.GetItem(8), true);
  doc.Format();
  ASSERT_EQ(doc.Describe(),
            "0 | 0:1+12 'abc def ghi ' 5,5 88x13\n"
            "1 | 0:13+3 'jkl' 5,18 24x13\n"
            "2   1:1+2 'xy' 29,18 16x13\n"
            "3 | 2:1+12 'abcdefghijkl' 5,31 96x13\n"
            "4   3:1+1 ' ' 101,31 0x13\n"
            "5 | 3:2+3 'xyz' 5,44 24x13\n"
            "6 | 4:1+2 'ab' 5,57 16x13\n"
            "7   5:1+9 'cdefghij ' 21,57 64x13\n"
            "8 | 6:1+3 'klm' 5,70 24x13\n"
            "9 | 7:1+2 'no' 5,83 16x13\n"
            "10 | 8:2+2 'uv' 5,96 16x13\n");
  const TRDDrawLines& lines = doc.Data.DrawItems();
  for (int d = 0; d < lines.Count(); ++d)
    for (int offs = 1; offs <= lines[d]->Length + 1; ++offs) {
      const bool continues = offs == 1 && d > 0 && lines[d - 1]->ItemNo == lines[d]->ItemNo;
      if (continues) continue;
      const TRDItemPosition pos = doc.Data.DrawItemPosToItemPos(d, offs);
      int backNo = -1, backOffs = 0;
      doc.Data.ItemPosToDrawItemPos(pos.ItemNo, pos.Offset, backNo, backOffs);
      EXPECT_EQ(backNo, d) << "draw item " << d << " offset " << offs;
      EXPECT_EQ(backOffs, offs) << "draw item " << d << " offset " << offs;
    }
  struct TCase {
    int itemNo, offs, drawItemNo, drawOffs;
  } cases[] = {
      {0, 12, 0, 12},  // before the space at the wrap: on the first line
      {0, 13, 0, 13},  // after it: still the first line's end, where it hangs
      {0, 14, 1, 2},
      {0, 16, 1, 4},   // the end of the item, before the next item on the line
      {1, 1, 2, 1},
      {3, 1, 4, 1},    // before a space hanging alone at a line's end
      {3, 2, 4, 2},    // after it
      {3, 3, 5, 2},
      {5, 9, 7, 9},
      {5, 10, 7, 10},  // after a space hanging at an item's end
      {6, 1, 8, 1},
      {8, 1, 10, 1},   // before a space skipped after a line break: the fragment's start
      {8, 2, 10, 1},
  };
  for (const TCase& c : cases) {
    int drawItemNo = -1, drawOffs = 0;
    doc.Data.ItemPosToDrawItemPos(c.itemNo, c.offs, drawItemNo, drawOffs);
    EXPECT_EQ(drawItemNo, c.drawItemNo) << "item " << c.itemNo << " offset " << c.offs;
    EXPECT_EQ(drawOffs, c.drawOffs) << "item " << c.itemNo << " offset " << c.offs;
  }
  int drawItemNo = 0, drawOffs = 0;
  doc.Data.ItemPosToDrawItemPos(9, 1, drawItemNo, drawOffs);
  EXPECT_EQ(drawItemNo, -1);
  int left = 0, top = 0;
  EXPECT_TRUE(doc.Data.GetItemCoords(5, left, top));
  EXPECT_EQ(left, 21);
  EXPECT_EQ(top, 57);
  doc.Data.VOffs = 40;
  doc.Data.HOffs = 3;
  EXPECT_TRUE(doc.Data.GetItemClientCoords(5, left, top));
  EXPECT_EQ(left, 18);
  EXPECT_EQ(top, 17);
  EXPECT_FALSE(doc.Data.GetItemCoords(9, left, top));
}

TEST(RDPositionsTest, WordsAreDelimitedByTheDelimiters) {
  TSelectDoc doc(200);
  doc.Add("one, two (three)");  // o1 n2 e3 ,4 _5 t6 w7 o8 _9 (10 t11 ... e15 )16
  doc.Format();
  struct TCase {
    int offs;
    bool inside;
    int first, last;
  } cases[] = {
      {1, true, 1, 4},   {2, true, 1, 4},    {4, true, 1, 4},  // after its last character
      {5, false, 0, 0},  {6, true, 6, 9},    {10, false, 0, 0},
      {11, true, 11, 16}, {16, true, 11, 16}, {17, false, 0, 0},
  };
  for (const TCase& c : cases) {
    int first = 0, last = 0;
    EXPECT_EQ(doc.Data.IsInsideWord(0, c.offs), c.inside) << c.offs;
    EXPECT_EQ(doc.Data.GetWordBounds(0, c.offs, first, last), c.inside) << c.offs;
    if (c.inside) {
      EXPECT_EQ(first, c.first) << c.offs;
      EXPECT_EQ(last, c.last) << c.offs;
    }
  }

  // The word under a point: the character there, even in the right half
  // of a word's last letter.
  TCustomRDFormattedData* data = nullptr;
  int itemNo = -1, styleNo = -1, wordOffs = 0;
  std::string word;
  EXPECT_TRUE(doc.Data.GetWordAt(CaretX(7) + 2, 10, data, itemNo, word, styleNo, wordOffs));
  EXPECT_EQ(data, &doc.Data);
  EXPECT_EQ(word, "two");
  EXPECT_EQ(styleNo, 0);
  EXPECT_EQ(wordOffs, 6);
  EXPECT_TRUE(doc.Data.GetWordAt(CaretX(8) + 7, 10, data, itemNo, word, styleNo, wordOffs));
  EXPECT_EQ(word, "two");
  EXPECT_TRUE(doc.Data.GetWordAt(CaretX(4) + 4, 10, data, itemNo, word, styleNo, wordOffs));
  EXPECT_EQ(word, "") << "a delimiter";
  EXPECT_FALSE(doc.Data.GetWordAt(300, 10, data, itemNo, word, styleNo, wordOffs));

  // The same words in a Unicode item, by its characters: the offsets of
  // the same characters' first bytes; the word as stored.
  TSelectDoc unicode(200);
  unicode.AddUnicode("one, two (three)");
  unicode.Format();
  for (const TCase& c : cases) {
    int first = 0, last = 0;
    const int offs = 2 * c.offs - 1;
    EXPECT_EQ(unicode.Data.GetWordBounds(0, offs, first, last), c.inside) << offs;
    if (c.inside) {
      EXPECT_EQ(first, 2 * c.first - 1) << offs;
      EXPECT_EQ(last, 2 * c.last - 1) << offs;
    }
  }
  EXPECT_TRUE(unicode.Data.GetWordAt(CaretX(8) + 7, 10, data, itemNo, word, styleNo, wordOffs));
  EXPECT_EQ(word, TSelectDoc::Wide("two"));
  EXPECT_EQ(wordOffs, 11);
  EXPECT_TRUE(unicode.Data.GetWordAt(CaretX(4) + 4, 10, data, itemNo, word, styleNo, wordOffs));
  EXPECT_EQ(word, "") << "a delimiter";
  // A character whose bytes hold a blank or a comma (a dagger, U+2020; a
  // Latin I with breve, U+012C) delimits nothing.
  TSelectDoc marks(200);
  marks.Add(std::string("a\0\x20\x20\x2C\x01z\0 \0b\0", 12));  // "a", the dagger, the I, "z b"
  marks.Data.GetItem(0)->ItemOptions.Include(rdioUnicodeText);
  marks.Format();
  int first = 0, last = 0;
  EXPECT_TRUE(marks.Data.GetWordBounds(0, 3, first, last));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 9);
  EXPECT_TRUE(marks.Data.GetWordAt(CaretX(2) + 2, 10, data, itemNo, word, styleNo, wordOffs));
  EXPECT_EQ(word, std::string("a\0\x20\x20\x2C\x01z\0", 8));
  EXPECT_EQ(wordOffs, 1);
}

}  // namespace
}  // namespace richdoc
