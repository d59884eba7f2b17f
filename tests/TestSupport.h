// Helpers shared by the test programs.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/HtmlHelp.h"
#include "platform/core/Locale.h"

namespace testsupport {

// Folder under the build tree where tests leave files for a person to look
// at (rendered windows and controls).
inline std::string OutputDir() {
  QByteArray env = qgetenv("VANTOR_TEST_OUTPUT");
  QString dir = env.isEmpty() ? QDir::currentPath() + "/test-output" : QString::fromLocal8Bit(env);
  QDir().mkpath(dir);
  return dir.toStdString();
}

// Sets the locale's decimal separator for a scope.
class LocaleGuard {
 public:
  explicit LocaleGuard(char separator) : saved_(plat::Locale()) {
    plat::LocaleFormats f = saved_;
    f.DecimalSeparator = separator;
    plat::SetLocale(f);
  }
  ~LocaleGuard() { plat::SetLocale(saved_); }
  LocaleGuard(const LocaleGuard&) = delete;
  LocaleGuard& operator=(const LocaleGuard&) = delete;

 private:
  plat::LocaleFormats saved_;
};

// The help contexts that `action` opens, in order.
inline std::vector<std::uintptr_t> HelpContextsOpenedBy(const std::function<void()>& action) {
  plat::RecordingHtmlHelp help;
  plat::SetHtmlHelp(&help);
  action();
  plat::SetHtmlHelp(nullptr);
  std::vector<std::uintptr_t> contexts;
  for (const plat::RecordingHtmlHelp::Call& call : help.Calls()) contexts.push_back(call.Data);
  return contexts;
}
// Puts the C library under a German locale, whose decimal separator is a
// comma, for a scope: what the toolkit does for a German user when it calls
// setlocale. A machine without that locale gets it generated once with
// localedef into a folder beside the test output, found through LOCPATH.
// Active() tells whether the C library now writes 0.5 as "0,5".
class CLibraryCommaLocale {
 public:
  static constexpr const char* kName = "de_DE.UTF-8";

  CLibraryCommaLocale() {
    const char* current = std::setlocale(LC_ALL, nullptr);
    saved_ = current ? current : "C";
    if (!std::setlocale(LC_ALL, kName) && Generate()) std::setlocale(LC_ALL, kName);
  }
  ~CLibraryCommaLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
  CLibraryCommaLocale(const CLibraryCommaLocale&) = delete;
  CLibraryCommaLocale& operator=(const CLibraryCommaLocale&) = delete;

  static bool Active() {
    char text[8];
    std::snprintf(text, sizeof text, "%.1f", 0.5);
    return std::string(text) == "0,5";
  }

 private:
  static bool Generate() {
    const QString folder = QDir::cleanPath(QString::fromStdString(OutputDir()) + "/../test-locales");
    const QString target = folder + "/" + kName;
    if (!QFileInfo::exists(target + "/LC_NUMERIC")) {
      QDir().mkpath(folder);
      // Built under a name of its own and renamed, so test programs that run
      // at the same time never see half a locale.
      const QString building = target + ".building" + QString::number(::getpid());
      const std::string out = building.toStdString();
      const pid_t child = ::fork();
      if (child == 0) {
        ::execlp("localedef", "localedef", "-c", "-i", "de_DE", "-f", "UTF-8", out.c_str(),
                 static_cast<char*>(nullptr));
        ::_exit(127);
      }
      int status = 0;
      if (child > 0) ::waitpid(child, &status, 0);
      if (!QFileInfo::exists(building + "/LC_NUMERIC") || !QDir().rename(building, target))
        QDir(building).removeRecursively();
      if (!QFileInfo::exists(target + "/LC_NUMERIC")) return false;
    }
    ::setenv("LOCPATH", folder.toLocal8Bit().constData(), 1);
    return true;
  }

  std::string saved_;
};

// Runs f with the rights of a user who is not root and answers the text f
// answered: in place when the test runs as such a user, else in a child
// process that takes the user id and group id of "nobody" (65534) first.
// Files f is to meet must be reachable by that user.
inline std::string AsPlainUser(const std::function<std::string()>& f) {
  if (::geteuid() != 0) return f();
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    constexpr uid_t kNobody = 65534;
    std::string out;
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
      out = "cannot give up root";
    else
      out = f();
    const char* p = out.data();
    for (size_t left = out.size(); left > 0;) {
      const ssize_t n = ::write(fds[1], p, left);
      if (n <= 0) break;
      p += n;
      left -= static_cast<size_t>(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  if (child > 0) ::waitpid(child, &status, 0);
  return child > 0 ? out : "no child process";
}

}  // namespace testsupport
