#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "PunchTestSupport.h"
#include "platform/core/TcpClient.h"

namespace {

using namespace punchtest;

std::atomic<double> gNow{0};
plat::TDateTime FakeNow() { return gNow.load(); }

// Monday 4 March 2024 at the given time.
plat::TDateTime At(int hour, int minute = 0) {
  return plat::EncodeDate(2024, 3, 4) + plat::EncodeTime(hour, minute, 0, 0);
}
std::string Entry(int hour, char flag) { return MakeTimeEntry(At(hour), flag); }

const std::string kAnn = Record("Ann", "Lee", "secret", "7.emp");

std::string In(plat::TDateTime at) { return "Ann Lee, you have successfully checked in at " + plat::DateTimeToStr(at); }
std::string Out(plat::TDateTime at) {
  return "Ann Lee, you have successfully checked out at " + plat::DateTimeToStr(at);
}

// ---- The punch itself ---------------------------------------------------

struct PunchCase {
  const char* Name;
  std::vector<std::string> Records;
  std::string Password;
  int MaxEnt;
  std::vector<std::string> Before;  // lines of 7.emp
  plat::TDateTime Now;
  std::string Reply;
  std::vector<std::string> After;
};

std::vector<PunchCase> PunchCases() {
  const std::string shortRecord = "Bo@@Short@@pw@@x@@y@@z@@1@@E2";  // 8 fields
  return {
      {"first punch is IN", {kAnn}, "secret", 7300, {}, At(8), In(At(8)), {Entry(8, '0')}},
      {"second punch is OUT",
       {kAnn},
       "secret",
       7300,
       {Entry(8, '0')},
       At(17),
       Out(At(17)),
       {Entry(8, '0'), Entry(17, '1')}},
      {"future entry passed over and kept",
       {kAnn},
       "secret",
       7300,
       {Entry(8, '0'), Entry(18, '1')},
       At(12),
       Out(At(12)),
       {Entry(8, '0'), Entry(12, '1'), Entry(18, '1')}},
      {"only future entries: IN",
       {kAnn},
       "secret",
       7300,
       {Entry(18, '0')},
       At(12),
       In(At(12)),
       {Entry(12, '0'), Entry(18, '0')}},
      {"an entry at now counts as future",
       {kAnn},
       "secret",
       7300,
       {Entry(7, '0'), Entry(12, '0')},
       At(12),
       Out(At(12)),
       {Entry(7, '0'), Entry(12, '0'), Entry(12, '1')}},
      // An entry stamped with the very millisecond of the punch (typed in, or
      // left by an earlier run; noon is exact in the file's 15 digits) is not
      // yet past: the punch takes the flag after the entry before it, makes
      // the very same entry and stores it once. Punches of one run are never
      // equal: they are stamped a millisecond apart (see below).
      {"a punch equal to an entry at the same millisecond adds nothing",
       {kAnn},
       "secret",
       7300,
       {Entry(7, '0'), Entry(12, '1')},
       At(12),
       Out(At(12)),
       {Entry(7, '0'), Entry(12, '1')}},
      {"a reply just after midnight shows its time",
       {kAnn},
       "secret",
       7300,
       {},
       At(0) + plat::EncodeTime(0, 0, 37, 0),
       "Ann Lee, you have successfully checked in at 3/4/2024 12:00:37 AM",
       {MakeTimeEntry(At(0) + plat::EncodeTime(0, 0, 37, 0), '0')}},
      {"a reply at midnight leaves the time out",
       {kAnn},
       "secret",
       7300,
       {},
       At(0),
       "Ann Lee, you have successfully checked in at 3/4/2024",
       {Entry(0, '0')}},
      {"MaxEnt 2 with 3 entries drops the oldest",
       {kAnn},
       "secret",
       2,
       {Entry(6, '0'), Entry(7, '1'), Entry(8, '0')},
       At(9),
       Out(At(9)),
       {Entry(7, '1'), Entry(8, '0'), Entry(9, '1')}},
      {"MaxEnt 2 with 2 entries drops none",
       {kAnn},
       "secret",
       2,
       {Entry(7, '0'), Entry(8, '1')},
       At(9),
       In(At(9)),
       {Entry(7, '0'), Entry(8, '1'), Entry(9, '0')}},
      {"unsorted file is sorted",
       {kAnn},
       "secret",
       7300,
       {Entry(9, '1'), Entry(8, '0')},
       At(10),
       In(At(10)),
       {Entry(8, '0'), Entry(9, '1'), Entry(10, '0')}},
      {"lines that are no entry are skipped and kept",
       {kAnn},
       "secret",
       7300,
       {"garbage", Entry(8, '0'), "45355.5", "4535X.5000000000000001", ""},
       At(10),
       Out(At(10)),
       {"", Entry(8, '0'), Entry(10, '1'), "45355.5", "4535X.5000000000000001", "garbage"}},
      {"empty password", {kAnn}, "", 7300, {Entry(8, '0')}, At(9), "Not a Valid Password.", {Entry(8, '0')}},
      {"unknown password", {kAnn}, "Secret", 7300, {Entry(8, '0')}, At(9), "Not a Valid Password.", {Entry(8, '0')}},
      {"short record before the match",
       {shortRecord, kAnn},
       "secret",
       7300,
       {},
       At(9),
       "Employee Properties missing required fields.",
       {}},
      {"short record after the match", {kAnn, shortRecord}, "secret", 7300, {}, At(9), In(At(9)), {Entry(9, '0')}},
  };
}

class PunchTable : public PunchFixture {};

TEST_F(PunchTable, EdgeCases) {
  plat::SetLocale(plat::LocaleFormats{});  // replies spelt out as M/d/yyyy h:mm:ss AP
  plat::SetClockForTesting(&FakeNow);
  for (const PunchCase& c : PunchCases()) {
    SCOPED_TRACE(c.Name);
    core_ = std::make_unique<TEditorCore>();
    core_->TimeDataDir = root_ + "AppData/";
    core_->ResourceDir = root_ + "AppRes/";
    core_->EmployeeSnapshot = std::make_unique<plat::TStringList>(c.Records);
    core_->MaxEntries = c.MaxEnt;
    WriteTimeFile("7.emp", c.Before);
    gNow = c.Now;
    EXPECT_EQ(core_->ServerCheckPassword(c.Password), c.Reply);
    EXPECT_EQ(TimeFileLines("7.emp"), c.After);
  }
}

TEST_F(PunchFixture, TimeFileNamesOtherThanDigitsDotEmpFindNothing) {
  plat::SetClockForTesting(&FakeNow);
  gNow = At(9);
  // A file the punch must never reach.
  plat::SaveFileAtomically(ResPath("9.emp"), "keep");
  plat::SaveFileAtomically(root_ + "x.emp", "keep");
  const char* names[] = {"../AppRes/9.emp", "/etc/passwd", "12a.emp", ".emp", "1.EMP", "1.emp.bak", "",
                         " 7.emp",          "7.emp/",      "../x.emp"};
  for (const char* name : names) {
    core_->EmployeeSnapshot =
        std::make_unique<plat::TStringList>(std::vector<std::string>{Record("Ann", "Lee", "secret", name)});
    EXPECT_EQ(core_->ServerCheckPassword("secret"), "Employee Data File Not Found") << name;
  }
  EXPECT_EQ(plat::ReadFileBytes(ResPath("9.emp")), "keep");
  EXPECT_EQ(plat::ReadFileBytes(root_ + "x.emp"), "keep");
  EXPECT_TRUE(IsTimeFileName("2047.emp"));
  EXPECT_TRUE(IsTimeFileName("0.emp"));
}

TEST_F(PunchFixture, MissingTimeFileIsReportedAndNotCreated) {
  AddEmployee(kAnn);
  EXPECT_EQ(core_->ServerCheckPassword("secret"), "Employee Data File Not Found");
  EXPECT_FALSE(plat::FileExists(DataPath("7.emp")));
}

TEST_F(PunchFixture, CommaLocaleWritesCommaEntries) {
  plat::LocaleFormats f = plat::Locale();
  f.DecimalSeparator = ',';
  plat::SetLocale(f);
  plat::SetClockForTesting(&FakeNow);
  AddEmployee(kAnn);
  WriteTimeFile("7.emp", {});
  gNow = At(8);
  EXPECT_EQ(core_->ServerCheckPassword("secret"), In(At(8)));
  gNow = At(12);
  EXPECT_EQ(core_->ServerCheckPassword("secret"), Out(At(12)));
  const std::vector<std::string> lines = TimeFileLines("7.emp");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0][5], ',');
  EXPECT_EQ(lines[0], MakeTimeEntry(At(8), '0'));
}

