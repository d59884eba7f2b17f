// The editor control: the key table (undo and redo shortcuts, Tab, returns
// that the options refuse, Backspace and Delete, caret keys), typing over a
// selection and its change guard, and the properties with their rules;
// scrolls raise no checkpoint events.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Timer.h"
#include "platform/draw/RecordingClipboard.h"
#include "platform/gui/InputLanguage.h"
#include "richdoc/core/base/RDError.h"
#include "tests/richdoc/edit/editor/EditorTestSupport.h"
#include "widgets/PointerService.h"

namespace richdoc {
namespace {

using editortest::TEditorFixture;

// One row of the key table: the document in notation before the keys, the caret as item and
// offset, the editor options, the keys to press, and the notation expected after. Offsets count
// from 1 at an item's start. In "abcd", offset 3 lies between "b" and "c", which is why Enter
// there gives "ab" and "cd". The offset one past the last character is the end, as 6 is in
// "Hello".
struct TKeyCase {
  const char* Name;
  const char* Before;
  int CaretItem;
  int CaretOffs;
  // Applied after the document is loaded, so a row's options never affect how its "Before" text
  // loads.
  TRDEditorOptions Options;
  std::function<void(TEditorFixture&)> Keys;
  const char* After;
  // Refused edits that beep (the style sheet's sound on).
  int Beeps = 0;
};

// Types two characters in one call. The undo rows expect "Helloa" after one undo, so each typed
// character forms its own undo step.
void TypeAB(TEditorFixture& f) { f.Type("ab"); }

TEST(RichDocEditKeys, KeyTable) {
  // Rows that test no option run with the standard set, so any difference from the defaults
  // belongs to the row that names it.
  const TRDEditorOptions defaults = kDefaultEditorOptions;
  const std::vector<TKeyCase> table = {
      {"Ctrl+Z undoes one typed character", "^\"Hello\"", 0, 6, defaults,
       [](TEditorFixture& f) {
         TypeAB(f);
         // One undo removes only the last typed "b".
         f.Key(Qt::Key_Z, Qt::ControlModifier);
       },
       "^\"Helloa\""},
      {"Shift+Ctrl+Z redoes", "^\"Hello\"", 0, 6, defaults,
       [](TEditorFixture& f) {
         TypeAB(f);
         f.Key(Qt::Key_Z, Qt::ControlModifier);
         // Redo puts back the "b" that the undo just took out.
         f.Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
       },
       "^\"Helloab\""},
      {"Alt+Backspace undoes", "^\"Hello\"", 0, 6, defaults,
       [](TEditorFixture& f) {
         TypeAB(f);
         // Pressed with no text, so no backspace character reaches typing; with Alt the key acts
         // as undo only.
         f.Key(Qt::Key_Backspace, Qt::AltModifier);
       },
       "^\"Helloa\""},
      {"Shift+Alt+Backspace redoes", "^\"Hello\"", 0, 6, defaults,
       [](TEditorFixture& f) {
         TypeAB(f);
         f.Key(Qt::Key_Backspace, Qt::AltModifier);
         f.Key(Qt::Key_Backspace, Qt::AltModifier | Qt::ShiftModifier);
       },
       "^\"Helloab\""},
      {"Ctrl+Alt+Z neither undoes nor redoes", "^\"Hello\"", 0, 6, defaults,
       [](TEditorFixture& f) {
         TypeAB(f);
         f.Key(Qt::Key_Z, Qt::ControlModifier);
         // Neither the Ctrl+Alt nor the Ctrl+Alt+Shift form is undo or redo, so the document keeps
         // the state after the one Ctrl+Z.
         f.Key(Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
         f.Key(Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
       },
       "^\"Helloa\""},
      {"Tab types SpacesInTab blanks", "^\"ab\"", 0, 2, defaults,
       [](TEditorFixture& f) { f.Key(Qt::Key_Tab, Qt::NoModifier, "\t"); }, "^\"a        b\""},
      {"Ctrl+Tab types them through a posted character", "^\"ab\"", 0, 2, defaults,
       [](TEditorFixture& f) {
         // With Ctrl the blanks arrive as a posted character rather than at once.
         f.Key(Qt::Key_Tab, Qt::ControlModifier, "\t");
         // Delivers the posted character; without this the document would still read "ab" when it
         // is checked.
         QCoreApplication::processEvents();
       },
       "^\"a        b\""},
      {"Enter splits the paragraph", "^\"abcd\"", 0, 3, defaults,
       [](TEditorFixture& f) { f.Key(Qt::Key_Return, Qt::NoModifier, "\r"); }, "^\"ab\"^\"cd\""},
      {"Shift+Enter breaks the line", "^\"abcd\"", 0, 3, defaults,
       [](TEditorFixture& f) { f.Key(Qt::Key_Return, Qt::ShiftModifier, "\r"); }, "^\"ab\"/\"cd\""},
      {"Enter refused by rdoDoNotWantReturns beeps in the character", "^\"abcd\"", 0, 3,
       TRDEditorOptions{rdoDoNotWantReturns},
       [](TEditorFixture& f) { f.Key(Qt::Key_Return, Qt::NoModifier, "\r"); }, "^\"abcd\"", 1},
      {"Shift+Enter refused by rdoDoNotWantShiftReturns", "^\"abcd\"", 0, 3,
       TRDEditorOptions{rdoDoNotWantShiftReturns},
       [](TEditorFixture& f) { f.Key(Qt::Key_Return, Qt::ShiftModifier, "\r"); }, "^\"abcd\""},
      {"rdoDoNotWantShiftReturns leaves Enter splitting", "^\"abcd\"", 0, 3,
       TRDEditorOptions{rdoDoNotWantShiftReturns},
       [](TEditorFixture& f) { f.Key(Qt::Key_Return, Qt::NoModifier, "\r"); }, "^\"ab\"^\"cd\""},
      {"Backspace deletes backward, Ctrl+Backspace a word", "^\"one two three\"", 0, 14, defaults,
       [](TEditorFixture& f) {
         // Caret 14 is the end of the 13 characters. Backspace takes "e", leaving "one two thre",
         // and Ctrl+Backspace then takes the word "thre", leaving "one two ".
         f.Key(Qt::Key_Backspace, Qt::NoModifier, "\b");
         f.Key(Qt::Key_Backspace, Qt::ControlModifier);
       },
       "^\"one two \""},
      {"Delete deletes forward", "^\"abc\"", 0, 1, defaults,
       [](TEditorFixture& f) { f.Key(Qt::Key_Delete); }, "^\"bc\""},
      {"Delete removes a selection", "^\"abcdef\"", 0, 2, defaults,
       [](TEditorFixture& f) {
         // From offset 2, just after "a", two Shift+Right presses select "bc", and Delete removes
         // exactly that.
         f.Key(Qt::Key_Right, Qt::ShiftModifier);
         f.Key(Qt::Key_Right, Qt::ShiftModifier);
         f.Key(Qt::Key_Delete);
       },
       "^\"adef\""},
      {"Shift+arrows select, a typed letter replaces the selection", "^\"abcdef\"", 0, 2, defaults,
       [](TEditorFixture& f) {
         f.Key(Qt::Key_Right, Qt::ShiftModifier);
         f.Key(Qt::Key_Right, Qt::ShiftModifier);
         f.Type("x");
       },
       "^\"axdef\""},
      {"An arrow without Shift drops the selection", "^\"abcdef\"", 0, 2, defaults,
       [](TEditorFixture& f) {
         f.Key(Qt::Key_Right, Qt::ShiftModifier);
         // The selection covers "b", from 2 to 3. A plain Right drops it and moves one more, to 4,
         // so "x" lands after "c".
         f.Key(Qt::Key_Right);
         f.Type("x");
       },
       "^\"abcxdef\""},
      {"Home and End, Ctrl+End", "^\"abc\"^\"def\"", 0, 2, defaults,
       [](TEditorFixture& f) {
         // Home and End act within the current line. Ctrl+End goes to the end of the last
         // paragraph, so "3" lands in the second item.
         f.Key(Qt::Key_Home);
         f.Type("1");
         f.Key(Qt::Key_End);
         f.Type("2");
         f.Key(Qt::Key_End, Qt::ControlModifier);
         f.Type("3");
       },
       "^\"1abc2\"^\"def3\""},
      {"Ctrl and Alt combinations type nothing", "^\"abc\"", 0, 4, defaults,
       [](TEditorFixture& f) {
         // Ctrl+Q brings a control character and Alt+Q brings a letter, yet neither is typed. F5
         // carries no text at all.
         f.Key(Qt::Key_Q, Qt::ControlModifier, "\x11");
         f.Key(Qt::Key_Q, Qt::AltModifier, "q");
         f.Key(Qt::Key_F5);
       },
       "^\"abc\""},
  };
  // Each row gets a fresh fixture, so undo history, options and caret never leak from one row to
  // the next.
  for (const TKeyCase& c : table) {
    SCOPED_TRACE(c.Name);
    TEditorFixture f;
    // Counts only the beeps made while this row runs. Only the rdoDoNotWantReturns row expects
    // one.
    edittest::BeepCounter beeps;
    // Turns the style sheet's sound on, so a refused edit can be heard as a beep.
    f.Style.UseSound = true;
    f.Load(c.Before, c.CaretItem, c.CaretOffs);
    f.Ed().SetEditorOptions(c.Options);
    c.Keys(f);
    EXPECT_EQ(f.Doc(), c.After);
    EXPECT_EQ(beeps.Count, c.Beeps);
  }
}

// Shift+Enter, Backspace and a pasted picture once left the first item
// continuing a line, and deleting it then stepped before the first item.
TEST(RichDocEditKeys, KeysThatOnceLeftTheFirstItemContinuingALine) {
  // The picture is put on this clipboard inside the scope. The later Ctrl+V step then pastes it as
  // "<pic>".
  plat::RecordingClipboard clipboard;
  {
    plat::TClipboardScope scope(clipboard);
    clipboard.SetImage(plat::TBitmap(16, 12));
  }
  TEditorFixture f;
  // An empty paragraph with the caret at offset 1, its start.
  f.Load("^\"\"", 0, 1);
  // Each step is paired with the notation expected right after it. "/" is a line break within a
  // paragraph, and "+" is an item that continues the line.
  const std::vector<std::pair<std::function<void()>, const char*>> steps = {
      {[&] { f.Key(Qt::Key_Return, Qt::ShiftModifier, "\r"); }, "^\"\"/\"\""},
      {[&] { f.Type("X"); }, "^\"\"/\"X\""},
      {[&] { f.Key(Qt::Key_Home); }, "^\"\"/\"X\""},
      {[&] { f.Key(Qt::Key_Backspace, Qt::NoModifier, "\b"); }, "^\"X\""},
      {[&] { f.Key(Qt::Key_End); }, "^\"X\""},
      {[&] { f.Key(Qt::Key_V, Qt::ControlModifier); }, "^\"X\"+<pic>"},
      {[&] { f.Key(Qt::Key_Left); }, "^\"X\"+<pic>"},
      {[&] { f.Key(Qt::Key_Backspace, Qt::NoModifier, "\b"); }, "^<pic>"},
      {[&] { f.Key(Qt::Key_End); }, "^<pic>"},
      {[&] { f.Key(Qt::Key_Home, Qt::ShiftModifier); }, "^<pic>"},
      {[&] { f.Type("a"); }, "^\"a\""},
  };
  int n = 0;
  // Document rules and full-format layout are checked after every step, not only at the end, so a
  // broken intermediate state is caught at its step.
  for (const auto& [step, after] : steps) {
    SCOPED_TRACE("step " + std::to_string(++n));
    step();
    EXPECT_EQ(f.Doc(), after);
    EXPECT_TRUE(edittest::KeepsTheDocumentRules(f.Data()));
    EXPECT_TRUE(edittest::LaidOutAsFullFormat(f.Data()));
  }
  // Undoes the whole history one step at a time. Every state on the way back must keep the
  // document rules, ending at the single empty paragraph.
  while (f.Ed().CanUndo()) {
    f.Ed().Undo();
    EXPECT_TRUE(edittest::KeepsTheDocumentRules(f.Data()));
  }
  EXPECT_EQ(f.Doc(), "^\"\"");
}

TEST(RichDocEditKeys, ShiftDeleteCutsTheSelection) {
  plat::RecordingClipboard clipboard;
  TEditorFixture f;
  f.Load("^\"abcdef\"", 0, 2);
  // Adds rdoAutoCopyText to the current option set. With it, Shift+Delete is expected to put the
  // removed text on the clipboard.
  f.Ed().SetOptions(f.Ed().Options() + rdoAutoCopyText);
  f.Key(Qt::Key_Right, Qt::ShiftModifier);
  f.Key(Qt::Key_Right, Qt::ShiftModifier);
  // "bc" is selected as in the key table. Shift+Delete removes it and the clipboard then holds it
  // as plain text.
  f.Key(Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(f.Doc(), "^\"adef\"");
  EXPECT_EQ(clipboard.Data(plat::kMimeText), "bc");
}

TEST(RichDocEditKeys, RightToLeftSwapsLeftAndRightAndReportsTheMovedDirection) {
  TEditorFixture f;
  f.Load("^\"abc\"", 0, 4);
  std::vector<TRDGetOutDirection> out;
  // Records every direction in which the caret tried to leave the text while it could not move.
  f.Ed().OnCaretGetOut = [&](TCustomRichDocEdit*, TRDGetOutDirection d) { out.push_back(d); };
  f.Ed().SetBiDiMode(rdbdRightToLeft);
  // The caret is placed at the end, offset 4, again after the mode switch, and PlaceCaret(false)
  // positions it there.
  f.Data().SetCaretItemPos(0, 4);
  f.Data().PlaceCaret(false);
  // Left moves as Right does: the caret is at the end and cannot go on.
  f.Key(Qt::Key_Left);
  EXPECT_EQ(out, std::vector<TRDGetOutDirection>{rdgoRight});
  EXPECT_EQ(f.Caret(), std::make_pair(0, 4));
  // In right-to-left mode Right moves backward, from 4 to 3.
  f.Key(Qt::Key_Right);
  EXPECT_EQ(f.Caret(), std::make_pair(0, 3));
  // The first Home reaches the start and the second reports rdgoHome. Down on the only line
  // reports rdgoDown. The first End reaches the end and the second reports rdgoEnd.
  f.Key(Qt::Key_Home);
  f.Key(Qt::Key_Home);
  f.Key(Qt::Key_Down);
  f.Key(Qt::Key_End);
  f.Key(Qt::Key_End);
  EXPECT_EQ(out, (std::vector<TRDGetOutDirection>{rdgoRight, rdgoHome, rdgoDown, rdgoEnd}));
}

TEST(RichDocEditChange, TypingOverASelectionIsRefusedWhenOnChangingSaysNo) {
  TEditorFixture f;
  f.Load("^\"abcdef\"", 0, 2);
  // Selects "bc", offsets 2 to 4.
  f.Ed().SetSelectionBounds(0, 2, 0, 4);
  bool allow = false;
  int asked = 0;
  // canEdit arrives true and the handler decides by setting it. The test also checks that the
  // editor names itself as sender.
  f.Ed().OnChanging = [&](TCustomRichDocEdit* sender, bool& canEdit) {
    EXPECT_EQ(sender, &f.Ed());
    EXPECT_TRUE(canEdit);
    ++asked;
    canEdit = allow;
  };
  f.Type("x");
  // Refused: neither the selection's removal nor the character happened, and Modified stays false.
  EXPECT_EQ(f.Doc(), "^\"abcdef\"");
  EXPECT_GE(asked, 1);
  EXPECT_FALSE(f.Ed().Modified());
  allow = true;
  f.Type("x");
  EXPECT_EQ(f.Doc(), "^\"axdef\"");
  EXPECT_TRUE(f.Ed().Modified());
  // One undo group for the deletion and the character's own group.
  f.Ed().Undo();
  f.Ed().Undo();
  EXPECT_EQ(f.Doc(), "^\"abcdef\"");
}

TEST(RichDocEditChange, ReadOnlyRefusesEditsAndUndo) {
  TEditorFixture f;
  f.Load("^\"abc\"", 0, 4);
  f.Type("d");
  // Read-only mode sets rdcfHyperlinksActive. Typing, Backspace, Ctrl+Z and InsertText are all
  // refused, so "abcd" stays.
  f.Ed().SetReadOnly(true);
  EXPECT_TRUE(f.Ed().ControlFlags().Contains(rdcfHyperlinksActive));
  f.Type("e");
  f.Key(Qt::Key_Backspace, Qt::NoModifier, "\b");
  f.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(f.Ed().InsertText("x"));
  EXPECT_EQ(f.Doc(), "^\"abcd\"");
  // Result is preset to 1 so that the expected 0 proves the handler wrote its answer.
  plat::TMessage canPaste{EM_CANPASTE, 0, 0, 1};
  f.Ed().HandleMessage(canPaste);
  EXPECT_EQ(canPaste.Result, 0);
  f.Ed().SetReadOnly(false);
  EXPECT_FALSE(f.Ed().ControlFlags().Contains(rdcfHyperlinksActive));
  // Undo works again once read-only is off. It removes the "d" typed earlier, so the history
  // lasted through read-only mode.
  f.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(f.Doc(), "^\"abc\"");
}

TEST(RichDocEditChange, UndoAndRedoMessagesAndTheirQuestions) {
  TEditorFixture f;
  f.Load("^\"abc\"", 0, 4);
  // Sends one message with zero parameters and returns the editor's answer.
  auto send = [&](unsigned msg) {
    plat::TMessage m{msg, 0, 0, 0};
    f.Ed().HandleMessage(m);
    return m.Result;
  };
  EXPECT_EQ(send(EM_CANUNDO), 0);
  f.Type("d");
  EXPECT_EQ(send(EM_CANUNDO), 1);
  EXPECT_EQ(send(EM_CANREDO), 0);
  // WM_UNDO answers 1 when it undid something.
  EXPECT_EQ(send(WM_UNDO), 1);
  EXPECT_EQ(f.Doc(), "^\"abc\"");
  EXPECT_EQ(send(EM_CANREDO), 1);
  send(WM_RDREDO);
  EXPECT_EQ(f.Doc(), "^\"abcd\"");
  // WM_RDUNDO takes "d" out again, and EM_REDO answers 1 as it puts it back.
  send(WM_RDUNDO);
  EXPECT_EQ(send(EM_REDO), 1);
  EXPECT_EQ(f.Doc(), "^\"abcd\"");
  // A new change clears the redo list; undo and redo do not.
  send(EM_UNDO);
  f.Type("x");
  EXPECT_FALSE(f.Ed().CanRedo());
  // A limit of 0 keeps no steps, so after typing "y" nothing can be undone, not even the earlier
  // "x".
  f.Ed().SetUndoLimit(0);
  EXPECT_EQ(f.Ed().UndoLimit(), 0);
  f.Type("y");
  EXPECT_FALSE(f.Ed().CanUndo());
}

TEST(RichDocEditChange, PropertiesAndTheirRules) {
  TEditorFixture f;
  // The defaults are compared as whole bit-set words.
  EXPECT_EQ(f.Ed().AcceptDragDropFormats().Word(), 191);
  EXPECT_EQ(f.Ed().EditorOptions().Word(), 1);
  EXPECT_EQ(f.Ed().UndoLimit(), -1);
  EXPECT_FALSE(f.Ed().ReadOnly());
  EXPECT_EQ(f.Ed().ControlFlags().Word(), 0x182);
  EXPECT_EQ(f.Ed().Cursor(), plat::crIBeam);
  EXPECT_EQ(f.Ed().TabNavigation(), rdtnNone);
  // Tab navigation other than rdtnNone throws ERichDocError with this message. Setting rdtnNone is
  // accepted.
  try {
    f.Ed().SetTabNavigation(rdtnTab);
    FAIL() << "no error";
  } catch (const ERichDocError& e) {
    EXPECT_STREQ(e.what(), "Not supported in editor");
  }
  f.Ed().SetTabNavigation(rdtnNone);
}

TEST(RichDocEditChange, CurrentStylesNotifyOnceAndInsertionsTakeThem) {
  TEditorFixture f;
  f.Load("^\"abc\"", 0, 4);
  int textChanges = 0, paraChanges = 0;
  f.Ed().OnCurTextStyleChanged = [&](QObject*) { ++textChanges; };
  f.Ed().OnCurParaStyleChanged = [&](QObject*) { ++paraChanges; };
  // Setting the same text style twice notifies once. The two paragraph styles differ, so each
  // change notifies, giving 2.
  f.Ed().SetCurrentTextStyle(typingtest::kBold);
  f.Ed().SetCurrentTextStyle(typingtest::kBold);
  f.Ed().SetCurrentParaStyle(typingtest::kHeadingPara);
  f.Ed().SetCurrentParaStyle(typingtest::kNormalPara);
  EXPECT_EQ(textChanges, 1);
  EXPECT_EQ(paraChanges, 2);
  EXPECT_EQ(f.Ed().CurrentTextStyle(), typingtest::kBold);
  // The tab expands to eight blanks. The text goes in as a new item continuing the line in the
  // current style, carrying tag 7, and becomes the current item.
  EXPECT_TRUE(f.Ed().InsertStringTag("x\ty", TRDTag(7)));
  EXPECT_EQ(f.Doc(), "^\"abc\"+\"x        y\"s1");
  EXPECT_EQ(f.Ed().GetItemTag(1).AsNumber(), 7);
  EXPECT_EQ(f.Ed().GetCurrentItem(), f.Ed().GetItem(1));
}

TEST(RichDocEditChange, AnItemPropertyChangeIsOneUndoStep) {
  TEditorFixture f;
  f.Load("^\"ab\"+<pic>", 0, 1);
  int changes = 0;
  f.Ed().OnChange = [&](QObject*) { ++changes; };
  // Width becomes 40 while the height of 12 stays, and the whole change is one OnChange.
  f.Ed().ChangeItemIntProperty(1, rdepImageWidth, true, 40);
  EXPECT_EQ(f.Doc(), "^\"ab\"+<pic40x12>");
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(edittest::LaidOutAsFullFormat(f.Data()));
  // The same value again changes nothing.
  f.Ed().ChangeItemIntProperty(1, rdepImageWidth, true, 40);
  EXPECT_EQ(changes, 1);
  f.Ed().Undo();
  EXPECT_EQ(f.Doc(), "^\"ab\"+<pic>");
  // Item 5 does not exist, so the call throws.
  EXPECT_THROW(f.Ed().ChangeItemIntProperty(5, rdepImageWidth, true, 40), ERichDocError);
}

// A page break set or cleared through the editor is one change and one
// undo step; one that changes nothing (already so, or an item inside a
// paragraph) or that OnChanging refuses leaves no step.
TEST(RichDocEditChange, APageBreakChangeIsOneUndoStep) {
  TEditorFixture f;
  // Items: 0 "ab", 1 "cd" starting a paragraph, 2 "ef" continuing it, and 3 "gh" with a page break
  // ("!").
  f.Load("^\"ab\"^\"cd\"+\"ef\"!\"gh\"", 0, 2);
  int changes = 0;
  f.Ed().OnChange = [&](QObject*) { ++changes; };
  struct Case {
    int item;
    bool value;
    bool changed;
    const char* doc;
  };
  // Set on 1 and cleared on 3 both change. Setting 1 again is already so, and item 2 sits inside a
  // paragraph, so those two report false and leave the document alone.
  const Case cases[] = {
      {1, true, true, "^\"ab\"!\"cd\"+\"ef\"!\"gh\""},
      {3, false, true, "^\"ab\"!\"cd\"+\"ef\"^\"gh\""},
      {1, true, false, "^\"ab\"!\"cd\"+\"ef\"^\"gh\""},
      {2, true, false, "^\"ab\"!\"cd\"+\"ef\"^\"gh\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(f.Ed().ChangePageBreakBefore(c.item, c.value), c.changed) << c.item;
    EXPECT_EQ(f.Doc(), c.doc) << c.item;
  }
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(f.Ed().Modified());
  // Page-break changes do not move the caret.
  EXPECT_EQ(f.Caret(), std::make_pair(0, 2)) << "the caret stays";
  // Undone one step at a time, last first, and redone.
  f.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(f.Doc(), "^\"ab\"!\"cd\"+\"ef\"!\"gh\"");
  f.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(f.Doc(), "^\"ab\"^\"cd\"+\"ef\"!\"gh\"");
  // Only the two real changes made steps, so two undos empty the history.
  EXPECT_FALSE(f.Ed().CanUndo());
  f.Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(f.Doc(), "^\"ab\"!\"cd\"+\"ef\"!\"gh\"");

  // Once OnChanging refuses, the change reports false and the document keeps its page break.
  f.Ed().OnChanging = [](TCustomRichDocEdit*, bool& canEdit) { canEdit = false; };
  EXPECT_FALSE(f.Ed().ChangePageBreakBefore(1, false));
  EXPECT_EQ(f.Doc(), "^\"ab\"!\"cd\"+\"ef\"!\"gh\"");
  // Item 9 does not exist, so the call throws.
  EXPECT_THROW(f.Ed().ChangePageBreakBefore(9, true), ERichDocError);
}

TEST(RichDocEditChange, ClearingTheDocumentClearsTheModifiedFlag) {
  TEditorFixture f;
  f.Load("^\"ab\"", 0, 3);
  f.Type("c");
  EXPECT_TRUE(f.Ed().Modified());
  // Clear resets the Modified flag and empties the undo history.
  f.Ed().Clear();
  EXPECT_FALSE(f.Ed().Modified());
  EXPECT_FALSE(f.Ed().CanUndo());
}

TEST(RichDocEditChange, BackspaceJoiningTwoParagraphsIsOneChange) {
  TEditorFixture f;
  // The caret is at offset 1 of "cd", its start, so Backspace joins it to "ab".
  f.Load("^\"ab\"^\"cd\"", 1, 1);
  int changes = 0;
  f.Ed().OnChange = [&](QObject*) { ++changes; };
  f.Key(Qt::Key_Backspace, Qt::NoModifier, "\b");
  EXPECT_EQ(f.Doc(), "^\"abcd\"");
  EXPECT_EQ(changes, 1);
}

TEST(RichDocEditChange, ARefusedStreamInsertionAnswersFalse) {
  TEditorFixture f;
  f.Load("^\"abc\"", 0, 4);
  f.Ed().OnChanging = [](TCustomRichDocEdit*, bool& canEdit) { canEdit = false; };
  // With OnChanging refusing, both stream and file insertion answer false.
  EXPECT_FALSE(f.Ed().InsertRDFFromStream("anything"));
  EXPECT_FALSE(f.Ed().InsertRDFFromFile("/nonexistent/file.rdf"));
}

// ---------------------------------------------------------------------------
// Input method, input language, the mouse

TEST(RichDocEditInput, CommittedInputMethodTextIsTyped) {
  TEditorFixture f;
  f.Load("^\"ab\"", 0, 2);
  QInputMethodEvent event;
  // The committed string is inserted at the caret, offset 2, between "a" and "b".
  event.setCommitString(QString::fromUtf8("d\u00e9j\u00e0"));
  QCoreApplication::sendEvent(f.Editor.get(), &event);
  EXPECT_EQ(f.Doc(), "^\"ad\xE9j\xE0" "b\"");
  // The editor answers ImEnabled as true.
  EXPECT_TRUE(static_cast<QWidget&>(f.Ed()).inputMethodQuery(Qt::ImEnabled).toBool());
}

TEST(RichDocEditInput, ANewInputLanguageSwitchesTheTextStyle) {
  TEditorFixture f;
  f.Load("^\"ab\"", 0, 2);
  const int styles = f.Style.TextStyles().Count();
  // Without rdoAutoSwitchLang the editor ignores the new language and answers false.
  EXPECT_FALSE(f.Ed().InputLanguageChanged(plat::RUSSIAN_CHARSET));
  f.Ed().SetEditorOptions(kDefaultEditorOptions + rdoAutoSwitchLang);
  EXPECT_TRUE(f.Ed().InputLanguageChanged(plat::RUSSIAN_CHARSET));
  ASSERT_EQ(f.Style.TextStyles().Count(), styles + 1);
  // The added style is non-standard, has the new charset and the font name of style 0, and becomes
  // current at index styles.
  const TFontInfo& added = f.Style.TextStyles()[styles];
  EXPECT_EQ(added.Charset, plat::RUSSIAN_CHARSET);
  EXPECT_FALSE(added.Standard);
  EXPECT_EQ(added.FontName, f.Style.TextStyles()[0].FontName);
  EXPECT_EQ(f.Ed().CurrentTextStyle(), styles);
  // The style is found again, not made twice.
  f.Ed().SetCurrentTextStyle(0);
  EXPECT_TRUE(f.Ed().InputLanguageChanged(plat::RUSSIAN_CHARSET));
  EXPECT_EQ(f.Style.TextStyles().Count(), styles + 1);
  EXPECT_EQ(f.Ed().CurrentTextStyle(), styles);

  const std::vector<std::pair<const char*, int>> languages = {
      {"en_US", plat::ANSI_CHARSET},     {"ru_RU", plat::RUSSIAN_CHARSET},  {"el_GR", plat::GREEK_CHARSET},
      {"pl_PL", plat::EASTEUROPE_CHARSET}, {"sr_Latn_RS", plat::EASTEUROPE_CHARSET},
      {"sr_Cyrl_RS", plat::RUSSIAN_CHARSET}, {"zh_CN", plat::GB2312_CHARSET}, {"zh_TW", plat::CHINESEBIG5_CHARSET},
      {"he_IL", plat::HEBREW_CHARSET},   {"lt_LT", plat::BALTIC_CHARSET},   {"de_DE", plat::ANSI_CHARSET},
  };
  // The script decides between Serbian Latin and Cyrillic. German falls back to the ANSI charset,
  // as English does.
  for (const auto& [name, charset] : languages) EXPECT_EQ(plat::CharsetOfLanguage(QLocale(name)), charset) << name;
}

TEST(RichDocEditMouse, APressOnTheSelectionDragsItOnceThePointerMovesAClickPlacesTheCaret) {
  TEditorFixture f;
  f.Load("^\"abcdef\"", 0, 1);
  f.Ed().SetSelectionBounds(0, 2, 0, 5);
  int drags = 0;
  // Called when a drag starts, with the selected text and both copy and move allowed. It answers
  // copy, so the document must stay unchanged.
  f.Ed().DropOnDrag = [&](const QMimeData& data, int allowed) {
    ++drags;
    EXPECT_EQ(data.text(), "bcd");
    EXPECT_EQ(allowed, DROPEFFECT_COPY | DROPEFFECT_MOVE);
    return DROPEFFECT_COPY;
  };
  // Inside "bcd": the selection stays while the button is held.
  const QPoint inside(5 + 8 * 2 + 3, 8);
  QWidget* area = f.Ed().Viewport();
  QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, inside);
  EXPECT_TRUE(f.Ed().SelectionExists());
  // A one-pixel move starts no drag; the 40-pixel move does.
  QTest::mouseMove(area, inside + QPoint(1, 0));
  EXPECT_EQ(drags, 0);
  QTest::mouseMove(area, inside + QPoint(40, 0));
  EXPECT_EQ(drags, 1);
  QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, inside + QPoint(40, 0));
  EXPECT_EQ(f.Doc(), "^\"abcdef\"");
  // A click on the selection without moving: the caret goes there.
  f.Ed().SetSelectionBounds(0, 2, 0, 5);
  // A press and release on the selection without moving drops the selection. The caret goes to
  // offset 3, before "c".
  f.Click(inside);
  EXPECT_EQ(drags, 1);
  EXPECT_FALSE(f.Ed().SelectionExists());
  EXPECT_EQ(f.Caret(), std::make_pair(0, 3));
}

// An editor shown in a window of 300 x 300 pixels, holding lines of "abcd",
// each its own paragraph, 13 pixels high from y = 5 (then what the notation
// adds); the data measures with the control's client size. Mouse input goes
// where the pointer is put.
class TLinesEditor : public TEditorFixture {
 public:
  // Layout constants: the first line's top, then one line every kLineHeight pixels.
  static constexpr int kTop = 5;
  static constexpr int kLineHeight = 13;

  // The window is sized and shown first so that its client size is real. That size is then copied
  // into the data before Load, so the first format uses it.
  explicit TLinesEditor(int lines, std::string_view more = {}) {
    Editor->resize(300, 300);
    Editor->show();
    Data().ClientWidth = Editor->ClientWidth();
    Data().ClientHeight = Editor->ClientHeight();
    std::string notation;
    for (int i = 0; i < lines; ++i) notation += "^\"abcd\"";
    Load(notation + std::string(more));
  }

  int Height() const { return Editor->ClientHeight(); }
  int VOffs() { return Data().GetVOffs(); }
  // The line at a client y as the document lies now.
  int LineAt(int y) { return (VOffs() + y - kTop) / kLineHeight; }
  // True only when the whole line, its top and its bottom pixel row, lies inside the view.
  bool Shown(int line) {
    const int top = kTop + line * kLineHeight;
    return top >= VOffs() && top + kLineHeight <= VOffs() + Height();
  }
  void Mouse(QEvent::Type type, Qt::MouseButtons held, const QPoint& at) {
    QWidget* area = Editor->Viewport();
    // The pointer service is moved before the event is sent, so code that reads the pointer
    // position sees the event's point.
    Pointer.SetPos(area->mapToGlobal(at));
    QMouseEvent e(type, QPointF(at), area->mapToGlobal(QPointF(at)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &e);
  }
  void Press(const QPoint& at) { Mouse(QEvent::MouseButtonPress, Qt::LeftButton, at); }
  void MoveHeld(const QPoint& at) { Mouse(QEvent::MouseMove, Qt::LeftButton, at); }
  void Release(const QPoint& at) { Mouse(QEvent::MouseButtonRelease, Qt::NoButton, at); }
  std::tuple<int, int, int, int> Selection() {
    int s = 0, so = 0, e = 0, eo = 0;
    // Returns the start item and offset followed by the end item and offset.
    Data().GetSelectionBoundsItems(s, so, e, eo, false);
    return {s, so, e, eo};
  }

  // Declared before UsePointer so it exists when the scope installs it, and outlives the scope,
  // since members are destroyed in reverse order.
  widgets::RecordingPointerService Pointer;
  widgets::ScopedPointerService UsePointer{&Pointer};
};

// A click on a line places the caret there (x = 20 is before "c"), shows
// the whole line and selects nothing, also on a line cut by an edge: the
// scroll that shows it no longer moves the document under the pointer into
// the selection (which ran to the document's end).
TEST(RichDocEditMouse, AClickOnALineCutByAnEdgeShowsItAndSelectsNothing) {
  TLinesEditor f(400);
  // The line arithmetic in LineAt and Shown holds only if lines are exactly kLineHeight apart.
  ASSERT_EQ(f.Data().DrawItems()[1]->Top - f.Data().DrawItems()[0]->Top, TLinesEditor::kLineHeight);
  struct TCase {
    const char* Name;
    int ScrolledUnits;
    // A negative Y is counted from the bottom edge, so -1 is the last pixel row.
    int Y;  // below 0: from the bottom edge
    bool Cut;
  };
  const TCase cases[] = {
      {"a whole line", 0, 100, false},
      {"the line cut by the bottom edge, four pixels above it", 0, -4, true},
      {"the line cut by the bottom edge, its last pixel row", 0, -1, true},
      {"a line cut by the top edge", 1, 2, true},
      {"the line cut by the bottom edge, further down", 100, -2, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case sets its own scroll position first, in units.
    f.Ed().ScrollToV(c.ScrolledUnits, true);
    const QPoint at(20, c.Y < 0 ? f.Height() + c.Y : c.Y);
    const int line = f.LineAt(at.y());
    // Makes sure each case's point really falls on a whole line or a cut one, as the case claims.
    ASSERT_EQ(!f.Shown(line), c.Cut);
    const int vOffs = f.VOffs();
    f.Press(at);
    f.Release(at);
    EXPECT_FALSE(f.Ed().SelectionExists());
    EXPECT_EQ(f.Caret(), std::make_pair(line, 3));
    EXPECT_TRUE(f.Shown(line));
    // A line already in full view needs no scroll, so the offset must not change.
    if (!c.Cut) {
      EXPECT_EQ(f.VOffs(), vOffs);
    }
  }
}

// The same click in a document of 20,000 lines (which overflowed the stack).
TEST(RichDocEditMouse, AClickOnTheCutLineOfALongDocumentStaysOnIt) {
  TLinesEditor f(20000);
  // Four pixels above the bottom edge, on the cut line, as the ASSERT checks.
  const QPoint at(20, f.Height() - 4);
  const int line = f.LineAt(at.y());
  ASSERT_FALSE(f.Shown(line));
  f.Press(at);
  f.Release(at);
  EXPECT_FALSE(f.Ed().SelectionExists());
  EXPECT_EQ(f.Caret(), std::make_pair(line, 3));
  EXPECT_TRUE(f.Shown(line));
}

// A click on a picture cut by the bottom edge selects it as a whole, as on
// one in full view: the release is taken where it was made, before the
// caret's line is scrolled into view.
TEST(RichDocEditMouse, AClickOnAPictureCutByTheBottomEdgeSelectsIt) {
  // Twenty-two lines, then the picture as paragraph 22, then one more line.
  TLinesEditor f(22, "^<pic>^\"abcd\"");
  const TRDDrawLineInfo& picture = *f.Data().DrawItems()[22];
  ASSERT_GT(picture.Top + picture.Height, f.Height());
  const QPoint at(picture.Left + 4, f.Height() - 2);
  f.Press(at);
  f.Release(at);
  // The picture is selected whole, offsets 0 to 1, and afterwards it lies fully in view.
  EXPECT_EQ(f.Selection(), std::make_tuple(22, 0, 22, 1));
  EXPECT_GE(picture.Top, f.VOffs());
  EXPECT_LE(picture.Top + picture.Height, f.VOffs() + f.Height());
}

// A drag (by words, the sheet's selection mode): onto the cut bottom line,
// the selection reaches it and the view stays; below the window, the view
// scrolls on the timer by the step of the pointer's distance (10 units, then
// 1), and the selection's end follows the bottom edge with each step;
// released, the caret's line is shown.
TEST(RichDocEditMouse, ADragPastTheBottomEdgeExtendsTheSelectionStepByStep) {
  // The timer runs only when Advance is called, so each auto-scroll step can be checked.
  plat::ScopedManualTimerClock clock;
  TLinesEditor f(400);
  const int h = f.Height();
  f.Press(QPoint(20, 100));
  const int first = f.LineAt(100);
  f.MoveHeld(QPoint(20, h - 2));
  // Selecting by words runs from offset 1 of the first line to offset 5 of the line under the
  // pointer. The view does not move yet.
  EXPECT_EQ(f.Selection(), std::make_tuple(first, 1, f.LineAt(h - 2), 5));
  EXPECT_EQ(f.Ed().VPos(), 0);
  // Below the window the selection stops at the bottom edge's line, and the scroll waits for the
  // timer.
  f.MoveHeld(QPoint(20, h + 30));
  EXPECT_EQ(f.Selection(), std::make_tuple(first, 1, f.LineAt(h - 1), 5));
  EXPECT_EQ(f.Ed().VPos(), 0);
  // Each 100-unit tick scrolls 10 units at this distance, with the selection's end following the
  // bottom edge.
  for (int tick = 1; tick <= 3; ++tick) {
    clock.Advance(100);
    EXPECT_EQ(f.Ed().VPos(), 10 * tick);
    EXPECT_EQ(f.Selection(), std::make_tuple(first, 1, f.LineAt(h - 1), 5));
  }
  // Nearer the edge the step is 1, so the view goes from 30 to 31.
  f.MoveHeld(QPoint(20, h + 5));
  clock.Advance(100);
  EXPECT_EQ(f.Ed().VPos(), 31);
  const int last = f.LineAt(h - 1);
  EXPECT_EQ(f.Selection(), std::make_tuple(first, 1, last, 5));
  // The release stops auto-scroll and keeps the selection. The caret sits at its end, and that
  // line is shown.
  f.Release(QPoint(20, h + 5));
  EXPECT_FALSE(f.Ed().AutoScrollRunning());
  EXPECT_EQ(f.Selection(), std::make_tuple(first, 1, last, 5));
  EXPECT_EQ(f.Caret(), std::make_pair(last, 5));
  EXPECT_TRUE(f.Shown(last));
}

// The editor raises no checkpoint events: scrolls over checkpoints with
// the raise-event flag, of either kind, report none.
TEST(RichDocEditScroll, ScrollsRaiseNoCheckpointEvents) {
  TLinesEditor f(40);
  for (int i = 0; i < 40; ++i) {
    // Each checkpoint is added with the raise-event flag on.
    f.Ed().AddCheckpoint("cp" + std::to_string(i), true, 0);
    f.Ed().AddText("abcd", 0, 0);
  }
  f.Ed().AddCheckpoint("end", true, 0);
  f.Ed().Format();
  int scrolls = 0, reported = 0;
  f.Ed().OnVScrolled = [&](QObject*) { ++scrolls; };
  f.Ed().OnCheckpointVisible = [&](TCustomRichDoc*, const TRDCPInfo*) { ++reported; };
  for (TRDCPEventKind kind : {rdcpeAsSectionStart, rdcpeWhenVisible}) {
    f.Ed().SetCPEventKind(kind);
    // Two kinds times four positions make eight calls, and the eight expected scroll events mean
    // each call scrolled. Even so, no checkpoint is reported.
    for (int pos : {10, 40, 0, 1000}) f.Ed().ScrollToV(pos, true);
  }
  EXPECT_EQ(scrolls, 8);
  EXPECT_EQ(reported, 0);
}

}  // namespace
}  // namespace richdoc
