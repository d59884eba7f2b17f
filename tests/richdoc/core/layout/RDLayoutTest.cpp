// Line layout of small documents: exact layouts of a few, and the rule
// checker over a table of generated ones.
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "richdoc/core/text/RDText.h"
#include "tests/richdoc/core/layout/LayoutTestSupport.h"

namespace richdoc {
namespace {

using layouttest::CheckLayout;
using layouttest::Describe;
using layouttest::Join;
using layouttest::TLayoutDoc;

// A draw item as the tests expect it.
struct TPlaced {
  std::string Text;
  int Left, Top, Width;
  int JustifyExtra = 0;
};

void ExpectLayout(const TLayoutDoc& doc, const std::vector<TPlaced>& expected, const std::string& name) {
  ASSERT_EQ(doc.Lines().Count(), static_cast<int>(expected.size())) << name << "\n" << Describe(doc.Data);
  for (size_t i = 0; i < expected.size(); ++i) {
    const TRDDrawLineInfo& l = *doc.Lines()[static_cast<int>(i)];
    const TPlaced& e = expected[i];
    EXPECT_EQ(doc.Text(static_cast<int>(i)), e.Text) << name << " #" << i << "\n" << Describe(doc.Data);
    EXPECT_EQ(l.Left, e.Left) << name << " #" << i << "\n" << Describe(doc.Data);
    EXPECT_EQ(l.Top, e.Top) << name << " #" << i << "\n" << Describe(doc.Data);
    EXPECT_EQ(l.Width, e.Width) << name << " #" << i << "\n" << Describe(doc.Data);
    EXPECT_EQ(l.JustifyExtra, e.JustifyExtra) << name << " #" << i << "\n" << Describe(doc.Data);
  }
  EXPECT_TRUE(CheckLayout(doc).empty()) << name << "\n" << Join(CheckLayout(doc)) << Describe(doc.Data);
}

// The text of an item whose widths summed pass 32 bits: 1,700,002
// characters in the largest size (1638 points: 2184 pixels high, 1344
// wide), and its draw items on lines of perLine characters.
const std::string& LargestText() {
  static const std::string text = std::string(1700000, 'a') + " b";
  return text;
}
std::vector<TPlaced> LargestTextLines(int perLine) {
  std::vector<TPlaced> lines;
  const std::string& text = LargestText();
  for (size_t at = 0; at < text.size(); at += static_cast<size_t>(perLine)) {
    const std::string piece = text.substr(at, static_cast<size_t>(perLine));
    lines.push_back({piece, 5, 5 + 2184 * static_cast<int>(lines.size()), 1344 * static_cast<int>(piece.size())});
  }
  return lines;
}
void UseLargestSize(TLayoutDoc& d) { d.Style.TextStyles()[1].Size = kMaxStyleFontSize; }

// A document and the draw items it lays out as: text width 100 (12
// characters of 8 pixels); margins 5.
struct TExactCase {
  std::string Name;
  std::function<void(TLayoutDoc&)> Build;
  std::vector<TPlaced> Expected;
  int Height;
  // The document's width, where the case asks for it.
  std::optional<int> Width = std::nullopt;
};
const std::vector<TExactCase>& ExactCases() {
  static const std::vector<TExactCase> cases = {
      {"wrap at spaces: the space at the wrap hangs at the line's end, without room",
       [](TLayoutDoc& d) { d.Add("hello world foo bar"); },
       {{"hello world ", 5, 5, 88}, {"foo bar", 5, 18, 56}},
       36},
      {"a word wider than the line is cut",
       [](TLayoutDoc& d) { d.Add("abcdefghijklmnop qr"); },
       {{"abcdefghijkl", 5, 5, 96}, {"mnop qr", 5, 18, 56}},
       36},
      {"a word that does not fit moves down whole",
       [](TLayoutDoc& d) { d.Add("ab abcdefghijkl"); },
       {{"ab ", 5, 5, 16}, {"abcdefghijkl", 5, 18, 96}},
       36},
      {"right",
       [](TLayoutDoc& d) { d.Add("hi there", 0, d.AddPara([](TParaInfo& p) { p.Alignment = rdaRight; })); },
       {{"hi there", 41, 5, 64}},
       23},
      {"centred", [](TLayoutDoc& d) { d.Add("hi there", 0, 1); }, {{"hi there", 23, 5, 64}}, 23},
      {"right: the blanks at a wrap take no room, the text ends at the edge",
       [](TLayoutDoc& d) { d.Add("hello world   foo", 0, d.AddPara([](TParaInfo& p) { p.Alignment = rdaRight; })); },
       {{"hello world   ", 17, 5, 88}, {"foo", 81, 18, 24}},
       36},
      {"justified: equal shares, the last line not spread",
       [](TLayoutDoc& d) { d.Add("aa bb cc dd ee ff", 0, d.AddPara([](TParaInfo& p) { p.Alignment = rdaJustify; })); },
       // " ee" does not fit: its space hangs at the line's end (a fragment
       // without room that takes no share), the word goes down.
       {{"aa", 5, 5, 16},
        {" bb", 21, 5, 28, 4},
        {" cc", 49, 5, 28, 4},
        {" dd", 77, 5, 28, 4},
        {" ", 105, 5, 0},
        {"ee", 5, 18, 16},
        {" ff", 21, 18, 24}},
       36},
      {"justified: the remainder goes to the last gaps",
       [](TLayoutDoc& d) {
         d.Data.ClientWidth = 112;  // text width 102, slack 14 over 3 gaps: 4, 5, 5
         d.Add("aa bb cc dd ee", 0, d.AddPara([](TParaInfo& p) { p.Alignment = rdaJustify; }));
       },
       {{"aa", 5, 5, 16},
        {" bb", 21, 5, 28, 4},
        {" cc", 49, 5, 29, 5},
        {" dd", 78, 5, 29, 5},
        {" ", 107, 5, 0},
        {"ee", 5, 18, 16}},
       36},
      {"mixed fonts on one baseline",
       [](TLayoutDoc& d) {
         d.Add("ab ", 0, 0);
         d.Add("CD", 1, -1);
         d.Add(" ef", 0, -1);
       },
       {{"ab ", 5, 15, 24}, {"CD", 29, 5, 32}, {" ef", 61, 15, 24}},
       37},
      {"indents: first line, left, right",
       [](TLayoutDoc& d) {
         d.Add("aaa bbb ccc ddd eee", 0, d.AddPara([](TParaInfo& p) {
           p.LeftIndent = 8;
           p.FirstIndent = 16;
           p.RightIndent = 4;
         }));
       },
       {{"aaa bbb ", 29, 5, 56}, {"ccc ddd eee", 13, 18, 88}},
       36},
      {"space before and after",
       [](TLayoutDoc& d) {
         const int p = d.AddPara([](TParaInfo& p) {
           p.SpaceBefore = 4;
           p.SpaceAfter = 6;
         });
         d.Add("one", 0, p);
         d.Add("two", 0, p);
       },
       {{"one", 5, 9, 24}, {"two", 5, 32, 24}},
       56},
      {"an item continuing the line wraps by itself; the space ending the line before it hangs",
       [](TLayoutDoc& d) {
         d.Add("abcdefgh ", 0, 0);
         d.Add("ijklmn", 0, -1);
       },
       {{"abcdefgh ", 5, 5, 64}, {"ijklmn", 5, 18, 48}},
       36},
      {"a space ending an item hangs when the next item wraps",
       [](TLayoutDoc& d) {
         d.Add("ab ", 0, 0);
         d.Add("cd ", 0, -1);
         d.Add("efghijkl", 0, -1);
       },
       {{"ab ", 5, 5, 24}, {"cd ", 29, 5, 16}, {"efghijkl", 5, 18, 64}},
       36},
      // A space typed at a wrap keeps both its sides on the screen: in its
      // fragment, at the line's end.
      {"a space ending a paragraph past the line's edge hangs at the line's end",
       [](TLayoutDoc& d) { d.Add("abcdefghijkl "); },
       {{"abcdefghijkl ", 5, 5, 96}},
       23},
      {"both spaces at a wrap hang at the line's end",
       [](TLayoutDoc& d) {
         d.Add("ab", 0, 0);
         d.Add("cdefghij  kl", 0, -1);
       },
       {{"ab", 5, 5, 16}, {"cdefghij  ", 21, 5, 64}, {"kl", 5, 18, 16}},
       36},
      {"a run of blanks at a wrap hangs at the line's end; the next line starts with the word",
       [](TLayoutDoc& d) { d.Add("ab" + std::string(10, ' ') + "cdef"); },
       {{"ab" + std::string(10, ' '), 5, 5, 16}, {"cdef", 5, 18, 32}},
       36},
      {"a run of blanks wider than the line hangs whole",
       [](TLayoutDoc& d) { d.Add("ab" + std::string(30, ' ') + "cd ef"); },
       {{"ab" + std::string(30, ' '), 5, 5, 16}, {"cd ef", 5, 18, 40}},
       36},
      {"blanks ending a paragraph: those that fit in full take room, the others hang",
       [](TLayoutDoc& d) { d.Add("abcdefghij" + std::string(5, ' ')); },
       {{"abcdefghij" + std::string(5, ' '), 5, 5, 96}},
       23},
      // A week's rule of a report: blanks, then the rule continuing the line.
      {"a line of nothing but blanks keeps those that fit; the rule goes down whole, not indented",
       [](TLayoutDoc& d) {
         d.Add(std::string(27, ' '), 0, 0);
         d.Add(std::string(6, '-'), 0, -1);
       },
       {{std::string(27, ' '), 5, 5, 96}, {"------", 5, 18, 48}},
       36},
      // A time-card row: the in time, the marker, the gap, the out time,
      // the gap and the hours; each wrapped line starts with a column.
      {"a wrapped time-card row: the gaps hang at the ends of the lines",
       [](TLayoutDoc& d) {
         d.Add("9:00 AM  ", 0, 0);
         d.Add("AI", 0, -1);
         d.Add("  5:00 PM   8.000", 0, -1);
       },
       {{"9:00 AM  ", 5, 5, 72}, {"AI", 77, 5, 16}, {"  ", 93, 5, 0}, {"5:00 PM   ", 5, 18, 56}, {"8.000", 5, 31, 40}},
       49},
      {"a line break inside a paragraph",
       [](TLayoutDoc& d) {
         d.Add("ab", 0, 0);
         d.Add("cd", 0, 0);
         SetItemLineBreak(*d.Data.GetItem(1), true);
       },
       {{"ab", 5, 5, 16}, {"cd", 5, 18, 16}},
       36},
      {"a single blank after a line break inside a paragraph keeps its draw item",
       [](TLayoutDoc& d) {
         d.Add("ab", 0, 0);
         d.Add(" ", 0, 0);
         SetItemLineBreak(*d.Data.GetItem(1), true);
       },
       {{"ab", 5, 5, 16}, {" ", 5, 18, 8}},
       36},
      // (Lines of 300,000,000 pixels: 223,214 characters.)
      {"an item whose widths pass 32 bits wraps, every width positive",
       [](TLayoutDoc& d) {
         d.Data.ClientWidth = 300000010;
         UseLargestSize(d);
         d.Add(LargestText(), 1);
       },
       LargestTextLines(223214),
       5 + 8 * 2184 + 5},
      {"the same item in a paragraph that does not wrap wraps where the layout's reach ends",
       [](TLayoutDoc& d) {
         UseLargestSize(d);
         d.Add(LargestText(), 1, d.AddPara([](TParaInfo& p) { p.Options.Include(rdpaoNoWrap); }));
       },
       LargestTextLines(kMaxLayoutExtent / 1344),
       5 + 5 * 2184 + 5,
       kMaxLayoutExtent},
  };
  return cases;
}

TEST(RDLayout, ExactLayouts) {
  for (const TExactCase& c : ExactCases()) {
    TLayoutDoc doc;
    c.Build(doc);
    doc.Format();
    ExpectLayout(doc, c.Expected, c.Name);
    EXPECT_EQ(doc.Data.DocumentHeight(), c.Height) << c.Name;
    if (c.Width) {
      EXPECT_EQ(doc.Data.DocumentWidth(), *c.Width) << c.Name;
    }
  }
}

// A generated document: paragraphs of words in random styles, alignments,
// indents, spacing and line spacing, some items continuing the line and
// some after line breaks, at a random width.
void BuildRandomDocument(TLayoutDoc& doc, std::mt19937& rnd) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rnd); };
  doc.Data.ClientWidth = pick(30, 320);
  std::vector<int> paras;
  for (int k = 0; k < 4; ++k) paras.push_back(doc.AddPara([&](TParaInfo& p) { layouttest::RandomParaStyle(p, pick); }));
  const int paragraphs = pick(1, 5);
  for (int p = 0; p < paragraphs; ++p) {
    const int para = paras[static_cast<size_t>(pick(0, 3))];
    const int items = pick(1, 4);
    for (int i = 0; i < items; ++i) {
      std::string text;
      const int words = pick(0, 7);
      for (int w = 0; w < words; ++w) {
        // Between words one or two blanks, now and then a run (some wider
        // than the line).
        if (w > 0 || pick(0, 4) == 0)
          text += std::string(static_cast<size_t>(pick(0, 7) == 0 ? pick(3, 40) : pick(1, 2)), ' ');
        text += std::string(static_cast<size_t>(pick(1, 14)), static_cast<char>('a' + pick(0, 25)));
      }
      if (pick(0, 5) == 0) text += ' ';
      doc.Add(text, pick(0, 5) == 0 ? 1 : 0, i == 0 ? para : -1);
      if (i > 0 && pick(0, 6) == 0) SetItemLineBreak(*doc.Data.GetItem(doc.Data.ItemCount() - 1), true);
    }
  }
}