TEST_F(PunchFixture, PunchesInOneMillisecondAreAllKept) {
  plat::SetClockForTesting(&FakeNow);
  gNow = At(9);  // the clock stands still
  AddEmployee(kAnn);
  WriteTimeFile("7.emp", {});
  for (int i = 0; i < 4; ++i) core_->ServerCheckPassword("secret");
  const std::vector<std::string> lines = TimeFileLines("7.emp");
  ASSERT_EQ(lines.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(lines[i].back(), i % 2 ? '1' : '0');
}

// One core punches into a long file, a short one with LF line ends and the
// long one again: each file is saved whole, its own lines and its new
// entry in CR LF lines, nothing of the other file in it.
TEST_F(PunchFixture, PunchesIntoLongAndShortFilesSaveEachWhole) {
  plat::SetClockForTesting(&FakeNow);
  AddEmployee(kAnn);
  AddEmployee(Record("Bo", "Short", "pw", "8.emp"));
  std::vector<std::string> longFile;
  for (int hour = 0; hour < 10; ++hour) longFile.push_back(Entry(hour, hour % 2 ? '1' : '0'));
  WriteTimeFile("7.emp", longFile);
  plat::SaveFileAtomically(DataPath("8.emp"), Entry(1, '0') + "\n");
  gNow = At(10);
  EXPECT_EQ(core_->ServerCheckPassword("secret"), In(At(10)));
  gNow = At(11);
  EXPECT_EQ(core_->ServerCheckPassword("pw"),
            "Bo Short, you have successfully checked out at " + plat::DateTimeToStr(At(11)));
  gNow = At(12);
  EXPECT_EQ(core_->ServerCheckPassword("secret"), Out(At(12)));
  longFile.push_back(Entry(10, '0'));
  longFile.push_back(Entry(12, '1'));
  EXPECT_EQ(plat::ReadFileBytes(DataPath("7.emp")), plat::JoinLines(longFile));
  EXPECT_EQ(plat::ReadFileBytes(DataPath("8.emp")), Entry(1, '0') + "\r\n" + Entry(11, '1') + "\r\n");
}

// A time file of `count` entries, half an hour apart from 1 January 2000,
// IN and OUT by turns.
std::vector<std::string> LongTimeFile(int count) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    lines.push_back(MakeTimeEntry(plat::EncodeDate(2000, 1, 1) + i / 48.0, i % 2 ? '1' : '0'));
  return lines;
}

