// A seeded property test of the editing operations: random documents, some
// of their text in Unicode items, some of their paragraphs numbered list
// items, get random edits (selection deletes, items inserted at the caret,
// paragraph styles, typing after caret keys or not, Enter, Shift+Enter
// (alone or followed by Backspace or Delete), Backspace, Delete, inserted
// text, primitives on tags, styles, text, page breaks and checkpoints,
// document streams) with undo and redo in between.
// After every step the document keeps its rules (the first item starts a
// paragraph, an item has one line state, nothing continues a full-line
// item, a list marker starts a paragraph, a paragraph has one style, a
// Unicode text is whole characters) and
// the draw items are those of a full format, and a step that recorded a
// group is undone to the document before it and redone to the one after
// it; at the end undoing everything gives the first document back (items,
// texts, styles, tags, checkpoints) and redoing everything the last.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "richdoc/core/items/RDBreakItem.h"
#include "richdoc/core/items/RDMarkerItem.h"
#include "richdoc/core/style/RDListStyle.h"
#include "richdoc/edit/editing/RDTyping.h"
#include "tests/richdoc/edit/EditTestSupport.h"
#include "tests/richdoc/edit/TypingTestSupport.h"

namespace richdoc {
namespace {

using edittest::DocState;
using edittest::KeepsTheDocumentRules;
using edittest::LaidOutAsFullFormat;
using edittest::TTestEditData;
using edittest::TTestEditor;
using layouttest::TBoxItem;
using typingtest::NarrowText;
using typingtest::WideText;

class TRandomEditor {
 public:
  TRandomEditor(TRDStyle& style, uint32_t seed) : style_(style), editor_(style), d_(editor_.Data()), rnd_(seed) {}

  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rnd_); }

  // A word with a space before or after it now and then, or a run of
  // blanks (some wider than a line).
  std::string Word() {
    if (Pick(0, 11) == 0) return std::string(static_cast<size_t>(Pick(2, 30)), ' ');
    std::string w;
    if (Pick(0, 3) == 0) w += ' ';
    w += std::string(static_cast<size_t>(Pick(1, 9)), static_cast<char>('a' + Pick(0, 25)));
    if (Pick(0, 2) == 0) w += ' ';
    return w;
  }

  void Build() {
    d_.ClientWidth = Pick(70, 260);
    style_.TextStyles()[1].Size = 20;
    for (int k = 0; k < 2; ++k) {
      TParaInfo* p = style_.ParaStyles().Add();
      layouttest::RandomParaStyle(*p, [&](int lo, int hi) { return Pick(lo, hi); });
    }
    TRDListLevel& level = *style_.ListStyles().Add()->Levels.Add();
    level.ListType = rdlstDecimal;
    level.FormatString = "%s.";
    level.LeftIndent = 24;
    const int paragraphs = Pick(1, 7);
    for (int n = 0; n < paragraphs; ++n) {
      const int paraNo = Pick(0, 3);
      if (Pick(0, 9) == 0) {
        editor_.AddItem("", std::make_unique<TRDBreakItemInfo>(&d_));
        continue;
      }
      // A numbered list item: the marker, then the paragraph's items.
      const bool listed = Pick(0, 3) == 0;
      if (listed) {
        auto marker = std::make_unique<TRDMarkerItemInfo>(&d_, 0, 0, 1, false);
        marker->ParaNo = paraNo;
        editor_.AddItem("", std::move(marker));
      }
      const int items = Pick(1, 4);
      for (int i = 0; i < items; ++i) {
        if (Pick(0, 5) == 0) editor_.AddCheckpoint("cp" + std::to_string(n) + "_" + std::to_string(i), false, 0);
        if (Pick(0, 5) == 0) {
          auto box = std::make_unique<TBoxItem>(&d_, Pick(4, 50), Pick(4, 30));
          box->ParaNo = i == 0 && !listed ? paraNo : -1;
          editor_.AddItem("", std::move(box));
        } else if (Pick(0, 5) == 0) {
          std::string text;
          for (int w = Pick(0, 3); w > 0; --w) text += Word();
          editor_.AddItem(WideText(text), UnicodeItem(i == 0 && !listed ? paraNo : -1));
        } else {
          std::string text;
          for (int w = Pick(0, 4); w > 0; --w) text += Word();
          editor_.AddTextWithTag(text, Pick(0, 3), i == 0 && !listed ? paraNo : -1,
                                 Pick(0, 3) == 0 ? Pick(1, 9) : 0);
        }
      }
    }
    for (int i = 0; i < d_.ItemCount(); ++i)
      if (TRDCPInfo* cp = d_.GetItemCheckpoint(i)) cp->Persistent = Pick(0, 1) == 1;
    editor_.Format();
  }

