/*
 * Draws the main window's picture buttons. MakeFacePicture paints the surround and a rounded face,
 * and MakeButtonPicture picks each state's colours and writes the symbol centred on that face.
 * SetButtonPictures reads the button's current width and height, so the button must be sized
 * before it is called.
 */
#include "server/windows/ButtonPictures.h"

#include "platform/draw/Canvas.h"
#include "widgets/ImgBtn.h"

plat::TBitmap MakeFacePicture(int width, int height, const TPictureFace& face, int shift) {
  plat::TBitmap bmp(width, height);
  plat::TCanvas& c = bmp.Canvas();
  c.Brush().SetColor(face.Surround);
  c.FillRect(plat::TRect(0, 0, width, height));
  c.Pen().SetColor(face.Frame);
  c.Pen().SetWidth(face.FrameWidth);
  c.Brush().SetColor(face.Face);
  // Both corners move by shift, so a pressed face keeps its size and only slides right and down.
  c.RoundRect(face.Inset + shift, face.Inset + shift, width - 1 + shift, height - 1 + shift, face.Corner, face.Corner);
  return bmp;
}

plat::TBitmap MakeButtonPicture(const std::string& symbol, int width, int height, TButtonPictureState state) {
  TPictureFace face;
  // Outside the rounded face: the red of the frame the buttons stand on.
  face.Surround = plat::clRed;
  face.Face = state == TButtonPictureState::Normal  ? plat::TColor(0x0000C0)   // dark red
              : state == TButtonPictureState::Hover ? plat::TColor(0x2020FF)   // bright red
                                                    : plat::TColor(0x000080);  // deep red
  face.Frame = state == TButtonPictureState::Hover ? plat::clYellow : plat::clWhite;
  face.FrameWidth = 2;
  face.Inset = 1;
  face.Corner = 14;
  const int shift = state == TButtonPictureState::Down ? 1 : 0;
  plat::TBitmap bmp = MakeFacePicture(width, height, face, shift);
  plat::TCanvas& c = bmp.Canvas();
  c.Font().SetName("Arial");
  // The font height is half the picture height, so a 40-pixel-high button gets a font height of
  // -20.
  c.Font().SetHeight(-(height / 2));
  c.Font().SetStyle(plat::fsBold);
  c.Font().SetColor(plat::clWhite);
  c.SetBkMode(plat::TRANSPARENT);
  const plat::TSize size = c.TextExtent(symbol);
  // The symbol is centred by its measured extent and moved by shift with the face: a 75 x 40
  // picture with a 15 x 20 symbol draws it at (30, 10), or at (31, 11) when down.
  c.TextOut((width - size.cx) / 2 + shift, (height - size.cy) / 2 + shift, symbol);
  return bmp;
}

void SetButtonPictures(widgets::TImgBtn& button, const std::string& symbol) {
  const int w = button.Width(), h = button.Height();
  button.SetPic(MakeButtonPicture(symbol, w, h, TButtonPictureState::Normal));
  button.SetPicUp(MakeButtonPicture(symbol, w, h, TButtonPictureState::Hover));
  button.SetPicDown(MakeButtonPicture(symbol, w, h, TButtonPictureState::Down));
}
