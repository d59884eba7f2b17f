// Named pipes in place of data files. A reader that opens a pipe the usual
// way waits for a writer for ever; the watchdog here plays that writer after
// a while, so a test of such a reader fails instead of hanging.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

// Makes a named pipe at path; false when it cannot.
inline bool MakeFifo(const std::string& path) { return ::mkfifo(path.c_str(), 0644) == 0; }

// Until it is destroyed, opens the pipe for writing every so often once the
// grace time has passed, which releases any reader blocked on it; Fired()
// tells whether that was ever needed.
class FifoWatchdog {
 public:
  explicit FifoWatchdog(std::string path, std::chrono::milliseconds grace = std::chrono::seconds(10))
      : path_(std::move(path)), thread_([this, grace] { Run(grace); }) {}
  ~FifoWatchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  FifoWatchdog(const FifoWatchdog&) = delete;
  FifoWatchdog& operator=(const FifoWatchdog&) = delete;

  bool Fired() const { return fired_; }

 private:
  void Run(std::chrono::milliseconds grace) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (wake_.wait_for(lock, grace, [this] { return stop_; })) return;
    while (!stop_) {
      // Succeeds only while a reader has the pipe open.
      struct stat st {};
      const bool pipe = ::lstat(path_.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
      const int fd = pipe ? ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC) : -1;
      if (fd >= 0) {
        fired_ = true;
        ::close(fd);
      }
      wake_.wait_for(lock, std::chrono::milliseconds(50), [this] { return stop_; });
    }
  }

  std::string path_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::atomic<bool> fired_{false};
  std::thread thread_;
};

}  // namespace testsupport
