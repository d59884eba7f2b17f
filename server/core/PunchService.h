// The punch service: the server's TCP component TCPServer1. A listener on
// the option PortNumber with one thread per connection (at most 3); each
// connection greets, reads one punch request, answers one line and closes.
// A connection that has not sent its request within a few seconds gives its
// place to a peer that finds the three taken, and the places are shared out
// by peer address, so that idle peers never hold the clock.
// The punch itself and the logs are TEditorCore's (ServerCheckPassword,
// AddToErrorLog, AddToConnectionLog).
#pragma once

#include <atomic>
#include <string>

#include "platform/core/TcpServer.h"

class TEditorCore;

class TPunchService {
 public:
  explicit TPunchService(TEditorCore& core);
  ~TPunchService();
  TPunchService(const TPunchService&) = delete;
  TPunchService& operator=(const TPunchService&) = delete;

  // Settings; change them while the service is stopped.
  std::string BindAddress = "0.0.0.0";
  // Time a connection has to send its request line, in ms.
  std::atomic<int> ReadTimeout{plat::kDefaultReadTimeoutMs};
  // Silence in ms after which a connection waiting for its request gives
  // way to a newcomer (plat::TTcpServer::IdleGrace): far longer than a
  // punch client takes to answer the greeting.
  int IdleGrace = kIdleGrace;
  static constexpr int kIdleGrace = 3000;
  static constexpr int kListenQueue = 15;

  // Listens on the port (0: a free port the system picks). Throws
  // plat::ESocketError with the error text.
  void Start(int port);
  // Ends every connection and the listener; no thread of the service runs
  // afterwards. Answers false when the connection threads needed longer
  // than the 5000 ms wait. Never call it while holding ServerLock.
  bool Stop();
  bool Active() const { return server_.Active(); }
  int Port() const { return server_.BoundPort(); }
  int MaxConnections() const { return server_.MaxConnections; }

  // Per connection, on its own thread:
  // greets with "GoForIt:".
  void TCPServer1Connect(plat::TTcpConnection& connection);
  // one exchange: the request line, the punch, the reply, the logs; then
  // disconnects.
  void TCPServer1Execute(plat::TTcpConnection& connection);

 private:
  std::string LogLine(const plat::TTcpConnection& connection, const std::string& text) const;

  TEditorCore& core_;
  plat::TTcpServer server_;
};

// A time file named in an employee record must be digits followed by
// ".emp": nothing else may name a file under the time-data folder.
bool IsTimeFileName(const std::string& name);
