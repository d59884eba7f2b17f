// The document stream: write, read and write again gives the same bytes
// for a document with every item kind in text and binary mode with number
// and string tags; the exact records of the Part's cases; selections;
// malformed input; the style read modes; the owner's events and the
// insertion rules.
#include <gtest/gtest.h>

#include <optional>

#include "StreamTestSupport.h"
#include "richdoc/core/base/RDFuncs.h"
#include "richdoc/core/data/RDMarkerList.h"
#include "richdoc/core/io/RDStreamCodec.h"
#include "richdoc/core/io/RDStyleStream.h"
#include "richdoc/core/text/RDText.h"

namespace richdoc {
namespace {

using testing::MakeTag;
using testing::TStreamData;
using testing::TTestControl;
using testing::TTestControlClass;
using testing::Utf16;

using Strings = std::vector<std::string>;
using namespace std::string_literals;

// The stream of a text document of the default sheet: the version line,
// then the given lines, each ended by CR LF.
std::string Stream(std::initializer_list<std::string_view> lines) {
  std::string s = "-8 1 3\r\n";
  for (std::string_view line : lines) WriteStreamLine(s, line);
  return s;
}

class RDStreamTest : public ::testing::Test {
 protected:
  RDStreamTest() {
    images.Tag = 7;
    for (int i = 0; i < 3; ++i) images.Add(plat::TBitmap(16, 16));
    Prepare(source, sourceSheet);
    testing::FillSheet(sourceSheet, images);
  }
  void Prepare(TStreamData& d, TRDStyle& sheet) {
    d.Style = &sheet;
    d.ImageLists = {&images};
  }

