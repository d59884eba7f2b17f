// Plain-text output: a document or a selection as code page 1252 text, the
// text forms of non-text items, the owner's replacements, failures, and
// files saved atomically.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <map>
#include <stdexcept>

#include "platform/core/Files.h"
#include "richdoc/core/io/RDPlainTextWriter.h"
#include "richdoc/core/items/RDBreakItem.h"
#include "richdoc/core/items/RDMarkerItem.h"
#include "richdoc/core/style/RDListStyle.h"
#include "tests/richdoc/core/items/ItemTestSupport.h"
#include "tests/richdoc/core/layout/LayoutTestSupport.h"

namespace richdoc {
namespace {

using testing::TTestData;

// ASCII text as UTF-16 code units (little-endian).
std::string Utf16(std::string_view ascii) {
  std::string out;
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

// A list marker whose text form is its number.
class TNumberMarker : public testing::TTestMarker {
 public:
  using TTestMarker::TTestMarker;
  std::string AsText(int, TRDItemOwner*, const std::string&) override { return "1. "; }
};

// An item whose text form fails.
class TFailingRule : public TRDBreakItemInfo {
 public:
  using TRDBreakItemInfo::TRDBreakItemInfo;
  std::string AsText(int, TRDItemOwner*, const std::string&) override { throw std::runtime_error("no text"); }
};

// A document whose owner may replace items and whose saved range is set by
// the test.
class TTextData : public TTestData {
 public:
  TTextData() { Style = &SheetStyle; }
  ~TTextData() override { Clear(); }

  TRDStyle SheetStyle;
  TRDItemRange Range{0, 0, -1, 0};
  bool UseRange = false;
  std::map<int, std::string> Replaced;
  std::vector<std::string> PathsAsked;

  TRDItemRange GetSaveRange(bool selectionOnly) const override {
    return UseRange && selectionOnly ? Range : TTestData::GetSaveRange(selectionOnly);
  }
  bool DoSaveItemToFile(const std::string& path, TCustomRDData*, int itemNo, TRDSaveFormat format, bool,
                        std::string& out) override {
    PathsAsked.push_back(path);
    EXPECT_EQ(format, rdsfText);
    auto it = Replaced.find(itemNo);
    if (it == Replaced.end()) return false;
    out = it->second;
    return true;
  }

  // A paragraph of text; text continuing the line; after a line break.
  void Para(std::string_view text) { AddTextItemNoTag(text, 0, 0); }
  void Same(std::string_view text) { AddTextItemNoTag(text, 0, -1); }
  void Rule(uint8_t width) { AppendItem("", std::make_unique<TRDBreakItemInfo>(this, width, rdbsLine, clNone)); }
  void Selection(int startItem, int startOffs, int endItem, int endOffs) {
    UseRange = true;
    Range = {startItem, startOffs, endItem, endOffs};
  }
  std::string Text(int lineWidth = 80, bool selectionOnly = false, bool textOnly = false) {
    std::string out;
    EXPECT_TRUE(SaveTextToStream("/docs/", out, lineWidth, selectionOnly, textOnly));
    return out;
  }
};

TEST(RDPlainTextWriter, ParagraphsLinesAndItemsOfALine) {
  TTextData data;
  EXPECT_EQ(data.Text(), "");  // an empty document writes nothing
  data.Para("a");
  data.Para("b");
  data.Para("c");
  EXPECT_EQ(data.Text(), "a\r\nb\r\nc");

  TTextData line;
  line.Para("ab");
  line.Same("cd");
  auto broken = CreateDefaultTextItem(&line);
  SetItemLineBreak(*broken, true);
  line.AppendItem("ef", std::move(broken));
  EXPECT_EQ(line.Text(), "abcd\r\nef");
}

TEST(RDPlainTextWriter, RulesAndTextOnly) {
  TTextData data;
  data.Para("a");
  data.Rule(1);
  data.Rule(2);
  data.Para("b");
  EXPECT_EQ(data.Text(10), "a\r\n----------\r\n==========\r\nb");
  EXPECT_EQ(data.Text(0), "a\r\n-\r\n=\r\nb");  // at least one character
  // Only items that say they have a text form (none of these does).
  EXPECT_EQ(data.Text(10, false, true), "a\r\n\r\n\r\nb");
}

TEST(RDPlainTextWriter, SelectionRanges) {
  TTextData data;
  data.Para("first");
  data.Para("second");
  data.Rule(1);
  data.Para("third");
  struct Case {
    TRDItemRange Range;
    std::string Expected;
  };
  const Case cases[] = {
      {{0, 3, 1, 4}, "rst\r\nsec"},           // middle of one paragraph to the middle of the next
      {{1, 2, 1, 5}, "eco"},                  // inside one item
      {{1, 3, 1, 3}, ""},                     // an empty selection inside it
      {{2, 0, 2, 1}, "----"},                 // one non-text item, covered
      {{2, 1, 2, 1}, ""},                     // after it
      {{1, 7, 3, 1}, "\r\n----\r\n"},         // from the end of "second" to the start of "third"
      {{2, 1, 3, 6}, "\r\nthird"},            // starting after the rule
      {{0, 1, 2, 0}, "first\r\nsecond\r\n"},  // ending before the rule
  };
  for (const Case& c : cases) {
    data.Selection(c.Range.StartItemNo, c.Range.StartOffs, c.Range.EndItemNo, c.Range.EndOffs);
    EXPECT_EQ(data.Text(4, true), c.Expected)
        << c.Range.StartItemNo << ":" << c.Range.StartOffs << "-" << c.Range.EndItemNo << ":" << c.Range.EndOffs;
  }
  // No selection: nothing.
  data.Selection(0, 0, -1, 0);
  EXPECT_EQ(data.Text(4, true), "");
}

TEST(RDPlainTextWriter, ASelectionInAListItemStartsWithItsMarker) {
  TTextData data;
  data.Para("intro");
  auto marker = std::make_unique<TNumberMarker>(&data);
  marker->ParaNo = 0;
  data.AppendItem("", std::move(marker));
  data.Same("item text");
  // The whole document: the marker is written where it stands.
  EXPECT_EQ(data.Text(), "intro\r\n1. item text");
  // A selection that starts after the marker, on its line.
  data.Selection(2, 6, 2, 10);
  EXPECT_EQ(data.Text(80, true), "1. text");
  // A selection that starts on another line does not.
  data.Selection(0, 3, 2, 5);
  EXPECT_EQ(data.Text(80, true), "tro\r\n1. item");
}

TEST(RDPlainTextWriter, ListMarkersOfTheDocumentAndOfASelection) {
  TTextData data;
  TRDListLevel* level = data.SheetStyle.ListStyles().Add()->Levels.Add();
  level->ListType = rdlstDecimal;
  level->FormatString = "%s.";
  data.Para("intro");
  for (const char* text : {"one", "two"}) {
    auto marker = std::make_unique<TRDMarkerItemInfo>(&data, 0, 0, 1, false);
    marker->ParaNo = 0;
    data.AppendItem("", std::move(marker));
    data.Same(text);
  }
  EXPECT_EQ(data.Text(), "intro\r\n1. one\r\n2. two");
  // A selection inside the second item starts with its number.
  data.Selection(4, 2, 4, 4);
  EXPECT_EQ(data.Text(80, true), "2. wo");
  // The clipboard's text form keeps it too.
  std::string clip;
  EXPECT_TRUE(data.SaveTextToStream("", clip, 80, true, true));
  EXPECT_EQ(clip, "2. wo");
}

TEST(RDPlainTextWriter, UnicodeItemsAreWrittenInTheCodePage) {
  TTextData data;
  auto item = CreateDefaultTextItem(&data);
  item->ItemOptions.Include(rdioUnicodeText);
  // "é", "€", a CJK character, and a character outside the basic plane.
  const std::u16string text = u"\u00E9\u20AC\u4E2D\U0001F600x";
  std::string raw;
  for (char16_t c : text) {
    raw.push_back(static_cast<char>(c & 0xFF));
    raw.push_back(static_cast<char>(c >> 8));
  }
  data.AppendItem(raw, std::move(item));
  EXPECT_EQ(data.Text(), "\xE9\x80??x");
  data.Selection(0, 2, 0, 3);
  EXPECT_EQ(data.Text(80, true), "\x80");
}

TEST(RDPlainTextWriter, TheOwnerMayReplaceAnyItem) {
  TTextData data;
  data.Para("a");
  data.Rule(1);
  data.Para("c");
  data.Replaced[1] = "<rule>";
  data.Replaced[2] = "C";
  EXPECT_EQ(data.Text(), "a\r\n<rule>\r\nC");
  EXPECT_EQ(data.PathsAsked, (std::vector<std::string>{"/docs/", "/docs/", "/docs/"}));
  // Items outside the range are not asked.
  data.PathsAsked.clear();
  data.Selection(0, 1, 0, 2);
  EXPECT_EQ(data.Text(80, true), "a");
  EXPECT_EQ(data.PathsAsked.size(), 1u);
}

TEST(RDPlainTextWriter, FailureAnswersFalseAndKeepsWhatWasWritten) {
  TTextData data;
  data.Para("before");
  data.AppendItem("", std::make_unique<TFailingRule>(&data));
  data.Para("after");
  std::string out = "kept:";
  EXPECT_FALSE(data.SaveTextToStream("", out, 10, false, false));
  EXPECT_EQ(out, "kept:before\r\n");
  // Text only does not ask the failing item.
  out.clear();
  EXPECT_TRUE(data.SaveTextToStream("", out, 10, false, true));
  EXPECT_EQ(out, "before\r\n\r\nafter");
}

TEST(RDPlainTextWriter, FilesAreSavedAtomically) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string file = dir.path().toStdString() + "/doc.txt";
  plat::SaveFileAtomically(file, "old contents");

  TTextData data;
  data.Para("one");
  data.Para("two");
  ASSERT_TRUE(data.SaveTextToFile(file, 80, false, false));
  EXPECT_EQ(plat::ReadFileBytes(file), "one\r\ntwo");
  EXPECT_EQ(data.PathsAsked.front(), dir.path().toStdString() + "/");
  // Nothing else is left in the folder.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"doc.txt"});

  // A failing writer leaves the file as it was.
  data.AppendItem("", std::make_unique<TFailingRule>(&data));
  EXPECT_FALSE(data.SaveTextToFile(file, 80, false, false));
  EXPECT_EQ(plat::ReadFileBytes(file), "one\r\ntwo");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"doc.txt"});

