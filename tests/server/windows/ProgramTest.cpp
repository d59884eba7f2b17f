// The vantorsrv program itself: one instance per machine, and SIGTERM runs
// the normal shutdown.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>

#include "../core/ServerFixture.h"

#ifndef VANTORSRV_PATH
#error "VANTORSRV_PATH must name the built server"
#endif

namespace {

class ProgramTest : public ServerFixture {
 protected:
  QProcessEnvironment Env() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_DIRS", QString::fromStdString(root_ + "system"));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(root_ + "user"));
    env.insert("TMPDIR", QString::fromStdString(root_));  // our own lock file
    return env;
  }
};

TEST_F(ProgramTest, SecondStartIsRefusedAndSigtermSaves) {
  WriteStored("init", {"[VantorNetT]", "PortNumber=0", ""});
  WriteStored("Emps204.Data", {"Ann@@Adams@@pw@@@@@@@@@@@@1.emp@@1@@10@@15"});

  QProcess first;
  first.setProcessEnvironment(Env());
  first.setProcessChannelMode(QProcess::SeparateChannels);
  first.start(VANTORSRV_PATH, {});
  ASSERT_TRUE(first.waitForStarted(10000));
  // Started once its lock file exists.
  for (int i = 0; i < 200 && !plat::FileExists(root_ + "Vantor_Editor_Server.lock"); ++i) QThread::msleep(25);
  ASSERT_TRUE(plat::FileExists(root_ + "Vantor_Editor_Server.lock"));

  QProcess second;
  second.setProcessEnvironment(Env());
  second.start(VANTORSRV_PATH, {});
  ASSERT_TRUE(second.waitForFinished(10000));
  EXPECT_NE(second.exitCode(), 0);
  EXPECT_NE(QString::fromUtf8(second.readAllStandardError())
                .indexOf("Vantor Editor Server is already running, Only one instance of Vantor Editor Server can "
                         "run at any time."),
            -1);

  // The shutdown writes the name order into the options file.
  ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
  ASSERT_TRUE(first.waitForFinished(15000));
  EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
  auto init = ReadStored("init");
  EXPECT_NE(std::find(init.begin(), init.end(), "Nameorder=0"), init.end());
  EXPECT_EQ(ReadStored("Emps204.Data"), std::vector<std::string>{"Ann@@Adams@@pw@@@@@@@@@@@@1.emp@@1@@10@@15"});
}

}  // namespace
