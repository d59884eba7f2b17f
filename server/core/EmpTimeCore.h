// The time editor's logic ("Edit Time Data"): one employee's time file in
// TimeEntryList, its rows, the values the controls show for a row, and the
// changes (add, change, delete selected, delete all), each saved at once.
// The dialog TForm3 calls it with plain values; tests drive it directly.
//
// The punch service may rewrite the file while the editor is open. Every
// change therefore compares the file's stamp (modification time to the
// nanosecond, size and file identity) with the one seen at the last load or
// save. The comparison and the save happen within one hold of ServerLock;
// the overwrite question is asked with the lock released, and after a Yes
// the file is checked again, so a punch that lands while the question is
// open is asked about too.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/core/StringList.h"

class TEditorCore;

// What identifies one version of a file on disk. Every save of a time file
// replaces it by rename, so a rewrite changes the identity even within one
// tick of the file system's clock.
struct TFileStamp {
  bool Exists = false;
  int64_t ModifiedSeconds = 0;
  int64_t ModifiedNanoseconds = 0;
  int64_t Size = 0;
  uint64_t Device = 0;
  uint64_t Inode = 0;
  bool operator==(const TFileStamp&) const = default;
};
TFileStamp FileStamp(const std::string& path);

// True when the locale's long time format shows 13:00 with "13" first.
bool Is24HourClock();

// The earliest and latest date-times whose entry is 22 characters long
// (18 May 1927 to the end of 13 October 2173).
bool TimeEntryDateInRange(plat::TDateTime dt);

// The values of the editor's date and time controls.
struct TTimeValues {
  int Year = 2000, Month = 1, Day = 1;
  int Hour = 12, Minute = 0, Second = 0;  // Hour 1..12, or 0..23 in 24-hour mode
  bool PM = false;                        // LabelAMPM reads "PM"
  bool In = true;                         // LabelInOut reads "IN"
};

// The date-time the controls compose: the date plus hour, minute and whole
// seconds; in 12-hour mode "PM" with hour 1..11 adds 12 and "AM" with hour
// 12 means 0. Throws std::invalid_argument for values that make no date or
// time.
plat::TDateTime ComposeDateTime(const TTimeValues& v, bool is24Hour);

// What a row selection shows.
struct TTimeSelection {
  bool Empty = true;   // no entries: only the calendar is set (to today)
  bool Valid = false;  // the row's entry could be read as a date-time
  TTimeValues Values;  // calendar, hour, minute, second, AM/PM, IN/OUT
};

// The outcome of a change.
struct TTimeEditResult {
  enum Kind {
    Unchanged,    // refused or cancelled; nothing saved
    Changed,      // saved (or tried to: a failed save was reported)
    CloseDialog,  // the file vanished, or the overwrite question was answered No
  };
  Kind Outcome = Unchanged;
  int SelectRow = -1;  // Changed: the row to select (-1: none)
};

class TTimeEditorCore {
 public:
  explicit TTimeEditorCore(TEditorCore& core);
  TTimeEditorCore(TEditorCore& core, bool is24Hour);

  // The opening steps of the main window's " Edit Times " button: checks
  // the selection and the file, then loads it into TimeEntryList and takes
  // the stamp within one hold of ServerLock. False (after its message) when
  // the dialog must not open.
  bool Open(int employeeIndex);

  bool Is24Hour() const { return is24Hour_; }
  int HourMin() const { return is24Hour_ ? 0 : 1; }
  int HourMax() const { return is24Hour_ ? 23 : 12; }
  const std::string& FileName() const { return fileName_; }
  std::string FilePath() const;
  const TFileStamp& Stamp() const { return stamp_; }

  const plat::TStringList& Entries() const;
  int Count() const { return Entries().Count(); }
  // One list row per entry, in list order.
  std::vector<std::string> Rows() const;
  // " " + short date + "   " + long time + "  " + "IN" or "OUT". A line that
  // is no entry is shown as it stands.
  static std::string RowText(const std::string& entry);

  // What the controls show for a row (ListBoxTimeClick; also on show).
  TTimeSelection ListBoxTimeClick(int row) const;

  // The entry that the controls compose, with the decimal separator of the
  // file's entries (the locale's for an empty file).
  std::string ComposedEntry(const TTimeValues& v) const;

  // The changes. Each checks the file first (see above), shows its own
  // messages and saves under ServerLock.
  TTimeEditResult ButtonAddClick(const TTimeValues& v);
  TTimeEditResult ButtonChangeClick(int currentRow, const TTimeValues& v);
  TTimeEditResult ButtonDelClick(int currentRow, const std::vector<int>& selectedRows);
  TTimeEditResult DeleteAllPopUpClick();
  // The row after the first pair of consecutive entries with the same
  // flag, or -1 (after the message "No Consecutive IN/OUT Entries Found").
  int ButtonCCheckClick() const;

  static constexpr const char* kOverwriteQuestion =
      "Source file has changed since you opened it. Probably from a user checking in or out. Your changes will "
      "overwrite theirs. Proceed with changes?";

 private:
  enum class Guard { Proceed, Close };
  // Holds `lock` on Proceed. `approved`: the stamp the user agreed to
  // overwrite (starts as the stamp of the last load or save).
  Guard CheckFile(std::unique_lock<std::recursive_mutex>& lock, TFileStamp& approved);
  // The same for one change: nothing agreed to beyond the last load or save.
  Guard CheckFile(std::unique_lock<std::recursive_mutex>& lock);
  // Saves the list and renews the stamp, releases the lock, then shows a
  // failed save's error after errorPrefix. Call with the lock held.
  void SaveAndUnlock(std::unique_lock<std::recursive_mutex>& lock, const char* errorPrefix);
  std::string ComposedEntry(plat::TDateTime dt, bool in) const;
  bool CheckComposed(const TTimeValues& v, std::string& entry) const;
  plat::TStringList& List();
  void MakeSorted();
  // Inserts at the sorted place; an equal entry is not added twice. Answers
  // the entry's row.
  int InsertSorted(const std::string& entry);
  // Inserts the entry at its sorted place and saves; releases the lock and
  // shows a failed save's error. Answers the change with the entry's row.
  TTimeEditResult InsertAndSave(std::unique_lock<std::recursive_mutex>& lock, const std::string& entry,
                                const char* errorPrefix);

  TEditorCore& core_;
  bool is24Hour_;
  std::string fileName_;
  TFileStamp stamp_;
  bool sorted_ = false;
};
