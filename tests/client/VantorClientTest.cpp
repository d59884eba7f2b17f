// The punch client's window: the exchange against the real punch service
// and small fake servers on loopback, the per-user settings at start-up and
// close, and renders of the window for a person to look at.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QImage>
#include <QPixmap>
#include <atomic>
#include <cerrno>
#include <functional>
#include <optional>
#include <thread>

#include "ClientTestUtil.h"
#include "LoopbackSupport.h"
#include "TestSupport.h"
#include "client/AnalogClock.h"
#include "client/ClientControls.h"
#include "client/TFlatCheckBoxUnit.h"
#include "client/TFlatSpinEditUnit.h"
#include "client/VantorClient_f.h"
#include "common/UseHTMLHelp.h"
#include "platform/core/HtmlHelp.h"
#include "platform/core/Messages.h"
#include "platform/core/Registry.h"
#include "server/core/PunchTestSupport.h"
#include "widgets/FlashLabel.h"
#include "widgets/MyCheckBmp.h"
#include "widgets/MyShape.h"

namespace {

using vantorclient::TForm1;

std::atomic<double> gNow{0};
plat::TDateTime FakeNow() { return gNow.load(); }
plat::TDateTime At(int hour) { return plat::EncodeDate(2024, 3, 4) + plat::EncodeTime(hour, 0, 0, 0); }

std::optional<std::string> UserSetting(const char* name) {
  return plat::RegistryReadString(plat::RegistryHive::CurrentUser, plat::kVantorKey, name);
}
void SetUserSetting(const char* name, const std::string& value) {
  ASSERT_TRUE(plat::RegistryWriteString(plat::RegistryHive::CurrentUser, plat::kVantorKey, name, value));
}

// A one-connection server on loopback that runs a script against the
// client and keeps every byte the client sent.
class FakeServer {
 public:
  using Session = std::function<void(FakeServer& self, int fd)>;

  explicit FakeServer(Session session) {
    // A free loopback port, refusing until it listens.
    listen_ = testsupport::BindRefusingLoopbackPort(port_);
    ::listen(listen_, 1);
    thread_ = std::thread([this, session] {
      pollfd p{listen_, POLLIN, 0};
      if (::poll(&p, 1, 10000) != 1) return;
      int fd = ::accept(listen_, nullptr, nullptr);
      if (fd < 0) return;
      session(*this, fd);
      ::close(fd);
    });
  }
  ~FakeServer() {
    Join();
    ::close(listen_);
  }
  int Port() const { return port_; }
  // Waits for the session to end; what the client sent is then complete.
  void Join() {
    if (thread_.joinable()) thread_.join();
  }
  const std::string& Received() const { return received_; }

  // Script steps.
  static void Send(int fd, const std::string& bytes) { ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
  // Reads until count bytes have come, or LF when count is 0, or the end.
  void Read(int fd, size_t count = 0) {
    char c;
    size_t got = 0;
    while (::recv(fd, &c, 1, 0) == 1) {
      received_ += c;
      ++got;
      if (count ? got == count : c == '\n') return;
    }
  }
  // Reads until the client closes.
  void ReadToEnd(int fd) {
    char buf[256];
    ssize_t n;
    while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) received_.append(buf, static_cast<size_t>(n));
  }
  // Closes with a reset instead of an orderly end.
  static void Reset(int fd) {
    linger l{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  }

 private:
  int listen_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::string received_;
};

class VantorClientTest : public punchtest::PunchFixture {
 protected:
  void SetUp() override {
    PunchFixture::SetUp();
    plat::SetRegistryFolders(root_ + "user", root_ + "system");
    plat::SetMessageService(&messages_);
    plat::SetHtmlHelp(&help_);
  }
  void TearDown() override {
    plat::SetHtmlHelp(nullptr);
    plat::SetMessageService(nullptr);
    PunchFixture::TearDown();
  }