  TTestEditData& Data() { return d_; }

  // A Unicode text item (its text goes in as WideText).
  std::unique_ptr<TCustomRDItemInfo> UnicodeItem(int paraNo) {
    std::unique_ptr<TCustomRDItemInfo> item = CreateDefaultTextItem(&d_);
    item->StyleNo = Pick(0, 3);
    item->ParaNo = paraNo;
    item->ItemOptions.Include(rdioUnicodeText);
    return item;
  }

  // A random position: an item and an offset in it.
  void RandomPos(int& item, int& offs) {
    item = Pick(0, d_.ItemCount() - 1);
    offs = Pick(d_.ItemOffsetBefore(item), d_.ItemOffsetAfter(item));
  }

  void PlaceCaretRandomly() {
    int item = 0, offs = 0;
    RandomPos(item, offs);
    d_.Deselect(nullptr, false);
    d_.SetCaretItemPos(item, offs);
    d_.PlaceCaret();
  }

  void SelectRandomly() {
    int a = 0, ao = 0, b = 0, bo = 0;
    RandomPos(a, ao);
    if (Pick(0, 2) == 0) {
      b = std::min(a + Pick(0, 2), d_.ItemCount() - 1);
      bo = Pick(d_.ItemOffsetBefore(b), d_.ItemOffsetAfter(b));
    } else {
      RandomPos(b, bo);
    }
    d_.SetSelBounds(a, ao, b, bo);
  }

  std::unique_ptr<TCustomRDItemInfo> RandomItem(std::string& text) {
    const int kind = Pick(0, 9);
    if (kind == 0) return std::make_unique<TRDBreakItemInfo>(&d_);
    if (kind <= 2) return std::make_unique<TBoxItem>(&d_, Pick(4, 40), Pick(4, 30));
    if (kind == 3) {
      text = WideText(Word());
      return UnicodeItem(0);
    }
    std::unique_ptr<TCustomRDItemInfo> item = CreateDefaultTextItem(&d_);
    item->StyleNo = Pick(0, 3);
    text = Word();
    return item;
  }

  // The document's characters in order (a text item's characters, '#' for
  // any other item, a line end before every item that starts a line) and
  // where the caret stands among them.
  std::string Characters(size_t& caretAt) {
    const int caretItem = d_.CaretItemNo(), caretOffs = d_.CaretOffsetInItem();
    std::string out;
    for (int i = 0; i < d_.ItemCount(); ++i) {
      if (i > 0 && !ItemContinuesPrevious(*d_.GetItem(i))) out += '\n';
      if (i == caretItem) caretAt = out.size() + static_cast<size_t>(d_.IsTextItem(i) ? caretOffs - 1 : caretOffs);
      if (!d_.IsTextItem(i))
        out += '#';
      else
        out += d_.IsWideItem(i) ? NarrowText(d_.GetItemTextRaw(i)) : d_.GetItemTextRaw(i);
    }
    return out;
  }

