// The editor's employee list: adding, editing, deleting and checking
// employees through the window's actions.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QContextMenuEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include "../core/ServerFixture.h"
#include "TestSupport.h"
#include "server/core/EmployeeRecord.h"
#include "server/windows/Editor_MainForm.h"
#include "server/windows/EmpPropertiesForm.h"
#include "widgets/FlashLabel.h"
#include "widgets/InputScript.h"
#include "widgets/NumSpin.h"
#include "widgets/StateCheckLB.h"

namespace {

class EditorWindowTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    // Each test starts from a stored init section and two employee records: Ann (password pa,
    // report flag 1, wages 10 and 15) and Yan (password py, flag 0, empty address fields); the
    // later expectations rest on these values.
    WriteStored("init", {"[VantorNetT]", "PortNumber=0"});
    WriteStored("Emps204.Data", {"Ann@@Adams@@pa@@1 St@@Town@@WA@@1@@E1@@1.emp@@1@@10@@15",
                                 "Yan@@Young@@py@@@@@@@@@@@@2.emp@@0@@11@@16"});
    form_ = std::make_unique<TForm1>(TForm1::TrayMode::None);
    // The window is built without a tray, and the test stops here if its creation step fails.
    ASSERT_TRUE(form_->FormCreate());
  }
  void TearDown() override {
    // The dialog hook is cleared before exit, so that no test's answer outlives its test; several
    // of those answers capture the test's locals by reference.
    TForm2::SetExecuteForTesting({});
    // form_ is null when SetUp stopped before creating it.
    if (form_) form_->Exit1Click();
    form_.reset();
    ServerFixture::TearDown();
  }
  // The dialog "answers" with these texts and OK.
  void Answer(std::vector<std::string> texts, bool ok = true) {
    // Replaces the dialog's modal run: it fills first name, last name and password from the first
    // three texts, leaves the other boxes as the dialog had them, and returns ok as if OK or
    // Cancel had been pressed.
    TForm2::SetExecuteForTesting([texts, ok](TForm2& d) {
      QLineEdit* edits[] = {d.EditNameFirst, d.EditNameLast, d.EditPass};
      for (size_t i = 0; i < texts.size() && i < 3; ++i) edits[i]->setText(QString::fromStdString(texts[i]));
      // Every answered dialog stores a wage of 20, which AddMessagesAndAdd checks on the new
      // record.
      d.NumSpinEditWage->SetValue(20);
      return ok;
    });
  }
  std::vector<std::string> ListLines() {
    std::vector<std::string> out;
    // Rows are read in display order, so the comparisons also check sorting and the name format.
    for (int i = 0; i < form_->CheckListBox1->Items().Count(); ++i) out.push_back(form_->CheckListBox1->Items()[i]);
    return out;
  }
  std::unique_ptr<TForm1> form_;
};

TEST_F(EditorWindowTest, ListShowsRecordsWithCheckStatesAndNameOrder) {
  EXPECT_EQ(ListLines(), (std::vector<std::string>{"Ann Adams", "Yan Young"}));
  // Check states follow each record's report flag: Ann's 1 and Yan's 0.
  EXPECT_EQ(form_->CheckListBox1->State(0), 1);
  EXPECT_EQ(form_->CheckListBox1->State(1), 0);
  EXPECT_EQ(form_->CheckListBox1->ItemIndex(), 0);
  form_->LastNameFirstName1Click();
  EXPECT_EQ(ListLines(), (std::vector<std::string>{"Adams, Ann", "Young, Yan"}));
  // The popup handler is run directly; it must mark the menu item for the order now in use.
  form_->PopupMenu1Popup();
  EXPECT_TRUE(form_->LastNameFirstName1->isChecked());
  form_->FirstNameLastName1Click();
  EXPECT_EQ(ListLines(), (std::vector<std::string>{"Ann Adams", "Yan Young"}));

  std::string path = testsupport::OutputDir() + "/server-main-window.png";
  // The editor is shown before the grab, so the screenshot has a laid-out window.
  form_->ShowEditor1Click();
  EXPECT_TRUE(form_->grab().save(QString::fromStdString(path)));
}

