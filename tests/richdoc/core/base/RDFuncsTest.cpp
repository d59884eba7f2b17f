// Similarity scores, text helpers for RTF and HTML, charset languages,
// colour modes and device scaling.
#include <gtest/gtest.h>

#include <climits>

#include "platform/draw/RecordingCanvas.h"
#include "richdoc/core/base/RDFuncs.h"

namespace richdoc {
namespace {

// Each row is a charset and the language the table maps it to; 2, 238 and 255 give 1024, while 1,
// 178 and 186 give 0.
TEST(CharsetLanguages, Table) {
  const int table[][2] = {{0, 1033},   {1, 0},      {178, 0},    {186, 0},    {128, 1041}, {129, 1042},
                          {130, 2066}, {134, 2052}, {136, 1028}, {161, 1032}, {162, 1055}, {163, 1066},
                          {177, 1037}, {204, 1049}, {222, 1054}, {238, 1024}, {2, 1024},   {255, 1024}};
  for (const auto& row : table) EXPECT_EQ(CharsetToLanguage(row[0]), row[1]) << row[0];
  EXPECT_EQ(CharsetToLCID(1033), 1033);
  // 2052 is 0x0804: its low ten bits, 0x004, with sublanguage 1 above them give 0x0404. 2066
  // (0x0812) likewise gives 0x0412, and 1033 (0x0409) already has sublanguage 1.
  EXPECT_EQ(CharsetToLCID(2052), 0x0404);  // the primary language with the default sublanguage
  EXPECT_EQ(CharsetToLCID(2066), 0x0412);
}

TEST(ValueSimilarity, Table) {
  struct Case {
    int32_t a, b, weight;
    int64_t expected;
  };
  // Each expected score fits weight × (1 − |a − b| / |a|), with |a| taken as 1 when a is 0. So 10
  // and 15 give 1000 × (1 − 5/10) = 500, and 0 and 3 give 1000 × (1 − 3) = −2000.
  const Case cases[] = {
      {10, 10, 1000, 1000},
      {10, 15, 1000, 500},
      {0, 0, 1000, 1000},
      {0, 3, 1000, -2000},
      {10, 30, 1000, -1000},
      {-10, -5, 1000, 500},
      {4, 5, 10, 8},   // 7.5 rounds to the even 8
      {8, 5, 10, 6},   // 6.25
      {4, 3, 2, 2},    // 1.5 rounds to 2
      {4, 5, 2, 2},    // 1.5
      {8, 7, 4, 4},    // 3.5 rounds to 4
      {8, 9, 20, 18},  // 17.5 rounds to 18
      {8, 11, 4, 2},   // 2.5 rounds to the even 2
  };
  for (const Case& c : cases)
    EXPECT_EQ(ValueSimilarity(c.a, c.b, c.weight), c.expected) << c.a << " " << c.b << " " << c.weight;
}

// Quotients that fall exactly on a half round to the even neighbour, also where
// the quotient has no exact binary form (a sixth, a tenth, a twelfth of the weight).
TEST(ValueSimilarity, ExactHalvesRoundToEven) {
  struct Case {
    int32_t a, b, weight;
    int64_t expected;
  };
  // Each case lands exactly on a half: 6 and −1 with weight 3 give 3 × (1 − 7/6) = −0.5, which
  // rounds to 0.
  const Case cases[] = {
      {6, -1, 3, 0},     // -0.5
      {6, -1, -3, 0},    // 0.5
      {-6, 1, 3, 0},     // -0.5
      {6, 1, 9, 2},      // 1.5
      {6, 11, -9, -2},   // -1.5
      {6, -5, 9, -8},    // -7.5
      {-6, 7, -3, 4},    // 3.5
      {10, -1, 5, 0},    // -0.5
      {-10, 1, -5, 0},   // 0.5
      {12, -10, 9, -8},  // -7.5
      {-12, -7, 6, 4},   // 3.5
      {-12, -2, 9, 2},   // 1.5
      {-12, 5, -6, 2},   // 2.5
      {-12, 10, 9, -8},  // -7.5
      {4, 3, 2, 2},      // 1.5
      {8, 11, 4, 2},     // 2.5
  };
  for (const Case& c : cases)
    EXPECT_EQ(ValueSimilarity(c.a, c.b, c.weight), c.expected) << c.a << " " << c.b << " " << c.weight;
  // 1073741823.5 at the ends of the range.
  EXPECT_EQ(ValueSimilarity(INT32_MIN, INT32_MIN + 1, 1 << 30), 1073741824);
  // A negative weight mirrors the score: −1073741823.5 rounds to the even −1073741824.
  EXPECT_EQ(ValueSimilarity(INT32_MIN, INT32_MIN + 1, -(1 << 30)), -1073741824);
}

// Extreme values give a 64-bit score, never a wrapped one.
TEST(ValueSimilarity, ExtremesDoNotOverflow) {
  // With a at 0 the whole difference counts: (1 − 2^31) × (2^31 − 1) is about −4.6 × 10^18, far
  // outside 32 bits.
  EXPECT_EQ(ValueSimilarity(0, INT32_MIN, INT32_MAX), (1 - 2147483648LL) * 2147483647LL);
  EXPECT_EQ(ValueSimilarity(0, INT32_MAX, INT32_MAX), (1 - 2147483647LL) * 2147483647LL);
  EXPECT_LT(ValueSimilarity(1, INT32_MIN, INT32_MAX), -4000000000000000000LL);
  EXPECT_LT(ValueSimilarity(-1, INT32_MAX, INT32_MAX), -4000000000000000000LL);
}

TEST(ColorSimilarity, Table) {
  struct Case {
    TColor a, b;
    int32_t weight, bonus;
    int64_t expected;
  };
  // The score loses weight × d / 255 for each channel differing by d, and gains the bonus when
  // both colours fall on the same side of the brightness test. So black against white loses 3 ×
  // 3333, and 0x0000FF against 0x00FF00, both bright, gives −2000 + 10. clNone with clNone scores
  // the most; clNone with another colour scores 0.
  const Case cases[] = {
      {clBlack, clWhite, 3333, 3000, -9999},  // only white is bright: no bonus
      {0x123456, 0x123456, 3333, 3000, 3000},
      {clNone, clNone, 3333, 3000, 3000 + 3 * 3333},
      {clNone, clBlack, 3333, 3000, 0},
      {clWhite, clNone, 3333, 3000, 0},
      {0x000040, 0x000041, 255, 7, -1 + 0},  // 0x41 is above 64, 0x40 is not: no bonus
      {0x404040, 0x3F3F3F, 255, 7, -3 + 7},   // neither bright: bonus
      {clWindowText, clBlack, 100, 5, 5},     // system colours compare by their RGB
      {0x0000FF, 0x00FF00, 1000, 10, -2000 + 10},
      {0xFFFFFF, 0x000000, INT32_MAX, 0, -3LL * INT32_MAX},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ColorSimilarity(c.a, c.b, c.weight, c.bonus), c.expected) << std::hex << c.a << " " << c.b;
}

TEST(RTFText, EscapingTable) {
  struct Case {
    std::string in;
    bool skip;
    std::string out;
  };
  // The two-argument string constructor keeps the 0 byte, which a plain literal would end the
  // string at. Tab and 0xE9 come out as \'hh in lower-case hex.
  const Case cases[] = {
      {"plain text", false, "plain text"},
      {"a\\b{c}", false, "a\\\\b\\{c\\}"},
      {"a\\b{c}", true, "a\\b{c}"},
      {"caf\xE9", false, "caf\\'e9"},
      {"\t", false, "\\'09"},
      {std::string("\x19\x1A\x7F\x80", 4), false, "\\'19\x1A\x7F\\'80"},
      {std::string("\0x", 2), false, "\\'00x"},
      {"", false, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(MakeRTFText(c.in, c.skip), c.out) << c.in;

  // Bookmark names and identifiers swap backslash, braces, spaces and punctuation for underscores,
  // but still escape bytes of 0x80 and above.
  EXPECT_EQ(MakeBookmarkName("a\\b{c}\xE9"), "a_b_c_\\'e9");
  EXPECT_EQ(MakeIdentifier("My Name-1.\xE9\xD7"), "My_Name_1_\\'e9_");  // e-acute is a letter, x-sign is not
  // Kind 2 wraps the target in \o "..." with double quotes turned to single and braces to
  // underscores. An empty target gives nothing, and kind 1 passes through unchanged.
  EXPECT_EQ(RTFHyperlinkTarget(2, "chap \"1\" {x}"), "\\o \"chap '1' _x_\"");
  EXPECT_EQ(RTFHyperlinkTarget(2, ""), "");
  EXPECT_EQ(RTFHyperlinkTarget(1, "http://a/b"), "http://a/b");
}

TEST(HTMLText, ColoursFontsAndSizes) {
  EXPECT_EQ(ColorToHTML(clWindowText, false), "#000000");
  // TColor keeps red in its low byte while HTML writes it first, so 0x0080FF becomes #FF8000.
  EXPECT_EQ(ColorToHTML(0x0080FF, false), "#FF8000");
  EXPECT_EQ(ColorToHTML(0x0080FF, true), "\"#FF8000\"");
  EXPECT_EQ(ColorToHTML(clNone, true), "");
  EXPECT_EQ(PathToURL("c:\\a\\b.png"), "c:/a/b.png");

  // Points map to HTML sizes 1 to 7 in bands: up to 8, 9–10, 11–12, 13–14, 15–18, 19–24, then 25
  // and more.
  const int sizes[][2] = {{1, 1}, {8, 1}, {9, 2}, {10, 2}, {11, 3}, {12, 3}, {13, 4}, {14, 4},
                          {15, 5}, {18, 5}, {19, 6}, {24, 6}, {25, 7}, {72, 7}};
  for (const auto& s : sizes) EXPECT_EQ(HTMLFontSize(s[0]), s[1]) << s[0];

  plat::TFont base;
  base.SetName("Arial");
  base.SetSize(10);
  base.SetColor(clBlack);
  base.SetStyle(plat::fsBold);
  plat::TFont f(base);
  // Tags are written only for what differs from base. Since f is not bold where base is, </B>
  // opens the run and <B> reopens it at the close, in reverse order.
  EXPECT_EQ(FontToHTMLOpenTags(f, base), "");
  EXPECT_EQ(FontToHTMLCloseTags(f, base), "");
  f.SetStyle(plat::fsItalic | plat::fsStrikeOut);
  f.SetSize(14);
  f.SetColor(0x0000FF);
  f.SetName("Courier New");
  EXPECT_EQ(FontToHTMLOpenTags(f, base), "<FONT size=4 color=\"#FF0000\" face=\"Courier New\"></B><I><S>");
  EXPECT_EQ(FontToHTMLCloseTags(f, base), "</S></I><B></FONT>");
  f.SetName("ARIAL");  // names compare without case
  f.SetSize(10);
  f.SetColor(clBlack);
  EXPECT_EQ(FontToHTMLOpenTags(f, base), "</B><I><S>");

  plat::TFont css;
  css.SetName("Arial");
  css.SetSize(10);
  css.SetColor(clWindowText);
  EXPECT_EQ(FontToCSS(css), "font: 10pt 'Arial'; color: #000000;");
  css.SetStyle(plat::fsBold | plat::fsItalic | plat::fsUnderline | plat::fsStrikeOut);
  css.SetColor(0x0080FF);
  EXPECT_EQ(FontToCSS(css),
            "font: bold italic 10pt 'Arial'; text-decoration: underline line-through; color: #FF8000;");
  css.SetStyle(plat::fsStrikeOut);
  // With a height instead of a point size, the CSS gives pixels.
  css.SetHeight(20);  // a cell height: no point size
  EXPECT_EQ(FontToCSS(css), "font: 20px 'Arial'; text-decoration: line-through; color: #FF8000;");
}

TEST(TextHelpers, TabsAndBufferSearch) {
  // Each tab becomes the given count of spaces, not a move to the next stop; a count of 0 removes
  // tabs.
  EXPECT_EQ(ExpandTabs("a\tb\t", 3), "a   b   ");
  EXPECT_EQ(ExpandTabs("a\tb", 0), "ab");
  EXPECT_EQ(ExpandTabs("none", 8), "none");
  // Positions count from 1, and 0 means not found. The search covers at most the given count of
  // bytes, and no more than the string holds.
  EXPECT_EQ(CharPosInBuffer("hello", 'l', 5), 3);
  EXPECT_EQ(CharPosInBuffer("hello", 'o', 4), 0);   // only the first four bytes
  EXPECT_EQ(CharPosInBuffer("hello", 'o', 99), 5);  // never past the buffer
  EXPECT_EQ(CharPosInBuffer("", 'a', 3), 0);
  EXPECT_EQ(CharPosInBuffer("abc", 'x', 3), 0);
}

TEST(Colors, GreyAndPrintColoursPerMode) {
  EXPECT_EQ(ColorToGray(clWhite), 255);
  EXPECT_EQ(ColorToGray(clBlack), 0);
  // Grey weighs red, green and blue as 0.30, 0.59 and 0.11 of 255, rounding halves to even.
  // ColorToGrayColor repeats 76, which is 0x4C, in each channel.
  EXPECT_EQ(ColorToGray(0x0000FF), 76);   // 76.5 rounds to the even 76
  EXPECT_EQ(ColorToGray(0x00FF00), 150);  // 150.45
  EXPECT_EQ(ColorToGray(0xFF0000), 28);   // 28.05
  EXPECT_EQ(ColorToGrayColor(0x0000FF), 0x4C4C4C);
  EXPECT_EQ(ColorToGrayColor(clNone), clNone);

  struct Case {
    TColor in;
    TRDColorMode mode;
    TColor out;
  };
  // Printer colour turns the listed system colours into fixed RGB values but keeps clHighlight.
  // Black and white keeps only pure white, so 0xFEFFFF prints black. clNone passes every mode
  // unchanged.
  const Case cases[] = {
      {clBtnFace, rdcmColor, clBtnFace},
      {clBtnFace, rdcmPrinterColor, 0xC0C0C0},
      {clScrollBar, rdcmPrinterColor, 0xC0C0C0},
      {clWindow, rdcmPrinterColor, 0xFFFFFF},
      {clBtnHighlight, rdcmPrinterColor, 0xFFFFFF},
      {clWindowText, rdcmPrinterColor, 0x000000},
      {clBtnShadow, rdcmPrinterColor, 0x808080},
      {clHighlight, rdcmPrinterColor, clHighlight},
      {0x0000FF, rdcmPrinterColor, 0x0000FF},
      {0x0000FF, rdcmGrayScale, 0x4C4C4C},
      {clBtnShadow, rdcmGrayScale, 0x808080},
      {0xFFFFFF, rdcmBlackAndWhite, 0xFFFFFF},
      {0xFEFFFF, rdcmBlackAndWhite, 0x000000},
      {clWindow, rdcmBlackOnWhite, 0x000000},
      {clNone, rdcmBlackAndWhite, clNone},
      {clNone, rdcmGrayScale, clNone},
  };
  for (const Case& c : cases) EXPECT_EQ(ApplyColorMode(c.in, c.mode), c.out) << std::hex << c.in << " " << c.mode;
}

TEST(Devices, ResolutionScalingAndPointInRect) {
  plat::RecordingCanvas printer;
  printer.SetPixelsPerInch(600, 300);
  const TRDResolution res = GetDeviceResolution(printer);
  EXPECT_EQ(res, (TRDResolution{96, 96, 600, 300}));
  EXPECT_EQ(ScaleX(600, res), 96);
  EXPECT_EQ(ScaleY(300, res), 96);
  EXPECT_EQ(DeviceX(96, res), 600);
  // The canvas is 600 by 300 pixels per inch against 96 for the screen side, so 10 × 300 / 96 =
  // 31.25 gives 31.
  EXPECT_EQ(DeviceY(10, res), 31);  // 31.25

  // The right and bottom edges lie outside: x 15 is 10 + 5, one past the last column.
  EXPECT_TRUE(PointInRect(10, 20, 10, 20, 5, 5));
  EXPECT_FALSE(PointInRect(15, 20, 10, 20, 5, 5));
  EXPECT_FALSE(PointInRect(10, 25, 10, 20, 5, 5));
  EXPECT_FALSE(PointInRect(9, 20, 10, 20, 5, 5));
  EXPECT_TRUE(PointInRect(INT32_MAX - 1, 0, INT32_MAX - 10, 0, 100, 1));  // no wrap of left + width

  std::string stream = "x";
  // The style string is appended to what the stream holds, its 0 byte included.
  WriteStyleStreamString(stream, std::string("a\0b", 3));
  EXPECT_EQ(stream, std::string("xa\0b", 4));
}

}  // namespace
}  // namespace richdoc
