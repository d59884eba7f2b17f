// Shared pieces of the punch service tests: a core with its own data
// folders, loopback clients that send exact bytes, and the time-file checks.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "LoopbackSupport.h"
#include "TestSupport.h"
#include "common/Base64.h"
#include "common/ScrambleText.h"
#include "common/TimeEntry.h"
#include "platform/core/DateTime.h"
#include "platform/core/Files.h"
#include "platform/core/Locale.h"
#include "platform/core/StringList.h"
#include "platform/core/TcpConnection.h"
#include "server/core/EditorCore.h"
#include "server/core/PunchService.h"

namespace punchtest {

// The request line a punch client sends for a password.
inline std::string Request(const std::string& password) {
  return Base64EncodeMime(ScrambleText("password" + password, ScrambleStartKey()));
}

// A record with the nine fields a punch reads, and the other three.
inline std::string Record(const std::string& first, const std::string& last, const std::string& password,
                          const std::string& timeFile) {
  return first + "@@" + last + "@@" + password + "@@1 Main St@@Town@@WA@@12345@@E1@@" + timeFile + "@@1@@10@@15";
}

// A loopback client that sends exact bytes and reads what comes back.
using RawClient = testsupport::LoopbackClient;

// One exchange with raw bytes: the greeting, then every line that follows
// until the server closes.
inline std::vector<std::string> Exchange(int port, const std::string& bytes, bool halfClose = false) {
  RawClient client(port);
  std::vector<std::string> lines = {client.ReadLn()};
  client.Send(bytes);
  if (halfClose) client.HalfClose();
  for (std::string& l : client.ReadAll()) lines.push_back(std::move(l));
  return lines;
}

// Whether a time file is whole: every line 22 characters of an entry
// (a number and a flag of 0 or 1) ended by CR LF. Reports the first fault.
inline ::testing::AssertionResult WellFormedTimeFile(const std::string& bytes) {
  if (bytes.size() % 24 != 0) return ::testing::AssertionFailure() << "size " << bytes.size();
  for (size_t at = 0; at < bytes.size(); at += 24) {
    const std::string line = bytes.substr(at, 22);
    TTimeEntry entry;
    if (bytes.compare(at + 22, 2, "\r\n") != 0 || line.find_first_of("\r\n") != std::string::npos ||
        !IsTimeEntry(line, entry) || (line.back() != '0' && line.back() != '1'))
      return ::testing::AssertionFailure() << "bad line at byte " << at << ": " << line;
  }
  return ::testing::AssertionSuccess();
}

// A core with its data folders in a temporary folder, the employees in
// EmployeeSnapshot and no service running.
class PunchFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    root_ = dir_.path().toStdString() + "/";
    QDir().mkpath(QString::fromStdString(root_ + "AppData"));
    QDir().mkpath(QString::fromStdString(root_ + "AppRes"));
    core_ = std::make_unique<TEditorCore>();
    core_->TimeDataDir = root_ + "AppData/";
    core_->ResourceDir = root_ + "AppRes/";
    core_->EmployeeSnapshot = std::make_unique<plat::TStringList>();
  }
  void TearDown() override {
    core_.reset();
    plat::SetClockForTesting(nullptr);
  }

  std::string DataPath(const std::string& name) const { return core_->TimeDataDir + name; }
  std::string ResPath(const std::string& name) const { return core_->ResourceDir + name; }
  void WriteTimeFile(const std::string& name, const std::vector<std::string>& lines) {
    plat::TStringList(lines).SaveToFile(DataPath(name));
  }
  std::vector<std::string> TimeFileLines(const std::string& name) {
    plat::TStringList list;
    list.LoadFromFile(DataPath(name));
    return list.Lines();
  }
  void AddEmployee(const std::string& record) { core_->EmployeeSnapshot->Add(record); }
  // Both logs on, as when their files were there at start-up; the error
  // log holding errorLines.
  void EnableLogs(std::vector<std::string> errorLines = {}) {
    core_->ConnectionLogEnabled = true;
    core_->ConnectionLogLines = std::make_unique<plat::TStringList>();
    core_->ErrorLogEnabled = true;
    core_->ErrorLogLines = std::make_unique<plat::TStringList>(std::move(errorLines));
  }

  // Starts the service on a free loopback port.
  int StartService(int readTimeoutMs = 10000, int idleGraceMs = TPunchService::kIdleGrace) {
    core_->TCPServer1 = std::make_unique<TPunchService>(*core_);
    core_->TCPServer1->BindAddress = "127.0.0.1";
    core_->TCPServer1->ReadTimeout = readTimeoutMs;
    core_->TCPServer1->IdleGrace = idleGraceMs;
    core_->TCPServer1->Start(0);
    return core_->TCPServer1->Port();
  }

  QTemporaryDir dir_;
  std::string root_;
  testsupport::LocaleGuard locale_{'.'};  // outlives core_
  std::unique_ptr<TEditorCore> core_;
};

}  // namespace punchtest
