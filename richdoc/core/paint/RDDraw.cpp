// TCustomRDFormattedData::Draw: the painting of a laid-out document into a
// rectangle of the control (see RDPaint.h for the coordinates).
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/core/Ansi.h"
#include "richdoc/core/items/RDItem.h"
#include "richdoc/core/layout/CRDFormattedData.h"
#include "richdoc/core/paint/RDPaint.h"
#include "richdoc/core/style/RDStyle.h"
#include "richdoc/core/text/RDText.h"

namespace richdoc {

using plat::TCanvas;
using plat::TRect;

namespace {

// One run of Draw: the data, the canvas and what every draw item reads.
class TDocumentPainter {
 public:
  TDocumentPainter(TCustomRDFormattedData& data, TCanvas& canvas, const TRect& rect)
      : data_(data),
        canvas_(canvas),
        style_(*data.GetStyle()),
        lines_(data.DrawItems()),
        count_(data.DrawItems().Count()),
        ox_(data.GetHOffs() + rect.Left),
        oy_(data.GetVOffs() + rect.Top),
        height_(rect.Height()),
        options_(data.GetOptions()),
        control_(data.GetParentControl()) {}

  void Run();

 private:
  const TRDDrawLineInfo& Line(int i) const { return *lines_.GetLine(i); }
  // Draw item i is the first of an item that starts a paragraph.
  bool StartsParagraph(int i) const {
    return i == 0 || (Line(i).ItemNo != Line(i - 1).ItemNo && data_.StartsParagraph(Line(i).ItemNo));
  }
  bool FirstOfItem(int i) const { return i == 0 || Line(i - 1).ItemNo != Line(i).ItemNo; }
  bool LastOfItem(int i) const { return i + 1 == count_ || Line(i + 1).ItemNo != Line(i).ItemNo; }

  // Steps of the painting.
  int FirstDrawItem() const;
  int PaintParagraphBackgrounds(int first);
  void PaintParagraphBackground(int first, int end);
  void PaintTextBackgrounds(int first, int end);
  void FindSoftPageBreaks(int first, int end);
  int StartLine(int i);
  void PaintSoftPageBreaks(int lastOfLine);
  void PaintMarks(int i);
  void PaintNonTextItem(int i);
  void PaintTextItem(int i);
  int ShownTextLength(int i, int styleNo) const;
  void PaintTextPart(int i, int styleNo, int from, int to, int shown, bool selected, bool hot, TRDBiDiMode paraBiDi);
  void PaintSpecialCharacter(int i);
  void FillLineBand(int left, int right);

  bool HoveredJump(const TCustomRDItemInfo& item) const { return hoverActive_ && item.JumpID == hoveredJump_; }
  bool NonTextSelected(int i) const;

  TCustomRDFormattedData& data_;
  TCanvas& canvas_;
  TRDStyle& style_;
  const TRDDrawLines& lines_;
  const int count_;
  const int ox_;
  const int oy_;
  const int height_;
  const TRDOptions options_;
  const TRDHostControl* control_;