// The punch keeps its buffers for the next punch while they stay within
// what files of the entry limit need; those of a far longer file are given
// back after its punch.
TEST_F(PunchFixture, PunchesGiveBackTheBuffersOfAVeryLongFile) {
  plat::SetClockForTesting(&FakeNow);
  gNow = At(9);
  AddEmployee(kAnn);
  AddEmployee(Record("Bo", "Long", "pw", "8.emp"));
  WriteTimeFile("7.emp", LongTimeFile(7300));  // ten years at the default limit
  WriteTimeFile("8.emp", LongTimeFile(100000));
  const size_t ordinary = plat::ReadFileBytes(DataPath("7.emp")).size();
  const size_t huge = plat::ReadFileBytes(DataPath("8.emp")).size();

  EXPECT_EQ(core_->ServerCheckPassword("secret"), In(At(9)));
  const size_t kept = core_->PunchBufferBytes();
  EXPECT_GE(kept, 2 * ordinary) << "the buffers of an ordinary file were given back";
  gNow = At(10);
  EXPECT_EQ(core_->ServerCheckPassword("pw"),
            "Bo Long, you have successfully checked in at " + plat::DateTimeToStr(At(10)));
  const std::string saved = plat::ReadFileBytes(DataPath("8.emp"));
  EXPECT_EQ(saved.size(), huge);  // the oldest entry gone, the new one added
  EXPECT_EQ(saved.substr(saved.size() - 24), MakeTimeEntry(At(10), '0') + "\r\n");
  EXPECT_LE(core_->PunchBufferBytes(), kept) << "the buffers of the long file are kept";
  gNow = At(11);
  EXPECT_EQ(core_->ServerCheckPassword("secret"), Out(At(11)));
  EXPECT_GE(core_->PunchBufferBytes(), 2 * ordinary);
}

