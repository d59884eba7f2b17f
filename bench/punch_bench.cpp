// Punch service figures: runs the real service in-process on loopback and
// punches into time files of 7300 entries, with 1 and with 3 clients at
// once, and with 0, 3 and 200 idle connections held open (peers that
// connect and send nothing, on the punch's own address), and while another
// address opens idle connections at 5 and at 20 a second; measures this
// machine's floor in the same run
// (the same-size file written, flushed and renamed, and a bare loopback
// line exchange) and prints every figure also as a ratio to that floor.
//
//   vantor_punch_bench [folder] [punches per client]
//
// The folder (default: a new one under the current folder, removed at the
// end) should lie on the disk the server's data would use, since flushing
// to disk is most of a punch.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackSupport.h"
#include "common/Base64.h"
#include "common/ScrambleText.h"
#include "common/TimeEntry.h"
#include "platform/core/Files.h"
#include "platform/core/StringList.h"
#include "platform/core/TcpClient.h"
#include "platform/core/TcpConnection.h"
#include "server/core/EditorCore.h"
#include "server/core/PunchService.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kEntries = 7300;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Figures {
  double Rate = 0;  // per second
  double P50 = 0;   // ms
  double P99 = 0;   // ms
};

Figures Summarise(std::vector<double> samples, double wallMs) {
  Figures f;
  if (samples.empty()) return f;
  std::sort(samples.begin(), samples.end());
  auto pick = [&](double q) {
    size_t i = static_cast<size_t>(q * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(i, samples.size() - 1)];
  };
  f.P50 = pick(0.50);
  f.P99 = pick(0.99);
  f.Rate = wallMs > 0 ? 1000.0 * static_cast<double>(samples.size()) / wallMs : 0;
  return f;
}

// Samples of one scenario, gathered over several blocks.
struct Series {
  std::vector<double> Samples;  // ms per run
  double WallMs = 0;
  Figures Result() const { return Summarise(Samples, WallMs); }
};

// Runs `work` `count` times on each of `threads` threads at once, adding
// to the series.
void Measure(Series& series, int threads, int count, const std::function<void(int)>& work) {
  std::vector<std::vector<double>> perThread(static_cast<size_t>(threads));
  std::vector<std::thread> pool;
  const Clock::time_point start = Clock::now();
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      for (int i = 0; i < count; ++i) {
        const Clock::time_point a = Clock::now();
        try {
          work(t);
        } catch (const std::exception& e) {
          std::fprintf(stderr, "failed: %s\n", e.what());
          continue;
        }
        perThread[static_cast<size_t>(t)].push_back(Ms(Clock::now() - a));
      }
    });
  }
  for (std::thread& th : pool) th.join();
  series.WallMs += Ms(Clock::now() - start);
  for (auto& v : perThread) series.Samples.insert(series.Samples.end(), v.begin(), v.end());
}

std::string TimeFileText() {
  plat::TStringList lines;
  const plat::TDateTime start = plat::Now() - kEntries / 2.0 - 1;
  for (int i = 0; i < kEntries; ++i) lines.Add(MakeTimeEntry(start + i * 0.5, i % 2 ? kTimeEntryOut : kTimeEntryIn));
  return lines.Text();
}

// A bare loopback exchange: the listener greets, reads a line, answers and
// closes; no files, no lock, no thread per connection.
class BareServer {
 public:
  BareServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 15);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] {
      for (;;) {
        int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) return;
        plat::TTcpConnection conn(c);
        try {
          conn.WriteLn("GoForIt:");
          conn.WriteLn("reply to " + conn.ReadLn());
        } catch (...) {
        }
        conn.Close();
      }
    });
  }
  ~BareServer() {
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
  }
  int Port() const { return port_; }

 private:
  int fd_;
  int port_;
  std::thread thread_;
};

std::atomic<int> gTurnedAway{0};

