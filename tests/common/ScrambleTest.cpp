// The text scrambler. The known answers come from the separate
// implementation in tools/stored_line_cipher_ref.py.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdint>
#include <string>

#include "common/Base64.h"
#include "common/ScrambleText.h"
#include "platform/core/Registry.h"

namespace {

// Lets tests write bytes above 0x7F and zero bytes as plain integers instead of escaped literals.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += char(v);
  return s;
}

}  // namespace

TEST(ScrambleTextTest, EmptyStaysEmpty) {
  EXPECT_EQ(ScrambleText("", 4391), "");
  EXPECT_EQ(UnscrambleText("", 4391), "");
}

// Both directions are pinned to fixed bytes for key 4391. The last check scrambles "password"
// followed by the punch password, then Base64-encodes the result.
TEST(ScrambleTextTest, KnownAnswers) {
  EXPECT_EQ(ScrambleText("password", 4391), Bytes({0x61, 0x5E, 0xBA, 0x31, 0x0A, 0xB5, 0x95, 0x4E}));
  EXPECT_EQ(UnscrambleText(Bytes({0, 1, 2, 3, 4, 5, 6, 7}), 4391),
            Bytes({0x11, 0x1C, 0x6B, 0x3D, 0x2B, 0xC1, 0x88, 0x64}));
  // A punch request for the punch password SECRET.
  EXPECT_EQ(Base64EncodeMime(ScrambleText("passwordSECRET", 4391)), "YV20LXg3oX0NQVC9+sG=");
}

TEST(ScrambleTextTest, RoundTripsAndFirstByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += char(255 - b);
  // The keys cover zero, both byte boundaries and the top bit. For each key, the first scrambled
  // byte is the input byte XORed with the key's high byte; with key 256 the first byte 0xFF
  // becomes 0xFE.
  for (std::uint16_t key : {0, 1, 255, 256, 4391, 0x8000, 0xFFFF}) {
    const std::string scrambled = ScrambleText(all, key);
    ASSERT_EQ(scrambled.size(), all.size());
    EXPECT_EQ(std::uint8_t(scrambled[0]), std::uint8_t(all[0] ^ (key >> 8))) << key;
    EXPECT_EQ(UnscrambleText(scrambled, key), all) << key;
    // Unscrambling then scrambling also gives back the input, so each direction undoes the other.
    EXPECT_EQ(ScrambleText(UnscrambleText(all, key), key), all) << key;
  }
}

TEST(ScrambleTextTest, EarlierBuiltInPasswordEntry) {
  // The editor password entry that earlier versions had built in: a flag
  // that is neither "0" nor "1" and a password that nobody can type.
  const std::string entry = UnscrambleText(Base64Decode("Qz4TmwPa9Lrc"), 4391);
  EXPECT_EQ(entry, Bytes({'R', 0xFF, 0x95, 'k', 0xD7, 0xB6, 'l', '=', 0x1B}));
}

// Only plain decimal text from 0 to 65535 is accepted.
TEST(ScrambleStartKeyTest, ParsesDecimalKeys) {
  EXPECT_EQ(ParseScrambleStartKey("0"), std::uint16_t(0));
  EXPECT_EQ(ParseScrambleStartKey("4391"), std::uint16_t(4391));
  EXPECT_EQ(ParseScrambleStartKey("65535"), std::uint16_t(65535));
  // Empty text, out-of-range values, signs, leading spaces, trailing letters and hex prefixes all
  // give no value.
  for (const char* bad : {"", "65536", "-1", " 12", "12a", "0x10", "100000"})
    EXPECT_FALSE(ParseScrambleStartKey(bad).has_value()) << bad;
}

TEST(ScrambleStartKeyTest, MachineWideSetting) {
  // The settings folders point into a temporary directory, so no real settings are read or
  // written.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string folder = dir.path().toStdString();
  plat::SetRegistryFolders(folder + "/user", folder + "/system");
  // With nothing stored, the default key 4391 is used.
  EXPECT_EQ(ScrambleStartKeyFromSettings(), 4391);
  auto set = [](const char* value) {
    return plat::RegistryWriteString(plat::RegistryHive::LocalMachine, plat::kVantorKey, "ScrambleStartKey", value);
  };
  ASSERT_TRUE(set("12345"));
  EXPECT_EQ(ScrambleStartKeyFromSettings(), 12345);
  // A stored value beyond 65535 falls back to 4391 and is not wrapped, since 70000 would wrap to
  // 4464.
  ASSERT_TRUE(set("70000"));
  EXPECT_EQ(ScrambleStartKeyFromSettings(), 4391);
  // The user's own settings do not count.
  ASSERT_TRUE(set("12345"));
  // A CurrentUser value is written beside the machine value, yet the result still follows the
  // LocalMachine setting.
  ASSERT_TRUE(plat::RegistryWriteString(plat::RegistryHive::CurrentUser, plat::kVantorKey, "ScrambleStartKey", "1"));
  EXPECT_EQ(ScrambleStartKeyFromSettings(), 12345);
}
