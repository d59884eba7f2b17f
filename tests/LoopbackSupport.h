// Loopback helpers shared by the tests of the TCP layer, the punch service
// and the punch client: a plain POSIX client that sends exact bytes (no
// CR LF added) and reads lines back, and a port that refuses connections.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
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

// A loopback client that sends exact bytes and reads what comes back.
class LoopbackClient {
 public:
  explicit LoopbackClient(int port, int readTimeoutMs = 10000, size_t maxLineLength = plat::kMaxLineLength) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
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

}  // namespace testsupport
