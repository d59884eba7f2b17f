// Export of pictures to bitmap files: the next free name, the file's
// picture, the owner's own saving.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QTemporaryDir>

#include "platform/core/Files.h"
#include "richdoc/core/io/RDPictureExport.h"
#include "tests/richdoc/core/items/ItemTestSupport.h"

namespace richdoc {
namespace {

using testing::kRed;
using testing::SolidBitmap;

// A picture that paints only its top-left pixel.
class TDotGraphic : public TGraphic {
 public:
  const TGraphicClass& GraphicClass() const override { return TPngGraphic::Class(); }
  bool Empty() const override { return false; }
  int Width() const override { return 3; }
  int Height() const override { return 2; }
  void Draw(plat::TCanvas& canvas, const plat::TRect& dest) const override {
    canvas.SetPixel(dest.Left, dest.Top, kRed);
  }
  std::string SaveToBytes() const override { return {}; }
  void LoadFromBytes(std::string_view) override {}
};

// An owner that saves pictures itself when asked to.
class TExportData : public testing::TTestData {
 public:
  bool SaveItself = false;
  int Asked = 0;
  void DoSaveImage2(const TGraphic&, TRDSaveFormat format, const std::string& path, const std::string& prefix,
                    int& imageSaveNo, std::string& location, bool& doDefault) override {
    ++Asked;
    EXPECT_EQ(format, rdsfHTML);
    if (!SaveItself) return;
    location = path + prefix + "-own-" + std::to_string(++imageSaveNo);
    doDefault = false;
  }
};

class RDPictureExport : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
  std::string Folder() const { return Dir.path().toStdString() + "/"; }
  void Touch(const std::string& name) { plat::SaveFileAtomically(Folder() + name, "x"); }
  QTemporaryDir Dir;
};

TEST_F(RDPictureExport, NextFreeNames) {
  Touch("img1.bmp");
  Touch("img2.bmp");
  int counter = 0;
  EXPECT_EQ(NextExportFileName("img", Folder(), false, counter, ".bmp"), Folder() + "img3.bmp");
  EXPECT_EQ(counter, 3);
  // Overwriting takes the first name, unless that file is read-only.
  counter = 0;
  EXPECT_EQ(NextExportFileName("img", Folder(), true, counter, ".bmp"), Folder() + "img1.bmp");
  ::chmod((Folder() + "img1.bmp").c_str(), 0444);
  counter = 0;
  EXPECT_EQ(NextExportFileName("img", Folder(), true, counter, ".bmp"), Folder() + "img2.bmp");
  EXPECT_EQ(counter, 2);
  // An absolute prefix is taken as it is.
  counter = 5;
  EXPECT_EQ(NextExportFileName(Folder() + "pic", "/elsewhere/", false, counter, ".bmp"), Folder() + "pic6.bmp");
}

TEST_F(RDPictureExport, BitmapsAsTheyAreOtherPicturesOnTheirBackground) {
  TExportData data;
  int counter = 0;
  std::string location;
  // A bitmap: its own pixels.
  const TBitmapGraphic bitmap(SolidBitmap(4, 3, kRed));
  data.SavePictureToFile(Folder(), location, bitmap, clNone, "img", counter, false);
  EXPECT_EQ(location, Folder() + "img1.bmp");
  EXPECT_EQ(plat::ReadFileBytes(Folder() + "img1.bmp"), bitmap.Bitmap().SaveToBmpBytes());

  // Another picture: drawn on its background, white for the no-colour
  // value.
  const TDotGraphic dot;
  for (TColor back : {clNone, TColor(0x00FF00)}) {
    data.SavePictureToFile(Folder(), location, dot, back, "img", counter, false);
    plat::TBitmap saved;
    saved.LoadFromFile(location);
    EXPECT_EQ(saved.Width(), 3);
    EXPECT_EQ(saved.Pixel(0, 0), kRed);
    EXPECT_EQ(saved.Pixel(2, 1), back == clNone ? clWhite : back);
  }
  EXPECT_EQ(counter, 3);

  // A metafile (shown as the broken-picture bitmap here) exported at its
  // size.
  std::string wmf("\xD7\xCD\xC6\x9A\0\0\0\0\0\0\x60\0\x30\0\x60\0\0\0\0\0\0\0", 22);
  wmf += std::string("\1\0\x09\0\0\3\x0C\0\0\0\0\0\3\0\0\0\0\0\3\0\0\0\0\0", 24);
  TMetafileGraphic metafile;
  metafile.LoadFromBytes(wmf);
  data.SavePictureToFile(Folder(), location, metafile, clNone, "img", counter, false);
  plat::TBitmap saved;
  saved.LoadFromFile(location);
  EXPECT_EQ(saved.Width(), 96);
  EXPECT_EQ(saved.Height(), 48);
  // Nothing but the pictures is left in the folder.
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

TEST_F(RDPictureExport, TheOwnerMaySaveThePictureAndErrorsPropagate) {
  TExportData data;
  data.SaveItself = true;
  int counter = 0;
  std::string location;
  const TBitmapGraphic bitmap(SolidBitmap(2, 2, kRed));
  data.SavePictureToFile(Folder(), location, bitmap, clNone, "img", counter, false);
  EXPECT_EQ(location, Folder() + "img-own-1");
  EXPECT_TRUE(QDir(Dir.path()).entryList(QDir::Files).isEmpty());

  data.SaveItself = false;
  EXPECT_THROW(data.SavePictureToFile(Folder() + "missing/", location, bitmap, clNone, "img", counter, false),
               plat::EFileError);
  EXPECT_EQ(data.Asked, 2);
}

}  // namespace
}  // namespace richdoc
