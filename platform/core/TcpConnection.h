// One connected TCP stream, read and written in lines: the common ground of
// the punch service's connections and the punch client. POSIX sockets; no
// operation ever raises SIGPIPE.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>

namespace plat {

// A failed socket operation; what() is the text shown or sent to the peer,
// such as "Read Timeout" or "Connection Closed Gracefully.".
class ESocketError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr int kDefaultReadTimeoutMs = 60000;
inline constexpr size_t kMaxLineLength = 16384;

// The text of a failed system call: "Socket Error # <errno>: <description>".
std::string SocketErrorText(int err);

class TTcpConnection {
 public:
  using Clock = std::chrono::steady_clock;

  // Takes ownership of a connected socket.
  explicit TTcpConnection(int fd, std::string peerIP = std::string(), int peerPort = 0);
  ~TTcpConnection();
  TTcpConnection(const TTcpConnection&) = delete;
  TTcpConnection& operator=(const TTcpConnection&) = delete;

  // Reads one line: it ends at LF, and a CR just before the LF is dropped.
  // Throws ESocketError with
  //   "Read Timeout" when the line is not complete within the read time-out,
  //   "Connection Closed Gracefully." when the peer closes first (a partial
  //     line without LF is lost),
  //   "Max line length exceeded." when more than MaxLineLength characters
  //     come without LF,
  //   or the text of a socket error.
  std::string ReadLn();
  // Writes the line followed by CR LF. Throws ESocketError.
  void WriteLn(const std::string& line);

  // Milliseconds a whole line may take; 0 or less waits without limit.
  void SetReadTimeout(int ms) { readTimeout_ = ms; }
  int ReadTimeout() const { return readTimeout_; }
  void SetMaxLineLength(size_t n) { maxLineLength_ = n; }
  size_t MaxLineLength() const { return maxLineLength_; }

  const std::string& PeerIP() const { return peerIP_; }
  int PeerPort() const { return peerPort_; }
  bool Connected() const;

  // Ends the exchange politely: nothing more is written, what the peer still
  // sends is read and dropped for a short while (so that the last line
  // written is not lost to a reset), then the socket is closed. Repeating it
  // does nothing.
  void Disconnect();
  // Closes at once.
  void Close();
  // From another thread: shuts the socket down (it stays open), so a read or
  // write blocked on it ends at once.
  void Abort();

  // Waiting for input: from the connection's start (before its greeting)
  // until ReadLn returns a line, and again within every later ReadLn. From
  // another thread, the server asks whether the connection waits and since
  // when: its start, or the start of a later read. Bytes that do not yet
  // complete the line do not end the silence: a client sends its whole
  // line at once, and a peer that trickles bytes is as idle as one that
  // sends none. False while the connection does anything else, and once
  // its wait was ended.
  bool WaitingForInput(Clock::time_point& silentSince) const;
  // From another thread: a connection that still waits since silentSince
  // gives up its wait now, as if the read time-out had passed: its read
  // ends with "Read Timeout" at once (or its next read does). False when it
  // has had its line since, or no longer waits.
  bool EndWait(Clock::time_point silentSince);

  // The exchange is over: the peer has its last line. The server gives the
  // connection's place to another peer now, although the connection still
  // runs (to log, say) until it disconnects. Disconnect and Close end the
  // exchange too, if it has not ended before.
  void EndExchange();
  // Called once, when the exchange ends (the server frees the connection's
  // place with it).
  std::function<void()> OnExchangeEnded;

 private:
  void CloseSocket();
  // ReadLn's steps of the wait: it starts, checks, returns a line. Each
  // throws "Read Timeout" once the server has ended the wait.
  enum class WaitStep { Start, Check, Line };
  void StepWait(WaitStep step);

  mutable std::mutex fdMutex_;  // guards fd_ against Abort from other threads
  // Guards the wait state, which the server reads from its listener thread.
  mutable std::mutex waitMutex_;
  bool waiting_ = true;
  bool waitEnded_ = false;
  Clock::time_point silentSince_ = Clock::now();
  int fd_;
  std::string peerIP_;
  int peerPort_;
  int readTimeout_ = kDefaultReadTimeoutMs;
  size_t maxLineLength_ = kMaxLineLength;
  std::string buffer_;
  bool exchangeEnded_ = false;
};

}  // namespace plat
