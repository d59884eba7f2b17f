// The time editor's logic: loading, rows, selection values and the changes
// with their "changed meanwhile" guard.
#include "server/core/EmpTimeCore.h"

#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "common/TimeEntry.h"
#include "platform/core/Ansi.h"
#include "platform/core/Files.h"
#include "platform/core/Locale.h"
#include "platform/core/Messages.h"
#include "server/core/EditorCore.h"
#include "server/core/EmployeeRecord.h"
#include "server/core/PunchService.h"

namespace {

constexpr const char* kNotSelected = "A DateTime has not been selected.";

// Only an explicit Yes counts as agreement; any other result the box returns is taken as No.
bool AskYesNo(const std::string& text) {
  return plat::Messages().MessageBox(text, "Confirm", plat::MsgButtons::YesNo, plat::MsgIcon::Question,
                                     plat::MsgResult::No) == plat::MsgResult::Yes;
}

}  // namespace

// A failed stat or a directory gives the default stamp with Exists false and every number zero, so
// two missing files compare equal; CheckFile therefore tests Exists before comparing stamps.
TFileStamp FileStamp(const std::string& path) {
  TFileStamp s;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return s;
  s.Exists = true;
  s.ModifiedSeconds = static_cast<int64_t>(st.st_mtim.tv_sec);
  s.ModifiedNanoseconds = static_cast<int64_t>(st.st_mtim.tv_nsec);
  s.Size = static_cast<int64_t>(st.st_size);
  s.Device = static_cast<uint64_t>(st.st_dev);
  s.Inode = static_cast<uint64_t>(st.st_ino);
  return s;
}

// Formats 13:00:00 with the locale's long time format. A 12-hour format yields something like
// "1:00:00 PM", and a format that puts anything before the hour also fails the test, so both count
// as 12-hour.
bool Is24HourClock() {
  const std::string s = plat::FormatDateTime(plat::Locale().LongTimeFormat, plat::EncodeTime(13, 0, 0, 0));
  return s.size() >= 2 && s.compare(0, 2, "13") == 0;
}

// The end day is exclusive. The length test also rejects a date-time whose entry text, built here
// with the IN flag, comes out longer or shorter than kTimeEntryLength.
bool TimeEntryDateInRange(plat::TDateTime dt) {
  return dt >= kTimeEntryFirstDay && dt < kTimeEntryEndDay &&
         MakeTimeEntry(dt, kTimeEntryIn).size() == kTimeEntryLength;
}

// In 12-hour mode: 3 PM gives 15, 12 PM stays 12, and 12 AM gives 0. In 24-hour mode the hour is
// passed on unchecked, so a bad hour, minute or date is left to EncodeTime and EncodeDate.
plat::TDateTime ComposeDateTime(const TTimeValues& v, bool is24Hour) {
  int hour = v.Hour;
  if (!is24Hour) {
    if (hour < 1 || hour > 12) throw std::invalid_argument("The hour must lie between 1 and 12.");
    if (v.PM && hour < 12) hour += 12;
    if (!v.PM && hour == 12) hour = 0;
  }
  return plat::EncodeDate(v.Year, v.Month, v.Day) + plat::EncodeTime(hour, v.Minute, v.Second, 0);
}

// ---- TTimeEditorCore --------------------------------------------------------

TTimeEditorCore::TTimeEditorCore(TEditorCore& core) : TTimeEditorCore(core, Is24HourClock()) {}

TTimeEditorCore::TTimeEditorCore(TEditorCore& core, bool is24Hour) : core_(core), is24Hour_(is24Hour) {}

// Creates TimeEntryList on first write access; Entries never creates it and answers a shared empty
// list instead.
plat::TStringList& TTimeEditorCore::List() {
  if (!core_.TimeEntryList) core_.TimeEntryList = std::make_unique<plat::TStringList>();
  return *core_.TimeEntryList;
}

const plat::TStringList& TTimeEditorCore::Entries() const {
  static const plat::TStringList kNone;
  return core_.TimeEntryList ? *core_.TimeEntryList : kNone;
}

std::string TTimeEditorCore::FilePath() const { return core_.TimeDataDir + fileName_; }

