/*
 * Splits an employee record into its fields at "@@", joins fields back the same way, rejects field
 * text that would break that format, and words a time-file error with the employee's name.
 */
#include "server/core/EmployeeRecord.h"

#include "server/core/Parser.h"

namespace emp {

std::vector<std::string> SplitRecord(const std::string& record, int minFields) {
  TParser parser;
  parser.DividingString = kSeparator;
  parser.Split(record);
  // The parser drops an empty last piece, so "A@@B@@" gives only "A" and "B"; the loop below pads
  // that to minFields empty-ended fields.
  std::vector<std::string> fields = parser.Pieces.Lines();
  while (static_cast<int>(fields.size()) < minFields) fields.emplace_back();
  return fields;
}

std::string JoinRecord(const std::vector<std::string>& fields) {
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) {
    // The separator goes before every field but the first, so the record never ends with "@@".
    if (i) out += kSeparator;
    out += fields[i];
  }
  return out;
}

std::string CheckFieldText(const std::string& label, const std::string& value) {
  if (value.find("@@") != std::string::npos) return "The " + label + " may not contain \"@@\".";
  if (value.find_first_of("\r\n") != std::string::npos) return "The " + label + " may not contain a line break.";
  return {};
}

std::string TimeFileErrorText(const std::string& error, const std::vector<std::string>& fields) {
  // Indexes up to TimeFile, so `fields` needs at least nine entries, as SplitRecord with its
  // default count gives.
  return error + " in the time file " + fields[TimeFile] + " of " + fields[FirstName] + " " + fields[LastName];
}

}  // namespace emp