// A folder the server may add files to but not read: the save is refused
// before anything is written, so the punch fails with the file as it was
// and no temporary file left (the exchange answers "Server Message - " and
// the error), and the employee's next punch is still the one he meant. The
// buffers of the long file are given back all the same.
TEST_F(PunchFixture, PunchIntoAFolderItCannotReadChangesNothing) {
  plat::SetClockForTesting(&FakeNow);
  gNow = At(9);
  AddEmployee(kAnn);
  WriteTimeFile("7.emp", LongTimeFile(100000));
  const std::string before = plat::ReadFileBytes(DataPath("7.emp"));
  const std::string folder = core_->TimeDataDir;
  ASSERT_EQ(::chmod(root_.c_str(), 0755), 0);
  ASSERT_EQ(::chmod(DataPath("7.emp").c_str(), 0666), 0);  // any user may write it
  ASSERT_EQ(::chmod(folder.c_str(), 0333), 0);             // -wx-wx-wx
  const std::string outcome = testsupport::AsPlainUser([&] {
    std::string reply;
    try {
      reply = core_->ServerCheckPassword("secret");
    } catch (const std::exception& e) {
      reply = e.what();
    }
    return reply + (core_->PunchBufferBytes() < before.size() ? "|given back" : "|kept");
  });
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  EXPECT_EQ(outcome, "Cannot create file \"" + DataPath("7.emp") + "\". Permission denied|given back");
  EXPECT_TRUE(plat::ReadFileBytes(DataPath("7.emp")) == before) << "the time file changed";
  EXPECT_EQ(QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden | QDir::System),
            QStringList{"7.emp"});
  // The file ends with an OUT: the punch that goes through is the IN.
  EXPECT_EQ(core_->ServerCheckPassword("secret"), In(At(9)));
}

TEST_F(PunchFixture, FolderInPlaceOfTheTimeFileIsNotFound) {
  AddEmployee(kAnn);
  QDir().mkpath(QString::fromStdString(DataPath("7.emp")));  // a folder, not a file
  EXPECT_EQ(core_->ServerCheckPassword("secret"), "Employee Data File Not Found");
}

// ---- Logs -----------------------------------------------------------------

struct LogCase {
  int Before;
  int After;
};

TEST_F(PunchFixture, LogKeepsItsLastFiftyLines) {
  const LogCase cases[] = {{0, 1}, {48, 49}, {49, 50}, {50, 50}, {60, 60}};
  for (const LogCase& c : cases) {
    std::vector<std::string> lines;
    for (int i = 0; i < c.Before; ++i) lines.push_back("old " + std::to_string(i));
    core_->ConnectionLogEnabled = true;
    core_->ConnectionLogLines = std::make_unique<plat::TStringList>(lines);
    core_->AddToConnectionLog("new");
    plat::TStringList saved;
    saved.LoadFromFile(ResPath("connection.log"));
    ASSERT_EQ(saved.Count(), c.After) << c.Before;
    EXPECT_EQ(saved[c.After - 1], "new");
    if (c.Before > 49) {
      EXPECT_EQ(saved[0], "old 1");
    } else if (c.Before > 0) {
      EXPECT_EQ(saved[0], "old 0");
    }
    EXPECT_EQ(saved.Lines(), core_->ConnectionLogLines->Lines());
  }
}

TEST_F(PunchFixture, DisabledLogsAreNeverCreated) {
  plat::SetClockForTesting(&FakeNow);
  gNow = At(9);
  AddEmployee(kAnn);
  WriteTimeFile("7.emp", {});
  const int port = StartService(/*readTimeoutMs=*/100);
  EXPECT_EQ(Exchange(port, Request("secret") + "\r\n"), (std::vector<std::string>{"GoForIt:", In(At(9))}));
  EXPECT_EQ(Exchange(port, ""), (std::vector<std::string>{"GoForIt:", "Server Message - Read Timeout"}));
  core_->AddToErrorLog("direct");
  core_->AddToConnectionLog("direct");
  core_->StopPunchService();
  EXPECT_FALSE(plat::FileExists(ResPath("error.log")));
  EXPECT_FALSE(plat::FileExists(ResPath("connection.log")));
}

