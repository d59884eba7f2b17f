// Partial re-format after edits, and appending, give exactly the layout of
// a full format, and a partial re-format repaints every draw item it
// changed or moved: a seeded property test over random documents (with
// list markers, also in right-to-left paragraphs) and edits.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>

#include "richdoc/core/data/RDMarkerList.h"
#include "richdoc/core/items/RDBreakItem.h"
#include "tests/richdoc/core/layout/ListTestSupport.h"

namespace richdoc {
namespace {

using layouttest::Describe;
using layouttest::TBoxItem;
using layouttest::TLayoutDoc;

// Everything formatting leaves behind.
struct TSnapshot {
  std::vector<TRDDrawLineInfo> Lines;
  std::vector<int> FirstDrawItems;
  std::vector<TRDJumpInfo> Jumps;
  std::vector<int> JumpIds;
  int Height = 0;
  int LastFormatted = 0;
};

TSnapshot Take(const TCustomRDFormattedData& data) {
  TSnapshot s;
  for (int i = 0; i < data.DrawItems().Count(); ++i) s.Lines.push_back(*data.DrawItems()[i]);
  for (int i = 0; i < data.ItemCount(); ++i) {
    s.FirstDrawItems.push_back(data.GetItem(i)->DrawItemNo);
    s.JumpIds.push_back(data.GetItem(i)->JumpID);
  }
  for (const TRDJumpInfo& j : data.Jumps()) s.Jumps.push_back(j);
  s.Height = data.DocumentHeight();
  s.LastFormatted = data.LastFormattedItem();
  return s;
}

std::string Compare(const TSnapshot& partial, const TSnapshot& full) {
  if (partial.Lines.size() != full.Lines.size())
    return "draw items: " + std::to_string(partial.Lines.size()) + " vs " + std::to_string(full.Lines.size());
  for (size_t i = 0; i < full.Lines.size(); ++i)
    if (!(partial.Lines[i] == full.Lines[i])) return "draw item " + std::to_string(i);
  if (partial.FirstDrawItems != full.FirstDrawItems) return "first draw items of items";
  if (partial.Height != full.Height)
    return "height " + std::to_string(partial.Height) + " vs " + std::to_string(full.Height);
  if (partial.Jumps != full.Jumps) return "jumps";
  if (partial.JumpIds != full.JumpIds) return "jump numbers of items";
  if (partial.LastFormatted != full.LastFormatted) return "last formatted item";
  return std::string();
}

// What a draw item puts on the screen: its place and what it shows.
struct TShownDrawItem {
  int Left, Top, Width, Bottom, JustifyExtra;
  const TCustomRDItemInfo* Item;
  std::string Text;
  auto operator<=>(const TShownDrawItem&) const = default;
};

class TEditor {
 public:
  TEditor(TLayoutDoc& doc, std::mt19937& rnd) : doc_(doc), d_(doc.Data), rnd_(rnd) {}

  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rnd_); }

  // A word with a space before or after it now and then, or a run of
  // blanks (some wider than a line).
  std::string Word() {
    if (Pick(0, 9) == 0) return std::string(static_cast<size_t>(Pick(2, 40)), ' ');
    std::string w;
    if (Pick(0, 2) == 0) w += ' ';
    w += std::string(static_cast<size_t>(Pick(1, 11)), static_cast<char>('a' + Pick(0, 25)));
    if (Pick(0, 2) == 0) w += ' ';
    return w;
  }

