#include "platform/draw/PngDecoder.h"

#include <png.h>

#include <cstring>

#include "platform/draw/PictureHeader.h"

namespace plat {

bool IsPngData(std::string_view bytes) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

QImage DecodePng(std::string_view bytes) {
  if (!IsPngData(bytes)) return {};
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
  // The size from the header, before anything is decoded.
  if (image.width == 0 || image.height == 0 || !PictureSizeAllowed(image.width, image.height)) {
    png_image_free(&image);
    return {};
  }
  // BGRA bytes in memory are QImage's ARGB32 on a little-endian machine;
  // QImage::Format_ARGB32 is defined on 32-bit words, so use the word order.
  image.format = PNG_FORMAT_BGRA;
  QImage out(static_cast<int>(image.width), static_cast<int>(image.height), QImage::Format_ARGB32);
  if (out.isNull()) {
    png_image_free(&image);
    return {};
  }
  if (!png_image_finish_read(&image, nullptr, out.bits(), static_cast<png_int_32>(out.bytesPerLine()), nullptr)) {
    png_image_free(&image);
    return {};
  }
  return out;
}

}  // namespace plat
