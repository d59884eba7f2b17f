#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackSupport.h"
#include "platform/core/TcpClient.h"
#include "platform/core/TcpServer.h"

namespace {

using plat::ESocketError;
using plat::TTcpClient;
using plat::TTcpConnection;
using plat::TTcpServer;

// A loopback server on a port the system picks; its execute handler reads
// one line and answers what it got, or "ERR " and the error text.
class EchoServer {
 public:
  explicit EchoServer(int readTimeoutMs = 5000, int maxConnections = 0, int idleGraceMs = 0, int listenQueue = 15) {
    server.BindAddress = "127.0.0.1";
    server.MaxConnections = maxConnections;
    server.IdleGrace = idleGraceMs;
    server.ListenQueue = listenQueue;
    server.OnConnect = [](TTcpConnection& c) { c.WriteLn("HELLO"); };
    server.OnExecute = [readTimeoutMs](TTcpConnection& c) {
      c.SetReadTimeout(readTimeoutMs);
      std::string answer;
      try {
        answer = "GOT " + c.ReadLn();
      } catch (const ESocketError& e) {
        answer = std::string("ERR ") + e.what();
      }
      try {
        c.WriteLn(answer);
      } catch (const ESocketError&) {
        // the peer is gone: nothing to answer
      }
      c.Disconnect();
    };
    server.Start();
  }
  TTcpServer server;
};

// The shared loopback client with the checks of these tests: the connection
// succeeds, every byte goes out, and reading ends at the server's close.
class RawClient : public testsupport::LoopbackClient {
 public:
  explicit RawClient(int port) : LoopbackClient(port, 5000, 1 << 20) { EXPECT_TRUE(Connected()); }
  void Send(const std::string& bytes) { EXPECT_TRUE(LoopbackClient::Send(bytes)); }
  std::vector<std::string> ReadAll() {
    std::vector<std::string> lines = LoopbackClient::ReadAll();
    EXPECT_EQ(LastError(), "Connection Closed Gracefully.");
    return lines;
  }
};

struct LineCase {
  const char* Name;
  std::string Sent;
  bool HalfClose;
  std::string Answer;
};

TEST(TcpTest, LineReadingTable) {
  EchoServer echo;
  const std::string longest(plat::kMaxLineLength, 'a');
  const LineCase cases[] = {
      {"crlf", "abc\r\n", false, "GOT abc"},
      {"lf only", "abc\n", false, "GOT abc"},
      {"only the cr before lf goes", "a\rb\r\r\n", false, "GOT a\rb\r"},
      {"empty line", "\r\n", false, "GOT "},
      {"first of two lines", "one\r\ntwo\r\n", false, "GOT one"},
      {"longest line", longest + "\n", false, "GOT " + longest},
      {"one too long", longest + "b\n", false, "ERR Max line length exceeded."},
      {"too long without lf", std::string(40000, 'x'), false, "ERR Max line length exceeded."},
      {"no lf before close", "abc", true, "ERR Connection Closed Gracefully."},
      {"bytes above 127", "\xE9\xFF\x80\r\n", false, "GOT \xE9\xFF\x80"},
  };
  for (const LineCase& c : cases) {
    RawClient client(echo.server.BoundPort());
    EXPECT_EQ(client.ReadLn(), "HELLO") << c.Name;
    client.Send(c.Sent);
    if (c.HalfClose) client.HalfClose();
    std::vector<std::string> lines = client.ReadAll();
    ASSERT_EQ(lines.size(), 1u) << c.Name;
    EXPECT_EQ(lines[0], c.Answer) << c.Name;
  }
}

TEST(TcpTest, LineSplitAcrossWritesIsOneLine) {
  EchoServer echo;
  RawClient client(echo.server.BoundPort());
  EXPECT_EQ(client.ReadLn(), "HELLO");
  client.Send("pass");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  client.Send("word\r");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  client.Send("\n");
  EXPECT_EQ(client.ReadAll(), std::vector<std::string>{"GOT password"});
}

TEST(TcpTest, SilentPeerGetsReadTimeout) {
  EchoServer echo(/*readTimeoutMs=*/150);
  RawClient client(echo.server.BoundPort());
  EXPECT_EQ(client.ReadLn(), "HELLO");
  EXPECT_EQ(client.ReadAll(), std::vector<std::string>{"ERR Read Timeout"});
}

TEST(TcpTest, ClientReadTimesOut) {
  TTcpServer quiet;
  quiet.BindAddress = "127.0.0.1";
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  quiet.OnExecute = [released](TTcpConnection&) { released.wait(); };
  quiet.Start();
  TTcpClient client;
  client.Port = quiet.BoundPort();
  client.ReadTimeout = 100;
  client.Connect();
  try {
    client.ReadLn();
    ADD_FAILURE() << "no time-out";
  } catch (const ESocketError& e) {
    EXPECT_STREQ(e.what(), "Read Timeout");
  }
  release.set_value();
}

TEST(TcpTest, FourthPeerIsTurnedAwayAndSlotsComeBack) {
  EchoServer echo(5000, /*maxConnections=*/3);
  std::vector<std::unique_ptr<RawClient>> held;
  for (int i = 0; i < 3; ++i) {
    held.push_back(std::make_unique<RawClient>(echo.server.BoundPort()));
    EXPECT_EQ(held.back()->ReadLn(), "HELLO");
  }
  EXPECT_EQ(echo.server.ConnectionCount(), 3);
  {
    RawClient fourth(echo.server.BoundPort());
    EXPECT_EQ(fourth.ReadAll(), std::vector<std::string>{"Maximum Connections Exceeded."});
  }
  // One exchange ends; once its peer has seen the end, a new peer is served.
  held[0]->Send("done\r\n");
  EXPECT_EQ(held[0]->ReadAll(), std::vector<std::string>{"GOT done"});
  RawClient next(echo.server.BoundPort());
  EXPECT_EQ(next.ReadLn(), "HELLO");
  next.Send("x\n");
  EXPECT_EQ(next.ReadAll(), std::vector<std::string>{"GOT x"});
}

// Connections busy with their exchange (their line read) never give way,
// however long they have been silent: a fourth peer is turned away at once.
TEST(TcpTest, BusyConnectionsNeverGiveWay) {
  std::mutex mutex;
  std::condition_variable changed;
  int inside = 0;
  bool release = false;
  TTcpServer server;
  server.BindAddress = "127.0.0.1";
  server.MaxConnections = 3;
  server.IdleGrace = 50;
  server.OnConnect = [](TTcpConnection& c) { c.WriteLn("HELLO"); };
  server.OnExecute = [&](TTcpConnection& c) {
    const std::string line = c.ReadLn();
    std::unique_lock<std::mutex> lock(mutex);
    ++inside;
    changed.notify_all();
    changed.wait(lock, [&] { return release; });
    lock.unlock();
    c.WriteLn("GOT " + line);
  };
  server.Start();
  std::vector<std::unique_ptr<RawClient>> busy;
  for (int i = 0; i < 3; ++i) {
    busy.push_back(std::make_unique<RawClient>(server.BoundPort()));
    EXPECT_EQ(busy.back()->ReadLn(), "HELLO");
    busy.back()->Send("busy\r\n");
  }
  {
    std::unique_lock<std::mutex> lock(mutex);
    // Not fatal: the handlers must be released below, or the server's stop
    // would wait for them for ever.
    EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(10), [&] { return inside == 3; }));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // silent for longer than the grace
  {
    RawClient fourth(server.BoundPort());
    EXPECT_EQ(fourth.ReadAll(), std::vector<std::string>{"Maximum Connections Exceeded."});
  }
  {
    std::lock_guard<std::mutex> lock(mutex);
    release = true;
  }
  changed.notify_all();
  for (auto& c : busy) EXPECT_EQ(c->ReadAll(), std::vector<std::string>{"GOT busy"});
}

