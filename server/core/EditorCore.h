// The server's process-wide state and the display-free logic of its main
// window: data folders, start-up and shutdown, options, employee file, time
// files, punch service and logs. The window class TForm1 owns one
// TEditorCore and calls it under the same names; tests use it without any
// application object.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/StringList.h"
#include "server/core/OptionsIni.h"
#include "server/core/Parser.h"

class TPunchService;
namespace plat {
class FileLock;
}

// What the core asks of the window it serves. The default does nothing, so
// the core runs without any window (tests, a display-less server).
class IEditorWindow {
 public:
  virtual ~IEditorWindow() = default;
  virtual void AddTrayIcon() {}
  virtual void RemoveTrayIcon() {}
  virtual void FillListBox() {}
  virtual void SetCaption(const std::string& caption) {}
  // Ends the application (the message loop stops).
  virtual void TerminateApplication() {}
};

class TEditorCore {
 public:
  explicit TEditorCore(IEditorWindow* window = nullptr);
  ~TEditorCore();
  TEditorCore(const TEditorCore&) = delete;
  TEditorCore& operator=(const TEditorCore&) = delete;

  // ---- Process-wide state -------------------------------------------------
  // Serialises every load and save of the options, employee and time files
  // and every log append, from the window thread and the connection threads.
  std::recursive_mutex ServerLock;
  std::string TimeDataDir;  // ends in a slash
  std::string ResourceDir;  // ends in a slash
  std::unique_ptr<TOptionsIni> OptionsIni;
  std::unique_ptr<plat::TStringList> EmployeeList;
  std::unique_ptr<plat::TStringList> EmployeeSnapshot;
  // The time file being edited, reported or exported by the window thread.
  // The connection threads never use it: each punch has its own list.
  std::unique_ptr<plat::TStringList> TimeEntryList;
  std::unique_ptr<plat::TStringList> ErrorLogLines;
  std::unique_ptr<plat::TStringList> ConnectionLogLines;
  bool ErrorLogEnabled = false;
  bool ConnectionLogEnabled = false;
  bool LastNameFirst = false;
  std::atomic<int32_t> MaxEntries{7300};
  bool ShutdownDone = false;
  TParser Parser1;  // window thread
  TParser Parser2;  // punch service, under ServerLock
  std::unique_ptr<TPunchService> TCPServer1;

  static constexpr const char* kTitle = "Vantor Editor Server 1";
  // The lock file a server holds in each of its data folders.
  static constexpr const char* kFolderLockName = ".vantorsrv.lock";
  static constexpr int kConnectionLimit = 3;

  // ---- Start-up and shutdown ---------------------------------------------
  // The whole start-up; false when it failed (ShutdownDone is then set and
  // the application was told to end).
  bool FormCreate();
  bool SetDataDir();
  // Locks each data folder that exists for as long as this server uses it,
  // so that no two servers ever share stored files. False after a message
  // ("already running" when another server holds a folder, else the error)
  // when a lock cannot be had.
  bool LockDataFolders();
  void UnlockDataFolders();
  // Removes the temporary files that saves cut short left in the data
  // folders; only while the folders are locked and nothing saves.
  void RemoveSaveLeftovers();
  // The message box of a second server.
  static void ShowAlreadyRunning();
  void DestroyEveryThing();
  // FormCloseQuery / FormDestroy: shutdown unless already done.
  void FormCloseQuery();
  void FormDestroy();

