// A TCP listener with one thread per connection: the listener thread
// accepts, and each accepted peer gets a thread that runs OnConnect and then
// OnExecute and closes the connection. Past MaxConnections a peer gets the
// line "Maximum Connections Exceeded." and is dropped, unless a connection
// that only waits in silence gives way to it (IdleGrace). Places are shared
// out by peer address, so that no address's connections can keep another
// address's peers out. IPv4, POSIX sockets.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/TcpConnection.h"

struct pollfd;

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
  // With MaxConnections reached, a connection that waits for input
  // (TTcpConnection::WaitingForInput) and has not had its line for
  // IdleGrace ms gives way to a newcomer: its read ends at once with "Read
  // Timeout" and the newcomer takes its place. While such connections are
  // all younger than that, newcomers wait, as many as ListenQueue. The
  // places and the waiting room are shared out by peer address:
  //   - a waiting peer of the address that holds the fewest places is
  //     served first, and within one address the one waiting longest; a
  //     newcomer never goes ahead of those already waiting;
  //   - the connection that gives way is one of the address holding the
  //     most places, the one silent longest of them;
  //   - an address holding its share of the places and the waiting room
  //     (all of them divided by the addresses present) has its newcomers
  //     turned away with "Maximum Connections Exceeded."; with the waiting
  //     room full, a newcomer of another address takes the place of the
  //     newest waiting peer of the address holding the most.
  // A newcomer that finds every connection busy with its exchange is turned
  // away at once. 0: off, every peer past MaxConnections gets that line at
  // once.
  int IdleGrace = 0;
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
    bool Counted = false;  // holds a place of MaxConnections
  };
  // An accepted peer waiting for a place; the listener thread's alone.
  struct Newcomer {
    int Fd = -1;
    std::string PeerIP;
    int PeerPort = 0;
    bool Watched = true;  // watched for its peer's leaving
  };
  enum class Place { Free, Taken, Wait, Full };

  void Listen();
  void Arrived(Newcomer newcomer);
  // Whether a waiting peer can have a place now: Free, Taken (a silent
  // connection gave way to it), Wait (a connection waits for input but has
  // not been silent long enough) or Full (every connection is busy).
  Place FindPlace();
  // Under mutex_: whether every place is held by a connection busy with
  // its exchange.
  bool AllBusy();
  // Under mutex_ (on the listener thread): whether a newcomer from ip may
  // wait for a place, within its address's share; with the waiting room
  // full, evict is set to the waiting peer that gives way to it.
  bool MayWait(const std::string& ip, size_t& evict) const;
  // Under mutex_ (on the listener thread, which alone reads waiting_):
  // places held by connections from ip; with the peers from ip that wait
  // (Holds); the addresses that hold places or wait, ip among them; the
  // index in waiting_ of the peer to serve next.
  int HeldBy(const std::string& ip) const;
  int Holds(const std::string& ip) const;
  int AddressesWith(const std::string& ip) const;
  size_t NextToServe() const;
  // Milliseconds until the connection silent longest may give way (a grace
  // when none waits for input).
  int MsUntilGiveWay();
  // Under mutex_: the counted connection waiting for input that has been
  // silent longest, and since when; nullptr for none.
  Slot* LongestSilent(TTcpConnection::Clock::time_point& silentSince);
  // Under mutex_: the counted connection that gives way to a waiting peer:
  // of those silent for IdleGrace, one of the address holding the most
  // places, the one silent longest of them; nullptr for none.
  Slot* GivesWay(TTcpConnection::Clock::time_point& silentSince);
  void Serve(Newcomer newcomer);
  void TurnAway(Newcomer& newcomer);
  void RunConnection(Slot* slot);
  // Serves waiting newcomers, in their turn, while places can be had.
  void ServeWaiting();
  // Drops the waiting newcomers whose peers left (fds: the last poll's).
  void DropLeavers(const std::vector<pollfd>& fds);
  void ReapFinished();
  // Under mutex_: the listener looks at the places again.
  void Wake();

  int listenFd_ = -1;
  int wakeFds_[2] = {-1, -1};
  int boundPort_ = 0;
  std::thread listener_;
  std::atomic<bool> stopping_{false};
  std::vector<Newcomer> waiting_;  // oldest first; the listener thread's alone

  mutable std::mutex mutex_;
  std::condition_variable allFinished_;
  std::list<std::unique_ptr<Slot>> slots_;
  int counted_ = 0;  // connections holding a slot of MaxConnections
  int running_ = 0;  // connection threads not yet finished
  // Set before a newcomer starts to wait, cleared when none waits: a
  // connection that frees its place then wakes the listener.
  bool newcomersWait_ = false;
};

// The error of a port no listener can bind: "Could not bind socket. Invalid
// port number <port>".
ESocketError InvalidPortError(int port);

}  // namespace plat
