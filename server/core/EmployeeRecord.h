// One employee record: 12 fields joined by "@@", no separator after the
// last. Field indexes by name.
#pragma once

#include <string>
#include <vector>

namespace emp {

enum Field : int {
  FirstName = 0,
  LastName = 1,
  Password = 2,
  Street = 3,
  City = 4,
  State = 5,
  Zip = 6,
  EmployeeNumber = 7,
  TimeFile = 8,
  ReportFlag = 9,
  Wage = 10,
  OvertimeWage = 11,
  FieldCount = 12,
};

inline constexpr const char* kSeparator = "@@";

// The record's fields, padded with empty ones to at least `minFields`, so a
// short record never makes a reader fail.
std::vector<std::string> SplitRecord(const std::string& record, int minFields = FieldCount);
std::string JoinRecord(const std::vector<std::string>& fields);

// Text that would corrupt a record or the options file: "@@", CR or LF.
// Answers the message to show for it, or an empty text when the value is
// fine. `label` names the field as the dialog labels it.
std::string CheckFieldText(const std::string& label, const std::string& value);

// An error found in the time file of the employee whose record the fields
// are, as the reports and the export name it: "<error> in the time file
// <file name> of <first name> <last name>".
std::string TimeFileErrorText(const std::string& error, const std::vector<std::string>& fields);

// Punch passwords longer than this can never punch: their request would
// not fit on the one line the server reads.
inline constexpr size_t kMaxPunchPasswordLength = 49;

}  // namespace emp
