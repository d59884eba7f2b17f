// The punch service: the TCP exchange of a punch, the punch into the
// employee's time file, and the error and connection logs.
#include "server/core/PunchService.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string_view>
#include <vector>

#include "common/Base64.h"
#include "common/ScrambleText.h"
#include "common/TimeEntry.h"
#include "platform/core/Ansi.h"
#include "platform/core/DateTime.h"
#include "platform/core/Files.h"
#include "platform/core/StringList.h"
#include "server/core/EditorCore.h"

namespace {

constexpr const char* kNotValidPassword = "Not a Valid Password.";
constexpr const char* kFileNotFound = "Employee Data File Not Found";
constexpr const char* kMissingFields = "Employee Properties missing required fields.";
constexpr const char* kRequestPrefix = "password";
constexpr int kRequiredFields = 9;
constexpr double kOneMillisecond = 1.0 / 86400000.0;
constexpr double kOneSecond = 1.0 / 86400.0;

// Tests let the service listen on a free port (SetFreePortForTesting).
bool gFreePortForTesting = false;

// The order of time files: as text, without regard to letter case.
bool TextLess(std::string_view a, std::string_view b) { return plat::CompareTextAscii(a, b) < 0; }

// Appends a line to a log list, keeping it at 50 lines (a longer list keeps
// its length), and saves the whole log.
void AppendToLog(plat::TStringList& log, const std::string& line, const std::string& path) {
  if (log.Count() > 49) log.Delete(0);
  log.Add(line);
  log.SaveToFile(path);
}

}  // namespace