// Every text item of a document (every other one when mixed, the first
// left plain) made a Unicode item of the same characters.
void MakeTextItemsUnicode(TLayoutDoc& doc, bool mixed = false) {
  int texts = 0;
  for (int i = 0; i < doc.Data.ItemCount(); ++i) {
    if (!doc.Data.IsTextItem(i) || (mixed && texts++ % 2 == 0)) continue;
    std::string& text = doc.Data.Items().MutableText(i);
    text = AnsiToUnicodeRaw(0, text);
    doc.Data.GetItem(i)->ItemOptions.Include(rdioUnicodeText);
  }
}

// A document of Unicode items lays out as the plain one: the same draw
// items, whose offsets and lengths count two bytes a character in the
// Unicode items.
void ExpectLaidOutAsPlain(const TLayoutDoc& unicode, const TLayoutDoc& plain, const std::string& name) {
  const TRDDrawLines& u = unicode.Lines();
  const TRDDrawLines& p = plain.Lines();
  ASSERT_EQ(u.Count(), p.Count()) << name << "\n" << Describe(unicode.Data) << Describe(plain.Data);
  for (int i = 0; i < u.Count(); ++i) {
    const TRDDrawLineInfo& a = *u[i];
    const TRDDrawLineInfo& b = *p[i];
    const bool text = unicode.Data.IsTextItem(a.ItemNo) && unicode.Data.GetItemOptions(a.ItemNo).Contains(rdioUnicodeText);
    const bool same = a.ItemNo == b.ItemNo && a.Offset == (text ? 2 * b.Offset - 1 : b.Offset) &&
                      a.Length == (text ? 2 * b.Length : b.Length) && a.Left == b.Left && a.Top == b.Top &&
                      a.Width == b.Width && a.Height == b.Height && a.JustifyExtra == b.JustifyExtra &&
                      a.LineSpacingExtra == b.LineSpacingExtra && a.StartsLine == b.StartsLine;
    ASSERT_TRUE(same) << name << ": draw item " << i << "\n" << Describe(unicode.Data) << Describe(plain.Data);
  }
  EXPECT_EQ(unicode.Data.DocumentHeight(), plain.Data.DocumentHeight()) << name;
  EXPECT_EQ(unicode.Data.DocumentWidth(), plain.Data.DocumentWidth()) << name;
}

