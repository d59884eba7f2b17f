// Helpers shared by the test programs.
#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <string>

namespace testsupport {

// Folder under the build tree where tests leave files for a person to look
// at (rendered windows and controls).
inline std::string OutputDir() {
  QByteArray env = qgetenv("VANTOR_TEST_OUTPUT");
  QString dir = env.isEmpty() ? QDir::currentPath() + "/test-output" : QString::fromLocal8Bit(env);
  QDir().mkpath(dir);
  return dir.toStdString();
}

}  // namespace testsupport