  // Typing in the current text style (sometimes another one), character
  // by character: the characters go in one after another where the caret
  // stood (beside a full-line item they make a line of their own, which
  // this does not follow).
  void Type(const std::string& chars) {
    if (Pick(0, 2) == 0) d_.SetCurrentTextStyle(Pick(0, 3));
    size_t at = 0;
    const std::string before = Characters(at);
    const int caretItem = d_.CaretItemNo();
    const bool besideFullLine = caretItem >= 0 && d_.GetItem(caretItem)->GetBoolValue(rdbpFullWidth);
    std::string typed;
    for (char c : chars)
      if (TypeChar(d_, c)) typed += c;
    size_t unused = 0;
    const std::string after = Characters(unused);
    if (typingFault_.empty() && !besideFullLine && after != before.substr(0, at) + typed + before.substr(at))
      typingFault_ = "\"" + typed + "\" typed at " + std::to_string(at) + " of \"" + before + "\" gave \"" + after + "\"";
  }
  // The first typing whose characters did not go in where the caret stood
  // (empty when none).
  const std::string& TypingFault() const { return typingFault_; }

  // Text with tabs and every kind of line end.
  std::string TextWithLineEnds() {
    static const char* const kSeparators[] = {"\t", "\r\n", "\n", "\r", "\n\r", " "};
    std::string text;
    for (int n = Pick(0, 4); n > 0; --n) {
      text += Word();
      text += kSeparators[Pick(0, 5)];
    }
    return text;
  }

  // Text inserted as the editor control inserts it: the selection deleted
  // and the text inserted in one insertion group.
  void InsertTextAtCaret() {
    if (Pick(0, 1))
      SelectRandomly();
    else
      PlaceCaretRandomly();
    const std::string text = TextWithLineEnds();
    d_.BeginUndoGroup(rdutInsert);
    d_.ChangeUndoJoinLevel(true);
    if (d_.DeleteSelection()) InsertText(d_, text, Pick(0, 3) == 0);
    d_.ChangeUndoJoinLevel(false);
    d_.NotifyChanged(true);
  }

  // Bare primitives in one group. Like every operation of the data, the
  // step keeps the caret as an item position across the change and puts it
  // back after the layout (the line table describes the old layout).
  void Primitives() {
    const int caretItem = d_.CaretItemNo();
    const int caretOffs = d_.CaretOffsetInItem();
    const TCustomRDItemInfo* caretObject = caretItem >= 0 ? d_.GetItem(caretItem) : nullptr;
    d_.BeginUndoGroup(rdutModifyItem);
    for (int n = Pick(1, 3); n > 0; --n) {
      int item = 0, offs = 0;
      RandomPos(item, offs);
      switch (Pick(0, 6)) {
        case 0:
          d_.UndoableSetTag(item, Pick(0, 1) ? TRDTag(Pick(1, 5)) : TRDTag());
          break;
        case 1:
          d_.UndoableSetStyleNo(item, Pick(0, 3));
          break;
        case 2:
          if (d_.IsWideItem(item))
            d_.UndoableInsertSubstring(item, offs, WideText(Word()));
          else if (d_.IsTextItem(item))
            d_.UndoableInsertSubstring(item, offs, Word());
          break;
        case 3:
          if (d_.IsTextItem(item)) d_.UndoableDeleteSubstring(item, offs, Pick(-1, 4));
          break;
        case 4:
          d_.UndoableSetPageBreak(item, Pick(0, 1) == 1);
          break;
        case 5:
          if (d_.GetItemCheckpoint(item)) {
            d_.UndoableDeleteCheckpoint(item);
          } else {
            auto cp = std::make_unique<TRDCPInfo>();
            cp->Name = "added" + std::to_string(Pick(0, 99));
            cp->Persistent = Pick(0, 1) == 1;
            d_.UndoableAddCheckpoint(item, std::move(cp));
          }
          break;
        case 6:
          if (d_.PendingCheckpoint()) {
            d_.UndoableDeleteCheckpoint(-1);
          } else {
            auto cp = std::make_unique<TRDCPInfo>();
            cp->Name = "end";
            d_.UndoableAddCheckpoint(-1, std::move(cp));
          }
          break;
      }
    }
    d_.Relayout(false);
    // The caret's item may have lost text (its offset is clamped to the
    // new end); without that item the caret goes to the document start.
    int item = caretObject ? d_.FindItemFrom(0, caretObject) : -1;
    int offs = caretOffs;
    if (item < 0) {
      item = 0;
      offs = d_.IsTextItem(0) ? 1 : 0;
    } else if (d_.IsTextItem(item)) {
      offs = std::clamp(offs, 1, d_.ItemOffsetAfter(item));
    }
    d_.SetCaretItemPos(item, offs);
    d_.PlaceCaret();
    d_.NotifyChanged(true);
  }

