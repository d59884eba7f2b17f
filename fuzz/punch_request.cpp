// The punch request: what a client sends to the punch service. The input is
// the bytes of a connection after the greeting; the service reads its line,
// reverses Base64 and the scrambler, requires "password" in front, and
// looks the rest up among the employees (Pat Sample punches into a time
// file, Lee Example has none). It must answer at most one line and close.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/support/EditorCoreFuzz.h"
#include "platform/core/TcpConnection.h"
#include "server/core/PunchService.h"

namespace {

constexpr const char* kTimeFile = "2047.emp";
// The service reads one line of at most 16384 characters, in chunks of
// 4096: what lies beyond this is never read, and sending it could fill the
// socket.
constexpr size_t kMostSent = 32768;
// Pat's time file: IN at 9:00 AM today, OUT at 5:00 PM (still ahead).
constexpr const char* kTimeFileBytes = "46083.3750000000000000\r\n46083.7083333333000001\r\n";

std::unique_ptr<TEditorCore> MakeCore() {
  std::unique_ptr<TEditorCore> core = fuzz::MakeEditorCore();
  core->EmployeeSnapshot->Add("Pat@@Sample@@2047@@1 Main St@@Springfield@@IL@@62701@@E-1@@2047.emp@@1@@12.5@@18.75");
  core->EmployeeSnapshot->Add("Lee@@Example@@8125@@2 Elm St@@Shelbyville@@IL@@62565@@E-2@@8125.emp@@1@@14@@21");
  return core;
}

void SendAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) fuzz::Fail("cannot send the request");
    done += static_cast<size_t>(n);
  }
}

std::string ReceiveAll(int fd) {
  std::string out;
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return out;
    out.append(chunk, static_cast<size_t>(n));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::unique_ptr<TEditorCore> core = MakeCore();
  static TPunchService service(*core);
  // Every punch starts from the same time file.
  fuzz::WriteFile(core->TimeDataDir + kTimeFile, kTimeFileBytes);
  core->LastPunchTime = 0;

  // The whole request is in the socket before the service reads, and the
  // client has finished sending, so nothing waits for the read time-out.
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) fuzz::Fail("no socket pair");
  SendAll(fds[0], fuzz::Bytes(data, std::min(size, kMostSent)));
  ::shutdown(fds[0], SHUT_WR);
  {
    plat::TTcpConnection connection(fds[1], "127.0.0.1", 50000);
    service.TCPServer1Execute(connection);
  }
  const std::string reply = ReceiveAll(fds[0]);
  ::close(fds[0]);

  fuzz::Check(reply.empty() || (reply.size() >= 2 && reply.find("\r\n") == reply.size() - 2),
              "the service answered more than one line");
  return 0;
}
