// The document data: appending and the paragraph rules, checkpoints, page
// breaks, deletion and clearing, queries, list-marker registration, string
// tags, and the text helpers.
#include <gtest/gtest.h>

#include "../items/ItemTestSupport.h"
#include "richdoc/core/items/RDBreakItem.h"
#include "richdoc/core/items/RDControlItem.h"
#include "richdoc/core/items/RDGraphicItem.h"

namespace richdoc {
namespace {

using testing::TTestControl;
using testing::TTestData;
using testing::TTestMarker;
using testing::TTestMarkerList;

class CRDDataTest : public ::testing::Test {
 protected:
  CRDDataTest() {
    data.Style = &sheet;
    SetMarkerListFactory([] { return std::make_unique<TTestMarkerList>(); });
  }
  ~CRDDataTest() override { SetMarkerListFactory(nullptr); }

  void AddRule() { data.AppendItem("", std::make_unique<TRDBreakItemInfo>(&data)); }
  TTestMarker* AddMarker(int32_t paraNo, int listNo = 0) {
    auto marker = std::make_unique<TTestMarker>(&data);
    marker->ParaNo = paraNo;
    marker->ListNo = listNo;
    TTestMarker* raw = marker.get();
    data.AppendItem("", std::move(marker));
    return raw;
  }
  TTestMarkerList* Markers() { return static_cast<TTestMarkerList*>(data.GetMarkers(false)); }
  // Options of every item as a string of hex digits.
  std::string OptionsOf() const {
    std::string s;
    for (int i = 0; i < data.ItemCount(); ++i) s += "0123456789ABCDEF"[data.GetItemOptions(i).Word() & 15];
    return s;
  }

