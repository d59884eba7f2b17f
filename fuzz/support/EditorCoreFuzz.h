// A server core for the targets that read through it: its data folders in
// the scratch folder, empty options and employee lists, no window, no
// service.
#pragma once

#include <filesystem>
#include <memory>

#include "fuzz/support/FuzzSupport.h"
#include "platform/core/StringList.h"
#include "server/core/EditorCore.h"
#include "server/core/OptionsIni.h"

namespace fuzz {

inline std::unique_ptr<TEditorCore> MakeEditorCore() {
  auto core = std::make_unique<TEditorCore>();
  core->TimeDataDir = ScratchDir() + "AppData/";
  core->ResourceDir = ScratchDir() + "AppRes/";
  std::filesystem::create_directories(core->TimeDataDir);
  std::filesystem::create_directories(core->ResourceDir);
  core->OptionsIni = std::make_unique<TOptionsIni>();
  core->EmployeeList = std::make_unique<plat::TStringList>();
  core->EmployeeSnapshot = std::make_unique<plat::TStringList>();
  return core;
}

}  // namespace fuzz