TEST_F(PunchFixture, ExchangeRepliesAndLogsWithPeerAddress) {
  plat::SetClockForTesting(&FakeNow);
  gNow = At(9);
  AddEmployee(kAnn);
  WriteTimeFile("7.emp", {});
  EnableLogs({"earlier"});
  const int port = StartService(/*readTimeoutMs=*/150);

  int clientPort = 0;
  {
    RawClient client(port);
    clientPort = client.LocalPort();
    EXPECT_EQ(client.ReadLn(), "GoForIt:");
    client.Send(Request("secret") + "\r\n");
    EXPECT_EQ(client.ReadAll(), std::vector<std::string>{In(At(9))});
    EXPECT_EQ(client.LastError(), "Connection Closed Gracefully.");
  }
  int silentPort = 0;
  {
    // A client that sends nothing: the read time-out (short here).
    RawClient silent(port);
    silentPort = silent.LocalPort();
    EXPECT_EQ(silent.ReadLn(), "GoForIt:");
    EXPECT_EQ(silent.ReadAll(), std::vector<std::string>{"Server Message - Read Timeout"});
  }
  EXPECT_EQ(Exchange(port, Request("nobody") + "\r\n"),
            (std::vector<std::string>{"GoForIt:", "Not a Valid Password."}));
  core_->StopPunchService();

  const std::string stamp = plat::DateTimeToStr(At(9));
  plat::TStringList connectionLog, errorLog;
  connectionLog.LoadFromFile(ResPath("connection.log"));
  errorLog.LoadFromFile(ResPath("error.log"));
  ASSERT_EQ(connectionLog.Count(), 2);
  EXPECT_EQ(connectionLog[0], stamp + " - 127.0.0.1 - " + std::to_string(clientPort) + " - " + In(At(9)));
  EXPECT_EQ(connectionLog[1].substr(connectionLog[1].size() - 24), " - Not a Valid Password.");
  EXPECT_EQ(errorLog.Lines(),
            (std::vector<std::string>{"earlier",
                                      stamp + " - 127.0.0.1 - " + std::to_string(silentPort) + " - Read Timeout"}));
}

// ---- Peers that send nothing ----------------------------------------------

// A short grace keeps these tests short; a punch client answers the
// greeting at once all the same.
constexpr int kTestGraceMs = 1000;

// Three peers that connect and send nothing (a browser pointed at the
// server, a forgotten terminal) hold every place; a punch still goes
// through long before their time-out: the one silent longest gets "Read
// Timeout" at once and the punch takes its place. The other two keep theirs.
TEST_F(PunchFixture, IdleConnectionsGiveWayToAPunch) {
  AddEmployee(kAnn);
  WriteTimeFile("7.emp", {});
  const int port = StartService(/*readTimeoutMs=*/60000, kTestGraceMs);
  std::vector<std::unique_ptr<RawClient>> idle;
  for (int i = 0; i < 3; ++i) {
    idle.push_back(std::make_unique<RawClient>(port, /*readTimeoutMs=*/60000));
    EXPECT_EQ(idle.back()->ReadLn(), "GoForIt:");
  }
  EXPECT_EQ(core_->TCPServer1->MaxConnections(), 3);
  // The punch waits at most 10 s for its greeting (Exchange's client).
  std::vector<std::string> punched = Exchange(port, Request("secret") + "\r\n");
  ASSERT_EQ(punched.size(), 2u) << punched[0];
  EXPECT_EQ(punched[1].rfind("Ann Lee, you have successfully checked in at ", 0), 0u) << punched[1];
  EXPECT_EQ(idle[0]->ReadAll(), std::vector<std::string>{"Server Message - Read Timeout"});
  // The others are served when they speak.
  idle[2]->Send(Request("secret") + "\r\n");
  ASSERT_EQ(idle[2]->ReadAll().size(), 1u);
  EXPECT_EQ(TimeFileLines("7.emp").size(), 2u);
}

// A lone peer that sends nothing keeps its place until its own time-out:
// only a newcomer that finds no place free makes a silent connection give
// way, not punches while places are free.
TEST_F(PunchFixture, LoneIdleConnectionEndsAtItsTimeOut) {
  AddEmployee(kAnn);
  WriteTimeFile("7.emp", {});
  const int port = StartService(/*readTimeoutMs=*/1500, /*idleGraceMs=*/100);
  const auto start = std::chrono::steady_clock::now();
  RawClient idle(port);
  EXPECT_EQ(idle.ReadLn(), "GoForIt:");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // silent for longer than the grace
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Exchange(port, Request("secret") + "\r\n").size(), 2u);
  EXPECT_EQ(idle.ReadAll(), std::vector<std::string>{"Server Message - Read Timeout"});
  // Its time-out, give or take a millisecond of rounding; not at a punch.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1400));
}

