#include "richdoc/core/layout/CRDFormattedData.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>

#include "platform/core/Ansi.h"
#include "platform/draw/BiDi.h"
#include "richdoc/core/style/RDStyle.h"
#include "richdoc/core/text/RDText.h"

namespace richdoc {

namespace {

bool IsMarker(const TCustomRDItemInfo& item) { return item.StyleNo == rdsListMarker; }
bool IsFullLine(const TCustomRDItemInfo& item) { return item.GetBoolValue(rdbpFullWidth); }

// A list marker measures itself on the canvas it is laid out on (in its
// width notification): its sizes and answers are in the canvas's units
// already. Every other item gives screen pixels, scaled by the layout.
bool SizedOnCanvas(const TCustomRDItemInfo& item) { return IsMarker(item); }

// The size of a non-text item with its spacing, in the canvas's units (0
// for text).
int OuterWidthOn(const TCustomRDItemInfo& item, TRDStyle& style, const TRDScaleRatio& ratio) {
  const auto* nonText = dynamic_cast<const TRDNonTextItemInfo*>(&item);
  if (!nonText) return 0;
  return SizedOnCanvas(item) ? nonText->OuterWidth(&style) : ratio.X(nonText->OuterWidth(&style));
}
int OuterHeightOn(const TCustomRDItemInfo& item, TRDStyle& style, const TRDScaleRatio& ratio) {
  const auto* nonText = dynamic_cast<const TRDNonTextItemInfo*>(&item);
  if (!nonText) return 0;
  return SizedOnCanvas(item) ? nonText->OuterHeight(&style) : ratio.Y(nonText->OuterHeight(&style));
}

// The vertical room a full-line break takes above and below its line
// (screen pixels).
constexpr int kBreakHalfHeight = 5;

// Where a line starts: where its box falls, unless that is past the
// layout's reach (the lines past it stand there, one over another).
int LineTopAt(int top) { return std::min(top, kMaxLayoutExtent); }

// The text styles of a pass on its canvas: applies a style as the layout
// does (with the character spacing of a canvas of another resolution than
// the screen's) and keeps what measuring needs of it, read once a pass.
class TStyleMeasurer {
 public:
  struct TMeasures {
    bool Valid = false;
    std::array<int, 256> Widths{};
    int Extra = 0;
    plat::TTextMetric Metrics;
    // The vertical shift of the style's text.
    int VShift = 0;
  };

  TStyleMeasurer(const TCustomRDData& data, plat::TCanvas& canvas, const TRDScaleRatio& ratio, TRDStyle& style)
      : data_(data), canvas_(canvas), ratio_(ratio), style_(style) {}

  // Text style styleNo of item itemNo, in paragraph paraNo, applied to the
  // canvas (unless it is the one applied), and its measures.
  const TMeasures& Select(int itemNo, int styleNo, int paraNo) {
    if (styleNo == curStyleNo_) return *cur_;
    style_.ApplyStyle(canvas_, styleNo, data_.GetParaBiDiMode(paraNo));
    const TFontInfo& font = style_.TextStyles().GetStyle(styleNo);
    if (font.CharSpacing != 0 && canvas_.PixelsPerInchX() != ratio_.ScreenPPIX &&
        data_.GetItemBiDiMode(itemNo) == rdbdUnspecified)
      canvas_.SetTextCharacterExtra(ratio_.X(font.CharSpacing));
    curStyleNo_ = styleNo;
    const size_t index = static_cast<size_t>(std::max(styleNo, 0));
    if (index >= measures_.size()) measures_.resize(index + 1);
    TMeasures& m = measures_[index];
    if (!m.Valid) {
      const plat::TCanvas::TFontMeasures& fm = canvas_.FontMeasures();
      m.Widths = fm.AnsiWidths;
      m.Metrics = fm.Metrics;
      m.Extra = canvas_.TextCharacterExtra();
      m.VShift = m.Metrics.tmHeight * font.VShift / 100;
      m.Valid = true;
    }
    cur_ = &m;
    return m;
  }
  // Something else set the canvas's font: the next style is applied again.
  void Forget() { curStyleNo_ = -1; }
  // The advances of the style applied last, and of a text style selected
  // in this pass.
  TTextAdvances Advances() const { return AdvancesOf(*cur_); }
  TTextAdvances Advances(int styleNo) const { return AdvancesOf(measures_[static_cast<size_t>(std::max(styleNo, 0))]); }

 private:
  const TCustomRDData& data_;
  plat::TCanvas& canvas_;
  const TRDScaleRatio& ratio_;
  TRDStyle& style_;
  int curStyleNo_ = -1;
  const TMeasures* cur_ = nullptr;
  std::vector<TMeasures> measures_;

  TTextAdvances AdvancesOf(const TMeasures& m) const { return TTextAdvances(canvas_, m.Widths, m.Extra); }
};

// Calls f with the characters of a text item (its text raw, its options) as
// they are measured and broken into lines: its code page 1252 bytes, or a
// Unicode item's UTF-16 characters; upper-cased for a style in capitals.
template <class F>
void WithMeasuredChars(const std::string& raw, TRDItemOptions options, const TFontInfo& font, F&& f) {
  std::string caps;
  if (font.StyleEx.Contains(rdfsAllCaps)) caps = ApplyCapsStyle(raw, font, options);
  const std::string& text = font.StyleEx.Contains(rdfsAllCaps) ? caps : raw;
  if (ItemCharBytes(options) > 1)
    f(ItemTextToUnicode(text, options));
  else
    f(text);
}

}  // namespace

// ===========================================================================
// TFormatter: one layout pass over a run of items
// ===========================================================================
//
// A pass lays out items into the draw-item list at a slot (filling a gap
// left by MarkDeleted first), carrying the state of the line being built:
// the pen X inside the line, the baseline Y, the ascent and the pending
// descent (what lies below the baseline so far, plus the paragraph spacing
// waiting for the next line), the line's left offset and available width,
// and the spacing extra of the last closed line, which the next line adds
// when it starts. A pass may start after any closed line: Y is then the
// bottom of that line and the extra its spacing extra.
class TCustomRDFormattedData::TFormatter {
 public:
  TFormatter(TCustomRDFormattedData& data, plat::TCanvas& canvas, const TRDScaleRatio& ratio, int insertAt)
      : data_(data),
        canvas_(canvas),
        ratio_(ratio),
        style_(*data.GetStyle()),
        flags_(data.GetOwnerStateFlags()),
        trim_(flags_.Contains(rdcfTrimSpaces)),
        multiPart_(flags_.Contains(rdcfPrintMultiPart)),
        rangeStartsInPara_(data.StateBits.Contains(rdstRangeStartsInPara)),
        recordDrawItems_(!data.SharesItems()),
        measurer_(data, canvas, ratio, style_),
        insertAt_(insertAt),
        lineStart_(insertAt) {}

  // Starts after a closed line whose bottom (without its spacing extra) is
  // y and whose spacing extra is extra.
  void StartAfter(int y, int extra) {
    y_ = y;
    pending_ = 0;
    prevExtra_ = extra;
    firstLine_ = true;
  }

  void FormatItems(int first, int last) {
    for (int i = first; i <= last; ++i) FormatItem(i);
  }

  // Closes the last line of the pass.
  void FinishLastLine(bool lastLineOfPara) { FinishLine(lastLineOfPara); }

  // One past the last draw item placed.
  int InsertIndex() const { return insertAt_; }
  // The bottom of the last line (without its spacing extra) and that extra.
  int EndBottom() const { return y_ + pending_; }
  int EndExtra() const { return prevExtra_; }

  // The top that the first draw item of item nextItem would get right after
  // the pass (the item starting a new line).
  int NextLineTop(int nextItem) const {
    const TCustomRDItemInfo& item = *data_.GetItem(nextItem);
    const int spaces = nextItem > 0 && ItemStartsPara(item)
                           ? data_.ScaledSpaceAfter(data_.GetItem(nextItem - 1)->ParaNo, ratio_) +
                                 data_.ScaledSpaceBefore(item.ParaNo, ratio_)
                           : 0;
    if (IsFullLine(item)) {
      const int breakSpace = item.StyleNo == rdsBreak ? data_.ScaledSpaceBefore(0, ratio_) : 0;
      // Full-line items: spacing from the previous paragraph is always added.
      const int fullSpaces = (nextItem > 0 ? data_.ScaledSpaceAfter(data_.GetItem(nextItem - 1)->ParaNo, ratio_) : 0) +
                             data_.ScaledSpaceBefore(item.ParaNo, ratio_) + breakSpace;
      return LineTopAt(y_ + pending_ + fullSpaces);
    }
    return LineTopAt(y_ + prevExtra_ + pending_ + spaces);
  }

 private:
  // A text draw item of the line being built whose blanks at its end would
  // have reached past the layout's reach: the width before them, and how
  // many of them take room (until the line is closed).
  struct TReached {
    int DrawItem = 0;
    int Bare = 0;
    int Taking = 0;
  };

  TRDDrawLines& Lines() { return data_.drawItems_; }
  TRDDrawLineInfo& Line(int index) const { return *data_.drawItems_.GetLine(index); }
  bool LineEmpty() const { return insertAt_ == lineStart_; }
  const TParaInfo& Para(int paraNo) const { return data_.ParaStyle(paraNo); }
  // The alignment the lines of a paragraph take: a paragraph with a reading
  // order is not justified but aligned left (its lines are reordered whole).
  TRDAlignment LineAlignment(int paraNo) const {
    const TRDAlignment alignment = Para(paraNo).Alignment;
    return alignment == rdaJustify && data_.GetParaBiDiMode(paraNo) != rdbdUnspecified ? rdaLeft : alignment;
  }