// Newcomers that find the places held by connections not yet silent for
// the grace wait for a place in their turn, the one waiting longest first,
// as many as ListenQueue; past that a newcomer of the same address is
// turned away. A waiting peer that hangs up frees its waiting place at
// once. The connections waiting for input keep their places meanwhile.
TEST(TcpTest, NewcomersWaitForAPlaceInTheirTurn) {
  EchoServer echo(/*readTimeoutMs=*/60000, /*maxConnections=*/3, /*idleGraceMs=*/60000, /*listenQueue=*/2);
  const int port = echo.server.BoundPort();
  std::vector<std::unique_ptr<RawClient>> held;
  for (int i = 0; i < 3; ++i) {
    held.push_back(std::make_unique<RawClient>(port));
    EXPECT_EQ(held.back()->ReadLn(), "HELLO");
  }
  auto leaver = std::make_unique<RawClient>(port);
  RawClient oldest(port);
  {
    RawClient full(port);
    EXPECT_EQ(full.ReadAll(), std::vector<std::string>{"Maximum Connections Exceeded."});
  }
  leaver.reset();  // hangs up while it waits: its waiting place is free
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  RawClient newer(port);
  held[0]->Send("a\n");
  EXPECT_EQ(held[0]->ReadAll(), std::vector<std::string>{"GOT a"});
  EXPECT_EQ(oldest.ReadLn(), "HELLO");
  held[1]->Send("b\n");
  EXPECT_EQ(held[1]->ReadAll(), std::vector<std::string>{"GOT b"});
  EXPECT_EQ(newer.ReadLn(), "HELLO");
  held[2]->Send("c\n");
  EXPECT_EQ(held[2]->ReadAll(), std::vector<std::string>{"GOT c"});
}