  TCustomImageList images;
  TRDStyle sourceSheet;
  TStreamData source;
};

// ---------------------------------------------------------------------------
// Round trips
// ---------------------------------------------------------------------------

struct TRoundTrip {
  bool Binary;
  bool StringTags;
};

class RDStreamRoundTrip : public RDStreamTest, public ::testing::WithParamInterface<TRoundTrip> {};

TEST_P(RDStreamRoundTrip, WriteReadWriteGivesTheSameBytes) {
  const TRoundTrip mode = GetParam();
  const TRDFOptions options = TRDFOptions{rdfoSavePicturesBody, rdfoSaveBack, rdfoLoadBack, rdfoSaveTextStyles,
                                          rdfoSaveParaStyles, rdfoSaveLayout, rdfoLoadLayout,
                                          rdfoSaveDocProperties, rdfoLoadDocProperties} +
                              (mode.Binary ? TRDFOptions{rdfoSaveBinary} : TRDFOptions{});
  source.RDFOptions = options;
  testing::FillDocument(source, mode.StringTags);
  source.Properties.Add("Author=Somebody\r\nsecond line");
  source.Properties.Add("Title=Report");
  TRDLayoutInfo layout;
  layout.LeftMargin = 7;
  layout.RightMargin = 8;
  layout.TopMargin = 9;
  layout.BottomMargin = 10;
  layout.MaxTextWidth = 600;
  layout.BiDiMode = rdbdLeftToRight;
  TRDBackground background(false);
  background.SetImage(testing::SmallBitmap(0x00FFFF));
  background.Style = bsTiled;
  const std::string first = source.Write(false, &layout, &background, 0x0000F0);
  // Raw UTF-16 in binary mode, hexadecimal otherwise; the text that holds
  // U+2029 is hexadecimal in both.
  const std::string raw = Utf16(u"Gr\u00FC\u00DFe \u263A") + "\x29\x20";
  EXPECT_EQ(first.find(raw) != std::string::npos, mode.Binary);
  EXPECT_NE(first.find(BytesToHex(Utf16(u"a\u2029b"))), std::string::npos);

  TRDStyle sheet;
  TStreamData back;
  Prepare(back, sheet);
  back.RDFOptions = options;
  if (mode.StringTags) back.Options.Include(rdoTagsArePChars);
  TRDLayoutInfo readLayout;
  TRDBackground readBackground(false);
  TColor color = clNone;
  int index = 0, count = 0;
  ASSERT_TRUE(back.ReadDocumentStream(first, index, count, false, true, kRDFFirstParaAsStored, &readBackground, color,
                                      &readLayout));
  EXPECT_EQ(back.Warnings.Word(), 0);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(count, source.ItemCount());
  EXPECT_EQ(back.Texts(), source.Texts());
  for (int i = 0; i < source.ItemCount(); ++i) {
    EXPECT_EQ(back.GetItem(i)->StyleNo, source.GetItem(i)->StyleNo) << i;
    EXPECT_EQ(back.GetItem(i)->ParaNo, source.GetItem(i)->ParaNo) << i;
    EXPECT_EQ(back.GetItemOptions(i), source.GetItemOptions(i)) << i;
    EXPECT_TRUE(SameTag(back.GetItemTag(i), source.GetItemTag(i))) << i;
  }
  EXPECT_EQ(back.GetItem(5)->StyleNo, rdsDefStyle);
  EXPECT_EQ(back.CheckpointCount(), 3);
  ASSERT_TRUE(back.PendingCheckpoint());
  EXPECT_EQ(back.PendingCheckpoint()->Name, "end");
  EXPECT_EQ(back.Properties.Lines(), source.Properties.Lines());
  EXPECT_TRUE(readLayout.Loaded);
  EXPECT_EQ(readLayout.MaxTextWidth, 600);
  EXPECT_EQ(color, 0x0000F0);
  EXPECT_EQ(readBackground.Style, bsTiled);
  EXPECT_EQ(sheet.TextStyles().Count(), 7);
  EXPECT_EQ(sheet.ListStyles()[1].Levels[1].ImageList(), &images);
  auto* markers = static_cast<TRDMarkerList*>(back.GetMarkers(false));
  ASSERT_TRUE(markers);
  ASSERT_EQ(markers->Count(), 3);
  EXPECT_EQ(markers->Items(1)->DisplayString, "1.v)");

  EXPECT_EQ(back.Write(false, &readLayout, &readBackground, color), first);
}

INSTANTIATE_TEST_SUITE_P(Modes, RDStreamRoundTrip,
                         ::testing::Values(TRoundTrip{false, false}, TRoundTrip{true, false}, TRoundTrip{false, true},
                                           TRoundTrip{true, true}),
                         [](const auto& info) {
                           return std::string(info.param.Binary ? "Binary" : "Text") +
                                  (info.param.StringTags ? "StringTags" : "NumberTags");
                         });

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

TEST_F(RDStreamTest, AnEmptyDocumentWritesNothing) {
  source.RDFOptions = kDefaultRDFOptions + rdfoSaveTextStyles;
  std::string stream;
  EXPECT_TRUE(source.WriteDocumentStream(stream, false, nullptr, nullptr, clNone));
  EXPECT_EQ(stream, "");
}

TEST_F(RDStreamTest, TextRecords) {
  for (int i = 0; i < 3; ++i) source.AddTextItem("p" + std::to_string(i), 1, 0, 9);
  source.AddTextItem(" on", 1, -1, 9);
  source.AddTextItem("x", 2, 1, 0);
  source.GetItem(4)->Extra = "say \"hi\"";
  // Three paragraphs of one style, paragraph style and tag share a record;
  // an item on the same line has paragraph -1.
  EXPECT_EQ(source.Write(), Stream({"1 3 0 0 0 9", "p0", "p1", "p2", "1 1 -1 1 0 9", " on",
                                    "2 1 1 0 0 0 \"say \"\"hi\"\"\"", "x"}));

  // With style names; the paragraph's default style keeps its number.
  source.RDFOptions = TRDFOptions{rdfoUseStyleNames};
  source.AddTextItem("default", -1, 0, 0);
  EXPECT_EQ(source.Write(), Stream({"\"Heading\" 3 \"Paragraph Style\" 0 0 9", "p0", "p1", "p2",
                                    "\"Heading\" 1 -1 1 0 9", " on", "\"Subheading\" 1 \"Centered\" 0 0 0 \"say \"\"hi\"\"\"",
                                    "x", "2147483647 1 \"Paragraph Style\" 0 0 0", "default"}));
  TStreamData back;
  back.Style = &sourceSheet;
  ASSERT_TRUE(back.Append(source.Write()));
  EXPECT_EQ(back.Texts(), source.Texts());
  EXPECT_EQ(back.GetItem(4)->ParaNo, 1);
  EXPECT_EQ(back.GetItem(5)->StyleNo, rdsDefStyle);
}

TEST_F(RDStreamTest, DocumentDataRecords) {
  source.AddTextItem("a", 0, 0, 0);
  source.RDFOptions = TRDFOptions{rdfoSaveDocProperties, rdfoSaveLayout, rdfoSaveBack};
  source.Properties.Add("k=v");
  TRDLayoutInfo layout;
  layout.LeftMargin = 5;
  TRDBackground background(false);
  const std::string layoutHex = BytesToHex(layout.SaveToBytes());
  EXPECT_EQ(layout.SaveToBytes().size(), 33u);
  EXPECT_EQ(source.Write(false, &layout, &background, 0x123456),
            Stream({"-7 0 -1 0 0 0 0 1193046", "-9 1 0 0 0 0 5", "k=v", "-9 2 0 0 0 0 3", "", layoutHex,
                    "0 1 0 0 0 0", "a"}));
  // In binary mode the layout is a chunk whose length is the record's.
  source.RDFOptions.Include(rdfoSaveBinary);
  source.Properties.Clear();
  const std::string binary = source.Write(false, &layout, nullptr);
  EXPECT_NE(binary.find(std::string("-9 2 0 0 2 0 3\r\n\r\n") + '\x21' + std::string(3, '\0')), std::string::npos);
  // The extension is written only for cut paragraphs.
  layout.FirstParaAborted = true;
  EXPECT_EQ(layout.SaveToBytes().size(), 49u);
  TRDLayoutInfo again;
  again.LoadFromBytes(layout.SaveToBytes());
  EXPECT_TRUE(again.FirstParaAborted);
  EXPECT_EQ(again.FirstMarkerListNo, -1);
}

TEST_F(RDStreamTest, ReadingTheSmallestStream) {
  TStreamData d;
  d.Style = &sourceSheet;
  ASSERT_TRUE(d.Append("-8 1 3\r\n0 1 0 0 0 0\r\nabc\r\n"));
  ASSERT_EQ(d.ItemCount(), 1);
  EXPECT_EQ(d.GetItemTextRaw(0), "abc");
  EXPECT_EQ(d.GetItem(0)->StyleNo, 0);
  EXPECT_EQ(d.GetItem(0)->ParaNo, 0);
  EXPECT_TRUE(d.StartsParagraph(0));
  // Lines may end with a lone LF or CR, the last with nothing; a NUL ends
  // a line too and is taken with it.
  TStreamData e;
  e.Style = &sourceSheet;
  ASSERT_TRUE(e.Append("-8 1 3\n0 2 0 0 0 0\rab\0cd"s));
  EXPECT_EQ(e.Texts(), (Strings{"ab", "cd"}));
}

TEST_F(RDStreamTest, StyleNumbersAgainstTheSheet) {
  // The default sheet has 6 text styles: number 6 is unknown.
  TRDStyle sheet;
  TStreamData d;
  d.Style = &sheet;
  const std::string stream = Stream({"0 1 0 0 0 0", "known", "6 1 0 0 0 0", "unknown"});
  EXPECT_FALSE(d.Append(stream));
  EXPECT_EQ(d.Texts(), Strings{"known"});
  EXPECT_EQ(d.Warnings.Word(), 0x04);
  TStreamData e;
  e.Style = &sheet;
  e.RDFOptions = TRDFOptions{rdfoConvUnknownStylesToZero};
  ASSERT_TRUE(e.Append(stream));
  EXPECT_EQ(e.GetItem(1)->StyleNo, 0);
  EXPECT_EQ(e.Warnings.Word(), 0x04);
  // The paragraph's default style is no index and passes.
  TStreamData f;
  f.Style = &sheet;
  ASSERT_TRUE(f.Append(Stream({"2147483647 1 1 0 0 0", "default"})));
  EXPECT_EQ(f.GetItem(0)->StyleNo, rdsDefStyle);
  EXPECT_TRUE(f.Warnings.Empty());
  // Paragraph styles are checked alike.
  TStreamData g;
  g.Style = &sheet;
  EXPECT_FALSE(g.Append(Stream({"0 1 2 0 0 0", "x"})));
  // Names that the sheet does not have read as 0.
  TStreamData h;
  h.Style = &sheet;
  ASSERT_TRUE(h.Append(Stream({"\"Keywords\" 1 \"Centered\" 0 0 0", "a", "\"Nope\" 1 \"Nope\" 0 0 0", "b"})));
  EXPECT_EQ(h.GetItem(0)->StyleNo, 3);
  EXPECT_EQ(h.GetItem(0)->ParaNo, 1);
  EXPECT_EQ(h.GetItem(1)->StyleNo, 0);
  EXPECT_EQ(h.GetItem(1)->ParaNo, 0);
}

TEST_F(RDStreamTest, DocumentPropertiesKeepTheirLineBreaks) {
  source.AddTextItem("a", 0, 0, 0);
  source.RDFOptions = TRDFOptions{rdfoSaveDocProperties, rdfoLoadDocProperties};
  source.Properties.Add("one\r\ntwo\nthree\r");
  const std::string stream = source.Write();
  EXPECT_EQ(stream, Stream({"-9 1 0 0 0 0 5", "one\x01\x02two\x02three\x01", "0 1 0 0 0 0", "a"}));
  TStreamData back;
  back.Style = &sourceSheet;
  back.RDFOptions = source.RDFOptions;
  back.Properties.Add("old");
  int index = 0, count = 0;
  TColor color = clNone;
  ASSERT_TRUE(back.ReadDocumentStream(stream, index, count, false, true, kRDFFirstParaAsStored, nullptr, color,
                                      nullptr));
  EXPECT_EQ(back.Properties.Lines(), source.Properties.Lines());
  // Only a whole load takes them.
  TStreamData other;
  other.Style = &sourceSheet;
  other.RDFOptions = source.RDFOptions;
  ASSERT_TRUE(other.Append(stream));
  EXPECT_TRUE(other.Properties.Empty());
}

TEST_F(RDStreamTest, UnicodeTextInBothModes) {
  auto add = [&](std::u16string_view text) {
    auto item = CreateDefaultTextItem(&source);
    item->StyleNo = 0;
    item->ItemOptions.Include(rdioUnicodeText);
    source.AppendItem(Utf16(text), std::move(item));
  };
  add(u"\u00E9t\u00E9");
  add(u"\u4E2D");
  const std::string text = source.Write();
  EXPECT_EQ(text, Stream({"0 2 0 8 3 0", "E9007400E900", "2D4E"}));
  source.RDFOptions = TRDFOptions{rdfoSaveBinary};
  const std::string binary = source.Write();
  EXPECT_EQ(binary, "-8 1 3\r\n0 2 0 8 0 0\r\n" + Utf16(u"\u00E9t\u00E9") + "\x29\x20" + Utf16(u"\u4E2D") +
                        "\x29\x20");
  for (const std::string& stream : {text, binary}) {
    TStreamData back;
    back.Style = &sourceSheet;
    ASSERT_TRUE(back.Append(stream + Stream({"0 1 0 0 0 0", "after"}).substr(8)));
    EXPECT_EQ(back.Texts(), (Strings{Utf16(u"\u00E9t\u00E9"), Utf16(u"\u4E2D"), "after"}));
    EXPECT_TRUE(back.GetItemOptions(1).Contains(rdioUnicodeText));
    EXPECT_FALSE(back.GetItemOptions(2).Contains(rdioUnicodeText));
  }
}

// Code page 1252 text that holds CR, LF or NUL would end its line: it is
// written as Unicode text of the same characters, so the item and every
// item after it read back. Neighbours without such characters stay as they
// are.
TEST_F(RDStreamTest, TextThatHoldsLineEndsReadsBack) {
  const std::vector<std::pair<std::string, int>> items = {{"a\r\nb", 0},  {"plain", 0},      {"c\rd", 0},
                                                          {"nul\0x"s, 0}, {"e\nf \xE9", -1}, {"after", 0}};
  for (const auto& [text, para] : items) source.AddTextItem(text, 0, para, 0);
  const std::string text = source.Write();
  EXPECT_EQ(text, Stream({"0 1 0 8 3 0", "61000D000A006200", "0 1 0 0 0 0", "plain", "0 2 0 8 3 0", "63000D006400",
                          "6E0075006C0000007800", "0 1 -1 9 3 0", "65000A0066002000E900", "0 1 0 0 0 0", "after"}));
  source.RDFOptions = TRDFOptions{rdfoSaveBinary};
  const std::string binary = source.Write();
  for (const std::string& stream : {text, binary}) {
    TStreamData back;
    back.Style = &sourceSheet;
    ASSERT_TRUE(back.Append(stream));
    ASSERT_EQ(back.ItemCount(), static_cast<int>(items.size()));
    for (int i = 0; i < back.ItemCount(); ++i) {
      const bool converted = i != 1 && i != 5;
      EXPECT_EQ(back.GetItemTextRaw(i), converted ? AnsiToUnicodeRaw(0, items[i].first) : items[i].first) << i;
      EXPECT_EQ(back.GetItemOptions(i).Contains(rdioUnicodeText), converted) << i;
      EXPECT_EQ(back.StartsParagraph(i), items[i].second == 0) << i;
    }
    // And the document read back writes the same again.
    back.RDFOptions = source.RDFOptions;
    EXPECT_EQ(back.Write(), binary);
  }
}

// Neighbouring lines that differ in their tag alone keep their own: each
// tag starts a record (a heading's tag 100 never spreads to the line below
// it); lines of one tag share one.
TEST_F(RDStreamTest, NeighbouringLinesKeepTheirOwnTags) {
  for (const bool strings : {false, true}) {
    SCOPED_TRACE(strings ? "string tags" : "number tags");
    TStreamData doc;
    TRDStyle sheet;
    Prepare(doc, sheet);
    if (strings) doc.Options.Include(rdoTagsArePChars);
    const int tags[] = {0, 100, 0, 0, 100, 100, 7};
    for (int i = 0; i < 7; ++i) doc.AddTextItem("line " + std::to_string(i), 0, 0, MakeTag(strings, tags[i]));
    const std::string stream = doc.Write();
    if (!strings) {
      EXPECT_EQ(stream, Stream({"0 1 0 0 0 0", "line 0", "0 1 0 0 0 100", "line 1", "0 2 0 0 0 0", "line 2", "line 3",
                                "0 2 0 0 0 100", "line 4", "line 5", "0 1 0 0 0 7", "line 6"}));
    }
    TStreamData back;
    TRDStyle backSheet;
    Prepare(back, backSheet);
    back.Options = doc.Options;
    ASSERT_TRUE(back.Append(stream));
    ASSERT_EQ(back.ItemCount(), 7);
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(back.GetItemTextRaw(i), "line " + std::to_string(i));
      EXPECT_TRUE(SameTag(back.GetItemTag(i), doc.GetItemTag(i))) << i;
    }
  }
}

TEST_F(RDStreamTest, CheckpointRecords) {
  source.AddPendingCheckpoint("first", true, 3);
  source.AddTextItem("a", 0, 0, 0);
  source.AddTextItem("b", 0, 0, 0);
  source.AppendItem("", std::make_unique<TRDBreakItemInfo>(&source));
  source.AddPendingCheckpoint("pending", false, 0);
  source.PendingCheckpoint()->Persistent = true;
  // The pending checkpoint is written after a document that ends in a
  // non-text item.
  const std::string stream = source.Write();
  EXPECT_EQ(stream, Stream({"-2 1 0 0 0 3 1 0", "first", "0 2 0 0 0 0", "a", "b", "-1 0 0 0 0 0 536870911 0 1",
                            "-2 1 0 0 0 0 0 1", "pending"}));
  TStreamData back;
  back.Style = &sourceSheet;
  ASSERT_TRUE(back.Append(stream));
  ASSERT_TRUE(back.GetItemCheckpoint(0));
  EXPECT_EQ(back.GetItemCheckpoint(0)->Name, "first");
  EXPECT_TRUE(back.GetItemCheckpoint(0)->RaiseEvent);
  EXPECT_EQ(back.GetItemCheckpoint(0)->Tag, TRDTag(3));
  ASSERT_TRUE(back.PendingCheckpoint());
  EXPECT_TRUE(back.PendingCheckpoint()->Persistent);
  EXPECT_EQ(back.CheckpointCount(), 2);
  EXPECT_EQ(back.CheckpointHead(), back.GetItemCheckpoint(0));

  // Appending continues the document's pending checkpoint: the next item
  // takes it (and the stream's own is not made).
  ASSERT_TRUE(back.Append(Stream({"-2 1 0 0 0 0 0 0", "stream's", "0 1 0 0 0 0", "c"})));
  EXPECT_EQ(back.GetItemCheckpoint(3)->Name, "pending");
  EXPECT_FALSE(back.PendingCheckpoint());
  EXPECT_EQ(back.CheckpointCount(), 2);
  // An insertion: older streams may leave out the two flags; a checkpoint
  // left over at the end is dropped.
  int index = 1, count = 0;
  TColor color = clNone;
  ASSERT_TRUE(back.ReadDocumentStream(Stream({"-2 1 0 0 0 0", "old", "0 1 0 0 0 0", "x", "-2 1 0 0 0 0 0 0", "dropped"}),
                                      index, count, true, false, kRDFFirstParaAsStored, nullptr, color, nullptr));
  EXPECT_EQ(back.Texts(), (Strings{"a", "x", "b", "", "c"}));
  EXPECT_FALSE(back.PendingCheckpoint());
  EXPECT_EQ(back.CheckpointCount(), 3);
  // The chain stays in item order.
  Strings names;
  for (TRDCPInfo* cp = back.CheckpointHead(); cp; cp = cp->Next) names.push_back(cp->Name);
  EXPECT_EQ(names, (Strings{"first", "old", "pending"}));
}

// ---------------------------------------------------------------------------
// Selections
// ---------------------------------------------------------------------------

TEST_F(RDStreamTest, SelectionsWriteTheirParts) {
  source.AddTextItem("Hello world", 0, 0, 0);
  source.GetItem(0)->Extra = "x";
  source.AddTextItem(" more", 1, -1, 0);
  source.AppendItem("", std::make_unique<TRDBreakItemInfo>(&source));
  source.AddTextItem("last line", 0, 0, 0);
  // Part of one item: paragraph -1 when it starts inside.
  source.Selection = TRDItemRange{0, 7, 0, 12};
  EXPECT_EQ(source.Write(true), Stream({"0 1 -1 0 0 0 \"x\"", "world"}));
  source.Selection = TRDItemRange{0, 1, 0, 6};
  EXPECT_EQ(source.Write(true), Stream({"0 1 0 0 0 0 \"x\"", "Hello"}));
  // From inside the first item to inside the last.
  source.Selection = TRDItemRange{0, 7, 3, 5};
  EXPECT_EQ(source.Write(true), Stream({"0 1 -1 0 0 0 \"x\"", "world", "1 1 -1 1 0 0", " more",
                                        "-1 0 0 0 0 0 536870911 0 1", "0 1 0 0 0 0", "last"}));
  // A range that ends before a non-text item leaves it out.
  source.Selection = TRDItemRange{1, 1, 2, 0};
  EXPECT_EQ(source.Write(true), Stream({"1 1 -1 1 0 0", " more"}));
}

TEST_F(RDStreamTest, ASelectionInsideAListParagraphCarriesItsMarker) {
  source.AppendItem("", std::make_unique<TRDMarkerItemInfo>(&source, 0, 0, 1, false));
  source.AddTextItem("one ", 0, -1, 0);
  source.AddTextItem("two", 1, -1, 0);
  source.GetItem(2)->Extra = "hint";
  SetItemLineBreak(*source.GetItem(2), true);
  source.AddTextItem("three", 1, 0, 0);
  source.Selection = TRDItemRange{2, 1, 3, 6};
  // The record after the marker continues its paragraph (no Extra), and
  // nothing joins it.
  EXPECT_EQ(source.Write(true), Stream({"-11 0 0 0 0 0 0 0 1 0", "1 1 -1 1 0 0", "two", "1 1 0 0 0 0", "three"}));
  TStreamData back;
  back.Style = &sourceSheet;
  ASSERT_TRUE(back.Append(source.Write(true)));
  EXPECT_EQ(back.Texts(), (Strings{"", "two", "three"}));
  EXPECT_TRUE(ItemContinuesPrevious(*back.GetItem(1)));
  EXPECT_TRUE(back.StartsParagraph(2));
}

// ---------------------------------------------------------------------------
// Malformed input
// ---------------------------------------------------------------------------

TEST_F(RDStreamTest, MalformedStreamsAnswerFalseAndKeepWhatCameBefore) {
  TTestControlClass registered;
  const std::string good = Stream({"0 1 0 0 0 0", "kept"});
  const std::string chunkHeader = "-9 2 0 0 2 0 1\r\n\r\n";
  const struct {
    const char* name;
    std::string tail;
    Strings texts = {"kept"};
  } cases[] = {
      {"truncated chunk", chunkHeader + "\x10\0\0\0\x0E\0"s},
      {"negative chunk length", chunkHeader + "\xFF\xFF\xFF\xFF"s},
      {"chunk after a lone LF", "-9 2 0 0 2 0 1\r\n\n\x01\0\0\0\x0E"s},
      {"odd hex", "-9 2 0 0 0 0 1\r\n\r\n0E0\r\n"},
      {"bad hex digit", "-9 2 0 0 0 0 1\r\n\r\n0G\r\n"},
      {"odd Unicode hex", "0 1 0 8 3 0\r\nE900E\r\n"},
      {"half a code unit", "0 1 0 8 3 0\r\nE9\r\n"},
      {"over-long count", "0 99999999 0 0 0 0\r\na\r\n", {"kept", "a"}},
      {"negative count", "0 -1 0 0 0 0\r\n"},
      {"raw UTF-16 cut", "0 1 0 8 0 0\r\nab\x29"s},
      {"no collection marker", "-9 2 0 0 0 0 1\r\n\r\n0D00\r\n"},
      {"cut collection", "-9 2 0 0 0 0 1\r\n\r\n0E01\r\n"},
      {"layout too short",
       "-9 2 0 0 0 0 3\r\n\r\n00000000" "18000000" + BytesToHex(std::string(25, '\0')) + "\r\n"},
      {"marker state too short", "-9 2 0 0 0 0 6\r\n\r\n0000000002000000\r\n"},
      {"not a number", "0 1 x 0 0 0\r\na\r\n"},
      {"open quote", "\"Normal text 1 0 0 0 0\r\na\r\n"},
      {"bad data mode", "0 1 0 0 2 0\r\na\r\n"},
      {"quoted number tag", "0 1 0 0 0 \"t\"\r\na\r\n"},
      {"rule with two fields", "-1 0 0 0 0 0 1 2\r\n"},
      {"marker with three fields", "-11 0 0 0 0 0 0 0 1\r\n"},
      {"empty header", "\r\n"},
      {"NUL ends the header", "0 1 0 0\0 0 0\r\na\r\n"s},
      {"control refusing its body", "-5 3 0 0 0 0 0\r\nbutton\r\nTTestButton\r\n" + BytesToHex("other:x") + "\r\n"},
      {"control of no registered class", "-5 3 0 0 0 0 0\r\nbutton\r\nTOther\r\n" + BytesToHex("caption:x") + "\r\n"},
      {"bad background style", "-7 0 -1 0 0 0 9 0\r\n"},
      {"binary document properties", "-9 2 0 0 2 0 5\r\n\r\n\x01\0\0\0\0"s},
  };
  for (const auto& c : cases) {
    TStreamData d;
    d.Style = &sourceSheet;
    d.RDFOptions = TRDFOptions{rdfoLoadLayout};
    int index = 0, count = 0;
    TColor color = clNone;
    TRDLayoutInfo layout;
    EXPECT_FALSE(d.ReadDocumentStream(good + c.tail, index, count, false, true, kRDFFirstParaAsStored, nullptr,
                                      color, &layout))
        << c.name;
    EXPECT_EQ(d.Texts(), c.texts) << c.name;
    EXPECT_EQ(count, static_cast<int>(c.texts.size())) << c.name;
    EXPECT_FALSE(layout.Loaded) << c.name;
  }
}

// A binary stream that ends in a picture's or a control's body, cut inside
// that last chunk: in its length, just after it, or one to four bytes short
// of the body's end. Each is refused, and the text before it stays. (A
// control's body would load cut short: only the length tells.)
TEST_F(RDStreamTest, AStreamCutInsideItsLastChunkIsRefused) {
  TTestControlClass registered;
  for (const bool endsInControl : {true, false}) {
    SCOPED_TRACE(endsInControl ? "control" : "picture");
    TStreamData doc;
    doc.Style = &sourceSheet;
    doc.RDFOptions = kDefaultRDFOptions;
    doc.AddTextItemNoTag("kept", 0, 0);
    std::string body;
    if (endsInControl) {
      auto control = std::make_unique<TTestControl>();
      control->Caption = "Press me";
      body = SaveComponentStream(*control);
      doc.AppendItem("last", std::make_unique<TRDControlItemInfo>(&doc, std::move(control), rdvaBaseline));
    } else {
      std::unique_ptr<TBitmapGraphic> picture = testing::SmallBitmap(0x00FF00);
      body = picture->SaveToBytes();
      doc.AppendItem("last", std::make_unique<TRDGraphicItemInfo>(&doc, std::move(picture), rdvaBaseline));
    }
    const std::string stream = doc.Write();
    ASSERT_TRUE(stream.ends_with(body));
    const size_t chunk = stream.size() - body.size() - 4;
    ASSERT_EQ(Int32LEAt(stream, chunk), static_cast<int32_t>(body.size()));
    TStreamData whole;
    whole.Style = &sourceSheet;
    ASSERT_TRUE(whole.Append(stream));
    ASSERT_EQ(whole.ItemCount(), 2);

    for (const size_t end : {chunk + 1, chunk + 2, chunk + 3, chunk + 4, stream.size() - 4, stream.size() - 3,
                             stream.size() - 2, stream.size() - 1}) {
      SCOPED_TRACE("cut after " + std::to_string(end - chunk) + " of the chunk's " + std::to_string(4 + body.size()) +
                   " bytes");
      TStreamData d;
      d.Style = &sourceSheet;
      int index = 0, count = 0;
      TColor color = clNone;
      EXPECT_FALSE(d.ReadDocumentStream(std::string_view(stream).substr(0, end), index, count, false, false,
                                        kRDFFirstParaAsStored, nullptr, color, nullptr));
      EXPECT_EQ(d.Texts(), Strings{"kept"});
      EXPECT_EQ(count, 1);
    }
  }
}

TEST_F(RDStreamTest, StylesAfterItemsCannotReplaceTheSheet) {
  std::string styles;
  WriteStyleCollection(sourceSheet.TextStyles(), styles);
  const std::string stream = Stream({"0 1 0 0 0 0", "a", "-9 2 0 0 0 0 1", "", BytesToHex(styles)});
  TRDStyle sheet;
  TStreamData d;
  d.Style = &sheet;
  int index = 0, count = 0;
  TColor color = clNone;
  EXPECT_FALSE(d.ReadDocumentStream(stream, index, count, false, true, kRDFFirstParaAsStored, nullptr, color,
                                    nullptr));
  EXPECT_EQ(sheet.TextStyles().Count(), 6);
  // Inserted, they are merged as usual.
  EXPECT_TRUE(d.Append(stream, true));
  EXPECT_EQ(sheet.TextStyles().Count(), 7);
}

// A document holding an embedded control, written and read back with the
// viewer's default options (the control's body saved, unknown controls not
// passed over): the control is made of its registered class and loads
// itself from the body, and every item after it is read. A class that is
// not registered makes nothing: the read stops at its record.
TEST_F(RDStreamTest, ControlsAreMadeOnlyOfRegisteredClasses) {
  source.RDFOptions = kDefaultRDFOptions;
  source.AddTextItemNoTag("before", 0, 0);
  auto owned = std::make_unique<TTestControl>();
  owned->Caption = "Press me";
  source.AppendItem("button", std::make_unique<TRDControlItemInfo>(&source, std::move(owned), rdvaMiddle));
  source.AddTextItemNoTag("after", 0, -1);
  source.AddTextItemNoTag("last", 0, 0);
  const std::string stream = source.Write();
  for (bool registeredClass : {true, false}) {
    std::optional<TTestControlClass> registered;
    if (registeredClass) registered.emplace();
    TStreamData d;
    d.Style = &sourceSheet;
    d.RDFOptions = kDefaultRDFOptions;
    EXPECT_EQ(d.Append(stream), registeredClass);
    if (!registeredClass) {
      EXPECT_EQ(d.Texts(), Strings{"before"});
      EXPECT_EQ(d.Warnings.Word(), 0x02);
      continue;
    }
    ASSERT_EQ(d.Texts(), (Strings{"before", "button", "after", "last"}));
    EXPECT_EQ(d.Warnings.Word(), 0);
    EXPECT_TRUE(d.ControlsAsked.empty());
    auto& item = dynamic_cast<TRDControlItemInfo&>(*d.GetItem(1));
    auto* control = dynamic_cast<TTestControl*>(item.Control.get());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Caption, "Press me");
    EXPECT_EQ(item.VAlign, rdvaMiddle);
    EXPECT_TRUE(ItemContinuesPrevious(*d.GetItem(2)));
    EXPECT_EQ(d.Write(), stream);
  }
}