  // ---- Options ------------------------------------------------------------
  bool LoadOptions();
  void SaveOptions();
  std::string ReadMaxEnt();
  void WriteMaxEnt(const std::string& value);
  // Option MaxEnt as an entry limit: true with the value when it is a whole
  // number of at least 1; else `value` stays as it was. Any other value (no
  // number, 0, below 0) is no limit: whoever reads it uses MaxEntries,
  // which start-up sets to 7300 for such a value, with a message.
  bool MaxEntLimit(int& value);
  std::string ReadPortNumber();
  std::string ReadNameOrder();
  void WriteNameOrder(int value);
  // The hours an overtime limit may be: 0..kDailyOTMax a day, 0..kWeeklyOTMax
  // a week (the options dialog's boxes take the same).
  static constexpr double kDailyOTMax = 24, kWeeklyOTMax = 400;
  // The overtime hours "DOT" and "WOT" ("." or "," as the separator,
  // TryStoredTextToFloat); 8 and 40 when they are no number or lie outside
  // those hours, which the load of the options reports.
  void ReadOT(double& daily, double& weekly);
  void WriteOT(const std::string& daily, const std::string& weekly);
  void ReadCoInfo(std::string& line1, std::string& line2, std::string& line3);
  bool IncludeCoInfo();
  bool HideZeroHourDaysEnabled();
  std::string ReadPageBreaksForAllEmps();
  void WritePageBreaksForAllEmps(const std::string& value);
  void WriteOptions(const std::string& dailyOT, const std::string& weeklyOT, const std::string& maxEnt,
                    const std::string& port, const std::string& co1, const std::string& co2, const std::string& co3,
                    int coInfo, int hideZeroHourDays);
  bool HideEmpPassEnabled();
  std::string ReadVisibility();
  void WriteVisibility(const std::string& value);
  // Editor password entry. Without one, the built-in entry applies: flag
  // "0" and kBuiltInPassword, which counts as no password (the prompt stays
  // off even with the flag "1", and the options dialog shows none).
  static constexpr const char* kBuiltInPassword = "TIMECARD";
  static bool IsBuiltInPassword(const std::string& password);
  // The stored form: Base64 of the scrambled flag and password.
  static std::string PasswordEntry(const std::string& password, bool enabled);
  void WritePWord(const std::string& password, bool enabled);
  std::string ReadPWord();
  bool QuestionPassEnabled();
  // The port to listen on: option PortNumber, or 6000 (with a message) when
  // it is not a whole number.
  int PortNumberValue();

  // ---- Employees ----------------------------------------------------------
  bool LoadEmployeeFile();
  void SaveEmployeeFile();
  bool UniquePassword(const std::string& password);
  bool UniquePassword2(const std::string& password, const std::string& timeFileName);
  // Inserts a record into EmployeeList by the insertion rule; answers its
  // index.
  int InsertEmployeeRecord(const std::string& record);
  // A free time file name: a random N 0..9999 + ".emp" that no file in
  // TimeDataDir and no record of EmployeeList has.
  std::string ChooseTimeFileName();
  // Under ServerLock: the lines of the time file of that name in
  // TimeDataDir, as stored. Throws plat::EFileError ("Cannot open file ...")
  // when the file is missing or unreadable, or the name is no time-file
  // name.
  plat::TStringList LoadTimeFile(const std::string& timeFileName);

  // ---- Employee list and dialog (EmployeeEditing.cpp) -------------------
  // The values of the "Employee Properties" dialog.
  struct TEmployeeValues {
    std::string FirstName, LastName, Password, EmployeeNumber, Street, City, State, Zip;
    double Wage = 0, OvertimeWage = 0;
    std::string FileName;    // field 8, carried through an edit
    std::string CheckState;  // field 9, carried through an edit
  };
  // The list line of a record: "First Last", or "Last, First" when
  // LastNameFirst is set.
  std::string ListLine(const std::string& record) const;
  // The messages an OK of the dialog shows, in order; none when the values
  // may be stored. editing: the values replace the record whose time file is
  // values.FileName.
  std::vector<std::string> CheckEmployeeValues(const TEmployeeValues& values, bool editing);
  // Adds the employee (record, employee file, empty time file); answers the
  // new record's index.
  int AddEmployee(const TEmployeeValues& values);
  // Replaces the record at index (fields 8 and 9 kept); answers its new
  // index. A wage equal to the one ValuesOf reads from the record keeps its
  // stored text.
  int UpdateEmployee(int index, const TEmployeeValues& values);
  // Removes the record at index, its time file, and saves.
  void DeleteEmployee(int index);
  // Field 9 of the record at index := "1" or "0".
  void StoreCheckState(int index, bool checked);
  // The record's values; a wage with "." or "," as its separator
  // (TryStoredTextToFloat), 0 when it is no number.
  TEmployeeValues ValuesOf(int index) const;

