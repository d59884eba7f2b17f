#include "platform/core/TcpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

namespace plat {
namespace {

constexpr const char* kMaxConnectionsLine = "Maximum Connections Exceeded.\r\n";

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

ESocketError InvalidPortError(int port) {
  return ESocketError("Could not bind socket. Invalid port number " + std::to_string(port));
}

TTcpServer::~TTcpServer() { Stop(); }

int TTcpServer::ConnectionCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return counted_;
}

void TTcpServer::Start() {
  if (Active()) return;
  if (DefaultPort < 0 || DefaultPort > 65535) throw InvalidPortError(DefaultPort);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(DefaultPort));
  if (::inet_pton(AF_INET, BindAddress.c_str(), &addr.sin_addr) != 1)
    throw ESocketError("Could not bind socket. Invalid address " + BindAddress);

  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw ESocketError("Could not create socket. " + std::string(std::strerror(errno)));
  int on = 1;
  // Lets a restarted server bind while old connections linger in TIME_WAIT;
  // a port that another listener holds is still refused.
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    int err = errno;
    ::close(fd);
    throw ESocketError("Could not bind socket. " + std::string(std::strerror(err)));
  }
  if (::listen(fd, ListenQueue) != 0) {
    int err = errno;
    ::close(fd);
    throw ESocketError("Could not listen on socket. " + std::string(std::strerror(err)));
  }
  sockaddr_in bound{};
  socklen_t len = sizeof bound;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len);
  if (::pipe2(wakeFds_, O_CLOEXEC) != 0) {
    int err = errno;
    ::close(fd);
    throw ESocketError("Could not start the listener. " + std::string(std::strerror(err)));
  }
  boundPort_ = ntohs(bound.sin_port);
  listenFd_ = fd;
  try {
    listener_ = std::thread(&TTcpServer::Listen, this);
  } catch (const std::exception& e) {
    CloseFd(listenFd_);
    CloseFd(wakeFds_[0]);
    CloseFd(wakeFds_[1]);
    boundPort_ = 0;
    throw ESocketError(std::string("Could not start the listener. ") + e.what());
  }
}

void TTcpServer::Listen() {
  for (;;) {
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
    int ready = ::poll(fds, 2, -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) return;  // Stop
    if (fds[0].revents == 0) continue;
    sockaddr_in peer{};
    socklen_t len = sizeof peer;
    int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));  // out of resources: breathe
      continue;
    }
    char ip[INET_ADDRSTRLEN] = "";
    ::inet_ntop(AF_INET, &peer.sin_addr, ip, sizeof ip);
    Accepted(fd, ip, ntohs(peer.sin_port));
  }
}

void TTcpServer::Accepted(int fd, std::string peerIP, int peerPort) {
  ReapFinished();
  std::unique_lock<std::mutex> lock(mutex_);
  if (MaxConnections > 0 && counted_ >= MaxConnections) {
    lock.unlock();
    // The peer has sent nothing yet, so closing right after the line loses
    // nothing; never wait on it here.
    ::send(fd, kMaxConnectionsLine, std::strlen(kMaxConnectionsLine), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
    return;
  }
  auto slot = std::make_unique<Slot>();
  Slot* raw = slot.get();
  raw->Connection = std::make_unique<TTcpConnection>(fd, std::move(peerIP), peerPort);
  // The slot is free as soon as the connection starts to close, so a peer
  // that has seen the end of its exchange can connect again at once.
  raw->Connection->OnDisconnecting = [this] {
    std::lock_guard<std::mutex> guard(mutex_);
    --counted_;
  };
  ++counted_;
  ++running_;
  try {
    raw->Thread = std::thread(&TTcpServer::RunConnection, this, raw);
  } catch (const std::exception&) {
    --counted_;
    --running_;
    raw->Connection->OnDisconnecting = nullptr;
    lock.unlock();
    raw->Connection->Close();
    return;
  }
  slots_.push_back(std::move(slot));
}

void TTcpServer::RunConnection(Slot* slot) {
  TTcpConnection& connection = *slot->Connection;
  try {
    if (OnConnect) OnConnect(connection);
    if (OnExecute && connection.Connected()) OnExecute(connection);
  } catch (...) {
    // A handler's failure ends this connection only.
  }
  try {
    connection.Disconnect();
  } catch (...) {
  }
  std::lock_guard<std::mutex> lock(mutex_);
  slot->Finished = true;
  --running_;
  allFinished_.notify_all();
}

void TTcpServer::ReapFinished() {
  std::vector<std::unique_ptr<Slot>> done;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = slots_.begin(); it != slots_.end();) {
      if ((*it)->Finished) {
        done.push_back(std::move(*it));
        it = slots_.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& slot : done)
    if (slot->Thread.joinable()) slot->Thread.join();
}

bool TTcpServer::Stop() {
  if (!Active()) return true;
  // The listener first, so no new connection comes in.
  char wake = 1;
  while (::write(wakeFds_[1], &wake, 1) < 0 && errno == EINTR) {
  }
  if (listener_.joinable()) listener_.join();
  CloseFd(listenFd_);
  CloseFd(wakeFds_[0]);
  CloseFd(wakeFds_[1]);
  boundPort_ = 0;

  bool inTime;
  std::list<std::unique_ptr<Slot>> slots;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    for (auto& slot : slots_)
      if (!slot->Finished) slot->Connection->Abort();
    inTime = allFinished_.wait_for(lock, std::chrono::milliseconds(TerminateWaitTime > 0 ? TerminateWaitTime : 0),
                                   [this] { return running_ == 0; });
    slots.swap(slots_);
  }
  // Every connection was shut down, so each thread ends; none may outlive
  // the server whose handlers it runs.
  for (auto& slot : slots)
    if (slot->Thread.joinable()) slot->Thread.join();
  return inTime;
}

}  // namespace plat