TEST_F(RDStreamTest, UnknownRecordKindsAndMarkerStateArePassedOver) {
  TRDMarkerList list;
  std::string state;
  list.SaveBinary(state, 0, false);
  TStreamData d;
  d.Style = &sourceSheet;
  ASSERT_TRUE(d.Append(Stream({"-77 2 0 0 0 0 anything", "line 1", "line 2", "-9 2 0 0 0 0 6", "",
                               BytesToHex(state), "-9 1 0 0 0 0 42", "unknown data", "0 1 0 0 0 0", "a"})));
  EXPECT_EQ(d.Texts(), Strings{"a"});
  // A rule's data lines are skipped; the rule still goes in.
  TStreamData e;
  e.Style = &sourceSheet;
  ASSERT_TRUE(e.Append(Stream({"-1 2 0 0 0 0", "x", "y", "0 1 0 0 0 0", "a"})));
  ASSERT_EQ(e.ItemCount(), 2);
  EXPECT_EQ(e.GetItem(0)->StyleNo, rdsBreak);
  EXPECT_EQ(static_cast<TRDBreakItemInfo*>(e.GetItem(0))->Color, clNone);
}

// ---------------------------------------------------------------------------
// Style read modes
// ---------------------------------------------------------------------------

class RDStreamStyleModes : public RDStreamTest {
 protected:
  RDStreamStyleModes() {
    // The source sheet's style 6 is close to "Heading" (1) and its
    // paragraph style 2 to "Centered" (1).
    TFontInfo& close = sourceSheet.TextStyles()[6];
    close.Assign(sourceSheet.TextStyles()[1]);
    close.StyleName = "Heading 2";
    close.Size = 11;
    sourceSheet.ParaStyles()[2].Alignment = rdaCenter;
    source.RDFOptions = TRDFOptions{rdfoSaveTextStyles, rdfoSaveParaStyles};
    source.AddTextItem("heading", 1, 0, 0);
    source.AddTextItem("close", 6, 2, 0);
    source.AppendItem("", std::make_unique<TRDMarkerItemInfo>(&source, 1, 0, 1, false));
    source.AddTextItem("point", 0, -1, 0);
    source.AddTextItem("default", -1, 0, 0);
    stream = source.Write(true);
  }
  // Inserts the stream at the end of a document of the default sheet.
  bool Insert(TRDFReaderStyleMode mode, TRDFOptions options = {}) {
    target.Style = &targetSheet;
    target.ImageLists = {&images};
    target.TextStylesMode = target.ParaStylesMode = mode;
    target.RDFOptions = options;
    target.AddTextItem("before", 0, 0, 0);
    return target.Append(stream, true);
  }

