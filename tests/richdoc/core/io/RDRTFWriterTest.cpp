// RTF output: the header with its font and colour tables, the character
// and paragraph properties of the styles, breaks, bookmarks, hyperlinks,
// pictures and rules, lists with their tables and overrides, Unicode text,
// selections, the owner's hooks, the style sheet, files saved atomically,
// and a whole styled document that is 7-bit text with balanced groups
// (written under the test output for a person to open in a word
// processor).
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdint>
#include <map>
#include <regex>
#include <set>
#include <stdexcept>

#include "platform/core/Files.h"
#include "richdoc/core/base/RDPictureRTF.h"
#include "richdoc/core/io/RDRTFProps.h"
#include "richdoc/core/io/RDRTFWriter.h"
#include "richdoc/core/items/RDBreakItem.h"
#include "richdoc/core/items/RDBulletItem.h"
#include "richdoc/core/items/RDGraphicItem.h"
#include "richdoc/core/items/RDMarkerItem.h"
#include "richdoc/core/select/RDCopy.h"
#include "richdoc/core/style/RDListStyle.h"
#include "tests/TestSupport.h"
#include "tests/richdoc/core/items/ItemTestSupport.h"

namespace richdoc {
namespace {

using testing::TTestData;
using Strings = std::vector<std::string>;

// The header of a document in the default style sheet (one font, the
// seventeen fixed colours) and the Unicode skip count after it.
const std::string kDefaultHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\\deflang1024\\deflangfe1024"
    "{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}"
    "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green255\\blue255;"
    "\\red0\\green255\\blue0;\\red255\\green0\\blue255;\\red255\\green0\\blue0;\\red255\\green255\\blue0;"
    "\\red255\\green255\\blue255;\\red0\\green0\\blue128;\\red0\\green128\\blue128;\\red0\\green128\\blue0;"
    "\\red128\\green0\\blue128;\\red128\\green0\\blue0;\\red128\\green128\\blue0;\\red128\\green128\\blue128;"
    "\\red192\\green192\\blue192;}\r\n\\uc1";
// The properties of a paragraph in the default paragraph style.
const std::string kPlainPara = "\\pard\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\itap0";

// UTF-16 code units (little-endian) of a text.
std::string Utf16(std::u16string_view text) {
  std::string out;
  for (char16_t unit : text) {
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
  }
  return out;
}

// Whether text holds only 7-bit characters (no control characters but CR
// and LF) and its groups are balanced (escaped braces not counted).
::testing::AssertionResult IsPlainRTF(const std::string& text) {
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80 || (c < 0x20 && c != '\r' && c != '\n'))
      return ::testing::AssertionFailure() << "byte " << int(c) << " at " << i;
    if (c == '\\') {
      ++i;  // an escaped character, or the first letter of a control word
    } else if (c == '{') {
      ++depth;
    } else if (c == '}' && --depth < 0) {
      return ::testing::AssertionFailure() << "unopened group at " << i;
    }
  }
  if (depth != 0) return ::testing::AssertionFailure() << depth << " groups left open";
  return ::testing::AssertionSuccess();
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A document whose owner hooks are fields, and whose saved range is set by
// the test.
class TRTFData : public TTestData {
 public:
  TRTFData() { Style = &Sheet; }
  ~TRTFData() override { Clear(); }

  TRDStyle Sheet;
  TRDRTFOptions RTFOptions = kDefaultRTFOptions;
  TRDBiDiMode BiDi = rdbdUnspecified;
  TRDItemRange Range{0, 0, -1, 0};
  bool UseRange = false;
  // Hyperlink targets and extras by item; jump numbers asked for.
  std::map<int, std::pair<std::string, std::string>> Links;
  std::vector<int> LinkIds;
  // Replaced items; the owner's extra RTF for the header and text styles.
  std::map<int, std::string> Replaced;
  std::string HeaderExtra, StyleExtra;
  std::vector<std::string> ExtrasAsked;
  std::set<std::string> PathsAsked;

  TRDRTFOptions GetRTFOptions() const override { return RTFOptions; }
  TRDBiDiMode GetBiDiMode() const override { return BiDi; }
  TRDItemRange GetSaveRange(bool selectionOnly) const override {
    return UseRange && selectionOnly ? Range : TTestData::GetSaveRange(selectionOnly);
  }
  void DoWriteHyperlink(int id, TCustomRDData* rdData, int itemNo, TRDSaveFormat format, std::string& target,
                        std::string& extras) override {
    EXPECT_EQ(rdData, this);
    EXPECT_EQ(format, rdsfRTF);
    LinkIds.push_back(id);
    auto it = Links.find(itemNo);
    if (it == Links.end()) return;
    target = it->second.first;
    extras = it->second.second;
  }
  bool DoSaveItemToFile(const std::string& path, TCustomRDData*, int itemNo, TRDSaveFormat format, bool,
                        std::string& out) override {
    EXPECT_EQ(format, rdsfRTF);
    PathsAsked.insert(path);
    auto it = Replaced.find(itemNo);
    if (it == Replaced.end()) return false;
    out = it->second;
    return true;
  }
  std::string DoSaveRTFExtra(TRDRTFSaveArea area, const TCustomRDInfo* obj, int index1, int index2,
                             bool inStyleSheet) override {
    ExtrasAsked.push_back(std::to_string(area) + ":" + (obj ? obj->StyleName : "-") + ":" + std::to_string(index1) +
                          ":" + std::to_string(index2) + ":" + (inStyleSheet ? "sheet" : "body"));
    return area == rdrtfsDocument ? HeaderExtra : StyleExtra;
  }

  // A paragraph; text continuing its line; after a line break.
  void Para(std::string_view text, int styleNo = 0, int paraNo = 0) { AddTextItemNoTag(text, styleNo, paraNo); }
  void Same(std::string_view text, int styleNo = 0) { AddTextItemNoTag(text, styleNo, -1); }
  void LineBreak(std::string_view text) {
    auto item = CreateDefaultTextItem(this);
    SetItemLineBreak(*item, true);
    AppendItem(std::string(text), std::move(item));
  }
  // A paragraph of UTF-16 text.
  void UnicodePara(std::u16string_view text) {
    auto item = CreateDefaultTextItem(this);
    item->ItemOptions.Include(rdioUnicodeText);
    AppendItem(Utf16(text), std::move(item));
  }
  // A listed paragraph: its marker and a text.
  TRDMarkerItemInfo* ListPara(int listNo, int level, std::string_view text, int startFrom = 0, bool reset = false) {
    auto marker = std::make_unique<TRDMarkerItemInfo>(this, listNo, level, startFrom, reset);
    TRDMarkerItemInfo* raw = marker.get();
    AppendItem("", std::move(marker));
    Same(text);
    return raw;
  }
  void Selection(int startItem, int startOffs, int endItem, int endOffs) {
    UseRange = true;
    Range = {startItem, startOffs, endItem, endOffs};
  }

