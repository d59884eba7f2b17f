#include "platform/core/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QLockFile>
#include <cerrno>
#include <cstdlib>

#include "platform/core/Files.h"

namespace plat {

// ---- FileLock ------------------------------------------------------------

FileLock::FileLock(std::string path) : path_(std::move(path)) {}

FileLock::~FileLock() { Release(); }

FileLock::Result FileLock::TryAcquire() {
  if (fd_ >= 0) return Result::Acquired;
  err_ = 0;
  // A lock folder may be writable by all: a link planted there is not
  // followed. The file is opened before it is made, because a sticky folder
  // may refuse O_CREAT on a file that another user owns.
  int fd = -1;
  for (int attempt = 0; attempt < 10 && fd < 0; ++attempt) {
    fd = OpenRegularFile(path_, O_RDONLY | O_NOFOLLOW, 0, &err_);
    if (fd >= 0 || err_ != ENOENT) break;
    fd = OpenRegularFile(path_, O_RDONLY | O_NOFOLLOW | O_CREAT | O_EXCL, 0644, &err_);
    if (fd >= 0)
      ::fchmod(fd, 0644);  // past the umask, so other users can test it too
    else if (err_ != EEXIST)
      break;
  }
  if (fd < 0) return Result::Failed;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return Result::Acquired;
    }
    if (errno != EINTR) break;
  }
  const int err = errno;
  ::close(fd);
  if (err == EWOULDBLOCK) return Result::Held;
  err_ = err;
  return Result::Failed;
}

void FileLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the only descriptor releases the lock
  fd_ = -1;
}

std::string MachineLockFolder() {
  if (const char* dir = std::getenv("VANTOR_LOCK_DIR"); dir && *dir) {
    std::string folder = dir;
    if (folder.back() != '/') folder += '/';
    return folder;
  }
  return DirectoryExists("/run/lock") ? "/run/lock/" : "/tmp/";
}

// ---- SingleInstanceLock ------------------------------------------------------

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