  void Build() {
    d_.ClientWidth = Pick(40, 260);
    layouttest::AddListStyles(doc_.Style);
    // Numbered markers as wide as their texts, level 1 showing its parent's
    // number: renumbering changes the layout of the paragraphs it reaches.
    TRDListInfo& numbered = doc_.Style.ListStyles()[0];
    numbered.Levels[0].LeftIndent = 20;
    numbered.Levels[0].FirstIndent = 0;
    numbered.Levels[1].FormatString = "%0:s.%1:s.";
    numbered.Levels[1].LeftIndent = 28;
    numbered.Levels[1].FirstIndent = 0;
    for (int k = 0; k < 3; ++k)
      paras_.push_back(doc_.AddPara([&](TParaInfo& p) {
        layouttest::RandomParaStyle(p, [&](int lo, int hi) { return Pick(lo, hi); });
        if (Pick(0, 3) == 0) p.BiDiMode = rdbdRightToLeft;
      }));
    const int items = Pick(1, 14);
    for (int i = 0; i < items; ++i) AddRandomItem(d_.ItemCount(), i == 0);
  }

  // A random item at index (a new paragraph, or continuing one), or a new
  // list paragraph: a marker and a text after it. Answers how many items
  // came in.
  int AddRandomItem(int index, bool newPara) {
    const int kind = Pick(0, 9);
    std::unique_ptr<TCustomRDItemInfo> item;
    std::string text;
    const bool continues = !newPara && index > 0 && !IsFullLine(index - 1) && Pick(0, 2) > 0;
    if ((kind == 2 || kind == 3) && !continues) return AddListParagraph(index);
    if (kind == 0 && !continues) {
      item = std::make_unique<TRDBreakItemInfo>(&d_);
    } else if (kind == 1) {
      item = std::make_unique<TBoxItem>(&d_, Pick(4, 60), Pick(4, 40));
      if (Pick(0, 2) == 0) static_cast<TBoxItem&>(*item).VAlign = rdvaMiddle;
    } else {
      item = CreateItemByStyleNo(Pick(0, 6) == 0 ? 1 : (Pick(0, 7) == 0 ? 4 : 0), &d_);
      const int words = Pick(0, 6);
      for (int w = 0; w < words; ++w) text += Word();
    }
    item->ParaNo = continues ? d_.GetItem(index - 1)->ParaNo : paras_[static_cast<size_t>(Pick(0, 2))];
    if (continues) SetItemContinuesPrevious(*item, true);
    if (!IsFullLineItem(*item) && !continues && index > 0 && !newPara && Pick(0, 4) == 0) SetItemLineBreak(*item, true);
    // Whatever follows a full-line item starts a paragraph.
    d_.InsertItem(index, text, std::move(item));
    if (index + 1 < d_.ItemCount() && IsFullLine(index)) {
      TCustomRDItemInfo& next = *d_.GetItem(index + 1);
      SetItemContinuesPrevious(next, false);
      SetItemLineBreak(next, false);
    }
    FollowInsertion(index, 1);
    return 1;
  }

  // A marker of a random list and level (sometimes a restart), and a text
  // continuing its paragraph, at index.
  int AddListParagraph(int index) {
    const bool reset = Pick(0, 4) == 0;
    auto marker = std::make_unique<TRDMarkerItemInfo>(&d_, Pick(0, 1), Pick(0, 1), reset ? Pick(1, 12) : 0, reset);
    marker->ParaNo = paras_[static_cast<size_t>(Pick(0, 2))];
    const int paraNo = marker->ParaNo;
    d_.InsertItem(index, "", std::move(marker));
    std::unique_ptr<TCustomRDItemInfo> text = CreateItemByStyleNo(Pick(0, 3) == 0 ? 1 : 0, &d_);
    text->ParaNo = paraNo;
    SetItemContinuesPrevious(*text, true);
    std::string words;
    for (int w = Pick(0, 4); w > 0; --w) words += Word();
    d_.InsertItem(index + 1, words, std::move(text));
    FollowInsertion(index, 2);
    return 2;
  }

  // The item after count items inserted at index continues their
  // paragraph when it continues a line.
  void FollowInsertion(int index, int count) {
    const int next = index + count;
    if (next < d_.ItemCount() && ItemContinuesPrevious(*d_.GetItem(next)))
      d_.GetItem(next)->ParaNo = d_.GetItem(next - 1)->ParaNo;
  }