  void FormatItem(int itemNo) {
    TCustomRDItemInfo& item = *data_.GetItem(itemNo);
    if (ItemStartsPara(item)) paraStartItem_ = itemNo;
    const int styleNo = data_.ResolveItemStyleNo(item);
    if (styleNo < 0) {
      if (IsFullLine(item))
        FormatFullLineItem(itemNo, item);
      else
        PlaceRectItem(itemNo, item);
      return;
    }
    SelectTextStyle(itemNo, styleNo, item.ParaNo);
    charBytes_ = ItemCharBytes(item.ItemOptions);
    WithMeasuredChars(data_.GetItemTextRaw(itemNo), item.ItemOptions, style_.TextStyles().GetStyle(styleNo),
                      [&](const auto& text) { FormatChars(itemNo, item, text); });
  }

  // --- Text -----------------------------------------------------------------

  // Lays out the characters of a text item: code page 1252 bytes, or a
  // Unicode item's UTF-16 characters (each measured and wrapped as the same
  // character in a plain item).
  template <class Chars>
  void FormatChars(int itemNo, TCustomRDItemInfo& item, const Chars& text) {
    MeasurePrefixes(text);
    const int n = static_cast<int>(text.size());
    if (LineAlignment(item.ParaNo) == rdaJustify && n > 0) {
      // Words: a run up to, not including, the next space after its first
      // character (a leading space stays with its word).
      int start = 0;
      while (start < n) {
        int end = start + 1;
        while (end < n && text[static_cast<size_t>(end)] != ' ') ++end;
        FormatText(itemNo, item, text, start, end);
        start = end;
      }
    } else {
      FormatText(itemNo, item, text, 0, n);
    }
  }

  void SelectTextStyle(int itemNo, int styleNo, int paraNo) {
    cur_ = &measurer_.Select(itemNo, styleNo, paraNo);
    extraLeading_ = flags_.Contains(rdcfExternalLeading) ? cur_->Metrics.tmExternalLeading : 0;
  }

  // prefix_[k]: the width of the first k characters of the item's text in
  // the current style (a string is as wide as the sum of its characters).
  template <class Chars>
  void MeasurePrefixes(const Chars& text) {
    prefix_.resize(text.size() + 1);
    prefix_[0] = 0;
    measurer_.Advances().Prefixes(text, [&](size_t k, int64_t width) { prefix_[k] = width; });
  }
  int64_t WidthOf(int from, int to) const {
    return prefix_[static_cast<size_t>(to)] - prefix_[static_cast<size_t>(from)];
  }

  // How many characters of text[pos, end) fit into available: the whole
  // remainder when it fits, otherwise an interpolation search over the
  // measured prefixes. Characters that take less than no room (a character
  // extra below their width) fit only while the pen stays within the
  // layout's reach on the left.
  int FitChars(int pos, int end, int available) const {
    int count = end - pos;
    int64_t full = WidthOf(pos, end);
    if (const int64_t lowest = -static_cast<int64_t>(kMaxLayoutExtent) - x_; full < 0 && full < lowest) {
      int lo = 0, hi = count;
      while (lo + 1 < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (WidthOf(pos, pos + mid) >= lowest)
          lo = mid;
        else
          hi = mid;
      }
      count = lo;
      full = WidthOf(pos, pos + count);
    }
    if (full <= available) return count;
    int lo = 0, hi = count;
    int64_t widthLo = 0, widthHi = full;
    while (lo + 1 < hi) {
      if (widthHi == widthLo) ++widthHi;
      int64_t probe = lo + (available - widthLo) * (hi - lo) / (widthHi - widthLo);
      probe = std::clamp<int64_t>(probe, lo + 1, hi - 1);
      const int p = static_cast<int>(probe);
      const int64_t w = WidthOf(pos, pos + p);
      if (w == available) {
        lo = hi = p;
      } else if (w < available) {
        lo = p;
        widthLo = w;
      } else {
        hi = p;
        widthHi = w;
      }
    }
    return lo;
  }

  template <class Chars>
  void FormatText(int itemNo, TCustomRDItemInfo& item, const Chars& text, int start, int end) {
    const bool itemStart = start == 0;
    if (itemStart && !ItemContinuesPrevious(item)) {
      paraFlag_ = true;
      newLineDue_ = true;
    }
    // A paragraph that does not wrap takes what the layout reaches.
    const bool noWrap = Para(item.ParaNo).Options.Contains(rdpaoNoWrap);
    if (text.empty()) {
      if (newLineDue_ || LineEmpty()) NewLine(itemNo);
      MakeTextDrawItem(itemNo, text, 0, 0);
      return;
    }
    // The text right after a list marker stays on the marker's line.
    const bool afterMarker =
        itemStart && itemNo > 0 && ItemContinuesPrevious(item) && IsMarker(*data_.GetItem(itemNo - 1));
    int pos = start;
    bool firstPiece = true;
    while (pos < end) {
      if (newLineDue_) {
        const bool startsPara = paraFlag_ && ItemStartsPara(item);
        NewLine(itemNo);
        // A line after a line break inside the paragraph drops one leading
        // blank. (A wrapped line never begins with one: the blanks at a wrap
        // hang at the end of the line before.)
        if (trim_ && !startsPara && end - pos > 1 && text[static_cast<size_t>(pos)] == ' ') ++pos;
      }
      const bool keepOnLine = LineEmpty() || (afterMarker && firstPiece);
      const int available = std::max((noWrap ? kMaxLayoutExtent : lineWidth_) - x_, 0);
      int fit = FitChars(pos, end, available);
      // With spaces trimmed blanks never wrap: the blanks where the fitted
      // part ends (all of the run, however wide) stay on this line, where
      // they hang without room once it is closed, and the line wraps after
      // them.
      const bool hangs = trim_ && fit < end - pos && text[static_cast<size_t>(pos + fit)] == ' ';
      if (fit == 0 && !hangs) {
        if (!keepOnLine) {
          newLineDue_ = true;
          continue;
        }
        fit = 1;
      }
      int fragEnd = end, next = end;
      bool wrapped = false;
      if (hangs) {
        int runEnd = pos + fit;
        while (runEnd < end && text[static_cast<size_t>(runEnd)] == ' ') ++runEnd;
        fragEnd = next = runEnd;
        // Only blanks left: what comes after them decides on the wrap.
        wrapped = runEnd < end;
      } else if (fit < end - pos) {
        wrapped = true;
        // Break after the last space inside the fitted part; the fragment
        // keeps its blanks (with spaces trimmed they hang when the line is
        // closed).
        int space = -1;
        for (int k = pos + fit - 1; space < 0 && k >= pos; --k)
          if (text[static_cast<size_t>(k)] == ' ') space = k;
        if (space >= 0) {
          fragEnd = next = space + 1;
        } else if (!keepOnLine) {
          newLineDue_ = true;  // the whole word moves down
          continue;
        } else {
          fragEnd = next = pos + fit;
        }
      }
      MakeTextDrawItem(itemNo, text, pos, fragEnd - pos);
      firstPiece = false;
      pos = next;
      if (wrapped) newLineDue_ = true;
    }
  }

  // The width at the pen of length characters of the text from pos. The
  // blanks that end them take their room for now (closing the line lets
  // them hang as its end asks), but never past the layout's reach: those
  // take none at once.
  template <class Chars>
  int PlacedWidth(const Chars& text, int pos, int length) {
    const int64_t full = WidthOf(pos, pos + length);
    if (const int64_t end = x_ + full; end <= kMaxLayoutExtent && end >= -kMaxLayoutExtent)
      return static_cast<int>(full);
    int bare = pos + length;
    while (bare > pos && text[static_cast<size_t>(bare - 1)] == ' ') --bare;
    // What lies before the blanks fits the line (or is the one character a
    // line takes whatever its width).
    TReached reached{insertAt_, static_cast<int>(WidthOf(pos, bare)), pos + length - bare};
    const int blank = measurer_.Advances()(' ');
    if (blank != 0) {
      const int64_t pen = static_cast<int64_t>(x_) + reached.Bare;
      const int64_t reach = blank > 0 ? kMaxLayoutExtent - pen : pen + kMaxLayoutExtent;
      reached.Taking = static_cast<int>(std::clamp<int64_t>(reach / std::abs(blank), 0, reached.Taking));
    }
    reached_.push_back(reached);
    return reached.Bare + reached.Taking * blank;
  }

  // A draw item of length characters of the text from pos.
  template <class Chars>
  void MakeTextDrawItem(int itemNo, const Chars& text, int pos, int length) {
    const plat::TTextMetric& tm = cur_->Metrics;
    const int vshift = cur_->VShift;
    const int ascent = tm.tmAscent + extraLeading_ + vshift;
    std::unique_ptr<TRDDrawLineInfo> line = data_.CreateDrawLine(itemNo);
    line->Width = PlacedWidth(text, pos, length);
    line->Height = tm.tmHeight + extraLeading_;
    int top;
    uint8_t startsLine;
    if (LineEmpty()) {
      top = StartLineBox(ascent);
      pending_ = tm.tmDescent - vshift;
      startsLine = 255;
    } else {
      RaiseLineAscent(ascent);
      top = y_ - ascent;
      pending_ = std::max(pending_, tm.tmDescent - vshift);
      startsLine = 0;
    }
    line->Left = x_ + lineLeft_;
    line->Top = top;
    line->StartsLine = startsLine;
    line->ItemNo = itemNo;
    // Draw items count the stored bytes (two a character in a Unicode item).
    line->Offset = pos * charBytes_ + 1;
    line->Length = length * charBytes_;
    x_ += line->Width;
    Insert(std::move(line), itemNo);
  }