  std::string Rtf(bool selectionOnly = false, TColor color = clWindow) {
    std::string out;
    EXPECT_TRUE(SaveRTFToStream("/docs/", out, selectionOnly, nullptr, color));
    EXPECT_TRUE(IsPlainRTF(out)) << out;
    return out;
  }
  // What follows the header.
  std::string Body(bool selectionOnly = false) {
    const std::string rtf = Rtf(selectionOnly);
    const size_t at = rtf.find("\r\n\\uc");
    return at == std::string::npos ? rtf : rtf.substr(at + 6);
  }
};

// A list style of decimal levels whose level n shows the numbers of
// levels 0..n each followed by a full stop; text 24 pixels in, the marker
// 8 pixels in (4 more a level).
TRDListInfo& AddDecimalList(TRDStyle& sheet, int levels) {
  TRDListInfo* list = sheet.ListStyles().Add();
  std::string format;
  for (int n = 0; n < levels; ++n) {
    TRDListLevel* level = list->Levels.Add();
    format += "%" + std::to_string(n) + ":s.";
    level->ListType = rdlstDecimal;
    level->FormatString = format;
    level->LeftIndent = 24 + 4 * n;
    level->FirstIndent = 16;
    level->MarkerIndent = 8 + 4 * n;
  }
  return *list;
}

// --- The whole output -----------------------------------------------------------------

TEST(RDRTFWriter, EmptyDocumentAndEmptyRangeWriteNothing) {
  TRTFData data;
  EXPECT_EQ(data.Rtf(), "");
  data.Para("text");
  data.Selection(0, 0, -1, 0);
  EXPECT_EQ(data.Rtf(true), "");  // no selection
  // Without a style sheet nothing can be written.
  data.Style = nullptr;
  std::string out;
  EXPECT_FALSE(data.SaveRTFToStream("", out, false, nullptr, clWindow));
}

TEST(RDRTFWriter, OneParagraphInTheDefaultSheet) {
  TRTFData data;
  data.Para("Hello");
  EXPECT_EQ(data.Rtf(), kDefaultHeader + "\r\n" + kPlainPara + "\\plain \\f0\\fs20 Hello}");
}

TEST(RDRTFWriter, FontTableAndEscapedNames) {
  TRTFData data;
  TFontInfos& styles = data.Sheet.TextStyles();
  styles[1].FontName = "Odd{Name};\\X";
  styles[2].FontName = "ARIAL";  // the same font as style 0
  styles[3].FontName = "Arial";
  styles[3].Charset = 204;  // another charset: another font
  styles[4].FontName = "Caf\xE9";
  styles[5].Charset = 178;  // a charset without a language
  data.Para("a", 3);
  data.Para("b", 2);
  const std::string rtf = data.Rtf();
  // Fonts of the default charset are ANSI fonts: the text is code page
  // 1252, not the reader's system code page.
  EXPECT_TRUE(Has(rtf,
                  "{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset0 Odd\\{Name\\}\\'3b\\\\X;}"
                  "{\\f2\\fnil\\fcharset204 Arial;}{\\f3\\fnil\\fcharset0 Caf\\'e9;}{\\f4\\fnil\\fcharset178 Arial;}}"))
      << rtf;
  // A run of style 3 (Russian: its language), of style 2 (font 0).
  EXPECT_TRUE(Has(rtf, "\\plain \\f2\\i\\lang1049\\fs20\\cf13 a")) << rtf;
  EXPECT_TRUE(Has(rtf, "\\plain \\f0\\b\\fs20\\cf9 b")) << rtf;
  data.Para("c", 5);
  EXPECT_TRUE(Has(data.Rtf(), "\\plain \\f4\\ul\\fs20\\cf11 c"));
}

TEST(RDRTFWriter, ColourTableFromStylesItemsAndTheDocument) {
  TRTFData data;
  data.Sheet.TextStyles()[0].BackColor = 0x123456;
  data.Sheet.TextStyles()[4].HoverColor = 0x0000FF;  // a fixed colour: not again
  data.Sheet.TextStyles()[5].HoverBackColor = plat::clHighlight;
  TParaInfo& para = data.Sheet.ParaStyles()[1];
  para.Background.Color = 0x010203;
  para.Border.Color = 0x040506;  // no border: not in the table
  data.Para("x");
  data.AppendItem("", std::make_unique<TRDBreakItemInfo>(&data, 1, rdbsLine, 0x0A0B0C));
  const std::string rtf = data.Rtf(false, 0x665544);
  const std::string fixed = "\\red128\\green128\\blue128;\\red192\\green192\\blue192;";
  const std::string system = "\\red" + std::to_string(plat::ColorToRGB(plat::clHighlight) & 0xFF);
  EXPECT_TRUE(Has(rtf, fixed + "\\red86\\green52\\blue18;" + system)) << rtf;
  EXPECT_TRUE(Has(rtf, "\\red3\\green2\\blue1;\\red12\\green11\\blue10;\\red68\\green85\\blue102;}")) << rtf;
  EXPECT_FALSE(Has(rtf, "\\red6\\green5\\blue4;"));
  // The rule refers to its colour.
  EXPECT_TRUE(Has(rtf, "\\brdrcf20\\par")) << rtf;
  // The window colour is not added.
  EXPECT_EQ(Count(data.Rtf(false, clWindow), ";\\red"), Count(rtf, ";\\red") - 1);
}

TEST(RDRTFWriter, CharacterPropertiesOfTextStyles) {
  struct Case {
    std::function<void(TFontInfo&)> Set;
    std::string Expected;
    std::string After = "";  // after the text
  };
  const Case cases[] = {
      {[](TFontInfo&) {}, "\\f0\\fs20 "},
      {[](TFontInfo& f) { f.Style = plat::fsBold | plat::fsItalic | plat::fsUnderline | plat::fsStrikeOut; },
       "\\f0\\b\\i\\ul\\strike\\fs20 "},
      {[](TFontInfo& f) { f.Size = 12; }, "\\f0\\fs24 "},
      // Raised and lowered text: twice as large, as the reader makes it
      // smaller; ended before the next run.
      {[](TFontInfo& f) { f.VShift = 30; }, "\\f0\\super\\fs40 ", "\\nosupersub"},
      {[](TFontInfo& f) { f.VShift = -30; }, "\\f0\\sub\\fs40 ", "\\nosupersub"},
      {[](TFontInfo& f) { f.CharScale = 150; }, "\\f0\\charscalex150\\fs20 "},
      {[](TFontInfo& f) { f.CharSpacing = 2; }, "\\f0\\expndtw30\\fs20 "},
      {[](TFontInfo& f) { f.StyleEx.Include(rdfsAllCaps); }, "\\f0\\caps\\fs20 "},
      {[](TFontInfo& f) { f.BiDiMode = rdbdRightToLeft; }, "\\f0\\rtlch\\fs20 "},
      {[](TFontInfo& f) { f.BiDiMode = rdbdLeftToRight; }, "\\f0\\ltrch\\fs20 "},
      {[](TFontInfo& f) { f.Color = 0x0000FF; }, "\\f0\\fs20\\cf6 "},
      {[](TFontInfo& f) { f.Color = 0x000000; }, "\\f0\\fs20\\cf1 "},
      // No colour at all: nothing (the automatic colour).
      {[](TFontInfo& f) { f.Color = clNone; }, "\\f0\\fs20 "},
      {[](TFontInfo& f) { f.BackColor = 0x00FFFF; }, "\\f0\\fs20\\chcbpat7 "},
      // Style 0's own charset needs no language (see the font table).
      {[](TFontInfo& f) { f.Charset = 161; }, "\\f0\\fs20 "},
  };
  for (const Case& c : cases) {
    TRTFData data;
    c.Set(data.Sheet.TextStyles()[0]);
    data.Para("t");
    EXPECT_EQ(data.Body(), "\r\n" + kPlainPara + "\\plain " + c.Expected + "t" + c.After + "}") << c.Expected;
  }
}

TEST(RDRTFWriter, TextStyleNumbersPastTheSheetUseStyleZero) {
  TRTFData data;
  data.Sheet.TextStyles()[0].Size = 14;
  data.Para("x", 40);
  EXPECT_TRUE(Has(data.Body(), "\\plain \\f0\\fs28 x}"));
}

TEST(RDRTFWriter, ParagraphPropertiesInTwips) {
  struct Case {
    std::function<void(TParaInfo&)> Set;
    std::string Expected;
  };
  const Case cases[] = {
      {[](TParaInfo& p) { p.Alignment = rdaRight; }, "\\pard\\fi0\\li0\\qr\\ri0\\sb0\\sa0\\itap0"},
      {[](TParaInfo& p) { p.Alignment = rdaCenter; }, "\\pard\\fi0\\li0\\qc\\ri0\\sb0\\sa0\\itap0"},
      {[](TParaInfo& p) { p.Alignment = rdaJustify; }, "\\pard\\fi0\\li0\\qj\\ri0\\sb0\\sa0\\itap0"},
      {[](TParaInfo& p) {
         p.FirstIndent = -10;
         p.LeftIndent = 20;
         p.RightIndent = 4;
         p.SpaceBefore = 3;
         p.SpaceAfter = 7;
       },
       "\\pard\\fi-150\\li300\\ql\\ri60\\sb45\\sa105\\itap0"},
      {[](TParaInfo& p) { p.LineSpacing = 150; }, "\\pard\\sl360\\slmult1\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\itap0"},
      {[](TParaInfo& p) { p.LineSpacing = 100; }, kPlainPara},
      // Pixels between lines are no percent spacing.
      {[](TParaInfo& p) {
         p.LineSpacing = 150;
         p.LineSpacingType = rdlsSpaceBetween;
       },
       kPlainPara},
      {[](TParaInfo& p) { p.Options = {rdpaoKeepLinesTogether, rdpaoKeepWithNext}; },
       "\\pard\\keep\\keepn\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\itap0"},
      {[](TParaInfo& p) { p.BiDiMode = rdbdRightToLeft; }, "\\pard\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\rtlpar\\itap0"},
      {[](TParaInfo& p) { p.Background.Color = 0xFF00FF; },
       "\\pard\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\cbpat5\\itap0"},
      // Each visible side: its word, the kind, padding, colour, width.
      {[](TParaInfo& p) {
         p.Border.Style = rdbSingle;
         p.Border.Color = 0x0000FF;
         p.Border.Width = 2;
         p.Border.BorderOffsets.Left = 1;
         p.Border.BorderOffsets.Bottom = 3;
         p.Border.VisibleBorders.Top = false;
       },
       "\\pard\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\brdrbtw\\brdrl\\brdrs\\brsp15\\brdrcf6\\brdrw30"
       "\\brdrr\\brdrs\\brsp0\\brdrcf6\\brdrw30\\brdrb\\brdrs\\brsp45\\brdrcf6\\brdrw30\\itap0"},
      // The thick kinds: width doubled, turned round on the far sides.
      {[](TParaInfo& p) {
         p.Border.Style = rdbThickInside;
         p.Border.VisibleBorders = {false, true, true, false};  // left, right, top, bottom
       },
       "\\pard\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\brdrbtw\\brdrt\\brdrthtnmg\\brsp0\\brdrcf0\\brdrw30"
       "\\brdrr\\brdrtnthmg\\brsp0\\brdrcf0\\brdrw30\\itap0"},
      {[](TParaInfo& p) {
         p.Border.Style = rdbDouble;
         p.Border.VisibleBorders = {false, false, false, true};
       },
       "\\pard\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\brdrbtw\\brdrb\\brdrdb\\brsp0\\brdrcf0\\brdrw15\\itap0"},
      // A border without a colour is none.
      {[](TParaInfo& p) {
         p.Border.Style = rdbTriple;
         p.Border.Color = clNone;
       },
       kPlainPara},
  };
  for (const Case& c : cases) {
    TRTFData data;
    c.Set(data.Sheet.ParaStyles()[0]);
    data.Para("p");
    EXPECT_EQ(data.Body(), "\r\n" + c.Expected + "\\plain \\f0\\fs20 p}") << c.Expected;
  }
}

TEST(RDRTFWriter, ParagraphsLineBreaksAndPageBreaks) {
  TRTFData data;
  data.Para("a");
  data.Same("b", 1);
  data.LineBreak("c");
  data.Para("d", 0, 1);
  data.SetPageBreakBefore(3, true);
  data.AppendItem("", std::make_unique<TRDBreakItemInfo>(&data, 1, rdbsLine, clNone));
  data.SetPageBreakBefore(4, true);
  data.Para("e");
  data.Para("");  // an empty last paragraph is ended
  const std::string rule = "\\pard\\plain\\fs6\\brdrb\\brdrs\\brdrw15\\brdrcf0\\par\\pard";
  EXPECT_EQ(data.Body(),
            "\r\n" + kPlainPara + "\\plain \\f0\\fs20 a\\plain \\f0\\b\\fs20\\cf2 b" +  //
                "\r\n\\line\\plain \\f0\\fs20 c" +                                    //
                "\r\n\\par\\page\\pard\\fi0\\li0\\qc\\ri0\\sb0\\sa0\\itap0\\plain \\f0\\fs20 d" +
                "\r\n\\page" + rule +  // a rule ends the paragraph before it itself
                "\r\n\\par" + kPlainPara + "\\plain \\f0\\fs20 e" +  //
                "\r\n\\par" + kPlainPara + "\\plain \\f0\\fs20 \\par}");
}

// A page break on the first paragraph written (the document's, or the
// selection's) would open the output with a blank page: it is not written,
// and the output is that of the paragraph without it. Later ones are.
TEST(RDRTFWriter, NoPageBreakBeforeTheFirstParagraph) {
  struct Case {
    const char* name;
    bool rule;       // a rule first, else text
    bool selection;  // the selection from the second paragraph on
  };
  for (const Case c : {Case{"text", false, false}, Case{"rule", true, false}, Case{"selection", false, true}}) {
    auto body = [&](bool firstBreaks) {
      TRTFData data;
      if (c.rule)
        data.AppendItem("", std::make_unique<TRDBreakItemInfo>(&data, 1, rdbsLine, clNone));
      else
        data.Para("a");
      data.Para("b");
      data.Para("c");
      data.SetPageBreakBefore(c.selection ? 1 : 0, firstBreaks);
      data.SetPageBreakBefore(2, true);
      if (c.selection) data.Selection(1, 1, 2, 2);
      return data.Body(c.selection);
    };
    const std::string written = body(true);
    EXPECT_EQ(written, body(false)) << c.name;
    EXPECT_EQ(Count(written, "\\page"), 1u) << c.name << ": " << written;
    EXPECT_TRUE(Has(written, "\\par\\page\\pard")) << c.name << ": " << written;
  }
}

TEST(RDRTFWriter, DocumentReadingOrder) {
  TRTFData data;
  data.Para("x");
  data.BiDi = rdbdRightToLeft;
  EXPECT_TRUE(Has(data.Rtf(), "\\deflangfe1024\\rtldoc{\\fonttbl"));
  data.BiDi = rdbdLeftToRight;
  EXPECT_TRUE(Has(data.Rtf(), "\\deflangfe1024\\ltrdoc{\\fonttbl"));
}

TEST(RDRTFWriter, CheckpointsBecomeBookmarks) {
  TRTFData data;
  data.AddPendingCheckpoint("", false, TRDTag());
  data.Para("a");
  data.AddPendingCheckpoint("Chapter 2: {x}", false, TRDTag());
  data.Para("b");
  data.AddPendingCheckpoint("", false, TRDTag());
  data.Para("c");
  data.AddPendingCheckpoint("end", false, TRDTag());  // pending at the end
  const std::string body = data.Body();
  EXPECT_TRUE(Has(body, kPlainPara + "{\\*\\bkmkstart RichDocCheckpoint0}{\\*\\bkmkend RichDocCheckpoint0}\\plain"));
  EXPECT_TRUE(Has(body, "{\\*\\bkmkstart Chapter_2___x_}{\\*\\bkmkend Chapter_2___x_}\\plain"));
  EXPECT_TRUE(Has(body, "{\\*\\bkmkstart RichDocCheckpoint2}"));
  EXPECT_TRUE(Has(body, "c{\\*\\bkmkstart end}{\\*\\bkmkend end}}"));
}

TEST(RDRTFWriter, HyperlinksBecomeFields) {
  TRTFData data;
  data.JumpBase = 100;
  data.Para("see ");
  data.Same("here", 4);  // a jump style
  data.Same("there", 5);
  auto picture = std::make_unique<TRDHotGraphicItemInfo>(
      &data, std::make_unique<TBitmapGraphic>(testing::SolidBitmap(2, 2, testing::kRed)), rdvaBaseline);
  picture->ParaNo = -1;
  picture->JumpID = 1;
  data.AppendItem("", std::move(picture));
  data.GetItem(1)->JumpID = 0;
  data.Links[1] = {"http://example.com/a{b}", ""};
  data.Links[3] = {"", "\\l \"mark\""};
  const std::string body = data.Body();
  EXPECT_EQ(data.LinkIds, (std::vector<int>{100, 100, 101}));
  EXPECT_TRUE(Has(body, "see {\\field{\\*\\fldinst HYPERLINK \"http://example.com/a\\{b\\}\"}{\\fldrslt\\plain "
                        "\\f0\\ul\\fs20\\cf11 here}}\\plain"))
      << body;
  // No target and no extras: plain text.
  EXPECT_TRUE(Has(body, "}}\\plain \\f0\\ul\\fs20\\cf11 there{\\field")) << body;
  EXPECT_TRUE(Has(body, "{\\field{\\*\\fldinst HYPERLINK \"\" \\\\l \"mark\"}{\\fldrslt{\\pict")) << body;
  EXPECT_EQ(body.substr(body.size() - 3), "}}}");
}

TEST(RDRTFWriter, PicturesRulesAndTheOwnersReplacements) {
  TRTFData data;
  data.Para("a");
  auto picture = std::make_unique<TRDGraphicItemInfo>(
      &data, std::make_unique<TBitmapGraphic>(testing::SolidBitmap(10, 4, testing::kBlue)), rdvaBaseline);
  picture->ParaNo = -1;
  picture->width = 20;
  data.AppendItem("", std::move(picture));
  data.AppendItem("", std::make_unique<TRDBreakItemInfo>(&data, 2, rdbsLine, testing::kGreen));
  data.Para("b");
  data.Para("c");
  std::string picturePart;
  WriteRTFPicture(picturePart, *data.GetItem(1)->SelectedGraphic(), 20, 0, kDefaultRTFOptions, 15);
  const std::string body = data.Body();
  EXPECT_TRUE(Has(body, "a" + picturePart + "\r\n\\par" + kPlainPara +
                            "\\pard\\plain\\fs6\\brdrb\\brdrs\\brdrw30\\brdrcf4\\par\\pard\r\n\\par"))
      << body;
  EXPECT_TRUE(Has(picturePart, "{\\pict\\picscalex200\\dibitmap0"));
  // The owner replaces the text of item 3 and the rule.
  data.Replaced[2] = "{RULE}";
  data.Replaced[3] = "B";
  const std::string replaced = data.Rtf();
  EXPECT_EQ(data.PathsAsked, std::set<std::string>{"/docs/"});
  EXPECT_TRUE(Has(replaced, kPlainPara + "{RULE}\r\n")) << replaced;
  EXPECT_TRUE(Has(replaced, "\\plain \\f0\\fs20 B\r\n")) << replaced;
}

TEST(RDRTFWriter, TextForHTMLOnlyAndRawRTF) {
  TRTFData data;
  data.Sheet.TextStyles()[1].Options = {rdteoHTMLCode};
  data.Sheet.TextStyles()[2].Options = {rdteoRTFCode};
  data.Sheet.TextStyles()[3].Options = {rdteoHTMLCode, rdteoRTFCode};
  data.Para("<b>", 1);
  data.Same("{\\b bold}\xE9", 2);
  data.Same("{\\i it}", 3);
  data.Same("{x}\x05");
  const std::string body = data.Body();
  EXPECT_FALSE(Has(body, "<b>"));
  EXPECT_TRUE(Has(body, "\\plain \\f0\\b\\fs20\\cf9 {\\b bold}\\'e9\\plain")) << body;
  EXPECT_TRUE(Has(body, "\\plain \\f0\\i\\fs20\\cf13 {\\i it}\\plain")) << body;
  EXPECT_TRUE(Has(body, "\\plain \\f0\\fs20 \\{x\\}\\'05}")) << body;
}

TEST(RDRTFWriter, UnicodeTextAsUnicodeCharactersWithStandIns) {
  TRTFData data;
  data.UnicodePara(u"a\u00E9\u20AC\u4E2D{\\}\uFFFD\U0001F600z9");
  const std::string text = "a\\u233\\'e9\\u8364\\'80\\u20013?\\{\\\\\\}\\u-3?\\u-10179?\\u-8704?z9";
  EXPECT_EQ(data.Body(), "\r\n" + kPlainPara + "\\plain \\f0\\fs20 " + text + "}");
  // Without the stand-ins no character is skipped after \u, and each
  // number is ended by a blank.
  data.RTFOptions = {};
  const std::string rtf = data.Rtf();
  EXPECT_TRUE(Has(rtf, "}\r\n\\uc0\r\n"));
  EXPECT_TRUE(Has(rtf, "a\\u233 \\u8364 \\u20013 \\{\\\\\\}\\u-3 \\u-10179 \\u-8704 z9}")) << rtf;
  // The selected characters of a Unicode item.
  data.RTFOptions = kDefaultRTFOptions;
  data.Selection(0, 2, 0, 4);
  EXPECT_TRUE(Has(data.Rtf(true), "\\fs20 \\u233\\'e9\\u8364\\'80}"));
}

TEST(RDRTFWriter, SelectionsWriteTheSelectedParts) {
  TRTFData data;
  data.Para("first");
  data.Para("second");
  data.Same("tail");
  data.Para("third");
  // From inside item 0 to inside item 1.
  data.Selection(0, 3, 1, 4);
  EXPECT_EQ(data.Body(true), "\r\n" + kPlainPara + "\\plain \\f0\\fs20 rst\r\n\\par" + kPlainPara +
                                 "\\plain \\f0\\fs20 sec}");
  // A selection that starts at the end of an item and ends at the start of
  // another leaves both out: no empty paragraphs around it.
  data.Selection(0, 6, 3, 1);
  EXPECT_EQ(data.Body(true), "\r\n" + kPlainPara + "\\plain \\f0\\fs20 second\\plain \\f0\\fs20 tail}");
  // Inside one item.
  data.Selection(2, 2, 2, 4);
  EXPECT_EQ(data.Body(true), "\\plain \\f0\\fs20 ai}");
}

TEST(RDRTFWriter, OwnerExtraRTF) {
  TRTFData data;
  data.HeaderExtra = "{\\*\\generator Vantor;}";
  data.StyleExtra = "\\v0";
  data.Para("a", 1);
  data.Para("b", 1);
  const std::string rtf = data.Rtf();
  EXPECT_TRUE(Has(rtf, "}{\\*\\generator Vantor;}\r\n\\uc1")) << rtf;
  EXPECT_TRUE(Has(rtf, "\\plain \\f0\\b\\fs20\\cf2\\v0 a")) << rtf;
  // Asked once for the header and once for the style of the runs.
  EXPECT_EQ(data.ExtrasAsked, (Strings{"4:-:-1:-1:body", "0:Heading:1:-1:body"}));
}

TEST(RDRTFWriter, StyleSheetWhenAsked) {
  TRTFData data;
  data.RTFOptions.Include(rdrtfSaveStyleSheet);
  data.Sheet.ParaStyles()[1].StyleName = "Centred; wide";
  data.Para("a", 1, 1);
  const std::string rtf = data.Rtf();
  EXPECT_TRUE(Has(rtf,
                  "{\\stylesheet{\\s0\\fi0\\li0\\ql\\ri0\\sb0\\sa0 Paragraph Style;}"
                  "{\\s1\\fi0\\li0\\qc\\ri0\\sb0\\sa0 Centred\\'3b wide;}"
                  "{\\*\\cs2\\f0\\fs20 Normal text;}{\\*\\cs3\\f0\\b\\fs20\\cf2 Heading;}"))
      << rtf;
  EXPECT_TRUE(Has(rtf, "{\\*\\cs7\\f0\\ul\\fs20\\cf11 Jump 2;}}\r\n\\uc1")) << rtf;
  // The body refers to the paragraph style and to the character style.
  EXPECT_TRUE(Has(rtf, "\r\n\\pard\\s1\\fi0\\li0\\qc\\ri0\\sb0\\sa0\\itap0\\plain \\cs3\\f0\\b\\fs20\\cf2 a}"))
      << rtf;
}

// --- Lists ------------------------------------------------------------------------------

TEST(RDRTFWriter, ListTablesAndListedParagraphs) {
  TRTFData data;
  AddDecimalList(data.Sheet, 2);
  TRDListInfo* bullets = data.Sheet.ListStyles().Add();
  TRDListLevel* bullet = bullets->Levels.Add();
  bullet->Font().SetName("Symbol");
  bullet->Font().SetColor(0x0000FF);
  data.ListPara(0, 0, "one");
  data.ListPara(0, 1, "one.one");
  data.ListPara(1, 0, "dot");
  data.Para("after");
  const std::string rtf = data.Rtf();

  // The list table: the two-level list with nine levels, the bullet list
  // with one.
  const std::regex lists(
      "\\{\\\\\\*\\\\listtable\\{\\\\list\\\\listtemplateid(\\d+)\r\n"
      "(\\{\\\\listlevel[^\r]*\\}\r\n){9}\\\\listid(\\d+)\\}\r\n"
      "\\{\\\\list\\\\listtemplateid(\\d+)\\\\listsimple1\r\n"
      "\\{\\\\listlevel[^\r]*\\}\r\n\\\\listid(\\d+)\\}\r\n\\}\r\n");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(rtf, m, lists)) << rtf;
  const std::set<std::string> ids{m[1], m[3], m[4], m[5]};
  EXPECT_EQ(ids.size(), 4u);  // unique within the file
  EXPECT_TRUE(Has(rtf,
                  "{\\listlevel\\levelnfc0\\leveljc0\\li360\\fi-240\\jclisttab\\tx600\\levelstartat1"
                  "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}\\f0\\fs16}\r\n"
                  "{\\listlevel\\levelnfc0\\leveljc0\\li420\\fi-240\\jclisttab\\tx660\\levelstartat1"
                  "{\\leveltext\\'04\\'00.\\'01.;}{\\levelnumbers\\'01\\'03;}\\f0\\fs16}\r\n"))
      << rtf;
  // Levels 2 to 8 repeat the last one.
  EXPECT_EQ(Count(rtf, "{\\leveltext\\'04\\'00.\\'01.;}"), 8u);
  // The bullet: its text (one character), no numbers, its own font.
  EXPECT_TRUE(Has(rtf,
                  "{\\listlevel\\levelnfc23\\leveljc0\\li0\\fi0\\jclisttab\\tx150"
                  "{\\leveltext\\'01\\'b7;}{\\levelnumbers;}\\f1\\fs16\\cf6}\r\n"))
      << rtf;
  EXPECT_TRUE(Has(rtf, "{\\f1\\fnil\\fcharset0 Symbol;}"));
  EXPECT_TRUE(Has(rtf, "{\\*\\listoverridetable\r\n{\\listoverride\\listid" + m[3].str() +
                           "\\listoverridecount0\\ls1}\r\n{\\listoverride\\listid" + m[5].str() +
                           "\\listoverridecount0\\ls2}\r\n}\r\n"))
      << rtf;

