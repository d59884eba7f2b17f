// A server data root in a temporary folder, with the machine-wide setting
// pointing at it and messages recorded instead of shown. A stored
// PortNumber of 0 has the service listen on a free port, so that servers
// started by tests never meet.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "platform/core/Files.h"
#include "platform/core/Locale.h"
#include "platform/core/Messages.h"
#include "platform/core/Registry.h"
#include "platform/core/StringList.h"
#include "seeder/Seeder.h"
#include "server/cipher/StoredLineCipher.h"
#include "server/core/EditorCore.h"
#include "server/core/EmployeeRecord.h"

class ServerFixture : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(tmp_.isValid());
    root_ = tmp_.path().toStdString() + "/";
    plat::SetRegistryFolders(root_ + "user", root_ + "system");
    QDir().mkpath(QString::fromStdString(root_ + "data/VantorNet1T/AppData"));
    QDir().mkpath(QString::fromStdString(root_ + "data/VantorNet1T/AppRes"));
    SetCommonAppDir(root_ + "data");
    plat::SetMessageService(&messages_);
    TEditorCore::SetFreePortForTesting(true);
  }
  void TearDown() override {
    TEditorCore::SetFreePortForTesting(false);
    plat::SetMessageService(nullptr);
  }

  void SetCommonAppDir(const std::string& value) {
    ASSERT_TRUE(plat::RegistryWriteString(plat::RegistryHive::LocalMachine, plat::kVantorKey, "CommonAppDir", value));
  }
  std::string ResDir() const { return root_ + "data/VantorNet1T/AppRes/"; }
  std::string TimeDir() const { return root_ + "data/VantorNet1T/AppData/"; }

  static std::vector<std::string> Encipher(const std::vector<std::string>& lines) {
    StoredLineCipher c;
    c.SetKeyFromPhrase("GLASSHARBOUR");
    std::vector<std::string> out;
    for (const std::string& l : lines) out.push_back(l.empty() ? l : c.EncipherLine(l));
    return out;
  }
  static std::vector<std::string> Decipher(const std::vector<std::string>& lines) {
    StoredLineCipher c;
    c.SetKeyFromPhrase("GLASSHARBOUR");
    std::vector<std::string> out;
    for (const std::string& l : lines) out.push_back(l.empty() ? l : c.DecipherLine(l));
    return out;
  }
  // Writes a stored (enciphered) file into the resource folder.
  void WriteStored(const std::string& name, const std::vector<std::string>& plainLines) {
    plat::TStringList(Encipher(plainLines)).SaveToFile(ResDir() + name);
  }
  std::vector<std::string> ReadStored(const std::string& name) {
    plat::TStringList l;
    l.LoadFromFile(ResDir() + name);
    return Decipher(l.Lines());
  }
  std::string Bytes(const std::string& path) { return plat::ReadFileBytes(path); }

  QTemporaryDir tmp_;
  std::string root_;
  plat::RecordingMessageService messages_;
};

// A core with its data folders set; the test gives it the lists it needs.
class CoreFixture : public ServerFixture {
 public:
  void SetUp() override {
    ServerFixture::SetUp();
    ASSERT_TRUE(core_.SetDataDir());
  }

  TEditorCore core_;
};

// The same under the default locale (M/d/yyyy, h:mm:ss AP), restored
// afterwards.
class DefaultLocaleCoreFixture : public CoreFixture {
 public:
  void SetUp() override {
    savedLocale_ = plat::Locale();
    plat::SetLocale(plat::LocaleFormats{});
    CoreFixture::SetUp();
  }
  void TearDown() override {
    CoreFixture::TearDown();
    plat::SetLocale(savedLocale_);
  }

  plat::LocaleFormats savedLocale_;
};

// The seeder's two time files with their employees, Pat Sample (2047.emp)
// and Lee Example (8125.emp), wage 12.50 and overtime wage 18.75; daily
// overtime after 8 hours, weekly after 40, every other option at its
// default.
class SeederCoreFixture : public DefaultLocaleCoreFixture {
 public:
  void SetUp() override {
    DefaultLocaleCoreFixture::SetUp();
    seeder::WriteSampleTimeFiles(TimeDir());
    core_.OptionsIni = std::make_unique<TOptionsIni>();
    core_.WriteOT("8", "40");
    core_.EmployeeList = std::make_unique<plat::TStringList>();
    core_.InsertEmployeeRecord(emp::JoinRecord({"Pat", "Sample", "2047", "1 Main Street", "Springfield", "WA", "98001",
                                                "E-2047", "2047.emp", "1", "12.5", "18.75"}));
    core_.InsertEmployeeRecord(emp::JoinRecord({"Lee", "Example", "8125", "2 Oak Avenue", "Springfield", "WA", "98001",
                                                "E-8125", "8125.emp", "1", "12.5", "18.75"}));
    core_.EmployeeSnapshot = std::make_unique<plat::TStringList>(*core_.EmployeeList);
  }
};
