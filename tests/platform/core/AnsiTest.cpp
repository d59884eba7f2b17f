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

// ASCII letters compare without regard to case, every other byte by its
// value (unsigned); a text before every longer text it begins. Texts that
// differ first past eight bytes, or only in case before that, compare the
// same way.
TEST(Ansi, CompareTextAsciiFoldsAsciiLettersOnly) {
  const struct {
    std::string_view A, B;
    int Sign;
  } kCases[] = {
      {"", "", 0},
      {"", "a", -1},
      {"abc", "ABC", 0},
      {"abc", "ABD", -1},
      {"ab", "ABC", -1},
      {"a_", "A[", 1},  // '_' and '[' fall between the cases
      {"_", "a", 1},    // as "A": '_' (0x5F) after 'A'
      {"[", "b", 1},
      {"\xE9", "\xC9", 1},  // é and É: not ASCII, not folded
      {"\x80", "\x7F", 1},
      {"45000.5000000000000001", "45000.5000000000000000", 1},
      {"45000.5000000000000001", "45000.5000000000000001", 0},
      {"abcdefghijklmnopQ", "ABCDEFGHIJKLMNOPr", -1},
      {"abcdefghIJKLMNOPqrst", "ABCDEFGHijklmnopQRST", 0},
      {"abcdefghIJKLMNOPqrst", "ABCDEFGHijklmnopQRS", 1},
      {"abcdefgh\xFFijklmnop", "ABCDEFGH\x01ijklmnop", 1},
      {std::string_view("ab\0cdefghij", 11), std::string_view("AB\0CDEFGHIJ", 11), 0},
      {std::string_view("ab\0cdefghij", 11), "AB", 1},
  };
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (const auto& c : kCases) {
    EXPECT_EQ(sign(plat::CompareTextAscii(c.A, c.B)), c.Sign) << c.A << " / " << c.B;
    EXPECT_EQ(sign(plat::CompareTextAscii(c.B, c.A)), -c.Sign) << c.B << " / " << c.A;
  }
  // Every pair of bytes, at the first byte, in the first eight and after.
  for (size_t at : {0, 7, 8, 13}) {
    for (int x = 0; x < 256; ++x) {
      for (int y = 0; y < 256; ++y) {
        std::string a(16, 'q'), b(16, 'Q');
        a[at] = static_cast<char>(x);
        b[at] = static_cast<char>(y);
        const int fx = x >= 'a' && x <= 'z' ? x - 32 : x;
        const int fy = y >= 'a' && y <= 'z' ? y - 32 : y;
        ASSERT_EQ(sign(plat::CompareTextAscii(a, b)), sign(fx - fy)) << at << ": " << x << " / " << y;
      }
    }
  }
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