  // Places the box of a new line: the previous line's spacing extra, then
  // what is pending below it; answers the line's top. The baseline lies
  // ascent below it.
  int StartLineBox(int ascent) {
    y_ += prevExtra_;
    prevExtra_ = 0;
    const int top = LineTopAt(y_ + pending_);
    lineAscent_ = ascent;
    y_ = top + ascent;
    return top;
  }

  void RaiseLineAscent(int ascent) {
    if (ascent <= lineAscent_) return;
    const int d = ascent - lineAscent_;
    for (int i = lineStart_; i < insertAt_; ++i) Line(i).Top += d;
    y_ += d;
    lineAscent_ = ascent;
  }

  void Insert(std::unique_ptr<TRDDrawLineInfo> line, int itemNo) {
    Lines().InsertLine(insertAt_, std::move(line));
    if (recordDrawItems_ && itemNo != lastRecordedItem_) {
      data_.GetItem(itemNo)->DrawItemNo = insertAt_;
      lastRecordedItem_ = itemNo;
    }
    ++insertAt_;
  }
  // The next draw item begins a line.
  void BeginLine() {
    lineStart_ = insertAt_;
    reached_.clear();
  }

  // --- Lines --------------------------------------------------------------------

  // Starts a new line for item itemNo: lets the blanks at the end of a
  // wrapped line hang, closes the previous line, and sets the new line's
  // indents, width and paragraph spacing.
  void NewLine(int itemNo) {
    const TCustomRDItemInfo& item = *data_.GetItem(itemNo);
    const bool atItemStart = paraFlag_;
    if (trim_ && !atItemStart) HangTrailingBlanks();
    FinishLine(atItemStart);
    int left = 0, right = 0;
    GetLineIndents(itemNo, atItemStart, right, left);
    if (atItemStart && ItemStartsPara(item))
      pending_ += (itemNo > 0 ? data_.ScaledSpaceAfter(data_.GetItem(itemNo - 1)->ParaNo, ratio_) : 0) +
                  data_.ScaledSpaceBefore(item.ParaNo, ratio_);
    const TParaInfo& para = Para(item.ParaNo);
    lineWidth_ = (para.Options.Contains(rdpaoNoWrap) ? data_.FDocumentWidth : data_.FTextWidth) - ratio_.X(left) -
                 ratio_.X(right);
    lineLeft_ = ratio_.X(left) + ratio_.LeftMargin;
    x_ = 0;
    BeginLine();
    paraFlag_ = false;
    newLineDue_ = false;
  }

  // The blanks (the character U+0020) that end a text draw item, counted
  // in characters (two bytes each in a Unicode item), and the width of one
  // (a blank measures the same in either kind of item; every text draw item
  // of the line was measured in this pass).
  int TrailingBlanks(const TRDDrawLineInfo& line) const {
    const std::string& raw = data_.GetItemTextRaw(line.ItemNo);
    const TRDItemOptions options = data_.GetItemOptions(line.ItemNo);
    const int charBytes = ItemCharBytes(options);
    int blanks = 0;
    while ((blanks + 1) * charBytes <= line.Length &&
           ItemCharAt(raw, line.Offset + line.Length - (blanks + 1) * charBytes, options) == u' ')
      ++blanks;
    return blanks;
  }
  int BlankWidth(int itemNo) const { return measurer_.Advances(data_.GetItemStyleNo(itemNo))(' '); }
  // The width before the blanks (blanks of them, blank wide each) that end
  // text draw item i of the line being built, and how many of them take
  // room now.
  void BareWidth(int i, int blanks, int blank, int& bare, int& taking) const {
    for (const TReached& r : reached_) {
      if (r.DrawItem != i) continue;
      bare = r.Bare;
      taking = r.Taking;
      return;
    }
    bare = Line(i).Width - blanks * blank;
    taking = blanks;
  }

  // Whether draw item line is text of blanks only (or empty text).
  bool Blank(const TRDDrawLineInfo& line) const {
    return data_.IsTextItem(line.ItemNo) &&
           TrailingBlanks(line) * ItemCharBytes(data_.GetItemOptions(line.ItemNo)) == line.Length;
  }
  // The last draw item of first..last that holds more than blanks (first - 1
  // when none does): the blanks that end the line are its own and those
  // after it.
  int LastFilled(int first, int last) const {
    while (last >= first && Blank(Line(last))) --last;
    return last;
  }

  // A wrapped line does not end in blanks: the blanks that end its text
  // hang past its end. They stay in their draw items (every position
  // between characters keeps a place, at the line's end) but take no room:
  // the draw items lose their width and close up. A line of nothing but
  // blanks keeps them: they are what the line holds.
  void HangTrailingBlanks() {
    const int last = insertAt_ - 1;
    const int filled = LastFilled(lineStart_, last);
    if (filled < lineStart_) return;
    for (int i = filled; i <= last; ++i) {
      TRDDrawLineInfo& line = Line(i);
      if (!data_.IsTextItem(line.ItemNo)) continue;
      int bare = 0, taking = 0;
      BareWidth(i, TrailingBlanks(line), BlankWidth(line.ItemNo), bare, taking);
      line.Width = bare;
      if (i > filled) line.Left = Line(i - 1).Right();
    }
  }

  // The blanks at the end of a line that do not fit into it in full (blanks
  // never wrap) hang past its right edge: they take no room.
  void CutBlanksAtEdge(int first, int last) {
    const int edge = lineLeft_ + lineWidth_;
    if (Line(last).Right() <= edge) return;
    const int from = std::max(LastFilled(first, last), first);
    for (int i = from; i <= last; ++i) {
      TRDDrawLineInfo& line = Line(i);
      if (i > from) line.Left = Line(i - 1).Right();
      if (!data_.IsTextItem(line.ItemNo)) continue;
      const int blank = BlankWidth(line.ItemNo);
      int bare = 0, taking = 0;
      BareWidth(i, TrailingBlanks(line), blank, bare, taking);
      const int room = edge - line.Left - bare;
      line.Width = bare + (blank > 0 ? std::clamp(room / blank, 0, taking) : taking) * blank;
    }
  }

  // The indents of a new line (screen pixels). atItemStart: the line
  // begins with an item that starts a line (not a wrap).
  void GetLineIndents(int itemNo, bool atItemStart, int& rightIndent, int& leftIndent) const {
    const TCustomRDItemInfo& item = *data_.GetItem(itemNo);
    const TParaInfo& para = Para(item.ParaNo);
    const bool rtl = data_.GetParaBiDiMode(item.ParaNo) == rdbdRightToLeft;
    const int paraStart = paraStartItem_ >= 0 ? paraStartItem_ : data_.FindParaStart(itemNo);
    rightIndent = para.RightIndent;
    leftIndent = para.LeftIndent;
    TRDListLevelIndents level;
    auto levelOf = [&](int i) {
      const TCustomRDItemInfo& it = *data_.GetItem(i);
      return IsMarker(it) && it.GetListLevelIndents(style_, level);
    };
    bool fromLevel = false;
    int value = 0;
    const bool continuesRange = rangeStartsInPara_ && paraStart == 0;
    if (!atItemStart || continuesRange) {
      if (levelOf(paraStart)) {
        fromLevel = true;
        value = level.LeftIndent;
      } else if (continuesRange) {
        int listNo = -1, levelNo = -1;
        if (data_.GetExtraRange(listNo, levelNo)) {
          if (const TRDListLevel* extra = style_.ListStyles().UsedLevel(listNo, levelNo)) {
            fromLevel = true;
            value = extra->LeftIndent;
          }
        }
      }
    } else if (IsMarker(item) && levelOf(itemNo)) {
      fromLevel = true;
      value = level.MarkerIndent;
    } else if (levelOf(paraStart)) {
      fromLevel = true;
      value = level.LeftIndent;
    } else if (!ItemHasLineBreak(item) && !IsFullLine(item)) {
      leftIndent += para.FirstIndent;
    }
    if (fromLevel) {
      if (rtl)
        rightIndent = value;
      else
        leftIndent = value;
    }
  }

  // Closes the line being built: alignment or justification, line
  // spacing, right-to-left order.
  void FinishLine(bool lastLineOfPara) {
    if (firstLine_) {
      firstLine_ = false;
      return;
    }
    prevExtra_ = 0;
    if (LineEmpty()) return;
    const int first = lineStart_, last = insertAt_ - 1;
    if (trim_) CutBlanksAtEdge(first, last);
    const TRDDrawLineInfo& lastLine = Line(last);
    const TCustomRDItemInfo& lastItem = *data_.GetItem(lastLine.ItemNo);
    if (IsFullLine(lastItem)) return;
    const TParaInfo& para = Para(lastItem.ParaNo);
    const TRDBiDiMode bidi = data_.GetParaBiDiMode(lastItem.ParaNo);
    const TRDAlignment alignment = LineAlignment(lastItem.ParaNo);
    // The shift: from the right edge of the last draw item to the line's
    // right edge (left margin + text width - right indent).
    int shift = 0;
    if (alignment != rdaLeft && !(alignment == rdaJustify && lastLineOfPara)) {
      shift = lineLeft_ + lineWidth_ - lastLine.Right();
      if (alignment == rdaCenter) shift = std::max(shift / 2, 0);
    }
    // Line spacing.
    int extra = 0;
    if (para.LineSpacingType == rdlsSpaceBetween && para.LineSpacing >= 0) {
      extra = ratio_.Y(para.LineSpacing);
    } else if (para.LineSpacingType == rdlsPercent && para.LineSpacing >= 50) {
      int top = INT_MAX, bottom = INT_MIN;
      for (int i = first; i <= last; ++i) {
        const TRDDrawLineInfo& l = Line(i);
        if (!data_.IsTextItem(l.ItemNo)) continue;
        top = std::min(top, l.Top);
        bottom = std::max(bottom, l.Bottom());
      }
      if (top != INT_MAX) extra = static_cast<int>(static_cast<int64_t>(bottom - top) * (para.LineSpacing - 100) / 100);
    }
    if (extra != 0)
      for (int i = first; i <= last; ++i) Line(i).LineSpacingExtra = extra;
    prevExtra_ = extra;
    if (alignment != rdaJustify || lastLineOfPara) {
      if (shift != 0)
        for (int i = first; i <= last; ++i) Line(i).Left += shift;
    } else if (last > first && shift > 0) {
      Justify(first, last, shift);
    }
    if (bidi != rdbdUnspecified) ReorderBiDi(first, last, lastItem.ParaNo, bidi);
  }

