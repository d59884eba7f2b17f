#include "richdoc/core/base/RDMetafileWriter.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/core/MathUtil.h"
#include "platform/draw/Graphics.h"

namespace richdoc {

namespace {

constexpr uint32_t kSrcCopy = 0x00CC0020;
// The picture in a metafile: the bitmap file without its 14-byte file
// header (a BITMAPINFOHEADER of 40 bytes, then the rows).
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;

// Little-endian output.
class TLEWriter {
 public:
  explicit TLEWriter(std::string& out) : out_(out) {}
  void U16(uint32_t v) {
    out_.push_back(static_cast<char>(v & 0xFF));
    out_.push_back(static_cast<char>((v >> 8) & 0xFF));
  }
  void U32(uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }

 private:
  std::string& out_;
};

std::string_view DibOf(const std::string& bmp) { return std::string_view(bmp).substr(kFileHeaderSize); }

int16_t Coord(int v) { return static_cast<int16_t>(std::clamp(v, 0, 32767)); }

}  // namespace

int PixelsToHiMetric(int pixels) { return plat::MulDiv(pixels, 2540, plat::kScreenPixelsPerInch); }

std::string BitmapToWindowsMetafile(const plat::TBitmap& bitmap) {
  const std::string bmp = bitmap.SaveToBmpBytes();
  const std::string_view dib = DibOf(bmp);  // even: 40 bytes and rows of 4n bytes
  const uint16_t w = static_cast<uint16_t>(Coord(bitmap.Width()));
  const uint16_t h = static_cast<uint16_t>(Coord(bitmap.Height()));
  // Sizes in 16-bit words.
  const uint32_t headerWords = 9;
  const uint32_t windowWords = 5;
  const uint32_t stretchWords = 14 + static_cast<uint32_t>(dib.size() / 2);
  const uint32_t eofWords = 3;
  const uint32_t total = headerWords + 2 * windowWords + stretchWords + eofWords;

  std::string out;
  out.reserve(total * 2);
  TLEWriter le(out);
  // META_HEADER: in memory, 9 words, version 3.
  le.U16(1);
  le.U16(headerWords);
  le.U16(0x0300);
  le.U32(total);
  le.U16(0);  // objects
  le.U32(std::max(stretchWords, windowWords));
  le.U16(0);
  // META_SETWINDOWORG (y, x) and META_SETWINDOWEXT (height, width).
  le.U32(windowWords);
  le.U16(0x020B);
  le.U16(0);
  le.U16(0);
  le.U32(windowWords);
  le.U16(0x020C);
  le.U16(h);
  le.U16(w);
  // META_STRETCHDIB: raster operation, colour usage, source height, width,
  // y, x, destination height, width, y, x, then the bitmap.
  le.U32(stretchWords);
  le.U16(0x0F43);
  le.U32(kSrcCopy);
  le.U16(0);  // DIB_RGB_COLORS
  le.U16(h);
  le.U16(w);
  le.U16(0);
  le.U16(0);
  le.U16(h);
  le.U16(w);
  le.U16(0);
  le.U16(0);
  out.append(dib);
  // META_EOF.
  le.U32(eofWords);
  le.U16(0);
  return out;
}

std::string BitmapToEnhancedMetafile(const plat::TBitmap& bitmap) {
  const std::string bmp = bitmap.SaveToBmpBytes();
  const std::string_view dib = DibOf(bmp);
  const int32_t w = bitmap.Width();
  const int32_t h = bitmap.Height();
  constexpr uint32_t kHeaderSize = 108;
  constexpr uint32_t kStretchFixed = 80;
  constexpr uint32_t kEofSize = 20;
  const uint32_t stretchSize = kStretchFixed + static_cast<uint32_t>(dib.size());
  const uint32_t total = kHeaderSize + stretchSize + kEofSize;
  // The reference device: 960 pixels on 254 millimetres each way (96 pixels
  // per inch).
  constexpr int32_t kDevicePixels = 960;
  constexpr int32_t kDeviceMillimetres = 254;

  std::string out;
  out.reserve(total);
  TLEWriter le(out);
  auto bounds = [&le](int32_t right, int32_t bottom) {
    le.I32(0);
    le.I32(0);
    le.I32(right);
    le.I32(bottom);
  };
  // EMR_HEADER.
  le.U32(1);
  le.U32(kHeaderSize);
  bounds(w - 1, h - 1);  // inclusive, pixels
  bounds(PixelsToHiMetric(w) - 1, PixelsToHiMetric(h) - 1);
  le.U32(0x464D4520);  // " EMF"
  le.U32(0x00010000);
  le.U32(total);
  le.U32(3);  // records
  le.U16(1);  // handles (the zeroth is reserved)
  le.U16(0);
  le.U32(0);  // description
  le.U32(0);
  le.U32(0);  // palette entries
  le.I32(kDevicePixels);
  le.I32(kDevicePixels);
  le.I32(kDeviceMillimetres);
  le.I32(kDeviceMillimetres);
  le.U32(0);  // pixel format
  le.U32(0);
  le.U32(0);  // OpenGL
  le.I32(kDeviceMillimetres * 1000);
  le.I32(kDeviceMillimetres * 1000);
  // EMR_STRETCHDIBITS.
  le.U32(81);
  le.U32(stretchSize);
  bounds(w - 1, h - 1);
  le.I32(0);  // destination x, y
  le.I32(0);
  le.I32(0);  // source x, y, width, height
  le.I32(0);
  le.I32(w);
  le.I32(h);
  le.U32(kStretchFixed);  // the BITMAPINFO
  le.U32(kInfoHeaderSize);
  le.U32(kStretchFixed + kInfoHeaderSize);  // the rows
  le.U32(static_cast<uint32_t>(dib.size() - kInfoHeaderSize));
  le.U32(0);  // DIB_RGB_COLORS
  le.U32(kSrcCopy);
  le.I32(w);  // destination width, height
  le.I32(h);
  out.append(dib);
  // EMR_EOF.
  le.U32(14);
  le.U32(kEofSize);
  le.U32(0);
  le.U32(16);
  le.U32(kEofSize);
  return out;
}

}  // namespace richdoc