  // The texts of the markers, to see which ones an edit renumbered.
  std::map<const TRDMarkerItemInfo*, std::string> MarkerTexts() const {
    std::map<const TRDMarkerItemInfo*, std::string> texts;
    for (int i = 0; i < d_.ItemCount(); ++i)
      if (const auto* marker = dynamic_cast<const TRDMarkerItemInfo*>(d_.GetItem(i)))
        texts[marker] = marker->DisplayString;
    return texts;
  }

  // What an editor does after renumbering: the paragraphs of the markers
  // whose texts changed are laid out again.
  void ReformatRenumbered(const std::map<const TRDMarkerItemInfo*, std::string>& before) {
    for (int i = 0; i < d_.ItemCount(); ++i) {
      const auto* marker = dynamic_cast<const TRDMarkerItemInfo*>(d_.GetItem(i));
      if (!marker) continue;
      const auto it = before.find(marker);
      if (it != before.end() && it->second != marker->DisplayString) Reformat(FirstDI(i), LastDI(i), 0);
    }
  }

  // A partial re-format as an editor asks for it. When it stays partial,
  // the repaint it asks for must cover every draw item that it changed or
  // moved, where it stood before the edit (shown_) and where it stands now;
  // a fault is kept in RepaintFault.
  void Reformat(int firstDrawItem, int lastDrawItem, int itemDelta) {
    const std::multiset<TShownDrawItem> before = std::move(shown_);
    d_.InvalidRects.clear();
    const int calls = d_.FormattedCalls;
    d_.GetReformatRange(firstDrawItem, lastDrawItem, itemDelta);
    shown_ = Shown();
    if (!d_.LastFormattedPartial || d_.FormattedCalls != calls + 1 || !RepaintFault.empty()) return;
    const std::multiset<TShownDrawItem> after = shown_;
    auto covered = [&](const TShownDrawItem& shown) {
      // Client rows, clipped to the client area: the document does not
      // scroll here.
      for (int y = std::max(shown.Top, 0); y < std::min(shown.Bottom, d_.ClientHeight); ++y)
        if (std::none_of(d_.InvalidRects.begin(), d_.InvalidRects.end(),
                         [&](const plat::TRect& r) { return y >= r.Top && y < r.Bottom; }))
          return false;
      return true;
    };
    auto check = [&](const std::multiset<TShownDrawItem>& from, const std::multiset<TShownDrawItem>& other,
                     const char* when) {
      for (const TShownDrawItem& shown : from)
        if (other.count(shown) == 0 && !covered(shown)) {
          RepaintFault = std::string("not repainted: a draw item ") + when + " at " + std::to_string(shown.Top) + ".." +
                         std::to_string(shown.Bottom);
          return;
        }
    };
    check(before, after, "before the edit");
    check(after, before, "after the edit");
  }

  std::string RepaintFault;

  static bool IsFullLineItem(const TCustomRDItemInfo& item) { return item.GetBoolValue(rdbpFullWidth); }
  bool IsFullLine(int i) const { return IsFullLineItem(*d_.GetItem(i)); }

  std::multiset<TShownDrawItem> Shown() const {
    std::multiset<TShownDrawItem> shown;
    const TRDDrawLines& lines = d_.DrawItems();
    for (int i = 0; i < lines.Count(); ++i) {
      const TRDDrawLineInfo& l = *lines[i];
      shown.insert({l.Left, l.Top, l.Width, l.Bottom() + l.LineSpacingExtra, l.JustifyExtra, d_.GetItem(l.ItemNo),
                    d_.IsTextItem(l.ItemNo) ? lines.GetLineText(i, d_.Items()) : std::string()});
    }
    return shown;
  }

  int FirstDI(int item) const { return d_.FirstDrawItemOfItem(item); }
  int LastDI(int item) const {
    int last = FirstDI(item);
    while (last + 1 < d_.DrawItems().Count() && d_.DrawItems()[last + 1]->ItemNo == item) ++last;
    return last;
  }

