// The property stream and the style collections in it: the exact bytes of
// values, every property of a style surviving a round trip, unknown
// properties and values of the wrong kind passed over with a warning,
// numbers and font names outside their bounds loading their defaults,
// framing faults; and the bodies of pictures and controls.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <functional>
#include <memory>

#include "StreamTestSupport.h"
#include "richdoc/core/base/RDError.h"
#include "richdoc/core/base/RDFuncs.h"
#include "richdoc/core/io/RDPropertyStream.h"
#include "richdoc/core/io/RDStreamCodec.h"
#include "richdoc/core/io/RDStyleStream.h"

namespace richdoc {
namespace {

using namespace std::string_literals;
using testing::TTestControl;
using testing::TTestData;

TEST(RDPropertyStream, ValuesCarryTheirKind) {
  std::string out;
  TPropertyWriter w(out);
  w.BeginCollection();
  w.BeginItem();
  w.WriteInteger("a", -2);
  w.WriteInteger("b", 300);
  w.WriteInteger("c", -70000);
  w.WriteBool("d", true);
  w.WriteString("e", "xy");
  w.WriteBinary("f", "\0"s);
  w.EndList();
  w.EndList();
  EXPECT_EQ(out, "\x0E\x01"
                 "\x01" "a\x04\xFE"
                 "\x01" "b\x05\x2C\x01"
                 "\x01" "c\x06\x90\xEE\xFE\xFF"
                 "\x01" "d\x03"
                 "\x01" "e\x07\x02\0\0\0xy"
                 "\x01" "f\x08\x01\0\0\0\0"
                 "\0\0"s);

  TPropertyReader r(out);
  ASSERT_TRUE(r.ReadCollectionStart());
  ASSERT_TRUE(r.NextItem());
  std::string name;
  int32_t number = 0;
  bool flag = false;
  std::string text;
  ASSERT_TRUE(r.NextProperty(name));
  EXPECT_TRUE(r.ReadInteger(number));
  EXPECT_EQ(number, -2);
  ASSERT_TRUE(r.NextProperty(name));
  EXPECT_FALSE(r.ReadString(text));  // an integer, stepped over
  ASSERT_TRUE(r.NextProperty(name));
  EXPECT_TRUE(r.ReadInteger(number));
  EXPECT_EQ(number, -70000);
  ASSERT_TRUE(r.NextProperty(name));
  EXPECT_TRUE(r.ReadBool(flag));
  EXPECT_TRUE(flag);
  ASSERT_TRUE(r.NextProperty(name));
  EXPECT_FALSE(r.ReadInteger(number));  // a string, stepped over
  ASSERT_TRUE(r.NextProperty(name));
  EXPECT_EQ(name, "f");
  EXPECT_TRUE(r.ReadBinary(text));
  EXPECT_EQ(text, "\0"s);
  EXPECT_FALSE(r.NextProperty(name));
  EXPECT_FALSE(r.NextItem());
  EXPECT_TRUE(r.AtEnd());
}

TEST(RDPropertyStream, FaultsOfTheFraming) {
  const std::string faults[] = {
      "\x0E\x01\x01z\x07\xFF\xFF\xFF\x7F"s,  // a string longer than the bytes
      "\x0E\x01\x01z\x09"s,                  // a tag nobody knows
      "\x0E\x02"s,                           // an item without its start
      "\x0E\x01\x05zz"s,                     // a name cut short
      "\x0E\x01\x01z\x06\x01\x02"s,          // an integer cut short
  };
  for (const std::string& bytes : faults) {
    TPropertyReader r(bytes);
    ASSERT_TRUE(r.ReadCollectionStart());
    EXPECT_THROW(
        {
          while (r.NextItem()) {
            std::string name;
            while (r.NextProperty(name)) r.SkipValue();
          }
        },
        ERichDocError);
  }
  // Collections nested deeper than the reader follows.
  std::string deep = "\x0E\x01"s;
  for (int i = 0; i < kMaxPropertyDepth + 2; ++i) deep += "\x01z\x0E\x01"s;
  TPropertyReader r(deep);
  ASSERT_TRUE(r.ReadCollectionStart());
  ASSERT_TRUE(r.NextItem());
  std::string name;
  ASSERT_TRUE(r.NextProperty(name));
  EXPECT_THROW(r.SkipValue(), ERichDocError);
}

class RDStyleStreamTest : public ::testing::Test {
 protected:
  RDStyleStreamTest() {
    images.Tag = 7;
    images.Add(plat::TBitmap(16, 16));
    data.ImageLists = {&images};
    testing::FillSheet(sheet, images);
  }
  // Writes a collection and reads it into a collection of a new sheet.
  template <typename TCollection>
  std::string RoundTrip(const TCollection& styles, TCollection& into) {
    std::string bytes;
    WriteStyleCollection(styles, bytes);
    ReadStyleCollection(bytes, into, &data);
    std::string again;
    WriteStyleCollection(into, again);
    EXPECT_EQ(again, bytes);
    return bytes;
  }

