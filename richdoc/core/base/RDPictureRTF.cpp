#include "richdoc/core/base/RDPictureRTF.h"

#include <string_view>

#include "platform/core/MathUtil.h"
#include "richdoc/core/base/RDFuncs.h"
#include "richdoc/core/base/RDMetafileWriter.h"

namespace richdoc {

namespace {

// The placeable header that the older kind of metafile may carry.
constexpr size_t kPlaceableHeaderSize = 22;
// The bitmap file header that a bitmap's body leaves out.
constexpr size_t kBitmapFileHeaderSize = 14;
// Twips per pixel of the goal sizes of a bitmap.
constexpr int kBitmapGoalTwips = 15;

// A white bitmap of width x height with draw's output over it.
template <typename Draw>
plat::TBitmap OnWhite(int width, int height, Draw draw) {
  plat::TBitmap white(width, height);
  white.Canvas().Brush().SetColor(plat::clWhite);
  white.Canvas().FillRect(plat::Rect(0, 0, width, height));
  draw(white.Canvas());
  return white;
}

// A bitmap of the picture, laid over white where it is transparent (our
// pictures keep an alpha channel as a transparent colour), or drawn on
// white when it is no raster picture.
plat::TBitmap OpaqueBitmap(const plat::TBitmap& bitmap) {
  if (!bitmap.Transparent()) return bitmap;
  return OnWhite(bitmap.Width(), bitmap.Height(), [&](plat::TCanvas& canvas) { canvas.Draw(0, 0, bitmap); });
}

plat::TBitmap OpaqueBitmap(const TGraphic& graphic) {
  if (const auto* raster = dynamic_cast<const TRasterGraphic*>(&graphic)) return OpaqueBitmap(raster->Bitmap());
  const plat::TRect bounds = plat::Rect(0, 0, graphic.Width(), graphic.Height());
  return OnWhite(graphic.Width(), graphic.Height(), [&](plat::TCanvas& canvas) { graphic.Draw(canvas, bounds); });
}

// "\dibitmap0" with the bytes per row, the size and the goal size, then the
// bitmap file without its file header.
void WriteBitmapBody(std::string& stream, const plat::TBitmap& bitmap) {
  const std::string bmp = bitmap.SaveToBmpBytes();
  const int w = bitmap.Width();
  const int h = bitmap.Height();
  AppendRTFKeyword(stream, "\\dibitmap0\\wbmwidthbytes", (w * 24 + 31) / 32 * 4);
  AppendRTFKeyword(stream, "\\picw", w);
  AppendRTFKeyword(stream, "\\pich", h);
  AppendRTFKeyword(stream, "\\picwgoal", w * kBitmapGoalTwips);
  AppendRTFKeyword(stream, "\\pichgoal", h * kBitmapGoalTwips);
  stream += ' ';
  stream += BytesToHex(std::string_view(bmp).substr(kBitmapFileHeaderSize));
}

// A metafile body: the keyword, the size in the metafile's extent units
// (hundredths of a millimetre; pixels for "\wmetafile1"), the bytes.
void WriteMetafileBody(std::string& stream, std::string_view keyword, int width, int height, std::string_view bytes) {
  stream += keyword;
  AppendRTFKeyword(stream, "\\picw", width);
  AppendRTFKeyword(stream, "\\pich", height);
  stream += ' ';
  stream += BytesToHex(bytes);
}

// "\picscalex" (or y) for a display size against the natural size; none
// without a display size or when the natural size is unknown (0).
void WriteScale(std::string& stream, std::string_view keyword, int display, int natural) {
  if (display <= 0 || natural <= 0) return;
  AppendRTFKeyword(stream, keyword, plat::RoundToInt(display * 100.0 / natural));
}

}  // namespace

void WriteRTFPicture(std::string& stream, const TGraphic& graphic, int width, int height, TRDRTFOptions options,
                     double twipsPerPixel) {
  if (graphic.Empty()) return;
  const auto* metafile = dynamic_cast<const TMetafileGraphic*>(&graphic);
  // The natural size: a metafile of the older kind that knows its physical
  // size counts in it (written as the metafile it is).
  int naturalWidth = graphic.Width();
  int naturalHeight = graphic.Height();
  if (metafile && !metafile->Enhanced() && twipsPerPixel > 0) {
    if (metafile->MMWidth() > 0) naturalWidth = plat::RoundToInt(metafile->MMWidth() * 72.0 / (twipsPerPixel * 127));
    if (metafile->MMHeight() > 0) naturalHeight = plat::RoundToInt(metafile->MMHeight() * 72.0 / (twipsPerPixel * 127));
  }
  stream += "{\\pict";
  WriteScale(stream, "\\picscalex", width, naturalWidth);
  WriteScale(stream, "\\picscaley", height, naturalHeight);
  if (const auto* bitmap = dynamic_cast<const TBitmapGraphic*>(&graphic)) {
    WriteBitmapBody(stream, bitmap->Bitmap());
  } else if (metafile) {
    // The bytes are kept as they came: an enhanced metafile is written as
    // one (there is no conversion to the older kind here).
    const std::string bytes = metafile->SaveToBytes();
    if (metafile->Enhanced()) {
      WriteMetafileBody(stream, "\\emfblip", metafile->MMWidth(), metafile->MMHeight(), bytes);
    } else {
      const size_t skip = metafile->Placeable() ? kPlaceableHeaderSize : 0;
      WriteMetafileBody(stream, "\\wmetafile8", metafile->MMWidth(), metafile->MMHeight(),
                        std::string_view(bytes).substr(skip));
    }
  } else {
    const plat::TBitmap picture = OpaqueBitmap(graphic);
    if (options.Contains(rdrtfSaveBitmapDefault)) {
      WriteBitmapBody(stream, picture);
    } else {
      const int mmWidth = PixelsToHiMetric(picture.Width());
      const int mmHeight = PixelsToHiMetric(picture.Height());
      if (options.Contains(rdrtfSaveEMFDefault))
        WriteMetafileBody(stream, "\\emfblip", mmWidth, mmHeight, BitmapToEnhancedMetafile(picture));
      else
        WriteMetafileBody(stream, "\\wmetafile8", mmWidth, mmHeight, BitmapToWindowsMetafile(picture));
    }
  }
  stream += '}';
}

void WriteRTFImageListPicture(std::string& stream, const TCustomImageList& list, int index, TRDRTFOptions options) {
  plat::TBitmap image;
  if (!list.GetBitmap(index, image)) return;
  image = OpaqueBitmap(image);
  stream += "{\\pict";
  if (options.Contains(rdrtfSaveBitmapDefault))
    WriteBitmapBody(stream, image);
  else
    WriteMetafileBody(stream, "\\wmetafile1", list.Width(), list.Height(), BitmapToWindowsMetafile(image));
  stream += '}';
}

}  // namespace richdoc
