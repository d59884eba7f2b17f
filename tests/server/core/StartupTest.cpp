/*
 * Checks the server core's start-up and shutdown by calling TEditorCore's FormCreate and then
 * FormCloseQuery. A FakeWindow records what start-up asks of the window, and the fixture's message
 * recorder collects every box shown. Each test writes the stored files, starts a core, and then
 * compares the messages, the window calls and the stored bytes. Failed starts take a Snapshot of
 * the stored files before and after, to show that nothing was written. Other tests cover bind
 * errors, the folder lock that allows one server per data set, removal of leftover temporary
 * files, named pipes in place of data files, and the data folder setting.
 */
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "FifoSupport.h"
#include "PunchTestSupport.h"
#include "ServerFixture.h"
#include "platform/core/SingleInstance.h"

namespace {

// Records what start-up asks of the window.
class FakeWindow : public IEditorWindow {
 public:
  // Each override appends a fixed name to calls, so a test can compare the exact order of window
  // requests; SetCaption instead keeps only the latest caption.
  void AddTrayIcon() override { calls.push_back("AddTrayIcon"); }
  void RemoveTrayIcon() override { calls.push_back("RemoveTrayIcon"); }
  void FillListBox() override { calls.push_back("FillListBox"); }
  void SetCaption(const std::string& c) override { caption = c; }
  void TerminateApplication() override { calls.push_back("Terminate"); }
  // Tests that reuse window_ across cases clear this first, because several checks look only at
  // its last element.
  std::vector<std::string> calls;
  std::string caption;
};

class StartupTest : public ServerFixture {
 public:
  // The default port "0" starts without any message in the first test; the port test shows the
  // same "0" refused once SetFreePortForTesting(false) has been called.
  void WriteGoodFiles(const std::string& port = "0") {
    // Nameorder=1 is what makes LastNameFirst true after FormCreate; shutdown writes the flag
    // back, so clearing it yields the "Nameorder=0" line checked later.
    WriteStored("init", {"[VantorNetT]", "PortNumber=" + port, "Nameorder=1", ""});
    WriteStored("Emps204.Data", {"Ann@@Adams@@pw@@@@@@@@@@@@1.emp@@1@@10@@15"});
  }
  // The stored files' bytes, to show that a failed start saved nothing.
  std::string Snapshot() {
    std::string s;
    // Each file adds "name:bytes|", or a fixed marker if reading throws EFileError (missing, or a
    // symlink to nowhere), so two snapshots are equal only when every file's readability and bytes
    // match.
    for (const char* name : {"init", "Emps204.Data"}) try {
        s += name + std::string(":") + Bytes(ResDir() + name) + "|";
      } catch (const plat::EFileError&) {
        s += name + std::string(": unreadable|");
      }
    return s;
  }
  // One window shared by every core a test creates, except where a test gives a second core its
  // own window.
  FakeWindow window_;
};

TEST_F(StartupTest, RunsInOrderAndShutdownSavesEverything) {
  WriteGoodFiles();
  // This earlier log line must show up in ErrorLogLines after start, without its trailing CR LF.
  plat::SaveFileAtomically(ResDir() + "error.log", "old line\r\n");
  {
    TEditorCore core(&window_);
    ASSERT_TRUE(core.FormCreate());
    // gtest evaluates the streamed text only when the expectation fails, so Texts()[0] is read
    // only when the list is non-empty.
    EXPECT_TRUE(messages_.Texts().empty()) << messages_.Texts()[0];
    // A successful start asks for the tray icon and then the list fill, and does not terminate.
    EXPECT_EQ(window_.calls, (std::vector<std::string>{"AddTrayIcon", "FillListBox"}));
    EXPECT_EQ(window_.caption, "Vantor Editor Server 1 - 3 Clients");
    EXPECT_TRUE(core.LastNameFirst);
    EXPECT_TRUE(core.ErrorLogEnabled);
    EXPECT_FALSE(core.ConnectionLogEnabled);
    EXPECT_EQ(core.ErrorLogLines->Lines(), std::vector<std::string>{"old line"});
    EXPECT_EQ(core.EmployeeList->Count(), 1);
    // Both the flag and the added record must reach disk during shutdown, which is checked after
    // the scope ends.
    core.LastNameFirst = false;
    core.EmployeeList->Add("Bob@@Brown@@q@@@@@@@@@@@@2.emp@@0@@1@@2");
    // FormCloseQuery does the shutdown: it sets ShutdownDone, and the last window request is
    // Terminate.
    core.FormCloseQuery();
    EXPECT_TRUE(core.ShutdownDone);
    EXPECT_EQ(window_.calls.back(), "Terminate");
  }
  EXPECT_EQ(ReadStored("Emps204.Data").size(), 2u);
  auto init = ReadStored("init");
  EXPECT_NE(std::find(init.begin(), init.end(), "Nameorder=0"), init.end());
}

// Each case breaks start-up in one way. The start must fail, show a message beginning with the
// given text, terminate, and leave the stored files exactly as they were.
TEST_F(StartupTest, FailuresShowTheirMessageAndSaveNothing) {
  struct Case {
    std::string name;
    std::function<void(StartupTest&)> prepare;
    std::string message;  // the first message shown
  } cases[] = {
      {"no setting", [](StartupTest& t) { t.SetCommonAppDir(""); }, "Unable to Load Configuration."},
      {"root missing", [](StartupTest& t) { t.SetCommonAppDir(t.root_ + "gone"); }, "Unable to Load Configuration."},
      {"no employee file", [](StartupTest& t) { t.WriteStored("init", {"[VantorNetT]"}); },
       "Employees Data File Not Found"},
      {"no AppRes folder",
       [](StartupTest& t) {
         // The folder exists but has no AppRes subfolder, which gives a different message from the
         // missing root two cases above.
         QDir().mkpath(QString::fromStdString(t.root_ + "bare"));
         t.SetCommonAppDir(t.root_ + "bare");
       },
       "Unable to find Configuration."},
      {"options undecipherable",
       [](StartupTest& t) {
         t.WriteGoodFiles();
         plat::TStringList l;
         l.LoadFromFile(t.ResDir() + "init");
         l[1] = "not base64 !";
         l.SaveToFile(t.ResDir() + "init");
       },
       // The cipher's error names the file and the line.
       "Unable to Load Editor Options Data!\r\nCannot read file \"" + ResDir() +
           "init\". Line 2: Invalid Base64 Character\r\nApplication will now shutdown."},
      {"employees undecipherable",
       [](StartupTest& t) {
         t.WriteGoodFiles();
         plat::SaveFileAtomically(t.ResDir() + "Emps204.Data", "\r\nQUJD\r\n");
       },
       "Unable to Load Employee Data!\r\nCannot read file \"" + ResDir() +
           "Emps204.Data\". Line 2: Invalid file format\r\nApplication will now shutdown."},
      {"employee file unreadable",
       [](StartupTest& t) {
         // An options file with only the section header, so start-up gets as far as the employee
         // file.
         t.WriteStored("init", {"[VantorNetT]"});
         // A dangling symlink exists as a name but cannot be opened. Only the message prefix is
         // compared, because the rest comes from the system error.
         ASSERT_EQ(::symlink((t.root_ + "nowhere").c_str(), (t.ResDir() + "Emps204.Data").c_str()), 0);
       },
       "Unable to Load Employee Data!\r\n"},
  };
  // Each case first resets the messages, the window calls, the stored files and the data folder,
  // because the previous case's prepare may have changed any of them.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages_.Clear();
    window_.calls.clear();
    // unlink errors are ignored: a file may be absent, and this also removes the previous case's
    // symlink.
    for (const char* name : {"init", "Emps204.Data"}) ::unlink((ResDir() + name).c_str());
    SetCommonAppDir(root_ + "data");
    c.prepare(*this);
    // The snapshot is taken after prepare, so it includes whatever the case itself wrote.
    const std::string before = Snapshot();
    {
      TEditorCore core(&window_);
      EXPECT_FALSE(core.FormCreate());
      EXPECT_TRUE(core.ShutdownDone);
      ASSERT_FALSE(messages_.Texts().empty());
      // rfind with position 0 can match only at the start, so this is a prefix test.
      EXPECT_EQ(messages_.Texts()[0].rfind(c.message, 0), 0u) << messages_.Texts()[0];
      EXPECT_EQ(window_.calls.back(), "Terminate");
      core.FormCloseQuery();
      core.FormDestroy();
    }
    EXPECT_EQ(Snapshot(), before);
  }
}