  // ---- Punch service and logs (PunchService.cpp) ------------------------
  // Starts listening on the configured port; throws std::exception with the
  // error text. Port 0, where the system would pick a port no client knows,
  // is refused like any port out of range.
  void StartPunchService(int port);
  // Tests: port 0 listens on a free port the system picks (TCPServer1's
  // Port() tells which); false restores the refusal.
  static void SetFreePortForTesting(bool allowed);
  // Stops the service; no connection thread runs afterwards.
  void StopPunchService();
  // Under ServerLock: the punch of the employee with this password.
  std::string ServerCheckPassword(const std::string& punchPassword);
  void AddToErrorLog(const std::string& line);
  void AddToConnectionLog(const std::string& line);
  // Tests: the bytes the punch keeps for the next one (its buffers'
  // capacities added up), under ServerLock.
  size_t PunchBufferBytes();
  // The date-time of the last punch, under ServerLock: a punch in the same
  // millisecond is stamped one millisecond later, so none is lost.
  double LastPunchTime = 0;

  IEditorWindow& Window() { return *window_; }

  // A message from code that may run under ServerLock: shown at once when
  // this thread holds no TServerLockHold, else when the outermost hold is
  // released, so that no message box ever stands open with the lock held.
  void ShowMessageOutsideLock(const std::string& text);

 private:
  friend class TServerLockHold;
  // The message of a stored option that cannot be used: the option, the
  // options file, the head of the value, what is wrong with it ("is not "
  // and what the option must be, or "is too large: " and its range) and the
  // value used in its place.
  void ShowUnusableOption(const std::string& key, const std::string& value, const std::string& fault,
                          const std::string& used);
  // ShowMessageOutsideLock, for the helpers that take where their messages
  // go (the stored-line files).
  std::function<void(const std::string&)> MessageOutsideLock() {
    return [this](const std::string& text) { ShowMessageOutsideLock(text); };
  }
  // The time file of a punch, under ServerLock: its bytes, its lines as
  // views into them (split as TStringList splits a file; the new entry
  // among them until the save) and the text saved. Kept from punch to
  // punch: a file of ten years would otherwise take three fresh blocks of
  // memory at every punch, which the system hands out page by page. After
  // each punch, whether it succeeded or not, a buffer beyond kKeptBytes (a
  // file far longer than the entry limit makes) is given back, so that one
  // huge file does not hold its memory for the rest of the server's life.
  struct TPunchFile {
    static constexpr size_t kKeptBytes = size_t{1} << 20;
    std::string Bytes;
    std::vector<std::string_view> Lines;
    std::string Text;
    void Load(const std::string& path);
    // Every line followed by CR LF, as TStringList saves, into Text.
    const std::string& Join();
    // Empties the buffers, giving back those beyond kKeptBytes.
    void Release();
    size_t CapacityBytes() const;
  };
  TPunchFile punchFile_;
  std::vector<std::string> heldMessages_;
  std::vector<std::unique_ptr<plat::FileLock>> folderLocks_;
  int holdDepth_ = 0;  // window thread only
  void FailStart();
  IEditorWindow defaultWindow_;
  IEditorWindow* window_;
};

// Holds ServerLock for a scope on the window thread; messages raised inside
// it are shown after the lock is released.
class TServerLockHold {
 public:
  explicit TServerLockHold(TEditorCore& core);
  ~TServerLockHold();
  TServerLockHold(const TServerLockHold&) = delete;
  TServerLockHold& operator=(const TServerLockHold&) = delete;

 private:
  TEditorCore& core_;
};