bool TTimeEditorCore::Open(int employeeIndex) {
  if (!core_.EmployeeList || employeeIndex < 0 || employeeIndex >= core_.EmployeeList->Count()) {
    plat::Messages().ShowMessage("Employee not selected!");
    return false;
  }
  // Clearing before any check means a refused or failed open leaves no stale rows from the
  // previous employee.
  List().Clear();
  // A loaded file is not assumed to be in order; the first change sorts it through MakeSorted.
  sorted_ = false;
  fileName_ = emp::SplitRecord((*core_.EmployeeList)[employeeIndex])[emp::TimeFile];
  // Only a plain time-file name is opened: nothing else under the folder.
  // The stamp and the lines are taken in one hold of the lock, so no punch
  // falls between them; messages wait until the lock is released.
  std::string error;
  {
    std::lock_guard<std::recursive_mutex> lock(core_.ServerLock);
    if (!IsTimeFileName(fileName_) || !plat::FileExists(FilePath())) {
      error = "Time File Not Found!";
    } else {
      try {
        // The stamp is taken before the load under the same lock, so the stamp describes exactly
        // the lines read.
        stamp_ = FileStamp(FilePath());
        List().LoadFromFile(FilePath());
      } catch (const plat::EFileError& e) {
        // A partly loaded list is dropped so the dialog never edits half a file.
        List().Clear();
        error = e.what();
      }
    }
  }
  if (!error.empty()) {
    plat::Messages().ShowMessage(error);
    return false;
  }
  return true;
}

std::string TTimeEditorCore::RowText(const std::string& entry) {
  TTimeEntry e;
  // A line that does not parse as an entry is shown raw rather than hidden.
  if (!IsTimeEntry(entry, e)) return entry;
  const plat::LocaleFormats& loc = plat::Locale();
  return plat::FormatDateTime(" " + loc.ShortDateFormat + "   " + loc.LongTimeFormat, e.Time) + "  " +
         (e.Out ? "OUT" : "IN");
}

std::vector<std::string> TTimeEditorCore::Rows() const {
  std::vector<std::string> rows;
  rows.reserve(static_cast<size_t>(Count()));
  for (const std::string& entry : Entries()) rows.push_back(RowText(entry));
  return rows;
}

TTimeSelection TTimeEditorCore::ListBoxTimeClick(int row) const {
  TTimeSelection sel;
  // With no entries, Empty stays true and Valid false; only the date is set to today, and the time
  // fields keep their defaults.
  if (Entries().Empty()) {
    const plat::DateParts today = plat::DecodeDate(plat::Now());
    sel.Values.Year = today.Year;
    sel.Values.Month = today.Month;
    sel.Values.Day = today.Day;
    return sel;
  }
  sel.Empty = false;
  // A bad row or unreadable line gives Empty false and Valid false, leaving the default values.
  if (row < 0 || row >= Count()) return sel;
  TTimeEntry entry;
  if (!IsTimeEntry(Entries()[row], entry)) return sel;
  const plat::TDateTime dt = entry.Time;
  sel.Valid = true;
  const plat::DateParts d = plat::DecodeDate(dt);
  // The controls show whole seconds: the milliseconds are dropped.
  const plat::TimeParts t = plat::DecodeTime(dt);
  TTimeValues& v = sel.Values;
  v.Year = d.Year;
  v.Month = d.Month;
  v.Day = d.Day;
  v.PM = t.Hour >= 12;
  // 12-hour display: hour 0 gives 12 AM, 12 gives 12 PM, 13 gives 1 PM.
  v.Hour = is24Hour_ ? t.Hour : (t.Hour % 12 == 0 ? 12 : t.Hour % 12);
  v.Minute = t.Minute;
  v.Second = t.Second;
  v.In = !entry.Out;
  return sel;
}

std::string TTimeEditorCore::ComposedEntry(const TTimeValues& v) const {
  return ComposedEntry(ComposeDateTime(v, is24Hour_), v.In);
}

std::string TTimeEditorCore::ComposedEntry(plat::TDateTime dt, bool in) const {
  // Uses the decimal separator that the existing entries use, so new lines match the file.
  return MakeTimeEntry(dt, in ? kTimeEntryIn : kTimeEntryOut, TimeFileSeparator(Entries()));
}