  // The paragraphs: the level's indents, the marker's list text, its
  // override and level; "\plain" before the paragraph end after a marker.
  const std::string body = rtf.substr(rtf.find("\r\n\\uc1") + 6);
  EXPECT_EQ(body,
            "\r\n\\pard\\li360\\fi-240\\jclisttab\\tx600\\ql\\ri0\\sb0\\sa0\\itap0"
            "{\\listtext\\pard\\plain\\f0\\fs16 1.\\tab}\\ls1\\ilvl0\\plain \\f0\\fs20 one"
            "\r\n\\plain\\par\\pard\\li420\\fi-240\\jclisttab\\tx660\\ql\\ri0\\sb0\\sa0\\itap0"
            "{\\listtext\\pard\\plain\\f0\\fs16 1.1.\\tab}\\ls1\\ilvl1\\plain \\f0\\fs20 one.one"
            "\r\n\\plain\\par\\pard\\li0\\fi0\\jclisttab\\tx150\\ql\\ri0\\sb0\\sa0\\itap0"
            "{\\listtext\\pard\\plain\\f1\\fs16\\cf6 \\'b7\\tab}\\ls2\\ilvl0\\plain \\f0\\fs20 dot"
            "\r\n\\plain\\par" +
                kPlainPara + "\\plain \\f0\\fs20 after}");
}

