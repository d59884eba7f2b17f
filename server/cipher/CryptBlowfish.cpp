#include <algorithm>
#include <cstdint>
#include <vector>

#include "server/cipher/BlowfishVariantBlock.h"
#include "server/cipher/CipherBase64.h"
#include "server/cipher/CryptBase.h"

namespace {

constexpr int kBlockSize = 8;

void XorBlock(std::uint8_t* block, const std::uint8_t* with) {
  for (int k = 0; k < kBlockSize; ++k) block[k] ^= with[k];
}

}  // namespace

std::string TCryptBlowfish::EncipherLine(const std::string& text) const {
  const BlowfishVariantBlock block(Key());
  const size_t n = text.size();
  const size_t fullBlocks = n / kBlockSize;

  // The line's bytes, then the final block: the n mod 8 bytes that remain,
  // zeros, and the count of those bytes in its last byte.
  std::vector<std::uint8_t> data((fullBlocks + 1) * kBlockSize, 0);
  for (size_t k = 0; k < n; ++k) data[k] = std::uint8_t(text[k]);
  data.back() = std::uint8_t(n % kBlockSize);

  std::uint8_t chain[kBlockSize] = {};
  for (size_t b = 0; b <= fullBlocks; ++b) {
    std::uint8_t* p = &data[b * kBlockSize];
    if (FCipherMode == cmCBC) XorBlock(p, chain);
    block.EncipherBytes(p);
    if (FCipherMode == cmCBC) std::copy_n(p, kBlockSize, chain);
  }
  return CipherBase64Encode(std::string(data.begin(), data.end()));
}

std::string TCryptBlowfish::DecipherLine(const std::string& text) const {
  const std::string data = CipherBase64Decode(text);
  const size_t blocks = data.size() / kBlockSize;
  if (blocks == 0) throw ECipherException("Invalid file format");

  const BlowfishVariantBlock block(Key());
  std::string out;
  out.reserve(blocks * kBlockSize);
  std::uint8_t chain[kBlockSize] = {};
  for (size_t b = 0; b < blocks; ++b) {
    std::uint8_t p[kBlockSize];
    for (int k = 0; k < kBlockSize; ++k) p[k] = std::uint8_t(data[b * kBlockSize + k]);
    std::uint8_t cipherText[kBlockSize];
    std::copy_n(p, kBlockSize, cipherText);
    block.DecipherBytes(p);
    if (FCipherMode == cmCBC) {
      XorBlock(p, chain);
      std::copy_n(cipherText, kBlockSize, chain);
    }
    // The last block carries the count of its own bytes in byte 7. A count
    // above 8 cannot come from enciphering: the line is damaged.
    size_t count = kBlockSize;
    if (b + 1 == blocks) {
      count = p[kBlockSize - 1];
      if (count > kBlockSize) throw ECipherException("Invalid file format");
    }
    out.append(reinterpret_cast<const char*>(p), count);
  }
  return out;
}
