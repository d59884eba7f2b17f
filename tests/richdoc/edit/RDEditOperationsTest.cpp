// The editing operations of the editor's data, scenario by scenario: the
// document and the caret before, the operation, the document and the caret
// after, and undo back to the start (the same document, the layout of a
// full format at every step).
#include <gtest/gtest.h>

#include "richdoc/core/items/RDBreakItem.h"
#include "richdoc/core/items/RDGraphicItem.h"
#include "richdoc/edit/editing/RDResize.h"
#include "tests/richdoc/edit/EditTestSupport.h"

namespace richdoc {
namespace {

using edittest::DocState;
using edittest::LaidOutAsFullFormat;
using edittest::TTestEditData;
using edittest::TTestEditor;
using layouttest::TBoxItem;

// Fixture for the scenarios: a style and an editor built on it. Each test adds items, calls
// Format, and then compares the printed texts, the caret and DocState snapshots taken before the
// operation and after undo.
class EditOperations : public ::testing::Test {
 protected:
  // style is declared before editor, so it is fully constructed before it is handed to the editor.
  EditOperations() : editor(std::make_unique<TTestEditor>(style)) {}

  TTestEditData& d() { return editor->Data(); }
  // Paragraphs of text items; "|" separates the items of a paragraph.
  void AddParagraph(const std::string& items, int styleNo = 0, int paraNo = 0) {
    // Only the first piece gets paraNo; the others get -1, so they continue the same paragraph. An
    // empty string still adds one empty item.
    size_t from = 0;
    bool first = true;
    while (true) {
      const size_t bar = items.find('|', from);
      // Traced for "ab|cd": bar=2 gives "ab", then from=3 and bar=npos give "cd" and the loop
      // stops.
      editor->AddText(items.substr(from, bar == std::string::npos ? std::string::npos : bar - from), styleNo,
                      first ? paraNo : -1);
      first = false;
      if (bar == std::string::npos) break;
      from = bar + 1;
    }
  }
  void Format() { editor->Format(); }
  // The texts of the items, paragraphs separated by "/", items by "|".
  std::string Texts() {
    std::string out;
    for (int i = 0; i < d().ItemCount(); ++i) {
      // The separator tells how item i relates to the one before: "/" when it starts a paragraph,
      // "\" when it only starts a new line, "|" when it continues the line.
      if (i > 0) out += d().StartsParagraph(i) ? "/" : (d().StartsNewLine(i) ? "\\" : "|");
      // Any non-text item, such as a picture or a rule, prints as "#".
      out += d().IsTextItem(i) ? d().GetItemTextRaw(i) : std::string("#");
    }
    return out;
  }
  // Offsets in a text item start at 1, which is before the first character. In "Hello world", 0:3
  // is before the first 'l', and 0:12 is after the last 'd'.
  std::string Caret() { return std::to_string(d().CaretItemNo()) + ":" + std::to_string(d().CaretOffsetInItem()); }
  void Select(int startItem, int startOffs, int endItem, int endOffs) {
    d().SetSelection(startItem, startOffs, endItem, endOffs);
  }
  // After every undo step the layout must match a full format. A failing ASSERT leaves only this
  // helper, and the calling test goes on.
  void UndoAll() {
    while (!d().UndoList().Empty()) {
      d().UndoList().PerformUndo(d());
      ASSERT_TRUE(LaidOutAsFullFormat(d()));
    }
  }

