// The stored-line cipher. The known answers come from the separate
// implementation in tools/stored_line_cipher_ref.py.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdint>
#include <string>

#include "platform/core/Registry.h"
#include "server/cipher/BlowfishVariantBlock.h"
#include "server/cipher/CipherBase64.h"
#include "server/cipher/CryptBase.h"
#include "server/cipher/PhraseDigest.h"
#include "server/cipher/PiTables.h"
#include "server/cipher/StoredLineCipher.h"

namespace {

// Each key byte becomes two uppercase hex digits, high nibble first, so a 16-byte digest gives 32
// characters.
std::string Hex(const TCryptKey& key) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (std::uint8_t b : key) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// GLASSHARBOUR is also the phrase StoredLinePassPhraseFromSettings answers when no machine setting
// is stored.
StoredLineCipher KeyedCipher() {
  StoredLineCipher cipher;
  cipher.SetKeyFromPhrase("GLASSHARBOUR");
  return cipher;
}

// Bytes 0..n-1 of a fixed pseudo-random sequence, most of them above 127.
std::string SampleBytes(size_t n, std::uint32_t seed) {
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    // A linear congruential step with the well-known rand constants; the low eight bits that char
    // keeps always include 0x80.
    seed = seed * 1103515245u + 12345u;
    s += char(0x80 | (seed >> 16));
  }
  return s;
}

}  // namespace

TEST(PiTablesTest, QuotedWords) {
  EXPECT_EQ(kPiFractionWords[0], 0x243F6A88u);
  EXPECT_EQ(kPiFractionWords[1], 0x85A308D3u);
  EXPECT_EQ(kPiFractionWords[17], 0x8979FB1Bu);  // P[17]
  EXPECT_EQ(kPiFractionWords[18], 0xD1310BA6u);  // S0[0]
  EXPECT_EQ(kPiFractionWords[19], 0x98DFB5ACu);
  // The digest table ends B4 CC 5C 34 11 41 E8 CE A1 54 86 AF 7C 72 E9 93.
  EXPECT_EQ(kPiFractionWords[60], 0xB4CC5C34u);
  EXPECT_EQ(kPiFractionWords[63], 0x7C72E993u);
}

TEST(PhraseDigestTest, KnownAnswers) {
  EXPECT_EQ(Hex(PhraseDigest::Compute("GLASSHARBOUR")), "A28E0D0A8EDF42EEB3BFC369DCF84B8F");
  EXPECT_EQ(Hex(PhraseDigest::Compute("")), "0BD132AA831C56AC1F92E61084A342D2");
  // Exactly one group of eight: the finish absorbs a whole pad.
  EXPECT_EQ(Hex(PhraseDigest::Compute("ABCDEFGH")), "23AADBEEE9E74D2EFBDA9AC7117FAE6E");
}

TEST(MixingBlockCipherTest, RoundsAreClamped) {
  const TCryptKey key{};
  // Rounds are clamped to the range 4 to 16: 2 becomes 4, 8 stays 8, and 40 becomes 16.
  EXPECT_EQ(MixingBlockCipher(key, 2).Rounds(), 4);
  EXPECT_EQ(MixingBlockCipher(key, 8).Rounds(), 8);
  EXPECT_EQ(MixingBlockCipher(key, 40).Rounds(), 16);
}

TEST(BlowfishVariantBlockTest, BlockIsAKeyedXorAndItsOwnInverse) {
  const BlowfishVariantBlock block(PhraseDigest::Compute("GLASSHARBOUR"));
  // From a zero block, the result is exactly the two masks the loop below builds.
  std::uint32_t L = 0, R = 0;
  block.EncipherBlock(L, R);
  EXPECT_EQ(L, 0xCB3B7377u);
  EXPECT_EQ(R, 0x00382BCAu);

  std::uint32_t even = 0, odd = 0;
  // Folds the 18 P words into two masks: even indices for the left half and odd indices for the
  // right half.
  for (int k = 0; k < 18; k += 2) {
    even ^= block.P()[k];
    odd ^= block.P()[k + 1];
  }
  // For any block, enciphering only XORs in these masks, so deciphering gives the same output and
  // enciphering twice restores the input.
  for (auto [l, r] : {std::pair<std::uint32_t, std::uint32_t>{0x12345678u, 0x9ABCDEF0u}, {0xFFFFFFFFu, 0u}}) {
    std::uint32_t a = l, b = r;
    block.EncipherBlock(a, b);
    EXPECT_EQ(a, l ^ even);
    EXPECT_EQ(b, r ^ odd);
    std::uint32_t c = l, d = r;
    block.DecipherBlock(c, d);
    EXPECT_EQ(c, a);
    EXPECT_EQ(d, b);
    block.EncipherBlock(a, b);
    EXPECT_EQ(a, l);
    EXPECT_EQ(b, r);
  }
}

