// Single-instance guard: a lock file in the temporary folder, one per
// program, named after it. A lock left by a program that died is recovered.
#pragma once

#include <memory>
#include <string>

class QLockFile;

namespace plat {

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