TEST(RDRTFWriter, RestartedNumberingGetsOverrides) {
  TRTFData data;
  AddDecimalList(data.Sheet, 2);
  AddDecimalList(data.Sheet, 1);
  data.ListPara(0, 0, "a");
  data.ListPara(0, 0, "b", 5, true);
  data.ListPara(0, 0, "c");
  data.ListPara(0, 1, "c1", 3, true);
  data.ListPara(1, 0, "x");
  const std::string rtf = data.Rtf();
  std::smatch m;
  ASSERT_TRUE(std::regex_search(rtf, m, std::regex("\\{\\\\listoverride\\\\listid(\\d+)\\\\listoverridecount0\\\\ls1\\}")));
  const std::string id = m[1];
  EXPECT_TRUE(Has(rtf, "\\ls1}\r\n"
                       "{\\listoverride\\listid" + id +
                           "\\listoverridecount1{\\lfolevel\\listoverridestartat\\levelstartat5}\\ls2}\r\n"
                           "{\\listoverride\\listid" + id +
                           "\\listoverridecount2{\\lfolevel}{\\lfolevel\\listoverridestartat\\levelstartat3}\\ls3}"
                           "\r\n{\\listoverride\\listid"))
      << rtf;
  EXPECT_TRUE(Has(rtf, "\\listoverridecount0\\ls4}\r\n}\r\n")) << rtf;
  // A restarted marker and the markers after it use the new override.
  EXPECT_TRUE(Has(rtf, " 1.\\tab}\\ls1\\ilvl0"));
  EXPECT_TRUE(Has(rtf, " 5.\\tab}\\ls2\\ilvl0"));
  EXPECT_TRUE(Has(rtf, " 6.\\tab}\\ls2\\ilvl0"));
  EXPECT_TRUE(Has(rtf, " 6.3.\\tab}\\ls3\\ilvl1"));
  EXPECT_TRUE(Has(rtf, " 1.\\tab}\\ls4\\ilvl0"));
}

