// The employee file "Emps204.Data", the list's insertion order and the
// password rules.
#include <chrono>
#include <random>
#include <stdexcept>
#include <unordered_set>

#include "platform/core/Ansi.h"
#include "platform/core/Files.h"
#include "server/core/EditorCore.h"
#include "server/core/EmployeeRecord.h"
#include "server/core/StoredLineFile.h"

bool TEditorCore::LoadEmployeeFile() {
  plat::TStringList lines;
  if (!LoadStoredLineFile(ResourceDir + "Emps204.Data", "Unable to find Employee Data.",
                          "Unable to Load Employee Data!", lines, MessageOutsideLock()))
    return false;
  *EmployeeList = lines;
  *EmployeeSnapshot = lines;
  return true;
}

void TEditorCore::SaveEmployeeFile() {
  *EmployeeSnapshot = *EmployeeList;
  SaveStoredLineFile(ResourceDir + "Emps204.Data", *EmployeeList, MessageOutsideLock());
}

bool TEditorCore::UniquePassword(const std::string& password) {
  for (const std::string& record : *EmployeeList)
    if (emp::SplitRecord(record)[emp::Password] == password) return false;
  return true;
}

bool TEditorCore::UniquePassword2(const std::string& password, const std::string& timeFileName) {
  for (const std::string& record : *EmployeeList) {
    std::vector<std::string> f = emp::SplitRecord(record);
    if (f[emp::Password] == password && f[emp::TimeFile] != timeFileName) return false;
  }
  return true;
}

int TEditorCore::InsertEmployeeRecord(const std::string& record) {
  EmployeeList->Add(record);
  const int last = EmployeeList->Count() - 1;
  if (last == 0) return 0;
  const std::string newLast = emp::SplitRecord(record)[emp::LastName];
  for (int i = 0; i < last; ++i) {
    if (plat::CompareTextAscii(newLast, emp::SplitRecord((*EmployeeList)[i])[emp::LastName]) < 0) {
      EmployeeList->Move(last, i);
      return i;
    }
  }
  return last;
}

std::string TEditorCore::ChooseTimeFileName() {
  static std::mt19937 rng(static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
  std::uniform_int_distribution<int> draw(0, 9999);
  // A name is free when no file has it and no record holds it: a record
  // whose file has gone missing still owns its name.
  std::unordered_set<std::string> held;
  for (const std::string& record : *EmployeeList) held.insert(emp::SplitRecord(record)[emp::TimeFile]);
  auto isFree = [&](const std::string& name) { return !held.count(name) && !plat::FileExists(TimeDataDir + name); };
  // Random draws first; should nearly every number be taken, look through
  // them in order rather than draw forever.
  for (int attempt = 0; attempt < 20000; ++attempt) {
    std::string name = std::to_string(draw(rng)) + ".emp";
    if (isFree(name)) return name;
  }
  for (int n = 0; n < 10000; ++n) {
    std::string name = std::to_string(n) + ".emp";
    if (isFree(name)) return name;
  }
  throw std::runtime_error("No free time file name is left in " + TimeDataDir);
}