// A port that cannot be served shows the bind error, an empty line and the
// advice; the server runs on without the service. Port 0 is one: the
// system would pick a port that no client is set up for.
TEST_F(StartupTest, PortThatCannotBeServedKeepsRunningWithoutTheService) {
  // Binding to port 0 lets the system choose a free port, and listening keeps it taken, so the
  // first case has a port that is really in use.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_ANY);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(fd, 1), 0);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  // Switches the core to treating a configured port of 0 as invalid, as the second case expects.
  TEditorCore::SetFreePortForTesting(false);
  const std::string inUse = std::to_string(ntohs(addr.sin_port));
  // Every bind message ends with an empty line followed by the advice.
  const std::string tail = "\r\n\r\nChange Port Number and Restart.";
  const struct {
    std::string port;
    std::string message;
  } cases[] = {
      {inUse, "Could not bind socket. Address already in use" + tail},
      {"0", "Could not bind socket. Invalid port number 0" + tail},
      {"-1", "Could not bind socket. Invalid port number -1" + tail},
      {"99999", "Could not bind socket. Invalid port number 99999" + tail},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.port);
    messages_.Clear();
    window_.caption.clear();
    WriteGoodFiles(c.port);
    TEditorCore core(&window_);
    // A bind failure still counts as a successful start; only the punch service is missing.
    EXPECT_TRUE(core.FormCreate());
    EXPECT_EQ(messages_.Texts(), std::vector<std::string>{c.message});
    // This passes if no service object was made, or if one exists but is not active.
    EXPECT_FALSE(core.TCPServer1 && core.TCPServer1->Active());
    EXPECT_EQ(window_.caption, "Vantor Editor Server 1 - 3 Clients");
    // The core is destroyed at the end of each iteration, before the next case rewrites the files.
    core.FormCloseQuery();
  }
  ::close(fd);
}

