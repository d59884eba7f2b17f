// A server process killed in the middle of a burst of punches keeps every
// punch it acknowledged, and leaves every time file whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "PunchTestSupport.h"
#include "platform/core/TcpClient.h"

// posix_spawn hands this environment to the punch host, so the child sees the same variables as
// the test.
extern char** environ;

namespace {

using namespace punchtest;

#ifdef VANTOR_PUNCH_HOST

// The punch host as a child process with pipes on its standard input and
// output.
class HostProcess {
 public:
  // If either pipe cannot be made, no child is started and both descriptors stay -1. The O_CLOEXEC
  // flag keeps each pipe end out of the child except the two that dup2 places on its standard
  // input and output.
  HostProcess(const std::string& folder, const std::string& records) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::string program = VANTOR_PUNCH_HOST;
    char* argv[] = {program.data(), const_cast<char*>(folder.c_str()), const_cast<char*>(records.c_str()), nullptr};
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    // The parent keeps only its own ends. Because the child's ends are closed here, a host that
    // dies or never starts gives end of file on stdout_, and ReadPort then answers 0.
    stdin_ = in[1];
    stdout_ = out[0];
  }
  ~HostProcess() {
    Kill();
    if (stdin_ >= 0) ::close(stdin_);
    if (stdout_ >= 0) ::close(stdout_);
  }
  // The port the host printed, or 0.
  int ReadPort() {
    // Reads until the first newline, waiting at most 10 s for each chunk. "PORT 40123\n" gives
    // 40123, while any other first text gives 0.
    std::string text;
    while (text.find('\n') == std::string::npos) {
      pollfd pfd{stdout_, POLLIN, 0};
      if (::poll(&pfd, 1, 10000) <= 0) return 0;
      char buf[64];
      ssize_t n = ::read(stdout_, buf, sizeof buf);
      if (n <= 0) return 0;
      text.append(buf, static_cast<size_t>(n));
    }
    return text.rfind("PORT ", 0) == 0 ? std::atoi(text.c_str() + 5) : 0;
  }
  // The child is reaped after the signal so that no zombie is left behind. Setting pid_ to -1
  // makes a second call, such as the one in the destructor after an explicit Kill, do nothing.
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1;
  int stdout_ = -1;
};

TEST_F(PunchFixture, KilledServerKeepsEveryAcknowledgedPunch) {
  // Two clients punch for Ann, one for Bob.
  const std::string records = ResPath("records.txt");
  plat::TStringList({Record("Ann", "Lee", "a1", "1.emp"), Record("Bob", "Ray", "b2", "2.emp")}).SaveToFile(records);
  WriteTimeFile("1.emp", {});
  WriteTimeFile("2.emp", {});
  HostProcess host(core_->TimeDataDir, records);
  const int port = host.ReadPort();
  ASSERT_GT(port, 0);

  std::atomic<bool> stop{false};
  std::atomic<int> total{0};
  std::mutex mutex;
  std::map<std::string, int> acks;
  std::vector<std::thread> clients;
  // Ann gets two clients and Bob one, so the two clients writing 1.emp compete for one file.
  for (const char* password : {"a1", "a1", "b2"}) {
    clients.emplace_back([&, password] {
      while (!stop) {
        try {
          plat::TTcpClient client;
          client.Port = port;
          client.ReadTimeout = 10000;
          client.Connect();
          // If the greeting is anything but "GoForIt:", this client reconnects without counting a
          // punch.
          if (client.ReadLn() != "GoForIt:") continue;
          client.WriteLn(Request(password));
          const std::string reply = client.ReadLn();
          if (reply.find("successfully checked") == std::string::npos) continue;
          std::lock_guard<std::mutex> lock(mutex);
          ++acks[password];
          ++total;
        } catch (const plat::ESocketError&) {
          // Once the host is killed, every connect fails; the short pause keeps the loop from
          // spinning until stop is set.
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      }
    });
  }
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (total < 60 && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  // The host is killed while the clients are still punching, and only then are they told to stop.
  host.Kill();  // SIGKILL in the middle of the burst
  stop = true;
  for (std::thread& t : clients) t.join();
  ASSERT_GE(total.load(), 60) << "the burst did not get going";

  // The second number is the count of clients sharing that password. Each client can have one
  // punch saved but not yet answered, so with 10 acks, 1.emp may hold 10 to 12 lines.
  const std::map<std::string, std::pair<std::string, int>> files = {{"a1", {"1.emp", 2}}, {"b2", {"2.emp", 1}}};
  for (const auto& [password, file] : files) {
    const std::string bytes = plat::ReadFileBytes(DataPath(file.first));
    EXPECT_TRUE(WellFormedTimeFile(bytes)) << file.first;
    plat::TStringList lines;
    lines.SetText(bytes);
    // Every acknowledged punch is there; at most one more per client was
    // saved but not yet acknowledged when the server died.
    EXPECT_GE(lines.Count(), acks[password]) << file.first;
    EXPECT_LE(lines.Count(), acks[password] + file.second) << file.first;
    for (int i = 0; i < lines.Count(); ++i) {
      // Entries alternate IN ('0') and OUT ('1'), and each line sorts strictly after the one
      // before.
      EXPECT_EQ(lines[i].back(), i % 2 ? '1' : '0') << file.first << " line " << i;
      if (i > 0) {
        EXPECT_LT(lines[i - 1], lines[i]) << file.first << " line " << i;
      }
    }
  }
}

#endif

}  // namespace