  // One random edit followed by the partial re-formats an editor would ask
  // for; answers what was done.
  std::string Edit() {
    shown_ = Shown();
    const auto before = MarkerTexts();
    const std::string edit = EditOnce();
    ReformatRenumbered(before);
    return edit;
  }

  std::string EditOnce() {
    const int count = d_.ItemCount();
    const int item = Pick(0, count - 1);
    const int what = Pick(0, 6);
    if (what <= 2 && d_.IsTextItem(item)) {
      std::string& text = d_.Items().MutableText(item);
      const int at = Pick(0, static_cast<int>(text.size()));
      std::string how;
      if (what == 0 && !text.empty() && at < static_cast<int>(text.size())) {
        const int n = std::min(Pick(1, 6), static_cast<int>(text.size()) - at);
        text.erase(static_cast<size_t>(at), static_cast<size_t>(n));
        how = "delete " + std::to_string(n) + " characters";
      } else {
        const std::string w = what == 1 ? std::string(1, ' ') : Word();
        text.insert(static_cast<size_t>(at), w);
        how = "insert '" + w + "'";
      }
      Reformat(FirstDI(item), LastDI(item), 0);
      return how + " in item " + std::to_string(item) + " at " + std::to_string(at);
    }
    if (what == 3) {
      // A new item after item (the item after it may change from continuing
      // a line to starting a paragraph: the range covers its paragraph too).
      const int first = FirstDI(item);
      int lastItem = std::min(item + 1, count - 1);
      while (lastItem + 1 < count && !d_.StartsParagraph(lastItem + 1)) ++lastItem;
      const int last = LastDI(lastItem);
      const int added = AddRandomItem(item + 1, false);
      Reformat(first, last, added);
      return "new item after " + std::to_string(item);
    }
    if (what == 4 && count > 1) {
      // Deleting an item that continues a line, or a whole one-item
      // paragraph followed by a paragraph start.
      const bool continues = ItemContinuesPrevious(*d_.GetItem(item));
      const bool alone = d_.StartsParagraph(item) && (item + 1 == count || d_.StartsParagraph(item + 1));
      if (continues || alone) {
        // The range starts at an item that keeps its number: the one before
        // a deleted item that continued a line.
        const int first = FirstDI(continues ? item - 1 : item), last = LastDI(item);
        d_.DeleteItems(item, 1);
        if (item == 0 && d_.ItemCount() > 0) {
          SetItemContinuesPrevious(*d_.GetItem(0), false);
          SetItemLineBreak(*d_.GetItem(0), false);
        }
        Reformat(first, last, -1);
        return "delete item " + std::to_string(item);
      }
      // A list paragraph of a marker and one item, followed by a paragraph
      // start.
      const bool listPara = d_.GetItem(item)->StyleNo == rdsListMarker && item + 1 < count &&
                            !d_.StartsParagraph(item + 1) && (item + 2 == count || d_.StartsParagraph(item + 2));
      if (listPara && count > 2) {
        const int first = FirstDI(item), last = LastDI(item + 1);
        d_.DeleteItems(item, 2);
        Reformat(first, last, -2);
        return "delete the list paragraph at " + std::to_string(item);
      }
    }
    if (what == 5) {
      // Another paragraph style for the paragraph of item.
      const int start = d_.FindParaStart(item);
      int end = start;
      while (end + 1 < count && !d_.StartsParagraph(end + 1)) ++end;
      const int para = paras_[static_cast<size_t>(Pick(0, 2))];
      for (int i = start; i <= end; ++i) d_.GetItem(i)->ParaNo = para;
      Reformat(FirstDI(start), LastDI(end), 0);
      return "paragraph style of items " + std::to_string(start) + ".." + std::to_string(end);
    }
    if (auto* marker = dynamic_cast<TRDMarkerItemInfo*>(d_.GetItem(item))) {
      // Another level, or a restart, and the renumbering from the marker.
      if (Pick(0, 1) == 0) {
        marker->Level = 1 - marker->Level;
      } else {
        marker->Reset = !marker->Reset;
        marker->StartFrom = Pick(1, 12);
      }
      IRDMarkerList& list = *d_.GetMarkers(false);
      list.Renumber(list.IndexOfMarker(marker), &doc_.Style);
      Reformat(FirstDI(item), LastDI(item), 0);
      return "level or restart of the marker at " + std::to_string(item);
    }
    if (d_.IsTextItem(item)) {
      // Another text style.
      d_.GetItem(item)->StyleNo = Pick(0, 2) == 0 ? 1 : (Pick(0, 1) ? 4 : 0);
      Reformat(FirstDI(item), LastDI(item), 0);
      return "text style of item " + std::to_string(item);
    }
    return std::string();
  }

