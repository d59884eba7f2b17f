// Typing, Enter, Backspace, Delete and inserted text as scenario tables:
// a document and a caret, an action, the document and caret it leaves. After
// every action the document keeps the editing rules (every list marker
// starts a paragraph among them), the layout left behind equals a full
// layout, undo takes the document back to where it started (caret included)
// and redo brings the result back. Then caret movement, text files and the
// helpers.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/core/Files.h"
#include "richdoc/edit/editing/RDTyping.h"
#include "tests/richdoc/edit/TypingTestSupport.h"

namespace richdoc {
namespace {

using typingtest::TEditFixture;
using TCaret = TEditFixture::TCaret;
using TAction = std::function<bool(TRDEditRDData&)>;

struct TScenario {
  const char* Name;
  const char* Before;
  TCaret CaretBefore;
  TAction Action;
  const char* After;  // null: refused (nothing changes, nothing recorded)
  TCaret CaretAfter;
};

// Runs a table: each scenario on a fresh document.
void RunScenarios(const std::vector<TScenario>& table) {
  for (const TScenario& s : table) {
    SCOPED_TRACE(s.Name);
    TEditFixture f;
    f.Load(s.Before, s.CaretBefore.Item, s.CaretBefore.Offs);
    const std::string start = f.Doc();
    const TCaret startCaret = f.Caret();
    const bool result = s.Action(f.Data());
    if (!s.After) {
      EXPECT_FALSE(result);
      EXPECT_EQ(f.Doc(), start);
      EXPECT_EQ(f.Caret(), startCaret);
      EXPECT_EQ(f.Data().UndoList().Count(), 0);
      continue;
    }
    EXPECT_TRUE(result);
    EXPECT_EQ(f.Doc(), s.After);
    EXPECT_EQ(f.Caret(), s.CaretAfter);
    EXPECT_TRUE(edittest::KeepsTheDocumentRules(f.Data()));
    f.ExpectLayoutAsFull(std::string(s.Name) + ": after the action");
    const std::string after = f.Doc();
    EXPECT_GE(f.UndoAll(), 1);
    EXPECT_EQ(f.Doc(), start);
    EXPECT_EQ(f.Caret(), startCaret);
    f.ExpectLayoutAsFull(std::string(s.Name) + ": after undo");
    EXPECT_GE(f.RedoAll(), 1);
    EXPECT_EQ(f.Doc(), after);
    EXPECT_TRUE(edittest::KeepsTheDocumentRules(f.Data()));
    f.ExpectLayoutAsFull(std::string(s.Name) + ": after redo");
  }
}

TAction Type(char ch, int textStyle = -1) {
  return [=](TRDEditRDData& d) {
    if (textStyle >= 0) d.SetCurrentTextStyle(textStyle);
    return TypeChar(d, ch);
  };
}
// Characters typed one after another.
TAction Keys(std::string chars) {
  return [=](TRDEditRDData& d) {
    for (char c : chars)
      if (!TypeChar(d, c)) return false;
    return true;
  };
}
TAction Enter(bool shift = false) {
  return [=](TRDEditRDData& d) { return InsertNewParagraph(d, shift); };
}
TAction Backspace(bool ctrl = false) {
  return [=](TRDEditRDData& d) { return DeleteBackward(d, ctrl); };
}
TAction Delete(bool ctrl = false) {
  return [=](TRDEditRDData& d) { return DeleteForward(d, ctrl); };
}
// The selection from (s, so) to (e, eo) deleted.
TAction DeleteRange(int s, int so, int e, int eo) {
  return [=](TRDEditRDData& d) {
    d.SetSelBounds(s, so, e, eo);
    return d.DeleteSelection();
  };
}
// Inserted text as the editor control inserts it: in one insertion group.
TAction Insert(std::string text, bool caretBefore = false) {
  return [=](TRDEditRDData& d) {
    d.BeginUndoGroup(rdutInsert);
    d.ChangeUndoJoinLevel(true);
    const bool ok = InsertText(d, text, caretBefore);
    d.ChangeUndoJoinLevel(false);
    if (!ok && d.UndoList().Count() > 0 && d.UndoList().Last()->Count() == 0)
      d.UndoList().Delete(d.UndoList().Count() - 1);
    return ok;
  };
}

// A document (in the notation, on the same style sheet) inserted at the
// caret as a document stream.
TAction InsertStream(std::string notation) {
  return [=](TRDEditRDData& d) {
    edittest::TTestEditor source(*d.GetStyle());
    typingtest::BuildDocument(source.Data(), notation);
    std::string stream;
    return source.RDData().WriteDocumentStream(stream, false, nullptr, nullptr, clNone) &&
           d.InsertDocumentStream(stream);
  };
}

// ---------------------------------------------------------------------------
// Typing

TEST(RDTyping, TypingScenarios) {
  using namespace typingtest;
  RunScenarios({
      {"inside a word", R"(^"abcd")", {0, 3}, Type('X'), R"(^"abXcd")", {0, 4}},
      {"at a document's start", R"(^"abcd")", {0, 1}, Type('X'), R"(^"Xabcd")", {0, 2}},
      {"at the end of a bold word in plain: a new item",
       R"(^"ab"s1)",
       {0, 3},
       Type('x', kPlain),
       R"(^"ab"s1+"x")",
       {1, 2}},
      {"at the end of a bold word before plain text: into that text",
       R"(^"ab"s1+"cd")",
       {0, 3},
       Type('x', kPlain),
       R"(^"ab"s1+"xcd")",
       {1, 2}},
      {"inside a bold word in plain: the word splits",
       R"(^"abcd"s1)",
       {0, 3},
       Type('x', kPlain),
       R"(^"ab"s1+"x"+"cd"s1)",
       {1, 2}},
      {"inside protected text: refused", R"(^"abcd"s2)", {0, 3}, Type('x'), nullptr, {}},
      {"at the end of protected text: an item of its own", R"(^"ab"s2)", {0, 3}, Type('x'), R"(^"ab"s2+"x"s2)", {1, 2}},
      {"inside text that takes no joins: an item of its own",
       R"(^"ab"s3)",
       {0, 2},
       Type('x'),
       R"(^"a"s3+"x"s3+"b"s3)",
       {1, 2}},
      {"in a read-only paragraph: refused", R"(^p2"ab")", {0, 2}, Type('x'), nullptr, {}},
      {"into an empty paragraph", R"(^"ab"^"")", {1, 1}, Type('x'), R"(^"ab"^"x")", {1, 2}},
      {"after a picture", R"(^"ab"+<pic>)", {1, 1}, Type('x', kPlain), R"(^"ab"+<pic>+"x")", {2, 2}},
      {"several characters at once",
       R"(^"ab")",
       {0, 2},
       [](TRDEditRDData& d) { return TypeText(d, "XYZ"); },
       R"(^"aXYZb")",
       {0, 5}},
      {"into a Unicode item", R"(^u"ABCD")", {0, 2}, Type('x'), R"(^u"AxBCD")", {0, 3}},
      {"several characters into a Unicode item",
       R"(^u"ABCD")",
       {0, 2},
       [](TRDEditRDData& d) { return TypeText(d, "xy"); },
       R"(^u"AxyBCD")",
       {0, 4}},
      // A Unicode item wraps by its characters, as plain text does.
      {"a word growing past a wrap in a Unicode item",
       R"(^u"aaaaaaaaaaaaaaaaaaaa bb")",
       {0, 24},
       Keys("cc"),
       R"(^u"aaaaaaaaaaaaaaaaaaaa bbcc")",
       {0, 26}},
      // A line holds 23 characters: a space typed after them hangs at the
      // line's end (the caret after it there), a letter after it wraps.
      {"a space at a wrap, then a letter: the letter after the space",
       R"(^"aaaaaaaaaaaaaaaaaaaaaaa")",
       {0, 24},
       Keys(" b"),
       R"(^"aaaaaaaaaaaaaaaaaaaaaaa b")",
       {0, 26}},
      {"a space at a wrap in a Unicode item, then a letter",
       R"(^u"aaaaaaaaaaaaaaaaaaaaaaa")",
       {0, 24},
       Keys(" b"),
       R"(^u"aaaaaaaaaaaaaaaaaaaaaaa b")",
       {0, 26}},
      {"blanks at a wrap, then a letter: the letter after the blanks",
       R"(^"aaaaaaaaaaaaaaaaaaaaaaa")",
       {0, 24},
       Keys("   b"),
       R"(^"aaaaaaaaaaaaaaaaaaaaaaa   b")",
       {0, 28}},
      {"blanks at a wrap in a Unicode item, then a letter",
       R"(^u"aaaaaaaaaaaaaaaaaaaaaaa")",
       {0, 24},
       Keys("   b"),
       R"(^u"aaaaaaaaaaaaaaaaaaaaaaa   b")",
       {0, 28}},
      // (The caret after a space hanging at the end of the first item stands
      // at that item's end, so the letter goes there.)
      {"a space at a wrap before an item continuing the line",
       R"(^"aaaaaaaaaaaaaaaaaaaaaaa"+"bc")",
       {0, 24},
       Keys(" x"),
       R"(^"aaaaaaaaaaaaaaaaaaaaaaa x"+"bc")",
       {0, 26}},
      {"a space at a wrap before an item continuing the line, in Unicode items",
       R"(^u"aaaaaaaaaaaaaaaaaaaaaaa"+u"bc")",
       {0, 24},
       Keys(" x"),
       R"(^u"aaaaaaaaaaaaaaaaaaaaaaa x"+u"bc")",
       {0, 26}},
      // (Before the space of " bc", which hangs at the first line's end, is
      // the end of the item before it on that line.)
      {"a space beside a space at a wrap",
       R"(^"aaaaaaaaaaaaaaaaaaaaaa"+" bc")",
       {1, 1},
       Keys(" x"),
       R"(^"aaaaaaaaaaaaaaaaaaaaaa x"+" bc")",
       {0, 25}},
      {"a space beside a space at a wrap, in Unicode items",
       R"(^u"aaaaaaaaaaaaaaaaaaaaaa"+u" bc")",
       {1, 1},
       Keys(" x"),
       R"(^u"aaaaaaaaaaaaaaaaaaaaaa x"+u" bc")",
       {0, 25}},
  });
}

TEST(RDTyping, ARunOfTypingIsUndoneOneCharacterAtATime) {
  TEditFixture f;
  f.Load(R"(^"ab")", 0, 3);
  for (char c : std::string("xyz")) ASSERT_TRUE(TypeChar(f.Data(), c));
  EXPECT_EQ(f.Doc(), R"(^"abxyz")");
  EXPECT_EQ(f.Data().UndoList().Count(), 1);
  f.Data().UndoList().PerformUndo(f.Data());
  EXPECT_EQ(f.Doc(), R"(^"abxy")");
  EXPECT_EQ(f.Caret(), (TCaret{0, 5}));
  f.Data().UndoList().PerformUndo(f.Data());
  f.Data().UndoList().PerformUndo(f.Data());
  EXPECT_EQ(f.Doc(), R"(^"ab")");
  EXPECT_EQ(f.Data().UndoList().LastGroupKind(), rdutNone);
  EXPECT_EQ(f.RedoAll(), 3);
  EXPECT_EQ(f.Doc(), R"(^"abxyz")");
  // Typing elsewhere starts a new group.
  f.Data().SetCaretItemPos(0, 1);
  ASSERT_TRUE(TypeChar(f.Data(), 'Q'));
  EXPECT_EQ(f.Doc(), R"(^"Qabxyz")");
  EXPECT_EQ(f.Data().UndoList().Count(), 2);
}

TEST(RDTyping, TypingIntoAUnicodeItemIsUndoneOneCharacterAtATime) {
  TEditFixture f;
  f.Load(R"(^u"ABCD")", 0, 2);
  ASSERT_TRUE(TypeChar(f.Data(), 'x'));
  ASSERT_TRUE(TypeChar(f.Data(), 'y'));
  EXPECT_EQ(f.Doc(), R"(^u"AxyBCD")");
  EXPECT_EQ(f.Caret(), (TCaret{0, 4}));
  f.Data().UndoList().PerformUndo(f.Data());
  EXPECT_EQ(f.Doc(), R"(^u"AxBCD")");
  EXPECT_EQ(f.Caret(), (TCaret{0, 3}));
  f.Data().UndoList().PerformUndo(f.Data());
  EXPECT_EQ(f.Doc(), R"(^u"ABCD")");
  EXPECT_EQ(f.Caret(), (TCaret{0, 2}));
  EXPECT_EQ(f.RedoAll(), 2);
  EXPECT_EQ(f.Doc(), R"(^u"AxyBCD")");
  f.ExpectLayoutAsFull("typing into a Unicode item");
}

TEST(RDTyping, TypingInALongDocumentLaysOutOnlyItsParagraph) {
  TEditFixture f;
  std::string doc;
  for (int i = 0; i < 200; ++i) doc += "^\"line " + std::to_string(i) + "\"";
  f.Load(doc, 100, 3);
  const TRDDrawLineInfo* first = f.Data().DrawItems()[0];
  const TRDDrawLineInfo* last = f.Data().DrawItems()[199];
  ASSERT_TRUE(TypeChar(f.Data(), 'x'));
  // The draw items of other paragraphs stay the objects they were.
  EXPECT_EQ(f.Data().DrawItems()[0], first);
  EXPECT_EQ(f.Data().DrawItems()[199], last);
  f.ExpectLayoutAsFull("typing in a long document");
}

// ---------------------------------------------------------------------------
// Enter

TEST(RDTyping, EnterScenarios) {
  using namespace typingtest;
  RunScenarios({
      {"inside a word: the paragraph splits", R"(^"abcd")", {0, 3}, Enter(), R"(^"ab"^"cd")", {1, 1}},
      {"at a paragraph's end", R"(^"ab")", {0, 3}, Enter(), R"(^"ab"^"")", {1, 1}},
      {"at a heading's end: the next styles", R"(^p1"Title"s4)", {0, 6}, Enter(), R"(^p1"Title"s4^"")", {1, 1}},
      {"Shift at a heading's end keeps the paragraph", R"(^p1"Title"s4)", {0, 6}, Enter(true),
       R"(^p1"Title"s4/"")", {1, 1}},
      {"Shift inside a word: a line break", R"(^"abcd")", {0, 3}, Enter(true), R"(^"ab"/"cd")", {1, 1}},
      {"at a paragraph's start: an empty paragraph before it", R"(^"ab"^"cd")", {1, 1}, Enter(),
       R"(^"ab"^""^"cd")", {2, 1}},
      {"Shift at a paragraph's start", R"(^"ab"^"cd")", {1, 1}, Enter(true), R"(^"ab"^""/"cd")", {2, 1}},
      {"before a picture in a line", R"(^"ab"+<pic>+"cd")", {0, 3}, Enter(), R"(^"ab"^<pic>+"cd")", {1, 0}},
      {"after a picture in a line", R"(^"ab"+<pic>+"cd")", {1, 1}, Enter(), R"(^"ab"+<pic>^"cd")", {2, 1}},
      {"inside a read-only paragraph: refused", R"(^p2"abcd")", {0, 3}, Enter(), nullptr, {}},
      {"at a read-only paragraph's end: a normal paragraph", R"(^p2"abcd")", {0, 5}, Enter(), R"(^p2"abcd"^"")",
       {1, 1}},
      {"a paragraph that wants no returns: refused", R"(^p3"ab")", {0, 3}, Enter(), nullptr, {}},
      {"text that may not start a paragraph: refused", R"(^"abcd"s5)", {0, 3}, Enter(), nullptr, {}},
      {"protected text is not split", R"(^"abcd"s2)", {0, 3}, Enter(), nullptr, {}},
      {"at a list item's end: a new list item", R"(^<M>+"ab")", {1, 3}, Enter(), R"(^<M>+"ab"^<M>+"")", {3, 1}},
      {"inside a list item", R"(^<M>+"abcd")", {1, 3}, Enter(), R"(^<M>+"ab"^<M>+"cd")", {3, 1}},
      {"inside a numbered list: the items after it count on", R"(^<M>+"a"^<M>+"b"^<M>+"c")", {1, 2}, Enter(),
       R"(^<M>+"a"^<M>+""^<M>+"b"^<M>+"c")", {3, 1}},
      {"on an empty list item: the list ends", R"(^<M>+"ab"^<M>+"")", {3, 1}, Enter(), R"(^<M>+"ab"^""^"")",
       {3, 1}},
      {"at a soft line's start: the line starts a paragraph", R"(^"abc"/"def")", {1, 1}, Enter(),
       R"(^"abc"/""^"def")", {2, 1}},
      {"Shift at a list item's start", R"(^<M>+"ab")", {1, 1}, Enter(true), R"(^<M>+""/"ab")", {2, 1}},
      {"inside a Unicode item: split by characters", R"(^u"ABCD")", {0, 3}, Enter(), R"(^u"AB"^u"CD")", {1, 1}},
  });
}

// ---------------------------------------------------------------------------
// Backspace and Delete

TEST(RDTyping, BackspaceScenarios) {
  using namespace typingtest;
  RunScenarios({
      {"one character", R"(^"abcd")", {0, 3}, Backspace(), R"(^"acd")", {0, 2}},
      {"Ctrl after the second of two words", R"(^"ab cd")", {0, 6}, Backspace(true), R"(^"ab ")", {0, 4}},
      {"Ctrl takes the word's trailing blanks", R"(^"ab cd  ")", {0, 8}, Backspace(true), R"(^"ab ")", {0, 4}},
      {"at a paragraph's start: the paragraphs join", R"(^"ab"^"cd")", {1, 1}, Backspace(), R"(^"abcd")", {0, 3}},
      {"after a page break: only the page break goes", R"(^"ab"!"cd")", {1, 1}, Backspace(), R"(^"ab"^"cd")",
       {1, 1}},
      {"an empty paragraph goes", R"(^"ab"^""^"cd")", {1, 1}, Backspace(), R"(^"ab"^"cd")", {0, 3}},
      {"after an empty paragraph: that one goes", R"(^""^"cd")", {1, 1}, Backspace(), R"(^"cd")", {0, 1}},
      {"unlike styles: the paragraph continues the one before", R"(^"ab"^"cd"s1)", {1, 1}, Backspace(),
       R"(^"ab"+"cd"s1)", {0, 3}},
      {"a picture in a line goes and the text joins", R"(^"ab"+<pic>+"cd")", {1, 1}, Backspace(), R"(^"abcd")",
       {0, 3}},
      {"a picture alone on its line leaves an empty line", R"(^"ab"^<pic>)", {1, 1}, Backspace(), R"(^"ab"^"")",
       {1, 1}},
      {"a list item's marker goes first", R"(^"ab"^<M>+"cd")", {2, 1}, Backspace(), R"(^"ab"^"cd")", {1, 1}},
      {"a marker inside a numbered list", R"(^<M>+"a"^<M>+"b"^<M>+"c")", {3, 1}, Backspace(),
       R"(^<M>+"a"^"b"^<M>+"c")", {2, 1}},
      {"a persistent checkpoint moves on", R"(^"ab"+<pic>@+<pic32x8>)", {1, 1}, Backspace(),
       R"(^"ab"+<pic32x8>@)", {0, 3}},
      {"delete-protected text is not taken", R"(^"ab"+"x"s6+"cd")", {1, 2}, Backspace(), nullptr, {}},
      {"protected text keeps its characters", R"(^"abcd"s2)", {0, 3}, Backspace(), nullptr, {}},
      {"in a read-only paragraph: refused", R"(^p2"abcd")", {0, 3}, Backspace(), nullptr, {}},
      {"text that may not lose its paragraph start", R"(^"ab"^"cd"s5)", {1, 1}, Backspace(), nullptr, {}},
      {"at the document's start: nothing", R"(^"ab")", {0, 1}, Backspace(), nullptr, {}},
      {"after an empty paragraph its paragraph start passes on", R"(^"abc"^""/"def")", {2, 1}, Backspace(),
       R"(^"abc"^"def")", {1, 1}},
      {"after an empty first line the first item starts a paragraph", R"(^""/"abc")", {1, 1}, Backspace(),
       R"(^"abc")", {0, 1}},
      {"after an empty soft line its line break passes on", R"(^"abc"/""^"def")", {2, 1}, Backspace(),
       R"(^"abc"/"def")", {1, 1}},
      {"after an empty soft line ending a paragraph of another style: the upper style stays",
       R"(^p1"abc"/""^"def")", {2, 1}, Backspace(), R"(^p1"abc"/"def")", {1, 1}},
      {"an empty soft line before a list paragraph goes, the list paragraph stays",
       R"(^<M>+"one"/""^<M>+"two")", {2, 1}, Backspace(), R"(^<M>+"one"^<M>+"two")", {1, 4}},
      {"a picture starting a soft line hands its line break on", R"(^"abc"/<pic>+"def")", {1, 1}, Backspace(),
       R"(^"abc"/"def")", {1, 1}},
      {"a word starting a soft line hands its line break on", R"(^"abc"/"x"+"def"s1)", {1, 2}, Backspace(),
       R"(^"abc"/"def"s1)", {1, 1}},
      {"a line break typed before a title and taken back", R"(^p1"Title"s4)", {0, 1},
       [](TRDEditRDData& d) { return InsertNewParagraph(d, true) && DeleteBackward(d, false); },
       R"(^p1"Title"s4)", {0, 1}},
      {"a Unicode character", R"(^u"ABCD")", {0, 2}, Backspace(), R"(^u"BCD")", {0, 1}},
      {"Ctrl in a Unicode item takes the word", R"(^u"ab cd")", {0, 6}, Backspace(true), R"(^u"ab ")", {0, 4}},
  });
}

TEST(RDTyping, DeleteScenarios) {
  using namespace typingtest;
  RunScenarios({
      {"one character", R"(^"abcd")", {0, 2}, Delete(), R"(^"acd")", {0, 2}},
      {"Ctrl inside a word is one character too", R"(^"abcd")", {0, 2}, Delete(true), R"(^"acd")", {0, 2}},
      {"at a paragraph's end: the paragraphs join", R"(^"ab"^"cd")", {0, 3}, Delete(), R"(^"abcd")", {0, 3}},
      {"at the document's end: nothing", R"(^"ab")", {0, 3}, Delete(), nullptr, {}},
      {"a picture after the caret goes", R"(^"ab"+<pic>+"cd")", {0, 3}, Delete(), R"(^"abcd")", {0, 3}},
      {"an empty paragraph after the caret goes", R"(^"ab"^""^"cd")", {0, 3}, Delete(), R"(^"ab"^"cd")", {0, 3}},
      {"in an empty paragraph: it goes", R"(^"ab"^""^"cd")", {1, 1}, Delete(), R"(^"ab"^"cd")", {1, 1}},
      {"before a list paragraph: its marker goes", R"(^"ab"^<M>+"cd")", {0, 3}, Delete(), R"(^"abcd")", {0, 3}},
      {"an empty last paragraph goes as with Backspace", R"(^"ab"^"")", {1, 1}, Delete(), R"(^"ab")", {0, 3}},
      {"before a read-only paragraph: refused", R"(^"ab"^p2"cd")", {0, 3}, Delete(), nullptr, {}},
      {"protected text keeps its characters", R"(^"abcd"s2)", {0, 2}, Delete(), nullptr, {}},
      {"on an empty line its paragraph start passes on", R"(^"abc"^""/"def")", {1, 1}, Delete(),
       R"(^"abc"^"def")", {1, 1}},
      {"on an empty first line the next item starts a paragraph", R"(^""/"abc")", {0, 1}, Delete(), R"(^"abc")",
       {0, 1}},
      {"a picture starting a soft line hands its line break on", R"(^"abc"/<pic>+"def")", {1, 0}, Delete(),
       R"(^"abc"/"def")", {1, 1}},
      {"on an empty soft line ending a paragraph of another style: the upper style stays",
       R"(^p1"abc"/""^"def")", {1, 1}, Delete(), R"(^p1"abc"/"def")", {1, 1}},
      // A list marker always starts its paragraph: an empty line that goes
      // hands no line break to it.
      {"Shift+Enter, then Delete before a list paragraph", R"(^<M>+"one"^<M>+"two")", {1, 4},
       [](TRDEditRDData& d) { return InsertNewParagraph(d, true) && DeleteForward(d, false); },
       R"(^<M>+"one"^<M>+"two")", {3, 1}},
      {"Shift+Enter, then Ctrl+Delete before a list paragraph", R"(^<M>+"one"^<M>+"two")", {1, 4},
       [](TRDEditRDData& d) { return InsertNewParagraph(d, true) && DeleteForward(d, true); },
       R"(^<M>+"one"^<M>+"two")", {3, 1}},
      {"on an empty soft line before a list paragraph on a new page", R"(^<M>+"one"/""!<M>+"two")", {2, 1},
       Delete(), R"(^<M>+"one"!<M>+"two")", {3, 1}},
      {"on an empty list item: its page break passes to the next list paragraph",
       R"(^<M>+"one"!<M>+""^<M>+"two")", {3, 1}, Delete(), R"(^<M>+"one"!<M>+"two")", {3, 1}},
      {"a Unicode character", R"(^u"ABCD")", {0, 2}, Delete(), R"(^u"ACD")", {0, 2}},
  });
}

TEST(RDTyping, SelectionDeleteScenarios) {
  RunScenarios({
      {"a character of a Unicode item", R"(^u"ABCD")", {0, 3}, DeleteRange(0, 2, 0, 3), R"(^u"ACD")", {0, 2}},
      {"from a page's first paragraph into the next: the page break stays", R"(^"ab"!"cd"^"ef")", {2, 2},
       DeleteRange(1, 1, 2, 2), R"(^"ab"!"f")", {1, 1}},
      {"a page's first paragraph and the next whole: the page break stays", R"(^"ab"!"cd"^"ef")", {2, 3},
       DeleteRange(1, 1, 2, 3), R"(^"ab"!"")", {1, 1}},
      {"from the document's start into a page: no page break comes up", R"(^"ab"!"cd")", {1, 2},
       DeleteRange(0, 1, 1, 2), R"(^"d")", {0, 1}},
      {"a first item wholly selected, a picture after it", R"(^"ab"+<pic>)", {0, 3}, DeleteRange(0, 1, 0, 3),
       R"(^<pic>)", {0, 0}},
      {"a first item wholly selected, text that may not start a paragraph after it", R"(^"ab"+"cd"s5)", {0, 3},
       DeleteRange(0, 1, 0, 3), R"(^"cd"s5)", {0, 1}},
      {"an empty soft line before a list paragraph", R"(^<M>+"one"/""^<M>+"two")", {2, 1},
       DeleteRange(1, 4, 2, 1), R"(^<M>+"one"^<M>+"two")", {1, 4}},
      {"from an empty soft line into a list paragraph: its marker goes with it", R"(^<M>+"one"/""^<M>+"two")",
       {4, 2}, DeleteRange(2, 1, 4, 2), R"(^<M>+"one"/"wo")", {2, 1}},
      {"from right after a list marker: the marker keeps an empty text", R"(^<M>+"ab"/"cd")", {1, 3},
       DeleteRange(0, 1, 1, 3), R"(^<M>+""/"cd")", {1, 1}},
      {"a list item's text up to a rule: the marker keeps an empty text", R"(^<M>+"ab"^<hr>)", {2, 0},
       DeleteRange(1, 1, 2, 0), R"(^<M>+""^<hr>)", {1, 1}},
  });
}

// ---------------------------------------------------------------------------
// Items inserted at the caret

// An item inserted at the caret as the editor control inserts it.
TAction InsertItem(std::function<std::unique_ptr<TCustomRDItemInfo>(TRDEditRDData&)> make) {
  return [=](TRDEditRDData& d) {
    d.BeginUndoGroup(rdutInsert);
    return d.InsertItemAtCaret(std::string(), make(d), false);
  };
}
std::unique_ptr<TCustomRDItemInfo> Rule(TRDEditRDData& d) { return std::make_unique<TRDBreakItemInfo>(&d); }
std::unique_ptr<TCustomRDItemInfo> Marker(TRDEditRDData& d) {
  return std::make_unique<TRDMarkerItemInfo>(&d, 0, 0, 1, false);
}

// An item that starts a paragraph, put in before the text of a list item,
// leaves the marker an empty text in its paragraph.
TEST(RDTyping, InsertItemScenarios) {
  RunScenarios({
      {"a rule before a list item's text", R"(^<M>+"ab")", {1, 1}, InsertItem(Rule), R"(^<M>+""^<hr>^"ab")",
       {2, 1}},
      {"a rule before a picture in a list item", R"(^<M>+<pic>)", {1, 0}, InsertItem(Rule),
       R"(^<M>+""^<hr>^<pic>)", {2, 1}},
      {"a marker before a list item's text", R"(^<M>+"ab")", {1, 1}, InsertItem(Marker), R"(^<M>+""^<M>+"ab")",
       {3, 1}},
  });
}

// ---------------------------------------------------------------------------
// Inserted text

TEST(RDTyping, InsertTextScenarios) {
  RunScenarios({
      {"a letter, CR LF and a letter: two paragraphs", R"(^"ab")", {0, 2}, Insert("X\r\nY"), R"(^"aX"^"Yb")",
       {1, 2}},
      {"a tab becomes eight blanks", R"(^"")", {0, 1}, Insert("a\tb"), R"(^"a        b")", {0, 11}},
      {"a line end at the end gives an empty paragraph", R"(^"ab")", {0, 3}, Insert("x\r\n"), R"(^"abx"^"")",
       {1, 1}},
      {"every kind of line end", R"(^"")", {0, 1}, Insert("1\n\r2\r3\n4\r\n5"), R"(^"1"^"2"^"3"^"4"^"5")",
       {4, 2}},
      {"in a list item: list items", R"(^<M>+"ab")", {1, 3}, Insert("x\r\ny"), R"(^<M>+"abx"^<M>+"y")", {3, 2}},
      {"the caret before the text", R"(^"ab")", {0, 3}, Insert("xy", true), R"(^"abxy")", {0, 3}},
      {"after a picture", R"(^<pic>)", {0, 1}, Insert("x\r\ny"), R"(^<pic>+"x"^"y")", {2, 2}},
      {"a list paragraph as a stream at a soft line's start: the line starts a list paragraph",
       R"(^"abc"/"def")", {1, 1}, InsertStream(R"(^<M>+"x")"), R"(^"abc"^<M>+"xdef")", {2, 2}},
      {"in a read-only paragraph: refused", R"(^p2"ab")", {0, 2}, Insert("x"), nullptr, {}},
  });
}

// ---------------------------------------------------------------------------
// Page breaks

// A page break set or cleared before item itemNo's paragraph by the
// editing primitive, in a group of its own; the caret kept as an item
// position across the layout.
TAction PageBreak(int itemNo, bool value) {
  return [=](TRDEditRDData& d) {
    const int caretItem = d.CaretItemNo(), caretOffs = d.CaretOffsetInItem();
    d.BeginUndoGroup(rdutModifyItem);
    d.UndoableSetPageBreak(itemNo, value);
    d.Relayout(false);
    d.SetCaretItemPos(caretItem, caretOffs);
    d.PlaceCaret();
    d.NotifyChanged(true);
    return true;
  };
}

// A list paragraph's page break is its marker's: undo puts it back on the
// marker, or takes it off there.
TEST(RDTyping, PageBreakScenarios) {
  RunScenarios({
      {"set before a paragraph", R"(^"ab"^"cd")", {1, 2}, PageBreak(1, true), R"(^"ab"!"cd")", {1, 2}},
      {"set before a list paragraph's text: on its marker", R"(^"ab"^<M>+"cd")", {2, 2}, PageBreak(2, true),
       R"(^"ab"!<M>+"cd")", {2, 2}},
      {"cleared before a list paragraph's text: off its marker", R"(^"ab"!<M>+"cd")", {2, 2},
       PageBreak(2, false), R"(^"ab"^<M>+"cd")", {2, 2}},
  });
}

TEST(RDTyping, TabsTakeTheStyleSheetsBlanksAndANegativeNumberIsNone) {
  TEditFixture f;
  f.Style.SpacesInTab = 3;
  f.Load(R"(^"")", 0, 1);
  ASSERT_TRUE(InsertText(f.Data(), "a\tb"));
  EXPECT_EQ(f.Doc(), R"(^"a   b")");
  f.Style.SpacesInTab = -4;
  EXPECT_EQ(TabSpaces(f.Style), 0);
  ASSERT_TRUE(InsertText(f.Data(), "\tc\t"));
  EXPECT_EQ(f.Doc(), R"(^"a   bc")");
}

TEST(RDTyping, LinesAreSplitAtEveryKindOfLineEnd) {
  const std::vector<std::string_view> lines = SplitTextLines("a\r\nb\n\rc\rd\ne\r\n");
  EXPECT_EQ(lines, (std::vector<std::string_view>{"a", "b", "c", "d", "e", ""}));
  EXPECT_EQ(SplitTextLines(""), (std::vector<std::string_view>{""}));
  EXPECT_EQ(SplitTextLines("\r\r\n"), (std::vector<std::string_view>{"", "", ""}));
}

TEST(RDTyping, ATextFileGoesInWithItsPageBreaks) {
  QTemporaryDir dir;
  const std::string path = dir.path().toStdString() + "/notes.txt";
  plat::SaveFileAtomically(path, "one\r\ntwo\fthree\tx\r\nfour\xC4\r\n");
  TEditFixture f;
  f.Load(R"(^"ab")", 0, 3);
  ASSERT_TRUE(InsertTextFile(f.Data(), path, false));
  EXPECT_EQ(f.Doc(), "^\"abone\"^\"two\"!\"three        x\"^\"four\xC4\"");
  f.ExpectLayoutAsFull("text file");
  EXPECT_EQ(f.UndoAll(), 1);
  EXPECT_EQ(f.Doc(), R"(^"ab")");
  // The OEM code page: 0xC4 is a line-drawing stroke there.
  f.Load(R"(^"")", 0, 1);
  ASSERT_TRUE(InsertTextFile(f.Data(), path, true));
  EXPECT_EQ(f.Doc(), "^\"one\"^\"two\"!\"three        x\"^\"four-\"");
  // A file that is not there inserts nothing and answers false.
  f.Load(R"(^"ab")", 0, 3);
  EXPECT_FALSE(InsertTextFile(f.Data(), dir.path().toStdString() + "/missing.txt", false));
  EXPECT_EQ(f.Doc(), R"(^"ab")");
}

// ---------------------------------------------------------------------------
// Caret movement

TEST(RDTyping, CaretMovesByCharactersWordsAndLines) {
  TEditFixture f;
  f.Load(R"(^"ab cd"^"ef")", 0, 1);
  TRDEditRDData& d = f.Data();
  EXPECT_TRUE(CaretLeft(d, false, false));  // at the document's start
  EXPECT_FALSE(CaretRight(d, false, false));
  EXPECT_EQ(f.Caret(), (TCaret{0, 2}));
  EXPECT_FALSE(CaretRight(d, false, true));  // to the next word's start
  EXPECT_EQ(f.Caret(), (TCaret{0, 4}));
  EXPECT_FALSE(CaretEnd(d, false));
  EXPECT_EQ(f.Caret(), (TCaret{0, 6}));
  EXPECT_TRUE(CaretEnd(d, false));  // already there
  EXPECT_FALSE(CaretRight(d, false, false));  // onto the next line
  EXPECT_EQ(f.Caret(), (TCaret{1, 1}));
  EXPECT_FALSE(CaretLeft(d, false, false));  // back to the line before's end
  EXPECT_EQ(f.Caret(), (TCaret{0, 6}));
  EXPECT_FALSE(CaretLeft(d, false, true));  // to the word's start
  EXPECT_EQ(f.Caret(), (TCaret{0, 4}));
  EXPECT_FALSE(CaretEnd(d, true));
  EXPECT_EQ(f.Caret(), (TCaret{1, 3}));
  EXPECT_TRUE(CaretRight(d, false, false));  // at the document's end
  EXPECT_FALSE(CaretHome(d, true));
  EXPECT_EQ(f.Caret(), (TCaret{0, 1}));
  // Down keeps the column as near as the next line allows.
  d.SetCaretItemPos(0, 3);
  EXPECT_FALSE(CaretDown(d, false, false));
  EXPECT_EQ(f.Caret(), (TCaret{1, 3}));
  EXPECT_TRUE(CaretDown(d, false, false));  // the last line
  EXPECT_FALSE(CaretUp(d, false, false));
  EXPECT_EQ(f.Caret().Item, 0);
  EXPECT_TRUE(CaretUp(d, false, false));  // the first line
}

// A line holds 23 characters; a space after them hangs at the line's end,
// without room (the next line starts after it): the caret keys and clicks
// reach both of its sides, which stand together at the line's end.
// Unicode items: the same stops, at the same places.
TEST(RDTyping, KeysAndClicksReachBothSidesOfASpaceAtAWrap) {
  int plainEdge = -1;
  for (const bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "Unicode items" : "plain items");
    // The document's text items made Unicode items when wide.
    auto Notation = [&](std::string notation) {
      for (size_t i = 1; wide && i < notation.size(); ++i)
        if (notation[i] == '"' && std::string_view("^+/").find(notation[i - 1]) != std::string_view::npos)
          notation.insert(i++, 1, 'u');
      return notation;
    };
    TEditFixture f;
    TRDEditRDData& d = f.Data();
    auto click = [&](int x, int y) {
      d.MouseDown(plat::mbLeft, 0, x, y);
      d.MouseUp(plat::mbLeft, 0, x, y);
      return f.Caret();
    };
    // (Left of x 5, the left margin, a click selects the line.)
    const int left = 6, line1 = 10, line2 = 22;
    f.Load(Notation(R"(^"aaaaaaaaaaaaaaaaaaaaaaa bc")"), 0, 1);
    EXPECT_FALSE(CaretEnd(d, false));
    EXPECT_EQ(f.Caret(), (TCaret{0, 25}));  // after the space, at the line's end
    EXPECT_EQ(d.CaretDrawItemNo(), 0);
    const int edge = d.CaretEntry()->X;
    if (wide) {
      EXPECT_EQ(edge, plainEdge);
    }
    plainEdge = edge;
    EXPECT_FALSE(CaretLeft(d, false, false));
    EXPECT_EQ(f.Caret(), (TCaret{0, 24}));  // before it, at the same place
    EXPECT_EQ(d.CaretEntry()->X, edge);
    EXPECT_FALSE(CaretRight(d, false, false));
    EXPECT_FALSE(CaretRight(d, false, false));
    EXPECT_EQ(f.Caret(), (TCaret{0, 25}));  // the same position, on the next line
    EXPECT_EQ(d.CaretDrawItemNo(), 1);
    EXPECT_FALSE(CaretLeft(d, false, false));
    EXPECT_EQ(d.CaretDrawItemNo(), 0);
    EXPECT_FALSE(CaretDown(d, false, false));
    EXPECT_FALSE(CaretHome(d, false));
    EXPECT_EQ(f.Caret(), (TCaret{0, 25}));
    EXPECT_EQ(d.CaretDrawItemNo(), 1);
    EXPECT_EQ(click(300, line1), (TCaret{0, 24}));
    EXPECT_EQ(click(left, line2), (TCaret{0, 25}));

    // Ending the paragraph, the space hangs at the end of its only line.
    f.Load(Notation(R"(^"aaaaaaaaaaaaaaaaaaaaaaa ")"), 0, 25);
    EXPECT_EQ(f.Caret(), (TCaret{0, 25}));
    EXPECT_EQ(d.CaretEntry()->X, edge);
    EXPECT_FALSE(CaretHome(d, false));
    EXPECT_EQ(f.Caret(), (TCaret{0, 1}));
    EXPECT_FALSE(CaretEnd(d, false));
    EXPECT_EQ(f.Caret(), (TCaret{0, 25}));
    for (const TCaret expected : {TCaret{0, 24}, TCaret{0, 23}}) {
      EXPECT_FALSE(CaretLeft(d, false, false));
      EXPECT_EQ(f.Caret(), expected);
    }
    for (const TCaret expected : {TCaret{0, 24}, TCaret{0, 25}}) {
      EXPECT_FALSE(CaretRight(d, false, false));
      EXPECT_EQ(f.Caret(), expected);
    }
    EXPECT_TRUE(CaretRight(d, false, false));  // the document's end
    EXPECT_EQ(click(300, line1), (TCaret{0, 24}));
    EXPECT_EQ(click(300, line2), (TCaret{0, 24}));  // below the last line

    // Before an item that continues the line the space hangs too: the
    // position after it is the first item's end, on the first line.
    f.Load(Notation(R"(^"aaaaaaaaaaaaaaaaaaaaaaa "+"bc")"), 0, 25);
    EXPECT_EQ(f.Caret(), (TCaret{0, 25}));
    EXPECT_EQ(d.CaretEntry()->X, edge);
    EXPECT_FALSE(CaretLeft(d, false, false));
    EXPECT_EQ(f.Caret(), (TCaret{0, 24}));
    EXPECT_EQ(click(left, line2), (TCaret{1, 1}));

    // Ten blanks at the wrap: every position among them is a stop at the
    // line's end; the next line starts with the word after them.
    f.Load(Notation(R"(^"aaaaaaaaaaaaaaaaaaaaaa          bc")"), 0, 23);
    const int textEnd = d.CaretEntry()->X;
    for (int offs = 24; offs <= 33; ++offs) {
      EXPECT_FALSE(CaretRight(d, false, false));
      EXPECT_EQ(f.Caret(), (TCaret{0, offs}));
      EXPECT_EQ(d.CaretDrawItemNo(), 0);
      EXPECT_EQ(d.CaretEntry()->X, textEnd);
    }
    EXPECT_FALSE(CaretRight(d, false, false));
    EXPECT_EQ(d.CaretDrawItemNo(), 1);
    EXPECT_EQ(click(left, line2), (TCaret{0, 33}));
    EXPECT_EQ(click(300, line1), (TCaret{0, 23}));
    // End on the first line: after the blanks, at the line's end.
    EXPECT_FALSE(CaretEnd(d, false));
    EXPECT_EQ(f.Caret(), (TCaret{0, 33}));
    EXPECT_EQ(d.CaretDrawItemNo(), 0);
    EXPECT_EQ(d.CaretEntry()->X, textEnd);

    // A justified line: its words spread to its right edge, and the blanks
    // at the wrap (draw items of their own, as words are) hang there; End
    // puts the caret after them, at that edge, not where the words ended
    // before they were spread, and the stops among them and before them
    // (after the last word, moved by its share) stand there too.
    const int justified = f.Style.ParaStyles().Count();
    f.Style.ParaStyles().Add()->Alignment = rdaJustify;
    f.Load(std::string("^p") + std::to_string(justified) + (wide ? "u" : "") + R"("aaaa bbbb cccc dddd   eeee")",
           0, 1);
    const TRDDrawLines& lines = d.DrawItems();
    ASSERT_EQ(lines[3]->Length, 5 * (wide ? 2 : 1)) << "' dddd'";
    EXPECT_GT(lines[3]->JustifyExtra, 0);
    EXPECT_FALSE(CaretEnd(d, false));
    EXPECT_EQ(f.Caret(), (TCaret{0, 23}));
    EXPECT_EQ(d.CaretEntry()->X, lines[3]->Right());
    for (int offs = 22; offs >= 20; --offs) {
      EXPECT_FALSE(CaretLeft(d, false, false));
      EXPECT_EQ(f.Caret(), (TCaret{0, offs}));
      EXPECT_EQ(d.CaretEntry()->X, lines[3]->Right());
    }
  }
}

// A list marker alone on its line (its text item taken out past the
// editing operations): the caret stands only after it, so that nothing
// goes in before the marker.
TEST(RDTyping, ACaretOnAListMarkerAloneOnItsLineStandsAfterIt) {
  TEditFixture f;
  for (const int offs : {0, 1}) {
    SCOPED_TRACE(offs);
    f.Load(R"(^"a"^<M>+""/"b")", 0, 1);
    f.Data().DeleteItems(2, 1);
    f.Editor->Format();
    ASSERT_EQ(f.Doc(), R"(^"a"^<M>/"b")");
    f.Data().SetCaretItemPos(1, offs);
    f.Data().PlaceCaret();
    EXPECT_EQ(f.Caret(), (TCaret{1, 1}));
    ASSERT_TRUE(TypeChar(f.Data(), 'x'));
    EXPECT_EQ(f.Doc(), R"(^"a"^<M>+"x"/"b")");
    EXPECT_TRUE(edittest::KeepsTheDocumentRules(f.Data()));
    f.ExpectLayoutAsFull("typed after a lone marker");
  }
}

TEST(RDTyping, WordMovesCrossTheItemsOfALine) {
  TEditFixture f;
  // A time-card row: the time, " AI" and the rest, each an item.
  f.Load(R"(^"08:00 AM"+" AI"s1+" rest"^"next")", 0, 9);
  TRDEditRDData& d = f.Data();
  const std::vector<TCaret> right = {{1, 2}, {2, 2}, {2, 6}, {3, 1}};
  for (const TCaret& expected : right) {
    EXPECT_FALSE(CaretRight(d, false, true));
    EXPECT_EQ(f.Caret(), expected);
  }
  const std::vector<TCaret> left = {{2, 6}, {2, 2}, {1, 2}, {0, 7}, {0, 4}, {0, 1}};
  for (const TCaret& expected : left) {
    EXPECT_FALSE(CaretLeft(d, false, true));
    EXPECT_EQ(f.Caret(), expected);
  }
  // In a Unicode item the caret steps by characters.
  f.Load(R"(^u"ab cd")", 0, 1);
  EXPECT_FALSE(CaretRight(d, false, true));
  EXPECT_EQ(f.Caret(), (TCaret{0, 4}));
  EXPECT_FALSE(CaretRight(d, false, false));
  EXPECT_EQ(f.Caret(), (TCaret{0, 5}));
  EXPECT_FALSE(CaretEnd(d, false));
  EXPECT_EQ(f.Caret(), (TCaret{0, 6}));
}

// Ctrl+Shift+Right, then Ctrl+Shift+Left, over a wrapped Unicode item
// select what they select in the same plain text: every end is between
// two characters.
TEST(RDTyping, ShiftWordMovesInAWrappedUnicodeItemSelectAsInPlainText) {
  const std::string text = "alpha beta gamma delta epsilon zeta eta theta iota";  // 23 characters a line
  auto run = [&](const std::string& notation) {
    TEditFixture f;
    f.Load(notation, 0, 1);
    TRDEditRDData& d = f.Data();
    EXPECT_GT(d.DrawItems().Count(), 2) << "wraps";
    std::vector<std::string> steps;
    for (int k = 0; k < 14; ++k) {
      d.AnchorShiftSelection();
      if (k < 10)
        CaretRight(d, true, true);
      else
        CaretLeft(d, true, true);
      d.ExtendShiftSelection();
      int s = 0, so = 0, e = 0, eo = 0;
      d.GetSelBounds(s, so, e, eo, false);
      steps.push_back(std::to_string(so) + "-" + std::to_string(eo));
      if (d.IsWideItem(0)) {
        EXPECT_EQ(d.SelEndOffs() % 2, 1) << "the end inside a character at step " << k;
      }
    }
    return steps;
  };
  const std::vector<std::string> plain = run("^\"" + text + "\"");
  EXPECT_EQ(run("^u\"" + text + "\""), plain);
  EXPECT_EQ(plain.front(), "1-7");
}

TEST(RDTyping, ShiftMovesByParagraphsWhenTheSheetSelectsParagraphs) {
  TEditFixture f;
  f.Style.SelectionMode = rdsmParagraph;
  f.Load(R"(^"ab"+"cd"s1^"ef")", 1, 2);
  EXPECT_FALSE(CaretRight(f.Data(), true, false));
  EXPECT_EQ(f.Caret(), (TCaret{1, 3}));
  EXPECT_FALSE(CaretRight(f.Data(), true, false));
  EXPECT_EQ(f.Caret(), (TCaret{2, 3}));
  EXPECT_FALSE(CaretLeft(f.Data(), true, false));
  EXPECT_EQ(f.Caret(), (TCaret{2, 1}));
  EXPECT_FALSE(CaretLeft(f.Data(), true, false));
  EXPECT_EQ(f.Caret(), (TCaret{0, 1}));
}

TEST(RDTyping, PagesMoveTheCaretAndEndAtTheDocumentsEdges) {
  TEditFixture f;
  std::string doc;
  for (int i = 0; i < 60; ++i) doc += "^\"line " + std::to_string(i) + "\"";
  f.Load(doc, 0, 1);
  TRDEditRDData& d = f.Data();
  CaretPageDown(d);
  const int afterOne = f.Caret().Item;
  EXPECT_GT(afterOne, 0);
  EXPECT_LT(afterOne, 59);
  for (int i = 0; i < 40; ++i) CaretPageDown(d);
  EXPECT_EQ(f.Caret(), (TCaret{59, 8}));  // the last screen goes to the end
  for (int i = 0; i < 40; ++i) CaretPageUp(d);
  EXPECT_EQ(f.Caret(), (TCaret{0, 1}));
}

TEST(RDTyping, PagesMoveAtLeastOnePixelInAWindowOfNoHeight) {
  TEditFixture f;
  std::string doc;
  for (int i = 0; i < 20; ++i) doc += "^\"line " + std::to_string(i) + "\"";
  f.Load(doc, 0, 1);
  f.Data().ClientHeight = 0;
  CaretPageDown(f.Data());
  EXPECT_EQ(f.Caret().Item, 1);
  f.Data().SetCaretItemPos(10, 1);
  f.Data().ScrollTo(f.Data().DrawItems()[10]->Top, false);
  CaretPageUp(f.Data());
  EXPECT_LT(f.Caret().Item, 10);
}

}  // namespace
}  // namespace richdoc
