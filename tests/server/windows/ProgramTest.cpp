// The vantorsrv program itself: one instance per machine and one per data,
// whatever the temporary folder; SIGTERM, SIGINT and SIGHUP run the normal
// shutdown, and a named pipe in the data folder stalls neither a punch nor
// the shutdown.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>

#include "../core/PunchTestSupport.h"
#include "../core/ServerFixture.h"
#include "FifoSupport.h"
#include "LoopbackSupport.h"

#ifndef VANTORSRV_PATH
#error "VANTORSRV_PATH must name the built server"
#endif

namespace {

const char* const kAlreadyRunning =
    "Vantor Editor Server is already running, Only one instance of Vantor Editor Server can run at any time.";

class ProgramTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    for (const char* dir : {"locks", "locks2", "tmp1", "tmp2"}) QDir().mkpath(QString::fromStdString(root_ + dir));
    // A port of our own, so that the test can tell when the server listens.
    int fd = testsupport::BindRefusingLoopbackPort(port_);
    ::close(fd);
    WriteStored("init", {"[VantorNetT]", "PortNumber=" + std::to_string(port_), ""});
    WriteStored("Emps204.Data", {"Ann@@Adams@@pw@@@@@@@@@@@@1.emp@@1@@10@@15"});
  }
  void TearDown() override {
    for (auto& p : started_)
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(5000);
      }
    ServerFixture::TearDown();
  }

  // The machine-wide lock goes to a folder of this test (VANTOR_LOCK_DIR),
  // so that test runs and servers elsewhere on the machine do not meet.
  QProcessEnvironment Env(const std::string& tmpdir, const std::string& lockDir = "locks") {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_DIRS", QString::fromStdString(root_ + "system"));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(root_ + "user"));
    env.insert("TMPDIR", QString::fromStdString(root_ + tmpdir));
    env.insert("VANTOR_LOCK_DIR", QString::fromStdString(root_ + lockDir));
    return env;
  }
  // The server starts with the default handling of the stop signals and
  // none of them blocked, whatever the test runner inherited (a runner
  // started under nohup ignores SIGHUP, one started in the background of a
  // shell ignores SIGINT, and a blocked signal stays blocked across exec).
  // ignoreHangUp: started as under nohup, with SIGHUP ignored.
  QProcess& Start(const QProcessEnvironment& env, bool ignoreHangUp = false) {
    started_.push_back(std::make_unique<QProcess>());
    QProcess& p = *started_.back();
    p.setProcessEnvironment(env);
    // Between fork and exec: async-signal-safe calls only.
    p.setChildProcessModifier([ignoreHangUp] {
      for (const int signal : {SIGTERM, SIGINT, SIGHUP}) ::signal(signal, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      if (ignoreHangUp) ::signal(SIGHUP, SIG_IGN);
    });
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(VANTORSRV_PATH, {});
    return p;
  }
  // Started once it listens (the last step of its start-up).
  bool WaitListening(QProcess& p) {
    for (int i = 0; i < 400 && p.state() != QProcess::NotRunning; ++i) {
      testsupport::LoopbackClient probe(port_);
      if (probe.Connected()) return true;
      QThread::msleep(25);
    }
    return false;
  }
  // A second server is turned away with the box, and saves nothing.
  void ExpectRefused(const QProcessEnvironment& env) {
    const std::string before = Bytes(ResDir() + "init") + Bytes(ResDir() + "Emps204.Data");
    QProcess& second = Start(env);
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_NE(second.exitCode(), 0);
    EXPECT_NE(QString::fromUtf8(second.readAllStandardError()).indexOf(kAlreadyRunning), -1);
    EXPECT_EQ(Bytes(ResDir() + "init") + Bytes(ResDir() + "Emps204.Data"), before);
  }
  // Whether the running program ignores the signal (SigIgn of its status).
  static bool SignalIgnored(const QProcess& p, int signal) {
    QFile status(QStringLiteral("/proc/%1/status").arg(p.processId()));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.startsWith("SigIgn:")) return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    return false;
  }
  // A stop signal (SIGTERM, Ctrl+C's SIGINT, the terminal's SIGHUP) runs
  // the shutdown, which writes the name order into the options.
  void StopAndExpectSaved(QProcess& p, int signal = SIGTERM) {
    ::kill(static_cast<pid_t>(p.processId()), signal);
    ASSERT_TRUE(p.waitForFinished(10000)) << "the shutdown did not end";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    auto init = ReadStored("init");
    EXPECT_NE(std::find(init.begin(), init.end(), "Nameorder=0"), init.end());
    EXPECT_EQ(ReadStored("Emps204.Data"), std::vector<std::string>{"Ann@@Adams@@pw@@@@@@@@@@@@1.emp@@1@@10@@15"});
  }

  int port_ = 0;
  std::vector<std::unique_ptr<QProcess>> started_;
};

