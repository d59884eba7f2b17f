// Metafiles made from a raster picture, as a picture drawn onto a metafile
// canvas records it: one stretched copy of the device-independent bitmap
// (24 bits per pixel, bottom-up) over the picture's own size. The RTF
// writer puts pictures that are neither bitmaps nor metafiles into RTF this
// way.
#pragma once

#include <string>

#include "platform/draw/Bitmap.h"

namespace richdoc {

// A Windows metafile without placeable header (in memory, version 3): the
// window origin (0, 0) and extent (width, height), one META_STRETCHDIB of
// the picture, META_EOF. Sizes above 32767 pixels are cut to 32767.
std::string BitmapToWindowsMetafile(const plat::TBitmap& bitmap);
// An enhanced metafile: its header (bounds in pixels, frame in hundredths
// of a millimetre at 96 pixels per inch), one EMR_STRETCHDIBITS of the
// picture, EMR_EOF.
std::string BitmapToEnhancedMetafile(const plat::TBitmap& bitmap);

// The physical size of a length of screen pixels in hundredths of a
// millimetre (96 pixels per inch).
int PixelsToHiMetric(int pixels);

}  // namespace richdoc