TEST(RDRTFWriter, ListIdentifiersAreDrawnForEachSave) {
  TRTFData data;
  AddDecimalList(data.Sheet, 1);
  AddDecimalList(data.Sheet, 1);
  data.ListPara(0, 0, "a");
  const std::regex idPattern("\\\\list(?:templateid|id)(\\d+)");
  auto ids = [&] {
    const std::string rtf = data.Rtf();
    std::set<std::string> found;
    size_t all = 0;
    for (auto it = std::sregex_iterator(rtf.begin(), rtf.end(), idPattern); it != std::sregex_iterator(); ++it) {
      found.insert((*it)[1]);
      ++all;
    }
    EXPECT_EQ(all, 6u);         // two templates, two lists, two overrides
    EXPECT_EQ(found.size(), 4u);  // the overrides name their lists
    return found;
  };
  const std::set<std::string> first = ids();
  const std::set<std::string> second = ids();
  EXPECT_NE(first, second);
  for (const std::string& id : first) {
    EXPECT_GT(std::stoll(id), 0);
    EXPECT_LT(std::stoll(id), 2147483647);
  }
}

TEST(RDRTFWriter, LevelTextsCountCharactersBeforeEscaping) {
  struct Case {
    TRDListType Type;
    std::string Format;
    std::string Text, Numbers;
  };
  const Case cases[] = {
      {rdlstBullet, "\xB7", "\\'01\\'b7", ""},
      {rdlstBullet, "{;}", "\\'03\\{\\'3b\\}", ""},
      {rdlstDecimal, "{%0:s}", "\\'03\\{\\'00\\}", "\\'02"},
      {rdlstUpperRoman, "%s-%s.", "\\'04\\'00-\\'01.", "\\'01\\'03"},
      {rdlstLowerAlpha, "\xA7%2:s\xA7", "\\'03\\'a7\\'02\\'a7", "\\'02"},
      {rdlstPicture, "x", "\\'00", ""},
      {rdlstImageListCounter, "%0:s", "\\'00", ""},
      // A text longer than its length byte can say is cut.
      {rdlstBullet, std::string(300, 'x'), "\\'ff" + std::string(255, 'x'), ""},
  };
  for (const Case& c : cases) {
    TRTFData data;
    TRDListLevel* level = data.Sheet.ListStyles().Add()->Levels.Add();
    level->ListType = c.Type;
    level->FormatString = c.Format;
    data.Para("x");
    EXPECT_TRUE(Has(data.Rtf(), "{\\leveltext" + c.Text + ";}{\\levelnumbers" + c.Numbers + ";}")) << c.Text;
  }
}