  TRDStyle sheet;
  TTestData data;
};

TEST_F(CRDDataTest, ParagraphsOfAppendedItems) {
  // ParaNo -1 on an empty document: a paragraph start of style 0.
  data.AddTextItemNoTag("first", 0, -1);
  EXPECT_TRUE(data.StartsParagraph(0));
  EXPECT_EQ(data.GetItemParaNo(0), 0);
  // -1 continues the line and takes the paragraph's ParaNo.
  data.AddTextItemNoTag("second", 1, 1);
  data.AddTextItemNoTag("same", 2, -1);
  EXPECT_EQ(data.GetItemParaNo(2), 1);
  EXPECT_TRUE(ItemContinuesPrevious(*data.GetItem(2)));
  // After a rule -1 starts a new paragraph (a rule never shares its line).
  AddRule();
  data.AddTextItemNoTag("after rule", 0, -1);
  EXPECT_TRUE(data.StartsParagraph(4));
  EXPECT_EQ(data.GetItemParaNo(4), 0);
  // A new paragraph never keeps a same-line bit it came with.
  auto item = CreateItemByStyleNo(0, &data);
  SetItemContinuesPrevious(*item, true);
  item->ParaNo = 1;
  data.AppendItem("x", std::move(item));
  EXPECT_TRUE(data.StartsParagraph(5));
  EXPECT_EQ(OptionsOf(), "001000");

  // With NewParaAllowed 0 new paragraphs become line breaks; a rule takes
  // no line break.
  data.NewParaAllowed = 0;
  data.AddTextItemNoTag("broken", 0, 0);
  AddRule();
  EXPECT_EQ(OptionsOf(), "00100040");
  EXPECT_FALSE(data.StartsParagraph(6));
  EXPECT_TRUE(data.StartsNewLine(6));

  // ... but the first item of a document still starts a paragraph.
  TTestData empty;
  empty.NewParaAllowed = 0;
  empty.AddTextItemNoTag("only", 0, 0);
  EXPECT_TRUE(empty.StartsParagraph(0));

  // Paragraph and line ranges.
  EXPECT_EQ(data.FindParaStart(2), 1);
  EXPECT_EQ(data.FindParaStart(6), 5);
  EXPECT_EQ(data.FindLineStart(6), 6);
  int first = -1, last = -1;
  data.ExpandToParas(2, 2, first, last);
  EXPECT_EQ(std::make_pair(first, last), std::make_pair(1, 2));
  data.ExpandToParas(5, 5, first, last);
  EXPECT_EQ(std::make_pair(first, last), std::make_pair(5, 6));
  data.ExpandToLines(5, 5, first, last);
  EXPECT_EQ(std::make_pair(first, last), std::make_pair(5, 5));
  data.ExpandToLines(7, 7, first, last);
  EXPECT_EQ(std::make_pair(first, last), std::make_pair(7, 7));
}

TEST_F(CRDDataTest, TextItemsStylesTabsAndLengths) {
  sheet.ParaStyles()[1].DefStyleNo = 3;
  sheet.SpacesInTab = 2;
  data.AddTextItem("a\tb", -5, 0, 7);
  data.AddTextItemNoTag("c", -1, 1);
  EXPECT_EQ(data.GetItem(0)->StyleNo, rdsDefStyle);
  EXPECT_EQ(data.GetItemStyleNo(0), 0);  // paragraph style 0 has DefStyleNo -1
  EXPECT_EQ(data.GetItemStyleNo(1), 3);
  EXPECT_EQ(data.GetItemTextRaw(0), "a  b");
  EXPECT_EQ(data.GetItemTag(0).AsNumber(), 7);
  EXPECT_TRUE(data.IsTextItem(0));

  TTestData noSheet;
  noSheet.AddTextItemNoTag("\t", 0, 0);
  EXPECT_EQ(noSheet.GetItemTextRaw(0), std::string(8, ' '));
  EXPECT_EQ(noSheet.GetItemStyleNo(0), 0);

  // Lengths and caret offsets: bytes, UTF-16 units, or 1 for non-text.
  auto unicode = CreateItemByStyleNo(0, &data);
  unicode->ItemOptions.Include(rdioUnicodeText);
  data.AppendItem(std::string("h\0i\0", 4), std::move(unicode));
  AddRule();
  const struct {
    int item, length, before, after;
  } rows[] = {{0, 4, 1, 5}, {2, 2, 1, 3}, {3, 1, 0, 1}};
  for (const auto& r : rows) {
    EXPECT_EQ(data.ItemTextLength(r.item), r.length) << r.item;
    EXPECT_EQ(data.ItemOffsetBefore(r.item), r.before) << r.item;
    EXPECT_EQ(data.ItemOffsetAfter(r.item), r.after) << r.item;
  }
  EXPECT_EQ(data.GetWholeRange(), (TRDItemRange{0, 1, 3, 1}));
  EXPECT_EQ(TTestData().GetWholeRange(), (TRDItemRange{0, 0, -1, 0}));

  // BiDi modes: text style, else paragraph style, else the document's.
  sheet.TextStyles()[3].BiDiMode = rdbdRightToLeft;
  sheet.ParaStyles()[0].BiDiMode = rdbdLeftToRight;
  EXPECT_EQ(data.GetItemBiDiMode(1), rdbdRightToLeft);
  EXPECT_EQ(data.GetItemBiDiMode(0), rdbdLeftToRight);
  EXPECT_EQ(data.GetParaBiDiMode(1), rdbdUnspecified);
}

// The language of a text style's charset; that of charset 0 (US English)
// for no style or without a style sheet.
TEST_F(CRDDataTest, StyleLanguageFollowsTheCharset) {
  sheet.TextStyles()[1].Charset = plat::RUSSIAN_CHARSET;
  sheet.TextStyles()[2].Charset = plat::GB2312_CHARSET;
  sheet.TextStyles()[3].Charset = plat::EASTEUROPE_CHARSET;
  sheet.TextStyles()[4].Charset = plat::ANSI_CHARSET;
  const struct {
    int32_t styleNo;
    int language;
  } rows[] = {{0, 0}, {1, 1049}, {2, 2052}, {3, 1024}, {4, 1033}, {-1, 1033}};
  for (const auto& r : rows) EXPECT_EQ(data.GetStyleLanguage(r.styleNo), r.language) << r.styleNo;
  EXPECT_EQ(TTestData().GetStyleLanguage(1), 1033);
}

TEST_F(CRDDataTest, PendingCheckpointsAndTheChain) {
  // Before any item the checkpoint stays pending and is counted.
  EXPECT_EQ(data.AddPendingCheckpoint("top", true, 5), 0);
  EXPECT_EQ(data.AddPendingCheckpoint("ignored", false, 0), 0);  // one is pending already
  EXPECT_EQ(data.CheckpointCount(), 1);
  ASSERT_TRUE(data.PendingCheckpoint());
  EXPECT_EQ(data.CheckpointHead(), nullptr);
  data.AddTextItemNoTag("a", 0, 0);
  TRDCPInfo* top = data.GetItemCheckpoint(0);
  ASSERT_TRUE(top);
  EXPECT_EQ(top->Name, "top");
  EXPECT_TRUE(top->RaiseEvent);
  EXPECT_EQ(top->Tag.AsNumber(), 5);
  EXPECT_EQ(top->ItemInfo, data.GetItem(0));
  EXPECT_EQ(data.PendingCheckpoint(), nullptr);
  EXPECT_EQ(data.CheckpointHead(), top);
  EXPECT_EQ(data.CheckpointTail(), top);
  EXPECT_EQ(data.CheckpointCount(), 1);

  // An item that arrives with a checkpoint gets a new one in the chain.
  data.AddTextItemNoTag("b", 0, 0);
  auto carrying = CreateItemByStyleNo(0, &data);
  carrying->Checkpoint = std::make_unique<TRDCPInfo>();
  carrying->Checkpoint->Name = "c";
  data.AppendItem("c", std::move(carrying));
  data.AddTextItemNoTag("d", 0, 0);
  TRDCPInfo* c = data.GetItemCheckpoint(2);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->Name, "c");
  EXPECT_EQ(data.CheckpointCount(), 2);
  EXPECT_EQ(top->Next, c);
  EXPECT_EQ(c->Prev, top);
  EXPECT_EQ(data.CheckpointTail(), c);

