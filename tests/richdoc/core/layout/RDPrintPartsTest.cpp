// Items printed in slices: the multi-part draw items that a print layout
// makes through the items, their splitting as pagination asks for it, and
// the items drawn for printing into a bitmap (whole or one slice).
#include <gtest/gtest.h>

#include <typeinfo>

#include "richdoc/core/base/RDError.h"
#include "richdoc/core/items/RDBulletItem.h"
#include "richdoc/core/items/RDControlItem.h"
#include "richdoc/core/items/RDGraphicItem.h"
#include "richdoc/core/layout/RDPrintParts.h"
#include "tests/richdoc/core/items/ItemTestSupport.h"
#include "tests/richdoc/core/layout/LayoutTestSupport.h"

namespace richdoc {
namespace {

using testing::kBlue;
using testing::kGreen;
using testing::kRed;
using testing::SolidBitmap;
using testing::TTestControl;
using testing::TTestData;

const TRDResolution k300{96, 96, 300, 300};

// A picture item of a width x height bitmap.
std::unique_ptr<TRDGraphicItemInfo> Picture(TRDItemOwner* owner, int width, int height, TColor color = kRed) {
  return std::make_unique<TRDGraphicItemInfo>(
      owner, std::make_unique<TBitmapGraphic>(SolidBitmap(width, height, color)), rdvaBaseline);
}

std::vector<std::pair<int, int>> Slices(const TRDMultiImagePrintInfo& info) {
  std::vector<std::pair<int, int>> out;
  for (int i = 0; i < info.PartCount(); ++i) out.emplace_back(info.Part(i).ImgTop, info.Part(i).ImgHeight);
  return out;
}

class RDPrintParts : public ::testing::Test {
 protected:
  RDPrintParts() { Data.Style = &Style; }
  TRDStyle Style;
  TTestData Data;
};

TEST_F(RDPrintParts, SplittingAPictureOnTheScreenScale) {
  // 300 pixels high, no slice below 100.
  auto item = Picture(&Data, 40, 300);
  item->minheightonpage = 100;
  TRDMultiImagePrintInfo info(*item, Style, nullptr);
  EXPECT_TRUE(info.HasParts());
  EXPECT_EQ(info.Width, 42);  // the outer size: spacing 1
  EXPECT_EQ(info.Height, 302);

  // Without parts a split is an internal error.
  try {
    info.SplitLastPart(150);
    FAIL() << "no error";
  } catch (const ERichDocError& e) {
    EXPECT_STREQ(e.what(), "Internal printing error");
  }

  ASSERT_TRUE(info.InitParts());
  EXPECT_EQ(Slices(info), (std::vector<std::pair<int, int>>{{0, 300}}));
  EXPECT_EQ(info.Part(0).Height, 300);

  // May the picture start with a first slice of h?
  const std::pair<int, bool> starts[] = {{0, false},   {-5, false},  {99, false},  {100, true}, {200, true},
                                         {201, false}, {250, false}, {300, false}, {301, true}};
  for (auto [h, expected] : starts) EXPECT_EQ(info.CanSplitAt(h), expected) << h;

  // The rest would be 50: refused; at 150: two slices of 150.
  EXPECT_FALSE(info.SplitLastPart(250));
  EXPECT_EQ(info.PartCount(), 1);
  ASSERT_TRUE(info.SplitLastPart(150));
  EXPECT_EQ(Slices(info), (std::vector<std::pair<int, int>>{{0, 150}, {150, 150}}));
  EXPECT_EQ(info.GetPartPosition(0), 0);
  EXPECT_EQ(info.GetPartPosition(1), 150);
  EXPECT_EQ(info.GetPartPosition(2), 0);
  EXPECT_EQ(info.GetPartPosition(-1), 0);
  // The last slice (150) cannot give two of at least 100.
  EXPECT_FALSE(info.SplitLastPart(100));
  EXPECT_FALSE(info.SplitLastPart(50));
  EXPECT_EQ(info.PartCount(), 2);

  // InitParts starts again from one part.
  ASSERT_TRUE(info.InitParts());
  EXPECT_EQ(info.PartCount(), 1);
}

TEST_F(RDPrintParts, SplittingAt300PixelsPerInch) {
  auto item = Picture(&Data, 40, 300);
  item->minheightonpage = 100;
  TRDMultiImagePrintInfo info(*item, Style, &k300);
  EXPECT_EQ(info.PrintWidth, 131);  // 42 * 300 / 96 = 131.25
  EXPECT_EQ(info.PrintHeight, 944);
  ASSERT_TRUE(info.InitParts());
  EXPECT_EQ(info.Part(0).Height, 938);  // 937.5, rounded half away
  // 312 device pixels are 99.84 picture pixels: 100.
  EXPECT_TRUE(info.CanSplitAt(312));
  EXPECT_FALSE(info.CanSplitAt(310));    // 99.2: 99
  ASSERT_TRUE(info.SplitLastPart(469));  // 150.08: 150
  EXPECT_EQ(Slices(info), (std::vector<std::pair<int, int>>{{0, 150}, {150, 150}}));
  EXPECT_EQ(info.Part(0).Height, 469);
  EXPECT_EQ(info.Part(1).Height, 469);
}

TEST_F(RDPrintParts, ItemsThatAreNotSplit) {
  // minheightonpage 0: nothing to split, nothing refused with an error.
  auto item = Picture(&Data, 40, 300);
  TRDMultiImagePrintInfo info(*item, Style, nullptr);
  EXPECT_FALSE(info.InitParts());
  EXPECT_FALSE(info.CanSplitAt(150));
  EXPECT_FALSE(info.SplitLastPart(150));

  // A metafile cannot be split.
  std::string wmf("\xD7\xCD\xC6\x9A\0\0\0\0\0\0\x60\0\x30\x01\x60\0\0\0\0\0\0\0", 22);
  wmf += std::string("\1\0\x09\0\0\3\x0C\0\0\0\0\0\3\0\0\0\0\0\3\0\0\0\0\0", 24);
  auto metafile = std::make_unique<TMetafileGraphic>();
  metafile->LoadFromBytes(wmf);
  TRDGraphicItemInfo meta(&Data, std::move(metafile), rdvaBaseline);
  meta.minheightonpage = 50;
  TRDMultiImagePrintInfo metaInfo(meta, Style, nullptr);
  ASSERT_TRUE(metaInfo.InitParts());
  EXPECT_FALSE(metaInfo.CanSplitAt(200));

  // The base multi-part draw item refuses every split.
  TRDMultiDrawItemInfo plain;
  EXPECT_FALSE(plain.InitParts());
  EXPECT_FALSE(plain.CanSplitAt(10));
  EXPECT_FALSE(plain.SplitLastPart(10));
  EXPECT_EQ(plain.PartCount(), 0);
}

// --- Draw items made through the items ---------------------------------------------------

TEST(RDPrintLayout, PrintLayoutMakesMultiPartDrawItemsOfTheSameGeometry) {
  auto build = [](layouttest::TLayoutDoc& doc, bool multiPart) {
    doc.Canvas.SetPixelsPerInch(300, 300);
    doc.Data.Flags = kPrintableControlFlags;
    if (!multiPart) doc.Data.Flags.Exclude(rdcfPrintMultiPart);
    doc.Data.ClientWidth = 2000;
    TRDFixedGeometryData& d = doc.Data;
    doc.Add("ab");
    auto splittable = Picture(&d, 40, 300);  // 0: splittable
    splittable->minheightonpage = 50;
    splittable->ParaNo = 0;
    d.AppendItem("", std::move(splittable));
    auto whole = Picture(&d, 40, 30);  // 1: not splittable
    whole->ParaNo = 0;
    d.AppendItem("", std::move(whole));
    auto resized = Picture(&d, 40, 300);  // 2: shown at another height
    resized->minheightonpage = 50;
    resized->height = 100;
    resized->ParaNo = 0;
    d.AppendItem("", std::move(resized));
    auto ownHeight = Picture(&d, 40, 300);  // 3: height set to its own
    ownHeight->minheightonpage = 50;
    ownHeight->height = 300;
    ownHeight->ParaNo = 0;
    d.AppendItem("", std::move(ownHeight));
    auto control = std::make_unique<TRDControlItemInfo>(&d, std::make_unique<TTestControl>(), rdvaBaseline);
    control->minheightonpage = 10;  // 4: splittable control
    control->ParaNo = 0;
    d.AppendItem("", std::move(control));
    doc.Format();
  };
  layouttest::TLayoutDoc multi, plain;
  build(multi, true);
  build(plain, false);
  // The same rectangles either way.
  EXPECT_EQ(layouttest::Describe(multi.Data), layouttest::Describe(plain.Data));

  const TRDDrawLines& lines = multi.Lines();
  ASSERT_EQ(lines.Count(), 6);
  const bool expectMulti[] = {false, true, false, false, true, true};
  for (int i = 0; i < lines.Count(); ++i) {
    EXPECT_EQ(dynamic_cast<TRDMultiImagePrintInfo*>(lines[i]) != nullptr, expectMulti[i]) << i;
    const TRDDrawLineInfo* plainLine = plain.Lines()[i];
    EXPECT_EQ(typeid(*plainLine), typeid(TRDDrawLineInfo)) << i;
  }
  auto* info = static_cast<TRDMultiImagePrintInfo*>(lines[1]);
  EXPECT_EQ(info->Width, 131);
  EXPECT_EQ(info->Height, 944);
  EXPECT_EQ(info->Scaling(), k300);
  EXPECT_EQ(&info->Item(), multi.Data.GetItem(1));
}

// --- Drawing for print ---------------------------------------------------------------------

class RDDrawForPrint : public RDPrintParts {
 protected:
  // A 10 x 10 picture: red above, blue from row 5.
  std::unique_ptr<TRDGraphicItemInfo> TwoColourPicture() {
    plat::TBitmap bitmap = SolidBitmap(10, 10, kRed);
    bitmap.Canvas().Brush().SetColor(kBlue);
    bitmap.Canvas().FillRect(plat::Rect(0, 5, 10, 10));
    return std::make_unique<TRDGraphicItemInfo>(&Data, std::make_unique<TBitmapGraphic>(bitmap), rdvaBaseline);
  }
};

TEST_F(RDDrawForPrint, PictureSlicesAndSizes) {
  auto item = TwoColourPicture();
  item->minheightonpage = 2;
  TRDMultiImagePrintInfo info(*item, Style, nullptr);
  ASSERT_TRUE(info.InitParts());
  ASSERT_TRUE(info.SplitLastPart(5));

  // A slice is drawn moved up by its top; no slice (or none of that
  // number) draws from the top.
  const std::pair<int, TColor> slices[] = {{1, kBlue}, {0, kRed}, {-1, kRed}, {7, kRed}};
  for (auto [part, color] : slices) {
    plat::TBitmap bitmap = SolidBitmap(10, 5, clWhite);
    EXPECT_TRUE(item->DrawForPrint(bitmap, false, part, &info, &Data));
    EXPECT_EQ(bitmap.Pixel(0, 0), color) << part;
  }

  // Shown at its own size: stretched over the bitmap.
  item->width = 10;
  plat::TBitmap big = SolidBitmap(20, 20, clWhite);
  EXPECT_TRUE(item->DrawForPrint(big, false, -1, nullptr, &Data));
  EXPECT_EQ(big.Pixel(0, 0), kRed);
  EXPECT_EQ(big.Pixel(19, 19), kBlue);

  // Shown at another size: the bitmap takes the picture's own size
  // (printing stretches it), only its width for a slice.
  item->width = 30;
  plat::TBitmap resized = SolidBitmap(20, 20, clWhite);
  EXPECT_TRUE(item->DrawForPrint(resized, false, -1, nullptr, &Data));
  EXPECT_EQ(resized.Width(), 10);
  EXPECT_EQ(resized.Height(), 10);
  plat::TBitmap slice = SolidBitmap(20, 5, clWhite);
  EXPECT_TRUE(item->DrawForPrint(slice, false, 1, &info, &Data));
  EXPECT_EQ(slice.Width(), 10);
  EXPECT_EQ(slice.Height(), 5);
  EXPECT_EQ(slice.Pixel(0, 0), kBlue);
}

TEST_F(RDDrawForPrint, TransparentPictureKeepsItsBackgroundAndPreviewUsesTheCopy) {
  plat::TBitmap picture = SolidBitmap(2, 2, kRed);
  picture.SetPixel(0, 0, clWhite);
  picture.SetTransparentColor(clWhite);
  picture.SetTransparent(true);
  TRDGraphicItemInfo item(&Data, std::make_unique<TBitmapGraphic>(picture), rdvaBaseline);
  item.width = 4;
  plat::TBitmap bitmap = SolidBitmap(4, 4, kGreen);
  EXPECT_TRUE(item.DrawForPrint(bitmap, false, -1, nullptr, &Data));
  EXPECT_EQ(bitmap.Width(), 2);
  EXPECT_EQ(bitmap.Pixel(0, 0), kGreen);  // the background shows through
  EXPECT_EQ(bitmap.Pixel(1, 1), kRed);

  // The palette copy in preview: drawn in place of the picture, stretched
  // over the bitmap when a size is set.
  auto other = TwoColourPicture();
  other->ImageCopy = std::make_unique<TBitmapGraphic>(SolidBitmap(10, 10, kGreen));
  plat::TBitmap preview = SolidBitmap(10, 10, clWhite);
  EXPECT_TRUE(other->DrawForPrint(preview, true, -1, nullptr, &Data));
  EXPECT_EQ(preview.Pixel(5, 5), kGreen);
  EXPECT_TRUE(other->DrawForPrint(preview, false, -1, nullptr, &Data));
  EXPECT_EQ(preview.Pixel(5, 5), kBlue);
  other->height = 20;
  plat::TBitmap stretched = SolidBitmap(30, 30, clWhite);
  EXPECT_TRUE(other->DrawForPrint(stretched, true, -1, nullptr, &Data));
  EXPECT_EQ(stretched.Pixel(29, 29), kGreen);
}

// A print layout's data that has images of its controls.
class TPrintImageData : public TTestData {
 public:
  std::unique_ptr<plat::TBitmap> GetControlPrintImage(IRDControl&) override {
    return std::make_unique<plat::TBitmap>(SolidBitmap(6, 4, kRed));
  }
};

TEST_F(RDDrawForPrint, BulletAndControl) {
  TCustomImageList list(3, 3);
  list.Add(SolidBitmap(3, 3, kBlue));
  TRDBulletItemInfo bullet(&Data, &list, 0, rdvaBaseline);
  plat::TBitmap bitmap = SolidBitmap(5, 5, clWhite);
  EXPECT_TRUE(bullet.DrawForPrint(bitmap, false, 2, nullptr, &Data));
  EXPECT_EQ(bitmap.Pixel(0, 0), kBlue);
  EXPECT_EQ(bitmap.Pixel(3, 3), clWhite);
  bullet.ImageIndex = 1;
  EXPECT_FALSE(bullet.DrawForPrint(bitmap, false, -1, nullptr, &Data));

  // A control without an image is not drawn.
  TRDControlItemInfo control(&Data, std::make_unique<TTestControl>(), rdvaBaseline);
  EXPECT_FALSE(control.DrawForPrint(bitmap, false, -1, nullptr, &Data));

  // With one: centred (half the difference, toward zero), the bitmap grown
  // to hold it.
  TPrintImageData printing;
  plat::TBitmap small = SolidBitmap(4, 4, clWhite);
  EXPECT_TRUE(control.DrawForPrint(small, false, -1, nullptr, &printing));
  EXPECT_EQ(small.Width(), 6);
  EXPECT_EQ(small.Height(), 4);
  EXPECT_EQ(small.Pixel(0, 0), kRed);
  plat::TBitmap large = SolidBitmap(11, 11, clWhite);
  EXPECT_TRUE(control.DrawForPrint(large, false, -1, nullptr, &printing));
  EXPECT_EQ(large.Pixel(1, 2), clWhite);
  EXPECT_EQ(large.Pixel(2, 3), kRed);
  EXPECT_EQ(large.Pixel(7, 6), kRed);
  EXPECT_EQ(large.Pixel(8, 7), clWhite);

  // A splittable control is drawn at its slice's offset.
  control.minheightonpage = 1;
  TRDMultiImagePrintInfo info(control, Style, nullptr);
  ASSERT_TRUE(info.InitParts());
  ASSERT_TRUE(info.SplitLastPart(3));
  plat::TBitmap slice = SolidBitmap(6, 4, clWhite);
  EXPECT_TRUE(control.DrawForPrint(slice, false, 1, &info, &printing));
  EXPECT_EQ(slice.Pixel(0, 0), kRed);
  EXPECT_EQ(slice.Pixel(0, 1), clWhite);  // the image's last row (4 - 3) only
}

}  // namespace
}  // namespace richdoc
