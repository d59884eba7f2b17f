// Pictures in RTF: a "{\pict ...}" group holding a picture item's graphic
// or an image of an image list, as the items write them into the RTF
// writer's output.
#pragma once

#include <string>

#include "richdoc/core/base/RDGraphic.h"
#include "richdoc/core/base/RDImageList.h"
#include "richdoc/core/base/RDTypes.h"

namespace richdoc {

// Appends the picture group of graphic shown at width x height screen
// pixels (0 or less: its own size in that direction). twipsPerPixel is the
// RTF writer's factor. The body by class: a bitmap as "\dibitmap0"; an
// enhanced metafile as "\emfblip"; the older kind of metafile as
// "\wmetafile8" (without its placeable header); any other picture as a
// bitmap under rdrtfSaveBitmapDefault, else as a metafile drawn from it
// ("\wmetafile8", or "\emfblip" under rdrtfSaveEMFDefault), laid over
// white where it is transparent. An empty graphic writes nothing.
void WriteRTFPicture(std::string& stream, const TGraphic& graphic, int width, int height, TRDRTFOptions options,
                     double twipsPerPixel);
// Appends the picture group of image index of list: as a bitmap under
// rdrtfSaveBitmapDefault, else as a metafile of the list's size
// ("\wmetafile1"). Nothing when the index is outside the list.
void WriteRTFImageListPicture(std::string& stream, const TCustomImageList& list, int index, TRDRTFOptions options);

}  // namespace richdoc
