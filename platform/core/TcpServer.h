// A TCP listener with one thread per connection: the listener thread
// accepts, and each accepted peer gets a thread that runs OnConnect and then
// OnExecute and closes the connection. Past MaxConnections a peer gets the
// line "Maximum Connections Exceeded." and is dropped. IPv4, POSIX sockets.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/TcpConnection.h"

namespace plat {

class TTcpServer {
 public:
  using Handler = std::function<void(TTcpConnection&)>;

  TTcpServer() = default;
  ~TTcpServer();  // stops
  TTcpServer(const TTcpServer&) = delete;
  TTcpServer& operator=(const TTcpServer&) = delete;

  // Settings; change them only while the server is stopped.
  std::string BindAddress = "0.0.0.0";  // dotted IPv4 address
  int DefaultPort = 0;                  // 0: a free port the system picks
  int ListenQueue = 15;
  int MaxConnections = 0;        // 0: no limit
  int TerminateWaitTime = 5000;  // ms Stop waits for the connection threads
  // Run on the connection's thread; an exception they raise ends the
  // connection and goes no further.
  Handler OnConnect;
  Handler OnExecute;

  // Binds and listens; throws ESocketError ("Could not bind socket. Address
  // already in use", InvalidPortError, ...). Starting a running server does
  // nothing.
  void Start();
  // Stops listening, shuts every open connection down (so blocked reads and
  // writes end) and waits for the connection threads: no thread of this
  // server runs afterwards. Answers false when they took longer than
  // TerminateWaitTime (they are waited for all the same).
  // Must not be called from a handler.
  bool Stop();

  bool Active() const { return listenFd_ >= 0; }
  // The port actually bound (useful with DefaultPort 0); 0 while stopped.
  int BoundPort() const { return boundPort_; }
  // Connections that currently count against MaxConnections.
  int ConnectionCount() const;

 private:
  struct Slot {
    std::unique_ptr<TTcpConnection> Connection;
    std::thread Thread;
    bool Finished = false;
  };

  void Listen();
  void Accepted(int fd, std::string peerIP, int peerPort);
  void RunConnection(Slot* slot);
  void ReapFinished();

  int listenFd_ = -1;
  int wakeFds_[2] = {-1, -1};
  int boundPort_ = 0;
  std::thread listener_;

  mutable std::mutex mutex_;
  std::condition_variable allFinished_;
  std::list<std::unique_ptr<Slot>> slots_;
  int counted_ = 0;  // connections holding a slot of MaxConnections
  int running_ = 0;  // connection threads not yet finished
};

// The error of a port no listener can bind: "Could not bind socket. Invalid
// port number <port>".
ESocketError InvalidPortError(int port);

}  // namespace plat
