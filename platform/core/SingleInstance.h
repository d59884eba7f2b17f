// Single-instance guards.
//
// FileLock is an advisory lock on a file (flock): held until it is released
// or its process ends, however it ends, so a dead owner never leaves a lock
// behind. The server takes one machine-wide, in MachineLockFolder(), and one
// in each data folder it uses.
//
// SingleInstanceLock is a lock file in the temporary folder, one per
// program, named after it (the client's per-session guard). A lock left by a
// program that died is recovered.
#pragma once

#include <memory>
#include <string>

class QLockFile;

namespace plat {

class FileLock {
 public:
  enum class Result {
    Acquired,  // this object holds the lock now
    Held,      // another process (or another FileLock) holds it
    Failed,    // the lock file could not be opened or made: ErrorNumber()
  };
  explicit FileLock(std::string path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock without waiting, making the file (readable by all, so
  // that other users' programs can test it) when it is missing. The file is
  // never removed: removing it would let a third process lock a new file
  // while a second still waits on the old one.
  Result TryAcquire();
  void Release();
  // errno of a Failed attempt (plat::kNotRegularFile for a special file).
  int ErrorNumber() const { return err_; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  int fd_ = -1;
  int err_ = 0;
};

// The folder of machine-wide locks, with a trailing slash: /run/lock/ (the
// system's folder for lock files; writable by every user, cleared at boot),
// or /tmp/ where there is none. It never follows TMPDIR. Tests that start
// programs give each run its own folder through VANTOR_LOCK_DIR.
std::string MachineLockFolder();

class SingleInstanceLock {
 public:
  explicit SingleInstanceLock(const std::string& name);
  ~SingleInstanceLock();
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  // True when this process now holds the lock; false when another live
  // process holds it. Sets *accessDenied when the lock file could not be
  // created for lack of rights.
  bool TryAcquire(bool* accessDenied = nullptr);
  std::string Path() const;

 private:
  std::unique_ptr<QLockFile> lock_;
  std::string path_;
};

}  // namespace plat
