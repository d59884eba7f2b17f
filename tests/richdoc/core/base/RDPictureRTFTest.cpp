// Pictures in RTF, byte for byte: bitmaps, metafiles, other pictures as a
// bitmap or a metafile drawn from them, image-list images; and the RTF of
// the non-text items.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include "platform/core/ByteOrder.h"
#include "richdoc/core/base/RDMetafileWriter.h"
#include "richdoc/core/base/RDPictureRTF.h"
#include "richdoc/core/items/RDBreakItem.h"
#include "richdoc/core/items/RDBulletItem.h"
#include "richdoc/core/items/RDControlItem.h"
#include "richdoc/core/items/RDGraphicItem.h"
#include "tests/richdoc/core/items/ItemTestSupport.h"

namespace richdoc {
namespace {

using testing::kBlue;
using testing::kGreen;
using testing::kRed;
using testing::SolidBitmap;
using testing::ToHex;

// 2 x 2: red, green above blue, white.
plat::TBitmap FourPixels() {
  plat::TBitmap b(2, 2);
  b.SetPixel(0, 0, kRed);
  b.SetPixel(1, 0, kGreen);
  b.SetPixel(0, 1, kBlue);
  b.SetPixel(1, 1, clWhite);
  return b;
}

// The BITMAPINFOHEADER and rows of FourPixels as RTF hexadecimal.
const std::string kFourPixelsDib =
    "28000000"  // header size 40
    "02000000"  // width 2
    "02000000"  // height 2 (bottom-up)
    "0100"      // planes
    "1800"      // 24 bits
    "00000000"  // no compression
    "10000000"  // 16 bytes of rows
    "C40E0000"  // 3780 pixels per metre (96 per inch)
    "C40E0000"
    "00000000"
    "00000000"
    "FF0000FFFFFF0000"   // bottom row: blue, white, padding
    "0000FF00FF000000";  // top row: red, green, padding

const std::string kFourPixelsBody =
    "\\dibitmap0\\wbmwidthbytes8\\picw2\\pich2\\picwgoal30\\pichgoal30 " + kFourPixelsDib;

std::string Rtf(const TGraphic& graphic, int width = 0, int height = 0, TRDRTFOptions options = kDefaultRTFOptions) {
  std::string out;
  WriteRTFPicture(out, graphic, width, height, options, 15.0);
  return out;
}

// A metafile of the older kind: with a placeable header of 96 x 48 units
// at 96 units per inch (or 1440), or without one.
std::string PlaceableWmf(int inch) {
  std::string header("\xD7\xCD\xC6\x9A\0\0\0\0\0\0\x60\0\x30\0\0\0\0\0\0\0\0\0", 22);
  header[14] = static_cast<char>(inch & 0xFF);
  header[15] = static_cast<char>(inch >> 8);
  return header + std::string("\1\0\x09\0\0\3\x0C\0\0\0\0\0\3\0\0\0\0\0\3\0\0\0\0\0", 24);
}
const std::string kBareWmf("\1\0\x09\0\0\3\x0C\0\0\0\0\0\3\0\0\0\0\0\3\0\0\0\0\0", 24);

// The start of an enhanced metafile: frame 0,0 to 2540,1270 (hundredths of
// a millimetre).
std::string SmallEmf() {
  std::string emf(108, '\0');
  auto* p = reinterpret_cast<uint8_t*>(emf.data());
  plat::WriteU32LE(p, 1);
  plat::WriteU32LE(p + 4, 108);
  plat::WriteU32LE(p + 32, 2540);
  plat::WriteU32LE(p + 36, 1270);
  plat::WriteU32LE(p + 40, 0x464D4520);
  return emf;
}

TEST(RDPictureRTF, BitmapExactBytes) {
  const TBitmapGraphic bitmap(FourPixels());
  EXPECT_EQ(Rtf(bitmap), "{\\pict" + kFourPixelsBody + "}");
  // Shown at twice its width and three times its height.
  EXPECT_EQ(Rtf(bitmap, 4, 6), "{\\pict\\picscalex200\\picscaley300" + kFourPixelsBody + "}");
  // A bitmap is written as it is, transparent or not.
  TBitmapGraphic transparent(FourPixels());
  transparent.SetTransparent(true);
  EXPECT_EQ(Rtf(transparent), "{\\pict" + kFourPixelsBody + "}");
  // Nothing for an empty picture.
  EXPECT_EQ(Rtf(TBitmapGraphic()), "");
}

TEST(RDPictureRTF, ScalesFollowTheNaturalSize) {
  // A picture 100 pixels wide shown 200 wide.
  const TBitmapGraphic wide(plat::TBitmap(100, 25));
  EXPECT_EQ(Rtf(wide, 200).substr(0, 20), "{\\pict\\picscalex200\\");
  EXPECT_EQ(Rtf(wide, 150, 30).substr(0, 34), "{\\pict\\picscalex150\\picscaley120\\d");
  EXPECT_EQ(Rtf(wide, 0, 0).substr(0, 10), "{\\pict\\dib");
  // 3 shown 2: 66.67, rounded.
  EXPECT_EQ(Rtf(TBitmapGraphic(plat::TBitmap(3, 3)), 2).substr(0, 18), "{\\pict\\picscalex67");
}

TEST(RDPictureRTF, NoScaleWhenTheNaturalWidthIsZero) {
  // A metafile of the older kind without placeable header says nothing of
  // its size: no scale words (rather than a division by zero).
  TMetafileGraphic bare;
  bare.LoadFromBytes(kBareWmf);
  ASSERT_EQ(bare.Width(), 0);
  EXPECT_EQ(Rtf(bare, 200, 100), "{\\pict\\wmetafile8\\picw0\\pich0 " + ToHex(kBareWmf) + "}");
}

TEST(RDPictureRTF, Metafiles) {
  // The older kind: its physical size in hundredths of a millimetre, the
  // bytes after the placeable header; its natural width comes from the
  // physical width (2540 of them at 15 twips a pixel are 96 pixels).
  TMetafileGraphic wmf;
  wmf.LoadFromBytes(PlaceableWmf(96));
  EXPECT_EQ(wmf.MMWidth(), 2540);
  EXPECT_EQ(Rtf(wmf, 192, 48),
            "{\\pict\\picscalex200\\picscaley100\\wmetafile8\\picw2540\\pich1270 " + ToHex(kBareWmf) + "}");
  TMetafileGraphic twips;
  twips.LoadFromBytes(PlaceableWmf(1440));  // 96 x 48 twips: 169 x 85 hundredths of a millimetre
  EXPECT_EQ(Rtf(twips), "{\\pict\\wmetafile8\\picw169\\pich85 " + ToHex(kBareWmf) + "}");

  // Enhanced: written as it is, whole, with or without rdrtfSaveEMFAsWMF.
  TMetafileGraphic emf;
  emf.LoadFromBytes(SmallEmf());
  const std::string expected = "{\\pict\\emfblip\\picw2540\\pich1270 " + ToHex(SmallEmf()) + "}";
  EXPECT_EQ(Rtf(emf), expected);
  EXPECT_EQ(Rtf(emf, 0, 0, {}), expected);
  EXPECT_EQ(Rtf(emf, 192).substr(0, 20), "{\\pict\\picscalex200\\");
}

// The fields of a Windows metafile made from a bitmap.
TEST(RDPictureRTF, OtherPicturesAsBitmapOrAsAMetafileDrawnFromThem) {
  TPngGraphic png;
  png.LoadFromBytes(FourPixels().SaveToPngBytes());
  // As a bitmap, under rdrtfSaveBitmapDefault.
  EXPECT_EQ(Rtf(png, 0, 0, {rdrtfSaveBitmapDefault}), "{\\pict" + kFourPixelsBody + "}");

  // Otherwise a metafile drawn from it: its size 2 pixels = 53 hundredths
  // of a millimetre; one stretched copy of the bitmap.
  const std::string wmf = BitmapToWindowsMetafile(FourPixels());
  EXPECT_EQ(Rtf(png), "{\\pict\\wmetafile8\\picw53\\pich53 " + ToHex(wmf) + "}");
  const auto* w = reinterpret_cast<const uint8_t*>(wmf.data());
  const std::string dib = FourPixels().SaveToBmpBytes().substr(14);
  ASSERT_EQ(wmf.size(), 18u + 10 + 10 + 28 + dib.size() + 6);
  EXPECT_EQ(plat::ReadU16LE(w), 1);           // in memory
  EXPECT_EQ(plat::ReadU16LE(w + 2), 9);       // header words
  EXPECT_EQ(plat::ReadU16LE(w + 4), 0x0300);  // version
  EXPECT_EQ(plat::ReadU32LE(w + 6), wmf.size() / 2);
  EXPECT_EQ(plat::ReadU32LE(w + 12), 14 + dib.size() / 2);  // the largest record
  EXPECT_EQ(plat::ReadU16LE(w + 18 + 4), 0x020B);           // window origin
  EXPECT_EQ(plat::ReadU16LE(w + 28 + 4), 0x020C);           // window extent 2 x 2
  EXPECT_EQ(plat::ReadU16LE(w + 28 + 6), 2);
  const uint8_t* s = w + 38;  // META_STRETCHDIB
  EXPECT_EQ(plat::ReadU32LE(s), 14 + dib.size() / 2);
  EXPECT_EQ(plat::ReadU16LE(s + 4), 0x0F43);
  EXPECT_EQ(plat::ReadU32LE(s + 6), 0x00CC0020u);  // SRCCOPY
  EXPECT_EQ(wmf.substr(38 + 28, dib.size()), dib);
  EXPECT_EQ(wmf.substr(wmf.size() - 6), std::string("\3\0\0\0\0\0", 6));  // META_EOF

  // An enhanced one under rdrtfSaveEMFDefault.
  const std::string emf = BitmapToEnhancedMetafile(FourPixels());
  EXPECT_EQ(Rtf(png, 0, 0, {rdrtfSaveEMFDefault}), "{\\pict\\emfblip\\picw53\\pich53 " + ToHex(emf) + "}");
  const auto* e = reinterpret_cast<const uint8_t*>(emf.data());
  EXPECT_EQ(plat::ReadU32LE(e + 40), 0x464D4520u);
  EXPECT_EQ(plat::ReadU32LE(e + 48), emf.size());
  EXPECT_EQ(plat::ReadU32LE(e + 52), 3u);
  EXPECT_EQ(plat::ReadU32LE(e + 108), 81u);  // EMR_STRETCHDIBITS
  EXPECT_EQ(emf.substr(108 + 80, dib.size()), dib);
  EXPECT_EQ(plat::ReadU32LE(e + emf.size() - 20), 14u);  // EMR_EOF
  // Read back as a metafile of ours: 2 x 2 pixels.
  TMetafileGraphic back;
  back.LoadFromBytes(emf);
  EXPECT_EQ(back.Width(), 2);
  EXPECT_EQ(back.Height(), 2);
}

TEST(RDPictureRTF, TransparentPixelsOfOtherPicturesBecomeWhite) {
  // A PNG with a clear pixel keeps it as a transparent colour; RTF gets it
  // white.
  QImage argb = FourPixels().Image().convertToFormat(QImage::Format_ARGB32);
  argb.setPixel(1, 0, qRgba(0, 255, 0, 0));
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(argb.save(&buffer, "PNG"));
  TPngGraphic png;
  png.LoadFromBytes(std::string(data.constData(), static_cast<size_t>(data.size())));
  ASSERT_TRUE(png.Transparent());
  const std::string rtf = Rtf(png, 0, 0, {rdrtfSaveBitmapDefault});
  EXPECT_EQ(rtf.substr(rtf.size() - 17), "0000FFFFFFFF0000}");  // red, white
}

TEST(RDPictureRTF, ImageListPictures) {
  TCustomImageList list(2, 2);
  list.Add(FourPixels());
  std::string out;
  WriteRTFImageListPicture(out, list, 1, {rdrtfSaveBitmapDefault});
  WriteRTFImageListPicture(out, list, -1, {rdrtfSaveBitmapDefault});
  EXPECT_EQ(out, "");
  WriteRTFImageListPicture(out, list, 0, {rdrtfSaveBitmapDefault});
  EXPECT_EQ(out, "{\\pict" + kFourPixelsBody + "}");
  out.clear();
  WriteRTFImageListPicture(out, list, 0, {});
  EXPECT_EQ(out, "{\\pict\\wmetafile1\\picw2\\pich2 " + ToHex(BitmapToWindowsMetafile(FourPixels())) + "}");
}

// --- The items' RTF -------------------------------------------------------------------------

class TRTFData : public testing::TTestData {
 public:
  std::string DoSaveComponentToFile(const std::string& path, IRDControl*, TRDSaveFormat format) override {
    return format == rdsfRTF ? "{\\rtf-of-control " + path + "}" : std::string();
  }
};

TEST(RDItemRTF, RuleParagraphWithABottomBorder) {
  TRDColorList colors;
  for (TColor c : {clWindowText, clBlack, kBlue, 0x00FFFF, kGreen, kRed}) colors.AddUniqueColor(c);
  TRDRTFSaveInfo info;
  info.Colors = &colors;
  TRDBreakItemInfo rule(nullptr, 2, rdbsLine, kRed);
  struct Case {
    int Level;
    TColor Color;
    std::string Expected;
  };
  const Case cases[] = {
      {0, kRed, "\\pard\\plain\\fs6\\brdrb\\brdrs\\brdrw30\\brdrcf5\\par\\pard"},
      {0, clNone, "\\pard\\plain\\fs6\\brdrb\\brdrs\\brdrw30\\brdrcf0\\par\\pard"},
      {1, kBlue, "\\pard\\intbl\\itap1\\plain\\fs6\\brdrb\\brdrs\\brdrw30\\brdrcf2\\par\\pard\\intbl\\itap1"},
      {3, kBlue, "\\pard\\itap3\\plain\\fs6\\brdrb\\brdrs\\brdrw30\\brdrcf2\\par\\pard\\itap3"},
  };
  for (const Case& c : cases) {
    rule.Color = c.Color;
    info.Level = c.Level;
    std::string out;
    rule.SaveRTF(out, nullptr, 0, info);
    EXPECT_EQ(out, c.Expected);
  }
  // The width in twips at another resolution (20 twips a pixel at 72).
  info.Level = 0;
  info.TwipsPerPixel = 20;
  rule.LineWidth = 3;
  std::string out;
  rule.SaveRTF(out, nullptr, 0, info);
  EXPECT_NE(out.find("\\brdrw60\\"), std::string::npos);
}

TEST(RDItemRTF, PictureBulletAndControl) {
  TRTFData data;
  TRDRTFSaveInfo info;
  info.Path = "/out/";
  // A picture 100 wide shown 200 wide.
  TRDGraphicItemInfo picture(&data, std::make_unique<TBitmapGraphic>(plat::TBitmap(100, 20)), rdvaBaseline);
  picture.width = 200;
  std::string out;
  picture.SaveRTF(out, &data, 0, info);
  EXPECT_EQ(out.substr(0, 20), "{\\pict\\picscalex200\\");

  // A bullet whose list has no image at its index writes nothing.
  TCustomImageList list(2, 2);
  list.Add(FourPixels());
  TRDHotspotItemInfo bullet(&data, &list, 1, 0, rdvaBaseline);
  out.clear();
  bullet.SaveRTF(out, &data, 0, info);
  EXPECT_EQ(out, "");
  // Its normal image, not the hot one.
  bullet.ImageIndex = 0;
  bullet.HotImageIndex = 1;
  info.Options = {rdrtfSaveBitmapDefault};
  bullet.SaveRTF(out, &data, 0, info);
  EXPECT_EQ(out, "{\\pict" + kFourPixelsBody + "}");

  // A control writes what its owner gives for it.
  TRDControlItemInfo control(&data, std::make_unique<testing::TTestControl>(), rdvaBaseline);
  out.clear();
  control.SaveRTF(out, &data, 0, info);
  EXPECT_EQ(out, "{\\rtf-of-control /out/}");
}

}  // namespace
}  // namespace richdoc
