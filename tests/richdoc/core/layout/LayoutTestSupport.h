// Layout tests: small documents on the recording canvas with fixed metrics
// (a 10-point font, 13 pixels: every character 8 pixels wide, ascent 10,
// descent 3; other sizes in proportion), a description of the draw items
// for messages, and a checker that tests a laid-out document against the
// rules of line layout, written from the rules alone.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/draw/RecordingCanvas.h"
#include "richdoc/core/layout/RDFixedGeometryData.h"
#include "richdoc/core/style/RDStyle.h"

namespace richdoc::layouttest {

// The fixed metrics of a font by its pixel height h: advance h * 8 / 13,
// ascent h * 10 / 13, descent the rest.
struct TFixedFont {
  int Advance, Ascent, Descent;
  explicit TFixedFont(int pixelHeight)
      : Advance(pixelHeight * 8 / 13), Ascent(pixelHeight * 10 / 13), Descent(pixelHeight - pixelHeight * 10 / 13) {}
  int Height() const { return Ascent + Descent; }
};

inline plat::RecordingMetrics MetricsFor(const plat::TFont& font) {
  const TFixedFont f(std::abs(font.Height()));
  plat::RecordingMetrics m;
  m.CharWidth = f.Advance;
  m.Ascent = f.Ascent;
  m.Descent = f.Descent;
  return m;
}

// The pixel height of a text style (points at 96 pixels per inch).
inline int PixelHeight(const TFontInfo& font) { return plat::MulDiv(font.Size, 96, 72); }

// A document on the recording canvas: margins 5, client width 110 (text
// width 100) unless changed. Text style 1 is 20 points (16-pixel
// advances, ascent 20, descent 7); the others 10 points.
class TLayoutDoc {
 public:
  plat::RecordingCanvas Canvas;
  TRDStyle Style;
  TRDFixedGeometryData Data{&Style, &Canvas};

  explicit TLayoutDoc(int clientWidth = 110) {
    Canvas.SetMetricsFunction(MetricsFor);
    Data.ClientWidth = clientWidth;
    Style.TextStyles()[1].Size = 20;
  }
  // A new paragraph style set up by f; answers its index.
  int AddPara(const std::function<void(TParaInfo&)>& f) {
    TParaInfo* p = Style.ParaStyles().Add();
    f(*p);
    return p->Index();
  }
  void Add(const std::string& text, int styleNo = 0, int paraNo = 0) { Data.AddTextItemNoTag(text, styleNo, paraNo); }
  void Format() { Data.Format(false, true, false, false, nullptr, 0, false); }
  const TRDDrawLines& Lines() const { return Data.DrawItems(); }
  std::string Text(int drawItem) const { return Data.DrawItems().GetLineText(drawItem, Data.Items()); }
};

// A rectangle of a fixed content size standing in a line (as a picture
// does).
class TBoxItem : public TRDRectItemInfo {
 public:
  TBoxItem(TRDItemOwner* owner, int width, int height) : TRDRectItemInfo(owner), width_(width), height_(height) {
    StyleNo = rdsPicture;
  }
  std::unique_ptr<TCustomRDItemInfo> NewInstance(TRDItemOwner* owner) const override {
    return std::make_unique<TBoxItem>(owner, width_, height_);
  }
  int ContentWidth(TRDStyle*) const override { return width_; }
  int ContentHeight(TRDStyle*) const override { return height_; }

