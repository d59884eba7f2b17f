/*
 * Tests the dialog that edits one employee's time file. Each test builds a TTimeEditorCore on the
 * fixture's core, opens employee 0 and wraps it in a TForm3. The test then drives the form's list,
 * spin boxes, labels and buttons, either directly or through scripted keys. SetUp writes five
 * IN/OUT entries on 3 to 5 January 2000, so the row numbers and texts the tests expect follow from
 * those entries. Results are read back from the list rows, the controls, the bytes on disk and the
 * queued message texts. The selection-dependent state, such as the Change button, appears only
 * after FormShow or the first show.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>
#include <initializer_list>

#include "../../widgets/InputScript.h"
#include "../core/ServerFixture.h"
#include "TestSupport.h"
#include "common/TimeEntry.h"
#include "common/UseHTMLHelp.h"
#include "platform/core/Locale.h"
#include "server/windows/EmpPropertiesForm.h"
#include "server/windows/EmpTime.h"
#include "server/windows/OptionsForm.h"
#include "widgets/FlashLabel.h"
#include "widgets/ImgBtn.h"
#include "widgets/NumSpin.h"
#include "widgets/RangeCalend.h"
#include "widgets/StateCheckLB.h"

namespace {

// Builds a moment in January 2000 with zero seconds. For example, At(3, 17, 30) is 3 January, 5:30
// PM, and At(5, 0, 45) is 12:45 AM on 5 January.
plat::TDateTime At(int day, int hour, int minute = 0) {
  return plat::EncodeDate(2000, 1, day) + plat::EncodeTime(hour, minute, 0, 0);
}

// Adds a time file and an employee list to the default-locale core, so each test can open employee
// 0 without further setup.
class TimeEditorFormTest : public DefaultLocaleCoreFixture {
 protected:
  void SetUp() override {
    DefaultLocaleCoreFixture::SetUp();
    core_.OptionsIni = std::make_unique<TOptionsIni>();
    // The single employee record names the same file that Path() builds, so the entries saved
    // below belong to employee 0.
    core_.EmployeeList = std::make_unique<plat::TStringList>(
        std::vector<std::string>{"Ann@@Adams@@secret@@@@@@@@@@E1@@1234.emp@@1@@10@@15"});
    // The snapshot starts as a copy of the list as first loaded.
    core_.EmployeeSnapshot = std::make_unique<plat::TStringList>(*core_.EmployeeList);
    // Five entries in time order, with '0' read as IN and '1' as OUT. Rows are 0: 8 AM IN, 1: 5:30
    // PM OUT, 2: 9 AM IN, 3: 1:15 PM OUT, 4: 12:45 AM IN.
    plat::TStringList({MakeTimeEntry(At(3, 8), '0'), MakeTimeEntry(At(3, 17, 30), '1'), MakeTimeEntry(At(4, 9), '0'),
                       MakeTimeEntry(At(4, 13, 15), '1'), MakeTimeEntry(At(5, 0, 45), '0')})
        .SaveToFile(Path());
  }
  std::string Path() const { return TimeDir() + "1234.emp"; }
  // Copies every list row's text, in row order, for whole-row comparisons.
  std::vector<std::string> Rows(const TForm3& form) {
    std::vector<std::string> rows;
    for (int i = 0; i < form.ListBoxTime->count(); ++i) rows.push_back(form.ListBoxTime->item(i)->text().toStdString());
    return rows;
  }
};

TEST_F(TimeEditorFormTest, ShowsTheFileAndRendersTheDialog) {
  TTimeEditorCore editor(core_, false);
  // ASSERT rather than EXPECT, because without an open file none of the later checks mean
  // anything.
  ASSERT_TRUE(editor.Open(0));
  TForm3 form(editor);
  EXPECT_EQ(form.windowTitle().toStdString(), "Edit Time Data");
  EXPECT_EQ(form.ListBoxTime->count(), 5);
  // Row 0 is current before showing, yet Change stays disabled until FormShow runs the selection
  // step.
  EXPECT_EQ(form.ListBoxTime->currentRow(), 0);
  // Row 1 shows the 17:30 entry as 5:30:00 PM in the default locale's 12-hour form, followed by
  // its direction.
  EXPECT_EQ(form.ListBoxTime->item(1)->text().toStdString(), " 1/3/2000   5:30:00 PM  OUT");
  EXPECT_EQ(form.RangeCalendar1->Left(), 344);
  EXPECT_EQ(form.RangeCalendar1->Top(), 38);
  EXPECT_EQ(form.RangeCalendar1->Width(), 217);
  EXPECT_EQ(form.RangeCalendar1->Height(), 136);
  EXPECT_EQ(form.RangeCalendar1->Hint(), " Click on month name to Change. ");
  EXPECT_EQ(form.ButtonAdd->Hint(), " Add New DateTime");
  EXPECT_EQ(form.ButtonCCheck->Hint(), " Find Consecutive IN/OUT Entries. ");
  EXPECT_FALSE(form.ButtonChange->Enabled());
  EXPECT_EQ(form.DeleteAllPopUp->text().toStdString(), "Delete All");

  // Showing runs the selection step.
  form.FormShow();
  EXPECT_TRUE(form.ButtonChange->Enabled());
  EXPECT_EQ(form.RangeCalendar1->Date(), plat::EncodeDate(2000, 1, 3));
  EXPECT_EQ(form.SpinEditHour->Value(), 8);
  EXPECT_EQ(form.LabelAMPM->Caption(), "AM");
  EXPECT_EQ(form.LabelInOut->Caption(), "IN");
  // Row 3 holds 13:15, so the 12-hour boxes show hour 1, minute 15 and the label PM.
  form.ListBoxTime->setCurrentRow(3);  // the user moves to 1:15 PM OUT
  EXPECT_EQ(form.SpinEditHour->Value(), 1);
  EXPECT_EQ(form.SpinEditMinute->Value(), 15);
  EXPECT_EQ(form.LabelAMPM->Caption(), "PM");
  EXPECT_EQ(form.LabelInOut->Caption(), "OUT");

  // Renders the whole dialog offscreen and saves it to the output directory for viewing. The width
  // check pins the dialog's size.
  const QImage image = form.grab().toImage();
  ASSERT_EQ(image.width(), 576);
  const std::string path = testsupport::OutputDir() + "/server-timeeditor.png";
  ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
}

// Showing runs the selection step the first time only: hidden and shown
// again (as minimising and restoring does) the dialog keeps what was typed
// and chosen since.
TEST_F(TimeEditorFormTest, ShownAgainKeepsTheTypedValues) {
  TTimeEditorCore editor(core_, false);
  ASSERT_TRUE(editor.Open(0));
  TForm3 form(editor);
  // show() alone runs the selection step, as the check on row 0's minute confirms.
  form.show();
  ASSERT_EQ(form.SpinEditMinute->Value(), 0);  // row 0: 8:00 AM IN
  // Clearing first makes the two typed digits the whole text, "42".
  form.SpinEditMinute->SetText("");
  inputscript::Type(form.SpinEditMinute, '4');
  inputscript::Type(form.SpinEditMinute, '2');
  form.RangeCalendar1->SetDate(plat::EncodeDate(2000, 2, 9));
  // Row 0 is IN, so one click turns the label to OUT.
  form.LabelInOutClick();
  // Two rounds prove that the second re-show also leaves the edits alone, not only the first.
  for (int i = 0; i < 2; ++i) {
    form.hide();
    form.show();
    EXPECT_EQ(form.SpinEditMinute->Text(), "42");
    EXPECT_EQ(form.RangeCalendar1->Date(), plat::EncodeDate(2000, 2, 9));
    EXPECT_EQ(form.LabelInOut->Caption(), "OUT");
    EXPECT_EQ(form.ListBoxTime->currentRow(), 0);
  }
}

// Selecting 12:34:56 PM and pressing Change puts back the same entry: the
// hour box shows 12 and the label PM, and together they compose noon again.
TEST_F(TimeEditorFormTest, NoonEntryKeepsItsTimeThroughSelectAndChange) {
  // At has no seconds, so the 56 seconds are added separately to reach 12:34:56 PM.
  const std::string noon = MakeTimeEntry(At(3, 12, 34) + plat::EncodeTime(0, 0, 56, 0), '1');
  plat::TStringList({MakeTimeEntry(At(3, 8), '0'), noon}).SaveToFile(Path());
  TTimeEditorCore editor(core_, false);
  ASSERT_TRUE(editor.Open(0));
  TForm3 form(editor);
  form.FormShow();
  form.ListBoxTime->setCurrentRow(1);
  EXPECT_EQ(form.SpinEditHour->Value(), 12);
  EXPECT_EQ(form.LabelAMPM->Caption(), "PM");
  form.ButtonChangeClick();
  // Every entry ends in CR LF, and the rewritten file is byte for byte what was saved, so the noon
  // entry did not turn into midnight.
  EXPECT_EQ(Bytes(Path()), MakeTimeEntry(At(3, 8), '0') + "\r\n" + noon + "\r\n");
  EXPECT_EQ(Rows(form)[1], " 1/3/2000   12:34:56 PM  OUT");
  EXPECT_EQ(form.ListBoxTime->currentRow(), 1);
  // No question or warning was raised on the way.
  EXPECT_TRUE(messages_.Texts().empty());
}

TEST_F(TimeEditorFormTest, ControlsDriveTheChanges) {
  TTimeEditorCore editor(core_, false);
  ASSERT_TRUE(editor.Open(0));
  TForm3 form(editor);
  form.FormShow();

  // 12 PM on 3 January, OUT: added at its sorted place and selected.
  form.SpinEditHour->SetValue(12);
  // Starting from row 0 (8 AM IN) with hour 12, these two clicks flip AM to PM and IN to OUT.
  form.LabelAMPMClick();
  form.LabelInOutClick();
  EXPECT_EQ(form.LabelAMPM->Caption(), "PM");
  EXPECT_EQ(form.LabelInOut->Caption(), "OUT");
  // 12:00 PM on 3 January sorts between 8 AM and 5:30 PM, so it lands at row 1 and the count
  // becomes 6.
  form.ButtonAddClick();
  EXPECT_EQ(form.ListBoxTime->count(), 6);
  EXPECT_EQ(form.ListBoxTime->currentRow(), 1);
  EXPECT_EQ(form.ListBoxTime->item(1)->text().toStdString(), " 1/3/2000   12:00:00 PM  OUT");

  // Deleting the last row selects the new last row.
  form.ListBoxTime->setCurrentRow(5);
  // Row 5 is now 12:45 AM on 5 January. Deleting it leaves 5 rows, and the selection moves to the
  // new last row, 4.
  form.ButtonDelClick();
  EXPECT_EQ(form.ListBoxTime->count(), 5);
  EXPECT_EQ(form.ListBoxTime->currentRow(), 4);
  EXPECT_EQ(form.SelectedRows(), std::vector<int>{4});

  // Consecutive entries: 12 PM OUT follows 8 AM IN, 5:30 PM OUT follows it.
  form.ButtonCCheckClick();
  EXPECT_EQ(form.ListBoxTime->currentRow(), 2);
  EXPECT_EQ(form.SelectedRows(), std::vector<int>{2});
  EXPECT_EQ(form.LabelInOut->Caption(), "OUT");
  EXPECT_EQ(form.SpinEditMinute->Value(), 30);

  // A spin edit holds its range; its key filter lets digits and backspace
  // through.
  form.SpinEditMinute->SetText("75");
  // 75 lies above the minute range, so the value stands at 59.
  EXPECT_EQ(form.SpinEditMinute->Value(), 59);
  // The handler clears a rejected key to 0 and passes digits and backspace unchanged.
  for (char c : {'5', '\b', 'a', '-', ' '}) {
    char key = c;
    form.SpinEditKeyPress(form.SpinEditMinute, key);
    EXPECT_EQ(key, (c >= '0' && c <= '9') || c == '\b' ? c : 0) << int(c);
  }

  // A punch meanwhile: the next change asks; No closes and keeps the punch.
  core_.ServerCheckPassword("secret");
  const std::string punched = Bytes(Path());
  // The queued No answers the overwrite question that Change raises.
  messages_.QueueAnswer(plat::MsgResult::No);
  form.ButtonChangeClick();
  EXPECT_TRUE(form.ClosedByDialog());
  EXPECT_EQ(Bytes(Path()), punched);
  EXPECT_EQ(messages_.Texts(), std::vector<std::string>{TTimeEditorCore::kOverwriteQuestion});
}

TEST_F(TimeEditorFormTest, TimeBoxesFilterEveryTypedCharacterAndPaste) {
  TTimeEditorCore editor(core_, false);
  ASSERT_TRUE(editor.Open(0));
  TForm3 form(editor);
  form.show();
  form.FormShow();
  // The same key and paste rules are checked on all three time boxes.
  for (widgets::TNumSpinEdit* box : {form.SpinEditHour, form.SpinEditMinute, form.SpinEditSecond}) {
    box->setFocus();
    // Selecting all makes any cut or paste act on the whole text, so a change would show at once.
    box->SetText("1");
    box->selectAll();
    // Ctrl+X and Ctrl+V are characters the filter drops: nothing is cut and
    // the letters on the clipboard do not get in, nor do digits.
    QGuiApplication::clipboard()->setText(QStringLiteral("ab"));
    inputscript::Key(box, Qt::Key_X, Qt::ControlModifier, QStringLiteral("\x18"));
    inputscript::Key(box, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QGuiApplication::clipboard()->setText(QStringLiteral("4"));
    inputscript::Key(box, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    EXPECT_EQ(box->Text(), "1");
    // The clipboard still holds "4", so the Ctrl+X did not cut anything onto it.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "4");
    // Nor by Shift+Insert, unless every pasted character is a digit.
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    inputscript::Key(box, Qt::Key_Insert, Qt::ShiftModifier, QString());
    EXPECT_EQ(box->Text(), "1");
    QGuiApplication::clipboard()->setText(QStringLiteral("2"));
    // With the cursor at the end, the pasted "2" is appended, giving "12".
    box->setCursorPosition(1);
    inputscript::Key(box, Qt::Key_Insert, Qt::ShiftModifier, QString());
    EXPECT_EQ(box->Text(), "12");
    // The minus is filtered out, and the backspace then removes the "2" again.
    inputscript::Key(box, Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"));
    inputscript::Key(box, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    EXPECT_EQ(box->Text(), "1");
    // A pasted number too long for 32 bits stands at the box's maximum.
    QGuiApplication::clipboard()->setText(QStringLiteral("99999999999"));
    box->selectAll();
    // The long number replaces the whole selection. The result is checked against each box's own
    // MaxValue, so it holds for the hour and the minute box alike.
    inputscript::Key(box, Qt::Key_Insert, Qt::ShiftModifier, QString());
    EXPECT_EQ(box->Text(), plat::IntToStr(static_cast<long long>(box->MaxValue())));
  }
}

TEST_F(TimeEditorFormTest, EscapeCancelsTheDialogsFromEveryControl) {
  TTimeEditorCore editor(core_, false);
  ASSERT_TRUE(editor.Open(0));
  TForm3 times(editor);
  TForm2 employee;
  TOptionsFormCore optionsCore(core_);
  TForm6 options(optionsCore);
  // The time editor, the TForm2 dialog and the options dialog all get the same Escape check.
  for (QDialog* dialog : std::initializer_list<QDialog*>{&times, &employee, &options}) {
    int tried = 0;
    for (QWidget* control : dialog->findChildren<QWidget*>()) {
      // The result is reset to Accepted before every try, so a Rejected result can only come from
      // this Escape.
      dialog->setResult(QDialog::Accepted);
      dialog->show();
      // The dialog must be shown before the visibility check, and only controls that Tab can reach
      // are tried.
      if (!(control->focusPolicy() & Qt::TabFocus) || !control->isVisible()) continue;
      control->setFocus();
      // Escape as the keyboard types it, with its character.
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
      QCoreApplication::sendEvent(control, &escape);
      EXPECT_FALSE(dialog->isVisible()) << dialog->windowTitle().toStdString() << ": "
                                        << control->metaObject()->className();
      EXPECT_EQ(dialog->result(), QDialog::Rejected);
      dialog->hide();
      ++tried;
    }
    // Requiring at least three controls per dialog keeps the loop from passing by trying none.
    EXPECT_GE(tried, 3) << dialog->windowTitle().toStdString();
  }
  EXPECT_TRUE(messages_.Texts().empty());
}

TEST_F(TimeEditorFormTest, ListLooksLikeTheEmployeeList) {
  TTimeEditorCore editor(core_, false);
  ASSERT_TRUE(editor.Open(0));
  TForm3 form(editor);
  // A reference list with a white colour, whose scroll bars the time list must match.
  widgets::TStateCheckListBox employees;
  employees.SetColor(plat::clWhite);
  const QPalette mine = form.ListBoxTime->palette();
  EXPECT_EQ(mine.color(QPalette::Highlight), QColor(0, 0, 0x80));  // the system highlight, as the main list draws it
  EXPECT_EQ(mine.color(QPalette::HighlightedText), QColor(Qt::white));
  // The scroll bars are compared role by role against the employee list, rather than against fixed
  // colours.
  for (QPalette::ColorRole role : {QPalette::Base, QPalette::Text, QPalette::WindowText, QPalette::Highlight})
    EXPECT_EQ(form.ListBoxTime->verticalScrollBar()->palette().color(role),
              employees.verticalScrollBar()->palette().color(role))
        << role;
  EXPECT_EQ(form.ListBoxTime->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(TimeEditorFormTest, TwentyFourHourClockAndHelp) {
  // Passing true gives the hour box the range 0 to 23 and makes the AM/PM label inactive.
  TTimeEditorCore editor(core_, true);
  ASSERT_TRUE(editor.Open(0));
  TForm3 form(editor);
  EXPECT_EQ(form.SpinEditHour->MinValue(), 0);
  EXPECT_EQ(form.SpinEditHour->MaxValue(), 23);
  // Both label colours are black, so the unused AM/PM label gives no highlight when pointed at.
  EXPECT_EQ(form.LabelAMPM->NormalColor(), plat::clBlack);
  EXPECT_EQ(form.LabelAMPM->HighlightColor(), plat::clBlack);
  // Row 1 is 17:30, shown as hour 17 on the 24-hour clock.
  form.ListBoxTime->setCurrentRow(1);
  EXPECT_EQ(form.SpinEditHour->Value(), 17);

  // Clicking the help label opens exactly one help context.
  EXPECT_EQ(testsupport::HelpContextsOpenedBy([&] { form.FlashLabel1Click(); }), std::vector<std::uintptr_t>{60});

  form.Button1Click();
  EXPECT_TRUE(form.ClosedByDialog());
}

TEST_F(TimeEditorFormTest, EmptyFileShowsToday) {
  // An existing but empty file still opens, and leaves no rows.
  plat::SaveFileAtomically(Path(), "");
  TTimeEditorCore editor(core_, false);
  ASSERT_TRUE(editor.Open(0));
  TForm3 form(editor);
  form.FormShow();
  EXPECT_EQ(form.ListBoxTime->count(), 0);
  // The int cast drops the time of day, so the calendar shows today's date at midnight.
  EXPECT_EQ(form.RangeCalendar1->Date(), static_cast<double>(static_cast<int>(plat::Now())));
  EXPECT_FALSE(form.ButtonDel->Enabled());
}

TEST_F(TimeEditorFormTest, OpeningWithoutSelectionShowsNoDialog) {
  // Index -1 stands for no selected employee. Only the message appears, and no editor is built.
  ButtonEditClick(core_, -1);
  EXPECT_EQ(messages_.Texts(), std::vector<std::string>{"Employee not selected!"});
}

}  // namespace
