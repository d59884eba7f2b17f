/*
 * Tests the options dialog's logic without a window. Opening reads the current option values,
 * FormCloseQuery checks the edited values when OK is pressed and may ask a question, and Apply
 * writes the values and saves. The messages_ fixture records every shown text and returns any
 * queued answer. Each test starts with the password "SECRET" stored and protection on.
 */
#include <functional>
#include <optional>

#include "ServerFixture.h"
#include "platform/core/Locale.h"
#include "server/core/OptionsFormCore.h"

namespace {

class OptionsFormTest : public DefaultLocaleCoreFixture {
 protected:
  void SetUp() override {
    DefaultLocaleCoreFixture::SetUp();
    core_.OptionsIni = std::make_unique<TOptionsIni>();
    // A stored, protected password gives Opening something to show and the change check something
    // to compare against.
    core_.WritePWord("SECRET", true);
  }
  // Opens the dialog's logic, changes its values and closes it with OK,
  // answering a question with answer (none: Enter, the default button);
  // applies the values when it closes and apply is set. Answers whether it
  // closed.
  bool CloseWithOk(const std::function<void(TOptionsValues&)>& change, std::optional<plat::MsgResult> answer,
                   bool apply = false) {
    messages_.Clear();
    // A fresh form on each call, so Opening rereads the core's current options.
    TOptionsFormCore form(core_);
    TOptionsValues v = form.Opening();
    change(v);
    // With no queued answer the default button is taken, which acts as OK.
    if (answer) messages_.QueueAnswer(*answer);
    // FormCloseQuery only decides whether the dialog closes; nothing is written unless Apply
    // follows.
    const bool closes = form.FormCloseQuery(v);
    if (closes && apply) form.Apply(v);
    return closes;
  }
};

TEST_F(OptionsFormTest, OpeningValues) {
  // Either separator reads; a stored text that is no number reads as the
  // default.
  core_.WriteOT("7,5", "37.5 h");
  TOptionsFormCore form(core_);
  const TOptionsValues& v = form.Opening();
  EXPECT_EQ(v.Password, "SECRET");
  EXPECT_TRUE(v.PasswordEnabled);
  // Port, limit and company lines come from defaults, since SetUp stored only the password.
  EXPECT_EQ(v.PortNumber, 6000);
  EXPECT_EQ(v.MaxEnt, 7300);
  EXPECT_EQ(v.DailyOT, 7.5);
  EXPECT_EQ(v.WeeklyOT, 40);
  EXPECT_EQ(v.CoInfo1, "Small Company Inc.");
  EXPECT_EQ(v.CoInfo2, "123 Easy Street");
  EXPECT_EQ(v.CoInfo3, "Effortless, Washington 12345");
  EXPECT_FALSE(v.CoInfo);
  EXPECT_FALSE(v.HideZeroHourDays);
}

TEST_F(OptionsFormTest, ChecksOnOkInOrder) {
  const std::string blank = " Password cannot be left blank.  Please Enter a Password. ";
  // The question shows the new password: the box is masked.
  const std::string changed = " Password has been changed to OTHER Do you wish to change it ? ";
  const std::string port =
      " Port Number has Changed. The Server must be closed and restarted for the new Port Number to be used. ";
  struct Case {
    const char* name;
    std::string password;
    int port;
    std::optional<plat::MsgResult> answer;
    bool closes;
    std::vector<std::string> messages;
  } cases[] = {
      {"nothing changed", "SECRET", 6000, plat::MsgResult::Ok, true, {}},
      {"blank password, even with a new port", "", 7000, plat::MsgResult::Ok, false, {blank}},
      {"new password cancelled", "OTHER", 6000, plat::MsgResult::Cancel, false, {changed}},
      {"new password confirmed", "OTHER", 6000, plat::MsgResult::Ok, true, {changed}},
      {"new password confirmed with Enter", "OTHER", 6000, std::nullopt, true, {changed}},
      {"new password and port: the question only", "OTHER", 7000, plat::MsgResult::Ok, true, {changed}},
      {"only the port", "SECRET", 7000, plat::MsgResult::Ok, true, {port}},
  };
  // The checks run in order. A blank password is refused first even when the port changed. A
  // changed password asks a question, and Cancel keeps the dialog open. The port notice shows only
  // when the password is unchanged.
  for (const Case& c : cases) {
    const bool closes = CloseWithOk(
        [&](TOptionsValues& v) {
          v.Password = c.password;
          v.PortNumber = c.port;
        },
        c.answer);
    EXPECT_EQ(closes, c.closes) << c.name;
    EXPECT_EQ(messages_.Texts(), c.messages) << c.name;
  }
}

TEST_F(OptionsFormTest, BuiltInPasswordCountsAsNone) {
  const std::string blank = " Password cannot be left blank.  Please Enter a Password. ";
  const std::string earlier = "\xFF\x95k\xD7\xB6l=\x1B";  // what earlier versions had built in
  // A fresh installation, and entries that switched protection on with a
  // built-in password (which locked the editor): no password, no prompt.
  for (const std::string& stored : {std::string(), std::string(TEditorCore::kBuiltInPassword), earlier}) {
    // Fresh options on each round, so the previous round's entry does not carry over.
    core_.OptionsIni = std::make_unique<TOptionsIni>();
    // The entry is written with protection on, yet QuestionPassEnabled still reports false.
    if (!stored.empty()) core_.WritePWord(stored, true);
    EXPECT_FALSE(core_.QuestionPassEnabled()) << stored;
    TOptionsFormCore form(core_);
    EXPECT_EQ(form.Opening().Password, "") << stored;
    EXPECT_FALSE(form.Opening().PasswordEnabled) << stored;
  }
  core_.OptionsIni = std::make_unique<TOptionsIni>();
  struct Case {
    const char* name;
    std::string password;
    bool enabled;
    bool closes;
    std::vector<std::string> messages;
  } cases[] = {
      {"no password, no protection", "", false, true, {}},
      {"protection without a typed password", "", true, false, {blank}},
      {"protection with the built-in password", TEditorCore::kBuiltInPassword, true, false, {blank}},
      {"a typed password is shown before it is kept", "ABC", true, true,
       {" Password has been changed to ABC Do you wish to change it ? "}},
  };
  for (const Case& c : cases) {
    const bool closes = CloseWithOk(
        [&](TOptionsValues& v) {
          v.Password = c.password;
          v.PasswordEnabled = c.enabled;
        },
        plat::MsgResult::Ok, true);
    EXPECT_EQ(closes, c.closes) << c.name;
    EXPECT_EQ(messages_.Texts(), c.messages) << c.name;
    // A refused close applies nothing, so only the cases that closed are checked against the
    // stored state.
    if (!c.closes) continue;
    EXPECT_EQ(core_.QuestionPassEnabled(), c.enabled) << c.name;
    if (c.enabled) {
      EXPECT_EQ(core_.ReadPWord(), c.password);
    }
  }
}

TEST_F(OptionsFormTest, ApplyWritesTheOptionTextsAndSaves) {
  TOptionsFormCore form(core_);
  TOptionsValues v = form.Opening();
  v.Password = "NEWPASS";
  v.PasswordEnabled = false;
  v.PortNumber = 6001;
  v.MaxEnt = 5000;
  v.DailyOT = 7.5;
  v.WeeklyOT = 40;
  v.CoInfo1 = "Acme";
  v.CoInfo2 = "1 Road";
  v.CoInfo3 = "Town";
  v.CoInfo = true;
  v.HideZeroHourDays = false;
  form.Apply(v);

  // Apply updates MaxEntries in memory as well as in the file.
  EXPECT_EQ(core_.MaxEntries.load(), 5000);
  const std::vector<std::string> lines = ReadStored("init");
  // The twelve lines are the section header, the password entry, nine option lines and a trailing
  // empty line.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[0], "[VantorNetT]");
  // Only the key of the password line is checked, because its value is enciphered.
  EXPECT_EQ(lines[1].rfind("lbjrjehyj=", 0), 0u);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()),
            (std::vector<std::string>{"DOT=7.5", "WOT=40", "MaxEnt=5000", "PortNumber=6001", "Coinfo1=Acme",
                                      "Coinfo2=1 Road", "Coinfo3=Town", "Coinfo=1", "Hidezerohourdays=0", ""}));
  EXPECT_EQ(core_.ReadPWord(), "NEWPASS");
  EXPECT_FALSE(core_.QuestionPassEnabled());

  // An empty password leaves the stored entry alone; numbers follow the
  // locale's separator.
  plat::LocaleFormats comma;
  comma.DecimalSeparator = ',';
  plat::SetLocale(comma);
  v.Password.clear();
  v.PasswordEnabled = true;
  v.DailyOT = 8.25;
  // With an empty password the whole stored entry stays as it was, including its off flag, even
  // though PasswordEnabled is now true.
  form.Apply(v);
  EXPECT_EQ(core_.ReadPWord(), "NEWPASS");
  EXPECT_FALSE(core_.QuestionPassEnabled());
  // 8.25 is written with the locale's comma.
  EXPECT_EQ(ReadStored("init")[2], "DOT=8,25");
}

}  // namespace
