// The 8-byte block function of the stored-line cipher: Blowfish's key
// schedule with a round function whose F terms are fixed per block, so that
// they cancel. Enciphering a block comes down to an exclusive-or of its two
// halves with two words that depend on the key alone; enciphering and
// deciphering give the same result.
#pragma once

#include <array>
#include <cstdint>

#include "server/cipher/PhraseDigest.h"

class BlowfishVariantBlock {
 public:
  // Key schedule: the initial tables from pi, the key folded into P, then
  // P and the S-boxes replaced by successive encipherments of a zero block.
  explicit BlowfishVariantBlock(const TCryptKey& key);

  // One block: L is bytes 0-3 and R bytes 4-7 as little-endian words.
  void EncipherBlock(std::uint32_t& L, std::uint32_t& R) const;
  void DecipherBlock(std::uint32_t& L, std::uint32_t& R) const;

  // The same on 8 bytes in place.
  void EncipherBytes(std::uint8_t* block) const;
  void DecipherBytes(std::uint8_t* block) const;

  const std::array<std::uint32_t, 18>& P() const { return FP; }

 private:
  void RoundTerms(std::uint32_t L, std::uint32_t R, std::uint32_t& f1, std::uint32_t& f2) const;

  std::array<std::uint32_t, 18> FP;
  std::array<std::array<std::uint32_t, 256>, 4> FS;
};