  TCustomImageList images;
  TRDStyle sheet;
  TTestData data;
};

TEST_F(RDStyleStreamTest, EveryPropertySurvives) {
  TFontInfo& f = sheet.TextStyles()[6];
  f.Charset = 204;
  f.FontName = "Times New Roman";
  f.VShift = -3;
  f.BackColor = clHighlight;
  f.HoverBackColor = 0x010203;
  f.HoverColor = 0x040506;
  f.StyleEx = {rdfsOverline, rdfsAllCaps};
  f.Jump = true;
  f.JumpCursor = -21;
  f.CharScale = 80;
  f.CharSpacing = 2;
  f.BiDiMode = rdbdRightToLeft;
  f.Options = {rdteoRTFCode};
  f.BaseStyleNo = 2;
  f.Standard = false;
  TParaInfo& p = sheet.ParaStyles()[2];
  p.FirstIndent = -10;
  p.LeftIndent = 20;
  p.RightIndent = 30;
  p.SpaceBefore = 4;
  p.SpaceAfter = 5;
  p.Border.Width = 3;
  p.Border.InternalWidth = 2;
  p.Border.Color = 0x0000FF;
  p.Background.BorderOffsets = {1, 2, 3, 4};
  p.NextParaNo = 0;
  p.LineSpacing = 150;
  p.LineSpacingType = rdlsSpaceBetween;
  p.BiDiMode = rdbdLeftToRight;

  TRDStyle other;
  RoundTrip(sheet.TextStyles(), other.TextStyles());
  RoundTrip(sheet.ParaStyles(), other.ParaStyles());
  RoundTrip(sheet.ListStyles(), other.ListStyles());
  ASSERT_EQ(other.TextStyles().Count(), 7);
  EXPECT_TRUE(other.TextStyles()[6].IsEqual(f, {}));
  EXPECT_EQ(other.TextStyles()[6].StyleName, f.StyleName);
  EXPECT_FALSE(other.TextStyles()[6].Standard);
  EXPECT_TRUE(other.TextStyles()[4].Jump);
  ASSERT_EQ(other.ParaStyles().Count(), 3);
  EXPECT_TRUE(other.ParaStyles()[2].IsEqual(p, {}));
  EXPECT_EQ(other.ParaStyles()[2].Border, p.Border);
  ASSERT_EQ(other.ListStyles().Count(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(other.ListStyles()[i].IsSimpleEqual(sheet.ListStyles()[i], false)) << i;
    EXPECT_EQ(other.ListStyles()[i].StyleName, sheet.ListStyles()[i].StyleName);
  }
  EXPECT_EQ(other.ListStyles()[0].Levels[0].MarkerFont().Name(), "Courier New");
  EXPECT_TRUE(other.ListStyles()[1].Levels[0].Picture());
  EXPECT_EQ(other.ListStyles()[1].Levels[1].ImageList(), &images);
  EXPECT_TRUE(data.Warnings.Empty());
}

TEST_F(RDStyleStreamTest, OnlyChangedPropertiesAreWritten) {
  TParaInfos one(&sheet);
  one.Add()->StyleName = "P";
  std::string bytes;
  WriteStyleCollection(one, bytes);
  EXPECT_EQ(bytes, "\x0E\x01\x09StyleName\x07\x01\0\0\0P\0\0"s);
  // A list style's identifier is always written; a level's default bullet
  // is not, another format string is, as its hexadecimal code.
  TRDListInfos lists(&sheet);
  TRDListInfo* list = lists.Add();
  list->SetLstID(5);
  list->Levels.Add();
  list->Levels.Add()->FormatString = "-";
  bytes.clear();
  WriteStyleCollection(lists, bytes);
  EXPECT_EQ(bytes, "\x0E\x01"
                   "\x05LstID\x04\x05"
                   "\x06Levels\x0E"
                   "\x01\0"
                   "\x01\x10" "FormatStringCode\x07\x02\0\0\0" "2D\0"
                   "\0"
                   "\0\0"s);
}

TEST_F(RDStyleStreamTest, UnknownAndUnfitPropertiesArePassedOverWithAWarning) {
  std::string bytes = "\x0E\x01"
                      "\x07Unknown\x0E\x01\x01x\x03\0\0"  // a collection nobody knows
                      "\x04Size\x07\x01\0\0\0x"            // a text where a number belongs
                      "\x08" "BiDiMode\x04\x07"            // no such reading order
                      "\x07" "Charset\x05\x00\x01"         // past a byte
                      "\x0DSingleSymbols\x03"              // the obsolete flag
                      "\x08" "FontName\x07\x05\0\0\0Arial"
                      "\x04Size\x04\x0C"
                      "\0\0"s;
  TFontInfos fonts(&sheet);
  ReadStyleCollection(bytes, fonts, &data);
  ASSERT_EQ(fonts.Count(), 1);
  EXPECT_EQ(fonts[0].Size, 12);
  EXPECT_EQ(fonts[0].BiDiMode, rdbdUnspecified);
  EXPECT_EQ(fonts[0].Charset, plat::DEFAULT_CHARSET);
  EXPECT_TRUE(fonts[0].Protection.Contains(rdprStyleProtect));
  EXPECT_TRUE(fonts[0].Protection.Contains(rdprDoNotAutoSwitch));
  EXPECT_EQ(data.Warnings.Word(), 0x80);

  // A bad picture or an unknown picture class leaves the level without one.
  for (std::string picture : {"\x07TBitmapgarbage"s, "\x04TFoo"s, ""s}) {
    std::string level = "\x0E\x01\x06Levels\x0E\x01\x07Picture\x08"s;
    AppendInt32LE(level, static_cast<int32_t>(picture.size()));
    level += picture + "\0\0\0\0"s;
    TRDListInfos lists(&sheet);
    data.Warnings = {};
    ReadStyleCollection(level, lists, &data);
    ASSERT_EQ(lists[0].Levels.Count(), 1);
    EXPECT_FALSE(lists[0].Levels[0].Picture());
    EXPECT_EQ(data.Warnings.Word(), 0x80);
  }
  // Not a collection.
  TFontInfos fonts2(&sheet);
  EXPECT_THROW(ReadStyleCollection("\x01\0"s, fonts2, &data), ERichDocError);
}

// Numbers the layout cannot take (its sums would overflow, or the value
// means nothing: no size, a negative width) and font names longer than the
// platform's load as their properties' defaults with a warning, as they do
// from a style file; the bounds themselves load as they are.
TEST_F(RDStyleStreamTest, ValuesOutsideTheirBoundsLoadTheirDefaults) {
  enum TKind { Text, Para, Level };
  // Reads a collection of one style of the kind (with one level for a
  // list) holding what write writes.
  auto read = [this](TKind kind, const std::function<void(TPropertyWriter&)>& write) {
    std::string bytes;
    TPropertyWriter w(bytes);
    w.BeginCollection();
    w.BeginItem();
    if (kind == Level) {
      w.BeginCollectionProperty("Levels");
      w.BeginItem();
    }
    write(w);
    if (kind == Level) {
      w.EndList();
      w.EndList();
    }
    w.EndList();
    w.EndList();
    auto into = std::make_unique<TRDStyle>();
    data.Warnings = {};
    ReadStyleCollection(bytes,
                        kind == Text   ? static_cast<TCustomRDInfos&>(into->TextStyles())
                        : kind == Para ? static_cast<TCustomRDInfos&>(into->ParaStyles())
                                       : static_cast<TCustomRDInfos&>(into->ListStyles()),
                        &data);
    return into;
  };
  using TGet = int (*)(const TRDStyle&);
  const TGet size = [](const TRDStyle& s) { return s.TextStyles()[0].Size; };
  const TGet vshift = [](const TRDStyle& s) { return s.TextStyles()[0].VShift; };
  const TGet scale = [](const TRDStyle& s) { return s.TextStyles()[0].CharScale; };
  const TGet spacing = [](const TRDStyle& s) { return s.TextStyles()[0].CharSpacing; };
  const TGet left = [](const TRDStyle& s) { return s.ParaStyles()[0].LeftIndent; };
  const TGet first = [](const TRDStyle& s) { return s.ParaStyles()[0].FirstIndent; };
  const TGet before = [](const TRDStyle& s) { return s.ParaStyles()[0].SpaceBefore; };
  const TGet lineSpacing = [](const TRDStyle& s) { return s.ParaStyles()[0].LineSpacing; };
  const TGet borderWidth = [](const TRDStyle& s) { return s.ParaStyles()[0].Border.Width; };
  const TGet internalWidth = [](const TRDStyle& s) { return s.ParaStyles()[0].Border.InternalWidth; };
  const TGet borderTop = [](const TRDStyle& s) { return s.ParaStyles()[0].Border.BorderOffsets.Top; };
  const TGet backLeft = [](const TRDStyle& s) { return s.ParaStyles()[0].Background.BorderOffsets.Left; };
  const TGet levelLeft = [](const TRDStyle& s) { return s.ListStyles()[0].Levels[0].LeftIndent; };
  const TGet levelFirst = [](const TRDStyle& s) { return s.ListStyles()[0].Levels[0].FirstIndent; };
  const TGet levelMarker = [](const TRDStyle& s) { return s.ListStyles()[0].Levels[0].MarkerIndent; };
  const TGet markerHeight = [](const TRDStyle& s) { return s.ListStyles()[0].Levels[0].MarkerFont().Height(); };
  const int defaultMarkerHeight = TRDMarkerFont().Height();
  struct Row {
    TKind kind;
    const char* name;
    int32_t value;
    TGet get;
    int loaded;
  };
  const Row rows[] = {
      // Text size in points: 1 to 1638.
      {Text, "Size", 1638, size, 1638},
      {Text, "Size", INT_MAX, size, 10},
      {Text, "Size", 0, size, 10},
      // Vertical shift in percent of the text height: -1000 to 1000.
      {Text, "VShift", -1000, vshift, -1000},
      {Text, "VShift", INT_MIN, vshift, 0},
      // Character scale 1 to 1000 percent, spacing -1000 to 1000 pixels.
      {Text, "CharScale", 0, scale, 100},
      {Text, "CharSpacing", 1001, spacing, 0},
      // Indents and offsets: -10000 to 10000.
      {Para, "LeftIndent", 10000, left, 10000},
      {Para, "LeftIndent", 100000000, left, 0},
      {Para, "FirstIndent", INT_MIN, first, 0},
      {Para, "Border.BorderOffsets.Top", 10001, borderTop, 0},
      {Para, "Background.BorderOffsets.Left", -2000000000, backLeft, 0},
      // Space before and after and line spacing: 0 to 10000.
      {Para, "SpaceBefore", -1, before, 0},
      {Para, "LineSpacing", INT_MAX, lineSpacing, 100},
      // Border widths: 0 to 100 pixels.
      {Para, "Border.Width", 100, borderWidth, 100},
      {Para, "Border.Width", -1, borderWidth, 1},
      {Para, "Border.InternalWidth", INT_MAX, internalWidth, 1},
      {Level, "LeftIndent", INT_MAX, levelLeft, 0},
      {Level, "FirstIndent", -10001, levelFirst, 10},
      {Level, "MarkerIndent", -10000, levelMarker, -10000},
      // A marker font's height: that of the largest text size either way.
      {Level, "Font.Height", -2184, markerHeight, -2184},
      {Level, "Font.Height", 2185, markerHeight, defaultMarkerHeight},
      {Level, "Font.Height", INT_MIN, markerHeight, defaultMarkerHeight},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.name) + "=" + std::to_string(row.value));
    for (const bool afterAnother : {false, true}) {
      // A value within the bounds first changes nothing: the default is the
      // property's, not what the stream gave before.
      const auto into = read(row.kind, [&](TPropertyWriter& w) {
        if (afterAnother) w.WriteInteger(row.name, row.kind == Level && row.get == markerHeight ? -20 : 20);
        w.WriteInteger(row.name, row.value);
      });
      EXPECT_EQ(row.get(*into), row.loaded);
      EXPECT_EQ(data.Warnings.Word(), row.loaded == row.value ? 0 : 0x80);
    }
  }

