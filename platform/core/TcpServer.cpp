#include "platform/core/TcpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

namespace plat {
namespace {

using Clock = TTcpConnection::Clock;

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
  // Non-blocking, so that a connection thread that frees a place never
  // waits on it.
  if (::pipe2(wakeFds_, O_CLOEXEC | O_NONBLOCK) != 0) {
    int err = errno;
    ::close(fd);
    throw ESocketError("Could not start the listener. " + std::string(std::strerror(err)));
  }
  boundPort_ = ntohs(bound.sin_port);
  listenFd_ = fd;
  stopping_ = false;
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
  std::vector<pollfd> fds;
  for (;;) {
    fds.assign({{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}});
    // A waiting newcomer is watched for its peer's leaving.
    for (const Newcomer& n : waiting_) fds.push_back({n.Watched ? n.Fd : -1, POLLRDHUP, 0});
    int ready = ::poll(fds.data(), fds.size(), waiting_.empty() ? -1 : MsUntilGiveWay());
    if (ready < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) {
      char drained[64];
      while (::read(wakeFds_[0], drained, sizeof drained) > 0) {
      }
      if (stopping_) return;
    }
    ReapFinished();
    DropLeavers(fds);
    if (fds[0].revents != 0) {
      sockaddr_in peer{};
      socklen_t len = sizeof peer;
      int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC);
      if (fd >= 0) {
        char ip[INET_ADDRSTRLEN] = "";
        ::inet_ntop(AF_INET, &peer.sin_addr, ip, sizeof ip);
        Arrived(Newcomer{fd, ip, ntohs(peer.sin_port)});
      } else if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));  // out of resources: breathe
      }
    }
    ServeWaiting();
  }
}

void TTcpServer::Arrived(Newcomer newcomer) {
  if (IdleGrace <= 0 || MaxConnections <= 0) {
    if (FindPlace() == Place::Free)
      Serve(std::move(newcomer));
    else
      TurnAway(newcomer);
    return;
  }
  size_t evict = waiting_.size();
  bool mayWait;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    mayWait = !AllBusy() && MayWait(newcomer.PeerIP, evict);
  }
  if (!mayWait) {
    TurnAway(newcomer);
    return;
  }
  if (evict < waiting_.size()) {
    TurnAway(waiting_[evict]);
    waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(evict));
  }
  waiting_.push_back(std::move(newcomer));
  ServeWaiting();
}

bool TTcpServer::AllBusy() {
  Clock::time_point since;
  return counted_ >= MaxConnections && !LongestSilent(since);
}

bool TTcpServer::MayWait(const std::string& ip, size_t& evict) const {
  // Each address present may hold its share of the places and the waiting
  // room together; past it, its newcomers are turned away.
  const int room = MaxConnections + std::max(1, ListenQueue);
  const int addresses = AddressesWith(ip);
  const int mine = Holds(ip);
  if (mine >= (room + addresses - 1) / addresses) return false;
  if (waiting_.size() < static_cast<size_t>(std::max(1, ListenQueue))) return true;
  // The waiting room is full: the newest waiting peer of the address
  // holding the most gives way, when that address holds more than the
  // newcomer's would after it.
  int most = mine + 1;
  for (size_t i = waiting_.size(); i-- > 0;) {
    if (waiting_[i].PeerIP == ip) continue;
    if (const int holds = Holds(waiting_[i].PeerIP); holds > most) {
      most = holds;
      evict = i;
    }
  }
  return evict < waiting_.size();
}

int TTcpServer::HeldBy(const std::string& ip) const {
  int held = 0;
  for (const auto& slot : slots_)
    if (slot->Counted && slot->Connection->PeerIP() == ip) ++held;
  return held;
}

int TTcpServer::Holds(const std::string& ip) const {
  int holds = HeldBy(ip);
  for (const Newcomer& n : waiting_)
    if (n.PeerIP == ip) ++holds;
  return holds;
}

int TTcpServer::AddressesWith(const std::string& ip) const {
  std::vector<const std::string*> seen{&ip};
  auto see = [&seen](const std::string& other) {
    if (std::none_of(seen.begin(), seen.end(), [&](const std::string* s) { return *s == other; }))
      seen.push_back(&other);
  };
  for (const auto& slot : slots_)
    if (slot->Counted) see(slot->Connection->PeerIP());
  for (const Newcomer& n : waiting_) see(n.PeerIP);
  return static_cast<int>(seen.size());
}

size_t TTcpServer::NextToServe() const {
  // The address holding the fewest places goes first; among equals, and
  // within one address, the peer waiting longest.
  size_t next = 0;
  int fewest = HeldBy(waiting_[0].PeerIP);
  for (size_t i = 1; i < waiting_.size() && fewest > 0; ++i) {
    const int held = HeldBy(waiting_[i].PeerIP);
    if (held < fewest) {
      fewest = held;
      next = i;
    }
  }
  return next;
}

TTcpServer::Slot* TTcpServer::LongestSilent(Clock::time_point& silentSince) {
  Slot* silent = nullptr;
  for (auto& slot : slots_) {
    Clock::time_point since;
    if (slot->Counted && slot->Connection->WaitingForInput(since) && (!silent || since < silentSince)) {
      silent = slot.get();
      silentSince = since;
    }
  }
  return silent;
}