// Two servers never share stored files: while one runs, a second on the
// same data gets the "already running" box, removes nothing and saves
// nothing at its exit. A lock held on either data folder is enough.
TEST_F(StartupTest, SecondServerOnTheSameDataIsRefused) {
  const std::string running =
      "Vantor Editor Server is already running, Only one instance of Vantor Editor Server can run at any time.";
  WriteGoodFiles();
  // Held by pointer so it can be destroyed at a chosen point, after the later "next" core has
  // started.
  auto first = std::make_unique<TEditorCore>(&window_);
  ASSERT_TRUE(first->FormCreate());
  // As if the first server were between the write and the rename of a save.
  plat::SaveFileAtomically(ResDir() + ".Emps204.Data.tmp77", "in flight");
  const std::string before = Snapshot();
  {
    FakeWindow window;
    // The refused core gets its own window, so its calls do not mix with the first core's.
    TEditorCore second(&window);
    EXPECT_FALSE(second.FormCreate());
    EXPECT_TRUE(second.ShutdownDone);
    const auto entries = messages_.Entries();
    // The refused start shows exactly one box, with an Error caption and icon.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Text, running);
    EXPECT_EQ(entries[0].Caption, "Error");
    EXPECT_EQ(entries[0].Icon, plat::MsgIcon::Error);
    // The refused start asks only for Terminate: no tray icon and no list fill.
    EXPECT_EQ(window.calls, std::vector<std::string>{"Terminate"});
    second.FormCloseQuery();
  }
  EXPECT_EQ(Snapshot(), before);
  // A temporary file of the running server survives the refused start's leftover cleanup.
  EXPECT_TRUE(plat::FileExists(ResDir() + ".Emps204.Data.tmp77"));
  // The first server still saves normally after a second one was turned away.
  first->EmployeeList->Add("Bob@@Brown@@q@@@@@@@@@@@@2.emp@@0@@1@@2");
  first->FormCloseQuery();
  EXPECT_EQ(ReadStored("Emps204.Data").size(), 2u);
  // The first server's exit frees the data for the next one.
  {
    // This start succeeds while the first core object still exists, so its FormCloseQuery, not its
    // destructor, has freed the data.
    TEditorCore next(&window_);
    EXPECT_TRUE(next.FormCreate());
    next.FormCloseQuery();
  }
  first.reset();

  // A lock taken by someone else on either folder's lock file refuses the start, with the same
  // message.
  for (const std::string& folder : {ResDir(), TimeDir()}) {
    SCOPED_TRACE(folder);
    // This lock is released at the end of each iteration, before the other folder is tried.
    plat::FileLock other(folder + TEditorCore::kFolderLockName);
    ASSERT_EQ(other.TryAcquire(), plat::FileLock::Result::Acquired);
    messages_.Clear();
    TEditorCore core(&window_);
    EXPECT_FALSE(core.FormCreate());
    EXPECT_EQ(messages_.Texts(), std::vector<std::string>{running});
  }
  // A lock that cannot be had at all stops the start too, with the reason.
  const std::string lockPath = TimeDir() + TEditorCore::kFolderLockName;
  ::unlink(lockPath.c_str());
  // A FIFO at the lock path cannot be locked as a regular file; watchdog.Fired() being false shows
  // the start did not wait on it.
  ASSERT_TRUE(testsupport::MakeFifo(lockPath));
  testsupport::FifoWatchdog watchdog(lockPath);
  messages_.Clear();
  const std::string before2 = Snapshot();
  {
    TEditorCore core(&window_);
    EXPECT_FALSE(core.FormCreate());
    EXPECT_EQ(messages_.Texts(), std::vector<std::string>{"Cannot lock file \"" + lockPath + "\". Not a regular file"});
    core.FormCloseQuery();
  }
  EXPECT_EQ(Snapshot(), before2);
  EXPECT_FALSE(watchdog.Fired());
}

