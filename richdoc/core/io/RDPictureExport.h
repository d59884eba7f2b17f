// Export of pictures to files that a document refers to (an HTML page's
// images): the next free file name, and the picture as a bitmap file. The
// document data's SavePictureToFile is defined here.
#pragma once

#include <string>

#include "platform/draw/Bitmap.h"
#include "richdoc/core/base/RDGraphic.h"
#include "richdoc/core/base/RDTypes.h"

namespace richdoc {

// The next export file name: counter is incremented and the name built as
// the prefix (an absolute prefix as it is, else appended to path), the
// counter and ext; again while a file of that name exists and either
// overwrite is off or the file is read-only.
std::string NextExportFileName(const std::string& imagesPrefix, const std::string& path, bool overwrite, int& counter,
                               const std::string& ext);

// The picture as an exported bitmap: a bitmap picture as it is; any other
// picture drawn at (0, 0) on a bitmap of its size filled with backColor
// (white for clNone).
plat::TBitmap ExportBitmap(const TGraphic& graphic, TColor backColor);

}  // namespace richdoc