TEST_F(EditorWindowTest, AddMessagesAndAdd) {
  // All three fields empty give all three messages from a single click, in this order.
  Answer({"", "", ""});
  form_->ButtonAddClick();
  EXPECT_EQ(messages_.Texts(), (std::vector<std::string>{"A First Name is Required", "A Last Name is Required",
                                                         "A Unique Password is Required"}));
  messages_.Clear();
  // pa belongs to Ann, so only the password rule fails.
  Answer({"Bob", "Brown", "pa"});  // password taken
  form_->ButtonAddClick();
  EXPECT_EQ(messages_.Texts(), std::vector<std::string>{"A Unique Password is Required"});
  messages_.Clear();
  Answer({"Bob", "Brown", "pb"}, false);  // cancelled
  form_->ButtonAddClick();
  // A cancelled dialog adds nothing.
  EXPECT_EQ(ListLines().size(), 2u);
  Answer({"Bob", "Brown", "pb"});
  // Yan Young, unchecked, is selected: the list's rebuild must not hand its
  // state to the record that takes its index.
  form_->CheckListBox1->SetItemIndex(1);
  form_->ButtonAddClick();
  EXPECT_TRUE(messages_.Texts().empty());
  // The list is sorted by name, so Bob Brown lands between the two existing rows.
  EXPECT_EQ(ListLines(), (std::vector<std::string>{"Ann Adams", "Bob Brown", "Yan Young"}));
  // The selection follows the new record to its row.
  EXPECT_EQ(form_->CheckListBox1->ItemIndex(), 1);
  EXPECT_EQ(form_->CheckListBox1->State(1), 1);
  // The add writes the file at once; it equals the in-memory list line for line.
  EXPECT_EQ(ReadStored("Emps204.Data"), form_->Core().EmployeeList->Lines());
  EXPECT_EQ(emp::SplitRecord((*form_->Core().EmployeeList)[1])[emp::Wage], "20");
  EXPECT_EQ(emp::SplitRecord((*form_->Core().EmployeeList)[1])[emp::ReportFlag], "1") << "new employees are checked";
  EXPECT_EQ(emp::SplitRecord((*form_->Core().EmployeeList)[2])[emp::ReportFlag], "0");
}

// Editing keeps the fields the dialog does not show, and a changed name re-sorts the list.
TEST_F(EditorWindowTest, EditKeepsOwnPasswordAndMovesTheRecord) {
  form_->CheckListBox1->SetItemIndex(0);
  // Ann's own password does not count as a duplicate of herself.
  Answer({"Ann", "Zimmer", "pa"});  // own password kept, new last name
  form_->ButtonEmpPropClick();
  EXPECT_TRUE(messages_.Texts().empty());
  // Zimmer sorts after Young, so Ann moves to row 1 and the selection follows her.
  EXPECT_EQ(ListLines(), (std::vector<std::string>{"Yan Young", "Ann Zimmer"}));
  EXPECT_EQ(form_->CheckListBox1->ItemIndex(), 1);
  auto f = emp::SplitRecord((*form_->Core().EmployeeList)[1]);
  EXPECT_EQ(f[emp::TimeFile], "1.emp");
  EXPECT_EQ(f[emp::Street], "1 St");
  form_->CheckListBox1->SetItemIndex(0);
  // Yan is now at row 0, and pa is Ann's password, so the edit is refused.
  Answer({"Yan", "Young", "pa"});  // another's password
  form_->ButtonEmpPropClick();
  EXPECT_EQ(messages_.Texts(), std::vector<std::string>{"A Unique Password is Required"});
}