TEST(RDRTFWriter, ListNumberFormatsAndLevelOptions) {
  const std::pair<TRDListType, std::string> formats[] = {
      {rdlstDecimal, "\\levelnfc0\\"},     {rdlstImageListCounter, "\\levelnfc0\\"},
      {rdlstUpperRoman, "\\levelnfc1\\"},  {rdlstLowerRoman, "\\levelnfc2\\"},
      {rdlstUpperAlpha, "\\levelnfc3\\"},  {rdlstLowerAlpha, "\\levelnfc4\\"},
      {rdlstBullet, "\\levelnfc23\\"},     {rdlstPicture, "\\levelnfc23\\"},
      {rdlstImageList, "\\levelnfc23\\"},
  };
  for (const auto& [type, expected] : formats) {
    TRTFData data;
    TRDListLevel* level = data.Sheet.ListStyles().Add()->Levels.Add();
    level->ListType = type;
    level->StartFrom = 3;
    data.Para("x");
    const std::string rtf = data.Rtf();
    EXPECT_TRUE(Has(rtf, expected)) << expected;
    EXPECT_EQ(Has(rtf, "\\levelstartat3"), expected != "\\levelnfc23\\") << expected;
  }
  TRTFData data;
  TRDListLevel* level = data.Sheet.ListStyles().Add()->Levels.Add();
  level->ListType = rdlstDecimal;
  level->MarkerAlignment = rdmaCenter;
  level->Options = {rdloLegalStyleNumbering};
  data.Para("x");
  EXPECT_TRUE(Has(data.Rtf(), "\\leveljc1\\li0\\fi0\\jclisttab\\tx150\\levelstartat1\\levellegal1\\levelnorestart1{"));
  level->MarkerAlignment = rdmaRight;
  level->Options = {rdloLevelReset};
  EXPECT_TRUE(Has(data.Rtf(), "\\leveljc2\\li0\\fi0\\jclisttab\\tx150\\levelstartat1{"));
}