// A peer that reopens its idle connections as fast as the server ends them
// cannot stop punching: each punch gets its place ahead of the reopened
// connections.
TEST_F(PunchFixture, PeerReopeningIdleConnectionsCannotStopPunches) {
  AddEmployee(kAnn);
  WriteTimeFile("7.emp", {});
  const int port = StartService(/*readTimeoutMs=*/60000, kTestGraceMs);
  std::atomic<bool> stop{false};
  std::atomic<int> greeted{0}, endedSilent{0};
  std::vector<std::thread> idlers;
  // The idlers end however the test ends, a failed assertion too: once the
  // service has stopped, no connection is left for one to wait on.
  struct StopIdlers {
    std::function<void()> Run;
    ~StopIdlers() { Run(); }
  } stopIdlers{[&] {
    stop = true;
    core_->StopPunchService();
    for (std::thread& t : idlers)
      if (t.joinable()) t.join();
  }};
  // Answers whether done() came true within 30 seconds.
  auto waitFor = [](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
  };
  for (int i = 0; i < 3; ++i)
    idlers.emplace_back([&] {
      while (!stop) {
        RawClient idle(port, /*readTimeoutMs=*/60000);
        try {
          if (idle.ReadLn() == "GoForIt:") ++greeted;
        } catch (const plat::ESocketError&) {
          continue;  // turned away or stopped: again, or done
        }
        if (idle.ReadAll() == std::vector<std::string>{"Server Message - Read Timeout"}) ++endedSilent;
      }
    });
  ASSERT_TRUE(waitFor([&] { return greeted >= 3; }));

  constexpr int kPunches = 4;
  for (int i = 0; i < kPunches; ++i) {
    std::vector<std::string> punched = Exchange(port, Request("secret") + "\r\n");
    ASSERT_EQ(punched.size(), 2u) << punched[0];
    EXPECT_NE(punched[1].find("successfully checked"), std::string::npos) << punched[1];
  }
  // The first punch found the three places held by silent connections, so
  // one of them gave way and ended with "Read Timeout" (it may still be
  // writing it). Later punches may find a place just freed by a peer
  // between two of its connections.
  EXPECT_TRUE(waitFor([&] { return endedSilent >= 1; }));
  stopIdlers.Run();
  EXPECT_EQ(TimeFileLines("7.emp").size(), static_cast<size_t>(kPunches));
}

// ---- One address against another -------------------------------------------

using testsupport::Attacker;

// Whatever one address does with its connections, a punch from another
// address is answered within seconds: the attacker's own connections give
// way and its newcomers are turned away, never the other address's.
TEST_F(PunchFixture, OneAddressCannotKeepAnothersPunchesOut) {
  struct AttackCase {
    const char* Name;
    Attacker::Plan Plan;
  };
  const AttackCase cases[] = {
      {"idle connections, 2 a second", {2, 0, 0}},
      {"idle connections, 5 a second", {5, 0, 0}},
      {"idle connections, 20 a second", {20, 0, 0}},
      {"idle connections, 100 a second", {100, 0, 0}},
      {"18 connections reopened as soon as ended", {0, 18, 0}},
      {"3 connections sending a byte every 300 ms", {0, 3, 300}},
  };
  AddEmployee(kAnn);
  WriteTimeFile("7.emp", {});
  size_t punches = 0;
  for (const AttackCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const int port = StartService(/*readTimeoutMs=*/60000, kTestGraceMs);
    Attacker attacker(port, c.Plan);  // from 127.0.0.1
    // Long enough for the attack to hold every place and fill the waiting
    // room, and for its first connections to pass the grace.
    std::this_thread::sleep_for(std::chrono::milliseconds(kTestGraceMs + 500));
    for (int i = 0; i < 3; ++i) {
      const auto start = std::chrono::steady_clock::now();
      RawClient client(port, /*readTimeoutMs=*/10000, plat::kMaxLineLength, "127.0.0.2");
      std::vector<std::string> lines;
      try {
        lines.push_back(client.ReadLn());
        client.Send(Request("secret") + "\r\n");
        lines.push_back(client.ReadLn());
      } catch (const plat::ESocketError& e) {
        lines.push_back(e.what());
      }
      const auto took = std::chrono::steady_clock::now() - start;
      ASSERT_EQ(lines.size(), 2u) << lines[0];
      EXPECT_NE(lines[1].find("successfully checked"), std::string::npos) << lines[1];
      EXPECT_LT(took, std::chrono::seconds(5));
      ++punches;
    }
    EXPECT_GT(attacker.Opened(), 3);
  }
  core_->StopPunchService();
  EXPECT_EQ(TimeFileLines("7.emp").size(), punches);
}