 private:
  TLayoutDoc& doc_;
  TRDFixedGeometryData& d_;
  std::mt19937& rnd_;
  std::vector<int> paras_;
  // The draw items as the screen shows them, before the edit's next
  // re-format.
  std::multiset<TShownDrawItem> shown_;
};

// Formats the document in full and compares with what it had; answers the
// difference with both layouts, or nothing.
std::string DifferenceFromAFullFormat(TLayoutDoc& doc) {
  const TSnapshot kept = Take(doc.Data);
  const std::string keptText = Describe(doc.Data);
  doc.Format();
  const std::string fault = Compare(kept, Take(doc.Data));
  if (fault.empty()) return fault;
  return fault + "\nbefore the full format:\n" + keptText + "full:\n" + Describe(doc.Data);
}

TEST(RDReformat, RandomEditsEqualAFullFormat) {
  std::mt19937 rnd(130613);
  for (int n = 0; n < 600; ++n) {
    TLayoutDoc doc;
    TEditor editor(doc, rnd);
    editor.Build();
    doc.Format();
    for (int e = 0; e < 12; ++e) {
      const std::string before = Describe(doc.Data);
      const std::string edit = editor.Edit();
      if (edit.empty()) continue;
      ASSERT_TRUE(editor.RepaintFault.empty())
          << "document " << n << ", edit " << e << ": " << edit << ": " << editor.RepaintFault << "\nbefore:\n"
          << before << "after:\n"
          << Describe(doc.Data);
      const std::string fault = DifferenceFromAFullFormat(doc);
      ASSERT_TRUE(fault.empty()) << "document " << n << ", edit " << e << ": " << edit << ": " << fault
                                 << "the layout before the edit:\n"
                                 << before;
    }
  }
}

