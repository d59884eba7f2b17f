// Pictures: classes by name, loading and saving, the broken-picture
// stand-in, the hooks, image lists and bitmap printing.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "platform/draw/RecordingCanvas.h"
#include "richdoc/core/base/RDFuncs.h"
#include "richdoc/core/base/RDGraphic.h"
#include "richdoc/core/base/RDImageList.h"
#include "tests/platform/draw/CraftedPictures.h"

namespace richdoc {
namespace {

using plat::RecordingCanvas;
using Op = RecordingCanvas::Op;
using plat::clBlue;

std::string Bytes(const QByteArray& a) { return std::string(a.constData(), static_cast<size_t>(a.size())); }

std::string PngOf(const QImage& image) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return Bytes(data);
}

void PutLE(std::string& s, size_t at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A 2 x 2 icon, 32 bits per pixel: the top-left pixel transparent, the
// others red.
std::string TinyIcon() {
  const int w = 2, h = 2;
  const size_t pixels = 4 * w * h, mask = 4 * h;  // mask rows padded to 4 bytes
  const size_t imageSize = 40 + pixels + mask;
  std::string ico(6 + 16 + imageSize, '\0');
  PutLE(ico, 2, 1, 2);  // type icon
  PutLE(ico, 4, 1, 2);  // one image
  ico[6] = w;
  ico[7] = h;
  PutLE(ico, 10, 1, 2);   // planes
  PutLE(ico, 12, 32, 2);  // bits
  PutLE(ico, 14, static_cast<uint32_t>(imageSize), 4);
  PutLE(ico, 18, 22, 4);  // offset
  const size_t b = 22;
  PutLE(ico, b, 40, 4);
  PutLE(ico, b + 4, w, 4);
  PutLE(ico, b + 8, 2 * h, 4);
  PutLE(ico, b + 12, 1, 2);
  PutLE(ico, b + 14, 32, 2);
  // Rows bottom-up, BGRA.
  size_t p = b + 40;
  for (int row = h - 1; row >= 0; --row)
    for (int x = 0; x < w; ++x, p += 4) {
      const bool clear = row == 0 && x == 0;
      PutLE(ico, p, clear ? 0x00000000u : 0xFFFF0000u, 4);
    }
  return ico;
}

TEST(RDGraphic, ClassesByName) {
  for (const char* name : {"TBitmap", "TPngImage", "TIcon", "TMetafile"}) {
    const TGraphicClass* cls = FindGraphicClass(name);
    ASSERT_NE(cls, nullptr) << name;
    std::unique_ptr<TGraphic> g = CreateGraphicByName(name);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->ClassName(), name);
    EXPECT_TRUE(g->Empty());
  }
  EXPECT_EQ(FindGraphicClass("tbitmap"), nullptr);  // exact names
  EXPECT_EQ(CreateGraphicByName("TJPEGImage"), nullptr);
}

TEST(RDGraphic, PngThroughLibpngKeepsTransparency) {
  QImage image(3, 2, QImage::Format_ARGB32);
  image.fill(qRgba(0, 0, 255, 255));
  image.setPixel(1, 0, qRgba(0, 0, 0, 0));
  TPngGraphic png;
  int changes = 0;
  png.OnChange = [&] { ++changes; };
  png.LoadFromBytes(PngOf(image));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(png.Width(), 3);
  EXPECT_EQ(png.Height(), 2);
  EXPECT_TRUE(png.Transparent());
  EXPECT_EQ(png.Bitmap().Pixel(0, 0), clBlue);
  EXPECT_EQ(png.Bitmap().Pixel(1, 0), png.Bitmap().TransparentColor());

  // Saved and loaded again, the transparent pixel stays transparent.
  TPngGraphic again;
  again.LoadFromBytes(png.SaveToBytes());
  EXPECT_TRUE(again.Transparent());
  EXPECT_EQ(again.Bitmap().Pixel(1, 0), again.Bitmap().TransparentColor());
  EXPECT_EQ(again.Bitmap().Pixel(2, 1), clBlue);

  // Bad data: an error, the picture unchanged.
  EXPECT_THROW(again.LoadFromBytes("\x89PNG\r\n\x1a\n garbage"), EInvalidGraphic);
  EXPECT_THROW(again.LoadFromBytes("BM"), EInvalidGraphic);
  EXPECT_EQ(again.Width(), 3);
}

TEST(RDGraphic, BitmapsRoundTripAndKeepTheirTransparencySettings) {
  plat::TBitmap source(4, 3);
  source.Canvas().Brush().SetColor(clRed);
  source.Canvas().FillRect(plat::Rect(0, 0, 4, 3));
  TBitmapGraphic bmp(source);
  bmp.SetTransparentColor(clRed);
  bmp.SetTransparent(true);
  const std::string bytes = bmp.SaveToBytes();
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  TBitmapGraphic loaded;
  loaded.SetTransparentColor(clRed);
  loaded.SetTransparent(true);
  loaded.LoadFromBytes(bytes);
  EXPECT_EQ(loaded.Width(), 4);
  EXPECT_TRUE(loaded.Transparent());
  EXPECT_EQ(loaded.TransparentMode(), plat::tmFixed);
  EXPECT_EQ(loaded.TransparentColor(), clRed);
  EXPECT_EQ(TBitmapGraphic().SaveToBytes(), "");

  // Any raster picture assigns to a bitmap; a metafile does not.
  TPngGraphic png;
  png.LoadFromBytes(bmp.Bitmap().SaveToPngBytes());
  TBitmapGraphic fromPng;
  fromPng.Assign(png);
  EXPECT_EQ(fromPng.Width(), 4);
  EXPECT_THROW(fromPng.Assign(TMetafileGraphic()), EInvalidGraphic);
}

TEST(RDGraphic, IconsShowTheirImageAndKeepTheirBytes) {
  TIconGraphic icon;
  const std::string bytes = TinyIcon();
  icon.LoadFromBytes(bytes);
  EXPECT_EQ(icon.Width(), 2);
  EXPECT_EQ(icon.Height(), 2);
  EXPECT_TRUE(icon.Transparent());
  EXPECT_EQ(icon.Bitmap().Pixel(1, 1), clRed);
  EXPECT_EQ(icon.Bitmap().Pixel(0, 0), icon.Bitmap().TransparentColor());
  EXPECT_EQ(icon.SaveToBytes(), bytes);
  std::unique_ptr<TGraphic> copy = icon.Clone();
  EXPECT_EQ(copy->SaveToBytes(), bytes);
  EXPECT_THROW(icon.LoadFromBytes(bytes.substr(0, 21)), EInvalidGraphic);
  EXPECT_THROW(icon.LoadFromBytes(std::string("\0\0\2\0\1\0", 6) + std::string(16, '\0')), EInvalidGraphic);
}

TEST(RDGraphic, MetafilesAreOpaqueBytesDrawnAsTheBrokenPicture) {
  // Enhanced: EMR_HEADER with a frame of 2540 x 1270 hundredths of a mm.
  std::string emf(88, '\0');
  PutLE(emf, 0, 1, 4);
  PutLE(emf, 4, 88, 4);
  PutLE(emf, 32, 2540, 4);
  PutLE(emf, 36, 1270, 4);
  PutLE(emf, 40, 0x464D4520, 4);
  TMetafileGraphic meta;
  meta.LoadFromBytes(emf);
  EXPECT_TRUE(meta.Enhanced());
  EXPECT_EQ(meta.Width(), 96);
  EXPECT_EQ(meta.Height(), 48);
  EXPECT_EQ(meta.SaveToBytes(), emf);

  RecordingCanvas canvas;
  meta.Draw(canvas, plat::Rect(10, 10, 50, 30));
  auto bitmaps = canvas.RecordsOf(Op::Bitmap);
  ASSERT_EQ(bitmaps.size(), 1u);
  EXPECT_EQ(bitmaps[0].Box, plat::Rect(10, 10, 50, 30));
  EXPECT_EQ(bitmaps[0].Source, plat::Rect(0, 0, BadPictureBitmap().Width(), BadPictureBitmap().Height()));

  // The older kind with a placeable header: its box in units of Inch.
  std::string wmf(22 + 18, '\0');
  PutLE(wmf, 0, 0x9AC6CDD7, 4);
  PutLE(wmf, 10, 2880, 2);  // right
  PutLE(wmf, 12, 720, 2);   // bottom
  PutLE(wmf, 14, 1440, 2);  // inch
  TMetafileGraphic placeable;
  placeable.LoadFromBytes(wmf);
  EXPECT_FALSE(placeable.Enhanced());
  EXPECT_EQ(placeable.Width(), 192);
  EXPECT_EQ(placeable.Height(), 48);

  // Without the placeable header: no size until units per inch are given.
  std::string plain(18, '\0');
  PutLE(plain, 0, 1, 2);
  PutLE(plain, 2, 9, 2);
  TMetafileGraphic old;
  old.LoadFromBytes(plain);
  EXPECT_EQ(old.Inch(), 0);
  EXPECT_EQ(old.Width(), 0);
  old.SetInch(1440);
  EXPECT_EQ(old.Inch(), 1440);

  EXPECT_THROW(old.LoadFromBytes("not a metafile at all"), EInvalidGraphic);
  EXPECT_EQ(old.SaveToBytes(), plain);
  TMetafileGraphic().Draw(canvas, plat::Rect(0, 0, 5, 5));  // empty: nothing
  EXPECT_EQ(canvas.RecordsOf(Op::Bitmap).size(), 1u);
}

TEST(RDGraphic, FactoryAndAfterLoadHooks) {
  std::vector<std::string> made;
  SetGraphicFactory([&made](const TGraphicClass& cls) {
    made.push_back(cls.Name);
    return cls.Create();
  });
  TBitmapGraphic bmp(plat::TBitmap(2, 2));
  std::unique_ptr<TGraphic> copy = bmp.Clone();
  EXPECT_EQ(copy->ClassName(), "TBitmap");
  EXPECT_EQ(copy->Width(), 2);
  CreateGraphicByName("TMetafile");
  EXPECT_EQ(made, (std::vector<std::string>{"TBitmap", "TMetafile"}));
  SetGraphicFactory(nullptr);
  CreateGraphicByName("TIcon");
  EXPECT_EQ(made.size(), 2u);

  int loaded = 0;
  AfterLoadGraphic(bmp);  // nothing by default
  SetAfterLoadGraphicHook([&loaded](TGraphic&) { ++loaded; });
  AfterLoadGraphic(bmp);
  SetAfterLoadGraphicHook(nullptr);
  EXPECT_EQ(loaded, 1);

  // Registering a class of the same name replaces it.
  RegisterGraphicClass({"TTestPicture", [] { return std::unique_ptr<TGraphic>(new TPngGraphic()); }});
  EXPECT_EQ(CreateGraphicByName("TTestPicture")->ClassName(), "TPngImage");
}

TEST(RDImageList, ImagesByIndexAndFreeNotification) {
  bool freed = false;
  {
    TCustomImageList list(4, 4);
    list.AddFreeNotification([&freed](TCustomImageList*) { freed = true; });
    const int removed = list.AddFreeNotification([](TCustomImageList*) { FAIL(); });
    list.RemoveFreeNotification(removed);
    plat::TBitmap image(6, 2);
    EXPECT_EQ(list.AddMasked(image, clWhite), 0);
    EXPECT_EQ(list.Count(), 1);
    plat::TBitmap got;
    ASSERT_TRUE(list.GetBitmap(0, got));
    EXPECT_EQ(got.Width(), 4);
    EXPECT_TRUE(got.Transparent());
    EXPECT_FALSE(list.GetBitmap(1, got));
    EXPECT_FALSE(list.GetBitmap(-1, got));

    RecordingCanvas canvas;
    list.Draw(canvas, 5, 6, 0);
    list.Draw(canvas, 5, 6, 1);
    list.Draw(canvas, 5, 6, -1);
    auto bitmaps = canvas.RecordsOf(Op::Bitmap);
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(bitmaps[0].Box, plat::Rect(5, 6, 9, 10));
    EXPECT_EQ(bitmaps[0].Transparent, clWhite);
    EXPECT_FALSE(freed);
  }
  EXPECT_TRUE(freed);
}

// The size is that of every image: a new size is kept (at least 1 x 1),
// empties the list, and the images added afterwards take it; the same size
// again keeps the images.
TEST(RDImageList, SetSizeKeepsTheNewSizeAndEmptiesTheList) {
  TCustomImageList list(16, 16);
  const plat::TBitmap image(20, 20);
  list.Add(image);
  list.SetSize(16, 16);
  EXPECT_EQ(list.Count(), 1);

  list.SetSize(8, 6);
  EXPECT_EQ(list.Width(), 8);
  EXPECT_EQ(list.Height(), 6);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Add(image), 0);
  plat::TBitmap got;
  ASSERT_TRUE(list.GetBitmap(0, got));
  EXPECT_EQ(got.Width(), 8);
  EXPECT_EQ(got.Height(), 6);
  RecordingCanvas canvas;
  list.Draw(canvas, 2, 3, 0);
  ASSERT_EQ(canvas.RecordsOf(Op::Bitmap).size(), 1u);
  EXPECT_EQ(canvas.RecordsOf(Op::Bitmap)[0].Box, plat::Rect(2, 3, 10, 9));