  // Spreads shift over the gaps of the line: the text draw items that begin
  // with a space each take an equal share (the remainder going to the last
  // ones), and the draw items close up behind them. The blanks that end the
  // line take none (a line of nothing but blanks is not spread).
  void Justify(int first, int last, int shift) {
    auto beginsWithSpace = [&](const TRDDrawLineInfo& l) {
      if (l.Length <= 0 || !data_.IsTextItem(l.ItemNo)) return false;
      return ItemCharAt(data_.GetItemTextRaw(l.ItemNo), l.Offset, data_.GetItemOptions(l.ItemNo)) == u' ';
    };
    const int spread = LastFilled(first, last);
    int count = 0;
    for (int i = first; i <= spread; ++i)
      if (beginsWithSpace(Line(i))) ++count;
    for (int i = first; i <= last; ++i) {
      TRDDrawLineInfo& l = Line(i);
      if (i <= spread && count > 0 && beginsWithSpace(l)) {
        const int m = shift / count;
        l.JustifyExtra = m;
        l.Width += m;
        shift -= m;
        --count;
      }
      if (i > first) l.Left = Line(i - 1).Right();
    }
  }

  // The visual order of a line of a paragraph with a reading order.
  void ReorderBiDi(int first, int last, int paraNo, TRDBiDiMode bidi) {
    const bool rtl = bidi == rdbdRightToLeft;
    const TRDDrawLineInfo& head = Line(first);
    const TCustomRDItemInfo& headItem = *data_.GetItem(head.ItemNo);
    if (rtl && head.Offset <= 1 && ItemStartsPara(headItem)) {
      const int move = IsMarker(headItem) ? -headItem.GetMarkerBiDiOffset() : ratio_.X(Para(paraNo).FirstIndent);
      for (int i = first; i <= last; ++i) Line(i).Left -= move;
    }
    if (last <= first) return;
    using plat::TCharDirection;
    const TCharDirection paraDir = rtl ? TCharDirection::RightToLeft : TCharDirection::LeftToRight;
    const int n = last - first + 1;
    std::vector<TCharDirection> firstDir(static_cast<size_t>(n)), lastDir(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
      const TRDDrawLineInfo& l = Line(first + k);
      TCharDirection fallback = paraDir;
      TCharDirection a = fallback, b = fallback;
      const int styleNo = data_.GetItemStyleNo(l.ItemNo);
      if (styleNo >= 0) {
        const TRDBiDiMode textMode = style_.TextStyles().GetStyle(styleNo).BiDiMode;
        if (textMode != rdbdUnspecified)
          fallback = textMode == rdbdRightToLeft ? TCharDirection::RightToLeft : TCharDirection::LeftToRight;
        a = b = fallback;
        if (l.Length > 0) {
          const std::string& raw = data_.GetItemTextRaw(l.ItemNo);
          const TRDItemOptions options = data_.GetItemOptions(l.ItemNo);
          auto dirAt = [&](int pos) {
            const auto d = plat::CharDirection(ItemCharAt(raw, pos, options));
            return d == TCharDirection::Neutral ? fallback : d;
          };
          a = dirAt(l.Offset);
          b = dirAt(l.Offset + l.Length - ItemCharBytes(options));
        }
      }
      firstDir[static_cast<size_t>(k)] = a;
      lastDir[static_cast<size_t>(k)] = b;
    }
    std::vector<int> visual;
    visual.reserve(static_cast<size_t>(n));
    size_t cursor = 0;
    for (int k = 0; k < n; ++k) {
      const TCharDirection boundary = k > 0 && lastDir[static_cast<size_t>(k - 1)] == firstDir[static_cast<size_t>(k)]
                                          ? firstDir[static_cast<size_t>(k)]
                                          : paraDir;
      if (boundary == TCharDirection::LeftToRight && cursor < visual.size()) ++cursor;
      visual.insert(visual.begin() + static_cast<std::ptrdiff_t>(cursor), k);
    }
    std::vector<int> gaps(static_cast<size_t>(n), 0);
    for (int k = 1; k < n; ++k) gaps[static_cast<size_t>(k)] = Line(first + k).Left - Line(first + k - 1).Right();
    int pos = Line(first).Left;
    for (int k : visual) {
      TRDDrawLineInfo& l = Line(first + k);
      l.Left = pos;
      pos += l.Width + gaps[static_cast<size_t>(k)];
    }
  }

  // --- Other items ----------------------------------------------------------------

  // Items that take a whole line: the rule, and any other kind that says
  // so (placed at its paragraph's indent, aligned).
  void FormatFullLineItem(int itemNo, TCustomRDItemInfo& item) {
    FinishLine(true);
    pending_ += (itemNo > 0 ? data_.ScaledSpaceAfter(data_.GetItem(itemNo - 1)->ParaNo, ratio_) : 0) +
                data_.ScaledSpaceBefore(item.ParaNo, ratio_);
    std::unique_ptr<TRDDrawLineInfo> line = data_.CreateDrawLine(itemNo);
    line->ItemNo = itemNo;
    line->Offset = 0;
    line->Length = 0;
    line->StartsLine = 255;
    if (item.StyleNo == rdsBreak) {
      pending_ += data_.ScaledSpaceBefore(0, ratio_);
      const int f = ratio_.Y(kBreakHalfHeight);
      line->Left = ratio_.LeftMargin;
      line->Top = LineTopAt(y_ + pending_);
      line->Width = data_.FTextWidth;
      line->Height = 2 * f + 1;
      y_ = line->Top + f + 1;
      pending_ = f;
      lineAscent_ = f;
    } else {
      const TParaInfo& para = Para(item.ParaNo);
      const int width = OuterWidthOn(item, style_, ratio_);
      const int height = OuterHeightOn(item, style_, ratio_);
      const int available = data_.FTextWidth - ratio_.X(para.LeftIndent) - ratio_.X(para.RightIndent);
      int left = ratio_.LeftMargin + ratio_.X(para.LeftIndent);
      if (para.Alignment == rdaRight)
        left += available - width;
      else if (para.Alignment == rdaCenter)
        left += std::max((available - width) / 2, 0);
      line->Left = left;
      line->Top = LineTopAt(y_ + pending_);
      line->Width = width;
      line->Height = height;
      y_ = line->Top + height;
      pending_ = 0;
      lineAscent_ = 0;
    }
    prevExtra_ = 0;
    BeginLine();
    Insert(std::move(line), itemNo);
    if (item.GetBoolValue(rdbpDrawingChangesFont)) measurer_.Forget();
    // Nothing continues the line of a full-line item.
    paraFlag_ = true;
    newLineDue_ = true;
  }

  // Pictures, bullets, hotspots, controls, markers: a rectangle standing on
  // the baseline (or centred on it).
  void PlaceRectItem(int itemNo, TCustomRDItemInfo& item) {
    const bool continues = ItemContinuesPrevious(item);
    if (!continues) {
      paraFlag_ = true;
      newLineDue_ = true;
    }
    const TParaInfo& para = Para(item.ParaNo);
    int descent = 0, hShift = 0;
    data_.NotifyRectItem(item, canvas_, ratio_, descent, hShift);
    if (item.GetBoolValue(rdbpDrawingChangesFont)) measurer_.Forget();
    std::unique_ptr<TRDDrawLineInfo> line = data_.CreateDrawLine(itemNo);
    const bool ownSize = multiPart_ && line->HasParts();
    const int width = ownSize ? line->Width : OuterWidthOn(item, style_, ratio_);
    const int height = ownSize ? line->Height : OuterHeightOn(item, style_, ratio_);
    const auto* rect = dynamic_cast<const TRDRectItemInfo*>(&item);
    int vshift = 0;
    if (rect) vshift = rect->vshiftabs ? ratio_.Y(rect->vshift) : height * rect->vshift / 100;
    const int ascent = rect && rect->VAlign == rdvaMiddle ? height / 2 : height - descent;
    const bool afterMarker = itemNo > 0 && IsMarker(*data_.GetItem(itemNo - 1));
    // A paragraph that does not wrap takes what the layout reaches.
    const bool stays = continues && !newLineDue_ && !LineEmpty() && !ownSize &&
                       (x_ + width <= (para.Options.Contains(rdpaoNoWrap) ? kMaxLayoutExtent : lineWidth_) ||
                        afterMarker);
    int top;
    if (stays) {
      RaiseLineAscent(ascent + vshift);
      top = y_ - ascent - vshift;
      pending_ = std::max(pending_, height - ascent - vshift);
      line->StartsLine = 0;
    } else {
      newLineDue_ = true;
      NewLine(itemNo);
      top = StartLineBox(ascent + vshift);
      pending_ = height - lineAscent_;
      line->StartsLine = 255;
    }
    line->Left = x_ + lineLeft_ + hShift;
    line->Top = top;
    line->ItemNo = itemNo;
    line->Offset = 0;
    line->Length = 0;
    if (!ownSize) line->SetSize(width, height);
    x_ += width + hShift;
    Insert(std::move(line), itemNo);
  }

