// A punch server for tests that must kill a server process: runs the
// server core's punch service on loopback over one folder until its
// standard input closes.
//   punch_host <folder> <employee records file>
// The folder holds the time files; the records file is plain text, one
// employee record a line. Prints "PORT <n>" once the service listens.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "platform/core/StringList.h"
#include "server/core/EditorCore.h"
#include "server/core/PunchService.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: punch_host <folder> <employee records file>\n");
    return 2;
  }
  try {
    TEditorCore core;
    std::string folder = argv[1];
    if (folder.empty() || folder.back() != '/') folder += '/';
    core.TimeDataDir = folder;
    core.ResourceDir = folder;
    core.EmployeeSnapshot = std::make_unique<plat::TStringList>();
    core.EmployeeSnapshot->LoadFromFile(argv[2]);
    core.TCPServer1 = std::make_unique<TPunchService>(core);
    core.TCPServer1->BindAddress = "127.0.0.1";
    core.TCPServer1->Start(0);
    std::printf("PORT %d\n", core.TCPServer1->Port());
    std::fflush(stdout);
    char buf[64];
    while (::read(0, buf, sizeof buf) > 0) {
    }
    core.StopPunchService();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