  list.SetSize(0, -4);
  EXPECT_EQ(list.Width(), 1);
  EXPECT_EQ(list.Height(), 1);
  EXPECT_EQ(list.Count(), 0);
}

TEST(PrintBitmap, StretchedOrCopiedAtDeviceSize) {
  RecordingCanvas printer;
  printer.SetPixelsPerInch(192, 288);
  const TRDResolution res = GetDeviceResolution(printer);
  TBitmapGraphic bmp(plat::TBitmap(10, 5));
  bmp.SetTransparent(true);
  PrintBitmap(printer, 7, 8, true, bmp, res, -1, -1);
  PrintBitmap(printer, 7, 8, false, bmp, res, 4, 20);
  TPngGraphic png;
  png.LoadFromBytes(bmp.Bitmap().SaveToPngBytes());
  PrintBitmap(printer, 0, 0, false, png, res, -1, -1);  // not a bitmap: nothing
  auto bitmaps = printer.RecordsOf(Op::Bitmap);
  ASSERT_EQ(bitmaps.size(), 2u);
  EXPECT_EQ(bitmaps[0].Box, plat::Rect(7, 8, 27, 23));
  EXPECT_NE(bitmaps[0].Transparent, clNone);  // stretched as the picture draws itself
  EXPECT_EQ(bitmaps[1].Box, plat::Rect(7, 8, 47, 20));
  EXPECT_EQ(bitmaps[1].Transparent, clNone);  // a plain copy
}

