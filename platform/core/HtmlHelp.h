// The HTML help call. The compiled help file of the Windows programs becomes
// a folder of HTML pages beside the program: "X.chm" names the folder "X",
// which holds one page per context number ("50.html") and "index.html".
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace plat {

// Commands of the help call.
enum HtmlHelpCommand : int {
  HH_DISPLAY_TOPIC = 0,
  HH_DISPLAY_INDEX = 2,
  HH_HELP_CONTEXT = 15,
  HH_CLOSE_ALL = 18,
};

class IHtmlHelp {
 public:
  virtual ~IHtmlHelp() = default;
  // data: the context number (HH_HELP_CONTEXT), else 0; keyword for
  // HH_DISPLAY_INDEX.
  virtual void HtmlHelpA(int command, const std::string& file, std::uintptr_t data, const std::string& keyword) = 0;
};

IHtmlHelp& HtmlHelp();
void SetHtmlHelp(IHtmlHelp* help);  // not owned; nullptr restores the default

// The page a help call opens: folder of the help file + page name; empty
// for HH_CLOSE_ALL.
std::string HelpPagePath(int command, const std::string& file, std::uintptr_t data);

// Default: opens the page (the context's page, else "index.html" of the
// same folder) with the desktop's opener (xdg-open, from xdg-utils) in the
// background. A message gives the page's path and says which part failed:
// the page is missing (no opener is started), the desktop has no opener,
// or the opener ran and failed soon after it started (with its exit
// status); one from the background is shown on the application's thread.
// Without a display it only writes the page's path to standard error.
class DesktopHtmlHelp : public IHtmlHelp {
 public:
  explicit DesktopHtmlHelp(std::string opener = "xdg-open") : opener_(std::move(opener)) {}
  void HtmlHelpA(int command, const std::string& file, std::uintptr_t data, const std::string& keyword) override;

 protected:
  // True when there is no display to show a page on.
  virtual bool Headless() const;

 private:
  std::string opener_;
};

// Test double.
class RecordingHtmlHelp : public IHtmlHelp {
 public:
  struct Call {
    int Command;
    std::string File;
    std::uintptr_t Data;
    std::string Keyword;
  };
  void HtmlHelpA(int command, const std::string& file, std::uintptr_t data, const std::string& keyword) override;
  std::vector<Call> Calls() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Call> calls_;
};

}  // namespace plat