  // Tests change text and paragraph style entries here after construction, for example to add
  // protection or jump flags.
  TRDStyle style;
  std::unique_ptr<TTestEditor> editor;
};

// ---------------------------------------------------------------------------
// Deleting the selection

struct DeleteCase {
  // One selection delete: its bounds, and the expected texts and caret after it.
  const char* Name;
  int StartItem, StartOffs, EndItem, EndOffs;
  const char* Texts;
  const char* Caret;
};

TEST_F(EditOperations, DeletesSelectionsAndUndoRestoresTheDocument) {
  // Item 1 ("more text", 9 chars) spans offsets 1..10. Deleting that range removes the item, so
  // the caret moves to the end of "Hello world", 0:12. The case 1:3–2:8 keeps "mo" and "paragraph"
  // and joins them into one paragraph.
  const DeleteCase cases[] = {
      {"inside one item", 0, 3, 0, 6, "He world|more text/Second paragraph/Third", "0:3"},
      {"middle of one item to the middle of another", 0, 3, 1, 3, "He|re text/Second paragraph/Third", "0:3"},
      {"middle to middle in one style joins the rest", 2, 3, 3, 3, "Hello world|more text/Seird", "2:3"},
      {"across a paragraph joins the paragraphs", 1, 3, 2, 8, "Hello world|mo|paragraph/Third", "1:3"},
      {"a whole paragraph leaves an empty item", 2, 1, 2, 17, "Hello world|more text//Third", "2:1"},
      {"a whole item that continues a line", 1, 1, 1, 10, "Hello world/Second paragraph/Third", "0:12"},
      {"from a paragraph's start into the next", 2, 1, 3, 3, "Hello world|more text/ird", "2:1"},
      {"everything", 0, 1, 3, 6, "", "0:1"},
  };
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts from the same four items: "Hello world", "more text" in style 3 continuing
    // it, "Second paragraph" and "Third".
    editor->Clear();
    AddParagraph("Hello world");
    editor->AddText("more text", 3, -1);
    AddParagraph("Second paragraph");
    AddParagraph("Third");
    Format();
    const std::string before = DocState(d());
    Select(c.StartItem, c.StartOffs, c.EndItem, c.EndOffs);
    ASSERT_TRUE(d().DeleteSelection());
    EXPECT_EQ(Texts(), c.Texts);
    EXPECT_EQ(Caret(), c.Caret);
    EXPECT_TRUE(LaidOutAsFullFormat(d()));
    // The delete must record exactly one group, of kind rdutDelete.
    EXPECT_EQ(d().UndoList().Count(), 1);
    EXPECT_EQ(d().UndoList().LastGroupKind(), rdutDelete);
    UndoAll();
    EXPECT_EQ(DocState(d()), before);
    // After undo, the caret stands at the selection's end bound.
    EXPECT_EQ(Caret(), std::to_string(c.EndItem) + ":" + std::to_string(c.EndOffs));
  }
}

TEST_F(EditOperations, DeletingAWholeParagraphKeepsAnEmptyItemInTheCurrentStyles) {
  AddParagraph("One");
  AddParagraph("Two two", 2, 1);
  AddParagraph("Three");
  Format();
  // The style is stored again after the selection is set, and the emptied item is expected to
  // carry style 3 while keeping paragraph style 1.
  d().StoreCurrentTextStyle(3);
  Select(1, 1, 1, 8);
  d().StoreCurrentTextStyle(3);
  ASSERT_TRUE(d().DeleteSelection());
  EXPECT_EQ(Texts(), "One//Three");
  EXPECT_EQ(d().GetItem(1)->StyleNo, 3);
  EXPECT_EQ(d().GetItem(1)->ParaNo, 1);
  EXPECT_TRUE(d().StartsParagraph(1));
}

// Text style 3 is delete-protected, so "locked" is item 1 between two unprotected items.
TEST_F(EditOperations, ProtectedItemsRefuseDeletionWithABeep) {
  style.TextStyles()[3].Protection.Include(rdprDeleteProtect);
  AddParagraph("Keep ");
  editor->AddText("locked", 3, -1);
  editor->AddText(" rest", 0, -1);
  Format();
  const std::string before = DocState(d());
  edittest::BeepCounter beeps;
  // Covering the protected item wholly is refused.
  Select(0, 3, 2, 2);
  EXPECT_FALSE(d().CanDeleteSelection());
  EXPECT_FALSE(d().DeleteSelection());
  // A refused delete beeps once and changes nothing, with no undo group.
  EXPECT_EQ(beeps.Count, 1);
  EXPECT_EQ(DocState(d()), before);
  EXPECT_TRUE(d().UndoList().Empty());
  // A drag of such a selection may copy only.
  EXPECT_EQ(d().AllowedDragEffects(), DROPEFFECT_COPY);
  // Touching its edge is not.
  Select(0, 3, 0, 6);
  EXPECT_EQ(d().AllowedDragEffects(), DROPEFFECT_COPY | DROPEFFECT_MOVE);
  editor->ReadOnlyValue = true;
  EXPECT_EQ(d().AllowedDragEffects(), DROPEFFECT_COPY);
  editor->ReadOnlyValue = false;
  // This removes "ep " (offsets 3..5), leaving "Ke" and no new beep.
  EXPECT_TRUE(d().DeleteSelection());
  EXPECT_EQ(Texts(), "Ke|locked| rest");
  EXPECT_EQ(beeps.Count, 1);
}

// At a boundary between items, the start of a range is taken as the next item's start and the end
// as the previous item's end. For example, 0:3 becomes 1:1 from the start and stays 0:3 from the
// end.
TEST_F(EditOperations, WithoutASelectionTheRangeOfACommandIsTheCaret) {
  AddParagraph("ab|cd");
  Format();
  struct {
    int CaretItem, CaretOffs;
    bool FromStart;
    const char* Range;
  } const cases[] = {
      {0, 2, true, "0:2"},  {0, 2, false, "0:2"},  // inside an item
      {0, 3, true, "1:1"},  {0, 3, false, "0:3"},  // at an item's end
      {1, 1, true, "1:1"},  {1, 1, false, "0:3"},  // at an item's start
      {1, 3, true, "1:3"},  {0, 1, false, "0:1"},  // at the document's edges
  };
  for (const auto& c : cases) {
    d().SetCaretItemPos(c.CaretItem, c.CaretOffs);
    d().PlaceCaret();
    int itemNo = -1, offs = -1;
    d().GetSelectionRangeForCommand(c.FromStart, itemNo, offs);
    EXPECT_EQ(std::to_string(itemNo) + ":" + std::to_string(offs), c.Range)
        << "caret " << c.CaretItem << ":" << c.CaretOffs << (c.FromStart ? " start" : " end");
  }
  // With a selection, the command range comes from the selection and not from the caret: its end
  // here is 1:2.
  Select(0, 2, 1, 2);
  int itemNo = -1, offs = -1;
  d().GetSelectionRangeForCommand(false, itemNo, offs);
  EXPECT_EQ(std::to_string(itemNo) + ":" + std::to_string(offs), "1:2");
}

// Selections that lie inside the read-only paragraph, or reach only partly into it, cannot be
// deleted. A selection that runs from the paragraph before it into the one after it can.
TEST_F(EditOperations, ReadOnlyParagraphsGoOnlyAsAWhole) {
  const int readOnly = editor->Style()->ParaStyles().Add()->Index();
  style.ParaStyles()[readOnly].Options.Include(rdpaoReadOnly);
  AddParagraph("Before");
  AddParagraph("Fixed text", 0, readOnly);
  AddParagraph("After");
  Format();
  edittest::BeepCounter beeps;
  Select(1, 2, 1, 5);
  d().SetCaretItemPos(0, 1);
  Select(1, 2, 1, 5);
  d().StoreCurrentParaStyle(0);
  EXPECT_FALSE(d().CanDeleteSelection());
  Select(0, 3, 1, 5);
  d().StoreCurrentParaStyle(0);
  EXPECT_FALSE(d().CanDeleteSelection());
  Select(0, 3, 2, 2);
  d().StoreCurrentParaStyle(0);
  EXPECT_TRUE(d().CanDeleteSelection());
}

// The checkpoint is added in its own group before the snapshot, so the single undo later reverses
// only the deletion.
TEST_F(EditOperations, APersistentCheckpointOfADeletedItemStaysInItsParagraph) {
  AddParagraph("Alpha |beta| gamma");
  AddParagraph("Next");
  Format();
  d().BeginUndoGroup(rdutModifyItem);
  auto cp = std::make_unique<TRDCPInfo>();
  cp->Name = "mark";
  cp->Persistent = true;
  d().UndoableAddCheckpoint(1, std::move(cp));
  const std::string before = DocState(d());
  // Offsets 1..5 cover all of "beta". The item goes away and its neighbours join into one text,
  // and the persistent checkpoint moves to item 0.
  Select(1, 1, 1, 5);
  ASSERT_TRUE(d().DeleteSelection());
  EXPECT_EQ(Texts(), "Alpha  gamma/Next");
  ASSERT_NE(d().GetItemCheckpoint(0), nullptr);
  EXPECT_EQ(d().GetItemCheckpoint(0)->Name, "mark");
  EXPECT_EQ(d().CheckpointCount(), 1);
  d().UndoList().PerformUndo(d());
  EXPECT_EQ(DocState(d()), before);
}

// ---------------------------------------------------------------------------
// Inserting at the caret

TEST_F(EditOperations, APictureInAWordSplitsItAndUndoJoinsTheHalves) {
  // Offset 4 of "Picture here" is after "Pic". The box splits the item, and the caret lands after
  // the box at 1:1, since a non-text item has offsets 0 and 1.
  AddParagraph("Picture here");
  AddParagraph("Next");
  Format();
  const std::string before = DocState(d());
  d().SetCaretItemPos(0, 4);
  d().BeginUndoGroup(rdutInsert);
  ASSERT_TRUE(d().InsertItemAtCaret("", std::make_unique<TBoxItem>(&d(), 20, 10), false));
  EXPECT_EQ(Texts(), "Pic|#|ture here/Next");
  EXPECT_EQ(Caret(), "1:1");
  EXPECT_TRUE(LaidOutAsFullFormat(d()));
  // Undo joins the halves back into one item and puts the caret back at 0:4. Redo splits it again.
  d().UndoList().PerformUndo(d());
  EXPECT_EQ(DocState(d()), before);
  EXPECT_EQ(Caret(), "0:4");
  EXPECT_TRUE(LaidOutAsFullFormat(d()));
  d().RedoList().PerformRedo(d());
  EXPECT_EQ(Texts(), "Pic|#|ture here/Next");
  EXPECT_TRUE(LaidOutAsFullFormat(d()));
}

// One insertion at the caret: where it happens, what is inserted, and the expected result.
struct InsertCase {
  const char* Name;
  int CaretItem, CaretOffs;
  int Kind;  // 0 text "ab", 1 picture, 2 rule
  const char* Texts;
  const char* Caret;
};

TEST_F(EditOperations, InsertsItemsAtTheCaret) {
  // "a rule inside a word" splits "Three" at 2:3 into "Th" and "ree", with the rule on a line of
  // its own between them. "text at an item's end" puts "ab" after "One" and leaves the caret at
  // 1:3.
  const InsertCase cases[] = {
      {"text at an item's end", 0, 4, 0, "One|ab|two/Three", "1:3"},
      {"text at a paragraph's start", 2, 1, 0, "One|two/ab|Three", "2:3"},
      {"a picture before a continuing item", 1, 1, 1, "One|#|two/Three", "1:1"},
      {"a rule at a paragraph's end", 1, 4, 2, "One|two/#/Three", "2:1"},
      {"a rule inside a word", 2, 3, 2, "One|two/Th/#/ree", "3:1"},
      {"a picture at the document's end", 2, 6, 1, "One|two/Three|#", "3:1"},
  };
  for (const InsertCase& c : cases) {
    SCOPED_TRACE(c.Name);
    editor->Clear();
    AddParagraph("One|two");
    AddParagraph("Three");
    Format();
    const std::string before = DocState(d());
    d().SetCaretItemPos(c.CaretItem, c.CaretOffs);
    d().BeginUndoGroup(rdutInsert);
    // Only the text kind carries a text. Pictures and rules go in with an empty string.
    std::unique_ptr<TCustomRDItemInfo> item;
    std::string text;
    if (c.Kind == 0) {
      item = CreateDefaultTextItem(&d());
      text = "ab";
    } else if (c.Kind == 1) {
      item = std::make_unique<TBoxItem>(&d(), 12, 12);
    } else {
      item = std::make_unique<TRDBreakItemInfo>(&d());
    }
    ASSERT_TRUE(d().InsertItemAtCaret(text, std::move(item), false));
    EXPECT_EQ(Texts(), c.Texts);
    EXPECT_EQ(Caret(), c.Caret);
    EXPECT_TRUE(LaidOutAsFullFormat(d()));
    UndoAll();
    EXPECT_EQ(DocState(d()), before);
  }
}

// Style 3 must not auto-switch. Placing the caret inside "symbol" keeps the current text style at
// 0, the one it came from.
TEST_F(EditOperations, TheCaretKeepsTheStyleItCameFromInNonSwitchingText) {
  style.TextStyles()[3].Protection.Include(rdprDoNotAutoSwitch);
  AddParagraph("Plain ");
  editor->AddText("symbol", 3, -1);
  Format();
  d().SetCaretItemPos(0, 3);
  d().PlaceCaret();
  EXPECT_EQ(d().CurTextStyleNo(), 0);
  d().SetCaretItemPos(1, 3);
  d().PlaceCaret();
  EXPECT_EQ(d().CurTextStyleNo(), 0);
  EXPECT_EQ(d().LastAutoSwitchableStyleNo(), 0);
}

// Style 3 is a hyperlink, so "there" is item 1 between two plain items.
TEST_F(EditOperations, WhileHyperlinksActTheCaretHighlightsTheOneItStandsIn) {
  style.TextStyles()[3].Jump = true;
  AddParagraph("Go ");
  editor->AddText("there", 3, -1);
  editor->AddText(" now", 0, -1);
  Format();
  // Gives the id of the hovered jump, or -1 when nothing is highlighted.
  auto highlighted = [&] { return d().StateBits.Contains(rdstJumpHovered) ? d().HoveredJump() : -1; };
  auto caretAt = [&](int itemNo, int offs) {
    d().SetCaretItemPos(itemNo, offs);
    d().PlaceCaret();
  };
  // Hyperlinks do not act in the editor until the Ctrl-jump mode.
  caretAt(1, 2);
  EXPECT_EQ(highlighted(), -1);
  // After this, the document lists exactly one jump, and the caret inside item 1 highlights it.
  d().SetCtrlJumpMode(true, false);
  ASSERT_EQ(d().Jumps().Count(), 1);
  caretAt(1, 3);
  EXPECT_EQ(highlighted(), d().Jumps()[0]->Id);
  // In " now" (item 2) the caret is outside the link, so nothing is highlighted.
  caretAt(2, 2);
  EXPECT_EQ(highlighted(), -1);
  // This option turns off highlighting by the caret even inside the link.
  editor->Options.Include(rdoNoCaretHighlightJumps);
  caretAt(1, 3);
  EXPECT_EQ(highlighted(), -1);
}

// ---------------------------------------------------------------------------
// Paragraph styles

TEST_F(EditOperations, AppliesAParagraphStyleToTheParagraphsTouched) {
  AddParagraph("One|more");
  AddParagraph("Two");
  AddParagraph("Three");
  Format();
  const std::string before = DocState(d());
  // 2:1 is the start of "Two". Touching that start still counts, so items 0..2 take style 1 and
  // "Three" keeps 0.
  Select(0, 2, 2, 1);
  d().BeginUndoGroup(rdutPara);
  d().ApplyParaStyle(1, false);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(d().GetItem(i)->ParaNo, 1) << i;
  EXPECT_EQ(d().GetItem(3)->ParaNo, 0);
  EXPECT_TRUE(LaidOutAsFullFormat(d()));
  EXPECT_TRUE(d().SelectionExists());
  d().UndoList().PerformUndo(d());
  EXPECT_EQ(DocState(d()), before);
}

TEST_F(EditOperations, RestoredParagraphStylesComeBackEachAsItWas) {
  const int third = style.ParaStyles().Add()->Index();
  AddParagraph("One", 0, 0);
  AddParagraph("Two", 0, 1);
  AddParagraph("Three", 0, third);
  Format();
  const std::string before = DocState(d());
  d().BeginUndoGroup(rdutPara);
  TRDIntegerList same;
  for (int i = 0; i < 3; ++i) same.Add(1);
  // Sets the three paragraphs from item 0 to style 1. The undo must give each one back its own
  // style: 0, 1 and third.
  d().UndoableRestoreParas(0, same);
  d().Relayout(false);
  EXPECT_TRUE(LaidOutAsFullFormat(d()));
  d().UndoList().PerformUndo(d());
  EXPECT_EQ(DocState(d()), before);
  EXPECT_TRUE(LaidOutAsFullFormat(d()));
}

// ---------------------------------------------------------------------------
// Document streams

TEST_F(EditOperations, InsertsADocumentStreamAtTheCaretAsOneStep) {
  // The stream comes from a second editor on the same style: "pasted " plus "words" in style 3,
  // then a paragraph "new paragraph".
  AddParagraph("First line");
  AddParagraph("Second");
  Format();
  std::string stream;
  {
    TTestEditor source(style);
    source.AddText("pasted ", 0, 0);
    source.AddText("words", 3, -1);
    source.AddText("new paragraph", 0, 0);
    ASSERT_TRUE(source.RDData().WriteDocumentStream(stream, false, nullptr, nullptr, clNone));
  }
  const std::string before = DocState(d());
  // Offset 7 of "First line" is after "First ".
  d().SetCaretItemPos(0, 7);
  ASSERT_TRUE(d().InsertDocumentStream(stream));
  // The first pasted paragraph continues the caret's item, and the last one takes the tail "line".
  // The caret at 2:14 stands after the 13 characters of "new paragraph".
  EXPECT_EQ(Texts(), "First pasted |words/new paragraphline/Second");
  EXPECT_EQ(Caret(), "2:14");
  EXPECT_TRUE(LaidOutAsFullFormat(d()));
  EXPECT_EQ(d().UndoList().Count(), 1);
  d().UndoList().PerformUndo(d());
  EXPECT_EQ(DocState(d()), before);
  EXPECT_TRUE(LaidOutAsFullFormat(d()));
}

// A stream that ends early makes the insert return false. What was read before the cut stays in
// the document, under one undo group.
TEST_F(EditOperations, AStreamThatFailsPartWayKeepsWhatWentInUndoablyAndAnswersFalse) {
  AddParagraph("Start end");
  Format();
  std::string stream;
  {
    TTestEditor source(style);
    source.AddText("kept", 0, 0);
    source.AddText("second paragraph that is cut", 0, 0);
    ASSERT_TRUE(source.RDData().WriteDocumentStream(stream, false, nullptr, nullptr, clNone));
  }
  // Cut after the last record's header.
  stream.resize(stream.rfind("second paragraph"));
  const std::string before = DocState(d());
  edittest::BeepCounter beeps;
  d().SetCaretItemPos(0, 7);
  EXPECT_FALSE(d().InsertDocumentStream(stream));
  EXPECT_EQ(beeps.Count, 1);
  EXPECT_NE(DocState(d()), before);
  // The part read before the cut, "kept", has gone in after "Start ".
  EXPECT_EQ(Texts().substr(0, 10), "Start kept");
  EXPECT_TRUE(LaidOutAsFullFormat(d()));
  ASSERT_EQ(d().UndoList().Count(), 1);
  d().UndoList().PerformUndo(d());
  EXPECT_EQ(DocState(d()), before);
}

// ---------------------------------------------------------------------------
// Resizing

TEST_F(EditOperations, ResizingAPictureIsOneUndoStep) {
  // A 15 by 10 bitmap shown at 30 by 20 follows the text as item 1.
  AddParagraph("Text ");
  auto picture = std::make_unique<TRDGraphicItemInfo>(
      &d(), std::make_unique<TBitmapGraphic>(plat::TBitmap(15, 10)), rdvaBaseline);
  picture->width = 30;
  picture->height = 20;
  editor->AddItem("", std::move(picture));
  Format();
  const std::string before = DocState(d());
  // Offsets 0..1 select the whole picture, which must give a resizer.
  Select(1, 0, 1, 1);
  ASSERT_NE(d().Resizer(), nullptr);
  // The test expects the requested 52 by 42 to be stored as 50 by 40, in one rdutModifyItem group.
  d().ResizeItem(1, 52, 42);
  int32_t width = 0, height = 0;
  d().GetItem(1)->GetExtraIntProperty(rdepImageWidth, width);
  d().GetItem(1)->GetExtraIntProperty(rdepImageHeight, height);
  EXPECT_EQ(width, 50);
  EXPECT_EQ(height, 40);
  EXPECT_TRUE(LaidOutAsFullFormat(d()));
  EXPECT_EQ(d().UndoList().Count(), 1);
  EXPECT_EQ(d().UndoList().LastGroupKind(), rdutModifyItem);
  d().UndoList().PerformUndo(d());
  EXPECT_EQ(DocState(d()), before);
  EXPECT_TRUE(LaidOutAsFullFormat(d()));
  d().RedoList().PerformRedo(d());
  d().GetItem(1)->GetExtraIntProperty(rdepImageWidth, width);
  EXPECT_EQ(width, 50);
}

}  // namespace
}  // namespace richdoc
