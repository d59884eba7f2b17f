// The pictures of the windows' picture buttons: a rounded face with a
// symbol, in three states (normal, mouse over, pressed).
#pragma once

#include <string>

#include "platform/draw/Bitmap.h"

enum class TButtonPictureState { Normal, Hover, Down };

// The rounded face of a picture button and what stands around it.
struct TPictureFace {
  plat::TColor Surround = plat::clBlack;  // outside the rounded face
  plat::TColor Face = plat::clBlack;
  plat::TColor Frame = plat::clWhite;
  int FrameWidth = 1;
  int Inset = 0;    // of the face's top-left corner
  int Corner = 10;  // the roundness of the corners
};

// A width x height picture: the surround all over, then the rounded face
// from (Inset, Inset) to (width - 1, height - 1), moved by shift pixels
// right and down (a pressed button). The symbol is drawn on it afterwards.
plat::TBitmap MakeFacePicture(int width, int height, const TPictureFace& face, int shift);

// A width x height picture showing `symbol` (a few characters).
plat::TBitmap MakeButtonPicture(const std::string& symbol, int width, int height, TButtonPictureState state);

namespace widgets {
class TImgBtn;
}
// Gives the button its three pictures.
void SetButtonPictures(widgets::TImgBtn& button, const std::string& symbol);