  std::string stream;
  TRDStyle targetSheet;
  TStreamData target;
};

TEST_F(RDStreamStyleModes, MergeAppendsWhatTheSheetLacks) {
  ASSERT_TRUE(Insert(rdf_sInsertMerge));
  ASSERT_EQ(targetSheet.TextStyles().Count(), 7);
  EXPECT_EQ(targetSheet.TextStyles()[6].StyleName, "Heading 2");
  EXPECT_FALSE(targetSheet.TextStyles()[6].Standard);
  EXPECT_EQ(targetSheet.ParaStyles().Count(), 3);
  EXPECT_EQ(targetSheet.ListStyles().Count(), 2);
  EXPECT_EQ(target.GetItem(1)->StyleNo, 1);
  EXPECT_EQ(target.GetItem(2)->StyleNo, 6);
  EXPECT_EQ(target.GetItem(2)->ParaNo, 2);
  EXPECT_EQ(static_cast<TRDMarkerItemInfo*>(target.GetItem(3))->ListNo, 1);
  // The paragraph's default style is no style number: never mapped.
  EXPECT_EQ(target.GetItem(5)->StyleNo, rdsDefStyle);
  EXPECT_TRUE(target.Warnings.Empty());
}

TEST_F(RDStreamStyleModes, MapTakesTheClosestStyles) {
  ASSERT_TRUE(Insert(rdf_sInsertMap));
  EXPECT_EQ(targetSheet.TextStyles().Count(), 6);
  EXPECT_EQ(targetSheet.ParaStyles().Count(), 2);
  EXPECT_EQ(targetSheet.ListStyles().Count(), 0);
  EXPECT_EQ(target.GetItem(2)->StyleNo, 1);
  EXPECT_EQ(target.GetItem(2)->ParaNo, 1);
  // No list style to map to: the marker has none.
  EXPECT_EQ(static_cast<TRDMarkerItemInfo*>(target.GetItem(3))->ListNo, -1);
  EXPECT_EQ(target.Warnings.Word(), 0x04);
}

