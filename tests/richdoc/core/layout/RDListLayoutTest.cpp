// Lists laid out: marker boxes around their anchors at the level's marker
// indent, the text after a marker at LeftIndent + FirstIndent, wrapped
// lines at the level's LeftIndent, restarts, right-to-left paragraphs, a
// canvas of another resolution, markers wider than their indents, minimal
// widths of measured markers, and the paragraph rules of appending after
// a marker.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "tests/richdoc/core/layout/ListTestSupport.h"

namespace richdoc {
namespace {

using layouttest::AddListItem;
using layouttest::Describe;
using layouttest::TLayoutDoc;

// A draw item as (item, text or "#", left, top, width, height).
using TBox = std::tuple<int, std::string, int, int, int, int>;

std::vector<TBox> Boxes(const TLayoutDoc& doc) {
  std::vector<TBox> boxes;
  for (int i = 0; i < doc.Lines().Count(); ++i) {
    const TRDDrawLineInfo& l = *doc.Lines()[i];
    boxes.emplace_back(l.ItemNo, doc.Data.IsTextItem(l.ItemNo) ? doc.Text(i) : "#", l.Left, l.Top, l.Width, l.Height);
  }
  return boxes;
}

std::vector<std::string> MarkerTexts(const TLayoutDoc& doc) {
  std::vector<std::string> texts;
  for (int i = 0; i < doc.Data.ItemCount(); ++i)
    if (const auto* marker = dynamic_cast<const TRDMarkerItemInfo*>(doc.Data.GetItem(i)))
      texts.push_back(marker->DisplayString);
  return texts;
}

class RDListLayout : public ::testing::Test {
 protected:
  // Margins 5, text width 120.
  RDListLayout() : doc(130) { layouttest::AddListStyles(doc.Style); }
  TLayoutDoc doc;
};

TEST_F(RDListLayout, NumberedListOfTwoLevels) {
  AddListItem(doc.Data, 0, 0, "aaa bbb ccc ddd eee");
  AddListItem(doc.Data, 0, 1, "xx");
  AddListItem(doc.Data, 0, 1, "yy");
  AddListItem(doc.Data, 0, 0, "zz");
  AddListItem(doc.Data, 0, 0, "ww", 0, 7, true);  // starts again at 7
  AddListItem(doc.Data, 0, 1, "vv");
  AddListItem(doc.Data, 0, 0, "uu");
  doc.Format();
  EXPECT_EQ(MarkerTexts(doc), (std::vector<std::string>{"1.", "a.", "b.", "2.", "7.", "a.", "8."}));
  // Level 0: "1." is 12 wide and stands right of its anchor at 5 + 20, so
  // its box starts 12 left of it and takes 12 + (24 + 4 - 20); the text
  // after it starts at 5 + 24 + 4, a wrapped line at 5 + 24. Level 1: "a."
  // stands left at 5 + 28, its box takes max(12, 40 + 8 - 28), the text
  // starts at 5 + 48. Markers (ascent 8) stand on the text's baseline
  // (ascent 10): 2 below the line's top. (The space at the wrap hangs at the
  // end of the first line: in its fragment, without room.)
  const std::vector<TBox> expected = {
      {0, "#", 13, 7, 20, 11},    {1, "aaa bbb ccc ", 33, 5, 88, 13}, {1, "ddd eee", 29, 18, 56, 13},
      {2, "#", 33, 33, 20, 11},   {3, "xx", 53, 31, 16, 13},         {4, "#", 33, 46, 20, 11},
      {5, "yy", 53, 44, 16, 13},  {6, "#", 13, 59, 20, 11},          {7, "zz", 33, 57, 16, 13},
      {8, "#", 13, 72, 20, 11},   {9, "ww", 33, 70, 16, 13},         {10, "#", 33, 85, 20, 11},
      {11, "vv", 53, 83, 16, 13}, {12, "#", 13, 98, 20, 11},         {13, "uu", 33, 96, 16, 13},
  };
  EXPECT_EQ(Boxes(doc), expected) << Describe(doc.Data);
  EXPECT_EQ(doc.Data.DocumentHeight(), 96 + 13 + 5);
  const auto& marker = dynamic_cast<const TRDMarkerItemInfo&>(*doc.Data.GetItem(0));
  EXPECT_EQ(marker.Overhang(), 12);
  EXPECT_EQ(marker.MarkerDescent(), 3);
  // Minimal widths (the widest item of the line): the level's indents
  // (24 + 4) with the text's own 20 and, as it continues after the marker,
  // the marker's width.
  EXPECT_EQ(doc.Data.CalcMinItemWidth(0), 28 + 20 + 20);
  EXPECT_EQ(doc.Data.CalcMinItemWidth(1), 28 + 20 + 20);
  EXPECT_EQ(doc.Data.CalcMinItemWidth(3), 48 + 20 + 20);
}

TEST_F(RDListLayout, BulletedListOfTwoLevels) {
  AddListItem(doc.Data, 1, 0, "one");
  AddListItem(doc.Data, 1, 1, "two");
  AddListItem(doc.Data, 1, 0, "three");
  doc.Format();
  EXPECT_EQ(MarkerTexts(doc), (std::vector<std::string>{"\xB7", "o", "\xB7"}));
  // A bullet 6 wide at 5 + 4 in a box of max(6, 16 - 4); the second level
  // at 5 + 16, box max(6, 30 + 2 - 16).
  const std::vector<TBox> expected = {
      {0, "#", 9, 7, 12, 11},     {1, "one", 21, 5, 24, 13}, {2, "#", 21, 20, 16, 11},
      {3, "two", 37, 18, 24, 13}, {4, "#", 9, 33, 12, 11},   {5, "three", 21, 31, 40, 13},
  };
  EXPECT_EQ(Boxes(doc), expected) << Describe(doc.Data);
}

TEST_F(RDListLayout, RightToLeftParagraphsMirrorTheMarker) {
  const int rtl = doc.AddPara([](TParaInfo& p) {
    p.BiDiMode = rdbdRightToLeft;
    p.Alignment = rdaRight;
  });
  AddListItem(doc.Data, 0, 0, "ab cd ef gh ij kl", rtl);
  AddListItem(doc.Data, 1, 0, "ab", rtl);
  doc.Format();
  // The right edge is 5 + 120 = 125. "1." stands left of its anchor at
  // 125 - 20 (right alignment, mirrored): the box ends 12 right of it; the
  // text ends at 125 - (24 + 4), a wrapped line at 125 - 24. The bullet
  // (left alignment) ends at its anchor 125 - 4, its text at 125 - 16.
  const std::vector<TBox> expected = {
      {0, "#", 97, 7, 20, 11},   {1, "ab cd ef gh ", 9, 5, 88, 13}, {1, "ij kl", 61, 18, 40, 13},
      {2, "#", 109, 33, 12, 11}, {3, "ab", 93, 31, 16, 13},
  };
  EXPECT_EQ(Boxes(doc), expected) << Describe(doc.Data);
  const auto& marker = dynamic_cast<const TRDMarkerItemInfo&>(*doc.Data.GetItem(0));
  EXPECT_EQ(marker.GetMarkerBiDiOffset(), 12);
  // Minimal widths take the paragraph's left indent in place of its right.
  EXPECT_EQ(doc.Data.CalcMinItemWidth(1), 28 + 20 + 20);
}

// On a canvas of twice the screen's resolution (a printer's) the marker
// measures in its points there and the level's indents are scaled; the
// layout takes the marker's figures as they are.
TEST_F(RDListLayout, MarkersOnACanvasOfAnotherResolution) {
  doc.Canvas.SetPixelsPerInch(192, 192);
  doc.Canvas.Font().SetPixelsPerInch(192);
  doc.Data.ClientWidth = 250;
  AddListItem(doc.Data, 0, 0, "aa");
  doc.Format();
  // Marker font 8 points: 21 pixels (characters 12 wide, ascent 16); text
  // 10 points: 27 (16 wide, ascent 20). Left margin 10; the anchor at
  // 10 + 40, the box starting 24 left of it and taking 24 + (56 - 40); the
  // text at 10 + 56.
  const std::vector<TBox> expected = {{0, "#", 26, 9, 40, 21}, {1, "aa", 66, 5, 32, 27}};
  EXPECT_EQ(Boxes(doc), expected) << Describe(doc.Data);
  EXPECT_EQ(dynamic_cast<const TRDMarkerItemInfo&>(*doc.Data.GetItem(0)).MarkerDescent(), 5);
}

// A marker wider than its indents pushes the text after it; minimal widths
// measure markers themselves (before any layout) and widen the document.
TEST_F(RDListLayout, WideMarkersAndMinimalWidths) {
  AddListItem(doc.Data, 0, 0, "p");
  AddListItem(doc.Data, 0, 1, "q", 0, 18278, true);  // "zzz."
  const auto& wide = dynamic_cast<const TRDMarkerItemInfo&>(*doc.Data.GetItem(2));
  EXPECT_EQ(wide.DisplayString, "zzz.");
  EXPECT_EQ(wide.MarkerWidth(), 0);  // not measured yet
  EXPECT_EQ(doc.Data.CalcMinItemWidth(3), 48 + 24 + 20);
  EXPECT_EQ(wide.MarkerWidth(), 24);

  doc.Data.ClientWidth = 60;  // 50 for the text
  doc.Format();
  EXPECT_EQ(doc.Data.DocumentWidth(), 92);
  const TRDDrawLineInfo& text = *doc.Lines()[3];
  EXPECT_EQ(text.Left, 5 + 28 + 24);
}

// Appending a paragraph right after a marker gives the marker's paragraph
// an empty text of style 0 first; an item continuing after a marker stays
// on its line whatever its width.
TEST_F(RDListLayout, ParagraphsAfterMarkers) {
  doc.Data.AppendItem("", std::make_unique<TRDMarkerItemInfo>(&doc.Data, 0, 0, 0, false));
  doc.Add("next", 1, 0);
  ASSERT_EQ(doc.Data.ItemCount(), 3);
  EXPECT_EQ(doc.Data.GetItemTextRaw(1), "");
  EXPECT_TRUE(ItemContinuesPrevious(*doc.Data.GetItem(1)));
  AddListItem(doc.Data, 0, 0, "wwwwwwwwwwwwwwwwwwww");  // 160: wider than the line
  doc.Format();
  // The empty text: a zero-width draw item after the marker, on its line.
  // The long word right after the marker is cut there (11 of its
  // characters fit into 100 - 8), the rest wraps to the level's indent.
  const std::vector<TBox> expected = {
      {0, "#", 13, 7, 20, 11},
      {1, "", 33, 5, 0, 13},
      {2, "next", 5, 18, 64, 27},
      {3, "#", 13, 47, 20, 11},
      {4, "wwwwwwwwwww", 33, 45, 88, 13},
      {4, "wwwwwwwww", 29, 58, 72, 13},
  };
  EXPECT_EQ(Boxes(doc), expected) << Describe(doc.Data);
  EXPECT_EQ(MarkerTexts(doc), (std::vector<std::string>{"1.", "2."}));
}

}  // namespace
}  // namespace richdoc