 private:
  int width_, height_;
};

// A paragraph style with random alignment, indents, spacing and line
// spacing; pick(lo, hi) answers a random number.
inline void RandomParaStyle(TParaInfo& p, const std::function<int(int, int)>& pick) {
  p.Alignment = static_cast<TRDAlignment>(pick(0, 3));
  p.LeftIndent = pick(0, 2) * 8;
  p.RightIndent = pick(0, 1) * 6;
  p.FirstIndent = pick(0, 2) * 5;
  p.SpaceBefore = pick(0, 1) * 3;
  p.SpaceAfter = pick(0, 1) * 4;
  const int spacing = pick(0, 4);
  if (spacing == 1) p.LineSpacing = 150;
  if (spacing == 2) p.LineSpacing = 70;
  if (spacing == 3) {
    p.LineSpacingType = rdlsSpaceBetween;
    p.LineSpacing = 2;
  }
}

// The draw items, one a line: index, item:offset+length, text, rectangle.
inline std::string Describe(const TCustomRDFormattedData& data) {
  std::string out;
  for (int i = 0; i < data.DrawItems().Count(); ++i) {
    const TRDDrawLineInfo& l = *data.DrawItems()[i];
    out += std::to_string(i) + (l.StartsScreenLine() ? " | " : "   ") + std::to_string(l.ItemNo) + ":" +
           std::to_string(l.Offset) + "+" + std::to_string(l.Length) + " '" +
           (data.IsTextItem(l.ItemNo) ? data.DrawItems().GetLineText(i, data.Items()) : std::string("#")) + "' " +
           std::to_string(l.Left) + "," + std::to_string(l.Top) + " " + std::to_string(l.Width) + "x" +
           std::to_string(l.Height) + (l.JustifyExtra ? " j" + std::to_string(l.JustifyExtra) : "") +
           (l.LineSpacingExtra ? " ls" + std::to_string(l.LineSpacingExtra) : "") + "\n";
  }
  return out;
}

// The layout of a document of text items against the rules of line layout
// (spaces trimmed at wraps: blanks at a wrap hang at the end of the line,
// left-to-right, no scaling). Answers the rules broken, one a line; empty
// when none.
inline std::vector<std::string> CheckLayout(const TLayoutDoc& doc) {
  const TRDFixedGeometryData& d = doc.Data;
  const TRDDrawLines& lines = d.DrawItems();
  std::vector<std::string> faults;
  auto fault = [&](int line, const std::string& what) {
    faults.push_back("line " + std::to_string(line) + ": " + what);
  };
  auto text = [&](int i) { return lines.GetLineText(i, d.Items()); };
  auto font = [&](int i) -> const TFontInfo& {
    return doc.Style.TextStyles().GetStyle(d.GetItemStyleNo(lines[i]->ItemNo));
  };
  auto metrics = [&](int i) { return TFixedFont(PixelHeight(font(i))); };
  auto para = [&](int i) -> const TParaInfo& {
    return doc.Style.ParaStyles().GetStyle(d.GetItemParaNo(lines[i]->ItemNo));
  };
  auto width = [&](int i, const std::string& s) { return static_cast<int>(s.size()) * metrics(i).Advance; };
  auto firstFragment = [&](int i) { return i == 0 || lines[i - 1]->ItemNo != lines[i]->ItemNo; };

  // Screen lines.
  std::vector<std::pair<int, int>> screen;
  for (int i = 0; i < lines.Count(); ++i) {
    if (lines[i]->StartsScreenLine() || screen.empty()) screen.push_back({i, i});
    screen.back().second = i;
  }
  if (d.ItemCount() == 0) {
    if (lines.Count() != 0) fault(0, "draw items without items");
    if (d.DocumentHeight() != d.TopMargin + d.BottomMargin) fault(0, "empty document height");
    return faults;
  }
  // A line begins at an item that starts a line (not a wrap); it starts a
  // paragraph when that item does.
  auto atItemStart = [&](int i) { return firstFragment(i) && !ItemContinuesPrevious(*d.GetItem(lines[i]->ItemNo)); };
  auto startsPara = [&](int i) { return atItemStart(i) && d.StartsParagraph(lines[i]->ItemNo); };

  // The blanks that end a draw item's text.
  auto trailingBlanks = [&](int i) {
    const std::string t = text(i);
    const size_t kept = t.find_last_not_of(' ');
    return static_cast<int>(kept == std::string::npos ? t.size() : t.size() - kept - 1);
  };
  auto allBlanks = [&](int i) { return trailingBlanks(i) == lines[i]->Length; };

  int prevBottom = d.TopMargin, prevExtra = 0;
  for (size_t n = 0; n < screen.size(); ++n) {
    const auto [first, last] = screen[n];
    const int ln = static_cast<int>(n);
    const TParaInfo& p = para(first);
    const bool lastOfPara = n + 1 == screen.size() || atItemStart(screen[n + 1].first);
    const bool wrapsAfter = n + 1 < screen.size() && !atItemStart(screen[n + 1].first);
    // The blanks that end the line: at a wrap they hang (no room), unless
    // the line holds nothing but blanks; elsewhere they are cut at the right
    // edge.
    int lastContent = last;
    while (lastContent >= first && allBlanks(lastContent)) --lastContent;
    const bool hangs = wrapsAfter && lastContent >= first;
    const int indent = p.LeftIndent + (startsPara(first) ? p.FirstIndent : 0);
    const int lineLeft = d.LeftMargin + indent;
    const int rightEdge = d.LeftMargin + d.TextWidth() - p.RightIndent;
    // Texts and widths.
    int used = 0, extraSum = 0, hanging = 0;
    for (int i = first; i <= last; ++i) {
      const TRDDrawLineInfo& l = *lines[i];
      const std::string t = text(i);
      const int full = width(i, t), bare = width(i, t.substr(0, t.size() - static_cast<size_t>(trailingBlanks(i))));
      int expected = full;
      if (i >= lastContent && hangs) {
        expected = bare;
        hanging += full - bare;
      } else if (i >= lastContent && full > bare) {
        // Only the blanks that fit in full take room.
        const int blank = width(i, " ");
        expected = bare + std::clamp((rightEdge - l.Left - bare) / blank, 0, (full - bare) / blank) * blank;
      }
      if (l.Width - l.JustifyExtra != expected) fault(ln, "width of '" + t + "'");
      if (l.Height != metrics(i).Height()) fault(ln, "height of '" + t + "'");
      if (i > first && l.Left != lines[i - 1]->Right()) fault(ln, "draw items do not follow one another");
      used += l.Width - l.JustifyExtra;
      extraSum += l.JustifyExtra;
    }
    if (lines[last]->Right() > rightEdge && trailingBlanks(last) > 0) fault(ln, "blanks past the right edge");
    // Indents and alignment.
    const int available = rightEdge - lineLeft;
    const int shift = lines[first]->Left - lineLeft;
    const bool single = first == last;
    if (used > available && !single) fault(ln, "wider than the line");
    switch (p.Alignment) {
      case rdaLeft:
        if (shift != 0) fault(ln, "left-aligned line shifted");
        break;
      case rdaRight:
        if (lines[last]->Right() != rightEdge) fault(ln, "right-aligned line does not end at the right edge");
        break;
      case rdaCenter:
        if (shift != std::max((available - used) / 2, 0)) fault(ln, "centred line not centred");
        break;
      case rdaJustify: {
        std::vector<int> extras;
        for (int i = first; i <= last; ++i) {
          const bool space = !text(i).empty() && text(i)[0] == ' ';
          if (space && i <= lastContent)
            extras.push_back(lines[i]->JustifyExtra);
          else if (lines[i]->JustifyExtra != 0)
            fault(ln, "a draw item without a leading space (or of the line's last blanks) widened");
        }
        if (shift != 0) fault(ln, "justified line shifted");
        const bool spread = !lastOfPara && !single && !extras.empty() && available > used;
        if (!spread) {
          if (extraSum != 0) fault(ln, "line spread that must not be");
        } else {
          if (lines[last]->Right() != rightEdge) fault(ln, "justified line does not reach the right edge");
          for (size_t k = 1; k < extras.size(); ++k)
            if (extras[k] < extras[k - 1] || extras[k] - extras.front() > 1) fault(ln, "uneven justification");
        }
        break;
      }
    }
    // Words are cut only when alone on a line.
    for (int i = first; i <= last; ++i) {
      const std::string& item = d.GetItemTextRaw(lines[i]->ItemNo);
      const size_t end = static_cast<size_t>(lines[i]->Offset - 1 + lines[i]->Length);
      const bool cut = end < item.size() && item[end] != ' ' && lines[i]->Length > 0 && item[end - 1] != ' ';
      const bool nextContinues = i + 1 < lines.Count() && lines[i + 1]->ItemNo == lines[i]->ItemNo;
      if (cut && nextContinues && !single) fault(ln, "word cut on a shared line: '" + text(i) + "'");
    }
    if (wrapsAfter) {
      // A wrapped line begins with what follows the blanks at the wrap.
      const int next = screen[n + 1].first;
      const std::string u = text(next);
      if (!u.empty() && u[0] == ' ') fault(ln + 1, "a wrapped line begins with a blank");
      // Greedy: the next line's first word (its first character, when the
      // word was cut) did not fit behind this line's blanks.
      const std::string& lastItem = d.GetItemTextRaw(lines[last]->ItemNo);
      const size_t lastEnd = static_cast<size_t>(lines[last]->Offset - 1 + lines[last]->Length);
      const bool cutBefore = lines[next]->ItemNo == lines[last]->ItemNo && lastEnd < lastItem.size() &&
                             lastItem[lastEnd] != ' ' && lines[last]->Length > 0 && lastItem[lastEnd - 1] != ' ';
      const std::string& nextItem = d.GetItemTextRaw(lines[next]->ItemNo);
      const size_t from = static_cast<size_t>(lines[next]->Offset - 1);
      const std::string word = cutBefore
                                   ? u.substr(0, 1)
                                   : nextItem.substr(from, nextItem.find(' ', from) - std::min(from, nextItem.size()));
      if (!word.empty() && used + hanging + width(next, word) <= available)
        fault(ln, "'" + word + "' would have fitted");
    }
    // Vertical: one baseline, the line box below the previous line and the
    // paragraph spacing.
    int top = INT_MAX, bottom = INT_MIN, baseline = INT_MIN;
    for (int i = first; i <= last; ++i) {
      top = std::min(top, lines[i]->Top);
      bottom = std::max(bottom, lines[i]->Bottom());
      const int b = lines[i]->Top + metrics(i).Ascent;
      if (baseline != INT_MIN && b != baseline) fault(ln, "draw items on different baselines");
      baseline = b;
    }
    int expectedTop = prevBottom + prevExtra;
    if (startsPara(first)) {
      expectedTop += p.SpaceBefore;
      if (n > 0) expectedTop += para(screen[n - 1].first).SpaceAfter;
    }
    if (top != expectedTop) fault(ln, "top " + std::to_string(top) + ", expected " + std::to_string(expectedTop));
    int extra = 0;
    if (p.LineSpacingType == rdlsSpaceBetween && p.LineSpacing >= 0) extra = p.LineSpacing;
    if (p.LineSpacingType == rdlsPercent && p.LineSpacing >= 50) extra = (bottom - top) * (p.LineSpacing - 100) / 100;
    for (int i = first; i <= last; ++i)
      if (lines[i]->LineSpacingExtra != extra) fault(ln, "line spacing extra");
    prevBottom = bottom;
    prevExtra = extra;
  }
  // Every character is shown (but a blank that begins a line after a line
  // break inside a paragraph), in order.
  for (int item = 0; item < d.ItemCount(); ++item) {
    const std::string& t = d.GetItemTextRaw(item);
    size_t expectAt = 0;
    bool firstOfItem = true;
    for (int i = 0; i < lines.Count(); ++i) {
      if (lines[i]->ItemNo != item) continue;
      const size_t at = static_cast<size_t>(lines[i]->Offset - 1);
      const bool skipped = firstOfItem && at == 1 && !t.empty() && t[0] == ' ' && ItemHasLineBreak(*d.GetItem(item));
      if (at != expectAt && !skipped) fault(0, "characters lost in item " + std::to_string(item));
      expectAt = at + static_cast<size_t>(lines[i]->Length);
      firstOfItem = false;
    }
    if (expectAt < t.size()) fault(0, "end of item " + std::to_string(item) + " lost");
  }
  const int lastPara = d.GetItemParaNo(d.ItemCount() - 1);
  if (d.DocumentHeight() !=
      prevBottom + prevExtra + doc.Style.ParaStyles().GetStyle(lastPara).SpaceAfter + d.BottomMargin)
    fault(static_cast<int>(screen.size()), "document height");
  return faults;
}

inline std::string Join(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += s + "\n";
  return out;
}

}  // namespace richdoc::layouttest