TEST_F(RDStreamStyleModes, IgnoreKeepsTheNumbers) {
  EXPECT_FALSE(Insert(rdf_sIgnore));
  EXPECT_EQ(target.Texts(), (Strings{"before", "heading"}));
  EXPECT_EQ(targetSheet.TextStyles().Count(), 6);
  EXPECT_EQ(target.Warnings.Word(), 0x04);
}

TEST_F(RDStreamStyleModes, IgnoreWithUnknownStylesToZero) {
  ASSERT_TRUE(Insert(rdf_sIgnore, TRDFOptions{rdfoConvUnknownStylesToZero}));
  EXPECT_EQ(target.GetItem(2)->StyleNo, 0);
  EXPECT_EQ(target.GetItem(2)->ParaNo, 0);
}

// The stream carries its seven text styles, 0 to 6: the number 7 has no
// entry in the map that the merge makes, and is refused even where
// unknown sheet styles would become style 0.
TEST_F(RDStreamStyleModes, ANumberPastTheStreamsStylesIsRefusedEvenConverting) {
  stream += "7 1 0 0 0 0\r\nbeyond\r\n";
  EXPECT_FALSE(Insert(rdf_sInsertMerge, TRDFOptions{rdfoConvUnknownStylesToZero}));
  EXPECT_EQ(target.Texts(), (Strings{"before", "heading", "close", "", "point", "default"}));
  EXPECT_EQ(target.Warnings.Word(), 0x04);
}