// An icon is refused when one of its images lies outside its bytes or
// announces a size past the picture limits.
TEST(RDGraphic, IconsPastTheLimitsAreRefused) {
  const std::string good = TinyIcon();
  TIconGraphic icon;
  icon.LoadFromBytes(good);
  // The image's offset past the end, and its size past the end.
  std::string outside = good;
  PutLE(outside, 18, static_cast<uint32_t>(good.size()) + 1, 4);
  std::string tooLong = good;
  PutLE(tooLong, 14, static_cast<uint32_t>(good.size()), 4);
  // Its bitmap header announcing 20000 pixels a side (the height holds the
  // mask rows too).
  std::string wide = good;
  PutLE(wide, 22 + 4, 20000, 4);
  std::string tall = good;
  PutLE(tall, 22 + 8, 2 * 16385, 4);
  // An image that is a PNG of 32768 x 32768.
  std::string png = good.substr(0, 22) + plat::crafted::PngHeader(32768, 32768);
  PutLE(png, 14, static_cast<uint32_t>(png.size() - 22), 4);
  for (const std::string* bytes : {&outside, &tooLong, &wide, &tall, &png}) {
    EXPECT_THROW(icon.LoadFromBytes(*bytes), EInvalidGraphic);
    EXPECT_EQ(icon.SaveToBytes(), good);  // left as it was
  }
}

}  // namespace
}  // namespace richdoc
