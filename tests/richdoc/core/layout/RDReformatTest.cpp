// Partial re-format after edits, and appending, give exactly the layout of
// a full format: a seeded property test over random documents (with list
// markers, also in right-to-left paragraphs) and edits.
#include <gtest/gtest.h>

#include <map>
#include <random>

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

class TEditor {
 public:
  TEditor(TLayoutDoc& doc, std::mt19937& rnd) : doc_(doc), d_(doc.Data), rnd_(rnd) {}

  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rnd_); }

  std::string Word() {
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
      if (it != before.end() && it->second != marker->DisplayString) d_.GetReformatRange(FirstDI(i), LastDI(i), 0);
    }
  }

  static bool IsFullLineItem(const TCustomRDItemInfo& item) { return item.GetBoolValue(rdbpFullWidth); }
  bool IsFullLine(int i) const { return IsFullLineItem(*d_.GetItem(i)); }

  int FirstDI(int item) const { return d_.FirstDrawItemOfItem(item); }
  int LastDI(int item) const {
    int last = FirstDI(item);
    while (last + 1 < d_.DrawItems().Count() && d_.DrawItems()[last + 1]->ItemNo == item) ++last;
    return last;
  }

  // One random edit followed by the partial re-formats an editor would ask
  // for; answers what was done.
  std::string Edit() {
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
      d_.GetReformatRange(FirstDI(item), LastDI(item), 0);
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
      d_.GetReformatRange(first, last, added);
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
        d_.GetReformatRange(first, last, -1);
        return "delete item " + std::to_string(item);
      }
      // A list paragraph of a marker and one item, followed by a paragraph
      // start.
      const bool listPara = d_.GetItem(item)->StyleNo == rdsListMarker && item + 1 < count &&
                            !d_.StartsParagraph(item + 1) && (item + 2 == count || d_.StartsParagraph(item + 2));
      if (listPara && count > 2) {
        const int first = FirstDI(item), last = LastDI(item + 1);
        d_.DeleteItems(item, 2);
        d_.GetReformatRange(first, last, -2);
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
      d_.GetReformatRange(FirstDI(start), LastDI(end), 0);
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
      d_.GetReformatRange(FirstDI(item), LastDI(item), 0);
      return "level or restart of the marker at " + std::to_string(item);
    }
    if (d_.IsTextItem(item)) {
      // Another text style.
      d_.GetItem(item)->StyleNo = Pick(0, 2) == 0 ? 1 : (Pick(0, 1) ? 4 : 0);
      d_.GetReformatRange(FirstDI(item), LastDI(item), 0);
      return "text style of item " + std::to_string(item);
    }
    return std::string();
  }

 private:
  TLayoutDoc& doc_;
  TRDFixedGeometryData& d_;
  std::mt19937& rnd_;
  std::vector<int> paras_;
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
      const std::string fault = DifferenceFromAFullFormat(doc);
      ASSERT_TRUE(fault.empty()) << "document " << n << ", edit " << e << ": " << edit << ": " << fault
                                 << "the layout before the edit:\n"
                                 << before;
    }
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