// The machine-wide lock does not live in the temporary folder: a second
// server with another TMPDIR is refused like any other.
TEST_F(ProgramTest, SecondStartIsRefusedWhateverItsTmpdirAndSigtermSaves) {
  QProcess& first = Start(Env("tmp1"));
  ASSERT_TRUE(WaitListening(first)) << first.readAllStandardError().toStdString();
  for (const char* tmpdir : {"tmp1", "tmp2"}) {
    SCOPED_TRACE(tmpdir);
    ExpectRefused(Env(tmpdir));
  }
  StopAndExpectSaved(first);
}

// Ctrl+C and closing the terminal stop the server as SIGTERM does: it saves
// and exits. Started under nohup, it lives on through a hang-up.
TEST_F(ProgramTest, EachStopSignalSavesAndExits) {
  for (const int signal : {SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    WriteStored("init", {"[VantorNetT]", "PortNumber=" + std::to_string(port_), ""});
    QProcess& server = Start(Env("tmp1"));
    ASSERT_TRUE(WaitListening(server)) << server.readAllStandardError().toStdString();
    EXPECT_FALSE(SignalIgnored(server, signal));
    StopAndExpectSaved(server, signal);
  }

  WriteStored("init", {"[VantorNetT]", "PortNumber=" + std::to_string(port_), ""});
  plat::SaveFileAtomically(TimeDir() + "1.emp", "");
  QProcess& server = Start(Env("tmp1"), /*ignoreHangUp=*/true);
  ASSERT_TRUE(WaitListening(server)) << server.readAllStandardError().toStdString();
  EXPECT_TRUE(SignalIgnored(server, SIGHUP));
  ::kill(static_cast<pid_t>(server.processId()), SIGHUP);
  // Still serving: a punch after the hang-up is answered, and nothing has
  // been saved.
  {
    testsupport::LoopbackClient client(port_, /*readTimeoutMs=*/10000);
    ASSERT_EQ(client.ReadLn(), "GoForIt:");
    client.Send(punchtest::Request("pw") + "\r\n");
    const std::vector<std::string> reply = client.ReadAll();
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_EQ(reply[0].rfind("Ann Adams, you have successfully checked in at ", 0), 0u) << reply[0];
  }
  EXPECT_EQ(ReadStored("init"), (std::vector<std::string>{"[VantorNetT]", "PortNumber=" + std::to_string(port_), ""}));
  StopAndExpectSaved(server);
}

// Even a server that does not meet the machine-wide lock (another lock
// folder stands for any way round it) is refused on the data folders: two
// servers never share stored files.
TEST_F(ProgramTest, SecondServerOnTheSameDataIsRefusedByTheDataLock) {
  QProcess& first = Start(Env("tmp1"));
  ASSERT_TRUE(WaitListening(first)) << first.readAllStandardError().toStdString();
  ExpectRefused(Env("tmp2", "locks2"));
  StopAndExpectSaved(first);
  // Free again once the first has gone.
  QProcess& next = Start(Env("tmp2", "locks2"));
  ASSERT_TRUE(WaitListening(next)) << next.readAllStandardError().toStdString();
  StopAndExpectSaved(next);
}

// A named pipe in place of a time file: the punch answers with the error at
// once, and the shutdown does not wait for ever on ServerLock.
TEST_F(ProgramTest, NamedPipeTimeFileStallsNeitherPunchNorShutdown) {
  ASSERT_TRUE(testsupport::MakeFifo(TimeDir() + "1.emp"));
  // Releases a server that waits on the pipe, after the time the checks
  // below allow it.
  testsupport::FifoWatchdog watchdog(TimeDir() + "1.emp", std::chrono::seconds(20));
  QProcess& server = Start(Env("tmp1"));
  ASSERT_TRUE(WaitListening(server)) << server.readAllStandardError().toStdString();
  {
    testsupport::LoopbackClient client(port_, /*readTimeoutMs=*/10000);
    ASSERT_EQ(client.ReadLn(), "GoForIt:");
    client.Send(punchtest::Request("pw") + "\r\n");
    EXPECT_EQ(client.ReadAll(), std::vector<std::string>{"Server Message - Cannot open file \"" + TimeDir() +
                                                         "1.emp\". Not a regular file"});
  }
  StopAndExpectSaved(server);
  EXPECT_FALSE(watchdog.Fired()) << "the server waited on the pipe";
}

}  // namespace
