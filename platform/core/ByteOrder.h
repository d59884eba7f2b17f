// Little-endian integers in byte buffers, as file formats store them.
#pragma once

#include <cstdint>

namespace plat {

// Reads two bytes at p; they are promoted to int before the shift, so the high byte is kept.
constexpr std::uint16_t ReadU16LE(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

constexpr std::uint32_t ReadU32LE(const std::uint8_t* p) {
  // Each byte is widened to 32 bits before shifting, so the top byte never shifts into an int's
  // sign bit.
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

constexpr std::uint64_t ReadU64LE(const std::uint8_t* p) {
  return std::uint64_t(ReadU32LE(p)) | std::uint64_t(ReadU32LE(p + 4)) << 32;
}

constexpr void WriteU16LE(std::uint8_t* p, std::uint16_t v) {
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
}

constexpr void WriteU32LE(std::uint8_t* p, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) p[k] = std::uint8_t(v >> (8 * k));
}

}  // namespace plat