  // One random step; answers what it did (for messages).
  std::string Step() {
    switch (Pick(0, 19)) {
      case 0:
      case 1:
        SelectRandomly();
        d_.DeleteSelection();
        return "delete selection";
      case 2:
      case 3: {
        PlaceCaretRandomly();
        d_.BeginUndoGroup(rdutInsert);
        std::string text;
        std::unique_ptr<TCustomRDItemInfo> item = RandomItem(text);
        d_.InsertItemAtCaret(text, std::move(item), Pick(0, 1) == 1);
        d_.NotifyChanged(true);
        return "insert item";
      }
      case 4:
        if (Pick(0, 1))
          SelectRandomly();
        else
          PlaceCaretRandomly();
        d_.BeginUndoGroup(rdutPara);
        d_.ApplyParaStyle(Pick(0, 3), false);
        return "paragraph style";
      case 5:
        PlaceCaretRandomly();
        Type(Word());
        return "typing";
      case 6:
        Primitives();
        return "primitives";
      case 7:
      case 8:
        for (int n = Pick(1, 3); n > 0 && !d_.UndoList().Empty(); --n) d_.UndoList().PerformUndo(d_);
        return "undo";
      case 9:
        for (int n = Pick(1, 3); n > 0 && !d_.RedoList().Empty(); --n) d_.RedoList().PerformRedo(d_);
        return "redo";
      case 12:
        PlaceCaretRandomly();
        if (InsertNewParagraph(d_, Pick(0, 2) == 0)) d_.NotifyChanged(true);
        return "enter";
      case 13:
        PlaceCaretRandomly();
        if (DeleteBackward(d_, Pick(0, 2) == 0)) d_.NotifyChanged(true);
        return "backspace";
      case 14:
        PlaceCaretRandomly();
        if (DeleteForward(d_, false)) d_.NotifyChanged(true);
        return "delete";
      case 15:
        InsertTextAtCaret();
        return "insert text";
      case 16:
      case 17:
        PlaceCaretRandomly();
        if (InsertNewParagraph(d_, true)) d_.NotifyChanged(true);
        switch (Pick(0, 3)) {
          case 0:
            if (DeleteBackward(d_, false)) d_.NotifyChanged(true);
            break;
          case 1:
            if (DeleteForward(d_, false)) d_.NotifyChanged(true);
            break;
          default:
            break;
        }
        return "shift+enter";
      case 18:
        // Caret keys (by characters, words, lines), then typing there.
        PlaceCaretRandomly();
        for (int n = Pick(1, 6); n > 0; --n) {
          const bool ctrl = Pick(0, 1) == 1;
          switch (Pick(0, 4)) {
            case 0:
              CaretLeft(d_, false, ctrl);
              break;
            case 1:
              CaretRight(d_, false, ctrl);
              break;
            case 2:
              CaretHome(d_, ctrl);
              break;
            case 3:
              CaretEnd(d_, ctrl);
              break;
            default:
              if (Pick(0, 1))
                CaretUp(d_, false, false);
              else
                CaretDown(d_, false, false);
              break;
          }
        }
        Type(Word());
        return "caret keys and typing";
      case 19: {
        // Words typed at a line's end, so that the line wraps while they
        // are typed (now and then at a space).
        PlaceCaretRandomly();
        CaretEnd(d_, false);
        std::string words;
        for (int n = Pick(2, 6); n > 0; --n) words += Word() + " ";
        Type(words);
        return "words typed at a line's end";
      }
      default: {
        SelectRandomly();
        std::string stream;
        if (!d_.WriteDocumentStream(stream, true, nullptr, nullptr, clNone)) return "stream not written";
        PlaceCaretRandomly();
        d_.InsertDocumentStream(stream);
        return "stream";
      }
    }
  }

