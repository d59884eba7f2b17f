/*
 * Tests the server's options dialog: TOptionsFormCore loads the settings from the fixture's core_,
 * TForm6 shows them as controls, and the core object's Apply takes the form's Values() back into
 * core_ and the stored "init" lines. Each test builds the core object first and the form from it,
 * drives the form by setters, key events or clicks, and reads the outcome from the widgets, the
 * recorded messages_ and the stored file. The tests cover the first values and layout, the
 * password confirmation on OK, the clamping of typed numbers, and the employee-time export with
 * its folder chooser and busy cursor.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../core/ServerFixture.h"
#include "TestSupport.h"
#include "common/TimeEntry.h"
#include "platform/core/Locale.h"
#include "server/windows/OptionsForm.h"
#include "widgets/ImgBtn.h"
#include "widgets/InputScript.h"
#include "widgets/MyCheckBmp.h"
#include "widgets/MyShape.h"
#include "widgets/NumSpin.h"

namespace {

// Each test starts from a new options object and the stored password "SECRET", so the form's first
// values are known.
class OptionsDialogTest : public DefaultLocaleCoreFixture {
 protected:
  void SetUp() override {
    DefaultLocaleCoreFixture::SetUp();
    core_.OptionsIni = std::make_unique<TOptionsIni>();
    core_.WritePWord("SECRET", false);
  }
  void TearDown() override {
    // Clears the chooser before the base teardown, because ExportAsksForTheFolder installs a
    // lambda that captures its local folder path by reference, which would dangle after that test.
    SetExportFolderChooserForTesting({});
    DefaultLocaleCoreFixture::TearDown();
  }
};

TEST_F(OptionsDialogTest, OpensWithTheOptionsAndRenders) {
  TOptionsFormCore options(core_);
  TForm6 form(options);
  EXPECT_EQ(form.windowTitle().toStdString(), "Options");
  EXPECT_EQ(form.Edit_Options_pw->text().toStdString(), "SECRET");
  EXPECT_EQ(form.Edit_Options_pw->echoMode(), QLineEdit::Password);
  EXPECT_EQ(form.Edit_Options_pw->maxLength(), 255);
  EXPECT_EQ(form.EditCompanyInfo1->maxLength(), 50);
  EXPECT_FALSE(form.EnablePassCheckBmp->Checked());
  EXPECT_EQ(form.NumSpinEditPortNumber->Value(), 6000);
  EXPECT_EQ(form.NumSpinEditMaxEnt->Value(), 7300);
  // The bounds 1460 and 7300 are the ones typed entry counts are clamped to in the table test
  // below.
  EXPECT_EQ(form.NumSpinEditMaxEnt->MinValue(), 1460);
  EXPECT_EQ(form.NumSpinEditMaxEnt->MaxValue(), 7300);
  EXPECT_EQ(form.NumSpinEditDailyOT->Value(), 8);
  EXPECT_EQ(form.NumSpinEditWeeklyOT->Value(), 40);
  EXPECT_EQ(form.EditCompanyInfo3->text().toStdString(), "Effortless, Washington 12345");
  EXPECT_FALSE(form.MyCheckBmpCoInfo->Checked());

  // Typing goes in upper case.
  form.Edit_Options_pw->clear();
  form.Edit_Options_pw->setFocus();
  for (QChar ch : QStringLiteral("ab1")) {
    // A key press with key code 0 that carries only text, so the line edit inserts the character;
    // the upper case comes from the form, not from the event.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QCoreApplication::sendEvent(form.Edit_Options_pw, &press);
  }
  EXPECT_EQ(form.Edit_Options_pw->text().toStdString(), "AB1");

  // The picture buttons overlap no other control, and stay inside the frame.
  for (QWidget* button : {static_cast<QWidget*>(form.ImgBtn_Options_Check), static_cast<QWidget*>(form.ImgBtn_Options_X)}) {
    for (QWidget* other : form.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      // The frame shape is skipped because the buttons lie inside it, and the button itself
      // because every rectangle intersects itself.
      if (other == button || other == form.MyShape1) continue;
      EXPECT_FALSE(button->geometry().intersects(other->geometry())) << other->metaObject()->className();
    }
    // The 2-pixel inset keeps each button off the frame's border, not merely inside its outer
    // rectangle.
    EXPECT_TRUE(form.MyShape1->geometry().adjusted(2, 2, -2, -2).contains(button->geometry()));
  }
  // Three masked characters, one for each key sent above.
  EXPECT_EQ(form.Edit_Options_pw->displayText().toStdString(), "***");

  const QImage image = form.grab().toImage();
  ASSERT_EQ(image.width(), 400);
  const std::string path = testsupport::OutputDir() + "/server-options.png";
  ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;

  // Clicking the label must open help context 150 and no other.
  EXPECT_EQ(testsupport::HelpContextsOpenedBy([&] { form.FlashLabel1Click(); }), std::vector<std::uintptr_t>{150});
}

TEST_F(OptionsDialogTest, OkChecksThenAppliesTheControls) {
  TOptionsFormCore options(core_);
  TForm6 form(options);
  form.Edit_Options_pw->setText("NEWPW");
  form.EnablePassCheckBmp->SetChecked(true);
  form.NumSpinEditMaxEnt->SetValue(2000);
  // Typed as "7.50" but stored as "DOT=7.5", as checked after Apply.
  form.NumSpinEditDailyOT->SetText("7.50");
  form.MyCheckBmpHideZeroHourDays->SetChecked(true);

  // The changed password is confirmed; Cancel keeps the dialog open, and
  // Enter, which presses the question's default button, confirms it.
  messages_.QueueAnswer(plat::MsgResult::Cancel);
  // The queued Cancel answers the first confirmation, so the dialog stays open; the second click
  // finds no queued answer and gets the default button, which accepts.
  form.ImgBtn_Options_CheckClick();
  EXPECT_NE(form.result(), QDialog::Accepted);
  form.ImgBtn_Options_CheckClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(messages_.Texts(),
            std::vector<std::string>(2, " Password has been changed to NEWPW Do you wish to change it ? "));

  // Accepting alone is not the end: the form's Values() are applied here, and the checks below
  // read them back from core_ and the stored lines.
  options.Apply(form.Values());
  EXPECT_EQ(core_.ReadPWord(), "NEWPW");
  EXPECT_TRUE(core_.QuestionPassEnabled());
  EXPECT_EQ(core_.ReadMaxEnt(), "2000");
  EXPECT_TRUE(core_.HideZeroHourDaysEnabled());
  const std::vector<std::string> stored = ReadStored("init");
  EXPECT_NE(std::find(stored.begin(), stored.end(), "DOT=7.5"), stored.end());

  // The cross checks nothing.
  messages_.Clear();
  TOptionsFormCore again(core_);
  TForm6 cancelled(again);
  cancelled.Edit_Options_pw->clear();
  // The password box is empty, yet the cross rejects at once with no message, so it runs no check
  // on the controls.
  cancelled.ImgBtn_Options_XClick();
  EXPECT_EQ(cancelled.result(), QDialog::Rejected);
  EXPECT_TRUE(messages_.Texts().empty());
}

// A number typed into the port and the entries box, another into the
// overtime boxes, the box left and the check button pressed: the box shows
// the value it stands for, and that is saved, also when the number is too
// long for 32 bits or too large for a double; reopened, the dialog shows it
// again. An emptied box, or text that is no number, stands for its minimum.
TEST_F(OptionsDialogTest, TypedNumbersAreShownAndSavedWithinTheLimits) {
  // One row per input: the text typed, what each box shows once focus leaves, and what is saved.
  // Ports are clamped to 1025..65535, entries to 1460..7300, daily overtime to 0..24 and weekly to
  // 0..400. For example "2147483648", one past the 32-bit maximum, shows 65535 and 7300; "1e999",
  // beyond any double, shows 24.00 and 400.00; "-" and "1e" give the minimums.
  struct Case {
    const char* typed;
    const char *portShown, *portSaved, *maxEntShown, *maxEntSaved;
    const char* overtimeTyped;
    const char *dailyShown, *dailySaved, *weeklyShown, *weeklySaved;
  } cases[] = {
      {"99999999999", "65535", "65535", "7300", "7300", "1e999", "24.00", "24", "400.00", "400"},
      {"2147483648", "65535", "65535", "7300", "7300", "99e99999", "24.00", "24", "400.00", "400"},
      {"-99999999999", "1025", "1025", "1460", "1460", "-1e999", "0.00", "0", "0.00", "0"},
      {"70000", "65535", "65535", "7300", "7300", "70000", "24.00", "24", "400.00", "400"},
      {"", "1025", "1025", "1460", "1460", "", "0.00", "0", "0.00", "0"},
      {"-", "1025", "1025", "1460", "1460", "1e", "0.00", "0", "0.00", "0"},
      {"2000", "2000", "2000", "2000", "2000", "7.5", "7.5", "7.5", "7.5", "7.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " / " + c.overtimeTyped);
    TOptionsFormCore options(core_);
    TForm6 form(options);
    inputscript::ShowActive(&form);
    const std::pair<widgets::TNumSpinEdit*, const char*> typing[] = {{form.NumSpinEditPortNumber, c.typed},
                                                                     {form.NumSpinEditMaxEnt, c.typed},
                                                                     {form.NumSpinEditDailyOT, c.overtimeTyped},
                                                                     {form.NumSpinEditWeeklyOT, c.overtimeTyped}};
    for (const auto& [box, typed] : typing) {
      box->setFocus();
      box->selectAll();
      // With everything selected, Backspace empties the box, so the typed characters replace the
      // starting value instead of being added to it.
      inputscript::Key(box, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
      for (const char* ch = typed; *ch; ++ch) inputscript::Type(box, *ch);
      // While the box keeps focus it holds the raw text, even when it is out of range or no
      // number.
      EXPECT_EQ(box->Text(), typed);
    }
    // Moving the focus away is what turns each box's text into its clamped value.
    form.Edit_Options_pw->setFocus();  // clicked elsewhere
    EXPECT_EQ(form.NumSpinEditPortNumber->Text(), c.portShown);
    EXPECT_EQ(form.NumSpinEditMaxEnt->Text(), c.maxEntShown);
    EXPECT_EQ(form.NumSpinEditDailyOT->Text(), c.dailyShown);
    EXPECT_EQ(form.NumSpinEditWeeklyOT->Text(), c.weeklyShown);
    inputscript::Click(form.ImgBtn_Options_Check, QPoint(5, 5));
    ASSERT_EQ(form.result(), QDialog::Accepted);
    options.Apply(form.Values());
    const std::vector<std::string> stored = ReadStored("init");
    for (const std::string& line : {std::string("PortNumber=") + c.portSaved, std::string("MaxEnt=") + c.maxEntSaved,
                                    std::string("DOT=") + c.dailySaved, std::string("WOT=") + c.weeklySaved})
      EXPECT_NE(std::find(stored.begin(), stored.end(), line), stored.end()) << line;
    // The applied entry limit also reaches the core's MaxEntries, read atomically.
    EXPECT_EQ(core_.MaxEntries.load(), std::stoi(c.maxEntSaved));
    TOptionsFormCore again(core_);
    TForm6 reopened(again);
    EXPECT_EQ(reopened.NumSpinEditPortNumber->Text(), c.portSaved);
    EXPECT_EQ(reopened.NumSpinEditMaxEnt->Text(), c.maxEntSaved);
    // The overtime boxes are compared by value because shown and saved texts differ in format, as
    // with "24.00" shown and "24" saved.
    EXPECT_EQ(reopened.NumSpinEditDailyOT->Value(), plat::StrToFloat(c.dailySaved));
    EXPECT_EQ(reopened.NumSpinEditWeeklyOT->Value(), plat::StrToFloat(c.weeklySaved));
  }
}

// The check button takes no focus, so a box typed in is not left when it is
// pressed: the box shows the value used all the same.
TEST_F(OptionsDialogTest, TheCheckButtonShowsTheValuesOfTheBoxStillTypedIn) {
  TOptionsFormCore options(core_);
  TForm6 form(options);
  inputscript::ShowActive(&form);
  // The check button is clicked while this box still has the focus, so no leaving of the box
  // clamps it first.
  widgets::TNumSpinEdit* box = form.NumSpinEditMaxEnt;
  box->setFocus();
  box->selectAll();
  for (const char ch : std::string("99999999999")) inputscript::Type(box, ch);
  inputscript::Click(form.ImgBtn_Options_Check, QPoint(5, 5));
  // The typed 99999999999, beyond the 7300 maximum, is clamped by the click itself.
  EXPECT_EQ(box->Text(), "7300");
  EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(OptionsDialogTest, ExportAsksForTheFolder) {
  core_.EmployeeList =
      std::make_unique<plat::TStringList>(std::vector<std::string>{"Ann@@Adams@@pw@@@@@@@@@@@@7.emp@@1@@10@@15"});
  // A single entry at noon (the date plus 0.5 day) with status '0', which the CSV shows as
  // 12:00:00 PM and IN.
  plat::TStringList({MakeTimeEntry(plat::EncodeDate(2000, 1, 3) + 0.5, '0')}).SaveToFile(TimeDir() + "7.emp");
  const std::string out = root_ + "export";
  QDir().mkpath(QString::fromStdString(out));

  // A chooser that returns an empty path stands for a cancelled choice: no message follows.
  SetExportFolderChooserForTesting([](QWidget*) { return std::string(); });
  ExportEmployeeTimesClick(core_);
  EXPECT_TRUE(messages_.Texts().empty());

  // The busy cursor stands from the folder's choice to the export's end:
  // the closing message comes while it stands (a message box shows the
  // arrow over it), and it is gone afterwards.
  struct CursorNotingMessages : plat::RecordingMessageService {
    std::vector<std::optional<Qt::CursorShape>> Cursors;
    void ShowMessage(const std::string& text) override {
      // Notes the override cursor in force when each message is shown, or nothing when none is
      // set.
      const QCursor* c = QApplication::overrideCursor();
      Cursors.push_back(c ? std::optional(c->shape()) : std::nullopt);
      plat::RecordingMessageService::ShowMessage(text);
    }
  } noting;
  const plat::ScopedMessageService scoped(&noting);
  SetExportFolderChooserForTesting([&](QWidget*) {
    // The chooser runs before the busy cursor is set, so the folder dialog shows the normal arrow.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the folder dialog shows the arrow";
    return out;
  });
  ExportEmployeeTimesClick(core_);
  EXPECT_EQ(noting.Texts(), std::vector<std::string>{"Export Complete. Files saved to the " + out + "/ folder."});
  // Exactly one message, and it came under the wait cursor.
  EXPECT_EQ(noting.Cursors, std::vector<std::optional<Qt::CursorShape>>{Qt::WaitCursor});
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // The file name joins the employee's names with the first and last dates, and the lines end in
  // CRLF.
  EXPECT_EQ(Bytes(out + "/Ann Adams 1-3-2000 to 1-3-2000.CSV"), "Date,Time,Status\r\n1/3/2000,12:00:00 PM,IN\r\n");
}

}  // namespace
