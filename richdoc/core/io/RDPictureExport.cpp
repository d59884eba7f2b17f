/*
 * Defines the two export helpers and the document data's SavePictureToFile. The owner's
 * DoSaveImage2 handler can take the save over; otherwise a free numbered .bmp name is chosen next
 * to the export path and the picture is written there as a bitmap.
 */
#include "richdoc/core/io/RDPictureExport.h"

#include "platform/core/Files.h"
#include "richdoc/core/data/CRDData.h"

namespace richdoc {

std::string NextExportFileName(const std::string& imagesPrefix, const std::string& path, bool overwrite, int& counter,
                               const std::string& ext) {
  // A prefix starting with "/" is used as it is; any other prefix is appended to path. Example:
  // prefix "img", path "/out/", counter 0 and ext ".bmp" give "/out/img1.bmp" on the first pass.
  const std::string base = !imagesPrefix.empty() && imagesPrefix.front() == '/' ? imagesPrefix : path + imagesPrefix;
  std::string name;
  do {
    // The counter goes up before the name is built, so it ends on the number of the returned name
    // and the next call starts past it.
    ++counter;
    name = base + std::to_string(counter) + ext;
  } while (plat::FileExists(name) && (!overwrite || plat::FileIsReadOnly(name)));
  return name;
}

plat::TBitmap ExportBitmap(const TGraphic& graphic, TColor backColor) {
  // A bitmap picture is returned as it is, without the background fill.
  if (const auto* bitmap = dynamic_cast<const TBitmapGraphic*>(&graphic)) return bitmap->Bitmap();
  plat::TBitmap out(graphic.Width(), graphic.Height());
  plat::TCanvas& canvas = out.Canvas();
  canvas.Brush().SetColor(backColor == clNone ? clWhite : backColor);
  canvas.Brush().SetStyle(plat::bsSolid);
  canvas.FillRect(plat::Rect(0, 0, out.Width(), out.Height()));
  graphic.Draw(canvas, 0, 0);
  return out;
}

void TCustomRDData::SavePictureToFile(const std::string& path, std::string& location, const TGraphic& graphic,
                                      TColor backColor, const std::string& imagesPrefix, int& imageSaveNo,
                                      bool overwrite) {
  bool doDefault = true;
  // When the owner clears doDefault, location and imageSaveNo keep whatever the handler set, and
  // no file is written here.
  DoSaveImage2(graphic, rdsfHTML, path, imagesPrefix, imageSaveNo, location, doDefault);
  if (!doDefault) return;
  const std::string fileName = NextExportFileName(imagesPrefix, path, overwrite, imageSaveNo, ".bmp");
  // The folder of the export path (with its closing slash) and the file.
  location = plat::ExtractFilePath(path) + plat::ExtractFileName(fileName);
  plat::SaveFileAtomically(fileName, ExportBitmap(graphic, backColor).SaveToBmpBytes());
}

}  // namespace richdoc