bool TTimeEditorCore::CheckComposed(const TTimeValues& v, std::string& entry) const {
  plat::TDateTime dt = 0;
  // A throw from ComposeDateTime makes RunGuarded return false, and the change is refused before
  // any lock is taken.
  if (!plat::RunGuarded([&] { dt = ComposeDateTime(v, is24Hour_); })) return false;
  if (!TimeEntryDateInRange(dt)) {
    plat::Messages().ShowMessage("The date must lie between " + plat::DateToStr(kTimeEntryFirstDay) + " and " +
                                 plat::DateToStr(kTimeEntryEndDay - 1) + ": a time file cannot hold other dates.");
    return false;
  }
  entry = ComposedEntry(dt, v.In);
  return true;
}

// Loops until the file matches the last load or save, or the stamp the user agreed to. Example:
// stamp_ is A and the file is now B; after a Yes, approved becomes B. The next round proceeds if
// the file is still B, and asks again if it has become C. Returns Proceed with the lock still
// held.
TTimeEditorCore::Guard TTimeEditorCore::CheckFile(std::unique_lock<std::recursive_mutex>& lock, TFileStamp& approved) {
  for (;;) {
    lock.lock();
    const TFileStamp now = FileStamp(FilePath());
    if (!now.Exists) {
      lock.unlock();
      plat::Messages().ShowMessage("File " + core_.TimeDataDir + fileName_ + "Not Found.");
      return Guard::Close;
    }
    if (now == stamp_ || now == approved) return Guard::Proceed;
    // Never ask with the lock held: the punch service would wait for the
    // answer. What is agreed to is the file as it stands now; a change while
    // the question is open is caught by the next round.
    lock.unlock();
    if (!AskYesNo(kOverwriteQuestion)) return Guard::Close;
    approved = now;
  }
}

TTimeEditorCore::Guard TTimeEditorCore::CheckFile(std::unique_lock<std::recursive_mutex>& lock) {
  // Each single change starts from stamp_, so agreement given for an earlier change does not carry
  // over.
  TFileStamp approved = stamp_;
  return CheckFile(lock, approved);
}

void TTimeEditorCore::SaveAndUnlock(std::unique_lock<std::recursive_mutex>& lock, const char* errorPrefix) {
  std::string error;
  try {
    List().SaveToFile(FilePath());
    // The stamp is renewed only after a successful save. After a failure, the in-memory list is
    // already changed while stamp_ still names the old file.
    stamp_ = FileStamp(FilePath());
  } catch (const plat::EFileError& e) {
    error = std::string(errorPrefix) + e.what();
  }
  lock.unlock();
  if (!error.empty()) plat::Messages().ShowMessage(error);
}

// Sorts at most once per loaded file; later inserts keep the order through InsertSorted, and Open
// resets the flag.
void TTimeEditorCore::MakeSorted() {
  if (sorted_) return;
  List().Sort();
  sorted_ = true;
}

int TTimeEditorCore::InsertSorted(const std::string& entry) {
  std::vector<std::string>& lines = List().Lines();
  // The binary search uses CompareTextAscii, so it relies on the list already being in that order;
  // callers run MakeSorted first.
  auto at = std::lower_bound(lines.begin(), lines.end(), entry, [](const std::string& a, const std::string& b) {
    return plat::CompareTextAscii(a, b) < 0;
  });
  // An entry that compares equal to an existing one is not inserted again; its existing row is
  // answered. Example: lines "a","c" and entry "b" insert at row 1.
  if (at == lines.end() || plat::CompareTextAscii(*at, entry) != 0) at = lines.insert(at, entry);
  return static_cast<int>(at - lines.begin());
}

TTimeEditResult TTimeEditorCore::InsertAndSave(std::unique_lock<std::recursive_mutex>& lock, const std::string& entry,
                                               const char* errorPrefix) {
  MakeSorted();
  TTimeEditResult result;
  result.Outcome = TTimeEditResult::Changed;
  result.SelectRow = InsertSorted(entry);
  SaveAndUnlock(lock, errorPrefix);
  return result;
}

TTimeEditResult TTimeEditorCore::ButtonAddClick(const TTimeValues& v) {
  TTimeEditResult result;
  std::string entry;
  if (!CheckComposed(v, entry)) return result;
  std::unique_lock<std::recursive_mutex> lock(core_.ServerLock, std::defer_lock);
  if (CheckFile(lock) == Guard::Close) return {TTimeEditResult::CloseDialog, -1};

  int maxEnt = core_.MaxEntries.load();
  core_.MaxEntLimit(maxEnt);
  // Example: with a maximum of 100 and 103 entries, the message asks to delete 3. A count equal to
  // the maximum still lets the add through.
  if (maxEnt < Count()) {
    const long long over = static_cast<long long>(Count()) - maxEnt;
    lock.unlock();
    plat::Messages().ShowMessage("Too many entries! Delete " + plat::IntToStr(over) + " entries and try again." +
                                 " Or increase the maximum number of entries.");
    return result;
  }
  return InsertAndSave(lock, entry, "Add Time Procedure: ");
}