  // Sorted insertion (after an equal index), lookups before an item.
  auto onB = std::make_unique<TRDCPInfo>();
  onB->ItemInfo = data.GetItem(1);
  TRDCPInfo* b = onB.get();
  data.GetItem(1)->Checkpoint = std::move(onB);
  data.SetCheckpointCount(3);
  data.InsertCheckpointSorted(b, 1);
  EXPECT_EQ(top->Next, b);
  EXPECT_EQ(b->Next, c);
  EXPECT_EQ(data.FindCheckpointBefore(0), nullptr);
  EXPECT_EQ(data.FindCheckpointBefore(1), top);
  EXPECT_EQ(data.FindCheckpointBefore(2), b);
  EXPECT_EQ(data.FindCheckpointBefore(4), c);
  EXPECT_EQ(c->ItemNo, 2);

  // Deleting an item frees its checkpoint and mends the chain.
  data.DeleteItems(1, 1);
  EXPECT_EQ(data.CheckpointCount(), 2);
  EXPECT_EQ(top->Next, c);
  EXPECT_EQ(c->Prev, top);
  data.DeleteItems(0, 1);
  EXPECT_EQ(data.CheckpointHead(), c);
  EXPECT_EQ(c->Prev, nullptr);

  // A pending checkpoint at Clear is freed as well.
  data.AddPendingCheckpoint("end", false, 0);
  EXPECT_EQ(data.CheckpointCount(), 2);
  data.Clear();
  EXPECT_EQ(data.CheckpointCount(), 0);
  EXPECT_EQ(data.CheckpointHead(), nullptr);
  EXPECT_EQ(data.CheckpointTail(), nullptr);
  EXPECT_EQ(data.PendingCheckpoint(), nullptr);
}

TEST_F(CRDDataTest, ListMarkersKeepTheirParagraphs) {
  data.AddTextItemNoTag("intro", 0, 0);
  TTestMarker* m1 = AddMarker(1, 0);
  // A new paragraph right after a marker: an empty style-0 text item goes
  // into the marker's paragraph first.
  data.AddTextItemNoTag("next", 0, 0);
  ASSERT_EQ(data.ItemCount(), 4);
  EXPECT_EQ(data.GetItemTextRaw(2), "");
  EXPECT_EQ(data.GetItem(2)->StyleNo, 0);
  EXPECT_EQ(data.GetItemParaNo(2), 1);
  EXPECT_TRUE(ItemContinuesPrevious(*data.GetItem(2)));
  EXPECT_TRUE(data.StartsParagraph(3));

  // The page break of the paragraph is the marker's.
  SetItemPageBreak(*m1, true);
  EXPECT_TRUE(data.GetPageBreakBefore(2));
  EXPECT_TRUE(data.GetPageBreakBefore(1));
  data.SetPageBreakBefore(2, true);  // set on the text item itself
  EXPECT_TRUE(ItemHasPageBreak(*data.GetItem(2)));
  EXPECT_FALSE(ItemContinuesPrevious(*data.GetItem(2)));
  SetItemPageBreak(*m1, false);
  EXPECT_FALSE(data.GetPageBreakBefore(2));
  for (int bad : {-1, data.ItemCount()}) {
    try {
      data.GetPageBreakBefore(bad);
      ADD_FAILURE() << bad;
    } catch (const ERichDocError& e) {
      EXPECT_STREQ(e.what(), "Item index is out of bounds");
    }
    EXPECT_THROW(data.SetPageBreakBefore(bad, true), ERichDocError);
  }

  // Markers enter the marker list in document order, also when inserted.
  TTestMarker* m2 = AddMarker(1, 2);
  ASSERT_TRUE(Markers());
  EXPECT_EQ(Markers()->Markers, (std::vector<TCustomRDItemInfo*>{m1, m2}));
  auto middle = std::make_unique<TTestMarker>(&data);
  middle->ListNo = 1;
  TTestMarker* m3 = middle.get();
  data.InsertItem(2, "", std::move(middle));
  EXPECT_EQ(Markers()->Markers, (std::vector<TCustomRDItemInfo*>{m1, m3, m2}));
  EXPECT_EQ(Markers()->Renumbered, (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(data.FindPreviousMarker(3), m3);
  EXPECT_EQ(data.FindPreviousMarker(0), nullptr);
  TRDIntegerList lists;
  lists.Add(0);
  lists.Add(2);
  EXPECT_EQ(data.FindLastMarkerOfLists(-1, lists), 2);
  EXPECT_EQ(data.FindLastMarkerOfLists(2, lists), -1);
  lists.Clear();
  lists.Add(0);
  EXPECT_EQ(data.FindLastMarkerOfLists(-1, lists), 0);

  // Deleting a marker renumbers the markers of its own list after it: none
  // here for list 1; for list 0 the one after m2 (of list 2).
  data.DeleteItems(2, 1);
  EXPECT_EQ(Markers()->Markers, (std::vector<TCustomRDItemInfo*>{m1, m2}));
  EXPECT_EQ(Markers()->Renumbered, (std::vector<int>{0, 1, 1}));
  TTestMarker* m4 = AddMarker(1, 0);
  EXPECT_EQ(Markers()->Renumbered.back(), 2);
  data.DeleteItems(data.FindItemFrom(0, m1), 1);
  EXPECT_EQ(Markers()->Markers, (std::vector<TCustomRDItemInfo*>{m2, m4}));
  EXPECT_EQ(Markers()->Renumbered.back(), 1);
  data.DeleteItems(0, data.ItemCount());
  EXPECT_EQ(data.GetMarkers(false), nullptr);
  EXPECT_EQ(TTestMarkerList::Alive, 0);
}

TEST_F(CRDDataTest, DeletingAndClearing) {
  for (const char* s : {"a", "b", "c", "d"}) data.AddTextItemNoTag(s, 0, 0);
  data.DeleteItems(2, 10);  // cut at the end
  EXPECT_EQ(data.ItemCount(), 2);
  data.DeleteItems(2, 1);  // at the end: nothing
  data.DeleteItems(5, 1);
  data.DeleteItems(-1, 1);
  EXPECT_EQ(data.ItemCount(), 2);
  ASSERT_EQ(data.ItemEvents.size(), 2u);
  EXPECT_EQ(data.ItemEvents[0].Action, rdiaRemoving);
  EXPECT_EQ(data.ItemEvents[0].Text, "c");
  EXPECT_FALSE(data.ItemEvents[0].Clearing);

  auto control = std::make_unique<TTestControl>();
  IRDControl* ctl = control.get();
  data.AppendItem("ctl", std::make_unique<TRDControlItemInfo>(&data, std::move(control), rdvaBaseline));
  EXPECT_EQ(data.FindControlItem(ctl), 2);
  EXPECT_EQ(data.FindItemFrom(1, data.GetItem(2)), 2);
  EXPECT_EQ(data.FindItemFrom(3, data.GetItem(2)), -1);
  int32_t spacing = 0;
  EXPECT_TRUE(data.GetItemExtraIntProperty(2, rdepSpacing, spacing));
  EXPECT_EQ(spacing, 1);
  EXPECT_FALSE(data.GetItemExtraIntProperty(0, rdepSpacing, spacing));
  EXPECT_NO_THROW(data.CheckItemClass<TRDControlItemInfo>(2));
  try {
    data.CheckItemClass<TRDControlItemInfo>(0);
    ADD_FAILURE();
  } catch (const ERichDocError& e) {
    EXPECT_STREQ(e.what(), "Can't get or set this kind of information for this item");
  }

  // Clear: every item told with the clearing bit set, the bit restored,
  // the range bits cleared.
  data.StateBits.Include(rdstRangeStartsInPara).Include(rdstRangeEndsInPara).Include(rdstFormatting);
  data.ItemEvents.clear();
  data.Clear();
  EXPECT_EQ(data.ItemCount(), 0);
  ASSERT_EQ(data.ItemEvents.size(), 3u);
  for (const auto& e : data.ItemEvents) EXPECT_TRUE(e.Clearing);
  EXPECT_EQ(data.ItemEvents[2].Text, "ctl");
  ASSERT_EQ(data.ControlEvents.size(), 1u);
  EXPECT_EQ(data.ControlEvents[0].Action, rdcaRemoved);
  EXPECT_EQ(data.ControlEvents[0].ItemNo, 2);
  EXPECT_EQ(data.StateBits, TRDStateBits{rdstFormatting});
  data.StateBits.Include(rdstClearing);
  data.Clear();
  EXPECT_TRUE(data.StateBits.Contains(rdstClearing));
}

TEST_F(CRDDataTest, SharedItemsAreLeftAlone) {
  data.AddTextItemNoTag("a", 0, 0);
  data.AddTextItemNoTag("b", 0, 0);
  {
    TTestData view;
    view.AddTextItemNoTag("own", 0, 0);
    view.ShareItemsWith(data);
    EXPECT_TRUE(view.SharesItems());
    EXPECT_EQ(view.ItemCount(), 2);
    EXPECT_EQ(view.GetItemTextRaw(1), "b");
    view.DeleteItems(0, 1);
    view.Clear();
    EXPECT_EQ(view.ItemCount(), 2);
  }
  EXPECT_EQ(data.ItemCount(), 2);
  EXPECT_FALSE(data.SharesItems());
}

TEST_F(CRDDataTest, StringTagsAreCopiedAndFreedWithTheirItems) {
  data.Options.Include(rdoTagsArePChars);
  std::string tag = "employee heading";
  data.AddTextItem("Smith", 1, 0, TRDTag::String(tag));
  tag.assign(100, 'x');  // the item keeps its own copy
  EXPECT_EQ(data.GetItemTag(0).AsString(), "employee heading");
  data.AddPendingCheckpoint("cp", false, TRDTag::String("cp tag"));
  data.AddTextItemNoTag("Jones", 1, 0);

  // A copy of the item and of its checkpoint outlives the document.
  std::unique_ptr<TCustomRDItemInfo> copy = CloneItem(*data.GetItem(1), &data, true);
  copy->Tag = CloneItem(*data.GetItem(0), &data, false)->Tag;
  data.Clear();
  EXPECT_EQ(copy->Tag.AsString(), "employee heading");
  EXPECT_EQ(copy->Checkpoint->Tag.AsString(), "cp tag");

  // Switching the mode never frees or reinterprets a number.
  data.Options = {};
  data.AddTextItem("n", 0, 0, 100);
  data.Options.Include(rdoTagsArePChars);
  EXPECT_EQ(data.GetItemTag(0).AsNumber(), 100);
  EXPECT_FALSE(data.GetItemTag(0).IsString());
}

TEST_F(CRDDataTest, MergingTextItems) {
  sheet.TextStyles()[2].Protection.Include(rdprConcateProtect);
  auto add = [&](const char* text, int32_t styleNo, bool sameLine, TRDTag tag = {}, const char* extra = "") {
    auto item = CreateItemByStyleNo(styleNo, &data);
    item->ParaNo = sameLine ? -1 : 0;
    item->Tag = tag;
    item->Extra = extra;
    data.AppendItem(text, std::move(item));
  };
  add("a", 0, false);
  add("b", 0, true);                          // 0-1: same style, same line
  add("c", 1, true);                          // 1-2: styles differ
  add("", 0, true);                           // 2-3: empty next, same line
  add("d", 0, false);                         // 3-4: empty item, new paragraph
  add("e", 0, true, 5);                       // 4-5: tags differ
  add("f", 0, true, 5, "x");                  // 5-6: Extra differs
  add("g", 2, false);                         // 6-7
  add("h", 2, true);                          // 7-8: protected style
  add("i", 0, false);                         // 8-9
  add("j", 0, false);                         // 9-10
  const struct {
    int itemNo;
    bool forced, expected;
  } rows[] = {{0, false, true}, {1, false, false}, {2, false, true},  {3, false, false}, {3, true, true},
              {4, false, false}, {5, false, false}, {7, false, false}, {9, false, false}, {9, true, true}};
  for (const auto& r : rows)
    EXPECT_EQ(data.CanMergeTextItems(r.itemNo, data.GetItem(r.itemNo), r.forced, data.GetItem(r.itemNo + 1)),
              r.expected)
        << r.itemNo << " forced " << r.forced;
  // A checkpoint on the next item, a missing or non-text item: no.
  data.GetItem(1)->Checkpoint = std::make_unique<TRDCPInfo>();
  EXPECT_FALSE(data.CanMergeTextItems(0, data.GetItem(0), true, data.GetItem(1)));
  data.GetItem(1)->Checkpoint.reset();
  EXPECT_FALSE(data.CanMergeTextItems(0, data.GetItem(0), true, nullptr));
  TRDBreakItemInfo rule(&data);
  EXPECT_FALSE(data.CanMergeTextItems(0, data.GetItem(0), true, &rule));
}

TEST_F(CRDDataTest, UnifyParaNoAndStylesInUse) {
  data.AddTextItemNoTag("a", 0, 1);
  data.AddTextItemNoTag("b", 3, -1);
  data.AddTextItemNoTag("c", 0, 0);
  data.GetItem(1)->ParaNo = 0;  // as a load may leave it
  data.UnifyParaNo(99);         // cut to the last item: its own paragraph
  EXPECT_EQ(data.GetItemParaNo(1), 0);
  data.UnifyParaNo(1);
  EXPECT_EQ(data.GetItemParaNo(1), 1);
  TTestData().UnifyParaNo(0);  // empty: nothing

  TRDIntegerList text = TRDIntegerList::CreateFilled(6, 0), para = TRDIntegerList::CreateFilled(2, 0), lists;
  data.MarkStylesInUse(text, para, lists);
  EXPECT_EQ(text.Values(), (std::vector<int32_t>{1, 0, 0, 1, 0, 0}));
  EXPECT_EQ(para.Values(), (std::vector<int32_t>{1, 1}));
}

TEST_F(CRDDataTest, DelimitersBeepAndHooksWithoutAnOwner) {
  EXPECT_TRUE(data.IsDelimiter(' '));
  EXPECT_TRUE(data.IsDelimiter('\\'));
  EXPECT_FALSE(data.IsDelimiter('a'));
  EXPECT_TRUE(data.IsDelimiterAt("ab,c", 3));
  EXPECT_FALSE(data.IsDelimiterAt("ab,c", 0));
  EXPECT_FALSE(data.IsDelimiterAt("ab,c", 5));
  EXPECT_EQ(TCustomRDData::ReplaceDelimiterChar(std::string("a\0b", 3)), "a?b");

  int beeps = 0;
  SetRDBeepHandler([&] { ++beeps; });
  data.Beep();
  sheet.UseSound = false;
  data.Beep();
  SetRDBeepHandler(nullptr);
  EXPECT_EQ(beeps, 1);

  // A bare document data answers its hooks neutrally.
  TCustomRDData bare;
  EXPECT_TRUE(bare.GetOptions().Empty());
  EXPECT_EQ(bare.GetStyle(), nullptr);
  EXPECT_EQ(bare.GetRootData(), &bare);
  EXPECT_EQ(bare.DoRDFImageListNeeded(1), nullptr);
  EXPECT_EQ(bare.FirstJumpNo(), 0);
  bare.AddTextItemNoTag("x", 0, 0);
  EXPECT_EQ(bare.GetItemStyleNo(0), 0);
}

TEST(ReplaceAllText, ReplacesAlsoWhatReplacementsForm) {
  const struct {
    const char *text, *oldText, *newText, *expected;
  } rows[] = {
      {"%s.%s.", "%s", "1", "1.1."},
      {"aabb", "ab", "", ""},      // each removal forms a new occurrence
      {"abab", "ab", "x", "xx"},
      {"a.b", "", "x", "a.b"},
      {"aa", "a", "aa", "aaaa"},   // the new text holds the old: one pass
      {"none", "zz", "y", "none"},
  };
  for (const auto& r : rows) EXPECT_EQ(ReplaceAllText(r.text, r.oldText, r.newText), r.expected) << r.text;
}

}  // namespace
}  // namespace richdoc
