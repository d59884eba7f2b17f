#include "server/cipher/BlowfishVariantBlock.h"

#include "server/cipher/LittleEndian.h"
#include "server/cipher/PiTables.h"

BlowfishVariantBlock::BlowfishVariantBlock(const TCryptKey& key) {
  for (int k = 0; k < 18; ++k) FP[k] = kPiFractionWords[k];
  for (int box = 0; box < 4; ++box)
    for (int m = 0; m < 256; ++m) FS[box][m] = kPiFractionWords[18 + 256 * box + m];

  // Fold the key into P, four bytes per word, most significant first,
  // cycling through the 16 key bytes.
  int pos = 0;
  for (int k = 0; k < 18; ++k) {
    std::uint32_t word = 0;
    for (int b = 0; b < 4; ++b) {
      word = word << 8 | key[pos];
      pos = (pos + 1) % 16;
    }
    FP[k] ^= word;
  }

  // Replace P and then the S-boxes by successive encipherments of one block
  // that starts at zero; each step sees the tables as already replaced.
  std::uint32_t L = 0, R = 0;
  for (int k = 0; k < 18; k += 2) {
    EncipherBlock(L, R);
    FP[k] = L;
    FP[k + 1] = R;
  }
  for (auto& box : FS) {
    for (int m = 0; m < 256; m += 2) {
      EncipherBlock(L, R);
      box[m] = L;
      box[m + 1] = R;
    }
  }
}

void BlowfishVariantBlock::RoundTerms(std::uint32_t L, std::uint32_t R, std::uint32_t& f1, std::uint32_t& f2) const {
  // Taken once from the block as it enters: B0..B3 are L's bytes, B4..B7
  // R's, least significant first.
  const std::uint8_t b0 = std::uint8_t(L), b1 = std::uint8_t(L >> 8), b2 = std::uint8_t(L >> 16),
                     b3 = std::uint8_t(L >> 24);
  const std::uint8_t b4 = std::uint8_t(R), b5 = std::uint8_t(R >> 8), b6 = std::uint8_t(R >> 16),
                     b7 = std::uint8_t(R >> 24);
  f1 = ((FS[0][b3] + FS[1][b2]) ^ FS[2][b1]) + FS[3][b0];
  f2 = ((FS[0][b7] + FS[1][b6]) ^ FS[2][b5]) + FS[3][b4];
}

void BlowfishVariantBlock::EncipherBlock(std::uint32_t& L, std::uint32_t& R) const {
  std::uint32_t f1, f2;
  RoundTerms(L, R, f1, f2);
  L ^= FP[0];
  for (int k = 1; k <= 15; k += 2) {
    R ^= FP[k] ^ f1;
    L ^= FP[k + 1] ^ f2;
  }
  R ^= FP[17];
}

void BlowfishVariantBlock::DecipherBlock(std::uint32_t& L, std::uint32_t& R) const {
  std::uint32_t f1, f2;
  RoundTerms(L, R, f1, f2);
  R ^= FP[17];
  for (int k = 16; k >= 2; k -= 2) {
    L ^= FP[k] ^ f2;
    R ^= FP[k - 1] ^ f1;
  }
  L ^= FP[0];
}

void BlowfishVariantBlock::EncipherBytes(std::uint8_t* block) const {
  std::uint32_t L = ReadLE(block), R = ReadLE(block + 4);
  EncipherBlock(L, R);
  WriteLE(block, L);
  WriteLE(block + 4, R);
}

void BlowfishVariantBlock::DecipherBytes(std::uint8_t* block) const {
  std::uint32_t L = ReadLE(block), R = ReadLE(block + 4);
  DecipherBlock(L, R);
  WriteLE(block, L);
  WriteLE(block + 4, R);
}