TEST(StoredLineCipherTest, KnownAnswers) {
  const StoredLineCipher cipher = KeyedCipher();
  // Covers the empty line, lines under, at and over eight bytes, a long record, and bytes above
  // 127, each in both directions.
  const struct {
    std::string line, stored;
  } cases[] = {
      {"", "d3M7y8orOAA="},
      {"[VantorNetT]", "LCVapb5ESk4SB2+Wyis4BA=="},
      {"MaxEnt=7300", "OhJDjqRfBTdEQwvLyis4Aw=="},
      {"12345678", "RkEI//8dDzh3czvLyis4AA=="},
      {"John@@Smith@@SECRET@@1 Main St@@Town@@WA@@12345@@7@@2047.emp@@1@@12.50@@18.75",
       "PRxTpYpra20eB1OLinh9QyU2b4uKGhhNFhpV65lfeEAjHEylimtvQTczCvn5Hw1AN0R7i/gbDDdZFla7imsJQDdCCeX/"
       "G3hARksV/P8rOAU="},
      {"\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A", "9/K5SE6uvof/+rHLyis4Aw=="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cipher.EncipherLine(c.line), c.stored) << c.line;
    EXPECT_EQ(cipher.DecipherLine(c.stored), c.line) << c.stored;
  }

  StoredLineCipher other;
  other.SetKeyFromPhrase("OTHERPHRASE");
  // A different phrase gives a different stored text for the same line.
  EXPECT_EQ(other.EncipherLine("[VantorNetT]"), "h4SxY30jxE+5poRQCUy2BQ==");
}

TEST(StoredLineCipherTest, SizeTable) {
  const StoredLineCipher cipher = KeyedCipher();
  // A final block is always added, so 0 to 7 bytes become 8 (12 characters ending in one '='), 8
  // to 15 become 16 (24 characters ending in '=='), and 16 to 23 become 24 (32 characters with no
  // padding).
  for (size_t n = 0; n < 24; ++n) {
    const std::string stored = cipher.EncipherLine(std::string(n, 'x'));
    if (n < 8) {
      EXPECT_EQ(stored.size(), 12u) << n;
      EXPECT_EQ(stored[11], '=') << n;
      EXPECT_NE(stored[10], '=') << n;
    } else if (n < 16) {
      EXPECT_EQ(stored.size(), 24u) << n;
      EXPECT_EQ(stored.substr(22), "==") << n;
    } else {
      EXPECT_EQ(stored.size(), 32u) << n;
      EXPECT_EQ(stored.find('='), std::string::npos) << n;
    }
  }
}

TEST(StoredLineCipherTest, EightBytesGiveASecondBlockWithCountZero) {
  const StoredLineCipher cipher = KeyedCipher();
  // Eight bytes fill the first block, so a second block is added; deciphering each 8-byte block on
  // its own gives the line and then eight zero bytes, a count of zero.
  const std::string data = CipherBase64Decode(cipher.EncipherLine("ABCDEFGH"));
  ASSERT_EQ(data.size(), 16u);
  std::uint8_t blocks[16];
  for (int k = 0; k < 16; ++k) blocks[k] = std::uint8_t(data[k]);
  const BlowfishVariantBlock block(PhraseDigest::Compute("GLASSHARBOUR"));
  block.DecipherBytes(blocks);
  block.DecipherBytes(blocks + 8);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(blocks), 8), "ABCDEFGH");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(blocks + 8), 8), std::string(8, '\0'));
}

TEST(StoredLineCipherTest, RoundTripsEveryByte) {
  const StoredLineCipher cipher = KeyedCipher();
  std::string all;
  // Every byte value in one line, then every length from 0 to 40, so each possible count in the
  // last block is exercised.
  for (int b = 0; b < 256; ++b) all += char(b);
  EXPECT_EQ(cipher.DecipherLine(cipher.EncipherLine(all)), all);
  for (size_t n = 0; n <= 40; ++n) {
    const std::string line = SampleBytes(n, std::uint32_t(n));
    EXPECT_EQ(cipher.DecipherLine(cipher.EncipherLine(line)), line) << n;
  }
}

TEST(StoredLineCipherTest, BadCharactersAreRefused) {
  const StoredLineCipher cipher = KeyedCipher();
  // '{' and '*' fall just outside the '+' to 'z' range that the decoder tolerates; space, CR and
  // byte 0xE9 lie outside it too.
  for (const std::string stored : {"d3M7 y8orOAA=", "d3M7y8orOAA=\r", "d3M7y8or{AA=", "d3M7y8or*AA=",
                                   "d3M7y8or\xE9"
                                   "AA=",
                                   "d3M7y8orOAA= "}) {
    try {
      cipher.DecipherLine(stored);
      ADD_FAILURE() << "no error for " << stored;
    } catch (const EBase64Error& e) {
      EXPECT_STREQ(e.what(), "Invalid Base64 Character");
    }
  }
}