// Typing before a picture taller than its line moves the picture, which
// stands above the text's top: the repaint covers the whole line. Changed
// spacing moves the line: the repaint covers where it stood too.
TEST(RDReformat, RepaintCoversTheChangedLines) {
  struct Case {
    const char* name;
    bool typing;
    int spaceBefore, spaceAfter;  // of the picture's paragraph after the edit
  };
  const Case cases[] = {
      {"typing before the picture", true, 30, 0},
      {"space before", false, 50, 0},
      // The text after the paragraph stays where it was.
      {"space before moved after", false, 0, 30},
  };
  for (const Case& c : cases) {
    TLayoutDoc doc;
    const int para = doc.AddPara([](TParaInfo& p) { p.SpaceBefore = 30; });
    doc.Add("top");
    doc.Add("ab", 0, para);
    auto box = std::make_unique<TBoxItem>(&doc.Data, 20, 30);
    box->ParaNo = para;
    SetItemContinuesPrevious(*box, true);
    doc.Data.InsertItem(2, std::string(), std::move(box));
    doc.Add("end", 0, 0);
    doc.Format();
    // 0 top | 1 ab, 2 box | 3 end
    ASSERT_EQ(doc.Lines().Count(), 4) << Describe(doc.Data);
    const int oldTop = std::min(doc.Lines()[1]->Top, doc.Lines()[2]->Top);
    const int oldBottom = std::max(doc.Lines()[1]->Bottom(), doc.Lines()[2]->Bottom());
    const int oldEndTop = doc.Lines()[3]->Top;
    if (c.typing) doc.Data.Items().MutableText(1).insert(0, "x");
    doc.Style.ParaStyles()[para].SpaceBefore = c.spaceBefore;
    doc.Style.ParaStyles()[para].SpaceAfter = c.spaceAfter;
    doc.Data.GetReformatRange(1, 2, 0);
    ASSERT_TRUE(doc.Data.LastFormattedPartial) << c.name;
    ASSERT_EQ(doc.Data.InvalidRects.size(), 1u) << c.name;
    const plat::TRect& r = doc.Data.InvalidRects[0];
    const int newTop = std::min(doc.Lines()[1]->Top, doc.Lines()[2]->Top);
    const int newBottom = std::max(doc.Lines()[1]->Bottom(), doc.Lines()[2]->Bottom());
    EXPECT_LE(r.Top, std::min(oldTop, newTop)) << c.name << "\n" << Describe(doc.Data);
    EXPECT_GE(r.Bottom, std::max(oldBottom, newBottom)) << c.name << "\n" << Describe(doc.Data);
    if (c.spaceAfter) {
      EXPECT_EQ(doc.Lines()[3]->Top, oldEndTop) << c.name;
    }
  }
}

// A document taller than 32 bits can count: lines of the largest text (a
// character a line, 2184 pixels high), each with a hundred times its
// height of line spacing. The lines past the layout's reach stand at it;
// an edit above them that moves what follows down, and one that moves it
// back up, lays them out as a full format does.
TEST(RDReformat, LinesPastTheLayoutsReachStandAtItAlsoAfterEdits) {
  TLayoutDoc doc;
  doc.Style.TextStyles()[1].Size = kMaxStyleFontSize;
  const int spaced = doc.AddPara([](TParaInfo& p) { p.LineSpacing = kSpacingBounds.Max; });
  doc.Add("ab");
  doc.Add(std::string(3000, 'a'), 1, spaced);
  doc.Format();
  const TRDDrawLines& lines = doc.Lines();
  ASSERT_EQ(lines.Count(), 3001);
  for (int i = 1; i < lines.Count(); ++i) {
    ASSERT_GE(lines[i]->Top, lines[i - 1]->Top) << i;
    ASSERT_LE(lines[i]->Top, kMaxLayoutExtent) << i;
  }
  EXPECT_EQ(lines[lines.Count() - 1]->Top, kMaxLayoutExtent);
  EXPECT_EQ(doc.Data.DocumentHeight(), kMaxLayoutExtent + 100 * 2184 + 5);
  for (const char* text : {"abcdefghijklmnopq", "ab"}) {
    doc.Data.Items().MutableText(0) = text;
    doc.Data.GetReformatRange(0, 0, 0);
    EXPECT_EQ(DifferenceFromAFullFormat(doc), "") << text;
  }
}

TEST(RDReformat, AppendingEqualsAFullFormat) {
  std::mt19937 rnd(2024);
  for (int n = 0; n < 400; ++n) {
    TLayoutDoc doc;
    TEditor editor(doc, rnd);
    editor.Build();
    doc.Format();
    const int added = editor.Pick(1, 4);
    for (int k = 0; k < added; ++k) editor.AddRandomItem(doc.Data.ItemCount(), false);
    doc.Data.Format(false, true, false, true, nullptr, 0, false);
    const std::string fault = DifferenceFromAFullFormat(doc);
    ASSERT_TRUE(fault.empty()) << "document " << n << ": " << fault;
  }
}

}  // namespace
}  // namespace richdoc