TTcpServer::Slot* TTcpServer::GivesWay(Clock::time_point& silentSince) {
  const Clock::time_point graceStart = Clock::now() - std::chrono::milliseconds(IdleGrace);
  Slot* chosen = nullptr;
  int chosenHeld = 0;
  for (auto& slot : slots_) {
    Clock::time_point since;
    if (!slot->Counted || !slot->Connection->WaitingForInput(since) || since > graceStart) continue;
    const int held = HeldBy(slot->Connection->PeerIP());
    if (!chosen || held > chosenHeld || (held == chosenHeld && since < silentSince)) {
      chosen = slot.get();
      chosenHeld = held;
      silentSince = since;
    }
  }
  return chosen;
}

TTcpServer::Place TTcpServer::FindPlace() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (MaxConnections <= 0 || counted_ < MaxConnections) return Place::Free;
  if (IdleGrace <= 0) return Place::Full;
  // Until a place is had, a connection that frees one wakes the listener.
  newcomersWait_ = true;
  for (;;) {
    Clock::time_point since;
    Slot* silent = GivesWay(since);
    if (!silent) return LongestSilent(since) ? Place::Wait : Place::Full;
    if (silent->Connection->EndWait(since)) {
      silent->Counted = false;
      --counted_;
      return Place::Taken;
    }
    // It has just had its line: look again.
  }
}

int TTcpServer::MsUntilGiveWay() {
  std::lock_guard<std::mutex> lock(mutex_);
  Clock::time_point since;
  // With every connection busy, a place comes free with a wake; look again
  // after a grace all the same, in case one starts to wait again.
  if (!LongestSilent(since)) return std::max(IdleGrace, 1);
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        since + std::chrono::milliseconds(IdleGrace) - Clock::now())
                        .count();
  return left < 0 ? 0 : static_cast<int>(left) + 1;
}

void TTcpServer::ServeWaiting() {
  while (!waiting_.empty()) {
    const Place place = FindPlace();
    if (place != Place::Free && place != Place::Taken) return;
    size_t next;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      next = NextToServe();
    }
    Newcomer served = std::move(waiting_[next]);
    waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(next));
    Serve(std::move(served));
  }
  std::lock_guard<std::mutex> lock(mutex_);
  newcomersWait_ = false;
}

void TTcpServer::DropLeavers(const std::vector<pollfd>& fds) {
  // fds holds the waiting newcomers from index 2 on, in order; newcomers
  // join only at the end, after the poll.
  size_t kept = 0;
  for (size_t i = 0; i < waiting_.size(); ++i) {
    Newcomer& n = waiting_[i];
    const short revents = i + 2 < fds.size() ? fds[i + 2].revents : 0;
    if (revents != 0) {
      char c;
      // Left without a word: nothing to serve. A peer that sent all it
      // had and closed its side is served all the same; it is no longer
      // watched.
      if (::recv(n.Fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) <= 0) {
        ::close(n.Fd);
        continue;
      }
      n.Watched = false;
    }
    if (kept != i) waiting_[kept] = std::move(n);
    ++kept;
  }
  waiting_.resize(kept);
}

void TTcpServer::Serve(Newcomer newcomer) {
  auto slot = std::make_unique<Slot>();
  Slot* raw = slot.get();
  raw->Connection = std::make_unique<TTcpConnection>(newcomer.Fd, std::move(newcomer.PeerIP), newcomer.PeerPort);
  // The place is free as soon as the exchange is over, so a peer that has
  // seen the end of its exchange can connect again at once.
  raw->Connection->OnExchangeEnded = [this, raw] {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!raw->Counted) return;  // it gave way to a newcomer before
    raw->Counted = false;
    --counted_;
    if (newcomersWait_) Wake();  // for the place
  };
  std::unique_lock<std::mutex> lock(mutex_);
  raw->Counted = true;
  ++counted_;
  ++running_;
  try {
    raw->Thread = std::thread(&TTcpServer::RunConnection, this, raw);
  } catch (const std::exception&) {
    raw->Counted = false;
    --counted_;
    --running_;
    raw->Connection->OnExchangeEnded = nullptr;
    lock.unlock();
    raw->Connection->Close();
    return;
  }
  slots_.push_back(std::move(slot));
}

void TTcpServer::TurnAway(Newcomer& newcomer) {
  // The peer has sent nothing yet, so closing right after the line loses
  // nothing; never wait on it here.
  ::send(newcomer.Fd, kMaxConnectionsLine, std::strlen(kMaxConnectionsLine), MSG_NOSIGNAL | MSG_DONTWAIT);
  ::shutdown(newcomer.Fd, SHUT_WR);
  CloseFd(newcomer.Fd);
}

void TTcpServer::Wake() {
  char wake = 1;
  if (wakeFds_[1] >= 0) (void)!::write(wakeFds_[1], &wake, 1);  // a full pipe wakes all the same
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
  stopping_ = true;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Wake();
  }
  if (listener_.joinable()) listener_.join();
  CloseFd(listenFd_);
  for (Newcomer& n : waiting_) CloseFd(n.Fd);
  waiting_.clear();
  boundPort_ = 0;

  bool inTime;
  std::list<std::unique_ptr<Slot>> slots;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // Connection threads wake the listener no more.
    CloseFd(wakeFds_[0]);
    CloseFd(wakeFds_[1]);
    newcomersWait_ = false;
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