TTimeEditResult TTimeEditorCore::ButtonChangeClick(int currentRow, const TTimeValues& v) {
  TTimeEditResult result;
  std::string entry;
  if (!CheckComposed(v, entry)) return result;
  std::unique_lock<std::recursive_mutex> lock(core_.ServerLock, std::defer_lock);
  if (CheckFile(lock) == Guard::Close) return {TTimeEditResult::CloseDialog, -1};

  if (Entries().Empty() || currentRow < 0 || currentRow >= Count()) {
    lock.unlock();
    plat::Messages().ShowMessage(kNotSelected);
    return result;
  }
  // A change is a delete followed by a sorted insert, so the edited entry may move rows. If it
  // equals another entry, the list shrinks by one.
  List().Delete(currentRow);
  return InsertAndSave(lock, entry, "Change Time Procedure: ");
}

TTimeEditResult TTimeEditorCore::ButtonDelClick(int currentRow, const std::vector<int>& selectedRows) {
  TTimeEditResult result;
  std::unique_lock<std::recursive_mutex> lock(core_.ServerLock, std::defer_lock);
  if (CheckFile(lock) == Guard::Close) return {TTimeEditResult::CloseDialog, -1};

  std::vector<int> rows;
  // Rows out of range are dropped silently. Example: selected {5,2,5,9} with 6 entries gives
  // {5,2,5}, then {2,5} after sort and unique, and row 5 is deleted before row 2.
  for (int r : selectedRows)
    if (r >= 0 && r < Count()) rows.push_back(r);
  if (Entries().Empty() || rows.empty()) {
    lock.unlock();
    plat::Messages().ShowMessage(kNotSelected);
    return result;
  }
  // From the last row to the first, so the rows still to go keep their
  // places.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  for (auto r = rows.rbegin(); r != rows.rend(); ++r) List().Delete(*r);
  MakeSorted();
  result.Outcome = TTimeEditResult::Changed;
  // Keeps the selection near where it was. Example: current row 7 with 5 rows left selects 4, and
  // a negative row selects 0.
  result.SelectRow = Count() == 0 ? -1 : std::min(std::max(currentRow, 0), Count() - 1);
  SaveAndUnlock(lock, "Delete Time Procedure: ");
  return result;
}

TTimeEditResult TTimeEditorCore::DeleteAllPopUpClick() {
  TTimeEditResult result;
  // One approved stamp is shared by both checks, so a Yes given in the first check is not asked
  // again unless the file changes once more.
  TFileStamp approved = stamp_;
  std::unique_lock<std::recursive_mutex> lock(core_.ServerLock, std::defer_lock);
  if (CheckFile(lock, approved) == Guard::Close) return {TTimeEditResult::CloseDialog, -1};
  // The emptiness test is read under the lock, and the lock is released before any message or
  // question.
  const bool empty = Entries().Empty();
  lock.unlock();
  if (empty) {
    plat::Messages().ShowMessage("Nothing to Delete.");
    return result;
  }
  if (!AskYesNo("Are you sure you want to delete them all?")) return result;
  // The file is checked again: a punch may have come while the question
  // was open.
  if (CheckFile(lock, approved) == Guard::Close) return {TTimeEditResult::CloseDialog, -1};
  List().Clear();
  result.Outcome = TTimeEditResult::Changed;
  SaveAndUnlock(lock, "Delete All Times Procedure: ");
  return result;
}

int TTimeEditorCore::ButtonCCheckClick() const {
  const plat::TStringList& list = Entries();
  TTimeEntry a, b;
  // Only two adjacent lines that both parse are compared; an unreadable line breaks the pairing.
  // Example: IN, OUT, OUT returns 2, the second OUT.
  for (int i = 0; i + 1 < list.Count(); ++i)
    if (IsTimeEntry(list[i], a) && IsTimeEntry(list[i + 1], b) && a.Out == b.Out) return i + 1;
  plat::Messages().ShowMessage("No Consecutive IN/OUT Entries Found");
  return -1;
}