// With both logs kept, the place of a punch is free once its answer is
// written, not only once the log is saved: clients punching one after the
// other, each closing as soon as it has its answer, are never turned away.
TEST_F(PunchFixture, AnsweredPeersLeaveTheirPlaceWhileTheLogIsSaved) {
  const std::vector<std::string> records = {kAnn, Record("Bo", "Ray", "two", "8.emp"),
                                            Record("Cy", "Day", "three", "9.emp")};
  for (const std::string& r : records) AddEmployee(r);
  for (const char* f : {"7.emp", "8.emp", "9.emp"}) WriteTimeFile(f, {});
  EnableLogs();
  const int port = StartService();
  std::atomic<int> answered{0}, turnedAway{0};
  std::vector<std::thread> clients;
  for (const char* password : {"secret", "two", "three"})
    clients.emplace_back([&, password] {
      for (int i = 0; i < 20; ++i) {
        RawClient client(port);
        const std::string greeting = client.ReadLn();
        if (greeting != "GoForIt:") {
          ++turnedAway;
          continue;
        }
        client.Send(Request(password) + "\r\n");
        if (client.ReadLn().find("successfully checked") != std::string::npos) ++answered;
      }
    });
  for (std::thread& t : clients) t.join();
  core_->StopPunchService();
  EXPECT_EQ(turnedAway.load(), 0);
  EXPECT_EQ(answered.load(), 60);
  plat::TStringList log;
  log.LoadFromFile(ResPath("connection.log"));
  EXPECT_EQ(log.Count(), 50);
}

// A connection log that cannot be saved after the answer went out leaves the
// answer alone: the peer gets no second line saying the punch failed, and
// the failure goes to the error log.
TEST_F(PunchFixture, AConnectionLogThatCannotBeSavedLeavesTheAnswerAlone) {
  plat::SetClockForTesting(&FakeNow);
  gNow = At(9);
  AddEmployee(kAnn);
  WriteTimeFile("7.emp", {});
  EnableLogs();
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(ResPath("connection.log"))));  // a folder in its place
  const int port = StartService();
  EXPECT_EQ(Exchange(port, Request("secret") + "\r\n"), (std::vector<std::string>{"GoForIt:", In(At(9))}));
  core_->StopPunchService();
  EXPECT_EQ(TimeFileLines("7.emp"), std::vector<std::string>{Entry(9, '0')});
  ASSERT_EQ(core_->ErrorLogLines->Count(), 1);
  EXPECT_NE((*core_->ErrorLogLines)[0].find(" - Cannot create file \"" + ResPath("connection.log") + "\""),
            std::string::npos)
      << (*core_->ErrorLogLines)[0];
}

// ---- Malformed requests ------------------------------------------------

struct MalformedCase {
  const char* Name;
  std::string Bytes;
  bool HalfClose;
  std::vector<std::string> Answer;  // after the greeting
};

TEST_F(PunchFixture, MalformedRequestsChangeNothingAndServiceGoesOn) {
  AddEmployee(kAnn);
  WriteTimeFile("7.emp", {Entry(8, '0')});
  const std::string before = plat::ReadFileBytes(DataPath("7.emp"));
  const int port = StartService(/*readTimeoutMs=*/150);
  const MalformedCase cases[] = {
      {"not Base64", "%%%% ****\r\n", false, {}},
      {"wrong key", Base64EncodeMime(ScrambleText("passwordsecret", ScrambleStartKey() ^ 0x5555)) + "\r\n", false, {}},
      {"capital P", Base64EncodeMime(ScrambleText("Passwordsecret", ScrambleStartKey())) + "\r\n", false, {}},
      {"prefix cut short", Base64EncodeMime(ScrambleText("passwor", ScrambleStartKey())) + "\r\n", false, {}},
      {"empty line", "\r\n", false, {}},
      {"prefix only", Request("") + "\r\n", false, {"Not a Valid Password."}},
      {"over-long line", std::string(20000, 'A'), false, {"Server Message - Max line length exceeded."}},
      {"no LF before close", Request("secret"), true, {"Server Message - Connection Closed Gracefully."}},
      {"silent", "", false, {"Server Message - Read Timeout"}},
  };
  for (const MalformedCase& c : cases) {
    std::vector<std::string> expected = {"GoForIt:"};
    expected.insert(expected.end(), c.Answer.begin(), c.Answer.end());
    EXPECT_EQ(Exchange(port, c.Bytes, c.HalfClose), expected) << c.Name;
    EXPECT_EQ(plat::ReadFileBytes(DataPath("7.emp")), before) << c.Name;
  }
  // A peer that leaves without a line costs nothing either.
  { RawClient gone(port); }
  std::vector<std::string> after = Exchange(port, Request("secret") + "\r\n");
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[1].rfind("Ann Lee, you have successfully checked out at ", 0), 0u) << after[1];
}