  TCustomRDFormattedData& data_;
  plat::TCanvas& canvas_;
  const TRDScaleRatio& ratio_;
  TRDStyle& style_;
  const TRDControlFlags flags_;
  const bool trim_;
  const bool multiPart_;
  const bool rangeStartsInPara_;
  const bool recordDrawItems_;
  TStyleMeasurer measurer_;

  int insertAt_;
  int lineStart_;
  int x_ = 0;
  int y_ = 0;
  int lineAscent_ = 0;
  int pending_ = 0;
  int prevExtra_ = 0;
  int lineWidth_ = 0;
  int lineLeft_ = 0;
  int paraStartItem_ = -1;
  int lastRecordedItem_ = -1;
  bool firstLine_ = true;
  bool paraFlag_ = false;
  bool newLineDue_ = true;

  // The measures of the text style applied last.
  const TStyleMeasurer::TMeasures* cur_ = nullptr;
  int extraLeading_ = 0;
  std::vector<int64_t> prefix_;
  // The draw items of the line being built whose blanks reached past the
  // layout's reach (none but in texts of some hundred million pixels).
  std::vector<TReached> reached_;
  // The bytes a character of the item being laid out takes.
  int charBytes_ = 1;
};

// ===========================================================================
// Construction
// ===========================================================================

TCustomRDFormattedData::TCustomRDFormattedData() = default;

TCustomRDFormattedData::~TCustomRDFormattedData() {
  drawItems_.Clear();
  jumps_.Clear();
}

void TCustomRDFormattedData::FreeItem(std::unique_ptr<TCustomRDItemInfo> item, bool clearing) {
  if (item.get() == captureMouseItem_) captureMouseItem_ = nullptr;
  TCustomRDData::FreeItem(std::move(item), clearing);
}

void TCustomRDFormattedData::SetActiveSubData(TCustomRDFormattedData* sub) {
  if (sub == activeSubData_) return;
  Deselect(sub, true);
  activeSubData_ = sub;
  DoSelect();
}

void TCustomRDFormattedData::GetScaleRatio(plat::TCanvas& canvas, TRDScaleRatio& ratio) {
  static_cast<TRDResolution&>(ratio) = GetDeviceResolution(canvas);
}

void TCustomRDFormattedData::ResetFormatting() {
  drawItems_.Clear();
  jumps_.Clear();
  if (StateBits.Contains(rdstJumpHovered) || hoveredJump_ >= 0) {
    StateBits.Exclude(rdstJumpHovered);
    itemUnderMouse_ = -1;
    hoveredJump_ = -1;
    DoRDMouseMove(-1);
  }
  if (hoveredJumpData_ == this) hoveredJumpData_ = nullptr;
  itemUnderMouse_ = -1;
  mouseDownDrawItem_ = -1;
  pressedJump_ = -1;
  nextJumpNo_ = 0;
  lastShownCheckpoint_ = nullptr;
  hoveredItem_ = -1;
  captureMouseItem_ = nullptr;
  StateBits.Exclude(rdstMouseSelecting).Exclude(rdstLineSelecting).Exclude(rdstJumpHovered);
  selectingInfo_.reset();
  FLastFormattedItem = -1;
  FDocumentHeight = GetTopMargin() + GetBottomMargin();
}

void TCustomRDFormattedData::DrawBackground(plat::TCanvas& canvas, const plat::TRect& rect) {
  int ox = 0, oy = 0;
  GetOrigin(ox, oy);
  if (TRDBackground* background = GetBackground())
    PaintBackground(*background, canvas, rect, false, GetColor(), GetClientHeight(), GetClientWidth(), 0, 0,
                    GetVOffs() + oy, GetHOffs() + ox);
}

void TCustomRDFormattedData::ToggleXorMarker() {
  if (!XorMarkerHandler) return;
  XorMarkerHandler(*this, 0, xorX_, xorY_);
  xorShown_ = !xorShown_;
}

void TCustomRDFormattedData::ShowXorMarker(int x, int y) {
  xorX_ = x;
  xorY_ = y;
  ToggleXorMarker();
}

bool TCustomRDFormattedData::HideXorMarker() {
  if (!xorShown_) return false;
  ToggleXorMarker();
  return true;
}

std::unique_ptr<TRDDrawLineInfo> TCustomRDFormattedData::CreateDrawLine(int itemNo) {
  // A print layout makes its draw items through the items (pictures and
  // controls printed in slices size themselves).
  TRDStyle* style = GetStyle();
  if (style && GetOwnerStateFlags().Contains(rdcfPrintMultiPart))
    return GetItem(itemNo)->CreateDrawLine(scaleRatio_.AsScaling(), *style);
  return std::make_unique<TRDDrawLineInfo>();
}

void TCustomRDFormattedData::Clear() {
  const bool wasClearing = StateBits.Contains(rdstClearing);
  StateBits.Include(rdstClearing);
  ClearSoftPageBreaks();
  Deselect(nullptr, true);
  ResetFormatting();
  TCustomRDData::Clear();
  StateBits.Set(rdstClearing, wasClearing);
}

// ===========================================================================
// Paragraph lengths
// ===========================================================================

const TParaInfo& TCustomRDFormattedData::ParaStyle(int paraNo) const {
  return GetStyle()->ParaStyles().GetStyle(paraNo);
}

int TCustomRDFormattedData::ScaledSpaceBefore(int paraNo, const TRDScaleRatio& ratio) const {
  return ratio.Y(ParaStyle(paraNo).SpaceBefore);
}

int TCustomRDFormattedData::ScaledSpaceAfter(int paraNo, const TRDScaleRatio& ratio) const {
  return ratio.Y(ParaStyle(paraNo).SpaceAfter);
}

// ===========================================================================
// Format
// ===========================================================================

namespace {

// Clears the formatting bit (and the needs-layout bookkeeping) however the
// pass is left.
class TFormattingScope {
 public:
  TFormattingScope(TCustomRDFormattedData& data, bool active) : data_(data), active_(active) {
    if (active_) data_.BeginFormatting();
  }
  ~TFormattingScope() {
    if (active_) data_.EndFormatting();
  }
  TFormattingScope(const TFormattingScope&) = delete;
  TFormattingScope& operator=(const TFormattingScope&) = delete;