// One exchange, up to the server's close. A client that finds the server
// full (it may still be closing this client's previous connection) tries
// again.
void Exchange(int port, const std::string& line, bool expectPunch) {
  for (;;) {
    plat::TTcpClient client;
    client.Port = port;
    client.Connect();
    const std::string greeting = client.ReadLn();
    if (greeting == "Maximum Connections Exceeded.") {
      ++gTurnedAway;
      continue;
    }
    if (greeting != "GoForIt:") throw std::runtime_error("greeting: " + greeting);
    client.WriteLn(line);
    const std::string reply = client.ReadLn();
    if (expectPunch && reply.find("successfully checked") == std::string::npos) throw std::runtime_error(reply);
    try {
      client.ReadLn();
    } catch (const plat::ESocketError&) {
      // closed by the server: the exchange is over
    }
    client.Disconnect();
    return;
  }
}

// Idle peers: connections to the service that send nothing, held open.
class IdlePeers {
 public:
  IdlePeers(int port, int count) : port_(port), fds_(static_cast<size_t>(count), -1) {}
  ~IdlePeers() { Close(); }
  // Opens every connection that is not open, or that the server has ended
  // (turned away, or given way to a punch).
  void TopUp() {
    for (int& fd : fds_) {
      pollfd p{fd, POLLRDHUP, 0};
      if (fd >= 0 && ::poll(&p, 1, 0) == 0) continue;
      if (fd >= 0) ::close(fd);
      fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(static_cast<uint16_t>(port_));
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        throw std::runtime_error("idle peer: " + plat::SocketErrorText(errno));
    }
  }
  void Close() {
    for (int& fd : fds_) {
      if (fd >= 0) ::close(fd);
      fd = -1;
    }
  }

 private:
  int port_;
  std::vector<int> fds_;
};