// Start-up removes what saves cut short left behind: only files of our own
// temporary-file form, for files we keep, in our data folders.
TEST_F(StartupTest, LeftoversOfCutShortSavesAreRemoved) {
  WriteGoodFiles();
  // Names of the form ".<stored name>.tmp<digits>" in either data folder. Up to nine digits are
  // removed here: ".Emps204.Data.tmp123456789" has nine.
  const std::vector<std::string> removed = {ResDir() + ".init.tmp1",      ResDir() + ".Emps204.Data.tmp123456789",
                                            ResDir() + ".error.log.tmp5", ResDir() + ".connection.log.tmp6",
                                            ResDir() + ".rddata.tmp7",    TimeDir() + ".1.emp.tmp42"};
  // These are kept: a name not stored, a non-hidden file, ten digits (".init.tmp1234567890"), no
  // digits, a time file name that is not all digits, a non-digit suffix, a real time file, and a
  // match outside the data folders.
  const std::vector<std::string> kept = {ResDir() + ".notes.tmp3",
                                         ResDir() + "notes.txt",
                                         ResDir() + ".init.tmp1234567890",
                                         ResDir() + ".Emps204.Data.tmp",
                                         TimeDir() + ".a1.emp.tmp4",
                                         TimeDir() + ".1.emp.tmpx",
                                         TimeDir() + "1.emp",
                                         root_ + "data/.init.tmp8"};
  // Every listed path, removed or kept, starts out existing with the content "x".
  for (const auto* list : {&removed, &kept})
    for (const std::string& path : *list) plat::SaveFileAtomically(path, "x");
  TEditorCore core(&window_);
  ASSERT_TRUE(core.FormCreate());
  for (const std::string& path : removed) EXPECT_FALSE(plat::FileExists(path)) << path;
  for (const std::string& path : kept) EXPECT_TRUE(plat::FileExists(path)) << path;
  // The cleanup shows no message.
  EXPECT_TRUE(messages_.Texts().empty());
  core.FormCloseQuery();
}