TEST_F(EditorWindowTest, DeleteAndSelectionMessages) {
  // With no row selected, delete and properties each give their own message; neither changes
  // anything.
  form_->CheckListBox1->SetItemIndex(-1);
  form_->ButtonSubClick();
  form_->ButtonEmpPropClick();
  EXPECT_EQ(messages_.Texts(), (std::vector<std::string>{"Employee not selected!", "Please select an employee"}));
  messages_.Clear();
  form_->CheckListBox1->SetItemIndex(1);
  // The queued No answers the delete confirmation, so both rows stay.
  messages_.QueueAnswer(plat::MsgResult::No);
  form_->ButtonSubClick();
  EXPECT_EQ(ListLines().size(), 2u);
  messages_.QueueAnswer(plat::MsgResult::Yes);
  form_->ButtonSubClick();
  EXPECT_EQ(messages_.Entries().back().Text, "Are you sure you want to delete this employee ?");
  EXPECT_EQ(ListLines(), std::vector<std::string>{"Ann Adams"});
  form_->CheckListBox1->SetItemIndex(0);
  messages_.QueueAnswer(plat::MsgResult::Yes);
  form_->ButtonSubClick();
  EXPECT_TRUE(ListLines().empty());
  // Deleting the last record leaves the stored file with no bytes.
  EXPECT_EQ(Bytes(ResDir() + "Emps204.Data"), "");
}

TEST_F(EditorWindowTest, DeletingSelectsTheNeighbourSoASecondDeleteWorks) {
  Answer({"Bob", "Brown", "pb"});
  form_->ButtonAddClick();
  ASSERT_EQ(ListLines(), (std::vector<std::string>{"Ann Adams", "Bob Brown", "Yan Young"}));
  // Each step gives the row selected before a delete, the rows left after it, and the row selected
  // afterwards (-1 for none).
  struct Step {
    int selected;
    std::vector<std::string> left;
    int selectedAfter;
  } steps[] = {
      {1, {"Ann Adams", "Yan Young"}, 1},  // the row that took its place
      {1, {"Ann Adams"}, 0},               // the last one: the new last
      {0, {}, -1},                         // none left
  };
  form_->CheckListBox1->SetItemIndex(steps[0].selected);
  for (const Step& s : steps) {
    messages_.Clear();
    EXPECT_EQ(form_->CheckListBox1->ItemIndex(), s.selected);
    messages_.QueueAnswer(plat::MsgResult::Yes);
    form_->ButtonSubClick();
    EXPECT_EQ(messages_.Texts(), std::vector<std::string>{"Are you sure you want to delete this employee ?"});
    EXPECT_EQ(ListLines(), s.left);
    EXPECT_EQ(form_->CheckListBox1->ItemIndex(), s.selectedAfter);
    EXPECT_EQ(form_->Core().EmployeeList->Count(), static_cast<int>(s.left.size()));
  }
}

