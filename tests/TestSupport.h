// Helpers shared by the test programs.
#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <cstdint>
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

}  // namespace testsupport
