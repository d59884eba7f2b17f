// The size a picture announces in its header, read before it is decoded.
// A few bytes of outside data can announce millions of pixels (a 70-byte
// BMP of 2 million by 2 pixels, a PNG header of 32768 by 32768), and a
// decoder would allocate and fill them; every decoder of pictures from
// outside data refuses, as a picture that cannot be loaded, one larger
// than the limits here.
#pragma once

#include <cstdint>
#include <string_view>

namespace plat {

// The largest picture read: each side at most kMaxPictureSide pixels, at
// most kMaxPicturePixels pixels in all.
constexpr int64_t kMaxPictureSide = 16384;
constexpr int64_t kMaxPicturePixels = 64'000'000;

// Whether a picture of width x height pixels may be decoded (neither side
// negative nor past the limits).
constexpr bool PictureSizeAllowed(int64_t width, int64_t height) {
  return width >= 0 && height >= 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

// The size in the headers of a BMP file (the file header, then a core
// header of 12 bytes or an info header of 16 bytes or more); a top-down
// picture's negative height counts as its size. False when the bytes end
// before the size or the header is of no known kind.
bool BmpHeaderSize(std::string_view bytes, int64_t& width, int64_t& height);
// The same for a bitmap without file header, as an icon holds it (its
// height counts the colour rows and the mask rows: half of it is the
// picture's).
bool DibHeaderSize(std::string_view bytes, int64_t& width, int64_t& height);
// The size in a PNG file's first chunk (IHDR). False when the bytes are no
// PNG or end before it.
bool PngHeaderSize(std::string_view bytes, int64_t& width, int64_t& height);

}  // namespace plat
