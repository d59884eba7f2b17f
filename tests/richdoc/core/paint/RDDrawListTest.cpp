// Lists painted, as call sequences on the layout tests' recording canvas:
// each marker drawn in its level's font and colour at its box (at the
// box's right end in a right-to-left paragraph), the same whether selected
// or not, and never under a selection's line band.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "richdoc/core/paint/RDPaint.h"
#include "tests/richdoc/core/layout/ListTestSupport.h"

namespace richdoc {
namespace {

using layouttest::AddListItem;
using layouttest::TLayoutDoc;
using plat::RecordingCanvas;
using Op = RecordingCanvas::Op;

constexpr TColor kMarkerColor = 0x0000C0;

// A text drawn: (text, x, y, font, colour).
using TTextCall = std::tuple<std::string, int, int, std::string, TColor>;

std::vector<TTextCall> TextCalls(const RecordingCanvas& canvas) {
  std::vector<TTextCall> calls;
  for (const RecordingCanvas::Record& r : canvas.RecordsOf(Op::Text))
    calls.emplace_back(r.AnsiText(), r.Points[0].X, r.Points[0].Y, r.FontName, r.Color);
  return calls;
}

TEST(RDDrawList, MarkersPaintInTheirFontAtTheirBoxes) {
  TLayoutDoc doc(130);
  layouttest::AddListStyles(doc.Style);
  doc.Style.ListStyles()[0].Levels[0].Font().SetColor(kMarkerColor);
  doc.Style.SelectionStyle = rdssLines;
  const int rtl = doc.AddPara([](TParaInfo& p) {
    p.BiDiMode = rdbdRightToLeft;
    p.Alignment = rdaRight;
  });
  AddListItem(doc.Data, 0, 0, "aa");
  AddListItem(doc.Data, 1, 1, "bb");
  AddListItem(doc.Data, 0, 0, "ab", rtl);
  doc.Format();
  const TColor text = plat::ColorToRGB(clWindowText);
  // "1." in its box at (13, 7); the bullet "o" at (21, 20); right to left
  // "2." at the right end of its box (97 + 20 - 12), its text left of it.
  const std::vector<TTextCall> expected = {
      {"1.", 13, 7, "Arial", kMarkerColor}, {"aa", 33, 5, "Arial", text},           {"o", 21, 20, "Arial", text},
      {"bb", 37, 18, "Arial", text},        {"2.", 105, 33, "Arial", kMarkerColor}, {"ab", 81, 31, "Arial", text},
  };
  doc.Canvas.Clear();
  doc.Data.Draw(doc.Canvas, plat::Rect(0, 0, 130, 200));
  EXPECT_EQ(TextCalls(doc.Canvas), expected);

  // All selected: the texts draw selected, the markers as they were, and no
  // line band is filled under a marker's box (left of the texts).
  const int last = doc.Lines().Count() - 1;
  doc.Data.SetSelection(0, 0, last, 3);
  doc.Canvas.Clear();
  doc.Data.Draw(doc.Canvas, plat::Rect(0, 0, 130, 200));
  const std::vector<TTextCall> selected = TextCalls(doc.Canvas);
  ASSERT_EQ(selected.size(), expected.size());
  for (size_t i : {0u, 2u, 4u}) EXPECT_EQ(selected[i], expected[i]);
  EXPECT_NE(std::get<4>(selected[1]), text);
  ASSERT_FALSE(doc.Canvas.RecordsOf(Op::FillRect).empty());
  for (const RecordingCanvas::Record& fill : doc.Canvas.RecordsOf(Op::FillRect)) {
    const bool onFirstLines = fill.Box.Top < 31;
    if (onFirstLines) EXPECT_GE(fill.Box.Left, 32) << fill.Box.Left << "," << fill.Box.Top;
  }
}

}  // namespace
}  // namespace richdoc