  // Font names, of text styles and of marker fonts: at most the platform's
  // 31 characters; a longer one loads as "Arial".
  const std::string longest(31, 'N'), longer(32, 'N');
  const struct {
    TKind kind;
    const char* name;
    std::string value, loaded;
  } names[] = {
      {Text, "FontName", longest, longest},
      {Text, "FontName", longer, "Arial"},
      {Text, "FontName", std::string(1 << 20, 'N'), "Arial"},
      {Level, "Font.Name", longest, longest},
      {Level, "Font.Name", longer, "Arial"},
  };
  for (const auto& row : names) {
    SCOPED_TRACE(std::string(row.name) + " of " + std::to_string(row.value.size()));
    for (const bool afterAnother : {false, true}) {
      const auto into = read(row.kind, [&](TPropertyWriter& w) {
        if (afterAnother) w.WriteString(row.name, "Courier New");
        w.WriteString(row.name, row.value);
      });
      EXPECT_EQ(row.kind == Text ? into->TextStyles()[0].FontName : into->ListStyles()[0].Levels[0].MarkerFont().Name(),
                row.loaded);
      EXPECT_EQ(data.Warnings.Word(), row.loaded == row.value ? 0 : 0x80);
    }
  }
}

TEST(RDStreamCodec, BodiesOfPicturesAndControls) {
  std::unique_ptr<TBitmapGraphic> bitmap = testing::SmallBitmap(0x102030);
  const std::string bytes = bitmap->SaveToBytes();
  EXPECT_EQ(GraphicToHex(*bitmap), BytesToHex(bytes));
  std::string chunk;
  WriteGraphicBinary(chunk, *bitmap);
  EXPECT_EQ(chunk.substr(4), bytes);
  EXPECT_EQ(Int32LEAt(chunk, 0), static_cast<int32_t>(bytes.size()));

  TBitmapGraphic loaded;
  EXPECT_TRUE(LoadGraphicFromRaw(bytes, loaded));
  EXPECT_EQ(loaded.SaveToBytes(), bytes);
  TBitmapGraphic fromHex;
  std::string hex = GraphicToHex(*bitmap);
  for (char& c : hex) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_TRUE(LoadGraphicFromHex(hex, fromHex));  // either case
  EXPECT_FALSE(LoadGraphicFromHex(hex.substr(1), fromHex));
  EXPECT_FALSE(LoadGraphicFromRaw("not a picture", fromHex));

  TTestControl control;
  control.Caption = "Go";
  control.height = 60;
  TTestControl back;
  EXPECT_TRUE(LoadComponentFromHex(ComponentToHex(control), back));
  EXPECT_EQ(back.Caption, "Go");
  EXPECT_EQ(back.height, 60);
  std::string controlChunk;
  WriteComponentBinary(controlChunk, control);
  EXPECT_TRUE(LoadComponentFromRaw(controlChunk.substr(4), back));
  EXPECT_FALSE(LoadComponentFromHex("ABC", back));
  EXPECT_FALSE(LoadComponentFromRaw("garbage", back));
}

}  // namespace
}  // namespace richdoc