TEST(RDRTFWriter, SelectionInsideAListedParagraphStartsWithItsMarker) {
  TRTFData data;
  AddDecimalList(data.Sheet, 1);
  data.ListPara(0, 0, "first");
  data.ListPara(0, 0, "second", 7, true);
  data.Selection(3, 2, 3, 5);
  EXPECT_EQ(data.Body(true), "{\\listtext\\pard\\plain\\f0\\fs16 7.\\tab}\\ls2\\ilvl0\\plain \\f0\\fs20 eco}");
}

TEST(RDRTFWriter, PictureAndImageMarkers) {
  TRTFData data;
  TRDListInfo* list = data.Sheet.ListStyles().Add();
  TRDListLevel* level = list->Levels.Add();
  level->ListType = rdlstPicture;
  const TBitmapGraphic picture(testing::SolidBitmap(3, 3, testing::kGreen));
  level->SetPicture(&picture);
  data.ListPara(0, 0, "pic");
  std::string expected;
  WriteRTFPicture(expected, *level->Picture(), 0, 0, kDefaultRTFOptions, 15);
  EXPECT_TRUE(Has(data.Body(), "\\itap0" + expected + "\\plain \\f0\\fs20 pic"));
  // A marker of a list that is not there writes nothing.
  TRTFData missing;
  missing.ListPara(3, 0, "none");
  EXPECT_EQ(missing.Body(), "\r\n" + kPlainPara + "\\plain \\f0\\fs20 none}");
}

TEST(RDRTFWriter, ImageListCounterMarkersWriteTheirCountedImage) {
  TRTFData data;
  TCustomImageList images(2, 2);
  for (TColor color : {testing::kRed, testing::kGreen, testing::kBlue}) images.Add(testing::SolidBitmap(2, 2, color));
  TRDListLevel* level = data.Sheet.ListStyles().Add()->Levels.Add();
  level->ListType = rdlstImageListCounter;
  level->SetImageList(&images);
  level->ImageIndex = 1;
  data.ListPara(0, 0, "a");
  data.ListPara(0, 0, "b");
  data.ListPara(0, 0, "c");  // past the images: nothing
  std::string green, blue;
  WriteRTFImageListPicture(green, images, 1, kDefaultRTFOptions);
  WriteRTFImageListPicture(blue, images, 2, kDefaultRTFOptions);
  const std::string body = data.Body();
  EXPECT_TRUE(Has(body, "\\itap0" + green + "\\plain \\f0\\fs20 a"));
  EXPECT_TRUE(Has(body, "\\itap0" + blue + "\\plain \\f0\\fs20 b"));
  EXPECT_TRUE(Has(body, "\\itap0\\plain \\f0\\fs20 c"));
}

// Values a document may bring (read from a stream) stay numbers in range.
TEST(RDRTFWriter, ExtremeValuesStayInRange) {
  TRTFData data;
  TParaInfo& para = data.Sheet.ParaStyles()[0];
  para.LineSpacing = INT32_MAX;
  para.LeftIndent = INT32_MIN;
  para.Border.Style = rdbThickOutside;
  para.Border.Width = INT32_MAX;
  TRDListLevel* level = data.Sheet.ListStyles().Add()->Levels.Add();
  level->ListType = rdlstDecimal;
  level->LeftIndent = INT32_MIN;
  level->MarkerIndent = INT32_MAX;
  level->FirstIndent = INT32_MAX;
  data.Sheet.TextStyles()[0].Size = INT32_MAX;
  data.Sheet.TextStyles()[0].CharSpacing = INT32_MIN;
  data.Para("x");
  data.ListPara(0, 0, "y");
  const std::string rtf = data.Rtf();
  EXPECT_TRUE(Has(rtf, "\\sl5153960752\\slmult1\\fi0\\li-2147483648\\")) << rtf;
  EXPECT_TRUE(Has(rtf, "\\brdrw4294967294")) << rtf;
  EXPECT_TRUE(Has(rtf, "\\li-2147483648\\fi2147483647\\jclisttab\\tx-15")) << rtf;
  EXPECT_TRUE(Has(rtf, "\\expndtw-2147483648\\fs4294967294 ")) << rtf;
}

// --- Files, the clipboard, a styled document ---------------------------------------

