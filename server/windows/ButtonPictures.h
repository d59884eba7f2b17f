// The pictures of the windows' picture buttons: a rounded face with a
// symbol, in three states (normal, mouse over, pressed).
#pragma once

#include <string>

#include "platform/gui/Bitmap.h"

enum class TButtonPictureState { Normal, Hover, Down };

// A width x height picture showing `symbol` (a few characters).
plat::TBitmap MakeButtonPicture(const std::string& symbol, int width, int height, TButtonPictureState state);

namespace widgets {
class TImgBtn;
}
// Gives the button its three pictures.
void SetButtonPictures(widgets::TImgBtn& button, const std::string& symbol);
