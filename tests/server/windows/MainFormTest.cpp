#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "../../widgets/InputScript.h"
#include "../core/ServerFixture.h"
#include "ModalSupport.h"
#include "TestSupport.h"
#include "common/UseHTMLHelp.h"
#include "platform/core/Ansi.h"
#include "platform/core/HtmlHelp.h"
#include "platform/draw/Graphics.h"
#include "server/windows/Editor_MainForm.h"
#include "server/windows/OptionsForm.h"
#include "server/windows/PasswordQuery.h"
#include "widgets/MyCheckBmp.h"

namespace {

class MainFormTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    WriteStored("init", {"[VantorNetT]", "PortNumber=0"});
    WriteStored("Emps204.Data", {"Ann@@Adams@@pw@@@@@@@@@@@@1.emp@@1@@10@@15"});
  }
  void TearDown() override {
    SetPasswordQueryForTesting({});
    ServerFixture::TearDown();
  }
};

TEST_F(MainFormTest, TrayMessagesAndMenuStates) {
  TForm1 form(TForm1::TrayMode::None);
  ASSERT_TRUE(form.FormCreate());
  EXPECT_TRUE(form.TrayIconShown());
  EXPECT_EQ(form.windowTitle().toStdString(), "Vantor Editor Server 1 - 3 Clients");
  EXPECT_TRUE(form.isHidden());
  EXPECT_TRUE(form.ShowEditor1()->isEnabled());
  EXPECT_FALSE(form.HideEditor1()->isEnabled());

  form.TrayIconMessage(513);
  EXPECT_EQ(messages_.Texts(), std::vector<std::string>{"This icon responds to RIGHT BUTTON click!"});
  form.TrayIconMessage(512);  // a mouse move is ignored
  EXPECT_EQ(messages_.Texts().size(), 1u);

  // No password is enabled by default: the editor shows at once.
  form.ShowEditor1Click();
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(form.ShowEditor1()->isEnabled());
  EXPECT_TRUE(form.HideEditor1()->isEnabled());
  form.close();  // closing only hides
  EXPECT_TRUE(form.isHidden());
  EXPECT_TRUE(form.ShowEditor1()->isEnabled());
  EXPECT_FALSE(form.Core().ShutdownDone);

  form.Exit1Click();
  EXPECT_TRUE(form.Core().ShutdownDone);
  EXPECT_FALSE(form.TrayIconShown());
}

TEST_F(MainFormTest, PasswordGate) {
  struct Case {
    bool enabled;
    bool answerOk;
    std::string typed;
    bool shown;
  } cases[] = {
      {true, true, "SECRET", true},    // right
      {true, true, "WRONG", false},    // wrong
      {true, false, "SECRET", false},  // cancelled: compares the empty text
      {false, true, "WRONG", true},    // disabled: never asked
  };
  for (const Case& c : cases) {
    messages_.Clear();
    TForm1 form(TForm1::TrayMode::None);
    ASSERT_TRUE(form.FormCreate());
    form.Core().WritePWord("SECRET", c.enabled);
    int asked = 0;
    SetPasswordQueryForTesting([&](const std::string& caption, const std::string& prompt, std::string& text) {
      ++asked;
      EXPECT_EQ(caption, "Vantor Editor Password Check");
      EXPECT_EQ(prompt, "Enter the Editors Password");
      EXPECT_EQ(text, "");
      if (c.answerOk) text = c.typed;
      return c.answerOk;
    });
    form.ShowEditor1Click();
    EXPECT_EQ(asked, c.enabled ? 1 : 0);
    EXPECT_EQ(form.isVisible(), c.shown) << c.typed;
    if (!c.shown) {
      EXPECT_EQ(messages_.Texts(), std::vector<std::string>{"Password Failed"});
    }
    form.Exit1Click();
  }
}

