// The desktop help call in a running application: the message of an opener
// that failed in the background is shown on the application's thread, where
// message boxes can be shown.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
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
  // The help folder holds only its index, which stands in for the page.
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir + "VantorNet")));
  plat::SaveFileAtomically(dir + "VantorNet/index.html", "<html></html>");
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
  EXPECT_EQ(messages.Texts()[0], "Help cannot be shown: the page is there, but " + opener +
                                     " failed to open it (exit status 4).\r\nThe help page is " + dir +
                                     "VantorNet/index.html");
  EXPECT_EQ(messages.Threads(), std::vector<std::thread::id>{std::this_thread::get_id()});
}

}  // namespace
