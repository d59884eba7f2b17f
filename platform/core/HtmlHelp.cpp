#include "platform/core/HtmlHelp.h"

#include <QProcess>
#include <QStringList>
#include <atomic>
#include <cstdio>

#include "platform/core/Ansi.h"
#include "platform/core/Files.h"
#include "platform/core/Messages.h"

namespace plat {
namespace {

DesktopHtmlHelp gDesktop;
std::atomic<IHtmlHelp*> gHelp{nullptr};

}  // namespace

IHtmlHelp& HtmlHelp() {
  IHtmlHelp* h = gHelp.load();
  return h ? *h : gDesktop;
}

void SetHtmlHelp(IHtmlHelp* help) { gHelp.store(help); }

std::string HelpPagePath(int command, const std::string& file, std::uintptr_t data) {
  if (command == HH_CLOSE_ALL || file.empty()) return {};
  std::string folder = NativePath(file);
  size_t dot = folder.find_last_of('.');
  size_t slash = folder.find_last_of('/');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) folder.erase(dot);
  if (command == HH_HELP_CONTEXT) return folder + "/" + std::to_string(data) + ".html";
  return folder + "/index.html";
}

bool DesktopHtmlHelp::Headless() const {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  return platform == "offscreen" || platform == "minimal";
}

void DesktopHtmlHelp::HtmlHelpA(int command, const std::string& file, std::uintptr_t data, const std::string&) {
  std::string page = HelpPagePath(command, file, data);
  if (page.empty()) return;
  if (!FileExists(page)) page = ExtractFilePath(page) + "index.html";
  if (Headless()) {
    std::fprintf(stderr, "Help: %s\n", page.c_str());
    return;
  }
  if (!QProcess::startDetached(QString::fromStdString(opener_), QStringList{QString::fromStdString(page)})) {
    Messages().ShowMessage("Help cannot be shown: this desktop has no program to open web pages (" + opener_ +
                           ", from the package xdg-utils).\r\nThe help page is " + Utf8ToAnsi(page));
  }
}

void RecordingHtmlHelp::HtmlHelpA(int command, const std::string& file, std::uintptr_t data,
                                  const std::string& keyword) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.push_back({command, file, data, keyword});
}

std::vector<RecordingHtmlHelp::Call> RecordingHtmlHelp::Calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

}  // namespace plat