TEST_F(EditorWindowTest, RightClickSelectsTheRowAndOpensTheMenuAtThePointer) {
  form_->ShowEditor1Click();
  form_->CheckListBox1->SetItemIndex(0);
  QWidget* viewport = form_->CheckListBox1->viewport();
  // Row 1's centre, in viewport coordinates, is where the pointer presses.
  const QPoint at = form_->CheckListBox1->visualItemRect(form_->CheckListBox1->item(1)).center();
  // A right press on row 1 must move the selection from row 0 to row 1.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(viewport->mapToGlobal(at)), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &press);
  EXPECT_EQ(form_->CheckListBox1->ItemIndex(), 1);
  // The context-menu event is sent separately, the way a platform sends it after the press.
  QContextMenuEvent menu(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
  QCoreApplication::sendEvent(viewport, &menu);
  ASSERT_TRUE(form_->PopupMenu1->isVisible());
  // The menu opens at the pointer's global position, not at the selected row.
  EXPECT_EQ(form_->PopupMenu1->pos(), viewport->mapToGlobal(at));
  form_->PopupMenu1->close();
  // The selection and the check states are what they were.
  EXPECT_EQ(form_->CheckListBox1->ItemIndex(), 1);
  // The right click must not toggle the check box: Yan stays unchecked, on screen and in the
  // record.
  EXPECT_EQ(form_->CheckListBox1->State(1), 0);
  EXPECT_EQ(emp::SplitRecord((*form_->Core().EmployeeList)[1])[emp::ReportFlag], "0");
}

// Wages stored under either separator, opened in Employee Properties under
// a locale with a decimal point and one with a comma: the boxes show their
// values, and OK without a change stores the record as it was (no wage
// becomes 0, nor loses digits the boxes do not show). A wage typed anew is
// stored with the locale's separator.
TEST_F(EditorWindowTest, EmployeeDialogKeepsStoredWagesOfEitherSeparator) {
  struct Case {
    const char* Wage;
    const char* OvertimeWage;
    const char* Shown;  // the boxes, with "." for the locale's separator
    const char* ShownOvertime;
  };
  // The boxes show two decimals and a maximum of 1000000. So 12.125 shows as 12.13, 2000000 as
  // 1000000.00, and text with no number as 0.00, while the stored text is kept.
  const Case cases[] = {{"12.5", "18.75", "12.50", "18.75"},
                        {"12,5", "18,75", "12.50", "18.75"},
                        {"12.125", "2000000", "12.13", "1000000.00"},  // more than the boxes show
                        {"abc", "", "0.00", "0.00"}};                  // no numbers: shown as 0, kept
  for (const char separator : {'.', ','}) {
    // The guard switches the decimal separator for the rest of this loop pass.
    testsupport::LocaleGuard locale(separator);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(1, separator) + " " + c.Wage + " " + c.OvertimeWage);
      const std::string record =
          "Ann@@Adams@@pa@@1 St@@Town@@WA@@1@@E1@@1.emp@@1@@" + std::string(c.Wage) + "@@" + c.OvertimeWage;
      (*form_->Core().EmployeeList)[0] = record;
      form_->CheckListBox1->SetItemIndex(0);
      std::string shown, shownOvertime;
      // This answer only reads the boxes and presses OK; it changes nothing.
      TForm2::SetExecuteForTesting([&](TForm2& d) {
        shown = d.NumSpinEditWage->Text();
        shownOvertime = d.NumSpinEditOTWage->Text();
        return true;
      });
      form_->ButtonEmpPropClick();
      // Expectations are written with "."; local swaps in the current separator, so for ',' the
      // text "12.50" becomes "12,50".
      auto local = [separator](std::string text) {
        for (char& ch : text)
          if (ch == '.') ch = separator;
        return text;
      };
      EXPECT_EQ(shown, local(c.Shown));
      EXPECT_EQ(shownOvertime, local(c.ShownOvertime));
      EXPECT_EQ((*form_->Core().EmployeeList)[0], record);
      // An unchanged OK stores the record byte for byte, both in memory and in the file.
      EXPECT_EQ(ReadStored("Emps204.Data")[0], record);

      // A wage typed anew; the other box untouched keeps its text.
      TForm2::SetExecuteForTesting([&](TForm2& d) {
        // Only the wage box gets new text; the overtime box keeps whatever the dialog loaded.
        d.NumSpinEditWage->SetText(local("13.25"));
        return true;
      });
      form_->ButtonEmpPropClick();
      const std::vector<std::string> f = emp::SplitRecord((*form_->Core().EmployeeList)[0]);
      EXPECT_EQ(f[emp::Wage], local("13.25"));
      // The untouched overtime wage keeps its raw stored text, even "2000000", which the box shows
      // capped.
      EXPECT_EQ(f[emp::OvertimeWage], c.OvertimeWage);
    }
  }
  // gtest evaluates the streamed text only when the expectation fails, so Texts()[0] is read only
  // when there is a message.
  EXPECT_TRUE(messages_.Texts().empty()) << messages_.Texts()[0];
}

