// Key derivation of the stored-line cipher: a 16-byte digest of a pass
// phrase, built on a 128-bit block cipher with an accumulator mix.
// All arithmetic is on 32-bit words, wrapping; multi-byte values are read
// and written as little-endian words.
#pragma once

#include <array>
#include <cstdint>
#include <string>

using TCryptKey = std::array<std::uint8_t, 16>;

// Mixes four words in place.
void AccumulatorMix(std::uint32_t& w, std::uint32_t& x, std::uint32_t& y, std::uint32_t& z);

// A Feistel cipher on 16-byte blocks with 4 to 16 rounds and 32 subkeys.
class MixingBlockCipher {
 public:
  // Key schedule from a 16-byte key; rounds is clamped to 4..16.
  MixingBlockCipher(const TCryptKey& key, int rounds);

  // Enciphers one 16-byte block in place.
  void EncipherBlock(std::uint8_t* block) const;

  int Rounds() const { return FRounds; }
  const std::array<std::uint32_t, 32>& Subkeys() const { return FSubkeys; }

 private:
  int FRounds;
  std::array<std::uint32_t, 32> FSubkeys{};
};

// Digest of a byte string of any length. Absorb the bytes in one or more
// calls, then Finish once.
class PhraseDigest {
 public:
  PhraseDigest();

  void Absorb(const std::string& bytes);
  void AbsorbByte(std::uint8_t v);
  // Pads, mixes the table and answers its first 16 bytes. The digest is
  // spent afterwards.
  TCryptKey Finish();

  // The digest of the bytes in one call.
  static TCryptKey Compute(const std::string& bytes);

 private:
  std::array<std::uint8_t, 256> FTable;
  int FTableIndex = 0;  // i: 0..255
  int FByteIndex = 0;   // j: 0..7
  std::array<std::uint32_t, 4> FAcc;
};