// ---- Concurrency ----------------------------------------------------------

// Punches from several clients at once; answers how many were acknowledged
// per password.
std::map<std::string, int> Burst(int port, const std::vector<std::string>& passwords, int punchesEach) {
  std::mutex mutex;
  std::map<std::string, int> acks;
  std::vector<std::thread> threads;
  for (const std::string& password : passwords) {
    threads.emplace_back([&, password] {
      for (int done = 0; done < punchesEach;) {
        plat::TTcpClient client;
        client.Port = port;
        client.ReadTimeout = 10000;
        client.Connect();
        if (client.ReadLn() != "GoForIt:") continue;  // full for a moment: again
        client.WriteLn(Request(password));
        const std::string reply = client.ReadLn();
        EXPECT_NE(reply.find("successfully checked"), std::string::npos) << reply;
        std::lock_guard<std::mutex> lock(mutex);
        ++acks[password];
        ++done;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  return acks;
}

// Entries alternate IN, OUT, ... in time order and all are whole.
void ExpectAlternating(const std::string& bytes, size_t count) {
  EXPECT_TRUE(WellFormedTimeFile(bytes));
  plat::TStringList lines;
  lines.SetText(bytes);
  ASSERT_EQ(static_cast<size_t>(lines.Count()), count);
  for (int i = 0; i < lines.Count(); ++i) {
    EXPECT_EQ(lines[i].back(), i % 2 ? '1' : '0') << i;
    if (i > 0) {
      EXPECT_LT(lines[i - 1], lines[i]);
    }
  }
}

TEST_F(PunchFixture, ConcurrentPunchesForOneEmployeeLoseNothing) {
  AddEmployee(kAnn);
  WriteTimeFile("7.emp", {});
  const int port = StartService();
  std::map<std::string, int> acks = Burst(port, {"secret", "secret", "secret"}, 12);
  EXPECT_EQ(acks["secret"], 36);
  ExpectAlternating(plat::ReadFileBytes(DataPath("7.emp")), 36);
}

TEST_F(PunchFixture, ConcurrentPunchesForDifferentEmployeesLoseNothing) {
  AddEmployee(Record("Ann", "Lee", "a1", "1.emp"));
  AddEmployee(Record("Bob", "Ray", "b2", "2.emp"));
  AddEmployee(Record("Cy", "Oz", "c3", "3.emp"));
  for (const char* f : {"1.emp", "2.emp", "3.emp"}) WriteTimeFile(f, {});
  const int port = StartService();
  std::map<std::string, int> acks = Burst(port, {"a1", "b2", "c3"}, 12);
  for (const char* f : {"1.emp", "2.emp", "3.emp"}) ExpectAlternating(plat::ReadFileBytes(DataPath(f)), 12);
  EXPECT_EQ(acks["a1"] + acks["b2"] + acks["c3"], 36);
}

TEST_F(PunchFixture, StopLeavesNoConnectionRunning) {
  AddEmployee(kAnn);
  const int port = StartService(/*readTimeoutMs=*/60000);
  std::vector<std::unique_ptr<RawClient>> waiting;
  for (int i = 0; i < 3; ++i) {
    waiting.push_back(std::make_unique<RawClient>(port));
    EXPECT_EQ(waiting.back()->ReadLn(), "GoForIt:");
  }
  EXPECT_TRUE(core_->TCPServer1->Stop());
  EXPECT_FALSE(core_->TCPServer1->Active());
  for (auto& c : waiting) c->ReadAll();  // closed, not left hanging
}

TEST_F(PunchFixture, PortInUseRaisesTheBindError) {
  const int port = StartService();
  TEditorCore other;
  other.TCPServer1 = std::make_unique<TPunchService>(other);
  other.TCPServer1->BindAddress = "127.0.0.1";
  try {
    other.StartPunchService(port);
    FAIL() << "bound twice";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Could not bind socket. Address already in use");
  }
}

}  // namespace
