// "Export Employee Times": one comma-separated file per checked employee in
// a folder the administrator picks. The folder choice is the window's; the
// rest is here.
//
// Folders are file-system paths (bytes as the system names files) ending
// in "/"; employee names are ANSI text and become UTF-8 in file names.
#pragma once

#include <string>
#include <vector>

#include "platform/core/StringList.h"

class TEditorCore;

// The file's name without folder and extension (ANSI): first name, " ", last
// name, " ", and, when there are entries, the first entry's date, " to " and
// the last entry's date; the characters " % & ( ) * , . / : ; < > ? \ ^ |
// become "-". `sortedEntries` is the time file in sorted order.
std::string ExportFileName(const std::string& firstName, const std::string& lastName,
                           const plat::TStringList& sortedEntries);

// The lines of the file: "Date,Time,Status", then per entry the short date,
// ",", the long time and ",IN" or ",OUT". No lines at all for no entries.
// Throws std::invalid_argument for a line that is no time entry.
plat::TStringList ExportLines(const plat::TStringList& sortedEntries);

// Writes an empty test file into the folder, created afresh (never one that
// was there before), and deletes it again. False, after the message
// "Unable to write to Folder " + folder, when it cannot be created;
// "Unable to delete test file." when it stays.
bool TestExportFolder(const std::string& folder);

// What an export did, by employee (list lines "First Last").
struct TExportReport {
  std::vector<std::string> Written;     // file paths
  std::vector<std::string> NotRead;     // employees whose time file could not be read
  // Employees whose time file holds a line that is no time entry, as the
  // reports name them: "'<line>' is not a valid time entry in the time file
  // <file name> of <employee>".
  std::vector<std::string> NoEntry;
  std::vector<std::string> NotWritten;  // employees whose file could not be written
};

// Writes one file per employee whose report flag is not "0", in
// EmployeeList order, each time file read under ServerLock; then shows the
// closing message, which names every employee left out and, for a time
// file that holds a line that is no entry, that line.
TExportReport ExportTimesToCSV(TEditorCore& core, const std::string& folder);

// What follows the folder choice: adds the trailing "/", tests the folder
// and exports. False when the folder test failed.
bool ExportEmployeeTimesToFolder(TEditorCore& core, std::string folder);