TEST_F(MainFormTest, ClosingTheTrayStandInRunsExit) {
  // On a desktop without a tray the stand-in window is all there is of the
  // server: closing it with the window manager ends the server as "Exit"
  // does, with the files saved.
  TForm1 form(TForm1::TrayMode::StandInWindow);
  ASSERT_TRUE(form.FormCreate());
  QWidget* standIn = form.TrayStandIn();
  ASSERT_NE(standIn, nullptr);
  EXPECT_TRUE(standIn->isVisible());
  EXPECT_EQ(standIn->windowTitle().toStdString(), "Vantor Editor Server 1");
  // Wide enough for its title in the title bar's font, which names the
  // server (test output: main/tray-stand-in.png, without the frame).
  const QFontMetrics title(QFontDatabase::systemFont(QFontDatabase::TitleFont));
  EXPECT_GT(standIn->width(), title.horizontalAdvance(standIn->windowTitle()) + 2 * title.height()) << standIn->width();
  const std::string dir = testsupport::OutputDir() + "/main";
  QDir().mkpath(QString::fromStdString(dir));
  EXPECT_TRUE(standIn->grab().toImage().save(QString::fromStdString(dir + "/tray-stand-in.png"), "PNG"));
  form.LastNameFirstName1Click();
  standIn->close();
  EXPECT_TRUE(form.Core().ShutdownDone);
  EXPECT_TRUE(form.Terminated());
  EXPECT_FALSE(form.TrayIconShown());
  const std::vector<std::string> stored = ReadStored("init");
  EXPECT_NE(std::find(stored.begin(), stored.end(), "Nameorder=1"), stored.end());
  EXPECT_EQ(ReadStored("Emps204.Data"), std::vector<std::string>{"Ann@@Adams@@pw@@@@@@@@@@@@1.emp@@1@@10@@15"});
}

void TypeInto(QWidget* w, const QString& text) {
  for (QChar ch : text) inputscript::Key(w, 0, Qt::NoModifier, QString(ch));
}

