#include "platform/core/HtmlHelp.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/core/Ansi.h"
#include "platform/core/Files.h"
#include "platform/core/Messages.h"

namespace plat {
namespace {

DesktopHtmlHelp gDesktop;
std::atomic<IHtmlHelp*> gHelp{nullptr};

// An opener that has run this long has shown the page; how it ends later
// (a browser that it waited for, closed by the user) says nothing about that.
constexpr auto kOpenerVerdictTime = std::chrono::seconds(10);

std::string NotShownText(const std::string& reason, const std::string& page) {
  return "Help cannot be shown: " + reason + ".\r\nThe help page is " + Utf8ToAnsi(page);
}

std::string NoOpenerText(const std::string& opener, const std::string& page) {
  return NotShownText("this desktop has no program to open web pages (" + opener + ", from the package xdg-utils)",
                      page);
}

// Shows the message on the application's thread; without an application
// object, at once.
void ShowMessageFromAnyThread(const std::string& text) {
  if (QCoreApplication* app = QCoreApplication::instance()) {
    QMetaObject::invokeMethod(app, [text] { Messages().ShowMessage(text); }, Qt::QueuedConnection);
    return;
  }
  Messages().ShowMessage(text);
}

// Starts opener with the page, its standard input from /dev/null; answers
// the child, or -1 when it could not be started.
pid_t StartOpener(const std::string& opener, const std::string& page) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::string arg0 = opener, arg1 = page;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  pid_t pid = -1;
  const int error = posix_spawnp(&pid, opener.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

// Waits for the opener in the background: one that fails soon (xdg-open
// with nothing to open a page with) brings the message with the page's path.
void WatchOpener(pid_t pid, const std::string& opener, const std::string& page) {
  std::thread([pid, opener, page] {
    const auto started = std::chrono::steady_clock::now();
    int status = 0;
    pid_t done;
    do {
      done = ::waitpid(pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    if (done != pid || std::chrono::steady_clock::now() - started > kOpenerVerdictTime) return;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    // 127: the program could not be run at all.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
      ShowMessageFromAnyThread(NoOpenerText(opener, page));
      return;
    }
    // The page was there when the opener started: the opener failed.
    const std::string how = WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                              : "ended by signal " + std::to_string(WTERMSIG(status));
    ShowMessageFromAnyThread(
        NotShownText("the page is there, but " + opener + " failed to open it (" + how + ")", page));
  }).detach();
}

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
  const std::string asked = HelpPagePath(command, file, data);
  if (asked.empty()) return;
  std::string page = asked;
  if (!FileExists(page)) page = ExtractFilePath(page) + "index.html";
  if (Headless()) {
    std::fprintf(stderr, "Help: %s\n", page.c_str());
    return;
  }
  // No opener is started for a page that is not there: it could only fail,
  // and its failure would not say why.
  if (!FileExists(page)) {
    Messages().ShowMessage(NotShownText("the help page is missing", asked));
    return;
  }
  const pid_t pid = StartOpener(opener_, page);
  if (pid < 0) {
    Messages().ShowMessage(NoOpenerText(opener_, page));
    return;
  }
  WatchOpener(pid, opener_, page);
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
