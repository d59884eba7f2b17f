// PNG pictures are decoded with libpng.
#pragma once

#include <QImage>
#include <string_view>

namespace plat {

bool IsPngData(std::string_view bytes);
// The picture as 32-bit ARGB; a null image when the data is no valid PNG
// or its header announces a size past the picture limits (PictureHeader.h).
QImage DecodePng(std::string_view bytes);

}  // namespace plat