// A connection whose line is not complete is silent from its greeting on,
// however often bytes trickle in: a newcomer that finds the places held by
// such connections gets the place of the one greeted first once the grace
// has passed. Its line, completed late, is never read.
TEST(TcpTest, TricklingBytesDoNotKeepAPlace) {
  EchoServer echo(/*readTimeoutMs=*/60000, /*maxConnections=*/3, /*idleGraceMs=*/300);
  const int port = echo.server.BoundPort();
  std::vector<std::unique_ptr<RawClient>> tricklers;
  for (int i = 0; i < 3; ++i) {
    tricklers.push_back(std::make_unique<RawClient>(port));
    EXPECT_EQ(tricklers.back()->ReadLn(), "HELLO");
  }
  const auto start = std::chrono::steady_clock::now();
  // Stopped and joined however the test ends.
  std::jthread trickle([&](std::stop_token stop) {
    while (!stop.stop_requested()) {
      for (auto& t : tricklers) (void)t->LoopbackClient::Send("x");
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  RawClient newcomer(port);
  EXPECT_EQ(newcomer.ReadLn(), "HELLO");
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
  trickle.request_stop();
  trickle.join();
  EXPECT_EQ(tricklers[0]->ReadAll(), std::vector<std::string>{"ERR Read Timeout"});
  newcomer.Send("punch\r\n");
  EXPECT_EQ(newcomer.ReadAll(), std::vector<std::string>{"GOT punch"});
  tricklers[1]->Send("\n");
  const std::vector<std::string> late = tricklers[1]->ReadAll();
  ASSERT_EQ(late.size(), 1u);
  EXPECT_EQ(late[0].rfind("GOT xx", 0), 0u) << late[0];
}

TEST(TcpTest, StopEndsBlockedReadsAndLeavesNoThread) {
  std::atomic<int> inside{0}, ended{0};
  auto server = std::make_unique<TTcpServer>();
  server->BindAddress = "127.0.0.1";
  server->OnExecute = [&](TTcpConnection& c) {
    c.SetReadTimeout(60000);
    inside++;
    try {
      c.ReadLn();
    } catch (const ESocketError&) {
    }
    ended++;
  };
  server->Start();
  std::vector<std::unique_ptr<RawClient>> clients;
  for (int i = 0; i < 3; ++i) clients.push_back(std::make_unique<RawClient>(server->BoundPort()));
  while (inside.load() < 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(server->Stop());  // within the 5000 ms wait
  EXPECT_EQ(ended.load(), 3);
  EXPECT_FALSE(server->Active());
  EXPECT_EQ(server->ConnectionCount(), 0);
  // Stopping twice, and destroying, are harmless.
  EXPECT_TRUE(server->Stop());
  server.reset();
}

TEST(TcpTest, StopAndStartAgain) {
  EchoServer echo;
  EXPECT_TRUE(echo.server.Stop());
  echo.server.DefaultPort = 0;
  echo.server.Start();
  RawClient client(echo.server.BoundPort());
  EXPECT_EQ(client.ReadLn(), "HELLO");
}

TEST(TcpTest, PortInUseGivesClearBindError) {
  EchoServer first;
  TTcpServer second;
  second.BindAddress = "127.0.0.1";
  second.DefaultPort = first.server.BoundPort();
  try {
    second.Start();
    FAIL() << "second bind succeeded";
  } catch (const ESocketError& e) {
    EXPECT_STREQ(e.what(), "Could not bind socket. Address already in use");
  }
  EXPECT_FALSE(second.Active());
  second.DefaultPort = 70000;
  EXPECT_THROW(second.Start(), ESocketError);
}

TEST(TcpTest, WritingToAGonePeerRaisesNoSignal) {
  std::promise<std::string> result;
  TTcpServer server;
  server.BindAddress = "127.0.0.1";
  std::promise<void> peerGone;
  std::shared_future<void> gone = peerGone.get_future().share();
  server.OnExecute = [&](TTcpConnection& c) {
    gone.wait();
    try {
      for (int i = 0; i < 1000; ++i) c.WriteLn(std::string(1000, 'z'));
      result.set_value("no error");
    } catch (const ESocketError& e) {
      result.set_value(e.what());
    }
  };
  server.Start();
  {
    RawClient client(server.BoundPort());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  peerGone.set_value();
  const std::string text = result.get_future().get();  // the process is still alive
  EXPECT_EQ(text.rfind("Socket Error # ", 0), 0u) << text;
}

TEST(TcpTest, ClientErrors) {
  // A port nobody listens on.
  int port = 0;
  const int fd = testsupport::BindRefusingLoopbackPort(port);
  ASSERT_NE(port, 0);

  TTcpClient client;
  client.Port = port;
  try {
    client.Connect();
    FAIL() << "connected";
  } catch (const ESocketError& e) {
    EXPECT_NE(std::string(e.what()).find("Connection refused"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(client.Connected());
  EXPECT_THROW(client.ReadLn(), ESocketError);
  ::close(fd);
}

TEST(TcpTest, ClientExchangeAndPeerAddress) {
  std::promise<std::string> peer;
  TTcpServer server;
  server.BindAddress = "127.0.0.1";
  server.OnConnect = [&](TTcpConnection& c) {
    peer.set_value(c.PeerIP() + ":" + std::to_string(c.PeerPort()));
    c.WriteLn("GoForIt:");
  };
  server.OnExecute = [](TTcpConnection& c) {
    c.WriteLn("echo " + c.ReadLn());
    c.Disconnect();
  };
  server.Start();
  TTcpClient client;
  client.Port = server.BoundPort();
  client.Connect();
  EXPECT_EQ(client.ReadLn(), "GoForIt:");
  client.WriteLn("hi");
  EXPECT_EQ(client.ReadLn(), "echo hi");
  EXPECT_EQ(peer.get_future().get().rfind("127.0.0.1:", 0), 0u);
  EXPECT_THROW(client.ReadLn(), ESocketError);  // closed by the server
  client.Disconnect();
  EXPECT_FALSE(client.Connected());
}

}  // namespace
