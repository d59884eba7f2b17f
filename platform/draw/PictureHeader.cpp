#include "platform/draw/PictureHeader.h"

#include <cstdlib>

#include "platform/core/ByteOrder.h"
#include "platform/draw/PngDecoder.h"

namespace plat {

namespace {

const uint8_t* At(std::string_view bytes, size_t offset) {
  return reinterpret_cast<const uint8_t*>(bytes.data()) + offset;
}

uint32_t ReadU32BE(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// BMP file header: "BM", file size, two reserved words, pixel offset.
constexpr size_t kBmpFileHeader = 14;
// The core header (12 bytes) has 16-bit sides, the info headers (16 bytes
// and more: the OS/2 kinds, 40, 52, 56, 108, 124) 32-bit ones.
constexpr uint32_t kCoreHeader = 12;
constexpr uint32_t kShortestInfoHeader = 16;

}  // namespace

bool DibHeaderSize(std::string_view bytes, int64_t& width, int64_t& height) {
  if (bytes.size() < 4) return false;
  const uint32_t headerSize = ReadU32LE(At(bytes, 0));
  if (headerSize == kCoreHeader) {
    if (bytes.size() < 8) return false;
    width = ReadU16LE(At(bytes, 4));
    height = ReadU16LE(At(bytes, 6));
    return true;
  }
  if (headerSize < kShortestInfoHeader || bytes.size() < 12) return false;
  width = static_cast<int32_t>(ReadU32LE(At(bytes, 4)));
  height = std::llabs(static_cast<int32_t>(ReadU32LE(At(bytes, 8))));
  return true;
}

bool BmpHeaderSize(std::string_view bytes, int64_t& width, int64_t& height) {
  if (bytes.size() < kBmpFileHeader || bytes[0] != 'B' || bytes[1] != 'M') return false;
  return DibHeaderSize(bytes.substr(kBmpFileHeader), width, height);
}

bool PngHeaderSize(std::string_view bytes, int64_t& width, int64_t& height) {
  // The signature, then the IHDR chunk: length, type, width, height (big
  // endian).
  if (!IsPngData(bytes) || bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return false;
  width = ReadU32BE(At(bytes, 16));
  height = ReadU32BE(At(bytes, 20));
  return true;
}

}  // namespace plat
