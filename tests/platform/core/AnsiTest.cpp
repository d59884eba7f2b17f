#include <gtest/gtest.h>

#include "platform/core/Ansi.h"

TEST(Ansi, EveryByteRoundTrips) {
  std::string all;
  for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
  EXPECT_EQ(plat::QStringToAnsi(plat::AnsiToQString(all)), all);
  EXPECT_EQ(plat::AnsiToQString("\x80").at(0).unicode(), 0x20AC);
  EXPECT_EQ(plat::QStringToAnsi(QString::fromUtf8("\xE2\x82\xAC\xE4\xB8\x80")), std::string("\x80?"));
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

// Upper case maps one byte to one byte and agrees with Unicode wherever the
// capital exists in the code page.
TEST(Ansi, Cp1252UpperAgreesWithUnicodeOneByteForOne) {
  for (int c = 0; c < 256; ++c) {
    const auto b = static_cast<unsigned char>(c);
    const char16_t u = plat::AnsiCharToUnicode(b);
    const char16_t up = QChar(u).toUpper().unicode();
    const unsigned char back = plat::UnicodeToAnsiChar(up);
    const unsigned char expected = (up != u && (back != '?' || up == u'?')) ? back : b;
    EXPECT_EQ(plat::Cp1252UpperChar(b), expected) << "byte " << c;
  }
  EXPECT_EQ(plat::Cp1252Upper("stra\xDF" "e \xE9t\xE9 \xFF\x9A"), "STRA\xDF" "E \xC9T\xC9 \x9F\x8A");
}
