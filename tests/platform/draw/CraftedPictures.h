// Picture bytes made by hand for the tests of picture readers: a BMP of
// any announced size with as many pixel bytes as asked, and a PNG that is
// nothing but its header chunk (with a correct checksum) and its end.
#pragma once

#include <cstdint>
#include <string>

namespace plat::crafted {

inline void PutLE(std::string& s, size_t at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline void PutBE(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * (3 - i))) & 0xFF);
}

// A 24-bit BMP announcing width x height (a negative height: top-down)
// with an info header of headerSize bytes (12: the core header, 16-bit
// sides) and pixelBytes bytes of pixels after it. 16 pixel bytes with the
// 40-byte info header make 70 bytes.
inline std::string Bmp(int32_t width, int32_t height, size_t pixelBytes = 16, uint32_t headerSize = 40) {
  std::string bmp(14 + headerSize + pixelBytes, '\0');
  bmp[0] = 'B';
  bmp[1] = 'M';
  PutLE(bmp, 2, static_cast<uint32_t>(bmp.size()), 4);
  PutLE(bmp, 10, 14 + headerSize, 4);
  PutLE(bmp, 14, headerSize, 4);
  if (headerSize == 12) {
    PutLE(bmp, 18, static_cast<uint32_t>(width), 2);
    PutLE(bmp, 20, static_cast<uint32_t>(height), 2);
    PutLE(bmp, 22, 1, 2);   // planes
    PutLE(bmp, 24, 24, 2);  // bits
  } else {
    PutLE(bmp, 18, static_cast<uint32_t>(width), 4);
    PutLE(bmp, 22, static_cast<uint32_t>(height), 4);
    PutLE(bmp, 26, 1, 2);
    PutLE(bmp, 28, 24, 2);
  }
  return bmp;
}

inline uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// A PNG announcing width x height, 8-bit RGB, without any image data.
inline std::string PngHeader(uint32_t width, uint32_t height) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr("IHDR", 4);
  ihdr.resize(4 + 13, '\0');
  PutBE(ihdr, 4, width);
  PutBE(ihdr, 8, height);
  ihdr[12] = 8;  // bit depth
  ihdr[13] = 2;  // RGB
  std::string chunk(4, '\0');
  PutBE(chunk, 0, 13);
  chunk += ihdr;
  std::string crc(4, '\0');
  PutBE(crc, 0, Crc32(ihdr));
  png += chunk + crc;
  std::string end(4, '\0');
  end += "IEND";
  std::string endCrc(4, '\0');
  PutBE(endCrc, 0, Crc32("IEND"));
  return png + end + endCrc;
}

}  // namespace plat::crafted
