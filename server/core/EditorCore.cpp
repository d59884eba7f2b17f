// Start-up and shutdown of the server: data folders, options, employee
// file, logs and the punch service, in their fixed order.
#include "server/core/EditorCore.h"

#include <cerrno>
#include <exception>
#include <set>

#include "common/UseHTMLHelp.h"
#include "platform/core/Files.h"
#include "platform/core/Messages.h"
#include "platform/core/Registry.h"
#include "platform/core/SingleInstance.h"
#include "server/core/PunchService.h"

// A null window falls back to defaultWindow_, whose calls do nothing, so Window() always has a
// target.
TEditorCore::TEditorCore(IEditorWindow* window) : window_(window ? window : &defaultWindow_) {}

TEditorCore::~TEditorCore() {
  // The service's threads use this object: they must end before it goes.
  if (TCPServer1) StopPunchService();
}

plat::TStringList TEditorCore::LoadTimeFile(const std::string& timeFileName) {
  const std::string path = TimeDataDir + timeFileName;
  // The name is checked before the lock is taken or any file is touched; the message still names
  // the full path.
  if (!IsTimeFileName(timeFileName)) throw plat::EFileError("Cannot open file \"" + path + "\". Not a time file name");
  plat::TStringList lines;
  std::lock_guard<std::recursive_mutex> lock(ServerLock);
  lines.LoadFromFile(path);
  return lines;
}

void TEditorCore::FailStart() {
  // A start that failed saves nothing over the stored data.
  ShutdownDone = true;
  UnlockDataFolders();
  Window().TerminateApplication();
}

void TEditorCore::ShowAlreadyRunning() {
  plat::Messages().MessageBox(
      "Vantor Editor Server is already running, Only one instance of Vantor Editor Server can run at any time.",
      "Error", plat::MsgButtons::Ok, plat::MsgIcon::Error, plat::MsgResult::Ok);
}

bool TEditorCore::LockDataFolders() {
  // A folder that is not there holds nothing to share (start-up reports
  // what it misses).
  for (const std::string& folder : {ResourceDir, TimeDataDir}) {
    if (!plat::DirectoryExists(folder)) continue;
    auto lock = std::make_unique<plat::FileLock>(folder + kFolderLockName);
    const plat::FileLock::Result result = lock->TryAcquire();
    // A failure with ENOENT is skipped like a folder that does not exist.
    if (result == plat::FileLock::Result::Failed && lock->ErrorNumber() == ENOENT) continue;
    if (result != plat::FileLock::Result::Acquired) {
      // Locks taken for earlier folders are released, so a failed start holds none.
      UnlockDataFolders();
      if (result == plat::FileLock::Result::Held)
        ShowAlreadyRunning();
      else
        plat::Messages().ShowMessage("Cannot lock file \"" + lock->Path() + "\". " +
                                     plat::FileErrorText(lock->ErrorNumber()));
      return false;
    }
    folderLocks_.push_back(std::move(lock));
  }
  return true;
}

void TEditorCore::UnlockDataFolders() { folderLocks_.clear(); }

void TEditorCore::RemoveSaveLeftovers() {
  static const std::set<std::string> kResourceFiles = {"init", "Emps204.Data", "error.log", "connection.log", "rddata"};
  // Only leftovers of the known resource files and of time file names are removed.
  plat::RemoveAtomicSaveLeftovers(ResourceDir, [](const std::string& name) { return kResourceFiles.count(name) > 0; });
  plat::RemoveAtomicSaveLeftovers(TimeDataDir, IsTimeFileName);
}

bool TEditorCore::SetDataDir() {
  std::string root =
      plat::NativePath(plat::RegistryReadString(plat::RegistryHive::LocalMachine, plat::kVantorKey, "CommonAppDir")
                           .value_or(std::string()));
  if (root.empty() || !plat::DirectoryExists(root)) {
    plat::Messages().ShowMessage("Unable to Load Configuration.");
    return false;
  }
  // Example: root "/srv/data" gives TimeDataDir "/srv/data/VantorNet1T/AppData/".
  if (root.back() != '/') root += '/';
  TimeDataDir = root + "VantorNet1T/AppData/";
  ResourceDir = root + "VantorNet1T/AppRes/";
  return true;
}