TEST_F(RDStreamStyleModes, AWholeLoadReplacesTheSheet) {
  target.Style = &targetSheet;
  target.ImageLists = {&images};
  int index = 0, count = 0;
  TColor color = clNone;
  ASSERT_TRUE(
      target.ReadDocumentStream(stream, index, count, false, true, kRDFFirstParaAsStored, nullptr, color, nullptr));
  EXPECT_EQ(targetSheet.TextStyles().Count(), 7);
  EXPECT_EQ(targetSheet.ListStyles().Count(), 2);
  EXPECT_EQ(target.GetItem(1)->StyleNo, 6);
  EXPECT_TRUE(targetSheet.TextStyles()[6].Standard);
}

// ---------------------------------------------------------------------------
// Insertion
// ---------------------------------------------------------------------------

TEST_F(RDStreamTest, InsertionRulesAndEvents) {
  sourceSheet.TextStyles()[5].Protection.Include(rdprRDFInsertProtect);
  TStreamData d;
  d.Style = &sourceSheet;
  d.AddTextItem("one", 0, 0, 0);
  d.AddTextItem("two", 0, 0, 0);
  const std::string stream = Stream({"0 1 -1 0 0 0", "a", "5 1 0 0 0 0", "protected", "-5 1 0 0 1 0 0", "button",
                                     "-11 0 0 0 0 0 0 0 1 0"});
  int index = 1, count = 0;
  TColor color = clNone;
  ASSERT_TRUE(d.ReadDocumentStream(stream, index, count, true, false, 1, nullptr, color, nullptr));
  // Only the first item went through InsertItem; the first-paragraph rule
  // made it a paragraph start of style 1; the protected item was dropped;
  // the marker at the end got the text of its paragraph.
  EXPECT_EQ(d.Insertions, std::vector<int>{1});
  EXPECT_EQ(d.Texts(), (Strings{"one", "a", "button", "", "", "two"}));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(count, 4);
  EXPECT_TRUE(d.StartsParagraph(1));
  EXPECT_EQ(d.GetItem(1)->ParaNo, 1);
  EXPECT_EQ(d.GetItem(2)->ParaNo, 0);
  EXPECT_EQ(d.GetItem(3)->StyleNo, rdsListMarker);
  EXPECT_TRUE(ItemContinuesPrevious(*d.GetItem(4)));
  // The owner gave the control; it was told of it.
  ASSERT_EQ(d.ControlsAsked, Strings{"button"});
  ASSERT_EQ(d.ControlEvents.size(), 2u);
  EXPECT_EQ(d.ControlEvents[0].Action, rdcaInserted);
  EXPECT_EQ(d.ControlEvents[0].ItemNo, 2);
  EXPECT_EQ(d.ControlEvents[1].Action, rdcaAfterLoad);

  // With the state bit 0x20000 items get no after-load hook.
  TStreamData e;
  e.Style = &sourceSheet;
  e.StateBits.Include(rdstNoAfterLoad);
  ASSERT_TRUE(e.Append(Stream({"-5 1 0 0 1 0 0", "button"})));
  ASSERT_EQ(e.ControlEvents.size(), 1u);
  EXPECT_EQ(e.ControlEvents[0].Action, rdcaInserted);
}

TEST_F(RDStreamTest, ParagraphsFollowTheDocumentRules) {
  TStreamData d;
  d.Style = &sourceSheet;
  // A first item that says it continues a line, an item after a rule that
  // says so, a marker that says so, and items continuing a paragraph of
  // another style.
  ASSERT_TRUE(d.Append(Stream({"0 1 1 1 0 0", "first", "-1 0 0 0 0 0", "0 1 0 1 0 0", "after rule",
                               "-11 0 1 1 0 0 0 0 1 0", "0 1 0 1 0 0", "in list", "0 1 0 4 0 0", "new line"})));
  EXPECT_TRUE(d.StartsParagraph(0));
  EXPECT_TRUE(d.StartsParagraph(2));
  EXPECT_TRUE(d.StartsParagraph(3));
  EXPECT_EQ(d.GetItem(3)->ParaNo, 1);
  EXPECT_EQ(d.GetItem(4)->ParaNo, 1);
  EXPECT_TRUE(ItemHasLineBreak(*d.GetItem(5)));
  EXPECT_EQ(d.GetItem(5)->ParaNo, 1);
}

}  // namespace
}  // namespace richdoc
