// Adding, changing, deleting and checking employees: what the main window
// and the "Employee Properties" dialog do with the employee list.
#include "common/StoredNumber.h"
#include "platform/core/Files.h"
#include "platform/core/Locale.h"
#include "server/core/EditorCore.h"
#include "server/core/EmployeeRecord.h"
#include "server/core/PunchService.h"

namespace {

// A stored wage as the dialog shows it: 0 for a text that is no number.
double WageOf(const std::string& text) {
  double value = 0;
  return TryStoredTextToFloat(text, value) ? value : 0;
}

// A wage written back over a stored one: the value that the stored text
// reads as keeps that text, with its separator and digits, and a text that
// is no number is not replaced by the 0 it showed as. Another value is
// written with the locale's separator.
std::string WageField(double value, const std::string& stored) {
  return value == WageOf(stored) ? stored : plat::FloatToStr(value);
}

std::vector<std::string> RecordFields(const TEditorCore::TEmployeeValues& v, const std::string& fileName,
                                      const std::string& checkState, const std::string& wage,
                                      const std::string& overtimeWage) {
  return {v.FirstName,
          v.LastName,
          v.Password,
          v.Street,
          v.City,
          v.State,
          v.Zip,
          v.EmployeeNumber,
          fileName,
          checkState,
          wage,
          overtimeWage};
}

}  // namespace

std::string TEditorCore::ListLine(const std::string& record) const {
  std::vector<std::string> f = emp::SplitRecord(record);
  if (LastNameFirst) return f[emp::LastName] + ", " + f[emp::FirstName];
  return f[emp::FirstName] + " " + f[emp::LastName];
}

std::vector<std::string> TEditorCore::CheckEmployeeValues(const TEmployeeValues& v, bool editing) {
  std::vector<std::string> messages;
  // Text that would break the record apart is refused first.
  const std::pair<const char*, const std::string*> fields[] = {
      {"FIRST NAME", &v.FirstName}, {"LAST NAME", &v.LastName},
      {"PASSWORD", &v.Password},    {"EMPLOYEE #", &v.EmployeeNumber},
      {"STREET", &v.Street},        {"CITY", &v.City},
      {"STATE", &v.State},          {"ZIP", &v.Zip}};
  for (const auto& [label, value] : fields) {
    std::string m = emp::CheckFieldText(label, *value);
    if (!m.empty()) messages.push_back(m);
  }
  if (v.Password.size() > emp::kMaxPunchPasswordLength)
    messages.push_back("The PASSWORD may be at most " + std::to_string(emp::kMaxPunchPasswordLength) +
                       " characters long.");
  if (!messages.empty()) return messages;

  if (v.FirstName.empty()) messages.push_back("A First Name is Required");
  if (v.LastName.empty()) messages.push_back("A Last Name is Required");
  const bool unique = editing ? UniquePassword2(v.Password, v.FileName) : UniquePassword(v.Password);
  if (v.Password.empty() || !unique) messages.push_back("A Unique Password is Required");
  return messages;
}

int TEditorCore::AddEmployee(const TEmployeeValues& v) {
  const std::string fileName = ChooseTimeFileName();
  // New employees are checked.
  const int index = InsertEmployeeRecord(
      emp::JoinRecord(RecordFields(v, fileName, "1", plat::FloatToStr(v.Wage), plat::FloatToStr(v.OvertimeWage))));
  Window().FillListBox();
  {
    TServerLockHold hold(*this);
    SaveEmployeeFile();
  }
  {
    TServerLockHold hold(*this);
    try {
      plat::SaveFileAtomically(TimeDataDir + fileName, "");
    } catch (const plat::EFileError& e) {
      ShowMessageOutsideLock(std::string("Add Procedure: ") + e.what());
    }
  }
  return index;
}

int TEditorCore::UpdateEmployee(int index, const TEmployeeValues& v) {
  std::vector<std::string> old = emp::SplitRecord((*EmployeeList)[index]);
  const std::string record =
      emp::JoinRecord(RecordFields(v, old[emp::TimeFile], old[emp::ReportFlag], WageField(v.Wage, old[emp::Wage]),
                                   WageField(v.OvertimeWage, old[emp::OvertimeWage])));
  EmployeeList->Delete(index);
  const int newIndex = InsertEmployeeRecord(record);
  {
    TServerLockHold hold(*this);
    SaveEmployeeFile();
  }
  Window().FillListBox();
  return newIndex;
}

void TEditorCore::DeleteEmployee(int index) {
  const std::string timeFile = emp::SplitRecord((*EmployeeList)[index])[emp::TimeFile];
  EmployeeList->Delete(index);
  TServerLockHold hold(*this);
  // Only a name of the form digits + ".emp" names a time file of ours.
  if (IsTimeFileName(timeFile)) plat::DeleteFile(TimeDataDir + timeFile);
  SaveEmployeeFile();
}

void TEditorCore::StoreCheckState(int index, bool checked) {
  std::vector<std::string> f = emp::SplitRecord((*EmployeeList)[index]);
  f[emp::ReportFlag] = checked ? "1" : "0";
  (*EmployeeList)[index] = emp::JoinRecord(f);
}

TEditorCore::TEmployeeValues TEditorCore::ValuesOf(int index) const {
  std::vector<std::string> f = emp::SplitRecord((*EmployeeList)[index]);
  TEmployeeValues v;
  v.FirstName = f[emp::FirstName];
  v.LastName = f[emp::LastName];
  v.Password = f[emp::Password];
  v.EmployeeNumber = f[emp::EmployeeNumber];
  v.Street = f[emp::Street];
  v.City = f[emp::City];
  v.State = f[emp::State];
  v.Zip = f[emp::Zip];
  v.FileName = f[emp::TimeFile];
  v.CheckState = f[emp::ReportFlag];
  v.Wage = WageOf(f[emp::Wage]);
  v.OvertimeWage = WageOf(f[emp::OvertimeWage]);
  return v;
}
