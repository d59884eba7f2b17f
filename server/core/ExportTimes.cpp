// The export of employee times as comma-separated files.
#include "server/core/ExportTimes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <set>
#include <stdexcept>

#include "common/TimeEntry.h"
#include "platform/core/Ansi.h"
#include "platform/core/DateTime.h"
#include "platform/core/Files.h"
#include "platform/core/Locale.h"
#include "platform/core/Messages.h"
#include "server/core/EditorCore.h"
#include "server/core/EmployeeRecord.h"

namespace {

// The folder test's file name; when it is taken, "-2" up to "-100" is added before the extension.
constexpr const char* kTestFileName = "t3x5x3t";
constexpr const char* kTestFileExtension = ".t3t";

// Each reserved character becomes one "-", so the length never changes: "a/b.c" gives "a-b-c".
std::string ReplaceReserved(std::string name) {
  static const std::string kReserved = "\"%&()*,./:;<>?\\^|";
  for (char& c : name)
    if (kReserved.find(c) != std::string::npos) c = '-';
  return name;
}

// ", " goes only between names: {"A", "B"} gives "A, B"; an empty list gives "".
std::string JoinNames(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace

std::string ExportFileName(const std::string& firstName, const std::string& lastName,
                           const plat::TStringList& sortedEntries) {
  std::string name = firstName + " " + lastName + " ";
  // The first and last entries give the span only because the list arrives sorted; with no entries
  // the name keeps its trailing space.
  if (!sortedEntries.Empty())
    name += plat::DateToStr(TimeEntryOf(sortedEntries[0]).Time) + " to " +
            plat::DateToStr(TimeEntryOf(sortedEntries[sortedEntries.Count() - 1]).Time);
  return ReplaceReserved(name);
}

plat::TStringList ExportLines(const plat::TStringList& sortedEntries) {
  plat::TStringList lines;
  // No entries means no header either, so such an employee still gets a file, and it is empty.
  if (sortedEntries.Empty()) return lines;
  const plat::LocaleFormats& loc = plat::Locale();
  const std::string pattern = loc.ShortDateFormat + "," + loc.LongTimeFormat;
  lines.Add("Date,Time,Status");
  for (const std::string& line : sortedEntries) {
    const TTimeEntry entry = TimeEntryOf(line);
    lines.Add(plat::FormatDateTime(pattern, entry.Time) + (entry.Out ? ",OUT" : ",IN"));
  }
  return lines;
}

bool TestExportFolder(const std::string& folder) {
  // A file of that name may belong to someone: only a file this test
  // created is deleted, so another name is taken when it exists.
  std::string path;
  int fd = -1;
  // O_EXCL makes open fail with EEXIST on a name already there, which moves on to the next number;
  // any other error ends the search, and so does reaching 100 names.
  for (int n = 1; n <= 100 && fd < 0; ++n) {
    path = folder + kTestFileName + (n == 1 ? std::string() : "-" + std::to_string(n)) + kTestFileExtension;
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    plat::Messages().ShowMessage("Unable to write to Folder " + plat::Utf8ToAnsi(folder));
    return false;
  }
  ::close(fd);
  // A test file left behind is only reported: the folder still counts as writable.
  if (!plat::DeleteFile(path)) plat::Messages().ShowMessage("Unable to delete test file.");
  return true;
}

TExportReport ExportTimesToCSV(TEditorCore& core, const std::string& folder) {
  TExportReport report;
  const std::string shownFolder = plat::Utf8ToAnsi(folder);
  // Names already given in this export, compared as a folder on a
  // case-blind medium would compare them.
  std::set<std::string> used;
  // Without an employee list nothing is written, but the closing message still shows.
  const std::vector<std::string> records = core.EmployeeList ? core.EmployeeList->Lines() : std::vector<std::string>();
  for (const std::string& record : records) {
    const std::vector<std::string> f = emp::SplitRecord(record);
    // Only a flag of exactly "0" skips the employee; an empty or other flag exports.
    if (f[emp::ReportFlag] == "0") continue;
    const std::string employee = f[emp::FirstName] + " " + f[emp::LastName];

    plat::TStringList entries;
    plat::TStringList lines;
    std::string name;
    // Every step that can fail on the time file runs before a file name is reserved, so a skipped
    // employee takes no name.
    try {
      entries = core.LoadTimeFile(f[emp::TimeFile]);
      entries.Sort();
      lines = ExportLines(entries);
      name = ExportFileName(f[emp::FirstName], f[emp::LastName], entries);
    } catch (const std::invalid_argument& e) {
      // A line that is no time entry, named as a report names it.
      report.NoEntry.push_back(emp::TimeFileErrorText(e.what(), f));
      continue;
    } catch (const std::exception&) {
      // Any other failure while reading or preparing the time file counts as unreadable.
      report.NotRead.push_back(employee);
      continue;
    }

    std::string unique = name;
    // The counter is checked again until the upper-cased name is free: "A B", then "a b" gives "a
    // b (2)", and a third gives "(3)".
    for (int n = 2; used.count(plat::AsciiUpper(unique)) != 0; ++n) unique = name + " (" + std::to_string(n) + ")";
    used.insert(plat::AsciiUpper(unique));

    // The name is ANSI text and the folder a file-system path: only the name is converted to
    // UTF-8.
    const std::string path = folder + plat::AnsiToUtf8(unique) + ".CSV";
    try {
      // A failed save is reported for that employee and the export goes on with the next one.
      plat::SaveFileAtomically(path, lines.Text());
      report.Written.push_back(path);
    } catch (const plat::EFileError&) {
      report.NotWritten.push_back(employee);
      plat::Messages().ShowMessage("Unable to save " + shownFolder + unique + ".CSV");
    }
  }

  std::string message = "Export Complete. Files saved to the " + shownFolder + " folder.";
  if (!report.NotRead.empty() || !report.NoEntry.empty() || !report.NotWritten.empty()) {
    // Any left-out employee changes the opening from "Complete" to "finished".
    message = "Export finished. Files saved to the " + shownFolder + " folder.";
    if (!report.NotRead.empty())
      message += "\r\nNot exported, time file could not be read: " + JoinNames(report.NotRead) + ".";
    // Each NoEntry text gets its own line because it quotes the offending line.
    for (const std::string& noEntry : report.NoEntry) message += "\r\nNot exported, " + noEntry + ".";
    if (!report.NotWritten.empty())
      message += "\r\nNot exported, file could not be written: " + JoinNames(report.NotWritten) + ".";
  }
  plat::Messages().ShowMessage(message);
  return report;
}

bool ExportEmployeeTimesToFolder(TEditorCore& core, std::string folder) {
  // An empty folder fails at once, with no message.
  if (folder.empty()) return false;
  if (folder.back() != '/') folder += '/';
  if (!TestExportFolder(folder)) return false;
  // The report is dropped, and the result stays true even when files failed: the closing message
  // has already named them.
  ExportTimesToCSV(core, folder);
  return true;
}
