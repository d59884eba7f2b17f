/*
 * Derives a 16-byte key from a byte string. Each absorbed byte is exclusive-ored into a 256-byte
 * table seeded from the pi words and into a four-word accumulator, which four AccumulatorMix calls
 * stir after every eighth byte. Finish pads to a full group of eight and turns the accumulator
 * into the key of an 8-round MixingBlockCipher. It then enciphers the table in place, block by
 * block, and answers the table's first 16 bytes. Bytes are absorbed first, and Finish is called
 * once at the end.
 */
#include "server/cipher/PhraseDigest.h"

#include <algorithm>

#include "server/cipher/LittleEndian.h"
#include "server/cipher/PiTables.h"

// clang-format off
void AccumulatorMix(std::uint32_t& w, std::uint32_t& x, std::uint32_t& y, std::uint32_t& z) {
  w += z; z += w; w ^= w >> 7;
  x += w; w += x; x ^= x << 13;
  y += x; x += y; y ^= y >> 17;
  z += y; y += z; z ^= z << 9;
  w += z; z += w; w ^= w >> 3;
  x += w; w += x; x ^= x << 7;
  y += x; x += y; y ^= z >> 15;  // z, not y
  z += y; y += z; z ^= z << 11;
}
// clang-format on

MixingBlockCipher::MixingBlockCipher(const TCryptKey& key, int rounds) : FRounds(std::max(4, std::min(16, rounds))) {
  // The 16 key bytes become four little-endian words, k0 to k3.
  const std::uint32_t k0 = ReadLE(&key[0]), k1 = ReadLE(&key[4]), k2 = ReadLE(&key[8]), k3 = ReadLE(&key[12]);
  const std::uint32_t constants[4] = {0x55555555u, 0xAAAAAAAAu, 0x33333333u, 0xCCCCCCCCu};
  int n = 0;
  for (std::uint32_t c : constants) {
    // Each of the four constants is paired with k0..k3 in eight words and stirred for eight
    // rounds; the eight words that result are appended, so 4 × 8 fill all 32 subkeys.
    std::uint32_t a = k0, b = c, c2 = k1, d = c, e = k2, f = c, g = k3, h = c;
    for (int round = 0; round < 8; ++round) {
      // clang-format off
      a ^= b << 11; d += a; b += c2;
      b ^= c2 >> 2; e += b; c2 += d;
      c2 ^= d << 8; f += c2; d += e;
      d ^= e >> 16; g += d; e += f;
      e ^= f << 10; h += e; f += g;
      f ^= g >> 4; a += f; g += h;
      g ^= h << 8; b += g; h += a;
      h ^= a >> 9; c2 += h; a += b;
      // clang-format on
    }
    for (std::uint32_t v : {a, b, c2, d, e, f, g, h}) FSubkeys[n++] = v;
  }
}

void MixingBlockCipher::EncipherBlock(std::uint8_t* block) const {
  std::uint32_t L0 = ReadLE(block), L1 = ReadLE(block + 4);
  std::uint32_t R0 = ReadLE(block + 8), R1 = ReadLE(block + 12);
  // Round r takes subkeys 2r and 2r+1; with rounds clamped to at most 16, the highest index is 2 ×
  // 15 + 1 = 31.
  for (int r = 0; r < FRounds; ++r) {
    std::uint32_t w = L0, x = FSubkeys[2 * r], y = L1, z = FSubkeys[2 * r + 1];
    AccumulatorMix(w, x, y, z);
    std::swap(w, y);
    std::swap(x, z);
    AccumulatorMix(w, x, y, z);
    const std::uint32_t t0 = x ^ w ^ R0;
    const std::uint32_t t1 = z ^ y ^ R1;
    R0 = L0;
    R1 = L1;
    L0 = t0;
    L1 = t1;
  }
  // The halves go out swapped: the last round's R half is written to bytes 0-7, its L half to
  // bytes 8-15.
  WriteLE(block, R0);
  WriteLE(block + 4, R1);
  WriteLE(block + 8, L0);
  WriteLE(block + 12, L1);
}

PhraseDigest::PhraseDigest() {
  // The first 64 words of the pi table, most significant byte first.
  for (int k = 0; k < 64; ++k) {
    const std::uint32_t v = kPiFractionWords[k];
    FTable[4 * k] = std::uint8_t(v >> 24);
    FTable[4 * k + 1] = std::uint8_t(v >> 16);
    FTable[4 * k + 2] = std::uint8_t(v >> 8);
    FTable[4 * k + 3] = std::uint8_t(v);
  }
  FAcc.fill(0x55555555u);
}

void PhraseDigest::AbsorbByte(std::uint8_t v) {
  FTable[FTableIndex] ^= v;
  // The index wraps at 256, so a phrase longer than 256 bytes folds back onto the table bytes it
  // touched before.
  FTableIndex = (FTableIndex + 1) % 256;
  // Byte j of the 8 bytes that A0 and A1 form as little-endian words.
  FAcc[FByteIndex / 4] ^= std::uint32_t(v) << (8 * (FByteIndex % 4));
  if (++FByteIndex == 8) {
    // The words are taken in reverse order but stored back as w, x, y, z, so FAcc[0] is mixed from
    // what was FAcc[3].
    std::uint32_t w = FAcc[3], x = FAcc[2], y = FAcc[1], z = FAcc[0];
    for (int k = 0; k < 4; ++k) AccumulatorMix(w, x, y, z);
    FAcc = {w, x, y, z};
    FByteIndex = 0;
  }
}

void PhraseDigest::Absorb(const std::string& bytes) {
  for (char c : bytes) AbsorbByte(std::uint8_t(c));
}

TCryptKey PhraseDigest::Finish() {
  // The pad 01 00 ... 00 up to the next mix: all eight bytes when none is
  // pending, so the finish always ends in a mix.
  const int padCount = 8 - FByteIndex;
  for (int k = 0; k < padCount; ++k) AbsorbByte(k == 0 ? 1 : 0);

  TCryptKey key;
  for (int k = 0; k < 4; ++k) WriteLE(&key[4 * k], FAcc[k]);
  const MixingBlockCipher cipher(key, 8);
  // The 16 blocks of 16 bytes cover the whole table; the result is block 0 as enciphered.
  for (int block = 0; block < 16; ++block) cipher.EncipherBlock(&FTable[16 * block]);

  TCryptKey result;
  std::copy_n(FTable.begin(), result.size(), result.begin());
  return result;
}

TCryptKey PhraseDigest::Compute(const std::string& bytes) {
  // A fresh digest, so no earlier absorption affects the result.
  PhraseDigest digest;
  digest.Absorb(bytes);
  return digest.Finish();
}
