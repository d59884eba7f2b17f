// Prepares the demo data folder that the README's run command serves:
//   vantordemo <folder>
// Creates, when missing: <folder>/xdg/VantorNet1T.conf (the machine-wide
// setting CommonAppDir), the data folders, an options file, an employee file
// with two sample employees, their time files (the seeder's samples) and
// empty logs (so both logs are kept). What is already there is left alone.
// Numbers are written as the server reads them on this machine: with the
// decimal separator of the system's locale.
#include <QDir>
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "platform/core/Files.h"
#include "platform/core/Locale.h"
#include "platform/core/Registry.h"
#include "seeder/Seeder.h"
#include "server/core/EditorCore.h"
#include "server/core/EmployeeRecord.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vantordemo <folder>\n");
    return 2;
  }
  try {
    plat::LoadSystemLocaleFormats();
    const std::string folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath().toStdString() + "/";
    const std::string data = folder + "data/";
    for (const std::string& dir :
         {folder + "xdg", folder + "config", data + "VantorNet1T/AppData", data + "VantorNet1T/AppRes"})
      if (!QDir().mkpath(QString::fromStdString(dir))) throw std::runtime_error("Cannot create folder " + dir);

    plat::SetRegistryFolders(folder + "config", folder + "xdg");
    if (!plat::RegistryWriteString(plat::RegistryHive::LocalMachine, plat::kVantorKey, "CommonAppDir", data))
      throw std::runtime_error("Cannot write the settings in " + folder + "xdg");

    TEditorCore core;
    if (!core.SetDataDir()) return 1;
    core.OptionsIni = std::make_unique<TOptionsIni>();
    core.EmployeeList = std::make_unique<plat::TStringList>();
    core.EmployeeSnapshot = std::make_unique<plat::TStringList>();

    if (!plat::FileExists(core.ResourceDir + "init")) {
      core.OptionsIni->WriteString("VantorNetT", "PortNumber", "6000");
      core.OptionsIni->WriteString("VantorNetT", "MaxEnt", "7300");
      core.SaveOptions();
    }
    if (!plat::FileExists(core.ResourceDir + "Emps204.Data")) {
      core.InsertEmployeeRecord(
          emp::JoinRecord({"Pat", "Sample", "2047", "1 Main Street", "Springfield", "WA", "98001", "E-2047", "2047.emp",
                           "1", plat::FloatToStr(15), plat::FloatToStr(22.5)}));
      core.InsertEmployeeRecord(
          emp::JoinRecord({"Lee", "Example", "8125", "2 Oak Avenue", "Springfield", "WA", "98001", "E-8125", "8125.emp",
                           "1", plat::FloatToStr(12.5), plat::FloatToStr(18.75)}));
      core.SaveEmployeeFile();
    }
    for (const char* log : {"error.log", "connection.log"})
      if (!plat::FileExists(core.ResourceDir + log)) plat::SaveFileAtomically(core.ResourceDir + log, "");
    if (!plat::FileExists(core.TimeDataDir + "2047.emp") && !plat::FileExists(core.TimeDataDir + "8125.emp"))
      seeder::WriteSampleTimeFiles(core.TimeDataDir);
    std::printf("Demo data ready in %s\n", data.c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
