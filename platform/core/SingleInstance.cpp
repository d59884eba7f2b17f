#include "platform/core/SingleInstance.h"

#include <QDir>
#include <QLockFile>

namespace plat {

SingleInstanceLock::SingleInstanceLock(const std::string& name) {
  QString safe = QString::fromStdString(name);
  for (QChar& c : safe)
    if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_')) c = QLatin1Char('_');
  path_ = (QDir::tempPath() + QLatin1Char('/') + safe + QLatin1String(".lock")).toStdString();
  lock_ = std::make_unique<QLockFile>(QString::fromStdString(path_));
  // Only a lock whose owner process is gone counts as stale.
  lock_->setStaleLockTime(0);
}

SingleInstanceLock::~SingleInstanceLock() = default;

bool SingleInstanceLock::TryAcquire(bool* accessDenied) {
  if (accessDenied) *accessDenied = false;
  if (lock_->tryLock(0)) return true;
  if (lock_->error() == QLockFile::PermissionError && accessDenied) *accessDenied = true;
  return false;
}

std::string SingleInstanceLock::Path() const { return path_; }

}  // namespace plat