 private:
  TCustomRDFormattedData& data_;
  bool active_;
};

}  // namespace

void TCustomRDFormattedData::FormatOnOwnCanvas(bool notifyFlag) {
  Format(false, true, notifyFlag, false, GetFormatCanvas(), 0, false);
}

void TCustomRDFormattedData::Format(bool keepPosition, bool reformat, bool notifyFlag, bool onlyTail,
                                    plat::TCanvas* canvas, int depth, bool noScroll) {
  if (FSizingGuard) {
    FSizingGuard = 0;
    return;
  }
  if (depth > 1 || !GetStyle() || IsFormattingInProgress()) return;
  if (!canvas) canvas = GetFormatCanvas();
  if (!canvas) return;
  const bool outer = depth == 0;
  TFormattingScope scope(*this, outer);
  bool laidOut = false;
  try {
    // The selection and the top visible item, kept across the pass.
    TRDItemPosition selStart, selEnd;
    StoreSelection(selStart, selEnd);
    int topItem = -1, topDistance = 0;
    const int oldVOffs = GetVOffs();
    if (outer && keepPosition && !noScroll && drawItems_.Count() > 0) {
      const int i = std::min(FindDrawItemByY(oldVOffs, rdfyLineBefore), drawItems_.Count() - 1);
      topItem = drawItems_[i]->ItemNo;
      topDistance = oldVOffs - drawItems_[i]->Top;
    }

    TRDScaleRatio ratio;
    GetScaleRatio(*canvas, ratio);
    ratio.LeftMargin = ratio.X(GetLeftMargin());
    minDocWidth_ = CalcMinDocWidth(&ratio, *canvas);
    int docWidth = 0, textWidth = 0;
    GetWidths(ratio, minDocWidth_, docWidth, textWidth);
    const bool widthsChanged = textWidth != FTextWidth || docWidth != FDocumentWidth;
    FDocumentWidth = docWidth;
    FTextWidth = textWidth;
    scaleRatio_ = ratio;

    if (reformat || !keepPosition || widthsChanged) {
      if (onlyTail && FLastFormattedItem >= 0 && !widthsChanged) {
        // Appending: the paragraph the new items join is laid out again
        // with them, so that its last line closes as a full layout would.
        const int firstNew = FLastFormattedItem + 1;
        if (firstNew < ItemCount()) {
          const int firstItem = FindParaStart(firstNew);
          int firstDI = drawItems_.Count();
          while (firstDI > 0 && drawItems_[firstDI - 1]->ItemNo >= firstItem) --firstDI;
          LayOutRange(*canvas, ratio, firstItem, ItemCount() - 1, firstDI, drawItems_.Count() - 1);
        }
      } else {
        ResetFormatting();
        FTextWidth = textWidth;
        FDocumentWidth = docWidth;
        if (ItemCount() > 0) LayOutRange(*canvas, ratio, 0, ItemCount() - 1, 0, -1);
      }
      AdjustScrollStep();
      BuildJumps(0, INT_MAX - 1, drawItems_.Count());
      UpdateJumpPositions();
      laidOut = true;
    }

    // The size hand-over; a scroll bar that came or went changes the client
    // size, and the layout is made once more.
    if (HandOverDocumentSize(true) && depth == 0) {
      EndFormatting();
      Format(keepPosition, reformat, notifyFlag, false, canvas, depth + 1, false);
      BeginFormatting();
    }

    if (outer) {
      if (keepPosition && !noScroll) {
        int y = 0;
        if (topItem >= 0 && topItem < ItemCount()) {
          const int di = FindFirstDrawItemOfItem(topItem);
          if (di >= 0) y = drawItems_[di]->Top + topDistance;
        }
        ScrollTo(y, false);
      }
      PlaceControls();
      if (onlyTail) ScrollTo(GetOptions().Contains(rdoScrollToEnd) ? FDocumentHeight : oldVOffs, false);
      RestoreSelection(selStart, selEnd);
    }
  } catch (...) {
    if (outer) {
      // A layout cut short keeps nothing: the next Format starts afresh.
      drawItems_.CloseGap();
      ResetFormatting();
      Formatted(0, ItemCount() - 1, false);
    }
    throw;
  }
  if (outer) {
    if (laidOut) FLastFormattedItem = ItemCount() - 1;
    EndFormatting();
    Formatted(0, ItemCount() - 1, false);
  }
}

int TCustomRDFormattedData::WidthFloor(const TRDScaleRatio& ratio) const {
  const int clientText = GetClientWidth() - ratio.LeftMargin - ratio.X(GetRightMargin());
  return std::max(clientText, ratio.X(GetMinTextWidth()));
}

void TCustomRDFormattedData::GetWidths(const TRDScaleRatio& ratio, int minDocWidth, int& docWidth,
                                       int& textWidth) const {
  const int floor = WidthFloor(ratio);
  docWidth = std::max(floor, minDocWidth);
  if (GetOptions().Contains(rdoClientTextWidth)) {
    textWidth = floor;
  } else {
    textWidth = docWidth;
    const int maxText = ratio.X(GetMaxTextWidth());
    if (GetMaxTextWidth() >= 1 && maxText < docWidth) textWidth = maxText;
  }
}

bool TCustomRDFormattedData::HandOverDocumentSize(bool redraw) {
  const int clientWidth = GetClientWidth(), clientHeight = GetClientHeight();
  FSizingGuard = 1;
  try {
    SetDocumentAreaSize(scaleRatio_.LeftMargin + FDocumentWidth + scaleRatio_.X(GetRightMargin()), FDocumentHeight,
                        redraw);
  } catch (...) {
    FSizingGuard = 0;
    throw;
  }
  FSizingGuard = 0;
  return clientWidth != GetClientWidth() || clientHeight != GetClientHeight();
}

// The bottom (without its spacing extra) and the spacing extra of the
// screen line that ends at draw item lastOfLine.
void TCustomRDFormattedData::LineBottom(int lastOfLine, int& bottom, int& extra) const {
  int first = lastOfLine;
  while (first > 0 && !drawItems_[first]->StartsScreenLine()) --first;
  bottom = INT_MIN;
  for (int i = first; i <= lastOfLine; ++i) bottom = std::max(bottom, drawItems_[i]->Bottom());
  extra = drawItems_[lastOfLine]->LineSpacingExtra;
}

int TCustomRDFormattedData::LineExtentBottom(int lastOfLine) const {
  int bottom = 0, extra = 0;
  LineBottom(lastOfLine, bottom, extra);
  return bottom + extra;
}

TCustomRDFormattedData::TRangeResult TCustomRDFormattedData::LayOutRange(plat::TCanvas& canvas,
                                                                         const TRDScaleRatio& ratio, int firstItem,
                                                                         int lastItem, int firstDI, int lastDI) {
  TRangeResult result;
  // Where the pass starts: below the line before the range.
  int y = GetTopMargin(), extra = 0;
  if (firstDI > 0) LineBottom(firstDI - 1, y, extra);
  // Where the text after the range stands now.
  result.OldNextTop = INT_MIN;
  if (lastDI + 1 < drawItems_.Count()) {
    int top = INT_MAX;
    for (int i = lastDI + 1; i < drawItems_.Count(); ++i) {
      if (i > lastDI + 1 && drawItems_[i]->StartsScreenLine()) break;
      top = std::min(top, drawItems_[i]->Top);
    }
    result.OldNextTop = top;
  }
  result.OldCount = drawItems_.Count();
  drawItems_.MarkDeleted(firstDI, lastDI);
  TFormatter formatter(*this, canvas, ratio, firstDI);
  formatter.StartAfter(y, extra);
  try {
    formatter.FormatItems(firstItem, lastItem);
    formatter.FinishLastLine(lastItem < ItemCount() - 1 || !StateBits.Contains(rdstRangeEndsInPara));
  } catch (...) {
    drawItems_.CloseGap();
    throw;
  }
  drawItems_.CloseGap();
  result.EndIndex = formatter.InsertIndex();
  result.NewNextTop = lastItem + 1 < ItemCount() ? formatter.NextLineTop(lastItem + 1) : INT_MIN;
  // The document height when the range reaches the end.
  if (lastItem == ItemCount() - 1)
    FDocumentHeight = GetBottomMargin() + formatter.EndBottom() + formatter.EndExtra() +
                      ScaledSpaceAfter(GetItem(lastItem)->ParaNo, ratio);
  return result;
}

// ===========================================================================
// Partial re-format
// ===========================================================================

void TCustomRDFormattedData::ReformatDrawItemRange(int firstDrawItem, int lastDrawItem, bool keepPosition,
                                                   int itemDelta) {
  plat::TCanvas* canvas = GetFormatCanvas();
  if (!GetStyle() || !canvas) return;
  if (ItemCount() == 0 || drawItems_.Count() == 0) {
    Format(keepPosition, true, false, false, canvas, 0, true);
    return;
  }
  const int count = drawItems_.Count();
  firstDrawItem = std::clamp(firstDrawItem, 0, count - 1);
  lastDrawItem = std::clamp(lastDrawItem, firstDrawItem, count - 1);
  TRDItemPosition selStart, selEnd;
  if (keepPosition) StoreSelection(selStart, selEnd);

  // The items: whole paragraphs from the first draw item's item to the
  // last's (in the numbering after the edit).
  int firstItem = std::min(drawItems_[firstDrawItem]->ItemNo, ItemCount() - 1);
  int lastItem = std::min(drawItems_[lastDrawItem]->ItemNo + itemDelta, ItemCount() - 1);
  if (lastItem < firstItem) lastItem = firstItem;
  ExpandToParas(firstItem, lastItem, firstItem, lastItem);
  // The draw items they had: before the edit the items up to the first
  // draw item keep their numbers, the items after the last shift by
  // itemDelta.
  while (firstDrawItem > 0 && drawItems_[firstDrawItem - 1]->ItemNo >= firstItem) --firstDrawItem;
  while (lastDrawItem + 1 < count && drawItems_[lastDrawItem + 1]->ItemNo + itemDelta <= lastItem) ++lastDrawItem;

  const int oldHeight = FDocumentHeight;
  const int oldVOffs = GetVOffs();
  TRDScaleRatio ratio;
  GetScaleRatio(*canvas, ratio);
  ratio.LeftMargin = ratio.X(GetLeftMargin());
  scaleRatio_ = ratio;
  // The document width follows the widest line start: while every line
  // start fits the client width nothing changes; otherwise, when the edit
  // changes the document width, the whole document is laid out again.
  const int floor = WidthFloor(ratio);
  const int rangeMin = MinRunsWidth(firstItem, lastItem, lastItem, &ratio, canvas);
  if (minDocWidth_ > floor || rangeMin > floor) {
    minDocWidth_ = CalcMinDocWidth(&ratio, *canvas);
    int docWidth = 0, textWidth = 0;
    GetWidths(ratio, minDocWidth_, docWidth, textWidth);
    if (docWidth != FDocumentWidth || textWidth != FTextWidth) {
      Format(keepPosition, true, false, false, canvas, 0, true);
      return;
    }
  }
  // Where the range's lines stood before (changed spacing moves them).
  const int oldFirstTop = ScreenLineTop(firstDrawItem);
  const int oldLastBottom = LineExtentBottom(lastDrawItem);
  const int oldLastTop = ScreenLineTop(count - 1);
  TRangeResult r;
  try {
    r = LayOutRange(*canvas, ratio, firstItem, lastItem, firstDrawItem, lastDrawItem);
    // The lines past the layout's reach stand at it: when the text after
    // the range reaches it, before or after the edit, moving that text
    // would not place it as a layout does, and it is laid out again.
    if (r.OldNextTop != INT_MIN && lastItem + 1 < ItemCount() &&
        std::max(oldLastTop, oldLastTop + (r.NewNextTop - r.OldNextTop)) >= kMaxLayoutExtent) {
      r.EndIndex = LayOutRange(*canvas, ratio, lastItem + 1, ItemCount() - 1, r.EndIndex, drawItems_.Count() - 1)
                       .EndIndex;
      r.OldNextTop = INT_MIN;
      lastItem = ItemCount() - 1;
      lastDrawItem = r.OldCount - 1;
    }
  } catch (...) {
    // A layout cut short keeps nothing: the next Format starts afresh.
    ResetFormatting();
    throw;
  }

  // The text after the range moves once, by what the range grew.
  const int delta = r.OldNextTop == INT_MIN ? 0 : r.NewNextTop - r.OldNextTop;
  const int newCount = drawItems_.Count();
  if (r.EndIndex < newCount && (itemDelta != 0 || newCount != r.OldCount || delta != 0)) {
    const bool record = !SharesItems();
    int prevItem = r.EndIndex > 0 ? drawItems_[r.EndIndex - 1]->ItemNo : -1;
    for (int i = r.EndIndex; i < newCount; ++i) {
      TRDDrawLineInfo& line = *drawItems_[i];
      line.Top += delta;
      line.ItemNo += itemDelta;
      if (record && line.ItemNo != prevItem) GetItem(line.ItemNo)->DrawItemNo = i;
      prevItem = line.ItemNo;
    }
    FDocumentHeight += delta;
  }
  if (FDocumentHeight != oldHeight) {
    AdjustScrollStep();
    HandOverDocumentSize(true);
    if (GetVOffs() != oldVOffs) InvalidateOwner();
  }

  // Repaint from just above the first changed line to just below the last
  // changed line (at least down to the old end of the document): the
  // extents of whole lines, as a taller item moves the line's other draw
  // items down and stands above them.
  const bool laidOut = r.EndIndex > firstDrawItem;
  const int firstTop = laidOut ? std::min(oldFirstTop, ScreenLineTop(firstDrawItem)) : 0;
  int bottom = laidOut ? std::max(oldLastBottom, LineExtentBottom(r.EndIndex - 1)) : firstTop;
  if (delta != 0 || r.OldNextTop == INT_MIN) bottom = std::max({bottom, oldHeight, FDocumentHeight});
  int ox = 0, oy = 0;
  GetOrigin(ox, oy);
  const int top = std::max(firstTop - 10 - GetVOffs() + oy, 0);
  const int bottomClient = std::min(bottom + 10 - GetVOffs() + oy, GetClientHeight());
  PlaceControls();
  FLastFormattedItem = ItemCount() - 1;
  BuildJumps(firstDrawItem, lastDrawItem, r.EndIndex);
  UpdateJumpPositions(firstDrawItem);
  if (keepPosition) RestoreSelection(selStart, selEnd);
  if (bottomClient > top) InvalidateRect(plat::TRect(0, top, GetClientWidth(), bottomClient));
  UpdateScrollBars();
  Formatted(firstItem, lastItem, true);
}

void TCustomRDFormattedData::GetReformatRange(int firstDrawItem, int lastDrawItem, int itemDelta) {
  const int count = drawItems_.Count();
  if (count == 0) {
    ReformatDrawItemRange(0, -1, false, itemDelta);
    return;
  }
  firstDrawItem = std::clamp(firstDrawItem, 0, count - 1);
  lastDrawItem = std::clamp(lastDrawItem, firstDrawItem, count - 1);
  // Back to the first line of the paragraph.
  const int paraStart = FindParaStart(std::min(drawItems_[firstDrawItem]->ItemNo, std::max(ItemCount() - 1, 0)));
  while (firstDrawItem > 0 && drawItems_[firstDrawItem - 1]->ItemNo >= paraStart) --firstDrawItem;
  // Forward past the rest of the item and the items that continue its
  // paragraph, to the draw item before the next paragraph's first.
  while (lastDrawItem + 1 < count) {
    const int next = drawItems_[lastDrawItem + 1]->ItemNo + itemDelta;
    if (next >= ItemCount() || (next > drawItems_[lastDrawItem]->ItemNo + itemDelta && StartsParagraph(next))) break;
    ++lastDrawItem;
  }
  ReformatDrawItemRange(firstDrawItem, lastDrawItem, false, itemDelta);
}

void TCustomRDFormattedData::ExpandToParagraphRange(int fromItem, int drawItem, int& firstItem,
                                                    int& lastDrawItem) const {
  firstItem = FindParaStart(std::max(fromItem, 0));
  if (firstItem > 0) firstItem = FindParaStart(firstItem - 1);
  lastDrawItem = drawItem;
  const int count = drawItems_.Count();
  if (count == 0) return;
  lastDrawItem = std::clamp(drawItem, 0, count - 1);
  while (lastDrawItem + 1 < count) {
    const int next = drawItems_[lastDrawItem + 1]->ItemNo;
    if (next != drawItems_[lastDrawItem]->ItemNo && StartsParagraph(next)) break;
    ++lastDrawItem;
  }
}

// ===========================================================================
// Minimal widths
// ===========================================================================

void TCustomRDFormattedData::NotifyRectItem(TCustomRDItemInfo& item, plat::TCanvas& canvas, const TRDScaleRatio& ratio,
                                            int& descent, int& hShift) {
  const TParaInfo& para = ParaStyle(item.ParaNo);
  const int available = FTextWidth - ratio.X(para.LeftIndent) - ratio.X(para.RightIndent) - ratio.X(para.FirstIndent);
  const bool rightToLeft = GetParaBiDiMode(item.ParaNo) == rdbdRightToLeft;
  item.DocWidthChanged(available, canvas, *GetStyle(), ratio.AsScaling(), rightToLeft, descent, hShift);
  if (!SizedOnCanvas(item)) {
    descent = ratio.Y(descent);
    hShift = ratio.X(hShift);
  }
}

int TCustomRDFormattedData::MinRunWidth(int start, int last, int& next, const TRDScaleRatio* ratio,
                                        plat::TCanvas* canvas) {
  TRDStyle& style = *GetStyle();
  const TRDScaleRatio noScaling;
  const TRDScaleRatio& scale = ratio ? *ratio : noScaling;
  const TRDResolution* scaling = scale.AsScaling();
  auto x = [&](int v) { return scale.X(v); };
  // Item itemNo, a list marker measured on the canvas first (once): its
  // width is its last measuring's.
  int measuredMarker = -1;
  auto measured = [&](int itemNo) -> const TCustomRDItemInfo& {
    TCustomRDItemInfo& item = *GetItem(itemNo);
    if (canvas && IsMarker(item) && itemNo != measuredMarker) {
      int descent = 0, hShift = 0;
      NotifyRectItem(item, *canvas, scale, descent, hShift);
      measuredMarker = itemNo;
    }
    return item;
  };
  const int runStart = FindLineStart(start);
  int end = runStart + 1;
  while (end < ItemCount() && !StartsNewLine(end)) ++end;
  next = end;
  end = std::min(end - 1, last);
  // The indents of the run (a run lies inside one paragraph): the
  // paragraph's, or the list level's when a marker leads the paragraph.
  const int paraStart = FindParaStart(runStart);
  const TCustomRDItemInfo& lead = *GetItem(paraStart);
  const TParaInfo& runPara = ParaStyle(GetItem(runStart)->ParaNo);
  TRDListLevelIndents level;
  const bool fromLevel = IsMarker(lead) && lead.GetListLevelIndents(style, level);
  const bool rtl = GetParaBiDiMode(GetItem(runStart)->ParaNo) == rdbdRightToLeft;
  auto indents = [&](int itemNo) {
    if (fromLevel)
      return x(level.LeftIndent + (level.FirstIndent >= 1 ? level.FirstIndent : 0) +
               (rtl ? runPara.LeftIndent : runPara.RightIndent));
    return x(runPara.LeftIndent + runPara.RightIndent +
             (runPara.FirstIndent >= 1 && !IsFullLine(*GetItem(itemNo)) ? runPara.FirstIndent : 0));
  };
  if (runPara.Options.Contains(rdpaoNoWrap)) {
    // The whole run on one line (text measured as the layout measures it),
    // as far as a line reaches.
    std::optional<TStyleMeasurer> measurer;
    int64_t sum = 0;
    for (int i = start; i <= end; ++i) {
      const TCustomRDItemInfo& item = *GetItem(i);
      const int styleNo = ResolveItemStyleNo(item);
      if (styleNo < 0) {
        sum += OuterWidthOn(measured(i), style, scale);
        if (measurer) measurer->Forget();  // a list marker measures itself on the canvas
      } else if (canvas) {
        if (!measurer) measurer.emplace(*this, *canvas, scale, style);
        measurer->Select(i, styleNo, item.ParaNo);
        WithMeasuredChars(GetItemTextRaw(i), item.ItemOptions, style.TextStyles().GetStyle(styleNo),
                          [&](const auto& text) { sum += measurer->Advances().Width(text); });
      }
    }
    return indents(start) + static_cast<int>(std::clamp<int64_t>(sum, -kMaxLayoutExtent, kMaxLayoutExtent));
  }
  int widest = 0;
  for (int i = start; i <= end; ++i) {
    const TCustomRDItemInfo& item = measured(i);
    int own = item.MinWidth(scaling, &style);
    // An item that continues after a list marker adds the marker's width.
    if (i > 0 && ItemContinuesPrevious(item) && IsMarker(*GetItem(i - 1)))
      own += measured(i - 1).MinWidth(scaling, &style);
    widest = std::max(widest, indents(i) + own);
  }
  return widest;
}

int TCustomRDFormattedData::MinRunsWidth(int from, int to, int lastItem, const TRDScaleRatio* ratio,
                                         plat::TCanvas* canvas) {
  if (!GetStyle() || ItemCount() == 0) return 0;
  from = std::clamp(from, 0, ItemCount() - 1);
  to = std::clamp(to, from, ItemCount() - 1);
  int widest = 0;
  for (int i = from; i <= to;) {
    int next = i + 1;
    widest = std::max(widest, MinRunWidth(i, lastItem, next, ratio, canvas));
    i = next;
  }
  return widest;
}

int TCustomRDFormattedData::CalcMinDocWidth(const TRDScaleRatio* ratio, plat::TCanvas& canvas) {
  return MinRunsWidth(0, ItemCount() - 1, ItemCount() - 1, ratio, &canvas);
}

int TCustomRDFormattedData::CalcMinRangeWidth(int first, int last) {
  return MinRunsWidth(first, last, last, nullptr, GetFormatCanvas());
}

int TCustomRDFormattedData::CalcMinItemsWidth(int first, int last) {
  return MinRunsWidth(FindLineStart(std::clamp(first, 0, std::max(ItemCount() - 1, 0))), last, ItemCount() - 1, nullptr,
                      GetFormatCanvas());
}

int TCustomRDFormattedData::CalcMinItemWidth(int itemNo) {
  plat::TCanvas* canvas = GetFormatCanvas();
  return canvas ? CalcMinItemWidthOnCanvas(itemNo, *canvas, nullptr) : 0;
}

int TCustomRDFormattedData::CalcMinItemWidthOnCanvas(int itemNo, plat::TCanvas& canvas, const TRDScaleRatio* ratio) {
  if (!GetStyle() || itemNo < 0 || itemNo >= ItemCount()) return 0;
  int next = 0;
  return MinRunWidth(FindLineStart(itemNo), ItemCount() - 1, next, ratio, &canvas);
}

// ===========================================================================
// Lookups
// ===========================================================================

int TCustomRDFormattedData::FindDrawItemByY(int y, int mode) const {
  const int count = drawItems_.Count();
  if (count == 0 || drawItems_[0]->Top >= y) return 0;
  if (mode == rdfyLast && drawItems_[count - 1]->Top < y) return count - 1;
  if (mode == rdfySecond) return std::min(1, count - 1);
  // The first draw item (from 1) whose Top >= y.
  int lo = 1, hi = count - 1;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (drawItems_[mid]->Top >= y)
      hi = mid;
    else
      lo = mid + 1;
  }
  // With a single draw item the search range 1..count-1 is empty.
  int i = std::min(lo, count - 1);
  if (mode == rdfyLineBefore) {
    // Back to the start of the screen line before the one found.
    for (int starts = 0; i > 0;) {
      if (drawItems_[i]->StartsScreenLine() && ++starts == 2) break;
      --i;
    }
    return i;
  }
  while (i < count - 1 && drawItems_[i]->Top < y) ++i;
  return i;
}

