#include <gtest/gtest.h>

#include "platform/core/Ansi.h"

TEST(Ansi, EveryByteRoundTrips) {
  std::string all;
  for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
  EXPECT_EQ(plat::QStringToAnsi(plat::AnsiToQString(all)), all);
  EXPECT_EQ(plat::AnsiToQString("\x80").at(0).unicode(), 0x20AC);
  EXPECT_EQ(plat::QStringToAnsi(QString::fromUtf8("\xE2\x82\xAC\xE4\xB8\x80")), std::string("\x80?"));
}

TEST(Ansi, UpperCaseOfEveryByte) {
  // Letters with an upper-case form in code page 1252 take it; nothing else
  // changes (ß, µ, ƒ and ÷ have none there).
  auto expected = [](unsigned char c) -> unsigned char {
    if (c >= 'a' && c <= 'z') return c - 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    switch (c) {
      case 0x9A: return 0x8A;  // š
      case 0x9C: return 0x8C;  // œ
      case 0x9E: return 0x8E;  // ž
      case 0xFF: return 0x9F;  // ÿ
      default: return c;
    }
  };
  for (int c = 0; c < 256; ++c) {
    const std::string one(1, static_cast<char>(c));
    EXPECT_EQ(static_cast<unsigned char>(plat::AnsiUpper(one)[0]), expected(static_cast<unsigned char>(c))) << c;
  }
  EXPECT_EQ(plat::AnsiUpper("pass\xE9"), "PASS\xC9");  // passé -> PASSÉ
  EXPECT_EQ(plat::AnsiUpper("stra\xDF" "e"), "STRA\xDF" "E");
  EXPECT_EQ(plat::AnsiUpper("stra\xDF" "e \xE9t\xE9 \xFF\x9A"), "STRA\xDF" "E \xC9T\xC9 \x9F\x8A");
}

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/core/Registry.h"

TEST(Registry, ValuesRoundTripAndHandWrittenCommasStayOneValue) {
  QTemporaryDir tmp;
  const std::string dir = tmp.path().toStdString();
  plat::SetRegistryFolders(dir + "/user", dir + "/system");
  using plat::RegistryHive;
  EXPECT_FALSE(plat::RegistryReadString(RegistryHive::CurrentUser, plat::kVantorKey, "Host").has_value());
  ASSERT_TRUE(plat::RegistryWriteString(RegistryHive::CurrentUser, plat::kVantorKey, "Host", "a,b \xE9"));
  EXPECT_EQ(plat::RegistryReadString(RegistryHive::CurrentUser, plat::kVantorKey, "Host"), "a,b \xE9");
  EXPECT_FALSE(plat::RegistryReadString(RegistryHive::LocalMachine, plat::kVantorKey, "Host").has_value());
  EXPECT_TRUE(QFile::exists(QString::fromStdString(dir + "/user/VantorNet1T.conf")));

  QDir().mkpath(QString::fromStdString(dir + "/system"));
  QFile f(QString::fromStdString(dir + "/system/VantorNet1T.conf"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[General]\nCommonAppDir=/srv/x\nStoredLinePassPhrase=MY,PHRASE\n");
  f.close();
  EXPECT_EQ(plat::RegistryReadString(RegistryHive::LocalMachine, plat::kVantorKey, "CommonAppDir"), "/srv/x");
  EXPECT_EQ(plat::RegistryReadString(RegistryHive::LocalMachine, plat::kVantorKey, "StoredLinePassPhrase"),
            "MY,PHRASE");
}