 private:
  TRDStyle& style_;
  TTestEditor editor_;
  TTestEditData& d_;
  std::mt19937 rnd_;
  std::string typingFault_;
};

// Groups that hold records (an operation that changed nothing may leave an
// empty group, which the next group replaces).
int RecordedGroups(const TRDUndoList& list) {
  int count = 0;
  for (int g = 0; g < list.Count(); ++g) count += list[g]->Empty() ? 0 : 1;
  return count;
}

// The typing record of the last group, when it is a typing group.
const TRDUndoTypingInfo* LastTyping(const TRDUndoList& list) {
  return list.Empty() || list.Last()->Empty() ? nullptr : dynamic_cast<const TRDUndoTypingInfo*>(list.Last()->First());
}

TEST(EditProperty, RandomEditsLayOutAsAFullFormatAndUndoAndRedoAllRestoreTheDocuments) {
  for (uint32_t seed = 1; seed <= 150; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TRDStyle style;
    style.SpacesInTab = static_cast<int16_t>(seed % 5) - 1;
    TRandomEditor r(style, seed);
    r.Build();
    TTestEditData& d = r.Data();
    ASSERT_TRUE(LaidOutAsFullFormat(d));
    const std::string initial = DocState(d);
    for (int step = 0; step < 40; ++step) {
      const std::string before = DocState(d);
      const int groupsBefore = RecordedGroups(d.UndoList());
      const TRDUndoTypingInfo* typing = LastTyping(d.UndoList());
      const int typed = typing ? typing->Length : 0;
      const std::string what = r.Step();
      ASSERT_TRUE(KeepsTheDocumentRules(d)) << "step " << step << ": " << what << "\nbefore:\n" << before;
      ASSERT_TRUE(LaidOutAsFullFormat(d)) << "step " << step << ": " << what << "\nbefore:\n" << before;
      ASSERT_TRUE(edittest::CheckpointsInOrder(d)) << "step " << step << ": " << what << "\nbefore:\n" << before;
      ASSERT_EQ(r.TypingFault(), "") << "step " << step << ": " << what << "\nbefore:\n" << before;
      // An edit that made groups is undone and redone on its own (typing
      // that continued the last group's typing goes only with that group).
      if (what == "undo" || what == "redo" || RecordedGroups(d.UndoList()) <= groupsBefore ||
          (typing && typing->Length != typed))
        continue;
      const std::string after = DocState(d);
      const int redoGroups = d.RedoList().Count();
      while (RecordedGroups(d.UndoList()) > groupsBefore) d.UndoList().PerformUndo(d);
      ASSERT_EQ(DocState(d), before) << "step " << step << ": " << what << " undone";
      ASSERT_TRUE(LaidOutAsFullFormat(d)) << "step " << step << ": " << what << " undone";
      while (d.RedoList().Count() > redoGroups) d.RedoList().PerformRedo(d);
      ASSERT_EQ(DocState(d), after) << "step " << step << ": " << what << " redone";
      ASSERT_TRUE(LaidOutAsFullFormat(d)) << "step " << step << ": " << what << " redone";
    }
    // The newest document: what redo gets back from trailing undos.
    while (!d.RedoList().Empty()) d.RedoList().PerformRedo(d);
    ASSERT_TRUE(LaidOutAsFullFormat(d));
    const std::string last = DocState(d);
    int undone = 0;
    while (!d.UndoList().Empty()) {
      d.UndoList().PerformUndo(d);
      ++undone;
      ASSERT_TRUE(LaidOutAsFullFormat(d)) << "undo " << undone;
    }
    ASSERT_EQ(DocState(d), initial);
    while (!d.RedoList().Empty()) {
      d.RedoList().PerformRedo(d);
      ASSERT_TRUE(LaidOutAsFullFormat(d)) << "redo";
    }
    ASSERT_EQ(DocState(d), last);
  }
}

}  // namespace
}  // namespace richdoc
