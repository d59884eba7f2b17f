// The employee records of "Emps204.Data", as they stand once deciphered:
// one record a line, fields joined by "@@". The input is such a list. Every
// record goes through the line parser (and through it again with a
// dividing string that has letters, to try its case folding), through the
// editor's readers of its fields (list line, dialog values and their
// checks), and the whole list through the punch service's search for a
// password.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/support/EditorCoreFuzz.h"
#include "platform/core/Ansi.h"
#include "platform/core/StringList.h"
#include "server/core/EmployeeRecord.h"
#include "server/core/Parser.h"

namespace {

// The readers that look at every other record for each one are run on the
// first records only, so a long list stays quick.
constexpr int kRecordsChecked = 8;

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

void CheckSplit(const std::string& record) {
  TParser parser;
  parser.DividingString = emp::kSeparator;
  parser.Split(record);
  for (const std::string& piece : parser.Pieces)
    fuzz::Check(piece.find(emp::kSeparator) == std::string::npos, "a field still holds the separator");
  // Only an empty last field is lost; anything else joins back as it was.
  if (!EndsWith(record, emp::kSeparator))
    fuzz::Check(emp::JoinRecord(parser.Pieces.Lines()) == record, "a record does not join back from its fields");

  // Without CaseSensitive the dividing string matches in any case: the same
  // pieces as a case-sensitive split of the upper-cased text, letter case
  // kept.
  TParser folded;
  folded.DividingString = "xY";
  folded.Split(record);
  TParser upper;
  upper.DividingString = "XY";
  upper.CaseSensitive = true;
  upper.Split(plat::AsciiUpper(record));
  fuzz::Check(folded.Pieces.Count() == upper.Pieces.Count(), "case-blind split differs in its pieces");
  for (int i = 0; i < folded.Pieces.Count(); ++i)
    fuzz::Check(plat::AsciiUpper(folded.Pieces[i]) == upper.Pieces[i], "case-blind split differs in a piece");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::unique_ptr<TEditorCore> core = fuzz::MakeEditorCore();
  plat::TStringList records;
  records.SetText(fuzz::Bytes(data, size));

  for (const std::string& record : records) CheckSplit(record);

  *core->EmployeeList = records;
  const int checked = std::min(records.Count(), kRecordsChecked);
  for (int i = 0; i < checked; ++i) {
    for (bool lastNameFirst : {false, true}) {
      core->LastNameFirst = lastNameFirst;
      core->ListLine(records[i]);
    }
    const TEditorCore::TEmployeeValues values = core->ValuesOf(i);
    core->CheckEmployeeValues(values, true);
    core->CheckEmployeeValues(values, false);
  }

  // The punch service looks for the password of the last record; no time
  // file exists, so it never gets further than the search.
  *core->EmployeeSnapshot = records;
  const std::string password =
      records.Empty() ? std::string("2047") : emp::SplitRecord(records[records.Count() - 1])[emp::Password];
  const std::string reply = core->ServerCheckPassword(password);
  fuzz::Check(reply == "Not a Valid Password." || reply == "Employee Properties missing required fields." ||
                  reply == "Employee Data File Not Found",
              "the password search answered something else");

  // Nothing of this input stays in memory for the next.
  core->EmployeeList->Clear();
  core->EmployeeSnapshot->Clear();
  return 0;
}
