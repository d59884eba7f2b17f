/*
 * Resolves Host to IPv4 addresses and tries each in turn with a non-blocking connect bounded by
 * ConnectTimeout. The first socket that connects is wrapped in a TTcpConnection. ReadLn and
 * WriteLn go through Connection(), which throws "Not Connected" when no connection is held. ReadLn
 * applies ReadTimeout and MaxLineLength to the connection on every call, so a change to these
 * fields takes effect on the next read.
 */
#include "platform/core/TcpClient.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace plat {
namespace {

using Clock = std::chrono::steady_clock;

// Connects one socket to one address; answers the socket or throws.
int ConnectTo(const sockaddr* addr, socklen_t len, int timeoutMs) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) throw ESocketError(SocketErrorText(errno));
  // A non-blocking connect usually returns EINPROGRESS; any other error fails this address at
  // once.
  if (::connect(fd, addr, len) != 0) {
    if (errno != EINPROGRESS) {
      int err = errno;
      ::close(fd);
      throw ESocketError(SocketErrorText(err));
    }
    // With no time-out the deadline is unused and poll gets -1, so the attempt ends only when the
    // system gives up on it.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
    for (;;) {
      int wait = -1;
      if (timeoutMs > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // The time left is worked out again after each interrupted poll, so signals do not stretch
        // the whole wait.
        wait = left < 0 ? 0 : static_cast<int>(left);
      }
      pollfd pfd{fd, POLLOUT, 0};
      int ready = ::poll(&pfd, 1, wait);
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0) {
        int err = errno;
        ::close(fd);
        throw ESocketError(SocketErrorText(err));
      }
      if (ready == 0) {
        ::close(fd);
        throw ESocketError("Connect timed out.");
      }
      break;
    }
    // Writability only says the attempt ended; SO_ERROR tells whether it succeeded, such as a
    // refused connection.
    int err = 0;
    socklen_t errLen = sizeof err;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &errLen);
    if (err != 0) {
      ::close(fd);
      throw ESocketError(SocketErrorText(err));
    }
  }
  // Blocking from here on: reads wait through poll with their own time-out.
  int flags = ::fcntl(fd, F_GETFL);
  ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

}  // namespace

TTcpClient::~TTcpClient() { Disconnect(); }

void TTcpClient::Connect() {
  // Dropping the old connection first means a failed Connect leaves the client with none.
  Disconnect();
  if (Port < 0 || Port > 65535) throw ESocketError("Invalid port number " + std::to_string(Port));
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  std::string service = std::to_string(Port);
  if (::getaddrinfo(Host.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr)
    throw ESocketError("Host not found: " + Host);
  std::string lastError;
  int fd = -1;
  char ip[INET_ADDRSTRLEN] = "";
  // Each failure is kept, so when every address fails, the error of the last one tried is thrown.
  for (addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next) {
    try {
      fd = ConnectTo(a->ai_addr, a->ai_addrlen, ConnectTimeout);
      ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr, ip, sizeof ip);
    } catch (const ESocketError& e) {
      lastError = e.what();
    }
  }
  ::freeaddrinfo(found);
  if (fd < 0) throw ESocketError(lastError);
  connection_ = std::make_unique<TTcpConnection>(fd, ip, Port);
}

bool TTcpClient::Connected() const { return connection_ && connection_->Connected(); }

TTcpConnection& TTcpClient::Connection() {
  if (!Connected()) throw ESocketError("Not Connected");
  return *connection_;
}

std::string TTcpClient::ReadLn() {
  TTcpConnection& c = Connection();
  c.SetReadTimeout(ReadTimeout);
  c.SetMaxLineLength(MaxLineLength);
  return c.ReadLn();
}

void TTcpClient::WriteLn(const std::string& line) { Connection().WriteLn(line); }

void TTcpClient::Disconnect() {
  if (connection_) connection_->Close();
  connection_.reset();
}

}  // namespace plat