// Unicode items are measured and wrapped by their characters, and hang
// their blanks, as the same text in a plain item: every document of the
// exact layouts, and these (text width 100: 12 characters).
TEST(RDLayout, UnicodeItemsLayOutAsTheirPlainText) {
  struct Case {
    std::string Name;
    std::function<void(TLayoutDoc&)> Build;
  };
  std::vector<Case> cases;
  for (const TExactCase& c : ExactCases()) cases.push_back({c.Name, c.Build});
  const Case more[] = {
      {"as wide as the plain item", [](TLayoutDoc& d) { d.Add("abcdef ghij"); }},
      // Runs of blanks at wraps hang at the ends of the lines they follow.
      {"runs of blanks at several wraps",
       [](TLayoutDoc& d) { d.Add("abcdefghij   klmnopq      rs" + std::string(13, ' ') + "tuv  "); }},
      {"a run of blanks at a wrap across items",
       [](TLayoutDoc& d) {
         d.Add("abcdefgh ", 0, 0);
         d.Add("     ", 1, -1);
         d.Add("  ijkl", 0, -1);
       }},
      {"a blank after a line break inside the paragraph",
       [](TLayoutDoc& d) {
         d.Add("abcdef   ", 0, 0);
         d.Add("  gh", 0, -1);
         SetItemLineBreak(*d.Data.GetItem(1), true);
       }},
      {"right: blanks at a wrap take no room",
       [](TLayoutDoc& d) {
         d.Add("hello world     foo   ", 0, d.AddPara([](TParaInfo& p) { p.Alignment = rdaRight; }));
       }},
      {"centred: blanks at a wrap take no room",
       [](TLayoutDoc& d) { d.Add("hello world     foo   ", 0, 1); }},
      {"justified, with runs of blanks at the wraps",
       [](TLayoutDoc& d) {
         d.Add("aa bb  cc dd      ee ff   gg hh ii jj", 0,
               d.AddPara([](TParaInfo& p) { p.Alignment = rdaJustify; }));
       }},
      {"all capitals",
       [](TLayoutDoc& d) {
         d.Style.TextStyles()[0].StyleEx.Include(rdfsAllCaps);
         d.Add(
             "stra\xDF"
             "e and caf\xE9s");
       }},
      {"a paragraph that does not wrap widens the document",
       [](TLayoutDoc& d) {
         d.Add("abcdefgh ijklmnopq", 0, d.AddPara([](TParaInfo& p) { p.Options.Include(rdpaoNoWrap); }));
       }},
      {"mixed fonts",
       [](TLayoutDoc& d) {
         d.Add("ab ", 0, 0);
         d.Add("CD efgh", 1, -1);
         d.Add(" ef", 0, -1);
       }},
  };
  cases.insert(cases.end(), std::begin(more), std::end(more));
  for (const Case& c : cases) {
    for (const bool mixed : {false, true}) {
      const std::string name = c.Name + (mixed ? " (every other item Unicode)" : "");
      TLayoutDoc plain, unicode;
      c.Build(plain);
      c.Build(unicode);
      MakeTextItemsUnicode(unicode, mixed);
      plain.Format();
      unicode.Format();
      ASSERT_TRUE(CheckLayout(plain).empty()) << name << "\n" << Join(CheckLayout(plain)) << Describe(plain.Data);
      ExpectLaidOutAsPlain(unicode, plain, name);
    }
  }
  // Characters outside the code page: an item of Greek capitals measures
  // and wraps as one of any other characters (the metrics give every
  // character 8 pixels).
  TLayoutDoc greek, latin;
  const std::u16string omegas = u"\u03A9\u03A9\u03A9\u03A9\u03A9 \u03A9\u03A9\u03A9\u03A9\u03A9\u03A9\u03A9\u03A9";
  std::string bytes;
  for (char16_t c : omegas) bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  greek.Add(bytes);
  greek.Data.GetItem(0)->ItemOptions.Include(rdioUnicodeText);
  latin.Add("OOOOO OOOOOOOO");
  greek.Format();
  latin.Format();
  ExpectLaidOutAsPlain(greek, latin, "Greek capitals");
  ASSERT_EQ(greek.Lines().Count(), 2);
  EXPECT_EQ(greek.Text(1), bytes.substr(12));
}