// A wage typed and the check button pressed: the box shows the wage it
// stands for, and that is stored; a number too large for a double stands
// at the box's maximum, an emptied box at 0.
TEST_F(EditorWindowTest, EmployeeDialogShowsAndStoresATypedWageWithinItsLimits) {
  testsupport::LocaleGuard locale('.');
  struct Case {
    const char *typed, *shown, *stored;
  } cases[] = {
      {"1e999", "1000000.00", "1000000"}, {"-1e999", "0.00", "0"}, {"", "0.00", "0"}, {"13.5", "13.5", "13.5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::string shown;
    TForm2::SetExecuteForTesting([&](TForm2& d) {
      // The dialog is shown and made active so that the scripted key events reach the wage box.
      inputscript::ShowActive(&d);
      widgets::TNumSpinEdit* box = d.NumSpinEditWage;
      box->setFocus();
      box->selectAll();
      // Selecting all and then backspace clears the loaded wage before typing starts.
      inputscript::Key(box, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
      for (const char* ch = c.typed; *ch; ++ch) inputscript::Type(box, *ch);
      // The check button validates the boxes; the dialog's resulting accept is what the hook
      // passes on as OK.
      d.ImgBtn_Prop_CheckClick();
      shown = box->Text();
      return d.result() == QDialog::Accepted;
    });
    form_->CheckListBox1->SetItemIndex(0);
    form_->ButtonEmpPropClick();
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(emp::SplitRecord((*form_->Core().EmployeeList)[0])[emp::Wage], c.stored);
  }
}

TEST_F(EditorWindowTest, EmployeeDialogKeepsItsShowLabelOffThePasswordBox) {
  TForm2 dialog;
  // Record 0 is Ann, whose two-character password pa shows masked as two asterisks.
  TEditorCore::TEmployeeValues v = form_->Core().ValuesOf(0);
  dialog.SetValues(v);
  dialog.show();
  const QRect label = dialog.LabelShowPass->geometry();
  const QRect box = dialog.EditPass->geometry();
  EXPECT_FALSE(label.intersects(box));
  EXPECT_GE(label.left(), box.left());
  EXPECT_LE(label.right(), box.right());
  EXPECT_EQ(dialog.EditPass->displayText().toStdString(), "**");
  // The first click unmasks the password and sets the caption to hide; the second masks it again.
  dialog.LabelShowPassClick();
  EXPECT_EQ(dialog.EditPass->displayText().toStdString(), "pa");
  EXPECT_EQ(dialog.LabelShowPass->Caption(), "hide");
  EXPECT_FALSE(dialog.LabelShowPass->geometry().intersects(box));
  dialog.LabelShowPassClick();
  EXPECT_EQ(dialog.EditPass->displayText().toStdString(), "**");
  const QImage image = dialog.grab().toImage();
  EXPECT_TRUE(image.save(QString::fromStdString(testsupport::OutputDir() + "/server-employee.png")));
  // The masked box looks like its neighbours: same face, same frame.
  for (QPoint offset : {QPoint(box.width() - 4, box.height() / 2), QPoint(0, box.height() / 2), QPoint(box.width() / 2, 0)}) {
    const QPoint other = dialog.EditSS->geometry().topLeft() + offset;
    EXPECT_EQ(image.pixel(box.topLeft() + offset), image.pixel(other)) << offset.x() << "," << offset.y();
  }
}

TEST_F(EditorWindowTest, CheckStatesReachFieldNineAndTheFileAtExit) {
  // The check-all and uncheck-all actions write the report flag into every record straight away,
  // without waiting for exit.
  form_->UnCheckAll1Click();
  EXPECT_EQ(emp::SplitRecord((*form_->Core().EmployeeList)[0])[emp::ReportFlag], "0");
  form_->CheckAll1Click();
  EXPECT_EQ(emp::SplitRecord((*form_->Core().EmployeeList)[1])[emp::ReportFlag], "1");
  form_->CheckListBox1->SetItemIndex(0);
  form_->CheckListBox1->SetState(0, 0);  // as a click on the box leaves it
  // The click handler copies row 0's new state into Ann's record; the exit then saves it.
  form_->CheckListBox1Click();
  form_->Exit1Click();
  auto stored = ReadStored("Emps204.Data");
  EXPECT_EQ(emp::SplitRecord(stored[0])[emp::ReportFlag], "0");
  // Yan keeps the 1 from check-all, which shows the click changed only the selected row.
  EXPECT_EQ(emp::SplitRecord(stored[1])[emp::ReportFlag], "1");
}

// A long list is filled in one pass, in EmployeeList order, each line with
// its check state, and again after the name order changes; checking all of
// it reaches every record.
TEST_F(EditorWindowTest, LongListKeepsOrderAndStates) {
  TEditorCore& core = form_->Core();
  core.EmployeeList->Clear();
  const int n = 5000;
  for (int i = 0; i < n; ++i) {
    const std::string k = std::to_string(10000 + i);
    // Every third record, where i % 3 is 0, gets flag 0: i = 0 gives 0, and i = 1 gives 1.
    core.EmployeeList->Add("F" + k + "@@L" + k + "@@p" + k + "@@@@@@@@@@@@" + std::to_string(i) + ".emp@@" +
                           (i % 3 ? "1" : "0") + "@@0@@0");
  }
  // The window is shown so that the events processed after each fill reach a visible list.
  form_->show();
  for (bool lastNameFirst : {false, true}) {
    SCOPED_TRACE(lastNameFirst);
    if (lastNameFirst)
      form_->LastNameFirstName1Click();
    else
      form_->FillListBox();
    QCoreApplication::processEvents();
    const std::vector<std::string> lines = ListLines();
    ASSERT_EQ(lines.size(), static_cast<size_t>(n));
    // Rows 0, 499 and so on up to 4990 are sampled, 11 in all.
    for (int i = 0; i < n; i += 499) {
      const std::string k = std::to_string(10000 + i);
      EXPECT_EQ(lines[i], lastNameFirst ? "L" + k + ", F" + k : "F" + k + " L" + k);
      EXPECT_EQ(form_->CheckListBox1->State(i), i % 3 ? 1 : 0) << i;
    }
    // Each rebuild puts the selection back on row 0.
    EXPECT_EQ(form_->CheckListBox1->ItemIndex(), 0);
  }
  form_->CheckAll1Click();
  QCoreApplication::processEvents();
  for (int i = 0; i < n; ++i) {
    // ASSERT stops at the first wrong row, instead of reporting up to 5000 failures.
    ASSERT_EQ(form_->CheckListBox1->State(i), 1) << i;
    ASSERT_EQ(emp::SplitRecord((*core.EmployeeList)[i])[emp::ReportFlag], "1") << i;
  }
}

TEST_F(EditorWindowTest, ExitDuringADialogShutsDownAfterTheDialog) {
  // "Exit" arrives while the employee dialog runs its loop; were the
  // shutdown run at once, a press of OK afterwards would reach the
  // released lists.
  TForm2::SetExecuteForTesting([this](TForm2& d) {
    d.EditNameFirst->setText(QStringLiteral("Zed"));
    d.EditNameLast->setText(QStringLiteral("Zorn"));
    d.EditPass->setText(QStringLiteral("pz"));
    // Both zero-delay timers are queued before exec, so they fire inside the dialog's own loop:
    // first Exit, then the accept.
    QTimer::singleShot(0, form_.get(), [this] { form_->Exit1Click(); });
    QTimer::singleShot(0, &d, [&d] {
      // The dialog is accepted only if it is still showing when its timer fires.
      if (d.isVisible()) d.accept();
    });
    return d.exec() == QDialog::Accepted;
  });
  form_->ButtonAddClick();
  // The shutdown has not run by the time the add returns; it waits until after the dialog.
  EXPECT_FALSE(form_->Core().ShutdownDone);
  // Events are pumped until the deferred shutdown runs, with at most 100 waits.
  for (int i = 0; i < 100 && !form_->Core().ShutdownDone; ++i)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  ASSERT_TRUE(form_->Core().ShutdownDone);
  // After shutdown the stored file holds two records.
  EXPECT_EQ(ReadStored("Emps204.Data").size(), 2u);
}

}  // namespace
