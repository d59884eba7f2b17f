/*
 * Finds the first draw item of an item, measures where the caret stands inside a text fragment,
 * and maps an x coordinate to a caret or a character. CheckedFirstDrawItemOfItem falls back to a
 * search when the index kept with the item does not hold. GetTextCaretPositions sets the format
 * canvas to the item's style before measuring, and it fills the vector that NearestCaretOffset and
 * CharacterAtX read.
 */
#include "richdoc/core/select/RDSelectSupport.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "richdoc/core/style/RDStyle.h"
#include "richdoc/core/text/RDText.h"

namespace richdoc {

int CheckedFirstDrawItemOfItem(const TCustomRDFormattedData& data, int itemNo) {
  if (itemNo < 0 || itemNo >= data.ItemCount()) return -1;
  const TRDDrawLines& lines = data.DrawItems();
  const int first = data.FirstDrawItemOfItem(itemNo);
  // The kept index is used only when that draw item names this item.
  if (first >= 0 && first < lines.Count() && lines[first]->ItemNo == itemNo) return first;
  return data.FindFirstDrawItemOfItem(itemNo);
}

bool GetTextCaretPositions(TCustomRDFormattedData& data, int drawItemNo, std::vector<int>& positions) {
  positions.clear();
  TRDStyle* style = data.GetStyle();
  plat::TCanvas* canvas = data.GetFormatCanvas();
  const TRDDrawLines& lines = data.DrawItems();
  if (!style || !canvas || drawItemNo < 0 || drawItemNo >= lines.Count()) return false;
  const TRDDrawLineInfo& line = *lines[drawItemNo];
  const int styleNo = data.GetItemStyleNo(line.ItemNo);
  if (styleNo < 0) return false;
  const TCustomRDItemInfo& item = *data.GetItem(line.ItemNo);
  // The canvas must carry the item's style before the measurements below.
  style->ApplyStyle(*canvas, styleNo, data.GetParaBiDiMode(item.ParaNo));
  const std::string text = ApplyCapsStyle(lines.GetLineText(drawItemNo, data.Items()),
                                          style->TextStyles().GetStyle(styleNo), item.ItemOptions);
  const std::u16string chars = ItemTextToUnicode(text, item.ItemOptions);
  if (chars.empty()) {
    // An empty fragment has one caret position, at x 0.
    positions.push_back(0);
    return true;
  }
  // The justification extra is left out of the room, which never goes below zero.
  const int room = std::max(line.Width - line.JustifyExtra, 0);
  // (A fragment of which blanks hang is placed wider than its room, which
  // the visual placement does not take.)
  if (data.GetItemBiDiMode(line.ItemNo) == rdbdRightToLeft &&
      ShownLength(*canvas, text, room, item.ItemOptions) == static_cast<int>(text.size()) &&
      GetBiDiCaretPositions(*canvas, text, positions, line.Width - line.JustifyExtra, item.ItemOptions))
    return true;
  // The right edge of every character as the layout measures it. Blanks
  // hanging at the line's end take no room: the positions between and
  // after them stand at the fragment's right edge.
  positions.assign(chars.size() + 1, 0);
  TTextAdvances(*canvas).Prefixes(chars, [&](size_t k, int64_t width) {
    // Widths past the room stop at its edge, so with a room of 50 a prefix width of 58 becomes 50.
    positions[k] = static_cast<int>(std::clamp<int64_t>(width, INT_MIN, room));
  });
  return true;
}

int NearestCaretOffset(const std::vector<int>& positions, int x) {
  size_t best = 0;
  for (size_t k = 1; k < positions.size(); ++k)
    if (std::abs(positions[k] - x) < std::abs(positions[best] - x)) best = k;
  // For positions {0, 10, 20} and x 14, the distances are 14, 4 and 6, so index 1 wins and the
  // result is 2.
  return static_cast<int>(best) + 1;
}

int CharacterAtX(const std::vector<int>& positions, int x) {
  const int count = static_cast<int>(positions.size()) - 1;
  if (count <= 0) return 1;
  for (int k = 0; k < count; ++k) {
    const int a = positions[static_cast<size_t>(k)], b = positions[static_cast<size_t>(k) + 1];
    // Using min and max lets cells running right to left match as well.
    if (x >= std::min(a, b) && x < std::max(a, b)) return k + 1;
  }
  // The nearest caret can be the one after the last character (count + 1), so the result is
  // clamped to count.
  return std::min(NearestCaretOffset(positions, x), count);
}

}  // namespace richdoc
