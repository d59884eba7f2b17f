// The desktop help call: the page goes to the desktop's opener; a desktop
// without one, or with one that fails, gets a message with the page's path.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "DisplayHtmlHelp.h"
#include "platform/core/Files.h"
#include "platform/core/HtmlHelp.h"
#include "platform/core/Messages.h"
#include "platform/core/StringList.h"

namespace {

using helptest::DisplayHtmlHelp;

// Waits until the service has recorded count messages (the opener is
// watched in the background).
bool WaitForMessages(const plat::RecordingMessageService& messages, size_t count) {
  for (int i = 0; i < 500 && messages.Texts().size() < count; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return messages.Texts().size() == count;
}

TEST(DesktopHtmlHelp, OpensThePageOrSaysWhereItIs) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const std::string dir = tmp.path().toStdString() + "/";
  QDir().mkpath(QString::fromStdString(dir + "VantorNet"));
  plat::SaveFileAtomically(dir + "VantorNet/50.html", "<html></html>");
  const std::string page = dir + "VantorNet/50.html";

  // An opener that notes the page it was given.
  const std::string opener = dir + "opener.sh";
  plat::SaveFileAtomically(opener, "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.page\"\n");
  ASSERT_EQ(::chmod(opener.c_str(), 0700), 0);
  plat::RecordingMessageService messages;
  plat::SetMessageService(&messages);
  DisplayHtmlHelp(opener).HtmlHelpA(plat::HH_HELP_CONTEXT, dir + "VantorNet.chm", 50, {});
  for (int i = 0; i < 500 && !plat::FileExists(opener + ".page"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(plat::FileExists(opener + ".page"));
  EXPECT_EQ(plat::ReadFileBytes(opener + ".page"), page);
  EXPECT_TRUE(messages.Texts().empty());

  // No opener on this desktop: a message with the page's path.
  DisplayHtmlHelp(dir + "no-such-opener").HtmlHelpA(plat::HH_HELP_CONTEXT, dir + "VantorNet.chm", 50, {});
  ASSERT_TRUE(WaitForMessages(messages, 1));
  EXPECT_NE(messages.Texts()[0].find("no program to open web pages"), std::string::npos) << messages.Texts()[0];
  EXPECT_NE(messages.Texts()[0].find("xdg-utils"), std::string::npos);
  EXPECT_NE(messages.Texts()[0].find("The help page is " + page), std::string::npos) << messages.Texts()[0];

  // An opener that is there but fails on a page that is there (xdg-open
  // with nothing to open a page with): the message says the opener failed,
  // with its exit status and the page's path.
  const std::string failing = dir + "failing-opener.sh";
  plat::SaveFileAtomically(failing, "#!/bin/sh\nexit 3\n");
  ASSERT_EQ(::chmod(failing.c_str(), 0700), 0);
  DisplayHtmlHelp(failing).HtmlHelpA(plat::HH_HELP_CONTEXT, dir + "VantorNet.chm", 50, {});
  ASSERT_TRUE(WaitForMessages(messages, 2));
  EXPECT_EQ(messages.Texts()[1], "Help cannot be shown: the page is there, but " + failing +
                                     " failed to open it (exit status 3).\r\nThe help page is " + page);

  // An opener ended by a signal: the message names that signal's number.
  const std::string killed = dir + "killed-opener.sh";
  plat::SaveFileAtomically(killed, "#!/bin/sh\nkill -USR1 $$\n");
  ASSERT_EQ(::chmod(killed.c_str(), 0700), 0);
  DisplayHtmlHelp(killed).HtmlHelpA(plat::HH_HELP_CONTEXT, dir + "VantorNet.chm", 50, {});
  ASSERT_TRUE(WaitForMessages(messages, 3));
  EXPECT_EQ(messages.Texts()[2], "Help cannot be shown: the page is there, but " + killed +
                                     " failed to open it (ended by signal " + std::to_string(SIGUSR1) +
                                     ").\r\nThe help page is " + page);

  // A help folder without the page and without "index.html": the message
  // says the page is missing, at once, whether there is an opener or not:
  // none is tried.
  for (const std::string& any : {opener, dir + "no-such-opener"}) {
    messages.Clear();
    DisplayHtmlHelp(any).HtmlHelpA(plat::HH_HELP_CONTEXT, dir + "Missing.chm", 50, {});
    DisplayHtmlHelp(any).HtmlHelpA(plat::HH_DISPLAY_TOPIC, dir + "Missing.chm", 0, {});
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{
                  "Help cannot be shown: the help page is missing.\r\nThe help page is " + dir + "Missing/50.html",
                  "Help cannot be shown: the help page is missing.\r\nThe help page is " + dir + "Missing/index.html"}))
        << any;
  }
  plat::SetMessageService(nullptr);
}

}  // namespace