void Print(const char* name, const Figures& f, const Figures* floor) {
  std::printf("%-34s %9.0f/s %9.3f ms %9.3f ms", name, f.Rate, f.P50, f.P99);
  if (floor) std::printf("   %6.2f %6.2f %6.2f", f.Rate / floor->Rate, f.P50 / floor->P50, f.P99 / floor->P99);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = argc > 1 ? argv[1] : "";
  const int punches = argc > 2 ? std::max(10, std::atoi(argv[2])) : 300;
  const bool ownFolder = folder.empty();
  if (ownFolder) folder = QDir::currentPath().toStdString() + "/punch-bench-" + std::to_string(::getpid());
  if (folder.back() != '/') folder += '/';
  QDir().mkpath(QString::fromStdString(folder));

  try {
    const std::string fileText = TimeFileText();
    TEditorCore core;
    core.TimeDataDir = folder;
    core.ResourceDir = folder;
    core.MaxEntries = kEntries;  // each punch drops one entry and adds one
    core.EmployeeSnapshot = std::make_unique<plat::TStringList>();
    std::vector<std::string> requests;
    for (int i = 0; i < 3; ++i) {
      const std::string n = std::to_string(i + 1);
      core.EmployeeSnapshot->Add("Bench@@Worker" + n + "@@pw" + n + "@@@@@@@@@@E" + n + "@@" + n + ".emp@@1@@10@@15");
      plat::SaveFileAtomically(folder + n + ".emp", fileText);
      requests.push_back(Base64EncodeMime(ScrambleText("password" + std::string("pw") + n, ScrambleStartKey())));
    }
    core.TCPServer1 = std::make_unique<TPunchService>(core);
    core.TCPServer1->BindAddress = "127.0.0.1";
    core.TCPServer1->Start(0);
    const int port = core.TCPServer1->Port();

    // The floor of this machine and the service, measured in alternating
    // blocks so that a disk that slows down or speeds up during the run
    // weighs on both alike.
    const std::string floorPath = folder + "floor.emp";
    BareServer bare;
    Exchange(port, requests[0], true);  // warm-up
    Series fileSeries, netSeries, oneSeries, threeSeries;
    constexpr int kBlock = 10;
    for (int done = 0; done < punches; done += kBlock) {
      const int n = std::min(kBlock, punches - done);
      Measure(fileSeries, 1, n, [&](int) { plat::SaveFileAtomically(floorPath, fileText); });
      Measure(netSeries, 1, n, [&](int) { Exchange(bare.Port(), "line", false); });
      Measure(oneSeries, 1, n, [&](int) { Exchange(port, requests[0], true); });
      Measure(threeSeries, 3, n, [&](int t) { Exchange(port, requests[static_cast<size_t>(t)], true); });
    }

    // Punches while idle peers hold 3 and 200 connections open (with none:
    // the one client's punches above, measured in the same blocks as the
    // floor); before each block, the connections the server ended
    // (turned away, or given way to a punch) are opened again and all are
    // left silent for longer than the grace after which they give way to a
    // newcomer. And right after three idle peers have connected, when a
    // punch waits out the grace.
    const auto settle = std::chrono::milliseconds(core.TCPServer1->IdleGrace + 500);
    Series idle3Series, idle200Series, justMadeSeries;
    for (auto [count, series] : {std::pair{3, &idle3Series}, std::pair{200, &idle200Series}}) {
      IdlePeers idle(port, count);
      for (int b = 0; b < std::max(3, punches / 100); ++b) {
        idle.TopUp();
        std::this_thread::sleep_for(settle);
        Measure(*series, 1, 3, [&](int) { Exchange(port, requests[0], true); });
      }
    }
    for (int i = 0; i < 3; ++i) {
      IdlePeers idle(port, 3);
      idle.TopUp();
      Measure(justMadeSeries, 1, 1, [&](int) { Exchange(port, requests[0], true); });
    }
    // Punches from 127.0.0.1, one every 200 ms, while 127.0.0.2 opens idle
    // connections at 5 and at 20 a second and leaves them open; measured
    // once the attack has held every place for longer than the grace.
    Series attack5Series, attack20Series;
    for (auto [rate, series] : {std::pair{5, &attack5Series}, std::pair{20, &attack20Series}}) {
      testsupport::Attacker attacker(port, {rate, 0, 0}, "127.0.0.2");
      std::this_thread::sleep_for(settle);
      for (int i = 0; i < std::max(20, punches / 15); ++i) {
        Measure(*series, 1, 1, [&](int) { Exchange(port, requests[0], true); });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
      }
    }
    core.StopPunchService();
    const Figures fileFloor = fileSeries.Result();
    const Figures netFloor = netSeries.Result();
    const Figures one = oneSeries.Result();
    const Figures three = threeSeries.Result();
    Figures floor;
    floor.P50 = fileFloor.P50 + netFloor.P50;
    floor.P99 = fileFloor.P99 + netFloor.P99;
    // One file save and one exchange after the other, on average.
    floor.Rate = 1.0 / (1.0 / fileFloor.Rate + 1.0 / netFloor.Rate);

    std::printf("Punch service on loopback, time files of %d entries (%zu bytes), %d punches per client\n", kEntries,
                fileText.size(), punches);
    std::printf("folder: %s\n\n", folder.c_str());
    std::printf("%-34s %11s %12s %12s   %s\n", "", "rate", "p50", "p99", "ratio to floor: rate    p50    p99");
    Print("floor: file write+flush+rename", fileFloor, nullptr);
    Print("floor: bare loopback exchange", netFloor, nullptr);
    Print("floor: both (one punch's floor)", floor, nullptr);
    Print("punch, 1 client, no idle", one, &floor);
    Print("punch, 3 concurrent clients", three, &floor);
    Print("punch, 3 idle connections", idle3Series.Result(), &floor);
    Print("punch, 200 idle connections", idle200Series.Result(), &floor);
    Print("punch, 3 idle connections just made", justMadeSeries.Result(), &floor);
    Print("punch, other address 5 idle/s", attack5Series.Result(), &floor);
    Print("punch, other address 20 idle/s", attack20Series.Result(), &floor);
    std::printf("\nclients turned away for a moment and retried: %d\n", gTurnedAway.load());
    std::printf("goal: punch p50 within 2x the floor (1 client: x%.2f, 3 clients: x%.2f)\n", one.P50 / floor.P50,
                three.P50 / floor.P50);
    std::printf("idle connections give way after %d ms of silence\n", TPunchService::kIdleGrace);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    if (ownFolder) QDir(QString::fromStdString(folder)).removeRecursively();
    return 1;
  }
  if (ownFolder) QDir(QString::fromStdString(folder)).removeRecursively();
  return 0;
}
