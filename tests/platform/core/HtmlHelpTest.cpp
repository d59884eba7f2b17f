// The desktop help call: the page goes to the desktop's opener; a desktop
// without one gets a message with the page's path.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <string>
#include <thread>

#include "platform/core/Files.h"
#include "platform/core/HtmlHelp.h"
#include "platform/core/Messages.h"
#include "platform/core/StringList.h"

namespace {

// The help call as on a desktop with a display.
class DisplayHtmlHelp : public plat::DesktopHtmlHelp {
 public:
  using plat::DesktopHtmlHelp::DesktopHtmlHelp;

 protected:
  bool Headless() const override { return false; }
};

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
  plat::SetMessageService(nullptr);
  ASSERT_EQ(messages.Texts().size(), 1u);
  EXPECT_NE(messages.Texts()[0].find("no program to open web pages"), std::string::npos) << messages.Texts()[0];
  EXPECT_NE(messages.Texts()[0].find("xdg-utils"), std::string::npos);
  EXPECT_NE(messages.Texts()[0].find("The help page is " + page), std::string::npos) << messages.Texts()[0];
}

}  // namespace