bool TEditorCore::FormCreate() {
  SetApplicationHelpFile(plat::ProgramFolder() + "VantorNet.chm");

  // The folders are locked before RemoveSaveLeftovers runs, which may only happen while they are
  // locked.
  if (!SetDataDir() || !LockDataFolders()) {
    FailStart();
    return false;
  }
  RemoveSaveLeftovers();

  // Loads a stored file under ServerLock; any error a load throws is shown
  // and fails it.
  auto loadUnderLock = [this](bool (TEditorCore::*load)()) {
    // A message caught below is queued, because the hold is active, and is shown when the hold
    // ends as the lambda returns.
    TServerLockHold hold(*this);
    try {
      return (this->*load)();
    } catch (const std::exception& e) {
      ShowMessageOutsideLock(e.what());
      return false;
    }
  };

  OptionsIni = std::make_unique<TOptionsIni>();
  if (!loadUnderLock(&TEditorCore::LoadOptions)) {
    // Each failure resets what was created so far; FailStart then marks shutdown done, so nothing
    // half-loaded is saved.
    OptionsIni.reset();
    FailStart();
    return false;
  }

  if (!plat::FileExists(ResourceDir + "Emps204.Data")) {
    plat::Messages().ShowMessage("Employees Data File Not Found");
    OptionsIni.reset();
    FailStart();
    return false;
  }

  EmployeeList = std::make_unique<plat::TStringList>();
  EmployeeSnapshot = std::make_unique<plat::TStringList>();
  if (!loadUnderLock(&TEditorCore::LoadEmployeeFile)) {
    OptionsIni.reset();
    EmployeeList.reset();
    EmployeeSnapshot.reset();
    FailStart();
    return false;
  }

  Window().AddTrayIcon();

  // Only the exact value "1" turns last-name-first on.
  if (ReadNameOrder() == "1") LastNameFirst = true;
  Window().FillListBox();

  TimeEntryList = std::make_unique<plat::TStringList>();

  // The logs are written only when their files exist now; the service is
  // not running yet, so no lock is needed.
  auto openLog = [](const std::string& path, bool& enabled, std::unique_ptr<plat::TStringList>& lines) {
    if (!plat::FileExists(path)) return;
    auto list = std::make_unique<plat::TStringList>();
    try {
      list->LoadFromFile(path);
    } catch (const plat::EFileError& e) {
      plat::Messages().ShowMessage(e.what());
      return;
    }
    lines = std::move(list);
    enabled = true;
  };
  openLog(ResourceDir + "error.log", ErrorLogEnabled, ErrorLogLines);
  openLog(ResourceDir + "connection.log", ConnectionLogEnabled, ConnectionLogLines);

  try {
    // A failure here does not fail the start: the server stays up without listening, and the
    // message asks for another port.
    StartPunchService(PortNumberValue());
  } catch (const std::exception& e) {
    plat::Messages().ShowMessage(std::string(e.what()) + "\r\n\r\nChange Port Number and Restart.");
  }

  Window().SetCaption(std::string(kTitle) + " - " + std::to_string(kConnectionLimit) + " Clients");
  return true;
}

void TEditorCore::DestroyEveryThing() {
  Window().RemoveTrayIcon();
  if (EmployeeList) {
    // The employee file is saved under the lock before the service stops; the lists are reset only
    // after StopPunchService, when no connection thread runs.
    TServerLockHold hold(*this);
    SaveEmployeeFile();
  }
  StopPunchService();
  EmployeeList.reset();
  EmployeeSnapshot.reset();
  TimeEntryList.reset();
  ErrorLogLines.reset();
  ConnectionLogLines.reset();
  if (OptionsIni) {
    WriteNameOrder(LastNameFirst ? 1 : 0);
    TServerLockHold hold(*this);
    SaveOptions();
  }
  OptionsIni.reset();
  // Nothing is saved after this.
  UnlockDataFolders();
}

void TEditorCore::FormCloseQuery() {
  // Whichever of the close and destroy handlers comes first does the shutdown; the other returns
  // here.
  if (ShutdownDone) return;
  DestroyEveryThing();
  ShutdownDone = true;
  Window().TerminateApplication();
}

void TEditorCore::FormDestroy() {
  if (ShutdownDone) return;
  DestroyEveryThing();
  ShutdownDone = true;
}

void TEditorCore::ShowMessageOutsideLock(const std::string& text) {
  // holdDepth_ counts the nested holds of the window thread; while it is above zero, messages wait
  // in heldMessages_.
  if (holdDepth_ > 0)
    heldMessages_.push_back(text);
  else
    plat::Messages().ShowMessage(text);
}

TServerLockHold::TServerLockHold(TEditorCore& core) : core_(core) {
  core_.ServerLock.lock();
  ++core_.holdDepth_;
}

TServerLockHold::~TServerLockHold() {
  // Only the release of the outermost hold shows the queued messages, and only after the lock is
  // released.
  const bool outermost = --core_.holdDepth_ == 0;
  core_.ServerLock.unlock();
  if (!outermost) return;
  std::vector<std::string> messages;
  // The swap empties the queue before any box opens, so each queued message is shown once.
  messages.swap(core_.heldMessages_);
  for (const std::string& m : messages) plat::Messages().ShowMessage(m);
}
