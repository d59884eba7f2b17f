/*
 * Tests TBitmap loading named resources, round-tripping BMP and PNG through bytes and files, and
 * refusing bad input with EInvalidGraphic while keeping its earlier pixels. It also checks how the
 * transparent colour switches from automatic to fixed.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "TestSupport.h"
#include "platform/draw/Bitmap.h"

namespace plat {
namespace {

// Each listed resource must load non-empty and be reported by HasBitmapResource. An unknown name
// throws and is not reported.
TEST(BitmapResourceTest, OurNamedBitmapsLoad) {
  for (const char* name : {"FlatUp", "FlatDown", "NUMSPINUP", "NUMSPINDOWN", "SAMPLECLOCK", "RD_BAD_PICTURE"}) {
    TBitmap b;
    ASSERT_NO_THROW(b.LoadFromResourceName(name)) << name;
    EXPECT_FALSE(b.Empty()) << name;
    EXPECT_TRUE(HasBitmapResource(name));
  }
  TBitmap clock;
  clock.LoadFromResourceName("SAMPLECLOCK");
  EXPECT_EQ(clock.Width(), 100);
  EXPECT_EQ(clock.Height(), 100);
  EXPECT_EQ(clock.TransparentColor(), 0x008080);  // the clock's transparent colour
  EXPECT_NE(clock.Pixel(50, 20), 0x008080);       // the dial
  TBitmap up;
  up.LoadFromResourceName("FlatUp");
  // FlatUp's transparent colour is black, yet the arrow's tip at (3, 1) is not black, so the tip
  // still draws when transparency is on.
  EXPECT_EQ(up.TransparentColor(), clBlack);
  EXPECT_NE(up.Pixel(3, 1), clBlack);  // the arrow's tip
  TBitmap none;
  EXPECT_THROW(none.LoadFromResourceName("NoSuchBitmap"), EInvalidGraphic);
  EXPECT_FALSE(HasBitmapResource("NoSuchBitmap"));
}

TEST(BitmapFileTest, BmpAndPngRoundTripAndBadInputIsRefused) {
  TBitmap b(3, 2);
  b.SetPixel(0, 0, clRed);
  b.SetPixel(2, 1, 0x123456);
  const std::string bmp = b.SaveToBmpBytes();
  // Each row of 3 pixels takes 9 bytes and is padded to 12. That gives a 14-byte file header, a
  // 40-byte info header and 2 rows of 12 bytes, 78 bytes in all.
  ASSERT_EQ(bmp.size(), 14u + 40u + 2u * 12u);  // rows padded to 12 bytes
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  TBitmap back;
  back.LoadFromBytes(bmp);
  EXPECT_EQ(back.Width(), 3);
  EXPECT_EQ(back.Pixel(0, 0), clRed);
  EXPECT_EQ(back.Pixel(2, 1), 0x123456);

  const std::string path = testsupport::OutputDir() + "/bitmap-roundtrip.png";
  b.SaveToFile(path);
  TBitmap png;
  png.LoadFromFile(path);
  EXPECT_EQ(png.Pixel(2, 1), 0x123456);

  // PNG data is decoded by libpng; a cut-off file is refused.
  const std::string pngBytes = b.SaveToPngBytes();
  TBitmap fromBytes;
  fromBytes.LoadFromBytes(pngBytes);
  EXPECT_EQ(fromBytes.Pixel(0, 0), clRed);
  // Only the first half of valid PNG bytes must still be refused, not decoded partially.
  EXPECT_THROW(fromBytes.LoadFromBytes(pngBytes.substr(0, pngBytes.size() / 2)), EInvalidGraphic);
  EXPECT_THROW(png.LoadFromBytes("not a picture"), EInvalidGraphic);
  // The failed loads above must leave the bitmap exactly as it was.
  EXPECT_EQ(png.Pixel(2, 1), 0x123456);  // unchanged after the failure
  EXPECT_THROW(png.LoadFromFile(testsupport::OutputDir() + "/no-such-file.bmp"), EInvalidGraphic);
}

// A fresh bitmap is in tmAuto and takes its transparent colour from the bottom-left pixel, (0, 1)
// in a 2x2 image. SetTransparentColor switches it to tmFixed, a copy keeps both the fixed colour
// and the pixels, and an empty bitmap answers clNone.
TEST(BitmapTransparencyTest, AutoAndFixedColours) {
  TBitmap b(2, 2);
  b.SetPixel(0, 1, clLime);
  EXPECT_EQ(b.TransparentMode(), tmAuto);
  EXPECT_EQ(b.TransparentColor(), clLime);
  b.SetTransparentColor(clRed);
  EXPECT_EQ(b.TransparentMode(), tmFixed);
  EXPECT_EQ(b.TransparentColor(), clRed);
  TBitmap copy(b);
  EXPECT_EQ(copy.TransparentColor(), clRed);
  EXPECT_EQ(copy.Pixel(0, 1), clLime);
  EXPECT_EQ(TBitmap().TransparentColor(), clNone);
}

}  // namespace
}  // namespace plat