  std::unique_ptr<TForm1> MakeForm(int port = 0) {
    auto form = std::make_unique<TForm1>();
    if (port) form->FlatSpinEditIntegerPort->SetValue(port);
    messages_.Clear();
    return form;
  }
  // Types the password and presses Enter; answers the boxes shown.
  std::vector<std::string> Punch(TForm1& form, const std::string& password) {
    messages_.Clear();
    form.EditPassword->SetText(password);
    char enter = 13;
    form.EditPasswordKeyPress(form.EditPassword, enter);
    EXPECT_EQ(enter, 13);  // passed on unchanged
    return messages_.Texts();
  }
  // After every punch the box is back, focused and empty, and the clock
  // runs again.
  static void ExpectReadyForNextPunch(TForm1& form) {
    EXPECT_TRUE(form.EditPassword->Visible());
    EXPECT_EQ(form.EditPassword->Text(), "");
    EXPECT_TRUE(form.AnalogClock1->Enabled());
    EXPECT_TRUE(form.AnalogClock1->Timer().Enabled());
  }
  static std::string Failure(const std::string& error, int port, const char* stage) {
    return "Communication Exception " + error + "\r\nHost: 127.0.0.1\r\nPort: " + std::to_string(port) + "\r\n" + stage;
  }

  plat::RecordingMessageService messages_;
  plat::RecordingHtmlHelp help_;
};

// ---- The exchange -----------------------------------------------------------

TEST_F(VantorClientTest, PunchInThenOutShowsTheServersReplies) {
  plat::SetClockForTesting(&FakeNow);
  AddEmployee(punchtest::Record("Ann", "Lee", "secret", "7.emp"));
  WriteTimeFile("7.emp", {});
  const int port = StartService();
  auto form = MakeForm(port);

  gNow = At(9);
  EXPECT_EQ(Punch(*form, "secret"),
            std::vector<std::string>{"Ann Lee, you have successfully checked in at " + plat::DateTimeToStr(At(9))});
  ExpectReadyForNextPunch(*form);
  EXPECT_EQ(form->Stage, "BSR");

  gNow = At(17);
  EXPECT_EQ(Punch(*form, "secret"),
            std::vector<std::string>{"Ann Lee, you have successfully checked out at " + plat::DateTimeToStr(At(17))});
  ExpectReadyForNextPunch(*form);
  EXPECT_EQ(TimeFileLines("7.emp"), (std::vector<std::string>{MakeTimeEntry(At(9), '0'), MakeTimeEntry(At(17), '1')}));

  // A wrong password: the server's refusal is shown like any reply.
  EXPECT_EQ(Punch(*form, "SECRET"), std::vector<std::string>{"Not a Valid Password."});
}

TEST_F(VantorClientTest, FortyNineCharacterPasswordPunchesOnTheRealServer) {
  const std::string password(49, 'k');
  AddEmployee(punchtest::Record("Bo", "Ray", password, "8.emp"));
  WriteTimeFile("8.emp", {});
  auto form = MakeForm(StartService());
  const std::vector<std::string> shown = Punch(*form, password);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind("Bo Ray, you have successfully checked in at ", 0), 0u) << shown[0];
}

// The request line as it leaves the client, byte for byte.
TEST_F(VantorClientTest, RequestLineIsTheScrambledPasswordInBase64) {
  struct Case {
    std::string Password;
    bool OneLine;
  };
  const Case cases[] = {{std::string(49, 'x'), true}, {std::string(50, 'x'), false}, {"   ", true}, {"MiXeD", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Password);
    const std::string expected = Base64EncodeMime(ScrambleText("password" + c.Password, ScrambleStartKey())) + "\r\n";
    FakeServer server([&](FakeServer& s, int fd) {
      FakeServer::Send(fd, "GoForIt:\r\n");
      s.Read(fd, expected.size());
      FakeServer::Send(fd, "Thanks\r\n");
      s.ReadToEnd(fd);
    });
    auto form = MakeForm(server.Port());
    EXPECT_EQ(Punch(*form, c.Password), std::vector<std::string>{"Thanks"});
    server.Join();
    EXPECT_EQ(server.Received(), expected);
    const std::string line = server.Received().substr(0, server.Received().find("\r\n"));
    if (c.OneLine) {
      EXPECT_EQ(line.size() + 2, expected.size());
    }
    if (c.Password.size() == 49) {
      EXPECT_EQ(line.size(), 76u);
    }
    EXPECT_EQ(UnscrambleText(Base64Decode(server.Received()), ScrambleStartKey()), "password" + c.Password);
  }
}

TEST_F(VantorClientTest, OtherGreetingIsShownAndNothingIsSent) {
  FakeServer server([](FakeServer& s, int fd) {
    FakeServer::Send(fd, "Maximum Connections Exceeded.\r\n");
    s.ReadToEnd(fd);
  });
  auto form = MakeForm(server.Port());
  EXPECT_EQ(Punch(*form, "secret"), std::vector<std::string>{"Maximum Connections Exceeded."});
  server.Join();
  EXPECT_EQ(server.Received(), "");
  EXPECT_EQ(form->Stage, "BFR");
  ExpectReadyForNextPunch(*form);
}

// Also: while the exchange runs the password box is hidden and the clock
// stands still (read by the server while the window thread waits for its
// reply).
TEST_F(VantorClientTest, PeerClosingAfterTheRequestIsReportedAtStageBSR) {
  std::unique_ptr<TForm1> form;
  bool boxShown = true, clockTicking = true;
  FakeServer server([&](FakeServer& s, int fd) {
    FakeServer::Send(fd, "GoForIt:\r\n");
    s.Read(fd);
    boxShown = form->EditPassword->Visible();
    clockTicking = form->AnalogClock1->Timer().Enabled();
  });
  form = MakeForm(server.Port());
  EXPECT_EQ(Punch(*form, "secret"),
            std::vector<std::string>{Failure("Connection Closed Gracefully.", server.Port(), "BSR")});
  server.Join();
  EXPECT_FALSE(boxShown);
  EXPECT_FALSE(clockTicking);
  ExpectReadyForNextPunch(*form);
}

// A peer that resets the connection right after its greeting: the write
// (or, should the reset come late, the read after it) fails. Either way only
// the error is shown, never the greeting.
TEST_F(VantorClientTest, FailureAfterTheGreetingNeverShowsTheGreeting) {
  FakeServer server([](FakeServer&, int fd) {
    FakeServer::Send(fd, "GoForIt:\r\n");
    FakeServer::Reset(fd);
  });
  auto form = MakeForm(server.Port());
  const std::vector<std::string> shown = Punch(*form, "secret");
  ASSERT_EQ(shown.size(), 1u) << shown.back();
  EXPECT_EQ(shown[0].rfind("Communication Exception ", 0), 0u) << shown[0];
  EXPECT_EQ(form->Reply, "");
  ExpectReadyForNextPunch(*form);
}

TEST_F(VantorClientTest, RefusedConnectionIsReportedAtStageBFR) {
  int port = 0;
  const int fd = testsupport::BindRefusingLoopbackPort(port);
  ASSERT_NE(port, 0);
  auto form = MakeForm(port);
  EXPECT_EQ(Punch(*form, "secret"),
            std::vector<std::string>{Failure(plat::SocketErrorText(ECONNREFUSED), port, "BFR")});
  ExpectReadyForNextPunch(*form);
  ::close(fd);
}

TEST_F(VantorClientTest, NothingIsSentWithoutPasswordOrHost) {
  auto form = MakeForm();
  EXPECT_EQ(Punch(*form, ""), std::vector<std::string>{});
  EXPECT_TRUE(form->EditPassword->Visible());
  form->EditHost->SetText("");
  EXPECT_EQ(Punch(*form, "secret"), std::vector<std::string>{"Host is empty!"});
  ExpectReadyForNextPunch(*form);
}

// ---- Settings ---------------------------------------------------------------

TEST_F(VantorClientTest, PasswordMaskingAtStartAndOnEveryChange) {
  struct Case {
    std::optional<std::string> Stored;
    bool Masked;
    std::optional<std::string> After;  // the stored value after start-up
  };
  const Case cases[] = {{std::nullopt, true, std::nullopt}, {"1", true, "1"}, {"0", false, "0"}, {"yes", false, "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Stored.value_or("(missing)"));
    plat::SetRegistryFolders(root_ + "user-" + c.Stored.value_or("missing"), "");
    if (c.Stored) SetUserSetting("Hideemppass", *c.Stored);
    auto form = MakeForm();
    EXPECT_EQ(form->EditPassword->PasswordChar(), c.Masked ? '*' : 0);
    EXPECT_EQ(form->EditPassword->echoMode(), c.Masked ? QLineEdit::Password : QLineEdit::Normal);
    EXPECT_EQ(form->FlatCheckBox1->Checked(), c.Masked);
    EXPECT_EQ(UserSetting("Hideemppass"), c.After);
    // Each toggle is stored at once.
    form->FlatCheckBox1->SetChecked(!c.Masked);
    EXPECT_EQ(UserSetting("Hideemppass"), c.Masked ? "0" : "1");
    EXPECT_EQ(form->EditPassword->PasswordChar(), c.Masked ? 0 : '*');
  }
}

TEST_F(VantorClientTest, StoredHostAndPortAtStart) {
  struct Case {
    const char* Port;
    int Value;
  };
  for (const Case& c : {Case{"80", 1025}, Case{"70000", 65535}, Case{"6001", 6001}, Case{"1025", 1025}}) {
    SCOPED_TRACE(c.Port);
    SetUserSetting("Host", "clock.example");
    SetUserSetting("PortNumber", c.Port);
    auto form = MakeForm();
    EXPECT_EQ(form->FlatSpinEditIntegerPort->Value(), c.Value);
    EXPECT_EQ(form->EditHost->Text(), "clock.example");
    EXPECT_EQ(form->WindowHeight(), TForm1::kFoldedHeight);
    EXPECT_FALSE(form->MyCheckBmpOptions->Checked());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Vantor Client 1"));
  }
}

TEST_F(VantorClientTest, NonIntegerStoredPortShowsTheErrorAndOpensUnfolded) {
  SetUserSetting("Host", "clock.example");
  SetUserSetting("PortNumber", "60x0");
  TForm1 form;
  const std::vector<plat::RecordingMessageService::Entry> shown = messages_.Entries();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Text, "'60x0' is not a valid integer value");
  EXPECT_EQ(shown[0].Icon, plat::MsgIcon::Error);
  EXPECT_EQ(form.FlatSpinEditIntegerPort->Value(), 6000);
  EXPECT_EQ(form.EditHost->Text(), "clock.example");
  EXPECT_EQ(form.WindowHeight(), TForm1::kOpenHeight);
  EXPECT_EQ(form.height(), 479);
}

TEST_F(VantorClientTest, DefaultsAndTheSingleSaveAtClose) {
  auto form = MakeForm();
  EXPECT_EQ(form->EditHost->Text(), "127.0.0.1");
  EXPECT_EQ(form->FlatSpinEditIntegerPort->Value(), 6000);
  EXPECT_FALSE(UserSetting("Host"));  // nothing stored before the close
  form->EditHost->SetText(" clock.example ");
  form->FlatSpinEditIntegerPort->SetText("");  // an emptied box stands for 1025
  form->close();
  EXPECT_TRUE(form->OptionsSaved);
  EXPECT_EQ(UserSetting("Host"), " clock.example ");
  EXPECT_EQ(UserSetting("PortNumber"), "1025");
  // The destruction does not store a second time.
  SetUserSetting("Host", "changed meanwhile");
  form.reset();
  EXPECT_EQ(UserSetting("Host"), "changed meanwhile");
}

TEST_F(VantorClientTest, DestroyedWithoutCloseStillSavesOnce) {
  auto form = MakeForm();
  form->FlatSpinEditIntegerPort->SetValue(7001);
  form.reset();
  EXPECT_EQ(UserSetting("Host"), "127.0.0.1");
  EXPECT_EQ(UserSetting("PortNumber"), "7001");
}

// ---- Window behaviour ---------------------------------------------------------

// The port box takes digits only, and a port can be typed: Ctrl+A selects
// the text, and the value is limited to 1025..65535 only when the box is
// left or its value is used, never while typing. Then the box shows the
// port that is used: what a punch uses and the close stores.
TEST_F(VantorClientTest, PortBoxTakesATypedPortAndLimitsItWhenLeftOrUsed) {
  auto form = MakeForm();
  client::TFlatSpinEditInteger* port = form->FlatSpinEditIntegerPort;
  port->setCursorPosition(4);
  clienttest::Key(port, Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
  EXPECT_EQ(port->selectedText(), QStringLiteral("6000"));
  for (const char* typed : {"6", "0", "+", "a", "5", "-", "7"})
    clienttest::Key(port, typed[0] >= '0' && typed[0] <= '9' ? Qt::Key_0 + (typed[0] - '0') : Qt::Key_Plus,
                    QString::fromLatin1(typed));
  EXPECT_EQ(port->Text(), "6057");
  for (int i = 0; i < 3; ++i) clienttest::Key(port, Qt::Key_Backspace);
  EXPECT_EQ(port->Text(), "6");

  // An emptied box stands for 1025, a number above 65535 for 65535 however
  // long it is.
  struct Case {
    const char* Typed;
    const char* Shown;
  };
  for (const Case c :
       {Case{"6", "1025"}, Case{"1024", "1025"}, Case{"0", "1025"}, Case{"", "1025"}, Case{"1025", "1025"},
        Case{"7001", "7001"}, Case{"65535", "65535"}, Case{"65536", "65535"}, Case{"70000", "65535"},
        Case{"2147483647", "65535"}, Case{"2147483648", "65535"}, Case{"99999999999", "65535"},
        Case{" 99999999999 ", "65535"}, Case{"000000000000000007001", "7001"}}) {
    SCOPED_TRACE(c.Typed);
    port->SetText(c.Typed);
    clienttest::Focus(port, false);
    EXPECT_EQ(port->Text(), c.Shown);
    // Used while still in the box: the stored port is the one shown.
    auto closing = MakeForm();
    closing->FlatSpinEditIntegerPort->SetText(c.Typed);
    closing->close();
    EXPECT_EQ(UserSetting("PortNumber"), c.Shown);
    EXPECT_EQ(closing->FlatSpinEditIntegerPort->Text(), c.Shown);
  }
}

TEST_F(VantorClientTest, OptionsPictureFoldsAndOpensThePanel) {
  auto form = MakeForm();
  EXPECT_EQ(form->WindowHeight(), TForm1::kFoldedHeight);
  EXPECT_EQ(form->MyShape2->Top(), 450);
  clienttest::Click(form->MyCheckBmpOptions, QPoint(27, 10));
  EXPECT_TRUE(form->MyCheckBmpOptions->Checked());
  EXPECT_EQ(form->WindowHeight(), TForm1::kOpenHeight);
  EXPECT_EQ(form->height(), 479);
  EXPECT_EQ(form->MyShape2->Top(), 350);
  clienttest::Click(form->MyCheckBmpOptions, QPoint(27, 10));
  EXPECT_EQ(form->WindowHeight(), TForm1::kFoldedHeight);
}

// While the panel is folded the focus cannot leave the password box, and
// coming back selects nothing; with the panel open it moves freely.
TEST_F(VantorClientTest, FocusStaysInThePasswordBoxWhileFolded) {
  auto form = MakeForm();
  form->show();
  form->activateWindow();
  QApplication::processEvents();
  if (!form->isActiveWindow()) GTEST_SKIP() << "the platform gives no window the activation";
  EXPECT_EQ(QApplication::focusWidget(), form->EditPassword);
  form->EditPassword->SetText("secret");
  form->EditHost->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(QApplication::focusWidget(), form->EditPassword);
  EXPECT_FALSE(form->EditPassword->hasSelectedText());
  EXPECT_TRUE(form->EditPassword->AutoSelect());

  form->MyCheckBmpOptions->SetChecked(true);
  form->EditHost->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(QApplication::focusWidget(), form->EditHost);
}

// Folding the panel takes the focus from whatever had it (the host box
// here) back to the password box: what the employee types next is the
// password, and the punch goes to the host unchanged.
TEST_F(VantorClientTest, FoldingThePanelGivesThePasswordBoxTheFocus) {
  AddEmployee(punchtest::Record("Ann", "Lee", "2047", "7.emp"));
  WriteTimeFile("7.emp", {});
  auto form = MakeForm(StartService());
  form->show();
  form->activateWindow();
  QApplication::processEvents();
  if (!form->isActiveWindow()) GTEST_SKIP() << "the platform gives no window the activation";
  clienttest::Click(form->MyCheckBmpOptions, QPoint(27, 10));
  ASSERT_TRUE(form->MyCheckBmpOptions->Checked());
  form->EditHost->setFocus(Qt::MouseFocusReason);
  form->EditHost->setCursorPosition(9);
  ASSERT_EQ(QApplication::focusWidget(), form->EditHost);

  clienttest::Click(form->MyCheckBmpOptions, QPoint(27, 10));
  ASSERT_FALSE(form->MyCheckBmpOptions->Checked());
  EXPECT_EQ(QApplication::focusWidget(), form->EditPassword);
  messages_.Clear();
  for (const char digit : std::string("2047"))
    clienttest::Key(QApplication::focusWidget(), Qt::Key_0 + (digit - '0'), QString(QChar(digit)));
  EXPECT_EQ(form->EditPassword->Text(), "2047");
  EXPECT_EQ(form->EditHost->Text(), "127.0.0.1");
  clienttest::Key(QApplication::focusWidget(), Qt::Key_Return, QStringLiteral("\r"));
  const std::vector<std::string> shown = messages_.Texts();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind("Ann Lee, you have successfully checked in at ", 0), 0u) << shown[0];
  EXPECT_EQ(form->EditHost->Text(), "127.0.0.1");
  EXPECT_EQ(QApplication::focusWidget(), form->EditPassword);
  form->close();
  EXPECT_EQ(UserSetting("Host"), "127.0.0.1");
}

TEST_F(VantorClientTest, HelpCaptionAndClockHint) {
  auto form = MakeForm();
  form->FlashLabelHelpClick(form->FlashLabelHelp);
  const std::vector<plat::RecordingHtmlHelp::Call> calls = help_.Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Command, plat::HH_HELP_CONTEXT);
  EXPECT_EQ(calls[0].Data, 40u);
  EXPECT_EQ(calls[0].File, plat::ProgramFolder() + "VantorClient.chm");

