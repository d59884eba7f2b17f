// The desktop help call in a running application: the message of an opener
// that failed in the background is shown on the application's thread, where
// message boxes can be shown.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../core/DisplayHtmlHelp.h"
#include "platform/core/Files.h"
#include "platform/core/HtmlHelp.h"
#include "platform/core/Messages.h"

namespace {

using helptest::DisplayHtmlHelp;

// Notes each message with the thread that showed it.
class ThreadNotingMessages : public plat::RecordingMessageService {
 public:
  void ShowMessage(const std::string& text) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      threads_.push_back(std::this_thread::get_id());
    }
    RecordingMessageService::ShowMessage(text);
  }
  std::vector<std::thread::id> Threads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return threads_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::thread::id> threads_;
};

TEST(DesktopHtmlHelpInAnApplication, FailedOpenerIsReportedOnTheApplicationsThread) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const std::string dir = tmp.path().toStdString() + "/";
  const std::string opener = dir + "failing-opener.sh";
  plat::SaveFileAtomically(opener, "#!/bin/sh\nexit 4\n");
  ASSERT_EQ(::chmod(opener.c_str(), 0700), 0);

  ThreadNotingMessages messages;
  plat::ScopedMessageService scoped(&messages);
  DisplayHtmlHelp(opener).HtmlHelpA(plat::HH_HELP_CONTEXT, dir + "VantorNet.chm", 50, {});
  QElapsedTimer waited;
  waited.start();
  while (messages.Texts().empty() && waited.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_NE(messages.Texts()[0].find("The help page is " + dir + "VantorNet/index.html"), std::string::npos)
      << messages.Texts()[0];
  EXPECT_EQ(messages.Threads(), std::vector<std::thread::id>{std::this_thread::get_id()});
}

}  // namespace