int TCustomRDFormattedData::FindFirstDrawItemOfItem(int itemNo) const {
  for (int i = 0; i < drawItems_.Count(); ++i)
    if (drawItems_[i]->ItemNo == itemNo) return i;
  return -1;
}

int TCustomRDFormattedData::FirstDrawItemOfItem(int itemNo) const {
  if (itemNo < 0 || itemNo >= ItemCount()) return -1;
  if (SharesItems()) return FindFirstDrawItemOfItem(itemNo);
  return GetItem(itemNo)->DrawItemNo;
}

void TCustomRDFormattedData::GetScreenLineRange(int drawItem, int& first, int& last) const {
  const int count = drawItems_.Count();
  first = last = drawItem;
  if (drawItem < 0 || drawItem >= count) return;
  while (first > 0 && !drawItems_[first]->StartsScreenLine()) --first;
  while (last + 1 < count && !drawItems_[last + 1]->StartsScreenLine()) ++last;
}

int TCustomRDFormattedData::ScreenLineTop(int drawItem) const {
  int first = drawItem, last = drawItem;
  GetScreenLineRange(drawItem, first, last);
  int top = INT_MAX;
  for (int j = first; j <= last; ++j) top = std::min(top, drawItems_[j]->Top);
  return top;
}

int TCustomRDFormattedData::FindDrawItemAtPoint(int x, int y) const {
  const int count = drawItems_.Count();
  if (count == 0) return -1;
  auto contains = [&](int i) {
    const TRDDrawLineInfo& l = *drawItems_[i];
    return PointInRect(x, y, l.Left, l.Top, l.Width, l.Height);
  };
  if (contains(0)) return 0;
  // Tops grow from line to line, but not inside a line: a taller item moves
  // the line's earlier items down. The last draw item whose Top <= y lies
  // in a line that reaches y, or in the line before it.
  int lo = 1, hi = count;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (drawItems_[mid]->Top > y)
      hi = mid;
    else
      lo = mid + 1;
  }
  int first = 0, last = 0;
  GetScreenLineRange(std::max(lo - 1, 0), first, last);
  // Back over earlier lines whose items reach down to y (tall items).
  while (first > 0) {
    int bottom = 0, extra = 0;
    LineBottom(first - 1, bottom, extra);
    if (bottom <= y) break;
    GetScreenLineRange(first - 1, first, last);
  }
  // Every draw item of the lines that begin at or above y.
  for (int j = first; j < count; ++j) {
    if (j > first && drawItems_[j]->StartsScreenLine() && ScreenLineTop(j) > y) break;
    if (contains(j)) return j;
  }
  return -1;
}