TEST_F(MainFormTest, PasswordTypedInTheOptionsOpensTheEditorThroughThePrompt) {
  TForm1 form(TForm1::TrayMode::None);
  ASSERT_TRUE(form.FormCreate());

  // The options dialog upper-cases what is typed in code page 1252 and
  // masks it with "*"; the question before it is kept shows it.
  TOptionsFormCore options(form.Core());
  TForm6 dialog(options);
  EXPECT_EQ(dialog.Edit_Options_pw->text().toStdString(), "");  // the built-in password is none
  dialog.Edit_Options_pw->setFocus();
  TypeInto(dialog.Edit_Options_pw, QString::fromUtf8("pass\xC3\xA9"));  // passé
  EXPECT_EQ(plat::QStringToAnsi(dialog.Edit_Options_pw->text()), "PASS\xC9");
  EXPECT_EQ(dialog.Edit_Options_pw->displayText().toStdString(), "*****");
  dialog.EnablePassCheckBmp->SetChecked(true);
  messages_.QueueAnswer(plat::MsgResult::Ok);
  dialog.ImgBtn_Options_CheckClick();
  ASSERT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(messages_.Texts(),
            std::vector<std::string>{" Password has been changed to PASS\xC9 Do you wish to change it ? "});
  options.Apply(dialog.Values());
  ASSERT_TRUE(form.Core().QuestionPassEnabled());
  messages_.Clear();

  // The prompt upper-cases the same way: "passé" typed opens the editor.
  WhenModalShows<QDialog>([](QDialog& prompt) {
    auto* edit = prompt.findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    TypeInto(edit, QString::fromUtf8("pass\xC3\xA9"));
    EXPECT_EQ(edit->displayText().toStdString(), "*****");
    // At least as wide as its title in the title bar's font, with the
    // frame's icon and close button beside it (test output:
    // server-password-prompt.png, without the frame); the edit stands in
    // the middle.
    EXPECT_EQ(prompt.windowTitle().toStdString(), "Vantor Editor Password Check");
    const QFontMetrics title(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    EXPECT_GE(prompt.width(), title.horizontalAdvance(prompt.windowTitle()) + 2 * title.height()) << prompt.width();
    EXPECT_NEAR(edit->x(), prompt.width() - (edit->x() + edit->width()), 1);
    EXPECT_TRUE(prompt.grab().save(QString::fromStdString(testsupport::OutputDir() + "/server-password-prompt.png")));
    prompt.accept();
  });
  form.ShowEditor1Click();
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(messages_.Texts().empty());
  form.Exit1Click();
}

TEST_F(MainFormTest, PasswordQueryGeometry) {
  // With an average character of 6 x 13 pixels.
  TPasswordQueryLayout l = PasswordQueryLayout({6, 13});
  EXPECT_EQ(l.ClientWidth, 270);
  EXPECT_EQ(l.ClientHeight, 102);  // 63 * 13 / 8 = 102.375
  EXPECT_EQ(l.LabelLeft, 12);
  EXPECT_EQ(l.LabelTop, 13);
  EXPECT_EQ(l.EditTop, 31);  // 30.875 rounds up
  EXPECT_EQ(l.EditWidth, 246);
  EXPECT_EQ(l.OkLeft, 57);
  EXPECT_EQ(l.CancelLeft, 138);
  EXPECT_EQ(l.ButtonTop, 67);  // 66.625
  EXPECT_EQ(l.ButtonWidth, 75);
  EXPECT_EQ(l.ButtonHeight, 23);  // 22.75
}

TEST(HelpHookTest, CommandsMapToHelpCalls) {
  plat::RecordingHtmlHelp help;
  plat::SetHtmlHelp(&help);
  SetApplicationHelpFile("/opt/vantor/VantorNet.chm");
  TUseHTMLHelp hook;
  bool callHelp = true;
  EXPECT_TRUE(hook.HelpHook(HELP_CONTEXT, 50, callHelp));
  EXPECT_FALSE(callHelp);
  hook.HelpHook(HELP_CONTEXTPOPUP, 60, callHelp);
  hook.HelpHook(HELP_QUIT, 7, callHelp);
  const char* keyword = "punch";
  hook.HelpHook(HELP_KEY, reinterpret_cast<std::uintptr_t>(keyword), callHelp);
  hook.HelpHook(3, 9, callHelp);
  plat::SetHtmlHelp(nullptr);
  auto calls = help.Calls();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].Command, plat::HH_HELP_CONTEXT);
  EXPECT_EQ(calls[0].Data, 50u);
  EXPECT_EQ(calls[0].File, "/opt/vantor/VantorNet.chm");
  EXPECT_EQ(calls[1].Data, 60u);
  EXPECT_EQ(calls[2].Command, plat::HH_CLOSE_ALL);
  EXPECT_EQ(calls[2].File, "");
  EXPECT_EQ(calls[3].Command, plat::HH_DISPLAY_INDEX);
  EXPECT_EQ(calls[3].Keyword, "punch");
  EXPECT_EQ(calls[4].Command, plat::HH_DISPLAY_TOPIC);
  EXPECT_EQ(calls[4].Data, 0u);
  EXPECT_EQ(plat::HelpPagePath(plat::HH_HELP_CONTEXT, "/opt/vantor/VantorNet.chm", 50),
            "/opt/vantor/VantorNet/50.html");
}

}  // namespace

namespace {

TEST(PasswordQueryTest, AverageCharacterOfTheDialogFontComesFromTheCanvas) {
  plat::TFont font;  // MS Sans Serif 8
  TAverageCharSize s = AverageCharSize(font);
  EXPECT_GT(s.Width, 3);
  EXPECT_LT(s.Width, 10);
  EXPECT_GT(s.Height, 10);
  EXPECT_LT(s.Height, 20);
}

}  // namespace