  plat::SetClockForTesting(&FakeNow);
  gNow = At(13);
  EXPECT_EQ(form->AnalogClock1->Hint(), "Now");
  form->ApplicationHint();
  EXPECT_EQ(form->AnalogClock1->Hint(), plat::DateTimeToStr(At(13)));
  form->AnalogClock1Minute(form->AnalogClock1, 0);
  EXPECT_EQ(form->windowTitle().toStdString(), plat::DateTimeToStr(At(13)));
}

// ---- Renders ------------------------------------------------------------------

TEST_F(VantorClientTest, RenderFoldedAndOpen) {
  plat::SetClockForTesting(&FakeNow);
  gNow = plat::EncodeDate(2024, 3, 4) + plat::EncodeTime(10, 9, 30, 0);
  auto form = MakeForm();
  form->AnalogClock1->Loaded();  // the hands take the fake time
  form->EditPassword->SetText("secret");
  const QImage folded = form->grab().toImage();
  ASSERT_EQ(folded.size(), QSize(310, 359));
  EXPECT_TRUE(folded.save(QString::fromStdString(testsupport::OutputDir() + "/vantorclient_folded.png")));
  clienttest::Click(form->MyCheckBmpOptions, QPoint(27, 10));
  const QImage open = form->grab().toImage();
  ASSERT_EQ(open.size(), QSize(310, 479));
  EXPECT_TRUE(open.save(QString::fromStdString(testsupport::OutputDir() + "/vantorclient_open.png")));

  using clienttest::PixelAt;
  EXPECT_EQ(PixelAt(open, 8, 200), plat::clRed);      // the clock's frame
  EXPECT_EQ(PixelAt(open, 1, 200), plat::clBlack);    // the window
  EXPECT_EQ(PixelAt(open, 8, 420), plat::clRed);      // the panel's frame
  EXPECT_EQ(PixelAt(open, 275, 390), plat::clWhite);  // the panel's face
  EXPECT_EQ(PixelAt(open, 21, 420), plat::clBlack);   // its wide black edge
  EXPECT_EQ(PixelAt(folded, 8, 200), plat::clRed);
}

}  // namespace
