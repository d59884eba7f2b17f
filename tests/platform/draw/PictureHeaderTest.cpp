// Pictures from outside data announce their size in their headers; the
// readers refuse, before decoding, a picture past the limits (each side
// 16384, 64 million pixels): a 70-byte BMP of 2 million by 2 pixels, a PNG
// header of 32768 by 32768.
#include <gtest/gtest.h>

#include <climits>

#include "platform/draw/Bitmap.h"
#include "platform/draw/PictureHeader.h"
#include "platform/draw/PngDecoder.h"
#include "tests/platform/draw/CraftedPictures.h"

namespace plat {
namespace {

TEST(PictureHeader, SizesFromTheHeaders) {
  struct Row {
    const char* name;
    std::string bytes;
    bool read;
    int64_t width, height;
  };
  const std::string bmp = crafted::Bmp(2000000, 2);
  const Row rows[] = {
      {"info header", bmp, true, 2000000, 2},
      {"top-down", crafted::Bmp(5, -7), true, 5, 7},
      {"lowest height", crafted::Bmp(1, INT32_MIN), true, 1, 2147483648LL},
      {"negative width", crafted::Bmp(-3, 4), true, -3, 4},
      {"core header", crafted::Bmp(300, 200, 16, 12), true, 300, 200},
      {"ends inside the header", bmp.substr(0, 25), false, 0, 0},
      {"header of no known kind", crafted::Bmp(1, 1, 16, 13), false, 0, 0},
      {"no BMP", "BA" + bmp.substr(2), false, 0, 0},
  };
  for (const Row& row : rows) {
    int64_t width = 0, height = 0;
    EXPECT_EQ(BmpHeaderSize(row.bytes, width, height), row.read) << row.name;
    if (row.read) EXPECT_EQ(std::make_pair(width, height), std::make_pair(row.width, row.height)) << row.name;
  }
  int64_t width = 0, height = 0;
  ASSERT_TRUE(PngHeaderSize(crafted::PngHeader(70000, 3), width, height));
  EXPECT_EQ(std::make_pair(width, height), std::make_pair(int64_t{70000}, int64_t{3}));
  EXPECT_FALSE(PngHeaderSize(crafted::PngHeader(70000, 3).substr(0, 23), width, height));
  EXPECT_FALSE(PngHeaderSize(bmp, width, height));
}

TEST(PictureHeader, Limits) {
  struct Row {
    int64_t width, height;
    bool allowed;
  };
  const Row rows[] = {{16384, 3906, true}, {16384, 3907, false}, {8000, 8000, true}, {8001, 8000, false},
                      {16385, 1, false},   {1, 16385, false},    {0, 0, true},       {-1, 1, false},
                      {2000000, 2, false}, {32768, 32768, false}};
  for (const Row& row : rows)
    EXPECT_EQ(PictureSizeAllowed(row.width, row.height), row.allowed) << row.width << " x " << row.height;
}

TEST(PictureHeader, ReadersRefusePicturesPastTheLimits) {
  TBitmap bitmap;
  const std::string tiny = crafted::Bmp(2000000, 2);
  EXPECT_EQ(tiny.size(), 70u);
  EXPECT_THROW(bitmap.LoadFromBytes(tiny), EInvalidGraphic);
  EXPECT_THROW(bitmap.LoadFromBytes(crafted::Bmp(8001, 8000)), EInvalidGraphic);
  EXPECT_THROW(bitmap.LoadFromBytes(crafted::Bmp(16385, 1, 16, 12)), EInvalidGraphic);
  EXPECT_THROW(bitmap.LoadFromBytes(crafted::Bmp(2, -16385)), EInvalidGraphic);
  EXPECT_THROW(bitmap.LoadFromBytes(crafted::Bmp(1, 1).substr(0, 20)), EInvalidGraphic);
  EXPECT_TRUE(bitmap.Empty());
  // A whole picture at the limit loads.
  bitmap.LoadFromBytes(crafted::Bmp(16384, 2, 2 * 16384 * 3));
  EXPECT_EQ(bitmap.Width(), 16384);
  EXPECT_EQ(bitmap.Height(), 2);

  EXPECT_TRUE(DecodePng(crafted::PngHeader(32768, 32768)).isNull());
  // A real picture one pixel wider than the limit, and one at it.
  const std::string wide = TBitmap(16385, 1).SaveToPngBytes();
  EXPECT_TRUE(DecodePng(wide).isNull());
  EXPECT_THROW(bitmap.LoadFromBytes(wide), EInvalidGraphic);
  EXPECT_EQ(bitmap.Width(), 16384);  // left as it was
  EXPECT_EQ(DecodePng(TBitmap(16384, 1).SaveToPngBytes()).width(), 16384);
}

}  // namespace
}  // namespace plat
