// A real editor in a window with real fonts: typed into with Qt's test key
// events, clicked with the mouse, a drop delivered as Qt drag events to its
// client area, and rendered to a picture for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/draw/Clipboard.h"
#include "richdoc/core/select/RDCopy.h"
#include "richdoc/core/style/RDStyle.h"
#include "richdoc/core/text/RDText.h"
#include "richdoc/edit/editor/RDDragDrop.h"
#include "richdoc/edit/editor/RichDocEdit.h"
#include "widgets/PointerService.h"

namespace richdoc {
namespace {

std::string DocumentText(TCustomRichDoc& doc) {
  std::string text;
  for (int i = 0; i < doc.GetItemCount(); ++i) {
    if (i > 0 && doc.GetItem(i)->ParaNo >= 0 && ItemStartsPara(*doc.GetItem(i))) text += '|';
    text += doc.GetItemText(i);
  }
  return text;
}

class RichDocEditWidgetTest : public ::testing::Test {
 protected:
  RichDocEditWidgetTest() {
    style.UseSound = false;
    style.TextStyles()[0].FontName = "Arial";
    style.TextStyles()[0].Size = 11;
    window.resize(360, 200);
    editor = new TRichDocEdit(&window);
    editor->SetBounds(10, 10, 340, 180);
    editor->SetStyle(&style);
    window.show();
    editor->setFocus();
    QApplication::processEvents();
  }

