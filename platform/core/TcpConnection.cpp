/*
 * Reads and writes CR LF lines over one socket, and keeps a wait state that the server's listener
 * thread inspects and can end. ReadLn buffers received bytes and reports its progress through
 * StepWait, which throws once EndWait has given the wait away. EndWait also shuts the reading
 * side, so a blocked recv returns. Disconnect and Close both run EndExchange, so OnExchangeEnded
 * fires before the socket is closed.
 */
#include "platform/core/TcpConnection.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace plat {
namespace {

using Clock = TTcpConnection::Clock;

// How long Disconnect keeps reading what the peer still sends, and how much.
constexpr int kDrainTimeMs = 500;
// At most 1 MiB is read and dropped, so a peer that keeps sending cannot hold Disconnect open
// beyond it.
constexpr size_t kDrainBytes = 1 << 20;

int MillisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

}  // namespace

std::string SocketErrorText(int err) { return "Socket Error # " + std::to_string(err) + ": " + std::strerror(err); }

TTcpConnection::TTcpConnection(int fd, std::string peerIP, int peerPort)
    : fd_(fd), peerIP_(std::move(peerIP)), peerPort_(peerPort) {}

TTcpConnection::~TTcpConnection() { Close(); }

bool TTcpConnection::Connected() const {
  std::lock_guard<std::mutex> lock(fdMutex_);
  return fd_ >= 0;
}

std::string TTcpConnection::ReadLn() {
  if (fd_ < 0) throw ESocketError("Connection Closed Gracefully.");
  StepWait(WaitStep::Start);
  const bool limited = readTimeout_ > 0;
  // The deadline covers the whole line, not each recv: with 60000 ms, a peer sending one byte a
  // second without LF still times out after a minute.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limited ? readTimeout_ : 0);
  size_t scanned = 0;
  for (;;) {
    // `scanned` skips bytes already searched: after a 4096-byte chunk without LF, the next search
    // starts at 4096.
    size_t lf = buffer_.find('\n', scanned);
    if (lf != std::string::npos) {
      // With the default limit of 16384, a line of 16384 characters before its LF passes and one
      // of 16385 throws.
      if (lf > maxLineLength_) throw ESocketError("Max line length exceeded.");
      StepWait(WaitStep::Line);
      std::string line = buffer_.substr(0, lf);
      buffer_.erase(0, lf + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    }
    scanned = buffer_.size();
    // This is checked before waiting again, so a peer sending without LF is cut off once the
    // buffer passes the limit, not at the time-out.
    if (buffer_.size() > maxLineLength_) throw ESocketError("Max line length exceeded.");

    pollfd pfd{fd_, POLLIN, 0};
    int wait = limited ? MillisecondsLeft(deadline) : -1;
    if (limited && wait == 0) throw ESocketError("Read Timeout");
    int ready = ::poll(&pfd, 1, wait);
    if (ready < 0) {
      if (errno == EINTR) continue;
      throw ESocketError(SocketErrorText(errno));
    }
    if (ready == 0) throw ESocketError("Read Timeout");

    char chunk[4096];
    ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n > 0) {
      StepWait(WaitStep::Check);
      buffer_.append(chunk, static_cast<size_t>(n));
      continue;
    }
    // An ended wait shut the reading side, so the read finds its end.
    StepWait(WaitStep::Check);
    // With no ended wait, zero bytes means the peer closed its side; any partial line left in
    // buffer_ is never returned.
    if (n == 0) throw ESocketError("Connection Closed Gracefully.");
    if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
    throw ESocketError(SocketErrorText(errno));
  }
}

void TTcpConnection::WriteLn(const std::string& line) {
  if (fd_ < 0) throw ESocketError("Not Connected");
  std::string data = line + "\r\n";
  size_t done = 0;
  while (done < data.size()) {
    // A write to a closed peer fails with EPIPE and is thrown instead of raising a signal; send
    // may write only part, so the loop resumes at `done`.
    ssize_t n = ::send(fd_, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw ESocketError(SocketErrorText(errno));
    }
    done += static_cast<size_t>(n);
  }
}

void TTcpConnection::EndExchange() {
  // exchangeEnded_ makes OnExchangeEnded fire at most once, whichever of the handler, Disconnect
  // or Close comes first.
  if (exchangeEnded_) return;
  exchangeEnded_ = true;
  if (OnExchangeEnded) OnExchangeEnded();
}

void TTcpConnection::CloseSocket() {
  std::lock_guard<std::mutex> lock(fdMutex_);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void TTcpConnection::Disconnect() {
  if (fd_ < 0) return;
  EndExchange();
  ::shutdown(fd_, SHUT_WR);
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kDrainTimeMs);
  size_t dropped = 0;
  while (dropped < kDrainBytes) {
    pollfd pfd{fd_, POLLIN, 0};
    int ready = ::poll(&pfd, 1, MillisecondsLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char chunk[4096];
    ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    dropped += static_cast<size_t>(n);
  }
  buffer_.clear();
  CloseSocket();
}

void TTcpConnection::Close() {
  if (fd_ < 0) return;
  EndExchange();
  buffer_.clear();
  CloseSocket();
}

void TTcpConnection::Abort() {
  std::lock_guard<std::mutex> lock(fdMutex_);
  if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

void TTcpConnection::StepWait(WaitStep step) {
  std::lock_guard<std::mutex> lock(waitMutex_);
  // The server has given this connection's place away.
  if (waitEnded_) throw ESocketError("Read Timeout");
  switch (step) {
    case WaitStep::Start:
      // The time is renewed only after a Line step ended the previous wait, so the first ReadLn
      // keeps the time from construction.
      if (waiting_) return;  // still waiting since the connection started
      waiting_ = true;
      break;
    // Received bytes without a LF leave silentSince_ as it was; this step only lets an ended wait
    // throw.
    case WaitStep::Check:
      return;
    case WaitStep::Line:
      waiting_ = false;
      break;
  }
  silentSince_ = Clock::now();
}

bool TTcpConnection::WaitingForInput(Clock::time_point& silentSince) const {
  std::lock_guard<std::mutex> lock(waitMutex_);
  if (!waiting_ || waitEnded_) return false;
  silentSince = silentSince_;
  return true;
}

bool TTcpConnection::EndWait(Clock::time_point silentSince) {
  std::lock_guard<std::mutex> lock(waitMutex_);
  // Comparing silentSince_ ends only the wait the caller saw: if a line arrived and a new read
  // started, the times differ and nothing is ended.
  if (!waiting_ || waitEnded_ || silentSince_ != silentSince) return false;
  // waitEnded_ is never cleared, so every later ReadLn throws "Read Timeout" too.
  waitEnded_ = true;
  // Wakes a read blocked on the socket; writing still works, so the
  // connection can say why it ends.
  std::lock_guard<std::mutex> fdLock(fdMutex_);
  if (fd_ >= 0) ::shutdown(fd_, SHUT_RD);
  return true;
}

}  // namespace plat