int TCustomRDFormattedData::GetFirstVisibleItem() const {
  if (drawItems_.Count() == 0) return -1;
  return drawItems_[FindDrawItemByY(GetVOffs(), rdfyLineBefore)]->ItemNo;
}

int TCustomRDFormattedData::GetLastVisibleItem() const {
  if (drawItems_.Count() == 0) return -1;
  return drawItems_[FindDrawItemByY(GetVOffs() + GetClientHeight(), rdfyLast)]->ItemNo;
}

// ===========================================================================
// Jumps and controls
// ===========================================================================

void TCustomRDFormattedData::BuildJumps(int firstDI, int oldLastDI, int newEnd) {
  if (!GetOwnerStateFlags().Contains(rdcfHyperlinksActive)) {
    jumps_.Clear();
    nextJumpNo_ = 0;
    return;
  }
  TRDStyle& style = *GetStyle();
  // The records of the replaced draw items go; the ones after them follow
  // their draw items and the new numbering.
  int at = 0;
  while (at < jumps_.Count() && jumps_[at]->DrawItemNo < firstDI) ++at;
  int firstId = at > 0 ? jumps_[at - 1]->Id + 1 : 0;
  int afterAt = at;
  while (afterAt < jumps_.Count() && jumps_[afterAt]->DrawItemNo <= oldLastDI) ++afterAt;
  const int oldIds = (afterAt < jumps_.Count() ? jumps_[afterAt]->Id : nextJumpNo_) - firstId;
  for (int i = afterAt - 1; i >= at; --i) jumps_.Delete(i);
  // Records for the new draw items: one number per hyperlink item.
  int id = firstId;
  int prevItem = -1;
  bool isJump = false;
  for (int i = firstDI; i < newEnd; ++i) {
    const TRDDrawLineInfo& line = *drawItems_[i];
    if (line.ItemNo != prevItem) {
      prevItem = line.ItemNo;
      TCustomRDItemInfo& item = *GetItem(line.ItemNo);
      isJump = item.GetBoolValueInStyle(rdbpsJump, style);
      if (isJump) item.JumpID = id++;
    }
    if (isJump) jumps_.Insert(at++, MakeJumpRecord(i, id - 1));
  }
  const int idDelta = (id - firstId) - oldIds;
  const int drawDelta = newEnd - 1 - oldLastDI;
  if (idDelta != 0 || drawDelta != 0) {
    for (int i = at; i < jumps_.Count(); ++i) {
      TRDJumpInfo& jump = *jumps_[i];
      jump.DrawItemNo += drawDelta;
      jump.Id += idDelta;
      GetItem(drawItems_[jump.DrawItemNo]->ItemNo)->JumpID = jump.Id;
    }
  }
  nextJumpNo_ += idDelta;
}

std::unique_ptr<TRDJumpInfo> TCustomRDFormattedData::MakeJumpRecord(int drawItemNo, int id) {
  const TRDDrawLineInfo& line = *drawItems_[drawItemNo];
  const TRDStyle& style = *GetStyle();
  auto jump = std::make_unique<TRDJumpInfo>();
  jump->Width = line.Width;
  jump->Height = line.Height;
  jump->Id = id;
  jump->DrawItemNo = drawItemNo;
  const int styleNo = GetItemStyleNo(line.ItemNo);
  jump->Cursor = styleNo >= 0 ? style.TextStyles().GetStyle(styleNo).JumpCursor : style.JumpCursor;
  jump->RDData = this;
  return jump;
}

void TCustomRDFormattedData::UpdateJumpPositions() { UpdateJumpPositions(0); }

void TCustomRDFormattedData::UpdateJumpPositions(int fromDrawItem) {
  int ox = 0, oy = 0;
  GetOrigin(ox, oy);
  for (TRDJumpInfo& jump : jumps_) {
    if (jump.DrawItemNo < fromDrawItem) continue;
    const TRDDrawLineInfo& line = *drawItems_[jump.DrawItemNo];
    jump.Left = line.Left + ox;
    jump.Top = line.Top + oy;
  }
}

void TCustomRDFormattedData::PlaceControls() {
  if (GetOwnerStateFlags().Contains(rdcfPrinting) || !OwnerHasControls() || StateBits.Contains(rdstControlsFixed))
    return;
  const int hOffs = GetHOffs(), vOffs = GetVOffs();
  for (int i = 0; i < drawItems_.Count(); ++i) {
    const TRDDrawLineInfo& line = *drawItems_[i];
    if (IsTextItem(line.ItemNo)) continue;
    if (auto* item = dynamic_cast<TRDNonTextItemInfo*>(GetItem(line.ItemNo)))
      item->PlaceControl(line.Left - hOffs, line.Top - vOffs, true);
  }
}

}  // namespace richdoc