  // A folder that does not exist: false.
  EXPECT_FALSE(data.SaveTextToFile(dir.path().toStdString() + "/missing/doc.txt", 80, false, true));
}

// The selection of a laid-out document: its ends come from the draw items,
// in either order.
TEST(RDPlainTextWriter, SelectionOfAFormattedDocumentAndTheClipboardText) {
  layouttest::TLayoutDoc doc(300);
  doc.Add("hello world");
  doc.Add("second line");
  doc.Data.AppendItem("", std::make_unique<TRDBreakItemInfo>(&doc.Data, 1, rdbsLine, clNone));
  doc.Add("last");
  doc.Format();
  ASSERT_EQ(doc.Lines().Count(), 4);
  std::string out;
  EXPECT_TRUE(doc.Data.SaveTextToStream("", out, 80, true, false));
  EXPECT_EQ(out, "");  // no selection
  EXPECT_EQ(doc.Data.GetSelectedText(false), "");

  doc.Data.SetSelection(3, 3, 0, 7);  // backwards: from "la|st" to "hello |world"
  EXPECT_TRUE(doc.Data.SaveTextToStream("", out, 3, true, false));
  EXPECT_EQ(out, "world\r\nsecond line\r\n---\r\nla");
  // The clipboard's text: line width 80, only items with a text form; in
  // code page 1252 or as UTF-16.
  EXPECT_EQ(doc.Data.GetSelectedText(false), "world\r\nsecond line\r\n\r\nla");
  EXPECT_EQ(doc.Data.GetSelectedText(true), Utf16("world\r\nsecond line\r\n\r\nla"));
  // Not only the selection: the whole document.
  out.clear();
  EXPECT_TRUE(doc.Data.SaveTextToStream("", out, 1, false, false));
  EXPECT_EQ(out, "hello world\r\nsecond line\r\n-\r\nlast");
}

}  // namespace
}  // namespace richdoc