bool IsTimeFileName(const std::string& name) {
  const std::string suffix = ".emp";
  if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  return std::all_of(name.begin(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// ---- TPunchService ---------------------------------------------------------

TPunchService::TPunchService(TEditorCore& core) : core_(core) {
  server_.ListenQueue = kListenQueue;
  server_.MaxConnections = TEditorCore::kConnectionLimit;
  server_.TerminateWaitTime = 5000;
  server_.OnConnect = [this](plat::TTcpConnection& c) { TCPServer1Connect(c); };
  server_.OnExecute = [this](plat::TTcpConnection& c) { TCPServer1Execute(c); };
}

TPunchService::~TPunchService() { Stop(); }

void TPunchService::Start(int port) {
  server_.BindAddress = BindAddress;
  server_.DefaultPort = port;
  server_.IdleGrace = IdleGrace;
  server_.Start();
}

bool TPunchService::Stop() { return server_.Stop(); }

std::string TPunchService::LogLine(const plat::TTcpConnection& connection, const std::string& text) const {
  return plat::DateTimeToStr(plat::Now()) + " - " + connection.PeerIP() + " - " +
         std::to_string(connection.PeerPort()) + " - " + text;
}

void TPunchService::TCPServer1Connect(plat::TTcpConnection& connection) { connection.WriteLn("GoForIt:"); }

void TPunchService::TCPServer1Execute(plat::TTcpConnection& connection) {
  // Once the peer has its answer, a failure (of the log's save) is only
  // logged: the peer's answer stands.
  bool answered = false;
  try {
    connection.SetReadTimeout(ReadTimeout.load());
    const std::string line = connection.ReadLn();
    const std::string text = UnscrambleText(Base64Decode(line), ScrambleStartKey());
    // Anything but a punch request gets no answer at all.
    if (text.compare(0, 8, kRequestPrefix) == 0 && text.size() >= 8) {
      std::string reply;
      {
        std::lock_guard<std::recursive_mutex> lock(core_.ServerLock);
        reply = core_.ServerCheckPassword(text.substr(8));
      }
      // The answer is the exchange's last line: from here on the place is
      // another peer's, while this one's line is written and logged.
      connection.EndExchange();
      connection.WriteLn(reply);
      answered = true;
      if (core_.ConnectionLogEnabled) core_.AddToConnectionLog(LogLine(connection, reply));
    }
  } catch (const std::exception& e) {
    // When the peer has gone the reply fails too; then nothing is logged.
    try {
      if (!answered) {
        connection.EndExchange();
        connection.WriteLn(std::string("Server Message - ") + e.what());
      }
      if (core_.ErrorLogEnabled) core_.AddToErrorLog(LogLine(connection, e.what()));
    } catch (...) {
    }
  }
  connection.Disconnect();
}

// ---- TEditorCore: service, punch and logs ----------------------------------

void TEditorCore::SetFreePortForTesting(bool allowed) { gFreePortForTesting = allowed; }

void TEditorCore::StartPunchService(int port) {
  // On port 0 the system would pick a port, which no client is set up for.
  if (port == 0 && !gFreePortForTesting) throw plat::InvalidPortError(port);
  if (!TCPServer1) TCPServer1 = std::make_unique<TPunchService>(*this);
  TCPServer1->Start(port);
}

void TEditorCore::StopPunchService() {
  if (TCPServer1) TCPServer1->Stop();
}

std::string TEditorCore::ServerCheckPassword(const std::string& punchPassword) {
  std::lock_guard<std::recursive_mutex> lock(ServerLock);
  const plat::TStringList employees = EmployeeSnapshot ? *EmployeeSnapshot : plat::TStringList();
  const int32_t maxEntries = MaxEntries.load();

  if (punchPassword.empty()) return kNotValidPassword;

  Parser2.DividingString = "@@";
  bool found = false;
  for (const std::string& record : employees) {
    Parser2.Split(record);
    if (Parser2.Pieces.Count() < kRequiredFields) return kMissingFields;
    if (Parser2.Pieces[2] == punchPassword) {
      found = true;
      break;
    }
  }
  if (!found) return kNotValidPassword;
  const std::string firstName = Parser2.Pieces[0];
  const std::string lastName = Parser2.Pieces[1];
  const std::string fileName = Parser2.Pieces[8];

  // Only a plain time-file name is looked up; nothing else is opened.
  if (!IsTimeFileName(fileName)) return kFileNotFound;
  const std::string path = TimeDataDir + fileName;
  if (!plat::FileExists(path)) return kFileNotFound;

  TPunchFile& file = punchFile_;
  struct TReleaseAtEnd {
    TPunchFile& File;
    ~TReleaseAtEnd() { File.Release(); }
  } releaseAtEnd{file};
  file.Load(path);
  std::vector<std::string_view>& entries = file.Lines;
  // Files are kept sorted, so the sort is mostly a check.
  if (!std::is_sorted(entries.begin(), entries.end(), TextLess))
    std::stable_sort(entries.begin(), entries.end(), TextLess);
  if (static_cast<int64_t>(entries.size()) > maxEntries && !entries.empty()) entries.erase(entries.begin());

  // Two punches within one millisecond would get the same stamp, and the
  // second would find the first "at now", decide the same flag and add
  // nothing; it is stamped a millisecond later instead. A clock set back by
  // more than a second is taken as it is.
  plat::TDateTime now = plat::Now();
  if (now < LastPunchTime + kOneMillisecond && now > LastPunchTime - kOneSecond) now = LastPunchTime + kOneMillisecond;

  // The newest entry before now; entries at or after now (typed in ahead)
  // and lines that are no entry are passed over. With none, the punch is IN.
  bool checkOut = false;
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    TTimeEntry e;
    if (IsTimeEntry(*it, e) && e.Time < now) {
      checkOut = !e.Out;
      break;
    }
  }

  // The new entry goes to its sorted place, unless an equal one is there.
  const std::string entry = MakeTimeEntry(now, checkOut ? kTimeEntryOut : kTimeEntryIn, TimeFileSeparator(entries));
  auto at = std::lower_bound(entries.begin(), entries.end(), std::string_view(entry), TextLess);
  if (at == entries.end() || plat::CompareTextAscii(*at, entry) != 0) entries.insert(at, entry);
  plat::SaveFileAtomically(path, file.Join());
  LastPunchTime = now;

  return firstName + " " + lastName +
         (checkOut ? ", you have successfully checked out at " : ", you have successfully checked in at ") +
         plat::DateTimeToStr(now);
}

void TEditorCore::TPunchFile::Load(const std::string& path) {
  plat::ReadFileBytes(path, Bytes);
  plat::SplitLines(Bytes, Lines);
}

const std::string& TEditorCore::TPunchFile::Join() {
  plat::JoinLines(Lines, Text);
  return Text;
}

void TEditorCore::TPunchFile::Release() {
  // The lines are views into Bytes: they go first.
  Lines.clear();
  if (Lines.capacity() * sizeof(std::string_view) > kKeptBytes) std::vector<std::string_view>().swap(Lines);
  Bytes.clear();
  if (Bytes.capacity() > kKeptBytes) std::string().swap(Bytes);
  Text.clear();
  if (Text.capacity() > kKeptBytes) std::string().swap(Text);
}

size_t TEditorCore::TPunchFile::CapacityBytes() const {
  return Bytes.capacity() + Lines.capacity() * sizeof(std::string_view) + Text.capacity();
}

size_t TEditorCore::PunchBufferBytes() {
  std::lock_guard<std::recursive_mutex> lock(ServerLock);
  return punchFile_.CapacityBytes();
}

void TEditorCore::AddToErrorLog(const std::string& line) {
  std::lock_guard<std::recursive_mutex> lock(ServerLock);
  if (!ErrorLogEnabled || !ErrorLogLines) return;
  AppendToLog(*ErrorLogLines, line, ResourceDir + "error.log");
}

void TEditorCore::AddToConnectionLog(const std::string& line) {
  std::lock_guard<std::recursive_mutex> lock(ServerLock);
  if (!ConnectionLogEnabled || !ConnectionLogLines) return;
  AppendToLog(*ConnectionLogLines, line, ResourceDir + "connection.log");
}
