// Loopback helpers shared by the tests of the TCP layer, the punch service
// and the punch client, and by the punch benchmark: a plain POSIX client
// that sends exact bytes (no CR LF added) and reads lines back, a port that
// refuses connections, and an attacking peer.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/TcpConnection.h"

namespace testsupport {

// A socket bound to a free loopback port but not listening: connecting to
// the port is refused for as long as the socket stays open. Answers the
// socket (the caller closes it) and sets port.
inline int BindRefusingLoopbackPort(int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  port = 0;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return fd;
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  return fd;
}

// A loopback client that sends exact bytes and reads what comes back; from
// another loopback address than 127.0.0.1 when sourceIP names one.
class LoopbackClient {
 public:
  explicit LoopbackClient(int port, int readTimeoutMs = 10000, size_t maxLineLength = plat::kMaxLineLength,
                          const char* sourceIP = nullptr) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (sourceIP) {
      sockaddr_in from{};
      from.sin_family = AF_INET;
      ::inet_pton(AF_INET, sourceIP, &from.sin_addr);
      ::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from);
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    conn_ = std::make_unique<plat::TTcpConnection>(::dup(fd_));
    conn_->SetReadTimeout(readTimeoutMs);
    conn_->SetMaxLineLength(maxLineLength);
  }
  ~LoopbackClient() { ::close(fd_); }
  LoopbackClient(const LoopbackClient&) = delete;
  LoopbackClient& operator=(const LoopbackClient&) = delete;

  bool Connected() const { return connected_; }
  int LocalPort() const {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    return ntohs(a.sin_port);
  }
  // False when the bytes could not all be sent.
  bool Send(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }
  void HalfClose() { ::shutdown(fd_, SHUT_WR); }
  std::string ReadLn() { return conn_->ReadLn(); }
  // Every line until the server closes (or the read fails); LastError() then
  // tells which.
  std::vector<std::string> ReadAll() {
    std::vector<std::string> lines;
    try {
      for (;;) lines.push_back(conn_->ReadLn());
    } catch (const plat::ESocketError& e) {
      lastError_ = e.what();
    }
    return lines;
  }
  const std::string& LastError() const { return lastError_; }

 private:
  int fd_ = -1;
  bool connected_ = false;
  std::unique_ptr<plat::TTcpConnection> conn_;
  std::string lastError_;
};

// A peer that attacks a server from one loopback address: idle
// connections opened at a rate and left open, or a crowd of them reopened
// as soon as the server ends one, or a crowd that sends a byte now and then
// and never ends its line. Connections the server ends are closed.
class Attacker {
 public:
  struct Plan {
    int PerSecond = 0;  // new idle connections a second, left open
    int Crowd = 0;      // connections kept open, reopened at once when ended
    int TrickleMs = 0;  // with Crowd: each sends a byte this often
  };
  Attacker(int port, Plan plan, const char* sourceIP = "127.0.0.1")
      : port_(port), plan_(plan), sourceIP_(sourceIP), thread_([this] { Run(); }) {}
  ~Attacker() {
    stop_ = true;
    thread_.join();
    for (int fd : fds_) ::close(fd);
  }
  Attacker(const Attacker&) = delete;
  Attacker& operator=(const Attacker&) = delete;
  int Opened() const { return opened_; }

 private:
  void Open() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, sourceIP_.c_str(), &from.sin_addr);
    ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port_));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ++opened_;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
      fds_.push_back(fd);
    else
      ::close(fd);
  }
  void Run() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Clock::time_point lastTrickle = start;
    while (!stop_) {
      if (plan_.PerSecond > 0) {
        const auto due = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count() *
                         plan_.PerSecond / 1000;
        while (opened_ <= due && fds_.size() < 500) Open();
      }
      while (static_cast<int>(fds_.size()) < plan_.Crowd && !stop_) Open();
      if (plan_.TrickleMs > 0 && Clock::now() - lastTrickle >= std::chrono::milliseconds(plan_.TrickleMs)) {
        for (int fd : fds_) ::send(fd, "x", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        lastTrickle = Clock::now();
      }
      std::vector<pollfd> polled;
      for (int fd : fds_) polled.push_back({fd, POLLIN, 0});
      ::poll(polled.data(), polled.size(), 2);
      std::vector<int> kept;
      for (const pollfd& p : polled) {
        char chunk[256];
        if (p.revents != 0 && ::recv(p.fd, chunk, sizeof chunk, MSG_DONTWAIT) <= 0)
          ::close(p.fd);
        else
          kept.push_back(p.fd);
      }
      fds_.swap(kept);
    }
  }

  int port_;
  Plan plan_;
  std::string sourceIP_;
  std::atomic<bool> stop_{false};
  std::atomic<int> opened_{0};
  std::vector<int> fds_;
  std::thread thread_;
};

}  // namespace testsupport