// A named pipe in place of a data file never stalls the server: start-up
// reports it, a punch gets an error reply, and the shutdown is prompt.
TEST_F(StartupTest, NamedPipesInPlaceOfDataFilesAreReported) {
  struct Case {
    std::string file;
    std::string message;  // the first message shown
    // Whether FormCreate succeeds: a pipe at error.log only disables the error log.
    bool starts;
  } cases[] = {
      {ResDir() + "init",
       "Unable to Load Editor Options Data!\r\nCannot open file \"" + ResDir() +
           "init\". Not a regular file\r\nApplication will now shutdown.",
       false},
      {ResDir() + "Emps204.Data",
       "Unable to Load Employee Data!\r\nCannot open file \"" + ResDir() +
           "Emps204.Data\". Not a regular file\r\nApplication will now shutdown.",
       false},
      {ResDir() + "error.log", "Cannot open file \"" + ResDir() + "error.log\". Not a regular file", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteGoodFiles();
    messages_.Clear();
    ::unlink(c.file.c_str());
    ASSERT_TRUE(testsupport::MakeFifo(c.file));
    testsupport::FifoWatchdog watchdog(c.file);
    {
      TEditorCore core(&window_);
      EXPECT_EQ(core.FormCreate(), c.starts);
      ASSERT_FALSE(messages_.Texts().empty());
      EXPECT_EQ(messages_.Texts()[0], c.message);
      // In all three cases the error log ends up disabled.
      EXPECT_FALSE(core.ErrorLogEnabled);
      core.FormCloseQuery();
    }
    EXPECT_FALSE(watchdog.Fired()) << "the server waited on the pipe";
    ::unlink(c.file.c_str());
  }

  // A time file: the punch answers with the error at once, and the
  // shutdown does not wait.
  WriteGoodFiles();
  messages_.Clear();
  // The record from WriteGoodFiles names 1.emp, so this pipe stands where that employee's time
  // file should be.
  ASSERT_TRUE(testsupport::MakeFifo(TimeDir() + "1.emp"));
  testsupport::FifoWatchdog watchdog(TimeDir() + "1.emp");
  {
    TEditorCore core(&window_);
    ASSERT_TRUE(core.FormCreate());
    // The client gets "GoForIt:" followed by a server message with the open error, and the service
    // keeps running.
    EXPECT_EQ(punchtest::Exchange(core.TCPServer1->Port(), punchtest::Request("pw") + "\r\n"),
              (std::vector<std::string>{
                  "GoForIt:", "Server Message - Cannot open file \"" + TimeDir() + "1.emp\". Not a regular file"}));
    core.FormCloseQuery();
  }
  EXPECT_FALSE(watchdog.Fired()) << "the punch waited on the pipe";
  // The punch error goes only to the client; no box is shown.
  EXPECT_TRUE(messages_.Texts().empty());
}

TEST_F(StartupTest, CommonAppDirWithOrWithoutTrailingSlash) {
  // The setting with and without a trailing slash must give the same folders, each with exactly
  // one separating slash.
  for (const std::string& v : {root_ + "data", root_ + "data/"}) {
    SetCommonAppDir(v);
    // Built without a window: SetDataDir alone derives the folders from the setting.
    TEditorCore core;
    ASSERT_TRUE(core.SetDataDir());
    EXPECT_EQ(core.ResourceDir, root_ + "data/VantorNet1T/AppRes/");
    EXPECT_EQ(core.TimeDataDir, root_ + "data/VantorNet1T/AppData/");
  }
}

}  // namespace