TEST(RDRTFWriter, FilesAreSavedAtomically) {
  QTemporaryDir dir;
  const std::string file = dir.path().toStdString() + "/doc.rtf";
  TRTFData data;
  data.Para("saved");
  EXPECT_TRUE(data.SaveRTFToFile(file, false, nullptr, clWindow));
  const std::string bytes = plat::ReadFileBytes(file);
  EXPECT_EQ(bytes, data.Rtf());

  // A writer that fails leaves the file as it was, and no temporary file.
  class TFailingRule : public TRDBreakItemInfo {
   public:
    using TRDBreakItemInfo::TRDBreakItemInfo;
    void SaveRTF(std::string&, TRDItemOwner*, int, const TRDRTFSaveInfo&) override {
      throw std::runtime_error("no RTF");
    }
  };
  data.AppendItem("", std::make_unique<TFailingRule>(&data));
  std::string partial;
  EXPECT_FALSE(data.SaveRTFToStream("", partial, false, nullptr, clWindow));
  EXPECT_FALSE(data.SaveRTFToFile(file, false, nullptr, clWindow));
  EXPECT_EQ(plat::ReadFileBytes(file), bytes);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"doc.rtf"});
  // A folder that is not there.
  EXPECT_FALSE(data.SaveRTFToFile(dir.path().toStdString() + "/none/doc.rtf", false, nullptr, clWindow));
  // The items and the owner are given the file's folder.
  EXPECT_TRUE(data.PathsAsked.count(dir.path().toStdString() + "/"));
}

TEST(RDRTFWriter, TheClipboardsRTFWriterIsRegistered) {
  EXPECT_TRUE(static_cast<bool>(RDCopyWriters().RTF));
}

TEST(RDRTFReaderProperties, DefaultsCopiesAndChecks) {
  TRDRTFReaderProperties props;
  EXPECT_EQ(props.UnicodeMode, rdruNoUnicode);
  EXPECT_EQ(props.TextStyleMode, rdrsUseClosest);
  EXPECT_EQ(props.ParaStyleMode, rdrsUseClosest);
  EXPECT_TRUE(props.SkipHiddenText);
  EXPECT_FALSE(props.IgnorePictures || props.UseHypertextStyles || props.AutoHideTableGridLines ||
               props.LineBreaksAsParagraphs);
  props.SetTextStyleNo(3);
  try {
    props.SetTextStyleNo(-1);
    ADD_FAILURE();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Value must not be negative");
  }
  EXPECT_EQ(props.TextStyleNo(), 3);
  EXPECT_THROW(props.SetParaStyleNo(-5), std::invalid_argument);
  props.UnicodeMode = rdruMixed;
  props.SkipHiddenText = false;
  props.IgnorePictures = true;
  TRDRTFReaderProperties copy;
  copy.Assign(props);
  EXPECT_EQ(copy.UnicodeMode, rdruMixed);
  EXPECT_EQ(copy.TextStyleNo(), 3);
  EXPECT_TRUE(copy.IgnorePictures);
  EXPECT_TRUE(copy.SkipHiddenText);  // not copied
}

// A styled document with a heading, coloured and formatted text, a
// numbered list, a picture, a rule, a page break, a hyperlink and Unicode
// text, saved under the test output for a person to open in a word
// processor.
TEST(RDRTFWriter, StyledDocumentFile) {
  TRTFData data;
  TRDStyle& sheet = data.Sheet;
  sheet.TextStyles()[0].FontName = "Times New Roman";
  sheet.TextStyles()[0].Size = 12;
  sheet.TextStyles()[1].Size = 18;
  sheet.TextStyles()[2].FontName = "Courier New";
  sheet.TextStyles()[3].BackColor = 0x00FFFF;
  TFontInfo* super = sheet.TextStyles().Add();
  super->VShift = 40;
  super->Size = 8;
  TParaInfo* indented = sheet.ParaStyles().Add();
  indented->LeftIndent = 24;
  indented->SpaceBefore = 6;
  indented->SpaceAfter = 6;
  indented->LineSpacing = 150;
  indented->Alignment = rdaJustify;
  indented->Border.Style = rdbSingle;
  indented->Border.Color = 0x808080;
  indented->Border.BorderOffsets = {4, 4, 4, 4};
  indented->Background.Color = 0xF0F0F0;
  TRDListInfo& list = AddDecimalList(sheet, 2);
  list.Levels[1].ListType = rdlstLowerAlpha;
  list.Levels[1].FormatString = "%1:s)";

  data.Para("Vantor time report", 1, 1);
  data.Para("Plain text, ");
  data.Same("bold heading style", 1);
  data.Same(", code, ", 2);
  data.Same("highlighted", 3);
  data.Same(" and E = mc");
  data.Same("2", 6);
  data.Same(" with caf\xE9 and \x80 5.");
  data.Para("A justified, indented paragraph with a border and a grey background, spaced one and a half "
            "lines, long enough to wrap over more than one line in a word processor's page.",
            0, 2);
  data.ListPara(0, 0, "First entry");
  data.ListPara(0, 1, "its detail");
  data.ListPara(0, 1, "another detail");
  data.ListPara(0, 0, "Second entry");
  data.Para("A picture: ");
  plat::TBitmap bitmap = testing::SolidBitmap(48, 32, 0x00A0FF);
  bitmap.Canvas().Brush().SetColor(0x804000);
  bitmap.Canvas().FillRect(plat::Rect(8, 8, 40, 24));
  auto picture =
      std::make_unique<TRDGraphicItemInfo>(&data, std::make_unique<TBitmapGraphic>(bitmap), rdvaBaseline);
  picture->ParaNo = -1;
  data.AppendItem("", std::move(picture));
  data.AppendItem("", std::make_unique<TRDBreakItemInfo>(&data, 2, rdbsLine, 0x0000C0));
  data.Para("This paragraph starts a new page. See ");
  data.Same("the Vantor site", 4);
  data.Links[data.ItemCount() - 1] = {"http://example.com/vantor", ""};
  data.Same(".");
  data.SetPageBreakBefore(data.ItemCount() - 3, true);
  data.UnicodePara(u"Unicode: \u0141\u00F3d\u017A, \u0395\u03BB\u03BB\u03AC\u03B4\u03B1, \u65E5\u672C");
  data.Para("The end.", 0, 1);

  const std::string rtf = data.Rtf();
  EXPECT_TRUE(IsPlainRTF(rtf));
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252", 0), 0u);
  EXPECT_TRUE(Has(rtf, "\\plain \\f1\\super\\fs32 2\\nosupersub\\plain "));
  EXPECT_TRUE(Has(rtf, "\\par\\page\\pard"));
  EXPECT_TRUE(Has(rtf, "{\\listtext\\pard\\plain\\f1\\fs16 b)\\tab}\\ls1\\ilvl1"));
  EXPECT_TRUE(Has(rtf, "{\\pict"));
  EXPECT_TRUE(Has(rtf, "\\u321?\\u243\\'f3"));

  const std::string dir = testsupport::OutputDir() + "/rtf";
  QDir().mkpath(QString::fromStdString(dir));
  ASSERT_TRUE(data.SaveRTFToFile(dir + "/styled-document.rtf", false, nullptr, clWindow));
}

}  // namespace
}  // namespace richdoc