TEST(StoredLineCipherTest, FewerThanEightBytesAreNoLine) {
  const StoredLineCipher cipher = KeyedCipher();
  // These decode to 0, 3, 6 and 2 bytes (in the last, '=' ends each group after one byte), so none
  // fills a block.
  for (const std::string stored : {"", "QUJD", "QUJDREVG", "QQ==QQ=="}) {
    try {
      cipher.DecipherLine(stored);
      ADD_FAILURE() << "no error for " << stored;
    } catch (const ECipherException& e) {
      EXPECT_STREQ(e.what(), "Invalid file format");
    }
  }
}

TEST(StoredLineCipherTest, DamagedLastBlocks) {
  const StoredLineCipher cipher = KeyedCipher();
  // Bytes after the last full block are ignored.
  EXPECT_EQ(cipher.DecipherLine("d3M7y8orOAA=QUJD"), "");
  // A count of 8 gives the whole block; above 8 the line is damaged.
  EXPECT_EQ(cipher.DecipherLine("NjF4j49tfwg="), std::string("ABCDEFG\x08"));
  // Changing one character makes the last block's count invalid, and the line is rejected as
  // damaged.
  EXPECT_THROW(cipher.DecipherLine("NjF4j49tfwk="), ECipherException);
}

TEST(CipherBase64Test, StrictDecoding) {
  // Characters of "+".."z" outside the alphabet count as 127; "=" in the
  // third or fourth place ends the group's bytes.
  EXPECT_EQ(CipherBase64Decode("A[AA"), std::string("\x07\xF0\x00", 3));
  // In the line above, '[' counts as 127, so 127 << 12 spills past its six bits and gives 07 F0
  // 00.
  EXPECT_EQ(CipherBase64Decode("QQ=="), "A");
  EXPECT_EQ(CipherBase64Decode("QUI="), "AB");
  EXPECT_EQ(CipherBase64Decode("QUJDRA"), "ABC");  // incomplete last group
  EXPECT_THROW(CipherBase64Decode("QUJD R"), EBase64Error);
  // Four bytes make one full group plus a single byte left over, so the text ends in '=='.
  EXPECT_EQ(CipherBase64Encode(std::string("\xFF\xFE\xFD\x00", 4)), "//79AA==");
}

TEST(TCryptBlowfishTest, ComponentProperties) {
  TCryptBlowfish bf;
  // The default mode is ECB, which gives the same stored text as StoredLineCipher under the same
  // phrase.
  EXPECT_EQ(bf.Version(), "2.07");
  EXPECT_EQ(bf.CipherMode(), cmECB);
  bf.SetKeyFromPhrase("GLASSHARBOUR");
  EXPECT_EQ(bf.EncipherLine("[VantorNetT]"), "LCVapb5ESk4SB2+Wyis4BA==");

  // Chained blocks: the same line reads differently but comes back.
  const std::string line = "0123456789abcdef0123456789abcdef";
  // The 32-byte line repeats every 16 bytes; in CBC each block is chained to the previous one, so
  // the output differs from ECB yet deciphers back while the mode stays CBC.
  const std::string ecb = bf.EncipherLine(line);
  bf.SetCipherMode(cmCBC);
  const std::string cbc = bf.EncipherLine(line);
  EXPECT_NE(cbc, ecb);
  EXPECT_EQ(bf.DecipherLine(cbc), line);
}

TEST(StoredLinePassPhraseTest, MachineWideSetting) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string folder = dir.path().toStdString();
  // Points both registry hives at new empty folders, so no machine setting exists at first and the
  // default phrase is answered.
  plat::SetRegistryFolders(folder + "/user", folder + "/system");
  EXPECT_EQ(StoredLinePassPhraseFromSettings(), "GLASSHARBOUR");
  ASSERT_TRUE(plat::RegistryWriteString(plat::RegistryHive::LocalMachine, plat::kVantorKey, "StoredLinePassPhrase",
                                        "NEWPHRASE"));
  EXPECT_EQ(StoredLinePassPhraseFromSettings(), "NEWPHRASE");
  // An empty machine setting falls back to the default phrase.
  ASSERT_TRUE(
      plat::RegistryWriteString(plat::RegistryHive::LocalMachine, plat::kVantorKey, "StoredLinePassPhrase", ""));
  EXPECT_EQ(StoredLinePassPhraseFromSettings(), "GLASSHARBOUR");
}