  // The ordered selection in draw items.
  int selStart_ = -1, selStartOffs_ = 0, selEnd_ = -1, selEndOffs_ = 0;
  bool hasSelection_ = false;
  bool allSelected_ = false;
  bool lineSelection_ = false;  // SelectionStyle rdssLines
  TRDDrawStates baseState_;     // the focus bit
  bool showSpecial_ = false;
  bool hoverActive_ = false;
  int hoveredJump_ = -1;
  int currentItemNo_ = -1;
  // The text style the canvas holds (-1: set it again).
  int curStyle_ = -1;
  // The screen line being painted: its smallest Top, and the line band of
  // line selection (document coordinates; bandValid_ false when none).
  int lineTop_ = 0;
  bool bandValid_ = false;
  int bandTop_ = 0, bandBottom_ = 0;
  // The soft page breaks of the painted range in draw-item order: the draw
  // item each stands above (or inside), its canvas Y; the next to paint.
  struct TSoftBreak {
    int DrawItem, Y;
  };
  std::vector<TSoftBreak> softBreaks_;
  size_t nextSoftBreak_ = 0;
};

void TDocumentPainter::Run() {
  // 1. The selection, ordered; the states every item shares.
  data_.SelectionBoundsInDrawItems(selStart_, selStartOffs_, selEnd_, selEndOffs_, true);
  hasSelection_ = data_.SelectionExists();
  allSelected_ = data_.StateBits.Contains(rdstAllSelected);
  lineSelection_ = style_.SelectionStyle == rdssLines;
  if (data_.OwnerFocused()) baseState_ += rddsFocused;
  showSpecial_ = options_.Contains(rdoShowSpecialCharacters);
  hoverActive_ = data_.StateBits.Contains(rdstJumpHovered);
  hoveredJump_ = data_.HoveredJump();
  currentItemNo_ = data_.GetCurrentItemNo();
  canvas_.Brush().SetStyle(plat::bsClear);

  int first = 0, end = 0;
  if (count_ > 0) {
    // 2.-3. From the paragraph holding the rectangle's top to the first
    //       line below the rectangle.
    first = FirstDrawItem();
    end = PaintParagraphBackgrounds(first);
    PaintTextBackgrounds(first, end);
    FindSoftPageBreaks(first, end);
    for (int i = first; i < end; ++i) {
      if (Line(i).StartsScreenLine()) PaintSoftPageBreaks(StartLine(i));
      PaintMarks(i);
      if (data_.IsTextItem(Line(i).ItemNo))
        PaintTextItem(i);
      else
        PaintNonTextItem(i);
      if (showSpecial_ && LastOfItem(i) && (i + 1 == count_ || data_.StartsNewLine(Line(i + 1).ItemNo)))
        PaintSpecialCharacter(i);
    }
  }
  // 7. The checkpoint after the last item.
  if (options_.Contains(rdoShowCheckpoints))
    if (const TRDCPInfo* cp = data_.PendingCheckpoint())
      style_.DrawCheckpoint(canvas_, -1, data_.DocumentHeight() - oy_, -1, ox_, cp->RaiseEvent, control_);
  // 8.
  data_.DrawSelectionDecorations(canvas_, ox_, end - 1, first, oy_);
}

int TDocumentPainter::FirstDrawItem() const {
  if (count_ == 1) return 0;
  int first = data_.FindDrawItemByY(oy_, rdfyLineBefore);
  first = std::clamp(first, 0, count_ - 1);
  while (first > 0 && !StartsParagraph(first)) --first;
  return first;
}

// Walks whole paragraphs from first, painting their backgrounds, and stops
// at the first line start that follows a draw item lying below the
// rectangle; answers that line start (the end of the painted range), or the
// draw-item count.
int TDocumentPainter::PaintParagraphBackgrounds(int first) {
  int start = first;
  while (start < count_) {
    int end = start + 1;
    while (end < count_ && !StartsParagraph(end)) ++end;
    PaintParagraphBackground(start, end);
    for (int j = start; j < end; ++j) {
      if (Line(j).Top - oy_ < height_) continue;
      int next = j + 1;
      while (next < count_ && !Line(next).StartsScreenLine()) ++next;
      return next;
    }
    start = end;
  }
  return count_;
}

// The paragraph of draw items first..end-1: its background and border.
// The rectangle runs from the paragraph's left indent to the line's right
// edge (left margin + text width - right indent), widened to every draw
// item of the paragraph, from its top to the bottom of its last line.
void TDocumentPainter::PaintParagraphBackground(int first, int end) {
  const TCustomRDItemInfo& item = *data_.GetItem(Line(first).ItemNo);
  if (item.StyleNo == rdsBreak) return;
  const TParaInfo& para = style_.ParaStyles().GetStyle(item.ParaNo);
  if (para.Border.Style == rdbNone && para.Background.Color == clNone && !style_.OnDrawParaBack) return;
  const int margin = data_.GetLeftMargin();
  TRect r;
  r.Left = margin + para.LeftIndent + std::min(para.FirstIndent, 0);
  r.Right = margin + data_.TextWidth() - para.RightIndent;
  r.Top = INT_MAX;
  r.Bottom = INT_MIN;
  for (int i = first; i < end; ++i) {
    const TRDDrawLineInfo& line = Line(i);
    r.Right = std::max(r.Right, line.Right());
    r.Top = std::min(r.Top, line.Top);
    r.Bottom = std::max(r.Bottom, line.Bottom() + line.LineSpacingExtra);
  }
  r.Offset(-ox_, -oy_);
  style_.DrawParaBack(canvas_, item.ParaNo, r, false, rdcmColor);
  para.Border.Draw(r, canvas_);
}

void TDocumentPainter::PaintTextBackgrounds(int first, int end) {
  if (!style_.OnDrawTextBack) return;
  for (int i = first; i < end; ++i) {
    const TRDDrawLineInfo& line = Line(i);
    if (!data_.IsTextItem(line.ItemNo)) continue;
    const TCustomRDItemInfo& item = *data_.GetItem(line.ItemNo);
    TRDDrawStates state;
    if (HoveredJump(item)) state += rddsHot;
    style_.DrawTextBack(canvas_, line.ItemNo, data_.GetItemStyleNo(line.ItemNo), &data_, line.Left - ox_,
                        line.Top - oy_, line.Width, line.Height, state);
  }
}

// The page starts of a print layout inside the painted range, as soft page
// breaks one unit above their screen line (or their place inside an item
// printed in slices).
void TDocumentPainter::FindSoftPageBreaks(int first, int end) {
  if (!options_.Contains(rdoShowPageBreaks)) return;
  const int firstItem = Line(first).ItemNo;
  for (const TRDSoftPageBreakInfo& pageBreak : data_.SoftPageBreaks()) {
    if (pageBreak.ItemNo < firstItem) continue;
    int drawItem = -1, drawOffs = 0;
    data_.ItemPosToDrawItemPos(pageBreak.ItemNo, pageBreak.Offset, drawItem, drawOffs);
    // A page starts a line: a position at the end of one fragment of an
    // item and the start of the next is the next.
    if (drawItem >= 0 && drawItem + 1 < data_.DrawItems().Count() && drawOffs > Line(drawItem).Length &&
        Line(drawItem + 1).ItemNo == pageBreak.ItemNo)
      ++drawItem;
    if (drawItem < first) continue;
    if (drawItem >= end) break;
    const bool inside = pageBreak.ExtraData > 0;
    if (drawItem == 0 && !inside) continue;
    const TRDDrawLineInfo& line = Line(drawItem);
    const int y = inside && line.HasParts() ? line.Top + line.GetPartPosition(pageBreak.ExtraData) : data_.ScreenLineTop(drawItem);
    softBreaks_.push_back({drawItem, y - oy_ - 1});
  }
}

// The soft page breaks of the screen line that ends at lastOfLine, at its
// start: one unit above the line they stand in the last row of the line
// before, whose text is painted by now and so does not hide them; a hard
// break of the line is painted over them.
void TDocumentPainter::PaintSoftPageBreaks(int lastOfLine) {
  for (; nextSoftBreak_ < softBreaks_.size() && softBreaks_[nextSoftBreak_].DrawItem <= lastOfLine; ++nextSoftBreak_) {
    style_.DrawPageBreak(canvas_, softBreaks_[nextSoftBreak_].Y, ox_, rdpbtSoft, control_);
    curStyle_ = -1;
  }
}

// At a screen line's first draw item: its top, and with line selection the
// band the selection fills: the whole line height, grown by the space
// before a paragraph's first line and the space after its last. Answers
// the line's last draw item.
int TDocumentPainter::StartLine(int i) {
  int first = i, last = i;
  data_.GetScreenLineRange(i, first, last);
  lineTop_ = INT_MAX;
  int bottom = INT_MIN;
  for (int j = first; j <= last; ++j) {
    lineTop_ = std::min(lineTop_, Line(j).Top);
    bottom = std::max(bottom, Line(j).Bottom() + Line(j).LineSpacingExtra);
  }
  bandValid_ = (hasSelection_ || allSelected_) && lineSelection_ &&
               data_.GetItemBiDiMode(Line(i).ItemNo) != rdbdRightToLeft;
  if (!bandValid_) return last;
  const TParaInfo& para = style_.ParaStyles().GetStyle(data_.GetItemParaNo(Line(i).ItemNo));
  bandTop_ = lineTop_ - (StartsParagraph(first) ? para.SpaceBefore : 0);
  bandBottom_ = bottom + (last + 1 == count_ || StartsParagraph(last + 1) ? para.SpaceAfter : 0);
  return last;
}

// Hard page break and checkpoint, on an item's first draw item.
void TDocumentPainter::PaintMarks(int i) {
  if (!FirstOfItem(i)) return;
  const TRDDrawLineInfo& line = Line(i);
  const TCustomRDItemInfo& item = *data_.GetItem(line.ItemNo);
  if (options_.Contains(rdoShowPageBreaks) && item.ItemOptions.Contains(rdioPageBreakBefore)) {
    style_.DrawPageBreak(canvas_, lineTop_ - oy_ - 1, ox_, rdpbtHard, control_);
    curStyle_ = -1;
  }
  if (options_.Contains(rdoShowCheckpoints) && item.Checkpoint) {
    style_.DrawCheckpoint(canvas_, line.Left - ox_, line.Top - oy_, line.ItemNo, ox_, item.Checkpoint->RaiseEvent,
                          control_);
    curStyle_ = -1;
  }
}

// A non-text item is selected when the selection covers it: strictly
// inside, or at the start end when the selection begins before it (offset
// 0), or at the end end when the selection ends after it (offset 1).
bool TDocumentPainter::NonTextSelected(int i) const {
  if (allSelected_) return true;
  if (!hasSelection_ || i < selStart_ || i > selEnd_) return false;
  if (i == selStart_ && selStartOffs_ != 0) return false;
  if (i == selEnd_ && selEndOffs_ < 1) return false;
  return true;
}

void TDocumentPainter::FillLineBand(int left, int right) {
  if (canvas_.Brush().Style() == plat::bsClear) return;
  canvas_.FillRect(TRect(left, bandTop_ - oy_, right, bandBottom_ - oy_));
}

void TDocumentPainter::PaintNonTextItem(int i) {
  const TRDDrawLineInfo& line = Line(i);
  TCustomRDItemInfo& item = *data_.GetItem(line.ItemNo);
  TRDDrawStates state = baseState_;
  const bool selected = NonTextSelected(i);
  if (selected) state += rddsSelected;
  if (HoveredJump(item)) state += rddsHoveredJump;
  if (line.ItemNo == currentItemNo_) state += rddsHot;
  if (item.GetBoolValue(rdbpFullWidth)) {
    int right = options_.Contains(rdoClientTextWidth) ? data_.GetClientWidth() : data_.GetAreaWidth();
    if (data_.GetMaxTextWidth() > 0)
      right = std::min(right, data_.GetMaxTextWidth() + data_.GetLeftMargin() + data_.GetRightMargin());
    item.PaintFullLine(line.Left - ox_, right - data_.GetRightMargin() - ox_, line.Top - oy_, style_, state, canvas_);
  } else {
    if (selected && bandValid_ && item.StyleNo != rdsListMarker) {
      const TColor color = style_.SelectionColor(baseState_);
      if (color != clNone) {
        canvas_.Brush().SetColor(color);
        canvas_.Brush().SetStyle(plat::bsSolid);
        FillLineBand(line.Left - ox_, line.Right() - ox_);
        canvas_.Brush().SetStyle(plat::bsClear);
      }
    }
    const auto* nonText = dynamic_cast<const TRDNonTextItemInfo*>(&item);
    const int baseline = line.Bottom() - oy_ - (nonText ? nonText->Descent() : 0);
    item.PaintObject(line.Left - ox_, line.Top - oy_, baseline, style_, state, canvas_, &data_);
  }
  if (item.GetBoolValue(rdbpDrawingChangesFont)) curStyle_ = -1;
}

void TDocumentPainter::PaintTextItem(int i) {
  const TRDDrawLineInfo& line = Line(i);
  const TCustomRDItemInfo& item = *data_.GetItem(line.ItemNo);
  const int styleNo = data_.GetItemStyleNo(line.ItemNo);
  const TRDBiDiMode paraBiDi = data_.GetParaBiDiMode(item.ParaNo);
  if (styleNo != curStyle_) {
    style_.ApplyStyle(canvas_, styleNo, paraBiDi);
    curStyle_ = styleNo;
  }
  const bool hot = style_.TextStyles().GetStyle(styleNo).Jump && HoveredJump(item);
  const int shown = ShownTextLength(i, styleNo);
  if (allSelected_) {
    PaintTextPart(i, styleNo, 1, shown, shown, true, hot, paraBiDi);
    return;
  }
  if (!hasSelection_ || i < selStart_ || i > selEnd_) {
    PaintTextPart(i, styleNo, 1, shown, shown, false, hot, paraBiDi);
    return;
  }
  // The selected characters of the fragment: from on the start draw item,
  // up to the one before the end offset on the end draw item.
  const int from = i == selStart_ ? std::max(selStartOffs_, 1) : 1;
  const int to = i == selEnd_ ? std::min(selEndOffs_ - 1, shown) : shown;
  if (from <= 1 && to >= shown && from <= to) {
    PaintTextPart(i, styleNo, 1, shown, shown, true, hot, paraBiDi);
    return;
  }
  PaintTextPart(i, styleNo, 1, shown, shown, false, hot, paraBiDi);
  if (to < from) return;
  if (data_.GetItemBiDiMode(line.ItemNo) == rdbdRightToLeft && shown == line.Length) {
    // Right-to-left text: the selected characters may lie apart on screen;
    // the visual-order output draws them where they stand. (A fragment of
    // which blanks hang is placed wider than its room, which that output
    // does not take.)
    style_.ApplyStyleColor(canvas_, styleNo, baseState_ + rddsSelected, false, rdcmColor);
    const std::string text =
        ApplyCapsStyle(lines_.GetLineText(i, data_.Items()), style_.TextStyles().GetStyle(styleNo), item.ItemOptions);
    // The characters that hold the selected bytes.
    const int charBytes = ItemCharBytes(item.ItemOptions);
    const bool drawn = DrawBiDiTextRange(
        line.Left - ox_ + line.JustifyExtra, line.Top - oy_, line.Width - line.JustifyExtra, item.ItemOptions,
        (to + charBytes - 1) / charBytes, (from - 1) / charBytes + 1, canvas_, text, line.Height);
    canvas_.Brush().SetStyle(plat::bsClear);
    if (drawn) return;
  }
  PaintTextPart(i, styleNo, from, to, shown, true, hot, paraBiDi);
}

// The bytes of text draw item i that are drawn: not the blanks that hang
// past its width at the end of its line (style styleNo applied; whole
// characters, two bytes each in a Unicode item).
int TDocumentPainter::ShownTextLength(int i, int styleNo) const {
  const TRDDrawLineInfo& line = Line(i);
  const TRDItemOptions options = data_.GetItemOptions(line.ItemNo);
  const int charBytes = ItemCharBytes(options);
  if (line.Length <= 0 ||
      ItemCharAt(data_.GetItemTextRaw(line.ItemNo), line.Offset + line.Length - charBytes, options) != u' ')
    return line.Length;
  const std::string text =
      ApplyCapsStyle(lines_.GetLineText(i, data_.Items()), style_.TextStyles().GetStyle(styleNo), options);
  return ShownLength(canvas_, text, line.Width - line.JustifyExtra, options);
}

// Characters from..to (1-based, inside the fragment) of text draw item i,
// of which the first shown are drawn at all. The justification extra
// stands before the text when the part starts at the fragment's start (and
// belongs to the part), else it moves the part.
void TDocumentPainter::PaintTextPart(int i, int styleNo, int from, int to, int shown, bool selected, bool hot,
                                     TRDBiDiMode paraBiDi) {
  const TRDDrawLineInfo& line = Line(i);
  const TFontInfo& font = style_.TextStyles().GetStyle(styleNo);
  const TRDItemOptions options = data_.GetItemOptions(line.ItemNo);
  // from..to are bytes; a Unicode item is drawn by whole characters.
  const int charBytes = ItemCharBytes(options);
  from = (from - 1) / charBytes * charBytes + 1;
  to = (to + charBytes - 1) / charBytes * charBytes;
  TRDDrawStates state = baseState_;
  if (selected)
    state += rddsSelected;
  else if (hot)
    state += rddsHot;
  if (showSpecial_) state += rddsShowSpecialChars;
  if (style_.OnDrawStyleText) {
    if (line.Offset <= 1) state += rddsStart;
    if (line.Offset + line.Length > static_cast<int>(data_.GetItemTextRaw(line.ItemNo).size())) state += rddsEnd;
    if (from <= 1) state += rddsDrawnFromStart;
    if (to >= shown) state += rddsDrawnToEnd;
  }
  style_.ApplyStyleColor(canvas_, styleNo, state, false, rdcmColor);
  const std::string text = lines_.GetLineSubText(i, data_.Items(), from, to - from + 1);
  auto widthOf = [&](const std::string& s) {
    return ItemTextWidth(canvas_, ApplyCapsStyle(s, font, options), options);
  };
  int left = line.Left - ox_;
  int spaceBefore = 0;
  int width = 0;
  if (from <= 1) {
    spaceBefore = line.JustifyExtra;
    width = to >= shown ? line.Width : line.JustifyExtra + widthOf(text);
  } else {
    left += line.JustifyExtra + widthOf(lines_.GetLineSubText(i, data_.Items(), 1, from - 1));
    width = widthOf(text);
  }
  if (selected && bandValid_) FillLineBand(left - 1, left + width + 1);
  style_.DrawStyleText(text, canvas_, line.ItemNo, line.Offset + from - 1, styleNo, &data_, spaceBefore, left,
                       line.Top - oy_, width, line.Height, state, false, false, rdcmColor, paraBiDi, options);
}

// The mark after the last draw item of an item that ends a line: the
// paragraph mark at the end of the document and before a paragraph, the
// line-break arrow before a line break inside a paragraph. It stands right
// of the draw item (left of it in a right-to-left paragraph), its bottom on
// the draw item's bottom.
void TDocumentPainter::PaintSpecialCharacter(int i) {
  const TRDDrawLineInfo& line = Line(i);
  const int styleNo = curStyle_ < 0 ? 0 : curStyle_;
  const TRDBiDiMode paraBiDi = data_.GetParaBiDiMode(data_.GetItemParaNo(line.ItemNo));
  style_.ApplyStyle(canvas_, styleNo, paraBiDi);
  style_.ApplyStyleColor(canvas_, styleNo, baseState_, false, rdcmColor);
  canvas_.Brush().SetStyle(plat::bsClear);
  curStyle_ = styleNo;
  const bool paragraphEnd = i + 1 == count_ || data_.StartsParagraph(Line(i + 1).ItemNo);
  char16_t mark = plat::AnsiCharToUnicode(static_cast<unsigned char>(kParagraphMarkChar));
  if (!paragraphEnd) {
    canvas_.Font().SetName(kLineBreakMarkFont);
    canvas_.Font().SetCharset(plat::SYMBOL_CHARSET);
    mark = kLineBreakMarkChar;
    curStyle_ = -1;
  }
  const std::u16string_view text(&mark, 1);
  const plat::TSize size = canvas_.TextExtentW(text);
  const int x = paraBiDi == rdbdRightToLeft ? line.Left - size.cx : line.Right();
  canvas_.TextOutW(x - ox_, line.Bottom() - size.cy - oy_, text);
}

}  // namespace

void TCustomRDFormattedData::Draw(TCanvas& canvas, const TRect& rect) {
  if (GetStyle() == nullptr) return;
  TDocumentPainter(*this, canvas, rect).Run();
}

}  // namespace richdoc