// (The generated documents hold runs of blanks, some at wraps, some wider
// than the line; every fourth makes only every other text item Unicode.)
TEST(RDLayout, UnicodeItemsOfGeneratedDocumentsLayOutAsTheirPlainText) {
  std::mt19937 rnd(20240907);
  for (int n = 0; n < 400; ++n) {
    TLayoutDoc plain, unicode;
    std::mt19937 same = rnd;
    BuildRandomDocument(plain, rnd);
    BuildRandomDocument(unicode, same);
    MakeTextItemsUnicode(unicode, n % 4 == 3);
    plain.Format();
    unicode.Format();
    ExpectLaidOutAsPlain(unicode, plain, "document " + std::to_string(n));
    if (HasFatalFailure()) return;
  }
}

TEST(RDLayout, RulesHoldOnGeneratedDocuments) {
  std::mt19937 rnd(20240613);
  for (int n = 0; n < 1500; ++n) {
    TLayoutDoc doc;
    BuildRandomDocument(doc, rnd);
    doc.Format();
    const std::vector<std::string> faults = CheckLayout(doc);
    ASSERT_TRUE(faults.empty()) << "document " << n << " width " << doc.Data.TextWidth() << "\n"
                                << Join(faults) << Describe(doc.Data);
  }
}

}  // namespace
}  // namespace richdoc