  TRDStyle style;
  QWidget window;
  TRichDocEdit* editor = nullptr;
};

TEST_F(RichDocEditWidgetTest, TypedIntoWithQtTestKeyEvents) {
  editor->Format();
  int changes = 0;
  editor->OnChange = [&](QObject*) { ++changes; };
  QTest::keyClicks(editor, "Time card");
  QTest::keyClick(editor, Qt::Key_Return);
  QTest::keyClicks(editor, "Pat Sampel");
  // Fix the typo: two characters back, typed again.
  QTest::keyClick(editor, Qt::Key_Backspace);
  QTest::keyClick(editor, Qt::Key_Backspace);
  QTest::keyClicks(editor, "le");
  EXPECT_EQ(DocumentText(*editor), "Time card|Pat Sample");
  EXPECT_TRUE(editor->Modified());
  EXPECT_GT(changes, 0);
  // Select "Sample" with Shift+Ctrl+Left and type over it.
  QTest::keyClick(editor, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(editor->SelectionExists());
  QTest::keyClicks(editor, "Doe");
  EXPECT_EQ(DocumentText(*editor), "Time card|Pat Doe");
  // Undo twice: the typed word, then the deletion of the selection.
  QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(DocumentText(*editor), "Time card|Pat Sample");
  QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_NE(DocumentText(*editor), "Time card|Pat Sample");
}

TEST_F(RichDocEditWidgetTest, AClickPlacesTheCaretAndADropArrivesThroughQtDragEvents) {
  // (The focus gave the empty editor its one empty line; a document is
  // built from a cleared editor.)
  editor->Clear();
  editor->AddText("Employee # 2047", 0, 0);
  editor->Format();
  TRDEditRDData& d = editor->EditData();
  // A click at the document's left edge puts the caret before the text.
  QTest::mouseClick(editor->Viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(7, 8));
  EXPECT_EQ(d.CaretItemNo(), 0);
  EXPECT_EQ(d.CaretOffsetInItem(), 1);
  QTest::keyClicks(editor, "Pat: ");

  QMimeData data;
  data.setText("[dropped]");
  const QPoint end(editor->ClientWidth() - 10, 8);
  QDragEnterEvent enter(end, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(editor->Viewport(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
  QDropEvent drop(QPointF(end), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(editor->Viewport(), &drop);
  EXPECT_TRUE(drop.isAccepted());
  EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
  EXPECT_EQ(DocumentText(*editor), "Pat: Employee # 2047[dropped]");
}

TEST_F(RichDocEditWidgetTest, CopyAndPasteThroughTheSystemClipboard) {
  editor->Clear();
  editor->AddText("Week 1", 0, 0);
  editor->Format();
  editor->SetOptions(editor->Options() + rdoAutoCopyRDF + rdoAutoCopyText);
  editor->SetSelectionBounds(0, 1, 0, 5);
  QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
  const plat::IClipboard& clipboard = plat::Clipboard();
  EXPECT_TRUE(clipboard.HasFormat(kRDFClipboardMime));
  EXPECT_EQ(clipboard.GetData(plat::kMimeText), "Week");
  EXPECT_FALSE(clipboard.HasFormat(plat::kMimeImage));
  QTest::keyClick(editor, Qt::Key_End);
  QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(DocumentText(*editor), "Week 1Week");
  // Text another program put there.
  {
    plat::TClipboardScope scope(plat::Clipboard());
    plat::Clipboard().SetText("\u00bd day");
  }
  EXPECT_FALSE(clipboard.HasFormat(kRDFClipboardMime));
  QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(DocumentText(*editor), "Week 1Week\xBD day");
}

TEST_F(RichDocEditWidgetTest, SavedRTFNumbersTheHyperlinksWithTheCtrlJumpModeOff) {
  // Hyperlinks of an editor are numbered only while they act (Ctrl-jump
  // mode); the save switches the mode on for the writer and off again.
  editor->Clear();
  editor->AddText("See ", 0, 0);
  editor->AddText("first", 4, -1);
  editor->AddText(" and ", 0, -1);
  editor->AddText("second", 4, -1);
  editor->SetFirstJumpNo(10);
  editor->Format();
  ASSERT_FALSE(editor->ControlFlags().Contains(rdcfHyperlinksActive));
  std::vector<int> ids;
  editor->OnWriteHyperlink = [&](TCustomRichDoc*, int id, TCustomRDData*, int, TRDSaveFormat, std::string& target,
                                 std::string&) {
    ids.push_back(id);
    target = "http://example.com/" + std::to_string(id);
  };
  std::string rtf;
  ASSERT_TRUE(editor->SaveRTFToStream(rtf, false));
  EXPECT_EQ(ids, (std::vector<int>{10, 11}));
  EXPECT_NE(rtf.find("HYPERLINK \"http://example.com/11\""), std::string::npos) << rtf;
  EXPECT_FALSE(editor->ControlFlags().Contains(rdcfHyperlinksActive));
  // A read-only editor keeps its hyperlinks acting.
  editor->SetReadOnly(true);
  ids.clear();
  rtf.clear();
  ASSERT_TRUE(editor->SaveRTFToStream(rtf, false));
  EXPECT_EQ(ids, (std::vector<int>{10, 11}));
  EXPECT_TRUE(editor->ControlFlags().Contains(rdcfHyperlinksActive));
}

// With real fonts a Unicode item (as pasted document blocks bring them)
// measures, wraps and draws as the same text in a plain item, and a
// double click and a copy take its words whole.
TEST_F(RichDocEditWidgetTest, AUnicodeItemLooksAndActsAsTheSamePlainText) {
  const std::string text = "Overtime \x96 week 12: 4.50 hours at 1.5 times the rate, approved by Pat Sample";
  editor->Clear();
  editor->AddText(text, 0, 0);
  editor->AddText(AnsiToUnicodeRaw(0, text), 0, 0);
  editor->GetItem(1)->ItemOptions.Include(rdioUnicodeText);
  editor->SetOptions(editor->Options() + rdoAutoCopyText);
  editor->Format();
  TRDEditRDData& d = editor->EditData();
  std::vector<const TRDDrawLineInfo*> plain, unicode;
  for (int i = 0; i < d.DrawItems().Count(); ++i)
    (d.DrawItems()[i]->ItemNo == 0 ? plain : unicode).push_back(d.DrawItems()[i]);
  ASSERT_GT(plain.size(), 1u) << "the text wraps";
  ASSERT_EQ(unicode.size(), plain.size());
  const int dy = unicode[0]->Top - plain[0]->Top;
  for (size_t k = 0; k < plain.size(); ++k) {
    EXPECT_EQ(unicode[k]->Offset, 2 * plain[k]->Offset - 1) << k;
    EXPECT_EQ(unicode[k]->Length, 2 * plain[k]->Length) << k;
    EXPECT_EQ(unicode[k]->Left, plain[k]->Left) << k;
    EXPECT_EQ(unicode[k]->Width, plain[k]->Width) << k;
    EXPECT_EQ(unicode[k]->Top - plain[k]->Top, dy) << k;
  }
  // A double click on "approved" (on the last line) in the Unicode
  // paragraph: two characters into it.
  const size_t at = text.find("approved");
  const TRDDrawLineInfo& line = *unicode.back();
  const size_t lineStart = static_cast<size_t>(plain.back()->Offset - 1);
  ASSERT_LE(lineStart, at);
  plat::TCanvas& canvas = *d.GetFormatCanvas();
  style.ApplyStyle(canvas, 0, rdbdUnspecified);
  const int x = line.Left + canvas.TextWidth(text.substr(lineStart, at - lineStart + 2));
  const QPoint point(x - d.GetHOffs(), line.Top + line.Height / 2 - d.GetVOffs());
  widgets::RecordingPointerService pointer;
  widgets::ScopedPointerService usePointer(&pointer);
  pointer.SetPos(editor->Viewport()->mapToGlobal(point));
  QTest::mouseDClick(editor->Viewport(), Qt::LeftButton, Qt::NoModifier, point);
  int s = 0, so = 0, e = 0, eo = 0;
  d.GetSelBounds(s, so, e, eo, true);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(e, 1);
  EXPECT_EQ(so, static_cast<int>(at) + 1);
  EXPECT_EQ(eo, static_cast<int>(at) + 9);
  QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(plat::Clipboard().GetData(plat::kMimeText), "approved");
  const QImage image = window.grab().toImage();
  const std::string path = testsupport::OutputDir() + "/richdoc-editor-unicode.png";
  ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
}

TEST_F(RichDocEditWidgetTest, RendersTheEditorWithItsCaretAndASelection) {
  style.TextStyles()[1].Size = 14;
  style.TextStyles()[1].Style = plat::fsBold;
  editor->Clear();
  editor->AddText("Weekly Report", 1, 0);
  editor->AddText("Pat Sample", 0, 0);
  editor->AddText("Week 1    40.00 hours", 0, 0);
  editor->AddText("Week 2    38.50 hours", 0, 0);
  editor->Format();
  editor->setFocus();
  QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(editor, " (edited)");
  QTest::keyClick(editor, Qt::Key_Up);
  QTest::keyClick(editor, Qt::Key_Home, Qt::ShiftModifier);
  EXPECT_TRUE(editor->SelectionExists());
  const QImage image = window.grab().toImage();
  const std::string path = testsupport::OutputDir() + "/richdoc-editor.png";
  ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
  EXPECT_EQ(DocumentText(*editor).substr(0, 13), "Weekly Report");
}

}  // namespace
}  // namespace richdoc
