// Editor control tests: the editor control with the editing tests' data
// (recording canvas, fixed metrics and client size) and style sheet, keys
// and characters sent as Qt key events, and the document in the typing
// tests' notation.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "richdoc/edit/editor/RDDragDrop.h"
#include "richdoc/edit/editor/RichDocEdit.h"
#include "tests/richdoc/edit/EditTestSupport.h"
#include "tests/richdoc/edit/TypingTestSupport.h"

namespace richdoc::editortest {

// The editor control over the test data. A drag from it is dropped where
// DropOnDrag says (none: the drag ends with no drop).
class TTestRichDocEdit : public TCustomRichDocEdit {
 public:
  TTestRichDocEdit()
      : TCustomRichDocEdit(nullptr, [](TCustomRichDoc* owner) { return std::make_unique<edittest::TTestEditData>(owner); }) {}
  edittest::TTestEditData& Data() { return static_cast<edittest::TTestEditData&>(EditData()); }

  // The drag loop: the data and the effects the source allows go to the
  // handler, which answers the effect of its drop.
  std::function<int(const QMimeData& data, int allowed)> DropOnDrag;
  int ExecDrag(std::unique_ptr<QMimeData> data, int allowedEffects) override {
    LastDragFormats = data->formats();
    return DropOnDrag ? DropOnDrag(*data, allowedEffects) : DROPEFFECT_NONE;
  }
  QStringList LastDragFormats;

  using TCustomRichDocEdit::KeyDown;
  using TCustomRichDocEdit::KeyPress;
};

class TEditorFixture {
 public:
  TEditorFixture() {
    typingtest::SetUpStyleSheet(Style);
    Editor = std::make_unique<TTestRichDocEdit>();
    Editor->SetStyle(&Style);
    Editor->resize(300, 200);
  }

  TTestRichDocEdit& Ed() { return *Editor; }
  edittest::TTestEditData& Data() { return Editor->Data(); }

  // The document of a notation, laid out, the caret at (item, offset).
  void Load(std::string_view notation, int caretItem = 0, int caretOffs = 1) {
    Editor->Clear();
    typingtest::BuildDocument(Data(), notation);
    Editor->Format();
    Data().SetCaretItemPos(caretItem, caretOffs);
    Data().PlaceCaret(false);
    Editor->ClearUndoHistory();
    Editor->SetModified(false);
  }
  std::string Doc() const { return typingtest::Describe(Editor->EditData()); }
  std::pair<int, int> Caret() { return {Data().CaretItemNo(), Data().CaretOffsetInItem()}; }

  // A key as the keyboard sends it: the key part, then its text.
  void Key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
    QCoreApplication::sendEvent(Editor.get(), &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text);
    QCoreApplication::sendEvent(Editor.get(), &release);
  }
  // A left click in the client area, as plain events (Qt's test clicks
  // soon after another press would make a double click).
  void Click(const QPoint& at) {
    QWidget* area = Editor->Viewport();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent click(type, QPointF(at), area->mapToGlobal(QPointF(at)), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(area, &click);
    }
  }
  void Type(std::string_view text) {
    for (char c : text) Key(c >= 'a' && c <= 'z' ? Qt::Key_A + (c - 'a') : c, Qt::NoModifier, QString(QChar(c)));
  }

  TRDStyle Style;
  std::unique_ptr<TTestRichDocEdit> Editor;
};

}  // namespace richdoc::editortest
